// Keyboard editing commands of the text model: deletion, Enter with indentation, tabs,
// block indentation and the shared overwrite mode.
#include <cstring>

#include <gtest/gtest.h>

#include "editor/model/memo_source.h"
#include "memo_test_support.h"

namespace editor {
namespace {

using test::Load;
using test::Show;

// The set is built from the defaults and not from a model's current options, so earlier settings
// cannot leak in. Exclusions come last: an option named in both lists ends up off.
TStringsOptions Options(std::initializer_list<TStringsOption> add, std::initializer_list<TStringsOption> remove = {}) {
    TStringsOptions o = TStringsOptions::FromBits(kDefaultStringsOptions);
    for (auto e : add) o.Include(e);
    for (auto e : remove) o.Exclude(e);
    return o;
}

using Command = void (TCustomMemoSource::*)();

// One row of the key table. Both texts carry the caret and selection marks, so a row also checks
// where the command leaves them. The Command type fits only members that take no arguments and
// return nothing.
struct CommandCase {
    const char* name;
    Command command;
    const char* before;
    const char* after;
};

class MemoSourceCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(MemoSourceCommands, ChangesTheTextAsExpected) {
    const CommandCase& c = GetParam();
    TMemoSource model;
    model.SetDelimeters("/{}+-*():=,;><$.[]^@&~|%'");
    model.SetTabStops("4");
    Load(model, c.before);
    // Taken from the model and not from c.before, because that text still contains the marks.
    const std::string before = test::Text(model);
    (model.*c.command)();
    EXPECT_EQ(Show(model), c.after);
    model.Undo();
    EXPECT_EQ(test::Text(model), before) << "one command is one undo step";
}

// Some rows depend on exact columns. Backspace goes from column 8 to 7, where "cd" starts above.
// Smart Tab goes to 4, where "value" starts, passing "=" at 2. Rows opening with an empty line
// give Tab no word to follow, so it uses the stop at 4. Enter at column 2 inside an indent repeats
// those two blanks, so "x" stays at column 6. Indenting selected lines adds two blanks although
// the stops are 4 apart, and the caret keeps its column while the selection end moves. BackTab
// without a selection moves only the caret, from 6 to 4.
INSTANTIATE_TEST_SUITE_P(
    Keys, MemoSourceCommands,
    ::testing::Values(
        CommandCase{"BackSpaceDeletesLeft", &TCustomMemoSource::BackSpace, "ab@c", "a@c"},
        CommandCase{"BackSpaceJoinsAtLineStart", &TCustomMemoSource::BackSpace, "ab\n@cd", "ab@cd"},
        CommandCase{"BackSpaceUnindentsToTheWordAbove", &TCustomMemoSource::BackSpace,
                    "    ab cd\n        @x", "    ab cd\n       @x"},
        CommandCase{"BackSpaceDeletesTheSelection", &TCustomMemoSource::BackSpace, "a[bc]@d", "a@d"},
        CommandCase{"DeleteJoinsAtLineEnd", &TCustomMemoSource::DeleteChar, "ab@\ncd", "ab@cd"},
        CommandCase{"DeleteDeletesRight", &TCustomMemoSource::DeleteChar, "a@bc", "a@c"},
        CommandCase{"DeleteLineTakesTheLineAway", &TCustomMemoSource::DeleteLine, "ab\nc@d\nef", "ab\n@ef"},
        CommandCase{"DeleteLineOnTheLastLineEmptiesIt", &TCustomMemoSource::DeleteLine, "ab\nc@d", "ab\n@"},
        CommandCase{"DeleteToLineStart", &TCustomMemoSource::DeleteToLineStart, "abc@de", "@de"},
        CommandCase{"DeleteToLineEnd", &TCustomMemoSource::DeleteToLineEnd, "ab@cde\nf", "ab@\nf"},
        CommandCase{"DeleteWordRightInAWord", &TCustomMemoSource::DeleteWordRight, "one t@wo three", "one t@three"},
        CommandCase{"DeleteWordRightBeforeAWord", &TCustomMemoSource::DeleteWordRight, "one@   two", "one@two"},
        CommandCase{"DeleteWordRightAtTheEndJoins", &TCustomMemoSource::DeleteWordRight, "one@\ntwo", "one@two"},
        CommandCase{"DeleteWordLeft", &TCustomMemoSource::DeleteWordLeft, "one two@ x", "one @ x"},
        CommandCase{"DeleteToNextWord", &TCustomMemoSource::DeleteToNextWord, "on@e two", "on@two"},
        CommandCase{"EnterKeepsTheIndentation", &TCustomMemoSource::NewLine, "    abcdef@gh", "    abcdef\n    @gh"},
        CommandCase{"EnterInsideTheIndentation", &TCustomMemoSource::NewLine, "  @    x", "  \n  @    x"},
        CommandCase{"EnterOnAnEmptyLineUsesTheLineAbove", &TCustomMemoSource::NewLine, "   a\n@", "   a\n\n   @"},
        CommandCase{"TabGoesToTheNextStop", &TCustomMemoSource::Tab, "\na@b", "\na   @b"},
        CommandCase{"SmartTabFollowsTheWordAbove", &TCustomMemoSource::Tab, "x = value\n@", "x = value\n    @"},
        CommandCase{"TabReplacesASelectionOnOneLine", &TCustomMemoSource::Tab, "\na[bc]@d", "\na   @d"},
        CommandCase{"TabIndentsSelectedLines", &TCustomMemoSource::Tab, "[ab\ncd\nef]@", "[  ab\n  cd\n  @ef]"},
        CommandCase{"BackTabGoesToThePreviousStop", &TCustomMemoSource::BackTab, "abcdef@", "abcd@ef"},
        CommandCase{"BackTabUnindentsSelectedLines", &TCustomMemoSource::BackTab, "[    ab\n  cd\nef]@", "[ab\ncd\nef]@"}),
    [](const auto& info) { return std::string(info.param.name); });

// The caret goes from column 2 to the stop at 4, but the blanks inserted are a full stop width and
// not just the distance. Two of them therefore stay to the right of the caret.
TEST(MemoSourceCommandsTabs, TabWithoutSmartTabInsertsTheFirstStopInBlanks) {
    TMemoSource model;
    model.SetOptions(Options({}, {soSmartTab}));
    model.SetTabStops("4");
    Load(model, "x\nab@");
    model.Tab();
    EXPECT_EQ(Show(model), "x\nab  @  ") << "four blanks, the caret at the stop";
}

// The caret may stand beyond the end of a line. From column 4 on the two characters of "cd",
// Backspace takes one step through the empty space, neither filling it with blanks nor deleting
// the "d".
TEST(MemoSourceCommandsTabs, BackSpaceBeyondTheLineEndOnlyMovesTheCaret) {
    TMemoSource model;
    Load(model, "ab\ncd");
    model.SetCaretPos(4, 1);
    model.BackSpace();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{3, 1}));
    EXPECT_EQ(test::Text(model), "ab\ncd");
}

