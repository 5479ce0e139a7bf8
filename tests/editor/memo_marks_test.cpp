// Bookmarks, hidden lines and line flags of the text model, and how they follow line
// breaks and joins.
#include <gtest/gtest.h>

#include "editor/model/memo_source.h"
#include "memo_test_support.h"

namespace editor {
namespace {

using test::Load;

// Checks that what is attached to lines stays with its text when lines are broken, joined, deleted
// and restored. Bookmarks are (column, line) pairs, hidden lines are a list of line numbers, and
// flags, gutter images, marks and annotations sit on the line items. The tests load a text, attach
// something, place the caret or a selection, edit, and read the positions back. Folding rests on
// the flags and levels of the line items and shows its effect in the hidden list, which the
// function here copies out for comparison. Notifiers are registered after loading, so the load is
// not among their notices.
std::vector<int> Hidden(TCustomMemoSource& model) {
    std::vector<int> out;
    for (int i = 0; i < model.HiddenLines().Count(); ++i) out.push_back(model.HiddenLines()[i]);
    return out;
}

TEST(MemoSourceBookmarks, SettingAKeyAgainMovesItAndRepaintsBothLines) {
    test::RecordingNotifier view;
    TMemoSource model;
    Load(model, std::string(12, '\n'));
    model.RegisterNotifier(&view, false);
    model.SetBookmark(3, {0, 2});
    view.notices.clear();
    model.SetBookmark(3, {4, 10});
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_EQ(view.notices[0].first, 2);
    EXPECT_EQ(view.notices[0].last, 10);
    EXPECT_FALSE(view.notices[0].state.Has(msEdited));
    TPoint p;
    EXPECT_TRUE(model.GetBookmark(3, p));
    EXPECT_EQ(p, (TPoint{4, 10}));
    EXPECT_EQ(model.Bookmarks().Count(), 1);
}

// Key 0 cannot be set, since 0 is the answer for "no bookmark"; the count stays at 2. A failed
// lookup also sets the point to (-1, -1), so the caller is not left with an old position.
TEST(MemoSourceBookmarks, QueriesAndNeutralAnswers) {
    TMemoSource model;
    Load(model, "0123456789\nx\ny");
    model.SetBookmark(5, {8, 0});
    model.SetBookmark(6, {3, 0});
    TPoint p;
    EXPECT_FALSE(model.GetBookmark(7, p));
    EXPECT_EQ(p, (TPoint{-1, -1}));
    EXPECT_FALSE(model.GetBookmark(0, p));
    model.SetBookmark(0, {1, 1});
    EXPECT_EQ(model.Bookmarks().Count(), 2);
    EXPECT_EQ(model.GetBookmarkAtLine(0), 6);
    EXPECT_EQ(model.GetBookmarkAtLine(1), 0);
    EXPECT_EQ(model.GetBookmarkAtLine(99), 0);
    // The arguments are the line, the first column and an end column that is itself left out. From
    // 4 on only key 5 is found, and the range 3 to 3 is empty although key 6 stands in column 3.
    EXPECT_EQ(model.FindBookmarkInRange(0, 4, MaxInt), 5);
    EXPECT_EQ(model.FindBookmarkInRange(0, 3, 3), 0);
    EXPECT_EQ(model.FindBookmarkInRange(0, 0, MaxInt), 6);
    std::vector<const TMemoBookMark*> list;
    // The list comes in column order too, not in key order.
    model.ListBookmarksInRange(0, 0, MaxInt, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Key, 6);
    EXPECT_EQ(list[1]->Key, 5);
}

// Toggling compares lines, not columns: with the mark at (1, 1) and the caret at (2, 1) the mark
// is removed. With the caret on another line the mark moves there and is not removed.
TEST(MemoSourceBookmarks, ToggleAndGoto) {
    test::RecordingNotifier view;
    TMemoSource model;
    Load(model, "aaa\nbbb\nccc");
    model.SetCaretPos(1, 1);
    model.ToggleBookmark(5);
    TPoint p;
    ASSERT_TRUE(model.GetBookmark(5, p));
    model.SetCaretPos(2, 1);
    model.ToggleBookmark(5);
    EXPECT_FALSE(model.GetBookmark(5, p)) << "same line: removed";
    // The numbered method acts on the same bookmark as the call with the key, so the two can be
    // mixed.
    model.ToggleBookmark5();
    model.SetCaretPos(0, 2);
    model.ToggleBookmark5();
    ASSERT_TRUE(model.GetBookmark(5, p));
    EXPECT_EQ(p, (TPoint{0, 2})) << "other line: moved to the caret";

    // Registered only now, so that the notices of the toggles above do not count and the jump
    // stands alone.
    model.RegisterNotifier(&view, false);
    model.GotoBookmark(5);
    ASSERT_EQ(view.notices.size(), 1u) << "a jump to where the caret already is still tells the views";
    EXPECT_TRUE(view.notices[0].state.Has(msPositionChanged));
    EXPECT_FALSE(model.PositionJump());
    // Only the line is brought into range, from 9 to 2. Column 9 stays, since the caret may stand
    // beyond the three characters of "ccc".
    model.SetBookmark(9, {9, 9});
    model.GotoBookmark9();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{9, 2})) << "clamped to the text like every caret move";
}

