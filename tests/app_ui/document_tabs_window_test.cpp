// The main window's document tabs, status labels, caption and scheme menu, and keys that
// meet the editor's key mapping.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <deque>
#include <set>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/user_data_setup.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "common/isolated_env.h"
#include "documents/document_ui.h"
#include "documents/file_objects.h"
#include "documents/insertion.h"
#include "documents/ui/document_tab_bar.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/theme_colors.h"
#include "language/parsers.h"
#include "platform/ui/modal_runner.h"
#include "task_dialog_script.h"

namespace {

namespace fs = std::filesystem;
using app::TMainFormx;

// Fixture for tests that drive the real main window. SetUp puts the global options and hooks in
// place and replaces every modal dialog with a scripted answer; the test then calls ShowWindow and
// opens pages through the shared document list. The helpers that read tabs, labels or the editor
// use the window pointer, so ShowWindow must come before them.
class DocumentTabsWindow : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        // Read after the reset to defaults, so TearDown puts back the default values and not those
        // of an earlier test.
        keptNoAddFiles = foundation::Editor_DoNotUseADDFiles;
        keptDark = foundation::isDarkMode;
        // No dialog waits for a user. A file dialog is counted, then cancelled while saveAs is
        // empty or accepted with that path; a task dialog takes its reply from the scripted
        // answers; other dialogs are rejected.
        platform::SetModalRunner([this](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                ++fileDialogs;
                if (saveAs.empty()) return static_cast<int>(QDialog::Rejected);
                files->selectFile(QString::fromStdString(saveAs));
                return static_cast<int>(QDialog::Accepted);
            }
            auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog);
            if (!box) return static_cast<int>(QDialog::Rejected);
            return app_test::AnswerTaskDialog(*box, answers, asked);
        });
    }
    void TearDown() override {
        // The window goes first, while its documents still exist, so that closing them below does
        // not have to update it.
        window.reset();
        auto& list = documents::FileObjects();
        if (list.GetCount() > 0) list.GetDocument(0)->MemoSource->SetOverwriteMode(false);
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        // The runner's lambda holds a pointer to this fixture, so it must be dropped before the
        // fixture is destroyed.
        platform::SetModalRunner({});
        foundation::Editor_DoNotUseADDFiles = keptNoAddFiles;
        foundation::isDarkMode = keptDark;
    }
    // A failed ASSERT in here ends only this helper, not the test that called it. The wait for
    // activation matters because the tests depend on focus and on menu shortcuts.
    void ShowWindow() {
        window = std::make_unique<TMainFormx>();
        window->resize(1000, 600);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    fs::path Page(const std::string& name, const std::string& text) {
        const fs::path file = env.Root() / "site" / name;
        vorlan::test::WriteFileBytes(file, text);
        return file;
    }
    // Opens through the document list and not through a window command, so a test sees whether the
    // window follows the list by itself.
    void Open(const std::string& name, const std::string& text) {
        ASSERT_TRUE(documents::FileObjects().OpenDocument(Page(name, text).string(), true));
    }
    documents::TTabSet& TabSet() { return *window->DocumentTabs()->TabSet(); }
    std::vector<std::string> TabTexts() {
        std::vector<std::string> texts;
        for (int i = 0; i < TabSet().count(); ++i) texts.push_back(TabSet().tabText(i).toStdString());
        return texts;
    }
    // Reads the names from the list and not from the tabs; comparing the result with TabTexts
    // shows that both hold the same order.
    std::vector<std::string> DocumentNames() {
        std::vector<std::string> names;
        auto& list = documents::FileObjects();
        for (int i = 0; i < list.GetCount(); ++i) names.push_back(fs::path(list.GetFileName(i)).filename().string());
        return names;
    }
    // A missing label gives a text naming it, so the comparison fails with a readable message
    // instead of a null pointer.
    std::string Label(const char* name) {
        auto* label = window->findChild<QLabel*>(name);
        return label ? label->text().toStdString() : "<no label " + std::string(name) + ">";
    }
    // Delivers the event at once, before returning. The button is the one that caused the event
    // and held the ones down afterwards: a move has no causing button but the left one held, a
    // release has the left one causing it and none held.
    void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, TabSet().mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&TabSet(), &event);
    }
    // The number of clearly different hues drawn in the editor.
    int EditorHues() {
        QApplication::processEvents();
        const QImage shot = window->Editor()->grab().toImage();
        std::set<int> hues;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = QColor::fromRgb(shot.pixel(x, y));
                // Greys and very dark pixels are left out, which drops black text and a white
                // background. The rest fall into twelve bins of 30 degrees: red at 0 counts as bin
                // 0, blue at 240 as bin 8. Shades of one colour mostly share a bin, so smoothed
                // letter edges add little.
                if (c.hsvSaturation() > 120 && c.value() > 60) hues.insert(c.hsvHue() / 30);
            }
        return static_cast<int>(hues.size());
    }

    std::unique_ptr<TMainFormx> window;
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<std::string> asked;
    int fileDialogs = 0;
    // The path a file dialog is accepted with; empty means that the dialog is cancelled.
    std::string saveAs;
    bool keptNoAddFiles = true;
    bool keptDark = false;
};

