// The Edit menu's commands and the editor option toggles through the main window's
// actions: a command changes the current document in one undo step, a toggle changes the
// editor control, and the switches come back after a restart.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QAction>
#include <QMenu>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>

#include "task_dialog_script.h"
#include <QToolBar>
#include <deque>
#include <gtest/gtest.h>

#include "app/edit_commands.h"
#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "platform/clipboard.h"
#include "platform/ui/modal_runner.h"
#include "common/wait_for.h"

namespace {

namespace fs = std::filesystem;
using app::TMainFormx;

class EditMenuWindow : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        // The windows these tests close are left without the questions before quitting.
        foundation::WriteSettingBool("Main", "Ask_before_quit", false);
        foundation::WriteSettingBool("Main", "Ask_before_CloseAll", false);
        keptNoAddFiles = foundation::Editor_DoNotUseADDFiles;
        keptOptionsInAdd = foundation::KeepOptionsInAdd;
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        platform::SetModalRunner([this](QDialog& dialog) {
            auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog);
            if (!box) return static_cast<int>(QDialog::Rejected);
            return app_test::AnswerTaskDialog(*box, answers, asked, QMessageBox::No);
        });
    }
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        platform::SetModalRunner({});
        platform::SetClipboard(nullptr);
        foundation::Editor_DoNotUseADDFiles = keptNoAddFiles;
        foundation::KeepOptionsInAdd = keptOptionsInAdd;
    }
    fs::path Page(const std::string& name, const std::string& text) {
        const fs::path file = env.Root() / "site" / name;
        vorlan::test::WriteFileBytes(file, text);
        return file;
    }
    documents::TFileObject& Open(const std::string& name, const std::string& text) {
        auto& list = documents::FileObjects();
        EXPECT_TRUE(list.OpenDocument(Page(name, text).string(), true));
        return *list.GetDocument(list.GetActiveIndex());
    }
    // The window shown and active, the page open in it and its editor holding the focus.
    void ShowWithPageInFocus(TMainFormx& window, const std::string& name, const std::string& text,
                             documents::TFileObject*& doc) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        doc = &Open(name, text);
        QApplication::setActiveWindow(&window);
        window.EditorFrame()->Memo()->setFocus();
        ASSERT_TRUE(vorlan::test::WaitFor([&] { return window.EditorHasFocus(); }, 5000));
    }
    static void Select(documents::TFileObject& doc, int start, int length) {
        editor::SetSelStart(*doc.MemoSource, start);
        editor::SetSelLength(*doc.MemoSource, length);
    }

    std::deque<QMessageBox::StandardButton> answers;
    std::vector<std::string> asked;
    bool keptNoAddFiles = true;
    bool keptOptionsInAdd = true;
};

// The idle check sets the edit commands again only when what they follow changed; a change
// of the clipboard, the undo list or the selection is still seen.
TEST_F(EditMenuWindow, TheIdleCheckFollowsTheClipboardTheUndoListAndTheSelection) {
    TMainFormx window;
    documents::TFileObject* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowWithPageInFocus(window, "idle.html", "one\r\n", page));
    documents::TFileObject& doc = *page;
    QAction& paste = *window.Action("MMNU_Wklej");
    QAction& undo = *window.Action("MMNU_Undo");
    QAction& copy = *window.Action("MMNU_Kopiuj");
    QApplication::clipboard()->setText("x");
    ASSERT_TRUE(vorlan::test::WaitFor([&] { return paste.isEnabled(); }, 5000));
    QApplication::clipboard()->clear();
    ASSERT_TRUE(vorlan::test::WaitFor([&] { return !paste.isEnabled(); }, 5000));
    QApplication::clipboard()->setText("y");
    ASSERT_TRUE(vorlan::test::WaitFor([&] { return paste.isEnabled(); }, 5000));
    EXPECT_FALSE(undo.isEnabled());
    doc.MemoSource->InsertText("a");
    ASSERT_TRUE(vorlan::test::WaitFor([&] { return undo.isEnabled(); }, 5000));
    EXPECT_FALSE(copy.isEnabled());
    Select(doc, 0, 2);
    ASSERT_TRUE(vorlan::test::WaitFor([&] { return copy.isEnabled(); }, 5000));
}

