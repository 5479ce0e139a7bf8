/*
 * Drives the real main window through the process-wide document list and checks its actions, its
 * editor, its closing questions and what it restores. The fixture replaces the modal runner, so
 * task dialogs are answered from a script and the questions asked are recorded. A restart is
 * played inside one test: one window is closed and destroyed, then a second is built from the
 * stored settings. Because the document list outlives each window, every test has to hand it back
 * empty.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>
#include <deque>
#include <set>
#include <gtest/gtest.h>

#include "app/action_list.h"
#include "app/start_up.h"
#include "app/user_data_setup.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/ui/editor_widget.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"
#include "task_dialog_script.h"

namespace {

namespace fs = std::filesystem;
using app::TMainFormx;

// The runner installed here captures this fixture, and the scripted answers and recorded questions
// live in it, so the runner must not outlast the fixture.
class MainWindow : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        // The windows these tests close are left without the questions before quitting.
        foundation::WriteSettingBool("Main", "Ask_before_quit", false);
        foundation::WriteSettingBool("Main", "Ask_before_CloseAll", false);
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        // Questions answered in order (Cancel when the script runs out): Yes and No are
        // the task dialog's first two buttons, Cancel is Escape.
        platform::SetModalRunner([this](QDialog& dialog) {
            auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog);
            // A dialog that is not a task dialog is rejected at once, so no test hangs waiting for
            // a user.
            if (!box) return static_cast<int>(QDialog::Rejected);
            return app_test::AnswerTaskDialog(*box, answers, asked);
        });
    }
    void TearDown() override {
        // Removing from the end leaves the remaining indices unchanged, and the count is read
        // again on each pass.
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        // Drops the lambda holding this fixture's pointer before the fixture is destroyed.
        platform::SetModalRunner({});
    }
    fs::path Page(const std::string& name, const std::string& text) {
        const fs::path file = env.Root() / "site" / name;
        vorlan::test::WriteFileBytes(file, text);
        return file;
    }

    // Answers for the coming questions, in order. A test that closes twice assigns a new script
    // before each close.
    std::deque<QMessageBox::StandardButton> answers;
    // Grows with each question and is not cleared between closes, so a count covers the whole test
    // so far.
    std::vector<std::string> asked;
};

TEST_F(MainWindow, EveryEnabledActionHasAHandlerInEveryEditingState) {
    TMainFormx window;
    window.show();
    // Run once per editing state, since the set of enabled actions changes with the documents. A
    // disabled action without a handler is accepted.
    auto check = [&](const char* when) {
        for (const std::string& name : window.ActionNames()) {
            QAction* action = window.Action(name);
            if (action->isEnabled()) {
                EXPECT_TRUE(window.HasHandler(name)) << name << " enabled without a handler " << when;
            }
        }
    };
    check("with no document");
    EXPECT_FALSE(window.Action("MMNU_Zachowaj")->isEnabled());
    EXPECT_TRUE(window.Action("MMNU_Plik_New")->isEnabled());
    ASSERT_TRUE(documents::FileObjects().OpenDocument(Page("a.html", "<p>a</p>").string(), true));
    check("with a document");
    // Save waits for a change of the document.
    EXPECT_FALSE(window.Action("MMNU_Zachowaj")->isEnabled());
    // This command needs a second document: it is disabled with one open and enabled with two.
    EXPECT_FALSE(window.Action("MainMenu_Wyswietl_Nastepny")->isEnabled());
    ASSERT_TRUE(documents::FileObjects().OpenDocument(Page("b.html", "<p>b</p>").string(), true));
    EXPECT_TRUE(window.Action("MainMenu_Wyswietl_Nastepny")->isEnabled());
    // Commands whose subsystems are not there yet stay disabled.
    EXPECT_FALSE(window.Action("MainMenu_Opcje_Ustawienia")->isEnabled());
    // The menus show the table's actions.
    std::set<std::string> inMenus;
    // Collects only the direct items of each top menu, so the names checked below have to sit on
    // the first level, not in a submenu.
    for (QAction* top : window.menuBar()->actions()) {
        for (QAction* a : top->menu()->actions()) inMenus.insert(a->objectName().toStdString());
    }
    for (const char* name : {"MMNU_Plik_New", "MMNU_Zachowaj", "MMNU_Undo", "MMNU_View_FullScreen", "MainMenu_Pomoc_O"})
        EXPECT_TRUE(inMenus.count(name)) << name;
}

TEST_F(MainWindow, EditorShowsTheCurrentDocumentAndFileCommandsWork) {
    TMainFormx window;
    window.show();
    const fs::path a = Page("a.html", "<p>a</p>");
    ASSERT_TRUE(documents::FileObjects().OpenDocument(a.string(), true));
    EXPECT_TRUE(window.Editor()->isVisible());
    // Compares pointers: the editor must work on the document's own model, not on a copy of its
    // text.
    EXPECT_EQ(window.Editor()->MemoSource(), documents::FileObjects().GetDocument(0)->MemoSource.get());
    window.Action("MMNU_Plik_New")->trigger();
    EXPECT_EQ(documents::FileObjects().GetCount(), 2);
    EXPECT_EQ(window.Editor()->MemoSource(), documents::FileObjects().GetDocument(1)->MemoSource.get());
    window.Action("MMNU_SelectAll")->trigger();
    // The new document became current above, so the page is selected again. The text change that
    // follows is what enables Save, and triggering a disabled action does nothing.
    documents::FileObjects().SelectDocument(0);
    documents::FileObjects().SetText(0, "<p>changed</p>", false);
    window.Action("MMNU_Zachowaj")->trigger();
    EXPECT_NE(vorlan::test::ReadFileBytes(a).find("changed"), std::string::npos);
    // Close the untitled document (unchanged: no question), then the page.
    window.Action("MainMenu_Plik_Zamknij_Wszystkie")->trigger();
    EXPECT_EQ(documents::FileObjects().GetCount(), 0);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(asked.empty()) << asked.front();
    EXPECT_FALSE(window.Editor()->isVisible());
}

TEST_F(MainWindow, CancelOnTheSecondQuestionKeepsTheWindowAndTheSessionComesBack) {
    std::vector<fs::path> pages;
    {
        // The inner block destroys this window before the second one is built; the paths stay
        // outside because they are needed afterwards.
        TMainFormx window;
        window.show();
        auto& list = documents::FileObjects();
        for (const char* n : {"a.html", "b.html", "c.html"}) {
            pages.push_back(Page(n, "<p>old</p>"));
            ASSERT_TRUE(list.OpenDocument(pages.back().string(), true));
            list.SetText(list.GetActiveIndex(), "<p>new</p>", false);
        }
        list.SelectDocument(1);
        // Questions run from the last document to the first: No drops c.html, Cancel at b.html
        // stops the close. That makes two questions, with a.html and b.html still open and
        // modified.
        answers = {QMessageBox::No, QMessageBox::Cancel};
        EXPECT_FALSE(window.close());
        EXPECT_EQ(asked.size(), 2u);
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_TRUE(list.IsModified(0) && list.IsModified(1));
        list.SelectDocument(1);
        // Yes saves b.html and No discards the change to a.html, so on disk the first holds the
        // new text and the second the old.
        answers = {QMessageBox::Yes, QMessageBox::No};
        EXPECT_TRUE(window.close());
        EXPECT_EQ(list.GetCount(), 0);
    }
    EXPECT_NE(vorlan::test::ReadFileBytes(pages[1]).find("new"), std::string::npos);
    EXPECT_EQ(vorlan::test::ReadFileBytes(pages[0]), "<p>old</p>");
    // The next start: the session as it was at the second close, b.html current.
    TMainFormx window;
    app::ReopenLastDocuments();
    auto& list = documents::FileObjects();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetFileName(list.GetActiveIndex()), pages[1].string());
}

TEST_F(MainWindow, LayoutFullScreenAndShortcutsSurviveARestart) {
    {
        TMainFormx window;
        window.show();
        // Hidden before full screen starts, so leaving full screen later must not show it again.
        window.Toolbar("TTB_Frequently")->hide();
        // An emptied shortcut list has to be stored as a choice of its own; treated as unset, it
        // would bring the defaults back at the restart.
        window.Action("MainMenu_Plik_Zamknij")->setShortcuts({});  // the user removed both
        window.Action("MMNU_Zachowaj")->setShortcut(QKeySequence("F2"));
        // The window is closed while still in full screen, so the next one must restore both that
        // view and the toolbar visibility from before it.
        window.Action("MMNU_View_FullScreen")->trigger();
        EXPECT_FALSE(window.Toolbar("TTB_MainBar")->isVisible());
        EXPECT_TRUE(window.close());
    }
    TMainFormx window;
    window.show();
    EXPECT_TRUE(window.IsFullScreenView());
    EXPECT_FALSE(window.Toolbar("TTB_MainBar")->isVisible());
    window.Action("MMNU_View_FullScreen")->trigger();
    EXPECT_FALSE(window.IsFullScreenView());
    // Leaving full screen brings back what was visible before, and only that.
    EXPECT_TRUE(window.Toolbar("TTB_MainBar")->isVisible());
    EXPECT_FALSE(window.Toolbar("TTB_Frequently")->isVisible());
    EXPECT_TRUE(window.Action("MainMenu_Plik_Zamknij")->shortcuts().isEmpty());
    EXPECT_EQ(window.Action("MMNU_Zachowaj")->shortcut(), QKeySequence("F2"));
    // The control case: an action nobody changed keeps its default shortcut.
    EXPECT_EQ(window.Action("MMNU_Plik_New")->shortcut(), QKeySequence("Ctrl+N"));
}

TEST_F(MainWindow, WholeStartUpWithFiveDocumentsAndAColouredPage) {
    std::vector<std::string> names;
    std::string html = "<!DOCTYPE html>\r\n<html>\r\n<head><meta charset=\"utf-8\"><title>Strona</title>\r\n<style>p { color: red; }</style></head>\r\n"
                       "<body>\r\n<!-- komentarz -->\r\n<p class=\"a\">Zażółć gęślą jaźń &amp; <b>tekst</b></p>\r\n"
                       "<script>var x = 1; // uwaga\r\n</script>\r\n</body>\r\n</html>\r\n";
    for (char c = '0'; c < '5'; ++c) {
        std::string name = "p";
        name += c;
        name += ".html";
        names.push_back(Page(name, html).string());
    }
    // Plays the settings an earlier session would leave. They must be written before the documents
    // are reopened; the active name is p2.html, third of p0 to p4, hence index 2 below.
    foundation::WriteSettingString("Main", "LastOpenedFiles", foundation::JoinSettingLines(names, "\r\n"));
    foundation::WriteSettingString("Main", "LastOpenedFilesActive", names[2]);
    app::PrepareUserDataFolder();
    TMainFormx window;
    window.resize(900, 600);
    window.show();
    app::ReopenLastDocuments();
    auto& list = documents::FileObjects();
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetActiveIndex(), 2);
    EXPECT_EQ(window.Editor()->MemoSource(), list.GetDocument(2)->MemoSource.get());
    // Lets pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    // A coloured page: the editor area holds more than a handful of colours.
    // A coloured page: the text is drawn in several clearly different hues, not in
    // shades of one grey.
    std::set<int> hues;
    const QRect editor = window.Editor()->geometry();
    for (int y = editor.top(); y < editor.bottom(); ++y) {
        for (int x = editor.left(); x < editor.right(); ++x) {
            const QColor c = QColor::fromRgb(shot.pixel(x, y));
            // Greys fail the saturation test and near-black pixels the value test. The rest fall
            // into twelve hue groups of 30 degrees: pure red (0) gives 0, pure blue (240) gives 8.
            if (c.hsvSaturation() > 120 && c.value() > 60) hues.insert(c.hsvHue() / 30);
        }
    }
    EXPECT_GE(hues.size(), 2u);
    // The picture is written only when the variable is set, and the test's result does not depend
    // on it.
    if (const char* dir = std::getenv("VORLAN_SCREENSHOT_DIR")) shot.save(QString::fromLocal8Bit(dir) + "/main-window.png");
}

} // namespace