TEST_F(DocumentTabsWindow, TabsMirrorTheListSwitchAndReorderIt) {
    ShowWindow();
    auto& list = documents::FileObjects();
    EXPECT_EQ(TabSet().count(), 0);
    Open("a.html", "<p>a</p>");
    Open("b.html", "<html><head><title>Strona B</title></head><body>b</body></html>");
    Open("c.html", "<p>c</p>");
    ASSERT_EQ(TabSet().count(), 3);
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"a.html", "b.html", "c.html"}));
    // The document opened last is the current one, here index 2.
    EXPECT_EQ(TabSet().currentIndex(), 2);

    // A click on the first tab makes its document current and the editor shows it.
    QTest::mouseClick(&TabSet(), Qt::LeftButton, {}, TabSet().tabRect(0).center());
    EXPECT_EQ(list.GetActiveIndex(), 0);
    EXPECT_EQ(window->Editor()->MemoSource(), list.GetDocument(0)->MemoSource.get());

    // Dragging the first tab onto the last moves its document there; the tabs follow.
    const QPoint from = TabSet().tabRect(0).center();
    // Both points are taken before the press, since the tabs change places during the drag.
    const QPoint to = TabSet().tabRect(2).center();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, from, Qt::LeftButton);
    // The drag passes a halfway point, so the bar gets movement between the press and the final
    // position, as with a real mouse.
    Mouse(QEvent::MouseMove, Qt::NoButton, (from + to) / 2, Qt::LeftButton);
    Mouse(QEvent::MouseMove, Qt::NoButton, to, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, to, Qt::NoButton);
    EXPECT_EQ(DocumentNames(), (std::vector<std::string>{"b.html", "c.html", "a.html"}));
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"b.html", "c.html", "a.html"}));
    // The moved document stays current: a.html was chosen at index 0 and is now at 2, so the
    // active index must move with it.
    EXPECT_EQ(list.GetActiveIndex(), 2);
    EXPECT_EQ(TabSet().currentIndex(), 2);

    // The naming mode renames the tabs (a page's title where it has one).
    window->Action("ACT_OpenDocs_Titles")->trigger();
    // After the drag b.html is first and shows its title; c.html has no title and falls back to
    // its file name.
    EXPECT_EQ(TabSet().tabText(0).toStdString(), "Strona B");
    EXPECT_EQ(TabSet().tabText(1).toStdString(), "c.html");
    window->Action("ACT_OpenDocs_Filenames")->trigger();
    EXPECT_EQ(TabSet().tabText(0).toStdString(), "b.html");
}

