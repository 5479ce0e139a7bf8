// The view bound to a text model: several views on one model, re-binding, the position
// store, change reactions, text access, renderer queries, and random use never crashing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/view/memo_view.h"
#include "memo_test_support.h"

namespace editor {
namespace {

using test::Load;
using test::Show;

// Binds TMemoView objects to text models and checks what they repaint, scroll, report and
// remember. RecordingHost keeps the repaint rectangles a view asks for and counts content scrolls;
// Watched joins such a host and event counters to a view, and tests call its Clear before the
// action to be measured. A model can serve several views: the focused one follows and sets the
// model's caret, while the others keep their own position and hear of changes. The last test mixes
// random edits, view operations and re-binding and checks basic bounds after each step.
class RecordingHost : public TViewHost {
public:
    void Invalidate(const TPixelRect& r) override { invalidated.push_back(r); }
    void ScrollContents(int, int, const TPixelRect&) override { ++moves; }
    std::vector<TPixelRect> invalidated;
    int moves = 0;
};

// Numbers the lines from 0 and leaves out the closing line break, so the model gets exactly count
// lines. count has to be at least 1, as pop_back on an empty string is undefined.
std::string Numbered(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\n";
    text.pop_back();
    return text;
}

// A view with a recording host and counters for its events.
struct Watched {
    Watched() {
        view.SetHost(&host);
        // The handlers hold the address of this object, so a copied or moved Watched would go on
        // counting into the old one.
        view.OnChange = [this] { ++changes; };
        view.OnStateChange = [this](TMemoStates s) { states.push_back(s); };
        view.OnSelectionChange = [this] { ++selectionChanges; };
    }
    void Clear() {
        host.invalidated.clear();
        host.moves = 0;
        changes = selectionChanges = 0;
        states.clear();
    }
    TMemoView view;
    RecordingHost host;
    int changes = 0;
    int selectionChanges = 0;
    std::vector<TMemoStates> states;
};

TEST(MemoView, TwoViewsKeepTheirOwnCaretAndScrollAndBothHearEdits) {
    TMemoSource model;
    model.Lines().SetTextStr(Numbered(100));
    Watched a, b;
    a.view.SetSource(&model);
    b.view.SetSource(&model);
    a.view.SetFocused(true);
    model.SetCaretPos(2, 50);
    EXPECT_EQ(a.view.TopLine(), 46);
    EXPECT_EQ(b.view.TopLine(), 0) << "only the active view follows the caret";
    b.view.SetTopLine(48);
    a.Clear();
    b.Clear();

    test::Type(model, "xx");
    EXPECT_EQ(a.changes, 2);
    EXPECT_EQ(b.changes, 2);
    ASSERT_FALSE(b.host.invalidated.empty()) << "line 50 is on b's page too";
    EXPECT_EQ(b.host.invalidated.back().Top, 2 * 16);

    // Switching to b puts the model's caret where b had it.
    a.view.SetFocused(false);
    b.view.SetFocused(true);
    // b kept its own caret at the start of the text, so taking the focus moves the model there and
    // scrolls b up from 48.
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{0, 0}));
    EXPECT_EQ(b.view.TopLine(), 0);
    a.Clear();
    model.NewLine();
    EXPECT_EQ(a.changes, 1) << "edits through b reach a";

    // a's caret followed the line that b pushed down.
    b.view.SetFocused(false);
    a.view.SetFocused(true);
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{4, 51}));
    EXPECT_EQ(model.Lines().Get(51), "lixxne 50");
    EXPECT_EQ(a.view.TopLine(), 47);
}

// Typing or deleting inside a line repaints that line from the edited column to the
// right edge only; a change of lines repaints whole lines.
TEST(MemoView, AnEditInsideALineRepaintsItFromTheEditedColumn) {
    TMemoSource model;
    model.Lines().SetTextStr("0123456789 abcdefgh\nsecond");
    Watched w;
    w.view.SetSource(&model);
    w.view.SetFocused(true);
    // The caret at column 5; the rectangle starts one column before the edited one.
    const std::vector<std::pair<std::function<void()>, int>> edits{
        {[&] { test::Type(model, "x"); }, 4}, {[&] { model.DeleteChar(); }, 4}, {[&] { model.BackSpace(); }, 3}};
    for (const auto& [edit, column] : edits) {
        // The edits leave the caret at different columns, so it is put back; Clear then drops the
        // repaint which that move may cause.
        model.SetCaretPos(5, 0);
        w.Clear();
        edit();
        ASSERT_FALSE(w.host.invalidated.empty());
        for (const TPixelRect& r : w.host.invalidated) {
            // Typing and DeleteChar change column 5, so the rectangle starts at 4; BackSpace takes
            // out column 4, so it starts at 3.
            EXPECT_EQ(r.Left, w.view.TextLeft() + column * w.view.CharWidth());
            EXPECT_EQ(r.Top, 0);
            EXPECT_EQ(r.Bottom, w.view.LineHeight());
        }
    }
    // Colours that change left of the edit are repainted too: a URL that typing completes.
    model.SetHighlightUrls(true);
    model.Lines().SetTextStr("see www.");
    model.GetLineAttributes(0);
    model.SetCaretPos(8, 0);
    w.Clear();
    test::Type(model, "e");
    ASSERT_FALSE(w.host.invalidated.empty());
    // The URL starts at column 4, and one column before it is 3. The typed e alone, at column 8,
    // would have started the repaint at 7.
    EXPECT_EQ(w.host.invalidated.front().Left, w.view.TextLeft() + 3 * w.view.CharWidth());

    model.Lines().SetTextStr("0123456789 abcdefgh\nsecond");
    model.SetCaretPos(0, 1);
    w.Clear();
    model.BackSpace();  // joins the lines
    ASSERT_FALSE(w.host.invalidated.empty());
    EXPECT_EQ(w.host.invalidated.front().Left, 0);
}

