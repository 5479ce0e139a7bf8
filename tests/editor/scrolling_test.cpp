// Scrolling of the view: limits of TopLine and LeftCol, the scroll bars as numbers after
// edits, scroll-bar actions, wheel steps and what the widget is asked to move or repaint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/view/memo_view.h"

namespace editor {
namespace {

// Records what a memo view asks of its widget and checks it, along with the view's position,
// against worked numbers. The fixture loads 20 lines into a model, gives the view a recording host
// and then the model as its source, and logs reported scroll steps as text. Tests drive the view
// by direct scrolls, wheel turns, scroll-bar actions or edits to the model, then read back
// TopLine, LeftCol and the host's records. Moves, repaints and hints pile up across calls, so some
// tests clear them just before the step they measure.
class ScrollingHost : public TViewHost {
public:
    void Invalidate(const TPixelRect& r) override { invalidated.push_back(r); }
    void ScrollContents(int dx, int dy, const TPixelRect& area) override { moves.push_back({dx, dy, area}); }
    // Keeps the latest state of both bars and no history, so tests see the bars as the last change
    // left them.
    void ScrollBarsChanged(const TScrollBarState& h, const TScrollBarState& v) override {
        horizontal = h;
        vertical = v;
    }
    void ScrollHint(const std::string& text, int y) override { hints.push_back(text + "@" + std::to_string(y)); }
    struct Move {
        int dx, dy;
        TPixelRect area;
    };
    std::vector<TPixelRect> invalidated;
    std::vector<Move> moves;
    TScrollBarState horizontal, vertical;
    std::vector<std::string> hints;
};

// Leaves no break after the last line, since a closing newline could count as one more, empty line
// and shift the limits by one. A count of 0 gives an empty string, on which pop_back would be
// undefined.
std::string Lines(int count, const std::string& text = "line") {
    std::string out;
    for (int i = 0; i < count; ++i) out += text + "\n";
    if (!out.empty()) out.pop_back();
    return out;
}

// 20 lines, 8 x 16 cells, a client of 185 x 89: rows TopLine..TopLine+4 fully visible.
class Scrolling : public ::testing::Test {
protected:
    void SetUp() override {
        model.Lines().SetTextStr(Lines(20));
        view.SetHost(&host);
        view.SetSource(&model);
        // Attached last, so that nothing the setup itself causes gets into the log.
        view.OnMemoScroll = [this](TScrollAxis axis, int delta) {
            reported.push_back((axis == TScrollAxis::Vertical ? "v" : "h") + std::to_string(delta));
        };
    }
    // Changes a copy of the current settings and hands it back whole, so whatever the callback
    // leaves alone keeps its value. The parameter is a plain function pointer, so a lambda passed
    // here cannot capture anything.
    void Set(void (*change)(TViewSettings&)) {
        TViewSettings s = view.Settings();
        change(s);
        view.SetSettings(s);
    }
    TMemoSource model;
    TMemoView view;
    ScrollingHost host;
    std::vector<std::string> reported;
};

// With the bars in view the last line may become the top one: 20 - 1 = 19. With HideScrollBars the
// last page has to stay full: 20 - 5 = 15. soBeyondFileEnd lifts the lower limit, so 0 + 100 stays
// 100.
TEST_F(Scrolling, VerticalLimits) {
    struct Case {
        const char* name;
        bool hideBars;
        bool beyondEnd;
        int start;
        int delta;
        int top;
    };
    for (const Case c : {Case{"up past the top", false, false, 3, -5, 0}, Case{"down past the end", false, false, 0, 100, 19},
                         Case{"last page stays full", true, false, 0, 100, 15},
                         Case{"beyond the end allowed", false, true, 0, 100, 100},
                         Case{"hidden bars pull back", true, false, 19, 0, 15},
                         Case{"within range", false, false, 2, 7, 9}}) {
        // Hiding is switched off first so that a start of 19 is accepted; with hiding on the limit
        // would already be 15.
        TViewSettings s = view.Settings();
        s.HideScrollBars = false;
        view.SetSettings(s);
        model.SetOptions(c.beyondEnd ? TStringsOptions::FromBits(kDefaultStringsOptions | (1u << soBeyondFileEnd))
                                     : TStringsOptions::FromBits(kDefaultStringsOptions));
        view.SetTopLine(c.start);
        ASSERT_EQ(view.TopLine(), c.start) << c.name;
        // The settings change does not move the view by itself: TopLine stays at 19 until
        // ScrollVert(0) pulls it back to 15, which is logged as v-4.
        s.HideScrollBars = c.hideBars;
        view.SetSettings(s);
        reported.clear();
        view.ScrollVert(c.delta);
        EXPECT_EQ(view.TopLine(), c.top) << c.name;
        // The reported step is the distance covered, not the one asked for: 3 - 5 stops at 0 and
        // is logged as v-3.
        if (c.top == c.start) EXPECT_TRUE(reported.empty()) << c.name;
        else EXPECT_EQ(reported, std::vector<std::string>{"v" + std::to_string(c.top - c.start)}) << c.name;
        view.SetTopLine(0);
    }
}

// Setting the value TopLine already has changes nothing, even when a new setting has put 19
// outside the limit of 15. A scroll by 0 does go through the limits and brings the view back into
// range.
TEST_F(Scrolling, EqualTopLineDoesNotClamp) {
    view.SetTopLine(19);
    Set([](TViewSettings& s) { s.HideScrollBars = true; });
    view.SetTopLine(19);
    EXPECT_EQ(view.TopLine(), 19);
    view.ScrollVert(0);
    EXPECT_EQ(view.TopLine(), 15);
}

// With no lines, a limit of count - 1 would be -1. The top stays at 0 instead, and as nothing
// moved no step is reported.
TEST_F(Scrolling, EmptyTextStaysAtTheTop) {
    model.Lines().Clear();
    view.ScrollVert(5);
    EXPECT_EQ(view.TopLine(), 0);
    EXPECT_TRUE(reported.empty());
}

// The left edge does limit the view: 20000 - 30000 stops at 0, and the log holds the 20000 columns
// covered.
TEST_F(Scrolling, HorizontalHasNoRightLimit) {
    view.ScrollHorz(20000);
    EXPECT_EQ(view.LeftCol(), 20000);
    view.ScrollHorz(-30000);
    EXPECT_EQ(view.LeftCol(), 0);
    EXPECT_EQ(reported, (std::vector<std::string>{"h20000", "h-20000"}));
}

// The accepted range is 40 to 9999, both included; values outside it leave the default 512.
TEST_F(Scrolling, HorzMaxPosKeepsItsRange) {
    for (int v : {39, 10000, -1}) {
        view.SetHorzMaxPos(v);
        EXPECT_EQ(view.HorzMaxPos(), 512) << v;
    }
    view.SetHorzMaxPos(40);
    EXPECT_EQ(view.HorzMaxPos(), 40);
    view.SetHorzMaxPos(9999);
    EXPECT_EQ(view.HorzMaxPos(), 9999);
}

// A notch is 120 units. The first 60 moves nothing but is kept, so the second completes the notch
// and scrolls three rows up, from 10 to 7. Then -240 is two notches down, six rows, to 13. The
// result is the signed number of rows, and the half notch leaves no entry in the log.
TEST_F(Scrolling, WheelScrollsPerWholeNotch) {
    view.SetTopLine(10);
    reported.clear();
    EXPECT_EQ(view.MouseWheel(60), 0);
    EXPECT_EQ(view.TopLine(), 10);
    EXPECT_EQ(view.MouseWheel(60), -3);
    EXPECT_EQ(view.TopLine(), 7);
    EXPECT_EQ(view.MouseWheel(-240), 6);
    EXPECT_EQ(view.TopLine(), 13);
    Set([](TViewSettings& s) { s.WheelScrollLines = 0; });
    view.MouseWheel(-120);
    EXPECT_EQ(view.TopLine(), 14) << "at least one row per notch";
    EXPECT_EQ(reported, (std::vector<std::string>{"v-3", "v6", "v1"}));
}

TEST_F(Scrolling, ThumbTrackFollowsOnlyWithThumbTracking) {
    Set([](TViewSettings& s) { s.ThumbTracking = false; });
    view.ScrollMessage(TScrollAxis::Vertical, TScrollCode::ThumbTrack, 8);
    EXPECT_EQ(view.TopLine(), 0);
    view.ScrollMessage(TScrollAxis::Vertical, TScrollCode::ThumbPosition, 8);
    EXPECT_EQ(view.TopLine(), 8);
    Set([](TViewSettings& s) { s.ThumbTracking = true; });
    view.ScrollMessage(TScrollAxis::Vertical, TScrollCode::ThumbTrack, 12);
    EXPECT_EQ(view.TopLine(), 12);
}

// A page is the 5 fully visible rows. From 15 a whole page would give 20, so the view stops at 19
// and stays there. Paging up subtracts 5 from that clamped row and gives 14, not 15.
TEST_F(Scrolling, PageDownToTheEnd) {
    std::vector<int> tops;
    for (int i = 0; i < 6; ++i) {
        view.ScrollMessage(TScrollAxis::Vertical, TScrollCode::PageDown, 0);
        tops.push_back(view.TopLine());
    }
    EXPECT_EQ(tops, (std::vector<int>{5, 10, 15, 19, 19, 19}));
    view.ScrollMessage(TScrollAxis::Vertical, TScrollCode::PageUp, 0);
    EXPECT_EQ(view.TopLine(), 14);
}

TEST_F(Scrolling, TopAndBottomMoveTheCaretAndTheViewFollows) {
    view.SetFocused(true);
    view.ScrollMessage(TScrollAxis::Vertical, TScrollCode::Bottom, 0);
    // The caret lands behind the last character of "line", column 4 of row 19. Showing that row
    // whole needs 19 - 5 + 1 = 15 at the top, so this stops short of the 19 that paging down
    // reaches.
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{4, 19}));
    EXPECT_EQ(view.TopLine(), 15);
    view.ScrollMessage(TScrollAxis::Vertical, TScrollCode::Top, 0);
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{0, 0}));
    EXPECT_EQ(view.TopLine(), 0);
    view.ScrollMessage(TScrollAxis::Horizontal, TScrollCode::Bottom, 0);
    // The far end is the default HorzMaxPos less the 23 whole columns in view: 512 - 23 = 489.
    EXPECT_EQ(view.LeftCol(), 512 - 185 / 8);
    view.ScrollMessage(TScrollAxis::Horizontal, TScrollCode::Top, 0);
    EXPECT_EQ(view.LeftCol(), 0);
}