// RawRef shows the single stored tab, while the caret column counts display columns: from 1 the
// tab reaches the stop at 4. Backspace goes back over all three columns in one step.
TEST(MemoSourceCommandsTabs, KeptTabsAreInsertedAsTabCharacters) {
    TMemoSource model;
    model.SetOptions(Options({soUseTabCharacter}));
    model.SetTabStops("4");
    Load(model, "a@b");
    model.Tab();
    EXPECT_EQ(model.LineStore().RawRef(0), "a\tb");
    EXPECT_EQ(model.GetCaretColumn(), 4);
    model.BackSpace();
    EXPECT_EQ(model.LineStore().RawRef(0), "ab") << "backspace over a tab removes it whole";
    EXPECT_EQ(model.GetCaretColumn(), 1);
}

// The new line stores two characters, but the caret is at display column 8, two stops of 4. The
// loaded text has no caret mark, so JumpToLineEnd has to place the caret before Enter.
TEST(MemoSourceCommandsTabs, EnterIndentsWithTabsWhenTabsAreKept) {
    TMemoSource model;
    model.SetOptions(Options({soUseTabCharacter}));
    model.SetTabStops("4");
    Load(model, "\t\tx");
    model.JumpToLineEnd();
    model.NewLine();
    EXPECT_EQ(model.LineStore().RawRef(1), "\t\t");
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{8, 1}));
}

