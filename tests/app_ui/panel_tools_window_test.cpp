// The small tool panels and the terminal in the window built with the program's plug-ins:
// the panels' help buttons, the multi-clipboard's insert-with-conversion menu and the Edit
// menu's "<>" conversion taking the entry selected there, and the terminal following the
// explorer's folder.
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/explorer_panel.h"
#include "foundation/ui/help_topics.h"
#include "language/parsers.h"
#include "panels/console_runner.h"
#include "panels/multi_clip.h"
#include "panels/ui/bottom_panel.h"
#include "panels/ui/small_panels.h"
#include "panels/ui/terminal_page.h"
#include "platform/clipboard.h"
#include "program_window_fixture.h"

namespace {

namespace fs = std::filesystem;

class PanelToolsWindow : public vorlan::test::ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        // The options as a fresh start has them (the ring's capacity among them).
        foundation::ResetGlobalOptionsToDefaults();
        language::TParsers::InitDefaultExtensions();
        foundation::SetHelpTopicHook([this](int topic) { topics.push_back(topic); });
        window = std::make_unique<vorlan::test::TProgramWindow>();
        (*window)->resize(1200, 800);
    }
    void TearDown() override {
        window.reset();
        ProgramWindowTest::TearDown();
        foundation::SetHelpTopicHook({});
        panels::MultiClip().Clear();
        platform::SetClipboard(nullptr);
    }
    template <class Frame>
    Frame* Show(const char* command, const char* name) {
        (*window)->Action(command)->trigger();
        Frame* frame = nullptr;
        for (int i = 0; i < 50 && !frame; ++i) {
            frame = dynamic_cast<Frame*>((*window)->findChild<QWidget*>(name));
            if (!frame) QTest::qWait(10);
        }
        return frame;
    }
    // The document's text without the line break its model keeps at the end.
    std::string Text() const {
        auto& docs = documents::FileObjects();
        std::string text = docs.GetText(docs.GetActiveIndex());
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
        return text;
    }

    std::vector<int> topics;
    std::unique_ptr<vorlan::test::TProgramWindow> window;
};

// Each panel's help button opens its own topic.
TEST_F(PanelToolsWindow, EachSmallPanelHasItsHelp) {
    struct Case {
        const char* command;
        const char* frame;
        const char* button;
        int topic;
    };
    // The Unicode panel is offered for a document shown as source.
    vorlan::test::WriteFileBytes(env.Root() / "page.html", "<p>x</p>");
    ASSERT_TRUE(documents::FileObjects().OpenDocument((env.Root() / "page.html").string(), true));
    const Case cases[] = {{"ACT_Palette", "TPalette_Frame", "BTN_Pal_Help", 790},
                          {"ACT_MultiClipB", "TMultiClip_Frame", "BTN_Help", 1480},
                          {"MMNU_View_UnicodeEditorek", "TUnicodeEditorek_Frame", "BTN_Help", 1360}};
    for (const Case& c : cases) {
        QWidget* frame = Show<QWidget>(c.command, c.frame);
        ASSERT_NE(frame, nullptr) << c.frame;
        QAction* help = frame->findChild<QAction*>(c.button);
        ASSERT_NE(help, nullptr) << c.frame;
        topics.clear();
        help->trigger();
        EXPECT_EQ(topics, std::vector<int>{c.topic}) << c.frame;
    }
}