TEST_F(Scrolling, BarsFollowEdits) {
    Set([](TViewSettings& s) {
        s.VertScrollBar = true;
        s.HorzScrollBar = true;
    });
    // The vertical maximum is the index of the last row, 20 - 1, and the page is the 5 whole rows.
    EXPECT_EQ(host.vertical, (TScrollBarState{true, 19, 5, 0}));
    EXPECT_EQ(host.horizontal, (TScrollBarState{true, 512, 23, 0}));
    view.SetFocused(true);
    model.SetCaretPos(0, 19);
    for (int i = 0; i < 3; ++i) model.NewLine();
    EXPECT_EQ(host.vertical.Max, 22);
    EXPECT_EQ(host.vertical.Position, view.TopLine());
    model.Clear();
    EXPECT_EQ(host.vertical, (TScrollBarState{true, 4, 5, 0})) << "rows 0..4: one page, the thumb cannot move";
}

TEST_F(Scrolling, HiddenBarsShowOnlyWhatDoesNotFit) {
    Set([](TViewSettings& s) {
        s.VertScrollBar = true;
        s.HorzScrollBar = true;
        s.HideScrollBars = true;
    });
    EXPECT_TRUE(host.vertical.Shown);
    EXPECT_FALSE(host.horizontal.Shown) << "no line is wider than the window";
    view.SetFocused(true);
    model.SetCaretPos(0, 3);
    model.InsertAtCaret(std::string(40, 'w'));
    // With hiding on, the range comes from the longest line and not from HorzMaxPos: 40 inserted
    // characters and the 4 of "line" make 44, more than the 23 columns in view.
    EXPECT_EQ(host.horizontal, (TScrollBarState{true, 44, 23, 0}));
    model.Lines().SetTextStr(Lines(3));
    EXPECT_FALSE(host.vertical.Shown) << "three lines fit";
}