// The two forms of the tab stops: one number is the tab width, a list gives 1-based
// columns. Stored tabs show to the stop and typed tabs move to it.
TEST(MemoSourceCommandsTabs, TabStopsInBothFormsForStoredAndTypedTabs) {
    struct Case {
        const char* stops;
        const char* shown;  // "\tx\ty" in display form
        int firstTyped, secondTyped;
    };
    // A list is 1-based and the columns shown are 0-based, so "3,5" means 2 and 4: "x" stands
    // behind two blanks, and the second tab fills only column 3. "9,17" gives the same stops as
    // the width 8.
    for (const Case& c : {Case{"4", "    x   y", 4, 8}, Case{"9,17", "        x       y", 8, 16},
                          Case{"8", "        x       y", 8, 16}, Case{"3,5", "  x y", 2, 4}}) {
        SCOPED_TRACE(c.stops);
        TMemoSource model;
        // Smart tabs are off in both halves of the test, so Tab goes by the stops alone and not by
        // words in the line above.
        model.SetOptions(Options({soUseTabCharacter}, {soSmartTab}));
        model.SetTabStops(c.stops);
        Load(model, "\tx\ty");
        EXPECT_EQ(model.Lines().Get(0), c.shown);
        Load(model, "@");
        model.Tab();
        EXPECT_EQ(model.GetCaretColumn(), c.firstTyped);
        model.Tab();
        EXPECT_EQ(model.GetCaretColumn(), c.secondTyped);
        // The same stops are then checked with tabs typed as blanks: the caret must land on the
        // same column whichever way the gap is stored.
        model.SetOptions(Options({}, {soSmartTab}));
        Load(model, "@");
        model.Tab();
        EXPECT_EQ(model.GetCaretColumn(), c.firstTyped) << "blanks";
    }
}

// Enter copies the indent as the line holds it: blanks stay blanks, tabs stay tabs.
TEST(MemoSourceCommandsTabs, EnterCopiesTheIndentAsTheLineHasIt) {
    struct Case {
        const char* line;
        const char* indent;
    };
    // Five blanks are the telling case: with stops at 4 a tab and one blank would fill the same
    // width, yet the new line must hold the five blanks. In "  \t" the tab has to stay behind the
    // blanks, although it alone would reach the same column.
    for (const Case& c : {Case{"  x", "  "}, Case{"     x", "     "}, Case{"\t  x", "\t  "}, Case{"\t\tx", "\t\t"},
                          Case{"  \tx", "  \t"}}) {
        SCOPED_TRACE(c.line);
        TMemoSource model;
        model.SetOptions(Options({soUseTabCharacter, soAutoIndent, soOptimalFill}));
        model.SetTabStops("4");
        Load(model, c.line);
        model.JumpToLineEnd();
        model.NewLine();
        EXPECT_EQ(model.LineStore().RawRef(1), c.indent);
        // The indent's length in stored characters is turned into a display column before the
        // comparison: "\t  " is 3 characters long but puts the caret at column 6.
        EXPECT_EQ(model.GetCaretColumn(), model.StoredToDisplayColumn(c.indent, static_cast<int>(strlen(c.indent))));
    }
}

// A character outside the code page stands in the text as "&#N;": Backspace and Delete
// take it whole, unless the document holds that reference as literal text.
TEST(MemoSourceCommandsDelete, CharacterReferencesGoWhole) {
    struct Case {
        const char* before;
        bool backspace;
        const char* after;
    };
    // A reference needs its semicolon: without it "&#20013" is plain text and only the "3" goes.
    // With two semicolons the first press takes just the extra one. Hex references count too, with
    // "x" or "X" and digits in either case, and the same rule on the code page applies: 0x105 is
    // 261, so "&#x105;" loses only its last character, as "&#261;" does.
    for (const Case& c : {Case{"a&#20013;@b", true, "a@b"}, Case{"a@&#20013;b", false, "a@b"},
                          Case{"&#128512;@", true, "@"}, Case{"a&#261;@", true, "a&#261@"},  // in the page: text
                          Case{"a@&#261;", false, "a@#261;"}, Case{"a&#20013@", true, "a&#2001@"},
                          Case{"a&#20013;;@", true, "a&#20013;@"}, Case{"a&#x4E2D;@", true, "a@"},
                          Case{"a@&#X1f600;b", false, "a@b"}, Case{"a&#x105;@", true, "a&#x105@"}}) {
        SCOPED_TRACE(c.before);
        TMemoSource model;
        Load(model, c.before);
        if (c.backspace) model.BackSpace();
        else model.DeleteChar();
        EXPECT_EQ(Show(model), c.after);
    }
    TMemoSource model;
    // The hook is given the place where the reference begins, column 1 behind the "a". Backspace
    // has the caret at the other end of the reference and must still ask about that column.
    model.LiteralReferenceHook = [](const TCustomMemoSource&, int line, int column) { return line == 0 && column == 1; };
    Load(model, "a&#20013;@");
    model.BackSpace();
    EXPECT_EQ(Show(model), "a&#20013@") << "a literal reference is text";
    Load(model, "a@&#20013;");
    model.DeleteChar();
    EXPECT_EQ(Show(model), "a@#20013;");
}