// A selection, a move of the focus, an edit and an undo set the commands before the window
// next draws (the posted events, no idle tick), so their buttons change in the key's own
// frame; an undo is read once it is over, with its lists back in place.
TEST_F(EditMenuWindow, TheCommandsFollowASelectionAnEditAndAnUndoBeforeTheNextFrame) {
    TMainFormx window;
    documents::TFileObject* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowWithPageInFocus(window, "frame.html", "one two\r\n", page));
    documents::TFileObject& doc = *page;
    window.UpdateEditActions();
    QAction& undo = *window.Action("MMNU_Undo");
    QAction& redo = *window.Action("MMNU_REDO");
    QAction& copy = *window.Action("MMNU_Kopiuj");
    QAction& cut = *window.Action("MMNU_Wytnij");
    ASSERT_FALSE(copy.isEnabled());
    ASSERT_FALSE(undo.isEnabled());

    Select(doc, 0, 3);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(copy.isEnabled());
    EXPECT_TRUE(cut.isEnabled());

    // The focus leaving the editor and coming back, the selection kept.
    QLineEdit elsewhere(&window);
    elsewhere.show();
    elsewhere.setFocus();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(copy.isEnabled());
    window.EditorFrame()->Memo()->setFocus();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(copy.isEnabled());

    doc.MemoSource->ClearSelection();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(copy.isEnabled());

    doc.MemoSource->InsertText("a");
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(undo.isEnabled());
    EXPECT_FALSE(redo.isEnabled());

    undo.trigger();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(app::PlainText(doc), "one two\n");
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_TRUE(redo.isEnabled());

    redo.trigger();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(undo.isEnabled());
    EXPECT_FALSE(redo.isEnabled());
}

// A command that changes state (a document switch, the focus, the clipboard) has the layouts
// its toolbar button asks for done before the window is drawn, not after: each after the
// drawing would draw the whole window once more.
TEST_F(EditMenuWindow, AChangedCommandsLayoutsComeBeforeTheWindowIsDrawn) {
    TMainFormx window;
    documents::TFileObject* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowWithPageInFocus(window, "layout.html", "one\r\n", page));
    QTest::qWait(300);
    struct TOrder : QObject {
        std::vector<QEvent::Type> seen;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::UpdateRequest) seen.push_back(e->type());
            return false;
        }
    } order;
    window.installEventFilter(&order);
    QAction& copy = *window.Action("MMNU_Kopiuj");
    // As a key does: a part of the window to draw, then a command changed.
    window.EditorFrame()->Memo()->viewport()->update();
    copy.setEnabled(!copy.isEnabled());
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::sendPostedEvents();
    window.removeEventFilter(&order);
    ASSERT_FALSE(order.seen.empty());
    const auto drawn = std::find(order.seen.begin(), order.seen.end(), QEvent::UpdateRequest);
    ASSERT_NE(drawn, order.seen.end());
    EXPECT_EQ(std::count(drawn, order.seen.end(), QEvent::LayoutRequest), 0) << "a layout after the drawing";
    EXPECT_EQ(std::count(order.seen.begin(), order.seen.end(), QEvent::UpdateRequest), 1);
}