// A proportional font: the bar counts pixels, so the longest line is taken at its width,
// rounded up to a quarter of the view (a line growing by a character leaves the bar as it
// is); the far end of the bar brings the line's last character into view whole.
TEST_F(Scrolling, HiddenBarsInPixelsReachTheEndOfTheLongestLine) {
    Set([](TViewSettings& s) {
        s.HorzScrollBar = true;
        s.HideScrollBars = true;
        s.UseMonoFont = false;
    });
    EXPECT_FALSE(host.horizontal.Shown);
    view.SetFocused(true);
    model.SetCaretPos(0, 3);
    model.InsertAtCaret(std::string(40, 'w'));  // 44 characters of 8 pixels
    const int textWidth = 185 - view.TextLeft();
    ASSERT_TRUE(host.horizontal.Shown) << "352 pixels do not fit into " << textWidth;
    const int step = textWidth / 4;
    // Integer arithmetic rounds up to a whole step. If TextLeft were 0, the step would be 185 / 4
    // = 46, and 352 pixels would become 8 * 46 = 368.
    EXPECT_EQ(host.horizontal.Max, (44 * 8 + step - 1) / step * step);
    EXPECT_EQ(host.horizontal.Page, textWidth);
    const TScrollBarState grown = host.horizontal;
    model.SetCaretPos(44, 3);
    model.InsertAtCaret("w");
    // TextLeft decides where the steps fall, so the maximum must stay the same only if 352 and 360
    // pixels round up to the same step.
    if ((45 * 8 + step - 1) / step == (44 * 8 + step - 1) / step) EXPECT_EQ(host.horizontal.Max, grown.Max);
    EXPECT_GE(host.horizontal.Max, 45 * 8);
    // The largest position a thumb covering Page units can take when Max itself is included.
    const int last = host.horizontal.Max - host.horizontal.Page + 1;
    view.ScrollMessage(TScrollAxis::Horizontal, TScrollCode::ThumbPosition, last);
    EXPECT_GE(view.LeftCol() * 8 + textWidth, 45 * 8) << "the line's end stays out of view";
    EXPECT_LE(view.LeftCol() * 8, 45 * 8);
    // The view scrolls by whole columns, so the bar gets the column's pixel position back, not
    // necessarily the one asked for. Below, 17 pixels become column 2.
    EXPECT_EQ(host.horizontal.Position, view.LeftCol() * 8);
    view.ScrollMessage(TScrollAxis::Horizontal, TScrollCode::ThumbPosition, 17);
    EXPECT_EQ(view.LeftCol(), 2);
    // Shorter again: no bar.
    model.Lines().SetTextStr(Lines(20));
    EXPECT_FALSE(host.horizontal.Shown);
}

