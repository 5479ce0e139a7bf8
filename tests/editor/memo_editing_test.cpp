// The editing primitives and caret commands of the text model.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/model/memo_source.h"
#include "memo_test_support.h"

namespace editor {
namespace {

using test::Load;
using test::Show;

// Runs the text model's editing commands and caret moves on small texts, then checks its record of
// the longest line against a recount through 2000 random steps. In many tests @ marks the caret in
// the loaded string and in the one shown back, so one comparison covers both text and caret. With
// kept tabs, RawRef gives the stored line with its tab, and Lines().Get gives it with the tab
// expanded. Tests with kept tabs set options and tab stops before loading. With adds the given
// options to the default set.
TStringsOptions With(std::initializer_list<TStringsOption> extra) {
    TStringsOptions o = TStringsOptions::FromBits(kDefaultStringsOptions);
    for (auto e : extra) o.Include(e);
    return o;
}

TEST(MemoSourceEditing, InsertAtCaretLeavesTheCaretAndPadsBeyondTheLineEnd) {
    TMemoSource model;
    Load(model, "ab@cd");
    EXPECT_TRUE(model.InsertAtCaret("XY"));
    EXPECT_EQ(Show(model), "ab@XYcd");
    EXPECT_EQ(model.LastInsertLength(), 2);

    Load(model, "ab\nnext");
    // Column 6 lies four past the end of "ab", so the insert first fills columns 2 to 5 with
    // blanks.
    model.SetCaretPos(6, 0);
    EXPECT_TRUE(model.InsertAtCaret("x"));
    EXPECT_EQ(test::Text(model), "ab    x\nnext");
    EXPECT_EQ(model.GetCaretColumn(), 6);

    EXPECT_FALSE(model.InsertAtCaret(""));
    model.SetReadOnly(true);
    EXPECT_FALSE(model.InsertAtCaret("z"));
    model.SetReadOnly(false);
    model.SetLineFlag(0, 0, true, lfReadOnly);
    EXPECT_FALSE(model.InsertAtCaret("z"));
    EXPECT_EQ(test::Text(model), "ab    x\nnext");
}

TEST(MemoSourceEditing, InsertBelowTheTextAppendsLinesFirst) {
    test::RecordingNotifier view;
    TMemoSource model;
    model.SetOptions(With({soBeyondFileEnd}));
    Load(model, "one");
    model.RegisterNotifier(&view, false);
    model.SetCaretPos(0, 3);
    // Drops whatever was recorded while the caret was placed, so that only the insert's own
    // notices are counted.
    view.notices.clear();
    model.InsertAtCaret("four");
    EXPECT_EQ(test::Text(model), "one\n\n\nfour");
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_TRUE(view.notices[0].state.Has(msCountChanged));
}

TEST(MemoSourceEditing, TextTypedInsideATabStandsAtTheCaretColumn) {
    TMemoSource model;
    model.SetOptions(With({soUseTabCharacter}));
    model.SetTabStops("4");
    Load(model, "a\tb");
    model.SetCaretPos(2, 0);  // the tab covers columns 1 to 3
    // Column 1 becomes a blank and x takes column 2. The tab moves behind it and now covers only
    // column 3, so b stays at column 4.
    model.InsertAtCaret("x");
    EXPECT_EQ(model.LineStore().RawRef(0), "a x\tb");
    EXPECT_EQ(model.Lines().Get(0), "a x b");
    model.Undo();
    EXPECT_EQ(model.LineStore().RawRef(0), "a\tb");
    EXPECT_EQ(model.GetCaretColumn(), 2);
}

TEST(MemoSourceEditing, DeleteInsideATabDeletesTheRestOfIt) {
    TMemoSource model;
    model.SetOptions(With({soUseTabCharacter}));
    model.SetTabStops("4");
    Load(model, "a\tb");
    model.SetCaretPos(2, 0);
    // The tab's part left of the caret, column 1, is kept as a blank, and columns 2 and 3 go. So b
    // moves from column 4 to column 2.
    model.DeleteAtCaret(1);
    EXPECT_EQ(model.LineStore().RawRef(0), "a b");
    EXPECT_EQ(model.GetCaretColumn(), 2);
    model.Undo();
    EXPECT_EQ(model.LineStore().RawRef(0), "a\tb");
    EXPECT_EQ(model.GetCaretColumn(), 2);
}

TEST(MemoSourceEditing, DeletingTheLastCharacterLeavesNoLines) {
    TMemoSource model;
    Load(model, "@x");
    model.DeleteAtCaret(1);
    // Zero lines, not one empty line: code that reads the caret's line must allow for a text
    // without any.
    EXPECT_EQ(model.GetLineCount(), 0);
    model.DeleteAtCaret(1);  // nothing left: no effect
    // A single Undo brings x back, so the delete without effect must not have left an undo step of
    // its own.
    model.Undo();
    EXPECT_EQ(Show(model), "@x");
}

TEST(MemoSourceEditing, DeleteAtCaretStaysInTheLine) {
    TMemoSource model;
    Load(model, "ab@cdef\nnext");
    model.DeleteAtCaret(2);
    EXPECT_EQ(Show(model), "ab@ef\nnext");
    // A count beyond the rest of the line is cut at the line end, and the break after it survives.
    model.DeleteAtCaret(MaxInt);
    EXPECT_EQ(Show(model), "ab@\nnext");
    model.DeleteAtCaret(5);  // at the line end: nothing
    EXPECT_EQ(Show(model), "ab@\nnext");
}

TEST(MemoSourceEditing, BreakAndJoinLeaveTheCaret) {
    TMemoSource model;
    Load(model, "abc@def");
    model.BreakLine();
    EXPECT_EQ(Show(model), "abc@\ndef");
    model.JoinLines();
    EXPECT_EQ(Show(model), "abc@def");

    Load(model, "ab\ncd");
    // The line is two long and the caret stands at 4, so two blanks go in before "cd" is joined
    // on.
    model.SetCaretPos(4, 0);
    model.JoinLines();
    EXPECT_EQ(test::Text(model), "ab  cd") << "padded up to the caret column";

    Load(model, "ab@c\ncd");
    model.JoinLines();  // the caret is not at the line end
    EXPECT_EQ(test::Text(model), "abc\ncd");

    TMemoSource empty;
    empty.BreakLine();
    EXPECT_EQ(empty.GetLineCount(), 2) << "an empty text gets a line to break";
}

TEST(MemoSourceEditing, CaretStaysInsideTheTextUnlessAllowed) {
    TMemoSource model;
    Load(model, "ab\ncd@");
    model.MoveCaret(5, 3);
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{5, 1}));
    model.MoveCaret(-9, -9);
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{0, 0}));
    model.SetOptions(With({soBeyondFileEnd}));
    model.MoveCaret(4, 0);
    EXPECT_EQ(model.GetCaretLine(), 4);
    // Setting the options moves the caret at once. It goes to the end of the last line, column 2,
    // although it stood at column 0.
    model.SetOptions(With({}));
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{2, 1})) << "switching it off brings the caret to the text end";

    model.SetOptions(With({soLimitEOL}));
    Load(model, "ab\ncdef");
    // With soLimitEOL the column is held as well: 9 becomes 4, the length of "cdef".
    model.SetCaretPos(9, 1);
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{4, 1}));
}

