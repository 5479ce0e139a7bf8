// Caret, tracked positions and selection of the text model: how positions follow edits,
// the selection kinds and their views, the shift-with-move commands and word bounds.
#include <gtest/gtest.h>

#include "editor/model/memo_source.h"
#include "memo_test_support.h"

namespace editor {
namespace {

using test::Load;
using test::Show;
using test::Type;

// The selection covers columns 2 to 4. X typed at its start moves it to 3 to 5, and Y typed at its
// new end, column 5, lands behind it, so neither character joins the selection.
TEST(MemoSourceSelection, TypedTextAtAStreamSelectionsEdgesStaysOutside) {
    TMemoSource model;
    model.SetOptions(model.Options() += TStringsOptions{soPersistentBlocks});
    Load(model, "ab[cd]ef");
    model.SetCaretPos(2, 0);
    Type(model, "X");
    EXPECT_EQ(Show(model), "abX@[cd]ef");
    model.SetCaretPos(5, 0);
    Type(model, "Y");
    EXPECT_EQ(Show(model), "abX[cd]Y@ef");
}

TEST(MemoSourceSelection, StreamSelectionFollowsTheTextAndABlockKeepsItsColumns) {
    TMemoSource model;
    model.SetOptions(model.Options() += TStringsOptions{soPersistentBlocks});
    Load(model, "@abcdef\nabcdef");
    model.SetSelection(stStreamSel, 2, 0, 4, 1);
    Type(model, "12");
    // The start is on the typed line and moves from column 2 to 4; the end is on the line below
    // and keeps column 4.
    EXPECT_EQ(model.GetSelectionRect(), (TRect{4, 0, 4, 1}));
    model.BreakLine();
    EXPECT_EQ(model.GetSelectionRect(), (TRect{2, 1, 4, 2}));

    Load(model, "@abcdef\nabcdef");
    model.SetSelection(stBlockSel, 2, 0, 4, 1);
    Type(model, "12");
    // The same typing and break leave all four bounds of a block alone, although the text under it
    // moves.
    EXPECT_EQ(model.GetSelectionRect(), (TRect{2, 0, 4, 1}));
    model.BreakLine();
    EXPECT_EQ(model.GetSelectionRect(), (TRect{2, 0, 4, 1}));
}

TEST(MemoSourceSelection, ShiftMovesGrowAndShrinkTheSelection) {
    TMemoSource model;
    Load(model, "abc@def\nghijkl\nmnopqr");
    model.SelectCharRight();
    model.SelectCharRight();
    EXPECT_EQ(Show(model), "abc[de]@f\nghijkl\nmnopqr");
    model.SelectCharLeft();
    EXPECT_EQ(Show(model), "abc[d]@ef\nghijkl\nmnopqr");
    model.SelectLineDown();
    EXPECT_EQ(Show(model), "abc[def\nghij]@kl\nmnopqr");
    // The column survives the trip down and up, so the selection shrinks back to the single "d".
    model.SelectLineUp();
    EXPECT_EQ(Show(model), "abc[d]@ef\nghijkl\nmnopqr");
    model.SelectCharLeft();  // empty: dropped
    model.SelectCharLeft();
    EXPECT_EQ(Show(model), "ab@[c]def\nghijkl\nmnopqr");
    // The fixed end is now column 3, right of the caret. Moving to the line end carries the caret
    // across it, and the selection runs from 3 the other way.
    model.SelectToLineEnd();
    model.SelectLineDown();
    model.SelectToLineStart();
    EXPECT_EQ(Show(model), "abc[def\n]@ghijkl\nmnopqr") << "the other end stays put";
}

TEST(MemoSourceSelection, ShiftMoveInsideASelectionStartsANewOne) {
    TMemoSource model;
    Load(model, "a[bcde]f");
    model.SetCaretPos(3, 0);
    // The caret at column 3 lies on neither edge of the selection from 1 to 5, so the move right
    // has no end to extend and selects only column 3.
    model.SetSelection(stStreamSel, 1, 0, 5, 0);
    model.SelectCharRight();
    EXPECT_EQ(Show(model), "abc[d]@ef");
}

TEST(MemoSourceSelection, BlockSelectionGrowsAsARectangle) {
    TMemoSource model;
    Load(model, "ab@cdef\nabcdef\nabcdef");
    model.BlockSelectCharRight();
    model.BlockSelectCharRight();
    model.BlockSelectLineDown();
    EXPECT_EQ(model.SelectionType(), stBlockSel);
    // The right column is inclusive: the block starts one column wide at 2, and two moves right
    // make it 2 to 4.
    EXPECT_EQ(model.GetSelectionRect(), (TRect{2, 0, 4, 1}));
    model.BlockSelectCharLeft();
    model.BlockSelectCharLeft();
    model.BlockSelectCharLeft();
    // Three moves left take the caret from 4 to 1 while the fixed side stays at 2, so both columns
    // 1 and 2 are selected and each line gives "bc".
    EXPECT_EQ(model.GetSelectionRect(), (TRect{1, 0, 2, 1})) << "left of the start: the columns swap";
    EXPECT_EQ(model.SelectionView().All(), (TStrings{"bc", "bc"}));
}

TEST(MemoSourceSelection, OneColumnBlockIsNotEmptyAndPadsShortLines) {
    TMemoSource model;
    Load(model, "abcd\na\nabcd");
    model.SetSelection(stBlockSel, 2, 0, 2, 2);
    EXPECT_FALSE(model.IsSelectionEmpty(stBlockSel));
    // The line "a" ends before column 2, and the view supplies a blank for it so that each line of
    // the block has the same width.
    EXPECT_EQ(model.SelectionView().All(), (TStrings{"c", " ", "c"}));
    model.StartBlockSelection();  // caret (0,0) is not on an edge: a new one-column block
    EXPECT_TRUE(model.HasSelection());
    model.SetCaretPos(2, 1);
    model.StartStreamSelection();
    EXPECT_FALSE(model.HasSelection()) << "an empty stream selection is dropped";
}

TEST(MemoSourceSelection, BlockOptionLimitsTheKinds) {
    TMemoSource model;
    Load(model, "abc\ndef");
    model.SetSelection(stStreamSel, 1, 0, 2, 1);
    model.SetBlockOption(bkBlockSel);
    // Limiting the kinds converts an existing selection and keeps its corners; only bkNone removes
    // it.
    EXPECT_EQ(model.SelectionType(), stBlockSel);
    EXPECT_EQ(model.GetSelectionRect(), (TRect{1, 0, 2, 1}));
    model.SetBlockOption(bkStreamSel);
    EXPECT_EQ(model.SelectionType(), stStreamSel);
    model.SetBlockOption(bkNone);
    EXPECT_FALSE(model.HasSelection());
    // These calls cover both selection kinds and the marking of a start, and none of them may
    // create a selection under bkNone.
    model.SelectAll();
    model.SelectCharRight();
    model.BlockSelectLineDown();
    model.SelectWord();
    model.MarkSelectionStart();
    EXPECT_FALSE(model.HasSelection());
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{3, 1})) << "the moves still happen";
}