TEST_F(EditMenuWindow, MenuCommandsChangeTheCurrentDocumentInOneUndoStep) {
    TMainFormx window;
    window.show();
    documents::TFileObject& doc = Open("list.html", "pear\r\napple\r\nfig\r\nend\r\n");
    Select(doc, 0, 15);  // the first three lines and the break after them
    window.Action("PPMNU_Edytor_SortAZ")->trigger();
    EXPECT_EQ(app::PlainText(doc), "apple\nfig\npear\nend\n");
    window.Action("PPMNU_Edytor_SortZA")->trigger();
    EXPECT_EQ(app::PlainText(doc), "pear\nfig\napple\nend\n");
    window.UpdateEditActions();  // what the idle check does
    window.Action("MMNU_Undo")->trigger();
    EXPECT_EQ(app::PlainText(doc), "apple\nfig\npear\nend\n");
    window.UpdateEditActions();  // what the idle check does
    window.Action("MMNU_Undo")->trigger();
    EXPECT_EQ(app::PlainText(doc), "pear\napple\nfig\nend\n");
    window.UpdateEditActions();
    window.Action("MMNU_REDO")->trigger();
    EXPECT_EQ(app::PlainText(doc), "apple\nfig\npear\nend\n");

    // Sentence case asks first when the selection holds tags; No leaves the text alone.
    documents::TFileObject& page = Open("page.html", "<b>one. two</b>\r\n");
    Select(page, 0, 15);
    answers = {QMessageBox::No};
    window.Action("PPMNU_Ed_Z_Zdanie")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(app::PlainText(page), "<b>one. two</b>\n");
    answers = {QMessageBox::Yes};
    window.Action("PPMNU_Ed_Z_Zdanie")->trigger();
    EXPECT_EQ(app::PlainText(page), "<b>one. Two</b>\n");

    // The rotating case keeps its step in the action: lower, upper, inverted...
    Select(page, 3, 8);
    window.Action("ACT_SelTextCaseChangeRotate")->trigger();
    window.Action("ACT_SelTextCaseChangeRotate")->trigger();
    EXPECT_EQ(app::PlainText(page), "<b>ONE. TWO</b>\n");
    EXPECT_EQ(window.Action("ACT_SelTextCaseChangeRotate")->data().toInt(), 2);

    // Paste as a comment inside a STYLE block.
    documents::TFileObject& css = Open("style.html", "<style>\r\n\r\n</style>\r\n");
    editor::SetSelStart(*css.MemoSource, 8);
    platform::CurrentClipboard().SetText("p { color: red }");
    window.Action("MMNU_E_W_Kom")->trigger();
    EXPECT_EQ(app::PlainText(css), "<style>\n/* p { color: red } */\n</style>\n");
    window.UpdateEditActions();  // what the idle check does
    window.Action("MMNU_Undo")->trigger();
    EXPECT_EQ(app::PlainText(css), "<style>\n\n</style>\n");

    // Removing every tag of the document asks first.
    answers = {QMessageBox::Yes};
    css.MemoSource->ClearSelection();
    window.Action("MainMenu_Szukaj_Usun_Znaczniki")->trigger();
    EXPECT_EQ(app::PlainText(css), "\n\n\n");
}

// The case commands change every letter of the selection, those outside the interface's
// code page too (each to the other case's character), under either interface; a reference
// the file held as text stays as written. Judged by the saved bytes.
TEST_F(EditMenuWindow, CaseCommandsChangeLettersOutsideTheCodePage) {
    struct Case {
        int ansiPage;
        const char* action;
        const char* text;  // the paragraph, UTF-8
        const char* changed;
    };
    const std::vector<Case> cases = {
        {1250, "PopUpEdytor_Zaznaczony_Duze", "Ni\xC3\xB1o \xD0\xB6\xD1\x83\xD0\xBA", "NI\xC3\x91O \xD0\x96\xD0\xA3\xD0\x9A"},
        {1250, "PopUpEdytor_Zaznaczony_Male", "NI\xC3\x91O \xD0\x96\xD0\xA3\xD0\x9A", "ni\xC3\xB1o \xD0\xB6\xD1\x83\xD0\xBA"},
        {1252, "PopUpEdytor_Zaznaczony_Duze", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", "ZA\xC5\xBB\xC3\x93\xC5\x81\xC4\x86"},
        {1252, "PopUpEdytor_Zaznaczony_Male", "ZA\xC5\xBB\xC3\x93\xC5\x81\xC4\x86", "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"},
        {1250, "PopUpEdytor_Zaznaczony_MaleDuze", "Ni\xC3\xB1o \xD0\x96\xD1\x83\xD0\xBA", "nI\xC3\x91O \xD0\xB6\xD0\xA3\xD0\x9A"},
        {1250, "PPMNU_Ed_Z_Zdanie", "NI\xC3\x91O. \xC3\xB1" "and\xC3\xBA", "Ni\xC3\xB1o. \xC3\x91" "and\xC3\xBA"},
        {1250, "PPMNU_Ed_Z_Zdanie", "\xC5\xBC\xC3\x93\xC5\x81W \xD0\x96\xD0\xA3\xD0\x9A", "\xC5\xBB\xC3\xB3\xC5\x82w \xD0\xB6\xD1\x83\xD0\xBA"},
    };
    TMainFormx window;
    window.show();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " on " + c.text + " under " + std::to_string(c.ansiPage));
        const vorlan::test::ScopedAnsiPage page(c.ansiPage);
        const std::string name = "case" + std::to_string(++n) + ".html";
        documents::TFileObject& doc = Open(name, std::string("<meta charset=\"utf-8\"><p>") + c.text + "</p>");
        const std::string text = documents::FileObjects().GetText(documents::FileObjects().GetActiveIndex());
        const size_t from = text.find("<p>") + 3;
        Select(doc, static_cast<int>(from), static_cast<int>(text.find("</p>") - from));
        window.Action(c.action)->trigger();
        ASSERT_TRUE(documents::FileObjects().SaveDocument(documents::FileObjects().GetActiveIndex()));
        EXPECT_EQ(vorlan::test::ReadFileBytes(env.Root() / "site" / name),
                  std::string("<meta charset=\"utf-8\"><p>") + c.changed + "</p>");
    }
    // The reference the file held as text is no letter: its text stays as it was.
    const vorlan::test::ScopedAnsiPage page(1250);
    documents::TFileObject& doc = Open("literal.html", "<meta charset=\"utf-8\"><p>\xC3\xB1 &#241;</p>");
    Select(doc, 25, 13);
    window.Action("PopUpEdytor_Zaznaczony_Duze")->trigger();
    EXPECT_EQ(documents::FileObjects().GetText(documents::FileObjects().GetActiveIndex()),
              "<meta charset=\"utf-8\"><p>&#209; &#241;</p>");
}