TEST(MemoView, BindingLeavesAFocusedActiveView) {
    TMemoSource model;
    TMemoView a, b, c;
    a.SetSource(&model);
    a.SetFocused(true);
    b.SetSource(&model);
    EXPECT_EQ(model.ActiveMemo, &a);
    a.SetFocused(false);
    c.SetSource(&model);
    EXPECT_EQ(model.ActiveMemo, &c) << "an unfocused active view gives way";
    c.SetSource(nullptr);
    // a and b are still bound, yet neither of them moves up when the active view leaves.
    EXPECT_EQ(model.ActiveMemo, nullptr);
}

TEST(MemoView, RebindingAndUnbinding) {
    TMemoSource model;
    model.Lines().SetTextStr(Numbered(40));
    Watched w;
    w.view.SetSource(&model);
    w.view.SetTopLine(7);
    test::RecordingNotifier other;
    model.RegisterNotifier(&other, false);
    w.view.SetSource(&model);
    EXPECT_TRUE(other.notices.empty()) << "binding the bound model changes nothing";
    EXPECT_EQ(w.view.TopLine(), 7);

    w.view.SetSource(nullptr);
    EXPECT_EQ(&w.view.Source(), &w.view.InternalSource());
    EXPECT_EQ(model.GetLineCount(), 40);
    EXPECT_EQ(model.Lines().Get(39), "line 39");
    w.Clear();
    w.view.InternalSource().Lines().SetTextStr("own text");
    EXPECT_EQ(w.changes, 1) << "an unbound view follows its internal model";
    model.Lines().SetTextStr("elsewhere");
    EXPECT_EQ(w.changes, 1);
    // other dies before model, being declared later, so it has to leave the list here.
    model.UnRegisterNotifier(&other);
}

TEST(MemoView, DestroyedModelFallsBackToTheInternalOne) {
    auto model = std::make_unique<TMemoSource>();
    model->Lines().SetTextStr(Numbered(10));
    TMemoView view;
    view.SetSource(model.get());
    view.SetFocused(true);
    model->SetCaretPos(1, 5);
    model.reset();
    // The view was bound and focused when its model died; both the binding and the static current
    // model have to be cleared, or they would point to freed memory.
    EXPECT_EQ(view.MemoSource(), nullptr);
    EXPECT_EQ(&view.Source(), &view.InternalSource());
    EXPECT_EQ(TMemoView::CurrentMemoSource(), nullptr);
    view.InternalSource().Lines().SetTextStr("a\nb");
    view.CaretDown();
    view.MoveLineUp();
    EXPECT_EQ(test::Text(view.InternalSource()), "b\na");
}

TEST(MemoView, PositionStoreBringsBackRowAndCaret) {
    TMemoSource first, second;
    first.Lines().SetTextStr(Numbered(200));
    second.Lines().SetTextStr(Numbered(200));
    TMemoView view;
    view.SetSource(&first);
    view.SetTopLine(100);
    first.SetCaretPos(3, 102);
    // Leaving first stores top row 100 and caret (3, 102) for it; binding it again below brings
    // both back, whatever was shown in between.
    view.SetSource(&second);
    EXPECT_EQ(view.TopLine(), 0) << "a model shown for the first time starts at its top";
    view.SetTopLine(20);
    view.SetSource(&first);
    EXPECT_EQ(view.TopLine(), 100);
    EXPECT_EQ(first.GetCaretPoint(), (TPoint{3, 102}));
    view.SetSource(&second);
    EXPECT_EQ(view.TopLine(), 20);
}