TEST(MemoSourceSelection, SelectAllSelectLineAndSelectionEnds) {
    TMemoSource model;
    Load(model, "ab\ncd@e\nfg");
    model.SelectAll();
    EXPECT_EQ(Show(model), "[ab\ncde\nfg]@");
    model.JumpToSelectionStart();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{0, 0}));
    model.SetCaretPos(1, 1);
    model.SelectLine();
    // A selected line runs to the start of the next one and so includes its line break, which is
    // why the view gives a second, empty string.
    EXPECT_EQ(model.GetSelectionRect(), (TRect{0, 1, 0, 2}));
    EXPECT_EQ(model.SelectionView().All(), (TStrings{"cde", ""}));
}

TEST(MemoSourceSelection, SelectionColumnsAndRelativePositions) {
    TMemoSource model;
    Load(model, "0123456\n0123456\n0123456\n0123456");
    model.SetSelection(stStreamSel, 3, 1, 2, 3);
    struct Case {
        int line, first, last;
    };
    // The last column is exclusive. A line outside the selection gives 0 and 0, and one whose
    // selection runs on to the next line gives MaxInt instead of its length.
    for (Case c : {Case{0, 0, 0}, Case{1, 3, MaxInt}, Case{2, 0, MaxInt}, Case{3, 0, 2}}) {
        int first = -1, last = -1;
        model.GetSelectionColumns(c.line, first, last);
        EXPECT_EQ(first, c.first) << c.line;
        EXPECT_EQ(last, c.last) << c.line;
    }
    EXPECT_TRUE(model.IsInSelection(3, 1));
    EXPECT_FALSE(model.IsInSelection(2, 3));
    // Only the first line of a stream selection has its column shifted: 5 - 3 gives 2. On the next
    // line column 5 stays and only the line number is made relative.
    EXPECT_EQ(model.PosToSelectionPos({5, 1}), (TPoint{2, 0}));
    EXPECT_EQ(model.PosToSelectionPos({5, 2}), (TPoint{5, 1}));
    EXPECT_EQ(model.SelectionPosToPos({2, 0}), (TPoint{5, 1}));
    model.SetSelection(stBlockSel, 2, 1, 4, 2);
    EXPECT_TRUE(model.IsInSelection(4, 2));
    EXPECT_FALSE(model.IsInSelection(5, 2));
    EXPECT_TRUE(model.IsAtSelectionEdge(4, 1));
    EXPECT_EQ(model.PosToSelectionPos({3, 2}), (TPoint{1, 1}));
}