TEST_F(EditMenuWindow, TheWordAtTheCaretIsCheckedWithTheSpeller) {
    TMainFormx window;
    window.show();
    documents::TFileObject& doc = Open("words.html", "<p>kot dsfgkj</p>\r\n");
    for (int at : {4, 9, 0}) {
        editor::SetSelStart(*doc.MemoSource, at);
        window.Action("MMNU_Edit_CheckWordUnderCursor")->trigger();
    }
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], "Słowo \"kot\" jest poprawne!");
    EXPECT_EQ(asked[1], "Słowo \"dsfgkj\" jest błędne!");
    EXPECT_EQ(asked[2], "Ustaw kursor na słowie którego poprawność chcesz sprawdzić!");
}

TEST_F(EditMenuWindow, OpeningTheLinkAtTheCaret) {
    TMainFormx window;
    window.show();
    Page("sub/next.html", "<p>next</p>\r\n");
    documents::TFileObject& doc = Open("links.html", "<a href=\"sub/next.html#x\">n</a> <a href=\"#top\">t</a> <b>b</b>\r\n");
    editor::SetSelStart(*doc.MemoSource, 3);
    window.Action("MMNU_Edit_OpenLink")->trigger();
    auto& list = documents::FileObjects();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetFileName(list.GetActiveIndex()), (env.Root() / "site" / "sub" / "next.html").string());
    list.SelectDocument(0);
    editor::SetSelStart(*doc.MemoSource, 37);  // the fragment-only link
    window.Action("MMNU_Edit_OpenLink")->trigger();
    editor::SetSelStart(*doc.MemoSource, 54);  // inside <b>, a tag without an address
    window.Action("MMNU_Edit_OpenLink")->trigger();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "Ten odnośnik odwołuje się do bieżącego pliku!");
    EXPECT_EQ(asked[1], "Bieżący element nie zawiera atrybutu będącego ścieżką do innego dokumentu!");
    // An untitled document cannot resolve relative links.
    window.Action("MMNU_Plik_New")->trigger();
    documents::TFileObject& untitled = *list.GetDocument(list.GetActiveIndex());
    list.SetText(list.GetActiveIndex(), "<a href=\"#top\">t</a>", false);
    editor::SetSelStart(*untitled.MemoSource, 3);
    window.Action("MMNU_Edit_OpenLink")->trigger();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].rfind("Uwaga! Bieżący dokument nie jest zapisany.", 0), 0u);
}