// Only the indent stands left of the caret, so Backspace unindents to column 2, where "ab" starts
// above. That lies inside the tab, which covers columns 0 to 3, so the tab is replaced by two
// blanks instead of being removed whole.
TEST(MemoSourceCommandsTabs, BackUnindentWithKeptTabs) {
    TMemoSource model;
    model.SetOptions(Options({soUseTabCharacter}));
    model.SetTabStops("4");
    Load(model, "  ab\n\tx");
    model.SetCaretPos(4, 1);
    model.BackSpace();
    EXPECT_EQ(model.Lines().Get(1), "  x");
    EXPECT_EQ(model.GetCaretColumn(), 2);
}

TEST(MemoSourceCommandsTabs, BackUnindentOverAStoredTabWhenTabsAreNoLongerKept) {
    TMemoSource model;
    model.SetOptions(Options({soUseTabCharacter}));
    // The text is loaded while tabs are kept, so the line really stores a tab when the option is
    // switched off below.
    Load(model, "a\n\txyz");
    model.SetOptions(Options({}));
    // No tab stops are set in this test, so the column of "x" is looked up in the display form
    // instead of being written as a number.
    model.SetCaretPos(model.Lines().Get(1).find('x'), 1);
    model.BackSpace();
    EXPECT_EQ(test::Text(model), "a\nxyz") << "only the blanks left of the caret go";
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{0, 1}));
    model.Undo();
    // Undo must bring back the stored tab itself and not blanks of the same width.
    EXPECT_EQ(test::Text(model), "a\n\txyz");
}

TEST(MemoSourceCommandsOverwrite, ModeIsSharedAndEnterMovesWithoutBreaking) {
    // Declared before the models, so it is destroyed after them and stays valid as long as "b" may
    // notify it.
    test::RecordingNotifier view;
    TMemoSource a, b;
    b.RegisterNotifier(&view, false);
    // The mode is set through "a" but used through "b", which shows that it belongs to no single
    // model.
    a.SetOverwriteMode(true);
    EXPECT_TRUE(TCustomMemoSource::GetOverwriteMode());
    Load(b, "  ab@cd\nx");
    test::Type(b, "XY");
    EXPECT_EQ(Show(b), "  abXY@\nx");
    b.SetCaretPos(3, 0);
    b.NewLine();
    EXPECT_EQ(Show(b), "  abXY\n@x");
    // Besides being checked, this puts the shared mode back to insert. Left on, it would change
    // typing and Enter in later tests of the same process.
    b.ToggleOverwriteMode();
    EXPECT_FALSE(TCustomMemoSource::GetOverwriteMode());
    EXPECT_TRUE(view.notices.back().state.Has(msInsState));
}

// The two commands are not inverse here: indenting adds two blanks and unindenting takes away one,
// so one blank is left. As with quoting, a selection that ends at column 0 does not include that
// line.
TEST(MemoSourceCommandsBlocks, IndentAndUnindentKeepTheSelection) {
    TMemoSource model;
    model.SetOptions(Options({}, {soSmartTab}));
    model.SetTabStops("2");
    Load(model, "[a\n\nb\n]@c");
    model.IndentBlock();
    EXPECT_EQ(Show(model), "[  a\n\n  b\n]@c") << "empty lines and the line after the selection stay";
    model.UnindentBlock();
    EXPECT_EQ(Show(model), "[ a\n\n b\n]@c") << "block indent 1 without an indent text";
}

} // namespace
} // namespace editor