TEST_F(DocumentTabsWindow, TabMenuCloseButtonAndMiddleClickCloseDocuments) {
    ShowWindow();
    auto& list = documents::FileObjects();
    Open("a.html", "<p>a</p>");
    Open("b.html", "<p>b</p>");
    Open("c.html", "<p>c</p>");
    Open("d.html", "<p>d</p>");
    // The tab menu opened on the second tab closes that document.
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, TabSet().tabRect(1).center(), Qt::RightButton);
    auto* menu = window->findChild<QMenu*>("Pop_All_Open");
    ASSERT_NE(menu, nullptr);
    // The press is delivered synchronously, so the menu must already be open when the helper
    // returns.
    EXPECT_TRUE(menu->isVisible());
    auto* closeThis = window->findChild<QAction*>("Pop_All_Open_CloseDocItem");
    ASSERT_NE(closeThis, nullptr);
    // An open popup would take the mouse input meant for the later clicks, so it is hidden and its
    // action triggered directly.
    menu->hide();
    closeThis->trigger();
    // The item acts on the tab under the press, b.html at index 1, although d.html, opened last,
    // was the current document.
    EXPECT_EQ(DocumentNames(), (std::vector<std::string>{"a.html", "c.html", "d.html"}));
    EXPECT_EQ(TabTexts(), DocumentNames());
    // The close button of the current tab.
    list.SelectDocument(0);
    QWidget* button = TabSet().tabButton(0, QTabBar::RightSide);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"c.html", "d.html"}));
    // The middle button on a tab.
    Mouse(QEvent::MouseButtonPress, Qt::MiddleButton, TabSet().tabRect(1).center(), Qt::MiddleButton);
    // The press alone closes the tab: index 1 of the remaining two is d.html, which leaves c.html.
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"c.html"}));
    EXPECT_EQ(DocumentNames(), TabTexts());
    // None of the documents was changed, so none of the three ways to close may ask a question.
    EXPECT_TRUE(asked.empty());
}

TEST_F(DocumentTabsWindow, StatusLabelsAndCaptionFollowTypingTheCaretAndInsert) {
    ShowWindow();
    // The expected title comes from the program's own caption function, so the test does not
    // repeat it. The "[*]" added in the comparisons is Qt's placeholder for the modified mark,
    // which windowTitle returns unreplaced.
    const std::string bare = documents::MainWindowCaption("");
    // Without a document the caption is the program's title alone.
    EXPECT_EQ(window->windowTitle().toStdString(), bare + "[*]");
    EXPECT_EQ(Label("LBL_Status_Modified"), "brak");
    EXPECT_EQ(Label("LBL_Status_Pos"), "wrs x kol");
    Open("a.html", "<p>a</p>\r\n<p>b</p>\r\n");
    Open("b.html", "<p>b</p>\r\n");
    documents::FileObjects().SelectDocument(0);
    // The name as the window shows it (with its path by default).
    const std::string nameA = documents::FileObjects().GetWindowCaption(0);
    EXPECT_NE(nameA.find("a.html"), std::string::npos);
    EXPECT_EQ(window->windowTitle().toStdString(), bare + " - [" + nameA + "][*]");
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(Label("LBL_Status_Modified"), "bez zmian");
    // Line and column are shown counting from one, so the start of the text is 1 x 1.
    EXPECT_EQ(Label("LBL_Status_Pos"), "1 x 1");
    EXPECT_EQ(Label("LBL_Status_Mode"), "wstawianie");
    EXPECT_EQ(window->DocumentTabs()->TabImage(0), documents::kTabIconLocalSaved);

    QWidget* editor = window->Editor();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_X);
    // At once, without another document being chosen.
    EXPECT_EQ(Label("LBL_Status_Modified"), "zmodyfikowany");
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(window->DocumentTabs()->TabImage(0), documents::kTabIconLocalModified);
    // Only the edited document's icon changes; its neighbour keeps the saved one.
    EXPECT_EQ(window->DocumentTabs()->TabImage(1), documents::kTabIconLocalSaved);
    EXPECT_EQ(Label("LBL_Status_Pos"), "1 x 2");
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_End);
    // The second line, "<p>b</p>", has eight characters, so the caret after the last one stands in
    // column 9.
    EXPECT_EQ(Label("LBL_Status_Pos"), "2 x 9");

    QTest::keyClick(editor, Qt::Key_Insert);
    EXPECT_EQ(Label("LBL_Status_Mode"), "nadpisywanie");
    QTest::keyClick(editor, Qt::Key_Insert);
    EXPECT_EQ(Label("LBL_Status_Mode"), "wstawianie");

    // The other document is unchanged: choosing it clears the marks.
    documents::FileObjects().SelectDocument(1);
    EXPECT_EQ(Label("LBL_Status_Modified"), "bez zmian");
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->windowTitle().toStdString(), bare + " - [" + documents::FileObjects().GetWindowCaption(1) + "][*]");
}