TEST(MemoSourceEditing, CaretRightWithLimitAtLineEndGoesToTheNextLine) {
    TMemoSource model;
    model.SetOptions(With({soLimitEOL}));
    Load(model, "ab@\ncd");
    model.CaretRight();
    EXPECT_EQ(Show(model), "ab\n@cd");
    // At the end of the last line there is no next line, so the caret stays.
    model.SetCaretPos(2, 1);
    model.CaretRight();
    EXPECT_EQ(Show(model), "ab\ncd@");
}

TEST(MemoSourceEditing, CaretSnapsToTheNearerEndOfATab) {
    TMemoSource model;
    model.SetOptions(With({soUseTabCharacter, soCursorAlwaysOnTabs}));
    model.SetTabStops("8");
    Load(model, "a\tb\nab\tc");  // the tabs cover columns 1 to 7 and 2 to 7
    struct Case {
        int line, column, expected;
    };
    for (Case c : {Case{0, 2, 1}, Case{0, 4, 1}, Case{0, 5, 8}, Case{0, 7, 8}, Case{0, 8, 8},
                   Case{1, 4, 2}, Case{1, 5, 8} /* equally near: the end */}) {
        // Each case starts from column 0 of its line, so the place where the last case left the
        // caret has no part in the result.
        model.SetCaretPos(0, c.line);
        model.SetCaretPos(c.column, c.line);
        EXPECT_EQ(model.GetCaretColumn(), c.expected) << "line " << c.line << " column " << c.column;
    }
    model.SetCaretPos(8, 0);
    // One column left is 7, which by the nearer end would go back to 8. The move has to take the
    // tab as a whole or the caret would never get past it.
    model.CaretLeft();
    EXPECT_EQ(model.GetCaretColumn(), 1) << "left over the whole tab";
    model.CaretRight();
    EXPECT_EQ(model.GetCaretColumn(), 8);
}

