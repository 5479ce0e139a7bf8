// Change transactions of the text model: one notice per outermost transaction with the
// right change set and line range, Modified, the found rectangle and notifier handling.
#include <gtest/gtest.h>

#include <stdexcept>

#include "editor/model/memo_source.h"
#include "memo_test_support.h"

namespace editor {
namespace {

using test::Load;
using test::RecordingNotifier;

// Drives a ten-line model through transactions, editing commands and caret moves, and checks the
// notices that reach the registered notifiers. The fixture's model loads its text before the
// recorders a and b join, so their lists start empty and notices can be counted from zero. The
// later tests use models of their own, to watch the end of a model's life and the counts of
// unchanged lines it gives out during a callback.
class MemoSourceTransactions : public ::testing::Test {
protected:
    void SetUp() override {
        Load(model, "l0\nl1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9@");
        model.RegisterNotifier(&a, false);
        model.RegisterNotifier(&b, false);
    }
    // The views first: the model tells its views when it goes away, so they outlive it.
    RecordingNotifier a, b;
    TMemoSource model;
};

TEST_F(MemoSourceTransactions, NestedTransactionsNotifyEachViewOnceWithUnionOfRanges) {
    model.BeginUpdate(ckInsertText);
    model.BeginUpdate(ckInsertAtCaret);
    model.LinesChanged(2, 3);
    model.EndUpdate();
    EXPECT_TRUE(a.notices.empty()) << "no notice before the outermost transaction ends";
    model.LinesChanged(7, 7);
    model.EndUpdate();

    for (RecordingNotifier* n : {&a, &b}) {
        ASSERT_EQ(n->notices.size(), 1u);
        const test::Notice& notice = n->notices[0];
        EXPECT_EQ(notice.kind, ckInsertText) << "the outermost kind decides";
        EXPECT_EQ(notice.first, 2);
        EXPECT_EQ(notice.last, 7);
        EXPECT_TRUE(notice.state.Has(msEdited));
        EXPECT_TRUE(notice.state.Has(msModifiedChanged));
        EXPECT_FALSE(notice.state.Has(msPositionChanged));
    }
    EXPECT_EQ(model.UpdateDepth(), 0);
}

TEST_F(MemoSourceTransactions, TransactionWithoutChangesNotifiesNobody) {
    model.BeginUpdate(ckCaretMove);
    model.EndUpdate();
    // A move by zero columns and rows leaves the caret in place and has to be as silent as the
    // empty transaction before it.
    model.MoveCaret(0, 0);
    EXPECT_TRUE(a.notices.empty());
}

TEST_F(MemoSourceTransactions, CaretMoveDropsNonPersistentSelectionAndMarksItsLines) {
    model.SetSelection(stStreamSel, 0, 2, 1, 4);
    a.notices.clear();
    model.CaretUp();
    ASSERT_EQ(a.notices.size(), 1u);
    EXPECT_TRUE(a.notices[0].state.Has(msPositionChanged));
    EXPECT_TRUE(a.notices[0].state.Has(msBlockChanged));
    EXPECT_FALSE(model.HasSelection());
    EXPECT_LE(a.notices[0].first, 2);
    EXPECT_GE(a.notices[0].last, 4);

    // Persistent blocks and a raised keeping count both keep it.
    model.SetSelection(stStreamSel, 0, 2, 1, 4);
    model.SetOptions(TStringsOptions::FromBits(kDefaultStringsOptions) += TStringsOptions{soPersistentBlocks});
    model.CaretUp();
    EXPECT_TRUE(model.HasSelection());
    // Back to non-persistent blocks first, so that the raised count alone can be what keeps the
    // selection. It is a plain counter: without the decrement, later caret moves would keep the
    // selection too.
    model.SetOptions(TStringsOptions::FromBits(kDefaultStringsOptions));
    ++model.SelectionKeeping;
    model.CaretUp();
    --model.SelectionKeeping;
    EXPECT_TRUE(model.HasSelection());
}

TEST_F(MemoSourceTransactions, ModifiedIsReportedOnlyWhenItFirstBecomesTrue) {
    test::Type(model, "ab");
    ASSERT_EQ(a.notices.size(), 2u);
    EXPECT_TRUE(a.notices[0].state.Has(msModifiedChanged));
    EXPECT_TRUE(a.notices[0].modified);
    EXPECT_FALSE(a.notices[1].state.Has(msModifiedChanged));

    model.SetModified(false);
    ASSERT_EQ(a.notices.size(), 3u);
    EXPECT_EQ(a.notices[2].kind, ckModified);
    EXPECT_TRUE(a.notices[2].state.Has(msModifiedChanged));
    EXPECT_FALSE(model.Modified());
}

TEST_F(MemoSourceTransactions, FoundRectangleLastsUntilTheNextTransaction) {
    model.BeginUpdate(ckSearch);
    model.SetFoundRect({1, 5, 3, 6});
    model.EndUpdate();
    ASSERT_EQ(a.notices.size(), 1u);
    EXPECT_TRUE(a.notices[0].state.Has(msFoundRectChanged));
    EXPECT_EQ(a.notices[0].first, 5);
    EXPECT_EQ(a.notices[0].last, 6);

    model.InvalidateLine(0);
    ASSERT_EQ(a.notices.size(), 2u);
    EXPECT_TRUE(a.notices[1].state.Has(msFoundRectChanged));
    EXPECT_EQ(a.notices[1].first, 0);
    EXPECT_EQ(a.notices[1].last, 6) << "the old rectangle's lines are repainted";
    EXPECT_TRUE(model.FoundRect().IsEmpty());
}

TEST_F(MemoSourceTransactions, RegisteringWithNotifySendsAFullNoticeToEveryView) {
    RecordingNotifier c;
    model.RegisterNotifier(&c, true);
    for (RecordingNotifier* n : {&a, &b, &c}) {
        ASSERT_EQ(n->notices.size(), 1u);
        EXPECT_TRUE(n->notices[0].state.Has(msParserChanged));
        EXPECT_EQ(n->notices[0].first, 0);
        EXPECT_EQ(n->notices[0].last, MaxInt);
    }
    EXPECT_FALSE(model.Modified()) << "a new view is no change of the text";
    model.RegisterNotifier(&c, false);
    model.InvalidateLine(1);
    // One notice came from registering with notify and one from the line above; a second entry for
    // c would make it three.
    EXPECT_EQ(c.notices.size(), 2u) << "registering twice keeps one entry";
    // c dies at the end of this test, before the fixture's model, so it has to leave the list or
    // the model would call a dead object.
    model.UnRegisterNotifier(&c);
}

class ThrowingNotifier : public TMemoNotifier {
public:
    void SourceChanged(TCustomMemoSource&, int, int) override {
        ++calls;
        throw std::runtime_error("view failed");
    }
    int calls = 0;
};

// Changes the notifier list from inside a callback, while the model is still going through it: it
// takes out itself and a second notifier that has not had its turn.
class SelfRemovingNotifier : public TMemoNotifier {
public:
    void SourceChanged(TCustomMemoSource& source, int, int) override {
        ++calls;
        source.UnRegisterNotifier(this);
        source.UnRegisterNotifier(other);
    }
    TMemoNotifier* other = nullptr;
    int calls = 0;
};

TEST_F(MemoSourceTransactions, FailingOrUnregisteringNotifiersDoNotStopTheOthers) {
    ThrowingNotifier thrower;
    SelfRemovingNotifier remover;
    remover.other = &thrower;
    model.RegisterNotifier(&thrower, false);
    model.RegisterNotifier(&remover, false);  // called first: last registered
    model.InvalidateLine(3);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(thrower.calls, 0) << "removed before its turn";
    EXPECT_EQ(a.notices.size(), 1u);
    EXPECT_EQ(b.notices.size(), 1u);

    // Registered again, the thrower is now last in the list and so called first; its exception
    // must neither leave InvalidateLine nor keep b and a from being told.
    model.RegisterNotifier(&thrower, false);
    model.InvalidateLine(3);
    EXPECT_EQ(thrower.calls, 1);
    EXPECT_EQ(a.notices.size(), 2u);
    EXPECT_EQ(b.notices.size(), 2u);
    model.UnRegisterNotifier(&thrower);
}

TEST_F(MemoSourceTransactions, ExceptionInsideNestedTransactionStillNotifiesAndBalances) {
    try {
        TMemoTransaction outer(model, ckPaste);
        model.SetCaretPos(1, 1);
        TMemoTransaction inner(model, ckInsertAtCaret);
        model.InsertAtCaret("X");
        // Unwinding ends inner, then outer, before the catch is entered, so the depth is back to 0
        // and one notice has gone out under the outer kind.
        throw std::runtime_error("failed half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(model.UpdateDepth(), 0);
    ASSERT_EQ(a.notices.size(), 1u);
    EXPECT_EQ(a.notices[0].kind, ckPaste);
    EXPECT_TRUE(a.notices[0].state.Has(msEdited));
    EXPECT_TRUE(a.notices[0].state.Has(msPositionChanged));
    // Nothing is rolled back: the X put in at column 1 of l1 stays.
    EXPECT_EQ(model.Lines().Get(1), "lX1");

    model.InvalidateLine(0);
    EXPECT_EQ(a.notices.size(), 2u) << "later transactions notify as usual";
}

TEST_F(MemoSourceTransactions, LineCountChangeIsReportedWithTheStartCount) {
    model.SetCaretPos(1, 3);
    a.notices.clear();
    model.BreakLine();
    ASSERT_EQ(a.notices.size(), 1u);
    EXPECT_TRUE(a.notices[0].state.Has(msCountChanged));
    EXPECT_EQ(a.notices[0].lineCountAtStart, 10);
    EXPECT_EQ(a.notices[0].first, 3);
    // The lines below the split all moved, so the range is open to the end.
    EXPECT_EQ(a.notices[0].last, MaxInt);
}

TEST_F(MemoSourceTransactions, TemporaryLineMarkLastsUntilTheNextChange) {
    model.SetLineMark(4, 2);
    // Covers the stored 2 without replacing it; the next change, here a mere caret move, drops the
    // 7 and the 2 shows again.
    model.SetTemporaryLineMark(4, 7);
    EXPECT_EQ(model.GetLineMark(4), 7);
    model.CaretUp();
    EXPECT_EQ(model.GetLineMark(4), 2);
    EXPECT_EQ(model.GetLineMark(99), 0);
    model.SetLineMark(99, 5);  // out of range: ignored
}

TEST(MemoSourceLifeCycle, ViewsLearnThatTheModelGoesAway) {
    RecordingNotifier n;
    {
        TMemoSource model;
        model.RegisterNotifier(&n, false);
        EXPECT_NE(std::find(TCustomMemoSource::MemoSourceList().begin(), TCustomMemoSource::MemoSourceList().end(), &model),
                  TCustomMemoSource::MemoSourceList().end());
    }
    EXPECT_EQ(n.freed, 1);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// What a notifier learns of a change: the lines it left at the start and at the end of the
// text, so that what is kept for the lines below moves with them.
struct TEndsSeen : TMemoNotifier {
    void SourceChanged(TCustomMemoSource& source, int, int) override {
        // These values describe the change being reported, so they are asked for during the
        // callback and copied out.
        source.UnchangedEnds(head, tail);
        countThen = source.LineCountAtStart();
        count = source.GetLineCount();
    }
    int head = -1, tail = -1, countThen = -1, count = -1;
};

TEST(MemoChangeRecord, ALineBreakReportsTheLinesBelowAsMoved) {
    // head and tail count unchanged lines at the top and the bottom, and the rest was replaced: in
    // the first case 5 - 1 - 3 = 1 old line became 6 - 1 - 3 = 2. In the paste, x, y and zb stand
    // for the old b, so one line became three.
    struct Case {
        const char* text;
        void (*edit)(TCustomMemoSource&);
        int head, tail, countThen, count;
    } cases[] = {
        // Return in the middle: line 1 split in two, lines 2..4 moved down by one.
        {"a\nb@c\nd\ne\nf", [](TCustomMemoSource& m) { m.NewLine(); }, 1, 3, 5, 6},
        // Return at the end of the last line: nothing below.
        {"a\nb\nc@", [](TCustomMemoSource& m) { m.NewLine(); }, 2, 0, 3, 4},
        // Backspace at a line start joins it to the line above; the rest moves up.
        {"a\nb\n@c\nd\ne", [](TCustomMemoSource& m) { m.BackSpace(); }, 1, 2, 5, 4},
        // Typing changes one line in place.
        {"a\nb@\nc", [](TCustomMemoSource& m) { test::Type(m, "x"); }, 1, 1, 3, 3},
        // Three lines pasted as text in one change.
        {"a\n@b\nc", [](TCustomMemoSource& m) { m.InsertText("x\r\ny\r\nz"); }, 1, 1, 3, 5},
    };
    for (const Case& c : cases) {
        TMemoSource model;
        Load(model, c.text);
        TEndsSeen seen;
        model.RegisterNotifier(&seen, false);
        c.edit(model);
        EXPECT_EQ(seen.head, c.head) << c.text;
        EXPECT_EQ(seen.tail, c.tail) << c.text;
        EXPECT_EQ(seen.countThen, c.countThen) << c.text;
        EXPECT_EQ(seen.count, c.count) << c.text;
        model.UnRegisterNotifier(&seen);
    }
}

} // namespace
} // namespace editor