TEST(MemoView, SelectionSurvivesBinding) {
    TMemoSource model;
    Load(model, "a[bc]@d");
    TMemoView view;
    // A caret move drops a selection that is not persistent, so binding must not place the caret
    // in a way that does the same.
    view.SetSource(&model);
    EXPECT_EQ(Show(model), "a[bc]@d");
}

TEST(MemoView, ReplacingTheSelectionCanKeepLineMarks) {
    for (const bool skip : {false, true}) {
        TMemoSource model;
        Load(model, "a\n[b\nc]@\nd");
        model.SetLineMark(1, 5);
        model.SetLineMark(2, 6);
        model.SetBookmark(1, {0, 3});
        TMemoView view;
        TViewSettings s;
        s.SkipSelTextUpdate = skip;
        view.SetSettings(s);
        view.SetSource(&model);
        view.SetSelText("X\nY\nZ");
        EXPECT_EQ(test::Text(model), "a\nX\nY\nZ\nd");
        if (skip) {
            EXPECT_EQ(model.GetLineMark(1), 5);
            EXPECT_EQ(model.GetLineMark(2), 6);
        }
        model.Undo();
        EXPECT_EQ(test::Text(model), "a\nb\nc\nd") << "one undo step";
        model.Redo();
        EXPECT_EQ(test::Text(model), "a\nX\nY\nZ\nd");
        EXPECT_FALSE(model.LineMarkTrackingOff) << "tracking is back";
        TPoint mark;
        ASSERT_TRUE(model.GetBookmark(1, mark));
        // The bookmark's line after undo and redo is left open; what counts is that it follows the
        // next line break, which shows that tracking works again.
        const int before = mark.Y;
        model.SetCaretPos(0, 0);
        model.NewLine();
        ASSERT_TRUE(model.GetBookmark(1, mark));
        EXPECT_EQ(mark.Y, before + 1) << (skip ? "skip" : "plain");
    }
}

TEST(MemoView, CaretMoveInAnInactiveViewOnlyReports) {
    TMemoSource model;
    model.Lines().SetTextStr(Numbered(20));
    Watched a, b;
    a.view.SetSource(&model);
    b.view.SetSource(&model);
    a.view.SetFocused(true);
    b.Clear();
    model.SetCaretPos(3, 12);
    EXPECT_TRUE(b.host.invalidated.empty());
    EXPECT_EQ(b.host.moves, 0);
    EXPECT_EQ(b.selectionChanges, 1);
    ASSERT_EQ(b.states.size(), 1u);
    EXPECT_TRUE(b.states[0].Has(msPositionChanged));
    EXPECT_EQ(b.view.TopLine(), 0);
    EXPECT_EQ(a.view.TopLine(), 8);
}

TEST(MemoView, FailingHandlerIsReportedAndTheViewGoesOn) {
    TMemoSource model;
    model.Lines().SetTextStr(Numbered(20));
    TMemoView view;
    std::vector<std::string> errors;
    view.OnError = [&](const std::string& message) { errors.push_back(message); };
    view.SetSource(&model);
    view.SetFocused(true);
    view.OnStateChange = [](TMemoStates) { throw std::runtime_error("handler"); };
    model.SetCaretPos(0, 3);
    // The view catches the exception and passes on one fixed message, not the handler's own text.
    EXPECT_EQ(errors, std::vector<std::string>{"Error, please restart the app"});
    view.OnStateChange = nullptr;
    view.CaretDown();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{0, 4}));
}

TEST(MemoView, RowsForTheRenderer) {
    TMemoSource model;
    Load(model, "aaaa [bbbb cccc\ndd]@");
    TMemoView view;
    TViewSettings s;
    s.WordWrap = true;
    s.BreakWordAtMargin = true;
    s.MarginPos = 10;
    view.SetSettings(s);
    view.SetSource(&model);
    EXPECT_EQ(view.RowAtY(-1), 0);
    // Pixel 33 lies in the third row of 16 pixels, 32 to 47; a y above the view counts as row 0.
    EXPECT_EQ(view.RowAtY(33), 2);
    const TRowSegment first = view.RowSegment(0);
    const TRowSegment second = view.RowSegment(1);
    // The break at column 10 makes the rows "aaaa bbbb ", "cccc" and "dd". Columns count within
    // the row: the selection starts at 5 in the first and runs to its end at 10. The second row
    // ends its line and the selection goes on, hence MaxInt and true; the third stops at 2.
    EXPECT_EQ(view.RowSelection(first), (TRowSelection{5, 10, false}));
    EXPECT_EQ(view.RowSelection(second), (TRowSelection{0, MaxInt, true})) << "on to the next line";
    EXPECT_EQ(view.RowSelection(view.RowSegment(2)), (TRowSelection{0, 2, false}));
    model.ClearSelection();
    EXPECT_TRUE(view.RowSelection(first).Empty());
}