TEST_F(DocumentTabsWindow, ChosenSchemeColoursAtOnceAndIsKeptInTheStateFile) {
    app::PrepareUserDataFolder();
    foundation::isDarkMode = false;
    // The stored setting and the global value are both set to light before the window is built, so
    // the colours counted later do not depend on which of them it reads.
    foundation::WriteSettingBool("Editor", "isDarkMode", false);
    ShowWindow();
    // Lets documents write the state file that the second half of the test looks for.
    foundation::Editor_DoNotUseADDFiles = false;
    auto& list = documents::FileObjects();
    // Tags, attributes, a comment and a script give the HTML scheme several kinds of text to
    // colour, so at least two hues can be expected.
    const std::string html = "<html>\r\n<body class=\"a\">\r\n<!-- uwaga -->\r\n<p style=\"color: red\">x</p>\r\n"
                             "<script>var x = 1; // jeden\r\n</script>\r\n</body>\r\n</html>\r\n";
    const fs::path page = Page("page.html", html);
    ASSERT_TRUE(list.OpenDocument(page.string(), true));
    documents::TFileObject* doc = list.GetDocument(0);
    EXPECT_GE(EditorHues(), 2);

    auto* menu = window->findChild<QMenu*>("SyntaxScripts_SubMenus");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(window->Action("PMNU_SyntaxScript")->isEnabled());
    // Emitting the signal runs what the menu does on opening, without showing a popup that would
    // hold the input.
    emit menu->aboutToShow();
    QAction* plain = nullptr;
    QAction* checked = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Plain text") plain = action;
        if (action->isChecked()) checked = action;
    }
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->text().toStdString(), doc->GetSchemeName());
    plain->trigger();
    EXPECT_EQ(doc->GetSchemeName(), "Plain text");
    EXPECT_EQ(doc->MemoSource->SyntaxParser(), language::Parsers().GetParser("Plain text"));
    // One hue is allowed, for anything coloured in the editor that is not the scheme's work; a
    // scheme still in force would give two or more, as measured above.
    EXPECT_LE(EditorHues(), 1);
    // The menu marks the new choice the next time it opens.
    emit menu->aboutToShow();
    for (QAction* action : menu->actions())
        if (action->isChecked()) EXPECT_EQ(action->text().toStdString(), "Plain text");

    // Kept in the document's state file: the document comes back with it.
    window->Action("MainMenu_Plik_Zamknij")->trigger();
    // From here on doc points to a closed document, so the lines below fetch the document from the
    // list again.
    ASSERT_EQ(list.GetCount(), 0);
    EXPECT_NE(vorlan::test::ReadFileBytes(page.string() + ".add").find("Plain text"), std::string::npos);
    ASSERT_TRUE(list.OpenDocument(page.string(), true));
    EXPECT_EQ(list.GetDocument(0)->GetSchemeName(), "Plain text");
    EXPECT_LE(EditorHues(), 1);

    // "Brak kolorowania" takes the scheme away.
    emit menu->aboutToShow();
    QAction* none = window->findChild<QAction*>("PMNU_SyntaxScripts_IDNONE");
    ASSERT_NE(none, nullptr);
    none->trigger();
    EXPECT_EQ(list.GetDocument(0)->GetSchemeName(), "");
    EXPECT_EQ(list.GetDocument(0)->MemoSource->SyntaxParser(), nullptr);
}