TEST_F(EditMenuWindow, EditMenuShowsItsSubmenus) {
    TMainFormx window;
    QMenu* edit = window.findChild<QMenu*>("MainMenu_Edycja");
    ASSERT_TRUE(edit);
    QMenu* selected = window.findChild<QMenu*>("MainMenu_Zaznaczony");
    ASSERT_TRUE(selected);
    EXPECT_TRUE(selected->actions().contains(window.Action("PPMNU_Edytor_SortAZ")));
    QMenu* pasteAs = window.findChild<QMenu*>("MMNU_E_WstawJako");
    EXPECT_TRUE(pasteAs->actions().contains(window.Action("MMNU_E_W_Kom")));
    // Without a document the submenus are off with Paste and Copy.
    window.UpdateEditActions();
    EXPECT_FALSE(pasteAs->menuAction()->isEnabled());
    EXPECT_FALSE(selected->menuAction()->isEnabled());
    // The switches sit in the View menu and on the mini toolbar under the editor.
    QMenu* view = window.findChild<QMenu*>("MainMenu_Wyswietl");
    EXPECT_TRUE(view->actions().contains(window.Action("MMNU_NoWordWrap")));
    QToolBar* mini = window.Toolbar("TTB_MiniBar_Dark");
    ASSERT_TRUE(mini);
    EXPECT_EQ(window.toolBarArea(mini), Qt::BottomToolBarArea);
    EXPECT_TRUE(mini->actions().contains(window.Action("BTN_Mini_Special")));
}

TEST_F(EditMenuWindow, DocumentTogglesChangeTheControlAndFollowTheCurrentDocument) {
    TMainFormx window;
    window.show();
    editor::TDCMemo* memo = window.Editor();
    documents::TFileObject& a = Open("a.html", "<p>a</p>\r\n");
    EXPECT_FALSE(memo->Properties().WordWrap);
    EXPECT_TRUE(memo->Options().Has(editor::moHighlightBrackets));
    window.Action("MMNU_NoWordWrap")->trigger();
    window.Action("BTN_Mini_Special")->trigger();
    window.Action("BTN_Mini_BracketHighlighting")->trigger();
    window.Action("BTN_Mini_LineHighlighting")->trigger();
    EXPECT_TRUE(a.WordWrap && a.ShowAllChars);
    EXPECT_FALSE(a.BracketHighlight || a.LineHighlight);
    EXPECT_TRUE(memo->Properties().WordWrap);
    EXPECT_TRUE(memo->Options().Has(editor::moDrawSpecialSymbols));
    EXPECT_FALSE(memo->Options().Has(editor::moHighlightBrackets));
    EXPECT_FALSE(memo->Properties().LineHighlight.Visible());
    EXPECT_FALSE(window.Action("BTN_Mini_BracketHighlighting")->isChecked());

    // Another document shows its own switches; back again, the first one's come back.
    Open("b.html", "<p>b</p>\r\n");
    EXPECT_FALSE(memo->Properties().WordWrap);
    EXPECT_FALSE(window.Action("MMNU_NoWordWrap")->isChecked());
    EXPECT_TRUE(window.Action("BTN_Mini_BracketHighlighting")->isChecked());
    documents::FileObjects().SelectDocument(0);
    EXPECT_TRUE(memo->Properties().WordWrap);
    EXPECT_TRUE(window.Action("MMNU_NoWordWrap")->isChecked());
    EXPECT_TRUE(window.Action("BTN_Mini_Special")->isChecked());

    // Code folding off clears the fold marks of every document and the editor's folding.
    window.Action("BTN_Mini_CodeFolding")->trigger();
    EXPECT_FALSE(window.Action("BTN_Mini_CodeFolding")->isChecked());
    EXPECT_FALSE(memo->Options().Has(editor::moHideInvisibleLines));
    EXPECT_FALSE(foundation::ReadSettingBool("Editor", "CodeFoldingEnabled", true));
    window.Action("BTN_Mini_CodeFolding")->trigger();
    EXPECT_TRUE(memo->Options().Has(editor::moHideInvisibleLines));
}