TEST(MemoSourceEditing, LeavingALineKeepsItsTrailingBlanks) {
    TMemoSource model;
    Load(model, "ab  @\ncd");
    // Switched off only after loading, so the blanks are in the text when the caret leaves the
    // line. CaretDown must turn the flag on again to keep them.
    model.KeepTrailingBlanks = false;
    model.CaretDown();
    EXPECT_TRUE(model.KeepTrailingBlanks);
    EXPECT_EQ(test::Text(model), "ab  \ncd");
}

TEST(MemoSourceEditing, LineEndIgnoresTrailingBlanksUnlessKept) {
    TMemoSource model;
    Load(model, "@ab  ");
    model.KeepTrailingBlanks = false;
    model.JumpToLineEnd();
    EXPECT_EQ(model.GetCaretColumn(), 2);
    model.KeepTrailingBlanks = true;
    model.JumpToLineEnd();
    EXPECT_EQ(model.GetCaretColumn(), 4);
}

TEST(MemoSourceEditing, WordMovesStopAtWordsAndMarkupCharacters) {
    TMemoSource model;
    model.SetDelimeters("/{}+-*():=,;><$.[]^@&~|%'");
    struct Case {
        const char* from;
        const char* right;
    };
    // Going right, the caret stops at the start of the next word, past blanks, quotes and brackets
    // alike, or at the start of the next line.
    for (Case c : {Case{"@abc def", "abc @def"}, Case{"a@bc  def", "abc  @def"},
                   Case{"x=@\"(<y", "x=\"(<@y"}, Case{"abc@\nnext", "abc\n@next"},
                   Case{"@<p>text", "<@p>text"}, Case{"a@b.cd", "ab.@cd"}}) {
        Load(model, c.from);
        model.WordRight();
        EXPECT_EQ(Show(model), c.right) << c.from;
    }
    // Here the field right holds the text expected after WordLeft. Blanks are crossed together
    // with the word before them, but a run such as "(<" is a stop of its own. From a line's start
    // the caret goes to the end of the line above, and at the text start it stays.
    for (Case c : {Case{"abc def@", "abc @def"}, Case{"abc  @def", "@abc  def"}, Case{"x\n@abc", "x@\nabc"},
                   Case{"@abc", "@abc"}, Case{"(<y@", "(<@y"}, Case{"a(<@y", "a@(<y"}}) {
        Load(model, c.from);
        model.WordLeft();
        EXPECT_EQ(Show(model), c.right) << c.from;
    }
}

TEST(MemoSourceEditing, CollapsedRegionCaptionIsStepPastAsAWhole) {
    TMemoSource model;
    model.SetOptions(With({soBeyondFileEnd}));
    Load(model, "ab@\ncd");
    model.FoldCaptionsOn = true;  // "..." after the line
    // The line ends at column 2 and the caption takes three columns, so the caret lands on 2 + 3 =
    // 5.
    model.CaretRight();
    EXPECT_EQ(model.GetCaretColumn(), 5);
    model.CaretLeft();
    EXPECT_EQ(model.GetCaretColumn(), 2);
    model.SetCaretPos(3, 0);
    EXPECT_EQ(model.GetCaretColumn(), 2) << "one into the caption: back to the line end";
    model.SetCaretPos(4, 0);
    EXPECT_EQ(model.GetCaretColumn(), 5) << "two into it: past it";
}

