// The new page wizard opened from the window built with the program's plug-ins: its width
// button opens the window's preview-width menu, and a width chosen there names the button
// and sizes the wizard's preview; each page it makes is the one the preview pane shows.
#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/preview/preview_pane.h"
#include "app/preview/preview_plugin.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/user_data_folder.h"
#include "platform/locations.h"
#include "projects/ui/new_page_wizard.h"

#include "program_window_fixture.h"

namespace {

namespace fs = std::filesystem;

class NewPageWizardWindow : public vorlan::test::ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        fs::copy(platform::ShippedDataFolder() / "Templates", env.UserDataDir() / "Templates", fs::copy_options::recursive);
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
    }
};

TEST_F(NewPageWizardWindow, WidthButtonTakesTheWindowsPreviewWidths) {
    vorlan::test::TProgramWindow window;
    bool shown = false;
    vorlan::test::TModalAnswers answers([&](QDialog& d) {
        auto* wizard = dynamic_cast<projects::ui::TFRM_NewPageWizard*>(&d);
        if (!wizard) return int(QDialog::Rejected);
        shown = true;
        wizard->show();
        // Wider than the test's small screen lets it open: the tool bar then holds the button
        // rather than its overflow menu.
        wizard->resize(std::max(wizard->width(), 1100), wizard->height());
        QApplication::processEvents();
        QToolButton* width = wizard->BTN_IE_Width;
        EXPECT_EQ(width->text(), QString::fromUtf8("Szerokość dostosowana"));
        EXPECT_EQ(width->toolTip(), QString::fromUtf8("Szerokość obszaru podglądu"));
        const auto found = wizard->TRE_MacroCode->findItems("HTML5", Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_FALSE(found.isEmpty());
        if (found.isEmpty()) return int(QDialog::Rejected);
        wizard->TRE_MacroCode->setCurrentItem(found.front());
        QApplication::processEvents();
        EXPECT_TRUE(width->isVisibleTo(wizard));

        // The preview has not been shown yet: the same presets from a menu of the window.
        width->click();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr);
        if (!menu) return int(QDialog::Rejected);
        QAction* phone = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == "Galaxy S5") phone = a;
        EXPECT_NE(phone, nullptr);
        if (!phone) return int(QDialog::Rejected);
        phone->trigger();
        menu->close();
        QApplication::processEvents();
        EXPECT_EQ(width->text(), "Galaxy S5");
        EXPECT_EQ(wizard->BrowserPreview->size(), QSize(360, 640));

        // Back to the fitted width: the preview fills its box again.
        width->click();
        for (QAction* a : menu->actions())
            if (a->objectName() == "PopupMenu_IE_Client") a->trigger();
        menu->close();
        QApplication::processEvents();
        EXPECT_EQ(width->text(), QString::fromUtf8("Szerokość dostosowana"));
        EXPECT_TRUE(wizard->SCB_DynBrowser->widgetResizable());
        EXPECT_NE(wizard->BrowserPreview->size(), QSize(360, 640));
        wizard->hide();
        return int(QDialog::Rejected);
    });
    window->Action("ACT_NewPageWizard")->trigger();
    EXPECT_TRUE(shown);
}

// Two pages made one after the other: the preview pane, open since the first, shows the
// second (the page now being edited), not the first.
TEST_F(NewPageWizardWindow, ThePreviewPaneShowsEachPageMadeFromATemplate) {
    vorlan::test::TProgramWindow window;
    const fs::path site = env.Root() / "site";
    fs::create_directories(site);
    QString templateName, saveAs;
    vorlan::test::TModalAnswers answers([&](QDialog& d) {
        if (auto* files = dynamic_cast<QFileDialog*>(&d)) {
            files->selectFile(saveAs);
            return int(QDialog::Accepted);
        }
        auto* wizard = dynamic_cast<projects::ui::TFRM_NewPageWizard*>(&d);
        if (!wizard) return int(QDialog::Rejected);
        const auto found = wizard->TRE_MacroCode->findItems(templateName, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_FALSE(found.isEmpty()) << templateName.toStdString();
        if (found.isEmpty()) return int(QDialog::Rejected);
        wizard->TRE_MacroCode->setCurrentItem(found.front());
        wizard->BTN_DalejClick();
        return wizard->result();
    });
    const struct {
        const char* templateName;
        const char* file;
    } pages[] = {{"HTML5", "first.html"}, {"Starter", "second.html"}};
    for (const auto& page : pages) {
        templateName = QString::fromUtf8(page.templateName);
        saveAs = QString::fromStdString((site / page.file).string());
        window->Action("ACT_NewPageWizard")->trigger();
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        ASSERT_TRUE(fs::exists(site / page.file)) << page.file;
        app::TPreviewPane* pane = app::PreviewPane(*window);
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->AddressBox()->text().contains(QString::fromUtf8(page.file)))
            << page.file << " but the pane shows " << pane->AddressBox()->text().toStdString();
    }
}

} // namespace