TEST_F(EditMenuWindow, SplitViewShowsTheDocumentTwiceAndFollowsTheDocument) {
    TMainFormx window;
    window.show();
    documents::TFileObject& a = Open("a.html", "<p>a</p>\r\n");
    // The frame makes its second editor when the split view is first asked for.
    EXPECT_TRUE(!window.SecondEditor() || !window.SecondEditor()->isVisible());
    EXPECT_TRUE(window.Action("BTN_Mini_DividedEditor_None")->isChecked());
    window.Action("BTN_Mini_DividedEditor_Horizontal")->trigger();
    EXPECT_EQ(a.SplitMode, 1);
    ASSERT_NE(window.SecondEditor(), nullptr);
    EXPECT_TRUE(window.SecondEditor()->isVisible());
    EXPECT_EQ(window.SecondEditor()->MemoSource(), a.MemoSource.get());
    EXPECT_FALSE(window.Action("BTN_Mini_DividedEditor_None")->isChecked());
    // An edit in one part shows in the other: one text.
    window.Action("ACT_InsertLine")->trigger();
    EXPECT_EQ(window.SecondEditor()->Source().GetLineCount(), a.MemoSource->GetLineCount());
    // Pressed twice, the horizontal switch gives the single editor back.
    window.Action("BTN_Mini_DividedEditor_Horizontal")->trigger();
    EXPECT_EQ(a.SplitMode, 0);
    EXPECT_FALSE(window.SecondEditor()->isVisible());
    EXPECT_TRUE(window.Action("BTN_Mini_DividedEditor_None")->isChecked());
    window.Action("BTN_Mini_DividedEditor_Vertical")->trigger();
    EXPECT_EQ(a.SplitMode, 2);
    // Another document in a single view hides the second part; back, it shows again.
    Open("b.html", "<p>b</p>\r\n");
    EXPECT_FALSE(window.SecondEditor()->isVisible());
    documents::FileObjects().SelectDocument(0);
    EXPECT_TRUE(window.SecondEditor()->isVisible());
    EXPECT_TRUE(window.Action("BTN_Mini_DividedEditor_Vertical")->isChecked());
    // Closing the document leaves no editor on its freed text.
    // (`a` is gone after closing: only the editor is looked at.)
    documents::FileObjects().CloseDocument(0, true);
    EXPECT_FALSE(window.SecondEditor()->isVisible());
    EXPECT_EQ(window.SecondEditor()->MemoSource(), nullptr);
}

TEST_F(EditMenuWindow, SwitchesSurviveARestart) {
    // Documents keep their view options in a state file beside them.
    foundation::Editor_DoNotUseADDFiles = false;
    foundation::KeepOptionsInAdd = true;
    fs::path page;
    {
        TMainFormx window;
        window.show();
        Open("keep.html", "<p>x</p>\r\n");
        page = Page("keep.html", "<p>x</p>\r\n");
        window.Action("MMNU_NoWordWrap")->trigger();
        window.Action("BTN_Mini_Autocomplete")->trigger();
        window.Action("BTN_Mini_HTMLToolTips")->trigger();
        window.Action("BTN_Mini_CodeInsight")->trigger();  // both on: hints win
        EXPECT_EQ(foundation::CodeInsight_Hint, 1);
        window.Action("BTN_Mini_CodeFolding")->trigger();
        EXPECT_TRUE(window.close());
    }
    EXPECT_TRUE(fs::exists(page.string() + ".add"));
    foundation::Code_completion = true;
    foundation::CodeInsight_Hint = 2;
    TMainFormx window;
    window.show();
    EXPECT_FALSE(window.Action("BTN_Mini_Autocomplete")->isChecked());
    EXPECT_FALSE(foundation::Code_completion);
    EXPECT_TRUE(window.Action("BTN_Mini_HTMLToolTips")->isChecked());
    EXPECT_FALSE(window.Action("BTN_Mini_CodeInsight")->isChecked());
    EXPECT_EQ(foundation::CodeInsight_Hint, 1);
    ASSERT_TRUE(documents::FileObjects().OpenDocument(page.string(), true));
    EXPECT_TRUE(documents::FileObjects().GetDocument(0)->WordWrap);
    EXPECT_TRUE(window.Editor()->Properties().WordWrap);
    EXPECT_TRUE(window.Action("MMNU_NoWordWrap")->isChecked());
    EXPECT_FALSE(window.Action("BTN_Mini_CodeFolding")->isChecked());
    EXPECT_FALSE(window.Editor()->Options().Has(editor::moHideInvisibleLines));
}

} // namespace
