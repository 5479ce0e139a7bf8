// Closing documents with the save question, the close-many operations, replacing the
// document set, deleting to the trash, autosave, and switching between documents.
#include <filesystem>

#include "documents/document_ui.h"
#include "documents_fixture.h"
#include "foundation/files.h"

namespace documents::test {
namespace {

// The text without the line break the buffer ends its last line with.
std::string Trimmed(std::string text)
{
    // Only line breaks at the very end are removed, however many there are; other white space
    // stays and still counts in a comparison.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Adds helpers to the base fixture, whose answers supply the replies to coming questions and whose
// asked and messages record what was shown.
class ClosingTest : public DocumentsTest {
protected:
    // Opens the named files (each created with "<name> on disk"), each then modified.
    void OpenModified(TFileObjects& list, const std::vector<std::string>& names)
    {
        // Each file is appended to the list, so the last index is the one just opened. Writing the
        // file first also undoes whatever an earlier case saved into it.
        for (const std::string& name : names) {
            Write(name, name + " on disk");
            ASSERT_TRUE(list.OpenDocument(Path(name), true));
            list.SetText(list.GetCount() - 1, name + " edited", false);
            ASSERT_TRUE(list.IsModified(list.GetCount() - 1));
        }
    }
    // Base names in tab order, so a comparison checks which documents are open and their order
    // too.
    std::vector<std::string> OpenNames(const TFileObjects& list) const
    {
        std::vector<std::string> names;
        for (int i = 0; i < list.GetCount(); ++i)
            names.push_back(fs::path(list.GetFileName(i)).filename().string());
        return names;
    }
};

TEST_F(ClosingTest, CloseAllFollowsTheAnswersFromTheLastDocument)
{
    struct Case {
        const char* what;
        std::vector<int> answers;
        bool result;
        std::vector<std::string> left;       // still open
        std::vector<std::string> saved;      // files now holding the edit
        int active;
    };
    // The answers go to the documents from the end. With Yes, then Cancel, c.html is saved and
    // closed, b.html stops the run, and a.html and b.html stay open with index 1 current. With
    // Yes, No, Yes they go to c, b and a, so only b.html keeps its old text on disk.
    const Case cases[] = {
        {"Yes, then Cancel on the second", {mrYes, mrCancel}, false, {"a.html", "b.html"}, {"c.html"}, 1},
        {"No, then Cancel on the second", {mrNo, mrCancel}, false, {"a.html", "b.html"}, {}, 1},
        {"Cancel on the first", {mrCancel}, false, {"a.html", "b.html", "c.html"}, {}, 2},
        {"Yes, No, Yes", {mrYes, mrNo, mrYes}, true, {}, {"a.html", "c.html"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFileObjects list;
        OpenModified(list, {"a.html", "b.html", "c.html"});
        // The fixture lives through all the cases, so the questions of the previous one must go
        // before they are counted.
        asked.clear();
        answers = c.answers;
        EXPECT_EQ(list.CloseAllDocuments(), c.result);
        // Each answer was used and nothing more was asked, so a Cancel ends the questions for the
        // remaining documents.
        EXPECT_EQ(asked.size(), c.answers.size());
        EXPECT_EQ(OpenNames(list), c.left);
        EXPECT_EQ(list.GetActiveIndex(), c.active);
        // The flag must be down after a cancelled run as well, not just after a complete one.
        EXPECT_FALSE(list.BulkClosing);
        for (const char* name : {"a.html", "b.html", "c.html"}) {
            const bool saved = std::find(c.saved.begin(), c.saved.end(), name) != c.saved.end();
            EXPECT_EQ(Trimmed(Read(name)), std::string(name) + (saved ? " edited" : " on disk")) << name;
        }
        // Nothing of what stayed open lost its edit.
        for (int i = 0; i < list.GetCount(); ++i) {
            EXPECT_TRUE(list.IsModified(i));
            EXPECT_NE(list.GetText(i).find("edited"), AnsiString::npos);
        }
    }
}

TEST_F(ClosingTest, TheSaveQuestionNamesTheDocumentAndIsSkippedWhenNothingIsLost)
{
    TFileObjects list;
    ASSERT_TRUE(list.NewDocument());
    // Spaces, tabs and line breaks alone still count as blank.
    list.SetText(0, " \r\n\t\r\n", false);
    EXPECT_TRUE(list.IsBlankUntitled(0));
    EXPECT_TRUE(list.CloseDocument(0, false));
    EXPECT_TRUE(asked.empty()) << "a blank untitled document closes unasked";

    OpenModified(list, {"x.html"});
    EXPECT_TRUE(list.CloseDocument(0, true));
    EXPECT_TRUE(asked.empty()) << "the force flag skips the question";
    // Forcing drops the edit: the file keeps the text it had before.
    EXPECT_EQ(Read("x.html"), "x.html on disk");

    OpenModified(list, {"y.html"});
    answers = {mrCancel};
    EXPECT_FALSE(list.CloseDocument(0, false));
    // The list remembers that the user cancelled, besides returning false.
    EXPECT_TRUE(list.CloseCancelled);
    ASSERT_EQ(asked.size(), 1u);
    // The question carries the full path, not just the file name.
    EXPECT_NE(asked[0].text.find(Path("y.html")), AnsiString::npos);
    EXPECT_EQ(asked[0].buttons, kAskYesNoCancel);
}

TEST_F(ClosingTest, ClosingSelectsTheNeighbourOfTheClosedCurrentTab)
{
    struct Case {
        int active, closed, expected;
    };
    // With five tabs, closing the current one selects the tab that moves into its place, or the
    // new last one: closing 4 of 0 to 4 gives 3. Closing another tab keeps the same document
    // current, so with 3 current, closing 1 moves it to index 2.
    for (const Case c : {Case{0, 0, 0}, Case{2, 2, 2}, Case{4, 4, 3}, Case{1, 3, 1}, Case{3, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << ", closed " << c.closed);
        TFileObjects list;
        for (int i = 0; i < 5; ++i)
            list.NewDocument();
        list.SelectDocument(c.active);
        // The force flag is off, yet no answer is needed, as blank untitled documents close
        // unasked.
        EXPECT_TRUE(list.CloseDocument(c.closed, false));
        EXPECT_EQ(list.GetActiveIndex(), c.expected);
    }
}

TEST_F(ClosingTest, CloseManyKeepTheirDocumentsAndSelect)
{
    // The documents are opened without edits, so closing them raises no question and the blocks
    // below need no answers.
    const auto five = [this](TFileObjects& list) {
        for (const char* n : {"0.html", "1.html", "2.html", "3.html", "4.html"}) {
            Write(n, n);
            ASSERT_TRUE(list.OpenDocument(Path(n), true));
        }
    };
    {
        TFileObjects list;
        five(list);
        // Closes indexes 2 to 4; the document given as the limit stays and becomes current.
        EXPECT_TRUE(list.CloseAllDocumentsAtRight(1));
        EXPECT_EQ(OpenNames(list), (std::vector<std::string>{"0.html", "1.html"}));
        EXPECT_EQ(list.GetActiveIndex(), 1);
    }
    {
        TFileObjects list;
        five(list);
        // Closes 0 and 1, so the document that was at index 2 is now at 0, and that is the index
        // expected as current.
        EXPECT_TRUE(list.CloseAllDocumentsAtLeft(2));
        EXPECT_EQ(OpenNames(list), (std::vector<std::string>{"2.html", "3.html", "4.html"}));
        EXPECT_EQ(list.GetActiveIndex(), 0);
    }
    {
        TFileObjects list;
        five(list);
        EXPECT_TRUE(list.CloseAllDocumentsButThis(3));
        EXPECT_EQ(OpenNames(list), (std::vector<std::string>{"3.html"}));
        EXPECT_EQ(list.GetActiveIndex(), 0);
    }
}

TEST_F(ClosingTest, ReplacingTheSetKeepsModifiedMembersAndReopensTheRest)
{
    TFileObjects list;
    OpenModified(list, {"kept.html"});
    Write("plain.html", "plain");
    Write("new.html", "new");
    ASSERT_TRUE(list.OpenDocument(Path("plain.html"), true));
    Write("other.html", "other");
    ASSERT_TRUE(list.OpenDocument(Path("other.html"), true));
    // Four cases in one call: kept.html is open with an edit, plain.html is open without one,
    // new.html is not open yet, and gone.html does not exist on disk. The missing file is left out
    // without failing the call, and other.html is closed because the set does not name it.
    ASSERT_TRUE(list.ReplaceDocumentSet({Path("kept.html"), Path("plain.html"), Path("new.html"), Path("gone.html")},
                                        Path("new.html")));
    EXPECT_EQ(OpenNames(list), (std::vector<std::string>{"kept.html", "plain.html", "new.html"}));
    EXPECT_TRUE(list.IsModified(0)) << "the kept document keeps its edit";
    EXPECT_EQ(list.GetFileName(list.GetActiveIndex()), Path("new.html"));

    // An empty set means that everything has to close, so the modified documents lead to a
    // question and Cancel makes the whole call fail.
    answers = {mrCancel};
    list.SetText(1, "changed", false);
    EXPECT_FALSE(list.ReplaceDocumentSet({}, ""));
    EXPECT_FALSE(list.BulkClosing);
}

TEST_F(ClosingTest, DeletingFromDiskMovesTheFileAndItsStateIntoTheTrash)
{
    // The state file with the ending .add is written only while this option is off, and the checks
    // below need one.
    foundation::Editor_DoNotUseADDFiles = false;
    Write("doomed.html", "bye");
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("doomed.html"), true));
    // Answering No must leave both the document open and the file on disk.
    answers = {mrNo};
    list.DeleteDocumentFromDisk(0);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_TRUE(fs::exists(dir / "doomed.html"));

    answers = {mrYes};
    list.DeleteDocumentFromDisk(0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(fs::exists(dir / "doomed.html"));
    EXPECT_FALSE(fs::exists(dir / "doomed.html.add"));
    // Deleted files land in the files folder of the desktop's trash, which here lies under the
    // test's own data folder.
    const fs::path trash = env.DataHome() / "Trash/files";
    EXPECT_TRUE(fs::exists(trash / "doomed.html"));
    EXPECT_TRUE(fs::exists(trash / "doomed.html.add")) << "closing wrote the state file, deleting took it along";

    // Untitled documents cannot be deleted.
    list.NewDocument();
    asked.clear();
    list.DeleteDocumentFromDisk(0);
    // An untitled document has no file to delete, so the user gets a message instead of the
    // question.
    EXPECT_TRUE(asked.empty());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), Txt("Bieżący dokument nie jest zapisany!"));
}

TEST_F(ClosingTest, AutosaveWritesOnlyModifiedNamedDocuments)
{
    TFileObjects list;
    OpenModified(list, {"edited.html"});
    Write("untouched.html", "untouched");
    ASSERT_TRUE(list.OpenDocument(Path("untouched.html"), true));
    // The file's time is compared later: saving an unmodified document would leave its text as it
    // was, and only the time would show it.
    const auto before = fs::last_write_time(dir / "untouched.html");
    list.NewDocument();
    list.SetText(2, "untitled text", false);
    list.AutosaveDocuments();
    EXPECT_EQ(Trimmed(Read("edited.html")), "edited.html edited");
    // An autosaved document counts as saved, so it is no longer marked modified.
    EXPECT_FALSE(list.IsModified(0));
    EXPECT_EQ(fs::last_write_time(dir / "untouched.html"), before);
    EXPECT_TRUE(list.IsModified(2)) << "an untitled document is never saved automatically";
    EXPECT_TRUE(asked.empty()) << "autosave asks for no name";
}

TEST_F(ClosingTest, SwitchingByTabOrderWrapsAndByLastUsedWalksTheOrder)
{
    TFileObjects list;
    for (int i = 0; i < 3; ++i)
        list.NewDocument();
    // With true the switch follows the tab order. The document created last is current, so the
    // next one wraps round to the first.
    list.SelectNextDocument(true);
    EXPECT_EQ(list.GetActiveIndex(), 0) << "next from the last tab is the first";
    list.SelectPrevDocument(true);
    EXPECT_EQ(list.GetActiveIndex(), 2) << "previous from the first tab is the last";

    // The second is active, the third used more recently than the first.
    list.GetDocument(0)->LastUsed = 100;
    list.GetDocument(2)->LastUsed = 200;
    list.SelectDocumentEx(1, true);
    foundation::IntelligentDocumentSwitching = true;
    std::vector<int> walk;
    for (int i = 0; i < 3; ++i) {
        list.SelectNextDocument(false);
        walk.push_back(list.GetActiveIndex());
    }
    // From index 1 the walk goes to 2 (used at 200), then 0 (used at 100), and back to 1. The
    // order has to stay fixed during the walk; if each stop counted as a use, the walk would swing
    // between two documents.
    EXPECT_EQ(walk, (std::vector<int>{2, 0, 1}));
    list.TouchActiveDocument();
    EXPECT_TRUE(list.UsageOrder.empty()) << "a key press drops the order";

    TFileObjects single;
    single.NewDocument();
    // With a single document, the wrap leads back to the same one.
    single.SelectNextDocument(true);
    EXPECT_EQ(single.GetActiveIndex(), 0);
}

TEST_F(ClosingTest, StatusBarAndCaptionFollowTheCurrentDocument)
{
    AnsiString modifiedLabel, positionLabel, caption;
    // Starts as true, so the check for false below proves that the hook was called.
    bool saveEnabled = true;
    DocumentUiHooks ui;
    ui.setModifiedLabel = [&](const AnsiString& t) { modifiedLabel = t; };
    ui.setPositionLabel = [&](const AnsiString& t) { positionLabel = t; };
    ui.setCaption = [&](const AnsiString& t) { caption = t; };
    ui.setSaveEnabled = [&](bool on) { saveEnabled = on; };
    // The hook counts line and column from 0, while the label counts from 1, so 0 and 0 show as "1
    // x 1".
    ui.caretPosition = [](int& line, int& column) {
        line = 0;
        column = 0;
        return true;
    };
    SetDocumentUiHooks(ui);
    TFileObjects list;
    // With no document open, the labels show fixed texts instead of a state and a position.
    UpdateStatusBar(list);
    EXPECT_EQ(modifiedLabel, "brak");
    EXPECT_EQ(positionLabel, "wrs x kol");
    Write("p.html", "p");
    ASSERT_TRUE(list.OpenDocument(Path("p.html"), true));
    // No UpdateStatusBar call is needed here: opening a document refreshes the labels, the save
    // button and the caption by itself.
    EXPECT_EQ(modifiedLabel, "bez zmian");
    EXPECT_EQ(positionLabel, "1 x 1");
    EXPECT_FALSE(saveEnabled);
    EXPECT_EQ(caption, MainWindowCaption(list.GetWindowCaption(0)));
    list.SelectDocument(-1);
    EXPECT_EQ(caption, MainWindowCaption(""));
    // The hooks refer to local variables of this test, so they must be removed before it returns.
    SetDocumentUiHooks({});

    const AnsiString title = MainWindowCaption("");
    EXPECT_EQ(title.rfind("Vorlan V6 (", 0), 0u);
    // A caption of spaces only counts as empty. A path is put in brackets, while an untitled name
    // already begins with one and is added as it is.
    EXPECT_EQ(MainWindowCaption(" "), title);
    EXPECT_EQ(MainWindowCaption("[bez_nazwy] 2"), title + " - [bez_nazwy] 2");
    EXPECT_EQ(MainWindowCaption("/site/a.html"), title + " - [/site/a.html]");
}

TEST(OffsetToLineColumnTest, CountsCrLfAndCrBreaks)
{
    struct Case {
        const char* text;
        int offset, line, column;
    };
    const Case cases[] = {
        {"ab\r\ncd", 0, 1, 1}, {"ab\r\ncd", 1, 1, 2}, {"ab\r\ncd", 2, 1, 3},
        {"ab\r\ncd", 5, 2, 2}, {"ab\rcd", 4, 2, 2},   {"a\r\nb\r\ncd", 7, 3, 2},
    };
    for (const Case& c : cases) {
        int line = 0, column = 0;
        OffsetToLineColumn(c.text, c.offset, line, column);
        EXPECT_EQ(line, c.line) << c.text << " @" << c.offset;
        EXPECT_EQ(column, c.column) << c.text << " @" << c.offset;
    }
}

} // namespace
} // namespace documents::test