// A right click on an entry offers the Edit menu's conversions, which then take that entry
// instead of the clipboard; the Edit menu's "<>" conversion takes the selected entry too,
// its other conversions the clipboard.
TEST_F(PanelToolsWindow, TheMultiClipboardInsertsAnEntryConverted) {
    vorlan::test::WriteFileBytes(env.Root() / "page.html", "");
    ASSERT_TRUE(documents::FileObjects().OpenDocument((env.Root() / "page.html").string(), true));
    platform::CurrentClipboard().SetText("schowek");
    panels::MultiClip().Clear();
    panels::MultiClip().AddText("<b>stary</b>");
    panels::MultiClip().AddText("nowy");
    auto* frame = Show<panels::ui::TMultiClip_Frame>("ACT_MultiClipB", "TMultiClip_Frame");
    ASSERT_NE(frame, nullptr);
    frame->RefreshClipsList();
    QListWidget* list = frame->LST_ClipsList;
    ASSERT_EQ(list->count(), 2);

    // The older entry, second in the list, right-clicked.
    const QPoint at = list->visualItemRect(list->item(1)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &click);
    QApplication::processEvents();
    ASSERT_NE(frame->PMNU_InsertAs, nullptr);
    EXPECT_TRUE(frame->PMNU_InsertAs->isVisible());
    EXPECT_EQ(list->currentRow(), 1);
    QMenu* conversions = (*window)->findChild<QMenu*>("MMNU_E_WstawJako");
    ASSERT_NE(conversions, nullptr);
    QStringList offered, edit;
    for (QAction* a : frame->PMNU_InsertAs->actions()) offered << a->text();
    for (QAction* a : conversions->actions()) edit << a->text();
    EXPECT_EQ(offered, edit);
    QAction* entities = frame->PMNU_InsertAs->findChild<QAction*>("MMNU_E_W_LTGT");
    QAction* keepLayout = frame->PMNU_InsertAs->findChild<QAction*>("MMNU_E_W_Format");
    ASSERT_NE(entities, nullptr);
    ASSERT_NE(keepLayout, nullptr);
    entities->trigger();
    frame->PMNU_InsertAs->close();
    EXPECT_EQ(Text(), "&lt;b&gt;stary&lt;/b&gt;");
    documents::FileObjects().SetText(documents::FileObjects().GetActiveIndex(), "", false);
    keepLayout->trigger();
    EXPECT_NE(Text().find("<b>stary</b>"), std::string::npos) << Text();
    EXPECT_EQ(Text().find("schowek"), std::string::npos) << Text();

    // The Edit menu's commands: "<>" from the selected entry, the others from the clipboard.
    documents::FileObjects().SetText(documents::FileObjects().GetActiveIndex(), "", false);
    list->setCurrentRow(1);
    (*window)->Action("MMNU_E_W_LTGT")->trigger();
    EXPECT_EQ(Text(), "&lt;b&gt;stary&lt;/b&gt;");
    documents::FileObjects().SetText(documents::FileObjects().GetActiveIndex(), "", false);
    (*window)->Action("MMNU_E_W_Format")->trigger();
    EXPECT_NE(Text().find("schowek"), std::string::npos) << Text();
    // Without a selected entry the clipboard is pasted.
    documents::FileObjects().SetText(documents::FileObjects().GetActiveIndex(), "", false);
    list->setCurrentRow(-1);
    platform::CurrentClipboard().SetText("<i>");
    (*window)->Action("MMNU_E_W_LTGT")->trigger();
    EXPECT_EQ(Text(), "&lt;i&gt;");
}

// With the terminal showing in its file-list mode its folder follows the explorer's; in the
// document mode it stays with the saved document's folder.
TEST_F(PanelToolsWindow, TheTerminalFollowsTheExplorersFolder) {
    const fs::path a = env.Root() / "a", b = env.Root() / "b", docs = env.Root() / "docs";
    for (const fs::path& folder : {a, b, docs}) fs::create_directories(folder);
    vorlan::test::WriteFileBytes(docs / "page.html", "<p>x</p>");
    (*window)->Action("MMNU_Show_MyDocuments2")->trigger();
    app::TExplorer_Frame* explorer = nullptr;
    for (int i = 0; i < 50 && !(explorer = app::ExplorerFrame()); ++i) QTest::qWait(10);
    ASSERT_NE(explorer, nullptr);
    explorer->ShowFolder(a.string());
    (*window)->Action("ACT_Terminal")->trigger();
    panels::ui::TTerminalPage* terminal = panels::ui::TerminalPage();
    ASSERT_NE(terminal, nullptr);
    terminal->RAD_TerminalFolderFileList->trigger();
    EXPECT_EQ(panels::TerminalFolder, a.string() + "/");

    explorer->ShowFolder(b.string());
    EXPECT_EQ(panels::TerminalFolder, b.string() + "/");
    EXPECT_TRUE(terminal->EDT_Terminal->text().contains(QString::fromStdString(b.string()))) << terminal->EDT_Terminal->text().toStdString();

    ASSERT_TRUE(documents::FileObjects().OpenDocument((docs / "page.html").string(), true));
    terminal->RAD_TerminalFolderDocument->trigger();
    EXPECT_EQ(panels::TerminalFolder, docs.string() + "/");
    explorer->ShowFolder(a.string());
    EXPECT_EQ(panels::TerminalFolder, docs.string() + "/");
    terminal->RAD_TerminalFolderFileList->trigger();
    EXPECT_EQ(panels::TerminalFolder, a.string() + "/");
}

} // namespace