TEST(MemoSourceSelection, RawViewKeepsTabsWhereTheDisplayViewExpandsThem) {
    TMemoSource model;
    model.SetOptions(model.Options() += TStringsOptions{soUseTabCharacter});
    model.SetTabStops("4");
    Load(model, "a\tb\tc");  // displayed a...b...c
    // The columns are display columns. With stops every 4, the first tab fills 1 to 3, b stands at
    // 4 and the second tab fills 5 to 7, so 1 to 8 takes in both tabs.
    model.SetSelection(stStreamSel, 1, 0, 8, 0);
    EXPECT_EQ(model.SelectionView().Get(0), "   b   ");
    model.SelectionView().Raw = true;
    EXPECT_EQ(model.SelectionView().Get(0), "\tb\t");
}

TEST(MemoSourceWords, BoundsByKind) {
    TMemoSource model;
    model.SetDelimeters("/{}+-*():=,;><$.[]^@&~|%'");
    struct Case {
        const char* line;
        int column;
        TWordSelectionType type;
        const char* word;
    };
    // A caret right behind a word still finds it, as at column 3 of "foo bar", and blanks before a
    // word lead to the word. In "a.b#c" the dot is a delimiter but # is not, so "b#c" is one word.
    for (Case c : {Case{"foo bar", 1, wsWordOnly, "foo"}, Case{"foo bar", 3, wsWordOnly, "foo"},
                   Case{"foo bar", 4, wsWordOnly, "bar"}, Case{"foo  bar", 1, wsWordWithSpace, "foo "},
                   Case{"foo  bar", 1, wsUntilNextWord, "foo  "}, Case{"  foo", 0, wsWordOnly, "foo"},
                   Case{"a.b#c", 3, wsWordOnly, "b#c"}, Case{"x = 10;", 6, wsWordOnly, "10"}}) {
        Load(model, c.line);
        int ws = 0, we = 0;
        // Must be an ASSERT: with ws left at 0 the substr below would get a huge start position
        // and throw.
        ASSERT_TRUE(model.FindWordBounds(c.column, 0, ws, we, c.type)) << c.line;
        // Bounds count from 1 and the end is inclusive: "bar" in "foo bar" is 5 to 7, which
        // becomes substr(4, 3).
        EXPECT_EQ(std::string(c.line).substr(static_cast<size_t>(ws - 1), static_cast<size_t>(we - ws + 1)), c.word)
            << c.line << " at " << c.column;
    }
    Load(model, "   ");
    int ws = 0, we = 0;
    EXPECT_FALSE(model.FindWordBounds(1, 0, ws, we, wsWordOnly));
    Load(model, "");
    EXPECT_FALSE(model.FindWordBounds(0, 0, ws, we, wsWordOnly));
}

TEST(MemoSourceWords, CtrlKeyKeepsADollarVariableWhole) {
    TMemoSource model;
    model.SetDelimeters("/{}+-*():=,;><$.[]^@&~|%'");
    Load(model, "$name = 1;");
    // The dollar sign is among the delimiters, so it is left out unless the key query reports Ctrl
    // as held.
    EXPECT_EQ(model.GetWordAt(3, 0), "name");
    SetCtrlKeyQuery([] { return true; });
    EXPECT_EQ(model.GetWordAt(3, 0), "$name");
    // The query is not tied to a model and would stay in force for later tests. The checks above
    // are EXPECTs, so a failure still reaches this line.
    SetCtrlKeyQuery(nullptr);
}

TEST(MemoSourceWords, SelectWordPutsTheCaretAtItsEnd) {
    TMemoSource model;
    Load(model, "one tw@o three");
    model.SelectWord();
    EXPECT_EQ(Show(model), "one [two]@ three");
    model.SetCaretPos(5, 0);
    model.SelectWordAtCaret();
    // From inside a word the selection runs from the caret to the start of the next word, the
    // blank included.
    EXPECT_EQ(Show(model), "one t[wo ]@three");
    model.SetCaretPos(3, 0);
    model.SelectWordAtCaret();
    EXPECT_EQ(Show(model), "one@[ ]two three") << "before a word: up to its start";
}

TEST(MemoSourceWords, WordCharactersForUndoGrouping) {
    // The last two bytes are above 127 and negative where char is signed; they must count as word
    // characters all the same.
    for (char c : std::string("azAZ09_\xb9\xff")) EXPECT_TRUE(TCustomMemoSource::IsWordChar(c)) << c;
    for (char c : std::string(" .<$#\t")) EXPECT_FALSE(TCustomMemoSource::IsWordChar(c)) << c;
}

} // namespace
} // namespace editor
