/*
 * Drives the main window's search and bookmark commands by triggering its actions by name, then
 * reads caret, selection, text and bookmarks back from the active document. Open writes a file,
 * makes the window on the first call and opens the page; Run triggers an action; Model, Text and
 * Selection look at whichever document is active. Modal dialogs are answered by a runner from the
 * answers and inputs scripts, and message texts collect in asked, so a script has to be filled
 * before the step that raises its question. The document list belongs to the process and not to a
 * test, so TearDown empties it.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

#include "task_dialog_script.h"
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <deque>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/ui/find_dialog.h"
#include "editor/model/linear_offsets.h"
#include "editor/ui/editor_widget.h"
#include "foundation/settings_store.h"
#include "foundation/ui/input_dialog.h"
#include "language/parsers.h"
#include "platform/ui/modal_runner.h"

namespace {

namespace fs = std::filesystem;
using app::TMainFormx;

// The window with one page open; message boxes and one-line inputs are answered from
// scripts through the modal runner.
class SearchCommands : public vorlan::test::IsolatedTest {
protected:
    // Makes no window; the first Open does. A test can therefore still write settings that have to
    // be there when the window is built.
    void SetUp() override {
        // The scheme registry outlives each test's private settings: give it its masks again.
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        // Sorts dialogs by type: a one-line input takes the next text from inputs, a message box
        // goes to AnswerTaskDialog, and anything else is rejected. An input with no text left is
        // cancelled, so a test that forgot to script one sees a command without effect and not a
        // hang.
        platform::SetModalRunner([this](QDialog& dialog) {
            if (auto* input = dynamic_cast<foundation::TDlg_Rename*>(&dialog)) {
                if (inputs.empty()) return static_cast<int>(QDialog::Rejected);
                input->Edit_Nazwa->setText(QString::fromUtf8(inputs.front().c_str()));
                inputs.pop_front();
                return static_cast<int>(QDialog::Accepted);
            }
            auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog);
            if (!box) return static_cast<int>(QDialog::Rejected);
            return app_test::AnswerTaskDialog(*box, answers, asked);
        });
    }
    // The window goes before the documents it shows. The selection is then reset to no document,
    // and the runner, whose lambda captures this, is replaced before the fixture is destroyed.
    void TearDown() override {
        window.reset();
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        platform::SetModalRunner({});
    }
    // The file name matters, since the extension decides how the text is treated: style.css is
    // code throughout, while page.html is markup. A second call adds a document to the same window
    // and makes it the active one.
    void Open(const std::string& text, const std::string& name = "page.html") {
        const fs::path file = env.Root() / "site" / name;
        vorlan::test::WriteFileBytes(file, text);
        if (!window) {
            window = std::make_unique<TMainFormx>();
            window->show();
        }
        ASSERT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
    }
    // Looks the active document up at every call, because tests switch between documents. There is
    // no check for an empty list, so a document has to be open.
    editor::TCustomMemoSource& Model() {
        auto& list = documents::FileObjects();
        return *list.GetDocument(list.GetActiveIndex())->MemoSource;
    }
    std::string Text() { return documents::FileObjects().GetText(documents::FileObjects().GetActiveIndex()); }
    // Demands that the action exists and is enabled, as a user could not choose it otherwise. A
    // failure here ends Run and not the calling test, which goes on to its own checks.
    void Run(const char* action) {
        QAction* a = window->Action(action);
        ASSERT_NE(a, nullptr) << action;
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }
    // Offsets run through the whole text and a line break counts as one, even though Text returns
    // it as two characters. In "first\nsecond needle" the word needle starts at 6 + 7 = 13.
    void Select(int start, int length) {
        editor::SetSelStart(Model(), start);
        editor::SetSelLength(Model(), length);
    }
    // The pair is start and length, not start and end.
    std::pair<int, int> Selection() {
        return {static_cast<int>(editor::GetSelStart(Model())), static_cast<int>(editor::GetSelLength(Model()))};
    }
    // The dialog is found as a child of the window, so it dies with the window; null means that
    // none is open.
    documents::TIdzDoEDlg* Dialog() { return window->findChild<documents::TIdzDoEDlg*>(); }

    std::unique_ptr<TMainFormx> window;
    std::deque<QMessageBox::StandardButton> answers;
    // Used up from the front, one text for each one-line input that opens.
    std::deque<std::string> inputs;
    std::vector<std::string> asked;
};

TEST_F(SearchCommands, FindNextWithoutTheDialogUsesAndRemembersTheSelection) {
    Open("abc x ABC y abc z");
    // No selection and nothing searched yet: the find dialog opens instead.
    Run("MainMenu_Szukaj_ZnajdzNext");
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->close();
    // No event loop runs between these steps, so the closed dialog's deferred deletion has to be
    // pushed through by hand. Otherwise it could still be found as the window's child when the
    // next search looks for an open dialog.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Dialog(), nullptr);

    // The text has abc at 0, ABC at 6 and abc at 12. The selected word becomes the search text,
    // and the search goes on behind it.
    Select(0, 3);
    Run("MainMenu_Szukaj_ZnajdzNext");
    EXPECT_EQ(Selection(), std::make_pair(6, 3));  // letter case ignored by default
    Run("MainMenu_Szukaj_ZnajdzNext");
    EXPECT_EQ(Selection(), std::make_pair(12, 3));
    // Without a selection the remembered text goes on from the caret; at the end nothing
    // wraps and the user is told.
    Model().ClearSelection();
    // From column 1 the next hit is at 6. With nothing selected, abc can only come from what was
    // remembered.
    Model().SetCaretPos(1, 0);
    Run("MainMenu_Szukaj_ZnajdzNext");
    EXPECT_EQ(Selection(), std::make_pair(6, 3));
    // Offset 15 lies just behind the last abc, with only a blank and z left. The single message
    // and the absence of a question show that the search did not start over from the top.
    Select(15, 0);
    Model().ClearSelection();
    Run("MainMenu_Szukaj_ZnajdzNext");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Tekst \"abc\" nie został znaleziony!");

    // Stored options: backwards and letter case on.
    foundation::WriteSettingBool(documents::kIdzDoEDlgSection, "Find_Forward", false);
    foundation::WriteSettingBool(documents::kIdzDoEDlgSection, "Find_All", false);
    foundation::WriteSettingBool(documents::kIdzDoEDlgSection, "Find_Case_Sensitive", true);
    // Going back from 12 the nearest candidate is ABC at 6, which differs in case, so the hit is
    // the one at 0.
    Select(12, 3);
    Run("MainMenu_Szukaj_ZnajdzNext");
    EXPECT_EQ(Selection(), std::make_pair(0, 3));  // "ABC" skipped
}

TEST_F(SearchCommands, FindNextWithARegularExpressionKeepsTheExpression) {
    Open("a+b aab xab\nab (");
    foundation::WriteSettingBool(documents::kIdzDoEDlgSection, "Find_Regular_expressions", true);
    // The selected expression is the search text; the matches it selects do not replace it.
    Select(0, 3);
    // Read as an expression, a+b means one or more a followed by b. It does not match its own
    // spelling at offset 0, where a plus sign stands between the letters.
    Run("MainMenu_Szukaj_ZnajdzNext");
    EXPECT_EQ(Selection(), std::make_pair(4, 3));  // "aab"
    // Had the selected match aab replaced the expression, this search would look for aab and miss
    // the ab at 9.
    Run("MainMenu_Szukaj_ZnajdzNext");
    EXPECT_EQ(Selection(), std::make_pair(9, 2));  // "ab" of "xab"
    Run("MainMenu_Szukaj_ZnajdzNext");
    EXPECT_EQ(Selection(), std::make_pair(12, 2));  // on the next line
    EXPECT_TRUE(asked.empty());
    // A broken expression is reported and nothing moves.
    Select(15, 1);
    // The single opening bracket at 15 is now the selection and so the search text; as an
    // expression it is an unclosed group.
    Run("MainMenu_Szukaj_ZnajdzNext");
    EXPECT_EQ(Selection(), std::make_pair(15, 1));
    ASSERT_EQ(asked.size(), 1u);
    // Just the beginning is compared, leaving room for details of the error after it.
    EXPECT_EQ(asked[0].rfind("Wyszukiwane wyrażenie regularne jest niepoprawne!", 0), 0u);
}

TEST_F(SearchCommands, FindNextFollowsTheOpenDialog) {
    Open("one two one two one");
    Run("MainMenu_Szukaj_Znajdz");
    documents::TIdzDoEDlg* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // While the dialog is open its field decides: an empty one brings a message, with no falling
    // back on remembered text.
    dialog->LST_Find->setEditText("");
    Run("MainMenu_Szukaj_ZnajdzNext");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Wprowadź tekst do wyszukania w okienku wyszukiwania!");
    dialog->LST_Find->setEditText("one");
    // Hits lie at 0, 8 and 16. The caret is put at 19, the end of the text, so going backwards
    // meets them as 16, 8 and 0.
    dialog->CHK_Find_Back->setChecked(true);
    Model().ClearSelection();
    Model().SetCaretPos(19, 0);
    Run("MainMenu_Szukaj_ZnajdzNext");
    EXPECT_EQ(Selection(), std::make_pair(16, 3));
    Run("MainMenu_Szukaj_ZnajdzNext");
    EXPECT_EQ(Selection(), std::make_pair(8, 3));
    Run("MainMenu_Szukaj_ZnajdzNext");
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
    // Reopening selects the page of the command on the same dialog.
    Run("MMN_S_IdzEtyk");
    // The same pointer shows that the command reused the open dialog and did not make a second
    // one.
    EXPECT_EQ(Dialog(), dialog);
    EXPECT_EQ(dialog->ActivePage(), documents::TIdzDoEDlg::pgGoTo);
}

TEST_F(SearchCommands, GoToLineAndBookmarksThroughTheDialog) {
    Open("l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10\nl11\n");
    Model().SetCaretPos(0, 9);
    Run("ACT_SetBookMarka0");
    Model().SetCaretPos(0, 0);
    Run("MMN_S_IdzEtyk");
    documents::TIdzDoEDlg* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // Eleven lines with text, and a twelfth, empty one after the final line break.
    EXPECT_EQ(dialog->LBL_Max->text().toStdString(), "Liczba wszystkich wierszy: 12");
    dialog->RAD_Linia->setChecked(true);
    dialog->SPN_Linia->setValue(5);
    dialog->Przycisk_OK->click();
    EXPECT_EQ(Model().GetCaretLine(), 4);
    EXPECT_EQ(Model().GetCaretColumn(), 0);
    dialog->RefreshMemo();
    ASSERT_EQ(dialog->LST_Zakladka->count(), 1);
    // The action ending in 0 sets the bookmark that the list calls number 10.
    EXPECT_EQ(dialog->LST_Zakladka->itemText(0).toStdString(), "zakładka 10");
    dialog->RAD_Zakladka->setChecked(true);
    dialog->Przycisk_OK->click();
    EXPECT_EQ(Model().GetCaretLine(), 9);
    // Past 32767 lines the go-to line still reaches the end (the range fields stop there).
    {
        std::string big;
        // Enough lines to go past 32767, the largest value of a signed 16-bit number.
        for (int i = 0; i < 40000; ++i) big += "x\n";
        documents::FileObjects().SetText(0, big, false);
        // A spin box holds a value to its maximum, so the limit has to follow the new line count
        // before 39000 is entered; with the old limit the value would be cut down.
        dialog->RefreshMemo();  // as entering the field does
        dialog->RAD_Linia->setChecked(true);
        dialog->SPN_Linia->setValue(39000);
        dialog->Przycisk_OK->click();
        EXPECT_EQ(Model().GetCaretLine(), 38999);
        EXPECT_EQ(dialog->SPN_Find_Lines_To->maximum(), 32767);
        documents::FileObjects().SetText(0, "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10\nl11", false);
    }
    // A line beyond the end is held at the last line.
    dialog->RAD_Linia->setChecked(true);
    dialog->SPN_Linia->setValue(500);
    dialog->Przycisk_OK->click();
    EXPECT_EQ(Model().GetCaretLine(), 11);
}

TEST_F(SearchCommands, NumberedBookmarks) {
    Open("a\nb\nc\nd\ne\nf\ng\nh\n");
    // Bookmark 1 joins bookmark 2 on the same line without a question.
    Model().SetCaretPos(0, 2);
    Run("ACT_SetBookMarka2");
    Run("ACT_SetBookMarka1");
    editor::TPoint p;
    // GetBookmark returns whether the number is set and fills the point only as its result; Y is
    // the line, counted from 0.
    ASSERT_TRUE(Model().GetBookmark(1, p));
    EXPECT_EQ(p.Y, 2);
    ASSERT_TRUE(Model().GetBookmark(2, p));
    EXPECT_EQ(p.Y, 2);
    EXPECT_TRUE(asked.empty());
    // Pressing it again on the same line keeps it.
    Run("ACT_SetBookMarka1");
    // Compare the test about asking, where pressing the number of a bookmark that is alone on its
    // line takes it away.
    EXPECT_TRUE(Model().GetBookmark(1, p));
    Run("Usuwszystkiezakadki1");  // answered No (the script is empty: Cancel closes as No)
    EXPECT_TRUE(Model().GetBookmark(1, p));
    answers = {QMessageBox::Yes};
    Run("Usuwszystkiezakadki1");
    // The command clears them together: neither 1 nor 2 may remain, hence the negated or.
    EXPECT_FALSE(Model().GetBookmark(1, p) || Model().GetBookmark(2, p));

    // F2 and Shift+F2 wrap over the ends.
    Model().SetCaretPos(0, 8);
    Run("ACT_SetBookMarka5");
    Model().SetCaretPos(0, 0);
    Run("ACT_Bookmark_GoToNext");
    EXPECT_EQ(Model().GetCaretLine(), 8);
    // With a single bookmark set, the search for the next one goes round the end and comes back to
    // the same line.
    Run("ACT_Bookmark_GoToNext");
    EXPECT_EQ(Model().GetCaretLine(), 8);
    Run("ACT_Bookmark_GoToPrev");
    EXPECT_EQ(Model().GetCaretLine(), 8);
    Model().SetCaretPos(0, 0);
    Run("ACT_SetBookMarka3");
    Model().SetCaretPos(0, 4);
    Run("ACT_Bookmark_GoToPrev");
    EXPECT_EQ(Model().GetCaretLine(), 0);
    Run("ACT_Bookmark_GoToPrev");
    EXPECT_EQ(Model().GetCaretLine(), 8);
    Model().SetCaretPos(0, 1);
    Run("ACT_GotoBookMarka3");
    EXPECT_EQ(Model().GetCaretLine(), 0);

    // Lines with bookmarks 3 (line 0), 7 (line 3) and 5 (line 8) go, nothing else.
    Model().SetCaretPos(0, 3);
    Run("ACT_SetBookMarka7");
    Run("ACT_Bookmark_DeleteLinesWith");
    // Lines a and d are gone, while the removed last line was empty, so no letter is missing for
    // it and the text still ends in a line break.
    EXPECT_EQ(Text(), "b\r\nc\r\ne\r\nf\r\ng\r\nh\r\n");
    // Refreshes the enabled state of the edit actions, which Run insists on. A single undo then
    // has to bring back all the removed lines, so the deletion must be one undo step.
    window->UpdateEditActions();
    Run("MMNU_Undo");
    EXPECT_EQ(Text(), "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n");

    // With all ten set, the first free bookmark is refused with a warning.
    for (int n = 1; n <= 10; ++n) Model().SetBookmark(n, {0, n % 8});
    // The questions about removing all bookmarks are still in asked and would spoil the count
    // below.
    asked.clear();
    Run("PMNU_Bookmark_SetFirst");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind("Brak wolnych zakładek!", 0), 0u);
    Model().ClearBookmark(4);
    Model().SetCaretPos(0, 6);
    Run("PMNU_Bookmark_SetFirst");
    ASSERT_TRUE(Model().GetBookmark(4, p));
    EXPECT_EQ(p.Y, 6);
}

TEST_F(SearchCommands, AskingBeforeABookmarkJoinsAnother) {
    // The other bookmark test joins numbers without a question, so asking is switched on here,
    // before Open builds the window.
    foundation::WriteSettingBool("Editor", "DontAskForBookmarks", false);
    Open("a\nb\n");
    Run("ACT_SetBookMarka2");
    answers = {QMessageBox::No};
    // The caret has not moved since bookmark 2 was set, so 1 would land on the same line; the
    // answer No leaves it unset.
    Run("ACT_SetBookMarka1");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("zakładka o numerze 2"), std::string::npos);
    editor::TPoint p;
    EXPECT_FALSE(Model().GetBookmark(1, p));
    // Toggling the own bookmark off needs no question.
    Run("ACT_SetBookMarka2");
    EXPECT_FALSE(Model().GetBookmark(2, p));
}

TEST_F(SearchCommands, NamedBookmarksRefuseANameDifferingOnlyInCase) {
    Open("one\ntwo\nthree\n");
    auto* doc = documents::FileObjects().GetDocument(0);
    Model().SetCaretPos(1, 1);
    inputs = {"start"};
    Run("PMNU_Bookmark_Custom_Set");
    ASSERT_EQ(doc->CustomBookmarks.size(), 1u);
    EXPECT_EQ(doc->CustomBookmarks[0]->Name, "start");
    Model().SetCaretPos(0, 2);
    // The caret is on another line than the first bookmark's, so the refusal comes from the name
    // and not from the place.
    inputs = {"Start"};
    Run("PMNU_Bookmark_Custom_Set");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Zakładka o takiej nazwie już istnieje!");
    EXPECT_EQ(doc->CustomBookmarks.size(), 1u);
    // A name of blanks only is refused as well, and the number of bookmarks stays at one.
    inputs = {"   "};
    Run("PMNU_Bookmark_Custom_Set");
    EXPECT_EQ(doc->CustomBookmarks.size(), 1u);
    inputs = {"Koniec"};
    Run("PMNU_Bookmark_Custom_Set");
    EXPECT_EQ(doc->CustomBookmarks.size(), 2u);
    // The dialog's go-to list reaches them.
    Run("MMN_S_IdzEtyk");
    documents::TIdzDoEDlg* dialog = Dialog();
    dialog->RefreshMemo();
    ASSERT_EQ(dialog->LST_Zakladka_Custom->count(), 2);
    dialog->LST_Zakladka_Custom->setCurrentIndex(0);
    dialog->RAD_Zakladka_Custom->setChecked(true);
    dialog->Przycisk_OK->click();
    EXPECT_EQ(Model().GetCaretPoint(), (editor::TPoint{1, 1}));
}

TEST_F(SearchCommands, WholeElementAndBackslashes) {
    Open("<p><b>x</b></p>");
    const std::string text = "<p><b>x</b></p>";
    // One caret position, the command run there and the selection it must leave, as start and
    // length.
    struct Case {
        int caret;
        const char* action;
        std::pair<int, int> selection;
    };
    // In this text the opening B covers 3 to 5, x is at 6, the closing B covers 7 to 10 and the
    // closing P 11 to 14. The whole B element is thus 3 with length 8, and its inside is 6 with
    // length 1.
    const Case cases[] = {
        {4, "ACT_Navigate_MarkWholeTag", {3, 8}},         // in the opening B
        {4, "ACT_Navigate_MarkWholeTagInside", {6, 1}},
        {9, "ACT_Navigate_MarkWholeTag", {3, 8}},         // in the closing B
        {9, "ACT_Navigate_MarkWholeTagInside", {6, 1}},
        {1, "ACT_Navigate_Tag_GoToOpeningClosingTag", {11, 4}},
    };
    for (const Case& c : cases) {
        // Clears what the previous case selected, so that the command depends on the caret
        // position only.
        Model().ClearSelection();
        editor::SetSelStart(Model(), c.caret);
        Run(c.action);
        EXPECT_EQ(Selection(), c.selection) << c.action << " at " << c.caret;
    }
    // A CSS file is code throughout: rule navigation works there and not in markup.
    Open("p { color: red }\ndiv { margin: 0 }\n", "style.css");
    Model().SetCaretPos(0, 0);
    Run("ACT_Navigate_Css_GoToNextSelector");
    EXPECT_EQ(Model().GetCaretPoint(), (editor::TPoint{3, 0}));  // into the first rule
    // A move ends just behind the opening brace: column 3 after "p {" and column 5 after "div {".
    Run("ACT_Navigate_Css_GoToNextSelector");
    EXPECT_EQ(Model().GetCaretPoint(), (editor::TPoint{5, 1}));
    EXPECT_TRUE(asked.empty());
    // Back to the markup page, where the same command reports that the caret is not in a block of
    // code.
    documents::FileObjects().SelectDocument(0);
    asked.clear();
    Run("ACT_Navigate_Css_GoToNextSelector");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Kursor nie znajduje się wewnątrz bloku kodu CSS, PHP lub JS!");

    Open("a\\b\\c", "win.txt");
    asked.clear();
    answers = {QMessageBox::Yes};
    Run("MainMenu_Szukaj_Ukosniki");
    EXPECT_EQ(Text(), "a/b/c");
    // First the question, answered by the scripted Yes, then the report with the number of
    // replacements: two backslashes, two changes.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], "Dokonano zamiany 2 znaków '\\' na '/'!");
    // The undo action has to be enabled before Run will trigger it; one step takes both
    // replacements back.
    window->UpdateEditActions();
    Run("MMNU_Undo");
    EXPECT_EQ(Text(), "a\\b\\c");
}

TEST_F(SearchCommands, CssRuleMovesInsideAStyleBlockOfAPage) {
    Open("<html><head>\r\n<style type=\"text/css\">\r\np { color: red }\r\ndiv { margin: 0 }\r\n</style>\r\n"
         "<script>if (a) { b(); }</script>\r\n</head><body>{x}</body></html>\r\n");
    Model().SetCaretPos(0, 2);  // before "p {"
    Run("ACT_Navigate_Css_GoToNextSelector");
    EXPECT_EQ(Model().GetCaretPoint(), (editor::TPoint{3, 2}));  // into the first rule
    Run("ACT_Navigate_Css_GoToNextSelector");
    EXPECT_EQ(Model().GetCaretPoint(), (editor::TPoint{5, 3}));
    // The selection takes the braces in but leaves out the selector div in front of them.
    Run("ACT_Navigate_Css_MarkSelectorAtCursor");
    EXPECT_EQ(editor::GetSelText(Model()), "{ margin: 0 }");
    Model().ClearSelection();
    Run("ACT_Navigate_Css_GoToPrevSelector");
    EXPECT_EQ(Model().GetCaretPoint(), (editor::TPoint{3, 2}));
    EXPECT_TRUE(asked.empty());
    // In a SCRIPT element the braces of the whole page count; in the body it is markup.
    Model().SetCaretPos(9, 5);
    // The opening tag takes eight characters and the brace of the condition is at column 15, so
    // the caret stops at 16.
    Run("ACT_Navigate_Css_GoToNextSelector");
    EXPECT_EQ(Model().GetCaretPoint(), (editor::TPoint{16, 5}));
    EXPECT_TRUE(asked.empty());
    // Column 14 is the x between the braces in the body. Braces alone are not enough: the place
    // has to be code, and after the refusal the caret must not have moved.
    Model().SetCaretPos(14, 6);
    Run("ACT_Navigate_Css_GoToNextSelector");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Kursor nie znajduje się wewnątrz bloku kodu CSS, PHP lub JS!");
    EXPECT_EQ(Model().GetCaretPoint(), (editor::TPoint{14, 6}));
}

// A text the document does not hold: "Tak" searches the rest once, then the user is told;
// the question belongs to the find dialog (which stays on top) and opens over it.
TEST_F(SearchCommands, TheRestOfTheDocumentIsSearchedOnceAndTheQuestionOpensOverTheDialog) {
    Open("first\nsecond\nthird\n");
    Model().SetCaretPos(0, 1);
    Run("MainMenu_Szukaj_Znajdz");
    documents::TIdzDoEDlg* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    std::vector<QWidget*> owners;
    std::vector<bool> onTop;
    // Notes the owning window and the stay-on-top flag while the box is being run, because the box
    // may no longer exist once the click returns.
    platform::SetModalRunner([&](QDialog& box) {
        auto* task = dynamic_cast<foundation::TTaskDialog*>(&box);
        if (!task) return static_cast<int>(QDialog::Rejected);
        owners.push_back(task->parentWidget() ? task->parentWidget()->window() : nullptr);
        onTop.push_back(task->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        return app_test::AnswerTaskDialog(*task, answers, asked);
    });
    dialog->LST_Find->setEditText("absent");
    // One Yes more than the two boxes expected, so a search that kept offering the rest would be
    // answered again and show up as a third entry in asked.
    answers = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes};
    // The main window is the active one, as when the dialog opened without the focus.
    QApplication::setActiveWindow(window.get());
    dialog->BTN_Find->click();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "Wpisany ciąg nie został znaleziony. Czy chcesz wyszukać w pozostałej części dokumentu?");
    EXPECT_EQ(asked[1], "Wpisany ciąg nie został znaleziony w bieżącym dokumencie!");
    for (size_t i = 0; i < owners.size(); ++i) {
        EXPECT_EQ(owners[i], static_cast<QWidget*>(dialog)) << i;
        EXPECT_TRUE(onTop[i]) << i;
    }
}

TEST_F(SearchCommands, TheDialogAsksThroughMessageBoxesAndKeepsItsHistoryAcrossARestart) {
    Open("first\nsecond needle\nthird\n");
    Model().SetCaretPos(0, 2);
    Run("MainMenu_Szukaj_Znajdz");
    documents::TIdzDoEDlg* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Wyszukiwanie, zamiana, przenoszenie...");
    dialog->LST_Find->setEditText("needle");
    answers = {QMessageBox::Yes};
    dialog->BTN_Find->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Wpisany ciąg nie został znaleziony. Czy chcesz wyszukać w pozostałej części dokumentu?");
    EXPECT_EQ(Selection(), std::make_pair(13, 6));
    // A template named through the one-line input.
    inputs = {"Igła"};
    dialog->BTN_SzukajPreset_Add->click();
    EXPECT_EQ(dialog->LST_SzukajPresets->currentText().toStdString(), "Igła");
    // The window goes, and the dialog with it; the next window's dialog remembers.
    window.reset();
    // Built directly and not through Open: the document outlived the old window in the shared
    // list, so the new window already has one to show.
    window = std::make_unique<TMainFormx>();
    window->show();
    // The word needle is still selected from the search. Without a selection, the text in the new
    // dialog's field has to come from the stored history.
    Model().ClearSelection();
    Run("MainMenu_Szukaj_Zamien");
    dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ActivePage(), documents::TIdzDoEDlg::pgReplace);
    ASSERT_GE(dialog->LST_Find->count(), 1);
    EXPECT_EQ(dialog->LST_Find->itemText(0).toStdString(), "needle");
    EXPECT_EQ(dialog->LST_Find->currentText().toStdString(), "needle");
    EXPECT_NE(dialog->LST_SzukajPresets->findText(QString::fromUtf8("Igła")), -1);
}

TEST_F(SearchCommands, ToDoMarksOnTheCaretLineMoveAndGo) {
    Open("a\nb\nc\nd\n");
    auto* doc = documents::FileObjects().GetDocument(0);
    documents::TFileObjectTodoItem item;
    item.Name = "Poprawka";
    doc->AddTodoItem(item, 0, 1);
    auto line = [&] { return doc->GetTodoItemLine("Poprawka"); };  // 1-based
    ASSERT_EQ(line(), 2);
    // The menu offers the item's commands only on its line.
    QMenu* menu = window->findChild<QMenu*>("Bookmarks_SubMenu");
    ASSERT_NE(menu, nullptr);
    Model().SetCaretPos(0, 0);
    // The visibility of the entries is settled when the menu is about to show; emitting the signal
    // does that without opening a popup.
    emit menu->aboutToShow();
    EXPECT_FALSE(window->Action("PMNU_Bookmark_Todo_Move")->isVisible());
    Model().SetCaretPos(0, 1);
    emit menu->aboutToShow();
    EXPECT_TRUE(window->Action("PMNU_Bookmark_Todo_Move")->isVisible());
    // Line 0, its own line and lines beyond the end change nothing.
    for (const char* answer : {"0", "2", "99"}) {
        // One text for each round, so the input is answered and not cancelled; the line stays the
        // same because the number itself is turned down.
        inputs = {answer};
        Run("PMNU_Bookmark_Todo_Move");
        EXPECT_EQ(line(), 2) << answer;
    }
    inputs = {"4"};
    Run("PMNU_Bookmark_Todo_Move");
    EXPECT_EQ(line(), 4);
    Model().SetCaretPos(0, 3);
    answers = {QMessageBox::Yes};
    Run("PMNU_Bookmark_Todo_Del");
    EXPECT_FALSE(doc->HasTodoItem("Poprawka"));
    EXPECT_EQ(asked.back(), "Czy na pewno chcesz usunąć zadanie \"Poprawka\"?");
}

} // namespace
