// The preview pane's mapping button in the window built with the program's plug-ins: it
// opens the View menu's mappings, and a mapping chosen there becomes the preview's.
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QThread>
#include <QToolBar>
#include <gtest/gtest.h>

#include "app/preview/preview_pane.h"
#include "app/preview/preview_plugin.h"
#include "foundation/settings_store.h"
#include "language/parsers.h"
#include "program_window_fixture.h"
#include "projects/project_store.h"

namespace {

namespace fs = std::filesystem;

// Checks the path from the preview pane's mapping button to the stored active mapping. The fixture
// registers one project with one mapping over a page on disk; the test opens that page, shows the
// pane, triggers the button and then the mapping's menu action. The outcome is judged by the
// menu's visibility and by the two names read back from the settings.
class PreviewMappingWindow : public vorlan::test::ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        language::TParsers::InitDefaultExtensions();
        site = env.Root() / "site";
        vorlan::test::WriteFileBytes(site / "page.html", "<p>strona</p>");
        projects::TProject project;
        project.Name = "Strona";
        project.RootDir = site.string() + "/";
        project.Mappings = {{"Lokalny", "/", "http://localhost/strona/"}};
        ASSERT_TRUE(projects::ProjectList().AddProject(project));
        foundation::PreviewTemp = true;
    }
    void TearDown() override {
        ProgramWindowTest::TearDown();
        // The project list is reached through a global function, so an entry left there could
        // outlast this test.
        projects::ProjectList().DeleteProject("Strona");
    }
    fs::path site;
};

TEST_F(PreviewMappingWindow, TheMappingButtonOpensTheViewMenusMappings) {
    vorlan::test::TModalAnswers answers([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    vorlan::test::TProgramWindow window;
    window->resize(1000, 700);
    ASSERT_TRUE(documents::FileObjects().OpenDocument((site / "page.html").string(), true));
    window->Action("MMNU_View_MiniPreview")->trigger();
    app::TPreviewPane* pane = nullptr;
    // The pane may appear late, so events are pumped until it exists; 500 rounds of up to 10 ms of
    // events plus a 10 ms sleep give up after roughly 5 to 10 seconds.
    for (int i = 0; i < 500 && !(pane = app::PreviewPane(*window)); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    ASSERT_NE(pane, nullptr);
    QAction* button = pane->findChild<QAction*>("BTN_Mapping");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip().toStdString(), "Mapowanie");
    // The button stands among the pane's browser buttons.
    bool onToolbar = false;
    for (QToolBar* bar : pane->findChildren<QToolBar*>()) onToolbar = onToolbar || bar->actions().contains(button);
    EXPECT_TRUE(onToolbar);

    QMenu* mappings = window->findChild<QMenu*>("PMNU_View_Mappings");
    ASSERT_NE(mappings, nullptr);
    // The menu has to open without blocking: trigger returns only after its handlers do, and the
    // visibility check needs the menu still open.
    button->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(mappings->isVisible());
    QAction* mapping = mappings->findChild<QAction*>("PMNU_Mapping_0_0");
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->text().toStdString(), "Lokalny");
    mapping->trigger();
    // Triggering an action from code does not close its menu, so it is closed here.
    mappings->close();
    EXPECT_EQ(foundation::ReadSettingString("Main", "ActiveMapping_MappingName", ""), "Lokalny");
    EXPECT_EQ(foundation::ReadSettingString("Main", "ActiveMapping_ProjectName", ""), "Strona");
}

} // namespace