// Bookmarks follow the text through breaks and joins as (column, line) pairs.
struct MarkCase {
    const char* name;
    const char* text;
    TPoint caret;
    // True joins the caret's line with the next one; false breaks it at the caret.
    bool join;  // else break
    TPoint before, after;
};

class MemoSourceBookmarksFollow : public ::testing::TestWithParam<MarkCase> {};

// The mark is set before the caret is placed and does not depend on it; the break or join alone
// moves it.
TEST_P(MemoSourceBookmarksFollow, Text) {
    const MarkCase& c = GetParam();
    TMemoSource model;
    Load(model, c.text);
    model.SetBookmark(1, c.before);
    model.SetCaretPos(c.caret.X, c.caret.Y);
    if (c.join) model.JoinLines();
    else model.BreakLine();
    TPoint p;
    ASSERT_TRUE(model.GetBookmark(1, p)) << "editing never deletes a bookmark";
    EXPECT_EQ(p, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, MemoSourceBookmarksFollow,
    ::testing::Values(MarkCase{"BreakAtColumn0MovesDown", "abcdefghij\nx", {0, 0}, false, {0, 0}, {0, 1}},
                      MarkCase{"BreakBeforeTheMarkCarriesIt", "abcdefghij\nx", {5, 0}, false, {7, 0}, {2, 1}},
                      MarkCase{"BreakAfterTheMarkLeavesIt", "abcdefghij\nx", {5, 0}, false, {3, 0}, {3, 0}},
                      MarkCase{"BreakAboveShiftsLaterLines", "ab\ncd\nef", {1, 0}, false, {1, 2}, {1, 3}},
                      MarkCase{"JoinPullsTheNextLineUp", "abc\ndef\ng", {3, 0}, true, {1, 1}, {4, 0}},
                      MarkCase{"JoinShiftsLaterLines", "abc\ndef\ng", {3, 0}, true, {0, 2}, {0, 1}},
                      MarkCase{"JoinPaddedColumn", "ab\ndef", {5, 0}, true, {0, 1}, {5, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Columns 5, 6 and 7 are deleted. The mark in column 6 lay among them and keeps its number, while
// the one in column 9 moves left by three, so both end in column 6. The two characters inserted
// further left then push the mark to 8.
TEST(MemoSourceBookmarksFollowDelete, MarksInADeletedRunStayAndMayShareAColumn) {
    TMemoSource model;
    Load(model, "0123456789ab");
    model.SetBookmark(1, {6, 0});
    model.SetBookmark(2, {9, 0});
    model.SetCaretPos(5, 0);
    model.DeleteAtCaret(3);
    TPoint a, b;
    model.GetBookmark(1, a);
    model.GetBookmark(2, b);
    EXPECT_EQ(a, (TPoint{6, 0}));
    EXPECT_EQ(b, (TPoint{6, 0}));
    model.SetCaretPos(2, 0);
    model.InsertAtCaret("xx");
    model.GetBookmark(1, a);
    EXPECT_EQ(a, (TPoint{8, 0}));
}

TEST(MemoSourceBookmarksFollowDelete, TrackingOffLeavesMarksWhereTheyAre) {
    TMemoSource model;
    Load(model, "abc\ndef");
    model.SetBookmark(1, {1, 1});
    model.LineMarkTrackingOff = true;
    model.SetCaretPos(0, 0);
    model.BreakLine();
    TPoint p;
    model.GetBookmark(1, p);
    EXPECT_EQ(p, (TPoint{1, 1}));
}

TEST(MemoSourceHiddenLines, VisibleNumbering) {
    TMemoSource model;
    Load(model, std::string(10, '\n'));
    // Passing false hides the line.
    for (int l : {3, 4, 5}) model.HiddenLines().SetHidden(l, false);
    EXPECT_EQ(model.TextToVisibleLine(6), 3);
    EXPECT_EQ(model.TextToVisibleLine(4), 2);
    EXPECT_EQ(model.TextToVisibleLine(2), 2);
    EXPECT_EQ(model.VisibleToTextLine(3), 6);
    EXPECT_EQ(model.VisibleToTextLine(2), 2);
    EXPECT_FALSE(model.IsLineVisible(4));
    EXPECT_TRUE(model.IsLineVisible(99));
}

TEST(MemoSourceHiddenLines, FollowBreaksAndJoins) {
    TMemoSource model;
    Load(model, "0\n1\n2\n3\n4\n5\n6\n7");
    for (int l : {4, 5}) model.HiddenLines().SetHidden(l, false);
    model.SetCaretPos(1, 4);
    model.JoinLines();
    EXPECT_EQ(Hidden(model), (std::vector<int>{4})) << "joined hidden lines leave one entry";
    model.SetCaretPos(1, 1);
    model.BreakLine();
    EXPECT_EQ(Hidden(model), (std::vector<int>{5}));
}

// A region: line 10 starts it; 11..20 lie inside; 13 starts a nested region over 14..16.
class MemoSourceFolding : public ::testing::Test {
protected:
    void SetUp() override {
        Load(model, std::string(25, '\n'));
        for (int l = 11; l <= 20; ++l) {
            model.SetLineFlag(l, l, true, lfFoldable);
            model.GetLineItem(l)->FoldLevel = (l >= 14 && l <= 16) ? 2 : 1;
        }
        // Fold state 1 is expanded and 0 is collapsed.
        model.GetLineList().SetFoldState(10, 1);
        model.GetLineList().SetFoldState(13, 1);
    }
    TMemoSource model;
};

TEST_F(MemoSourceFolding, CollapsingHidesTheRegionAndExpandingKeepsNestedCollapsedLinesHidden) {
    model.SetFoldState(10, 0);
    EXPECT_EQ(Hidden(model), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    model.SetFoldState(13, 0);
    model.SetFoldState(10, 1);
    EXPECT_EQ(Hidden(model), (std::vector<int>{14, 15, 16})) << "the nested start line is shown";
    model.SetFoldState(13, 1);
    EXPECT_TRUE(Hidden(model).empty());
    EXPECT_EQ(model.GetFoldState(10), 1);
    EXPECT_EQ(model.GetFoldState(99), 2);
}

TEST_F(MemoSourceFolding, BreakingACollapsedStartExpandsItAndTheNewLineJoinsTheRegion) {
    model.SetFoldState(13, 0);
    model.SetCaretPos(0, 12);
    model.BreakLine();
    EXPECT_TRUE(model.GetLineItem(13)->HasFlag(lfFoldable));
    EXPECT_EQ(model.GetLineItem(13)->FoldLevel, 1);
    EXPECT_EQ(Hidden(model), (std::vector<int>{15, 16, 17}));
    // Given a hidden line, this opens the collapsed start above it, so the whole nested run shows
    // again.
    model.ExpandCollapsedAbove(17);
    EXPECT_TRUE(Hidden(model).empty());
}

TEST_F(MemoSourceFolding, InsideFlagHidesOnlyBelowHiddenOrCollapsedLines) {
    model.SetLineInsideRegion(22, true);
    EXPECT_TRUE(model.GetLineItem(22)->HasFlag(lfFoldable));
    EXPECT_TRUE(model.IsLineVisible(22)) << "below an expanded, visible line";
    model.SetFoldState(10, 0);
    model.SetLineInsideRegion(21, true);
    EXPECT_FALSE(model.IsLineVisible(21)) << "below a hidden line";
    model.SetLineInsideRegion(21, false);
    EXPECT_TRUE(model.IsLineVisible(21));
    EXPECT_TRUE(model.IsLineOutsideRegion(21));
    EXPECT_TRUE(model.IsLineOutsideRegion(999));
}

TEST(MemoSourceLineFlags, FlagsMarksAndGutterImagesFollowTheText) {
    test::RecordingNotifier view;
    TMemoSource model;
    Load(model, "abc\ndef");
    model.RegisterNotifier(&view, false);
    EXPECT_TRUE(model.SetLineFlag(1, 1, true, lfReadOnly));
    // The result tells whether anything changed. A repeated value, a line past the end and a flag
    // number of 8, beyond the eight bits of Flags, all give false and send nothing, so four calls
    // leave one notice.
    EXPECT_FALSE(model.SetLineFlag(1, 1, true, lfReadOnly)) << "no change, no transaction";
    EXPECT_FALSE(model.SetLineFlag(9, 9, true, lfReadOnly));
    EXPECT_FALSE(model.SetLineFlag(0, 0, true, 8));
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_FALSE(view.notices[0].state.Has(msEdited));
    EXPECT_FALSE(model.Modified());
    EXPECT_TRUE(model.IsLineReadOnly(1));

    // Each bit stands for one gutter image, so bit 3 is image 3. The field has 16 bits, which
    // makes 15 the highest image number; asking for 16 answers false.
    model.GetLineItem(0)->GutterImages = 1u << 3;
    model.SetLineMark(0, 4);
    model.GetLineItem(0)->SetAnnotation("note");
    EXPECT_TRUE(model.HasGutterImage(0, 3));
    EXPECT_FALSE(model.HasGutterImage(0, 16));
    model.SetCaretPos(0, 0);
    model.BreakLine();  // at column 0: the marks go down with the text
    EXPECT_TRUE(model.HasGutterImage(1, 3));
    EXPECT_FALSE(model.HasGutterImage(0, 3));
    EXPECT_EQ(model.GetLineMark(1), 4);
    EXPECT_EQ(model.GetLineItem(1)->Annotation(), "note");

    model.SetCaretPos(0, 0);
    model.JoinLines();  // at column 0: the line takes the next line's marks and annotation
    EXPECT_TRUE(model.HasGutterImage(0, 3));
    EXPECT_EQ(model.GetLineMark(0), 4);
    EXPECT_EQ(model.GetLineItem(0)->Annotation(), "note");
}

// Whole lines a delete took out hand their marks to the line that takes their place and come
// back with Undo as lines new made, whether they were most of the page or a few of its lines:
// the marks stay where the delete left them, shown once.
TEST(MemoSourceLineFlags, LinesADeleteTookOutComeBackWithoutTheMarksTheyHandedOn) {
    struct Case {
        const char* name;
        // Lines from up to but not including to are deleted: 37 of the 40 in one case, 4 in the
        // other.
        int from, to;
    };
    for (const Case c : {Case{"most of the page", 1, 38}, Case{"a few lines", 10, 14}}) {
        SCOPED_TRACE(c.name);
        TMemoSource model;
        std::string text;
        for (int i = 0; i < 40; ++i) text += (i ? "\n" : "") + ("line " + std::to_string(i));
        Load(model, text);
        // Two lines below the first deleted one, so the marked line always goes with the rest.
        const int marked = c.from + 2;
        model.GetLineItem(marked)->GutterImages = 1u << 3;
        model.SetLineMark(marked, 4);
        model.GetLineItem(marked)->UserValue = 7;
        model.GetLineItem(marked)->SetAnnotation("note");
        // The selection ends in column 0 of line to, so that line keeps its text and moves up to
        // index from, where the marks are looked for next.
        model.SetSelection(stStreamSel, 0, c.from, 0, c.to);
        model.DeleteSelection();
        ASSERT_EQ(model.GetLineCount(), 40 - (c.to - c.from));
        EXPECT_TRUE(model.HasGutterImage(c.from, 3));
        EXPECT_EQ(model.GetLineMark(c.from), 4);
        // Undo puts the deleted lines back above the surviving one, which returns to index to and
        // takes the marks along. Were they restored on the old line too, they would show twice.
        model.Undo();
        ASSERT_EQ(model.GetLineCount(), 40);
        EXPECT_EQ(model.LineStore().RawRef(marked), "line " + std::to_string(marked));
        EXPECT_FALSE(model.HasGutterImage(marked, 3));
        EXPECT_EQ(model.GetLineMark(marked), 0);
        EXPECT_EQ(model.GetLineItem(marked)->UserValue, 0);
        EXPECT_EQ(model.GetLineItem(marked)->Annotation(), "");
        EXPECT_TRUE(model.HasGutterImage(c.to, 3));
        EXPECT_EQ(model.GetLineMark(c.to), 4);
    }
}

// A delete of whole lines reads their records once for what it needs of them: the line that
// takes their place gets all their gutter images and, where it has none, the first mark and
// value among them; a collapsed fold among them or on that line opens; a read-only line among
// them stays (the lines then go one by one).
TEST(MemoSourceLineFlags, ADeleteOfWholeLinesHandsOnTheirMarksAndOpensTheirFolds) {
    struct Case {
        const char* name;
        // A 0 here, as in ownValue, means that the line has none of its own and may take one over.
        uint8_t ownMark;
        int32_t ownValue;
        uint16_t images;
        uint8_t mark;
        int32_t value;
    };
    const Case cases[] = {
        {"none of its own", 0, 0, (1u << 1) | (1u << 2) | (1u << 4), 5, 9},
        {"its own mark and value", 3, 4, (1u << 1) | (1u << 2) | (1u << 4), 3, 4},
    };
    const auto page = [](TMemoSource& model) {
        std::string text;
        for (int i = 0; i < 40; ++i) text += (i ? "\n" : "") + ("line " + std::to_string(i));
        Load(model, text);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource model;
        page(model);
        // Lines 10..29 go; line 30 takes their place.
        model.GetLineItem(12)->GutterImages = 1u << 1;
        model.GetLineItem(14)->GutterImages = 1u << 4;
        model.SetLineMark(13, 5);
        model.SetLineMark(14, 6);
        model.GetLineItem(14)->UserValue = 9;
        model.GetLineItem(20)->UserValue = 8;
        model.GetLineItem(30)->GutterImages = 1u << 2;
        if (c.ownMark) model.SetLineMark(30, c.ownMark);
        model.GetLineItem(30)->UserValue = c.ownValue;
        for (const int folded : {16, 30})
            model.GetLineItem(folded)->Flags =
                static_cast<uint8_t>((model.GetLineItem(folded)->Flags & ~(1u << lfExpanded)) | (1u << lfCollapsed));
        model.SetSelection(stStreamSel, 0, 10, 0, 30);
        model.DeleteSelection();
        ASSERT_EQ(model.GetLineCount(), 20);
        EXPECT_EQ(model.LineStore().RawRef(10), "line 30");
        EXPECT_NE(model.GetFoldState(10), 0) << "the fold on the line taking their place opens";
        EXPECT_EQ(model.GetLineItem(10)->GutterImages, c.images);
        EXPECT_EQ(model.GetLineMark(10), c.mark);
        EXPECT_EQ(model.GetLineItem(10)->UserValue, c.value);
    }
    // A read-only line among them: none goes whole, and that one stays.
    for (const int readOnly : {10, 13, 29}) {
        SCOPED_TRACE(readOnly);
        TMemoSource model;
        page(model);
        model.SetLineFlag(readOnly, readOnly, true, lfReadOnly);
        model.SetSelection(stStreamSel, 0, 10, 0, 30);
        model.DeleteSelection();
        bool kept = false;
        // The line is looked for by its text, because its index depends on how many lines above it
        // went.
        for (int i = 0; i < model.GetLineCount(); ++i) kept = kept || model.LineStore().RawRef(i) == "line " + std::to_string(readOnly);
        EXPECT_TRUE(kept);
    }
}

TEST(MemoSourceLineFlags, ReadOnlyLinesRefuseEdits) {
    TMemoSource model;
    Load(model, "abc\ndef\nghi");
    model.SetLineFlag(1, 1, true, lfReadOnly);
    model.SetCaretPos(1, 1);
    model.DeleteAtCaret(1);
    model.BreakLine();
    model.SetCaretPos(3, 0);
    model.JoinLines();
    EXPECT_EQ(test::Text(model), "abc\ndef\nghi");
    EXPECT_FALSE(model.Modified());
}

} // namespace
} // namespace editor