// What stays in sight is moved and only the uncovered strip painted; a jump past the
// whole view paints it all.
TEST_F(Scrolling, WindowContentsMoveWhilePartOfThemStaysInSight) {
    host.moves.clear();
    host.invalidated.clear();
    view.ScrollVert(1);
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0].dy, -16);
    EXPECT_EQ(host.moves[0].area, (TPixelRect{0, 0, 185, 89}));
    view.ScrollHorz(1);
    ASSERT_EQ(host.moves.size(), 2u);
    EXPECT_EQ(host.moves[1].dx, -8);
    // A sideways scroll shifts the area from TextLeft on, so what lies left of the text stays in
    // place.
    EXPECT_EQ(host.moves[1].area.Left, view.TextLeft());
    host.invalidated.clear();
    view.ScrollVert(3);
    ASSERT_EQ(host.moves.size(), 3u);
    EXPECT_EQ(host.moves[2].dy, -48);
    view.ScrollHorz(4);
    ASSERT_EQ(host.moves.size(), 4u);
    EXPECT_EQ(host.moves[3].dx, -32);
    // Both scrolls since the clear were handed over as moves alone, with no separate repaint
    // request.
    EXPECT_TRUE(host.invalidated.empty());
    view.ScrollHorz((185 - view.TextLeft()) / 8 + 1);  // more than the text area's width
    EXPECT_EQ(host.moves.size(), 4u);
    EXPECT_EQ(host.invalidated, (std::vector<TPixelRect>{{0, 0, 185, 89}}));
}

TEST_F(Scrolling, LineHintWhileDraggingTheThumb) {
    Set([](TViewSettings& s) { s.ShowScrollHint = true; });
    bool endSeen = false;
    view.OnVerticalScroll = [&](int, bool end, bool&, std::string& hint) {
        endSeen = endSeen || end;
        if (hint == "~Linia~ 4") hint = "three";
    };
    view.ScrollMessage(TScrollAxis::Vertical, TScrollCode::ThumbTrack, 10, 500);
    view.ScrollMessage(TScrollAxis::Vertical, TScrollCode::ThumbTrack, 3, -4);
    view.ScrollMessage(TScrollAxis::Vertical, TScrollCode::EndScroll, 3, 40);
    // The hint counts lines from 1, so position 10 gives 11. Heights are held within the client:
    // 500 becomes 89 and -4 becomes 0. The handler's replacement text is used, and the end of the
    // drag sends an empty hint at 0, whatever height came with it.
    EXPECT_EQ(host.hints, (std::vector<std::string>{"~Linia~ 11@89", "three@0", "@0"}));
    EXPECT_TRUE(endSeen);
}

} // namespace
} // namespace editor