// Ctrl+O is both File > Open and a prefix of the editor's key mapping: the menu's
// command wins, and the next Ctrl+N makes a new document instead of editing the text.
TEST_F(DocumentTabsWindow, MenuShortcutsWinOverTheKeyMappingsPrefixes) {
    ShowWindow();
    auto& list = documents::FileObjects();
    Open("a.html", "<p>a</p>");
    const std::string before = list.GetText(0);
    QWidget* editor = window->Editor();
    editor->setFocus();
    ASSERT_TRUE(editor->hasFocus());
    // With saveAs empty the runner cancels the dialog, so the count of one proves that File > Open
    // ran while no document was added.
    QTest::keyClick(editor, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(fileDialogs, 1);
    // The dialog may have taken the activation, and a window's shortcuts work only while it is
    // active.
    window->activateWindow();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier);
    // The two are a.html and the new document. Had the editor kept Ctrl+O as a pending prefix,
    // Ctrl+N would have completed a key sequence and no document would have been added.
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetText(0), before);
    // Ctrl+Q is a prefix of the key mapping too, and the window's repeat of the last
    // inserted tag pair: the command wins.
    list.SelectDocument(0);
    window->Editor()->setFocus();
    list.GetDocument(0)->MemoSource->SetCaretPos(4, 0);
    documents::SetRememberedPair("<b>", "</b>");
    QTest::keyClick(window->Editor(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(list.GetCount(), 2);
    // The pair goes in at the caret: 4 characters before it, 3 and 4 for the tags and 4 for "</p>"
    // make the 15 compared, whatever line end follows.
    EXPECT_EQ(list.GetText(0).substr(0, 15), "<p>a<b></b></p>") << list.GetText(0);
    // The remembered pair is shared by the whole program and TearDown does not reset it, so it is
    // cleared here for the tests that follow.
    documents::SetRememberedPair("", "");
}

TEST_F(DocumentTabsWindow, NewDocumentIsSavedWithLinuxLineEnds) {
    ShowWindow();
    auto& list = documents::FileObjects();
    window->Action("MMNU_Plik_New")->trigger();
    ASSERT_EQ(list.GetCount(), 1);
    QWidget* editor = window->Editor();
    editor->setFocus();
    QTest::keyClicks(editor, "ab");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "cd");
    saveAs = (env.Root() / "site" / "new.html").string();
    // This test has not called Page yet, so the folder that the file is to be saved in is created
    // first.
    fs::create_directories(env.Root() / "site");
    // The new document has no file name, so saving goes through the file dialog, which the runner
    // accepts with saveAs.
    window->Action("MMNU_Zachowaj")->trigger();
    const std::string bytes = vorlan::test::ReadFileBytes(saveAs);
    EXPECT_NE(bytes.find("ab\ncd"), std::string::npos) << bytes;
    // No carriage return may stand anywhere in the file, not just between the two typed lines.
    EXPECT_EQ(bytes.find('\r'), std::string::npos) << bytes;
    // A file keeps its own line ends.
    const fs::path dos = Page("dos.html", "a\r\nb\r\n");
    ASSERT_TRUE(list.OpenDocument(dos.string(), true));
    // The new text lacks a line break after "c", while the file opened ended with one; the saved
    // bytes are expected to end with CR LF again.
    list.SetText(list.GetActiveIndex(), "a\r\nb\r\nc", false);
    ASSERT_TRUE(list.SaveDocument(list.GetActiveIndex()));
    EXPECT_EQ(vorlan::test::ReadFileBytes(dos), "a\r\nb\r\nc\r\n");
}

} // namespace