// Random edits of the model mixed with random operations on two views, one of them
// wrapping, with models swapped under them: nothing may crash, and the views' state
// stays sane.
TEST(MemoView, RandomUseNeverBreaks) {
    std::mt19937 rng(4242);
    // Gives 0 to n - 1, and 0 for n of zero or less, where the remainder could not be used.
    auto pick = [&](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); };
    TMemoSource models[2];
    models[0].Lines().SetTextStr(Numbered(300));
    models[1].Lines().SetTextStr("    indented words that wrap around <tag attr=\"v\">\n\n\tx");
    TMemoView views[2];
    TViewSettings wrap;
    wrap.WordWrap = true;
    wrap.WrapWithIndent = true;
    wrap.DrawGutter = true;
    wrap.LineNumbers = true;
    wrap.ClientWidth = 120;
    views[0].SetSettings(wrap);
    views[1].SetSettings(TViewSettings{});
    views[0].SetSource(&models[0]);
    views[1].SetSource(&models[0]);
    for (int step = 0; step < 4000; ++step) {
        TMemoView& view = views[pick(2)];
        TCustomMemoSource& model = view.Source();
        const int lines = std::max(model.GetLineCount(), 1);
        switch (pick(27)) {
        case 0: test::Type(model, std::string(1 + pick(12), static_cast<char>('a' + pick(26))) + " "); break;
        case 1: model.NewLine(); break;
        case 2: model.BackSpace(); break;
        case 3: model.DeleteLine(); break;
        case 4: model.Undo(); break;
        case 5: model.Redo(); break;
        // Columns -5 to 74 and lines -1 to lines + 1: positions outside the text on both sides are
        // wanted.
        case 6: model.SetCaretPos(pick(80) - 5, pick(lines + 3) - 1); break;
        case 7: view.CaretDown(); break;
        case 8: view.CaretUp(); break;
        case 9: view.PageDown(); break;
        case 10: view.PageUp(); break;
        case 11: view.MoveLineUp(); break;
        case 12: view.MoveLineDown(); break;
        case 13: view.ScrollVert(pick(200) - 100); break;
        case 14: view.ScrollHorz(pick(20) - 10); break;
        case 15: view.SetClientSize(pick(400), pick(300)); break;
        case 16: {
            TViewSettings s = view.Settings();
            s.WordWrap = !s.WordWrap;
            s.Folding = pick(3) == 0;
            s.HideScrollBars = pick(2) == 0;
            s.LineNumbers = pick(2) == 0;
            view.SetSettings(s);
            break;
        }
        case 17: view.SetFocused(!view.Focused()); break;
        // One time in three the view is unbound; otherwise both views may end up on the same
        // model.
        case 18: view.SetSource(pick(3) == 0 ? nullptr : &models[pick(2)]); break;
        case 19: view.SelectPageDown(); break;
        case 20: view.PixelToTextPos(pick(500) - 50, pick(500) - 50, pick(2) == 0); break;
        case 21: view.MouseWheel(pick(481) - 240); break;
        case 22: view.CaretLineEnd(); break;
        case 23: model.SetLineInsideRegion(pick(lines), pick(2) == 0); break;
        // The largest steps either way: the top line has to stay in range instead of overflowing.
        case 24: view.ScrollVert(pick(2) == 0 ? MaxInt : -MaxInt); break;
        case 25: {
            TStringsOptions o = model.Options();
            for (TStringsOption f : {soBeyondFileEnd, soLimitEOL, soRetainColumn, soPersistentBlocks})
                o.Set(f, pick(2) == 0);
            model.SetOptions(o);
            break;
        }
        default: model.SetFoldState(pick(lines), pick(3)); break;
        }
        // Both views are checked, as a step through one can change the model the other shows.
        for (TMemoView& v : views) {
            ASSERT_GE(v.TopLine(), 0) << "step " << step;
            ASSERT_GE(v.LeftCol(), 0) << "step " << step;
            const TCustomMemoSource& m = v.Source();
            const TPoint caret = m.GetCaretPoint();
            // The round trip through display coordinates is checked just for a caret on visible
            // text: with options such as soBeyondFileEnd it may stand past the end, and a line
            // hidden by folding has no row of its own.
            if (caret.Y < m.GetLineCount() && caret.X <= static_cast<int>(m.Lines().Get(caret.Y).size()) &&
                m.IsLineVisible(caret.Y)) {
                ASSERT_EQ(v.DisplayToText(v.TextToDisplay(caret)), caret) << "step " << step;
            }
            const TRowSegment seg = v.RowSegment(v.TopLine());
            ASSERT_GE(seg.Length, 0);
        }
    }
}

} // namespace
} // namespace editor