TEST(MemoSourceEditing, LongestLineFollowsEdits) {
    TMemoSource model;
    Load(model, "ab\nabcd\nabc");
    model.TrackLongestLine(true);
    EXPECT_EQ(model.LongestLineIndex(), 1);
    EXPECT_EQ(model.LongestLineLength(), 4);
    model.SetCaretPos(0, 2);
    model.InsertAtCaret("xyz");
    EXPECT_EQ(model.LongestLineIndex(), 2);
    EXPECT_EQ(model.LongestLineLength(), 6);
    model.SetCaretPos(0, 0);
    // An empty line now stands above "ab", so the longest line keeps its length of 6 but moves
    // from index 2 to 3.
    model.BreakLine();
    EXPECT_EQ(model.LongestLineIndex(), 3);
    model.SetCaretPos(4, 2);
    model.JoinLines();
    EXPECT_EQ(model.LongestLineIndex(), 2);
    EXPECT_EQ(model.LongestLineLength(), 10);
    model.SetCaretPos(0, 2);
    model.DeleteAtCaret(MaxInt);
    EXPECT_EQ(model.LongestLineIndex(), 1);
    EXPECT_EQ(model.LongestLineLength(), 2);
}

// Lines broken and joined (Return and Backspace at a line's start) among edits in place,
// selections over lines deleted, lines pasted, undo and redo, with the longest line itself
// broken, shortened and joined: the longest line stays that of a whole count, in length,
// and its index names a line of that length.
TEST(MemoSourceEditing, LongestLineFollowsBreaksAndJoinsAmongOtherEdits) {
    TMemoSource model;
    std::string text;
    for (int i = 0; i < 300; ++i) text += std::string(static_cast<size_t>((i * 37) % 61), 'a' + i % 26) + "\n";
    Load(model, text);
    model.TrackLongestLine(true);
    unsigned seed = 99u;
    const auto next = [&seed](unsigned n) {
        // Unsigned arithmetic wraps without harm, and the fixed seed brings a failing step up
        // again. The shift drops the low bits, which repeat after short cycles in a generator of
        // this kind.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 2000; ++step) {
        // Often at the longest line, else anywhere.
        const int line = next(3) == 0 && model.LongestLineIndex() >= 0 ? model.LongestLineIndex()
                                                                        : static_cast<int>(next(static_cast<unsigned>(model.GetLineCount())));
        const int length = static_cast<int>(model.LineStore().RawRef(line).size());
        model.SetCaretPos(static_cast<int>(next(static_cast<unsigned>(length + 1))), line);
        switch (next(9)) {
        case 0: model.BreakLine(); break;
        case 1:
            // JoinLines does nothing unless the caret is at the line end or beyond, so the random
            // column is replaced.
            model.SetCaretPos(length, line);
            model.JoinLines();
            break;
        case 2: model.InsertAtCaret(std::string(next(40), 'x')); break;
        case 3: model.DeleteAtCaret(static_cast<int>(next(30)) + 1); break;
        case 4: {  // a selection over a few lines deleted
            const int last = std::min(model.GetLineCount() - 1, line + static_cast<int>(next(4)));
            model.SetSelection(stStreamSel, model.GetCaretColumn(), line, static_cast<int>(next(50)), last);
            model.DeleteSelection();
            break;
        }
        // Two breaks add two lines, and the pieces of up to 69 characters can outgrow the loaded
        // lines, which have at most 60.
        case 5: model.InsertText(std::string(next(70), 'y') + "\r\n" + std::string(next(70), 'z') + "\r\nw"); break;
        case 6: model.Undo(); break;
        case 7: model.Redo(); break;
        default: model.BackSpace(); break;
        }
        int longest = 0;
        for (int i = 0; i < model.GetLineCount(); ++i)
            longest = std::max(longest, static_cast<int>(model.LineStore().RawRef(i).size()));
        ASSERT_EQ(model.LongestLineLength(), longest) << "step " << step;
        ASSERT_GE(model.LongestLineIndex(), 0) << "step " << step;
        // Several lines may share the greatest length, so the index is judged by the line it names
        // and not by a fixed number.
        ASSERT_EQ(static_cast<int>(model.LineStore().RawRef(model.LongestLineIndex()).size()), longest) << "step " << step;
    }
}

} // namespace
} // namespace editor
