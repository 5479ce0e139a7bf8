// Scrolling: limits of TopLine and LeftCol, window-content moves, scroll bars, wheel.
#include "editor/view/scrolling.h"

#include <algorithm>
#include <cstdlib>

namespace editor {

void TScrollView::ScrollVert(int delta) {
    long long a = delta;
    if (a < 0) a = std::max<long long>(a, -static_cast<long long>(topLine_));
    // Rows near the target are wrapped first, so that the limits below know them.
    if (a > 0) EnsureRowWrapped(ClampToInt(static_cast<long long>(topLine_) + a + VisibleLineCount() + 1));
    const long long last = LastDisplayRow();
    // Only a move down is held at the last row: a view left past the end may come back.
    if (a > 0 && !Source().HasOption(soBeyondFileEnd) && topLine_ + a > last) a = std::max<long long>(0, last - topLine_);
    if (settings_.HideScrollBars) {
        const long long limit = last - VisibleLineCount();
        if (topLine_ + a > limit) a = std::max<long long>(-static_cast<long long>(topLine_), limit - topLine_);
    }
    if (a == 0) return;
    const int oldTop = topLine_;
    topLine_ = ClampToInt(topLine_ + a);
    // Line numbers of more digits may come into view: the column widens first.
    if (UpdateLineNumberWidth()) {
        if (settings_.WordWrap) WordWrapLines(0, MaxInt, true, false);
        InvalidateAll();
    }
    ScrollContents(oldTop, leftCol_);
    PlaceCaret();
    UpdateScrollBars();
    if (OnMemoScroll) OnMemoScroll(TScrollAxis::Vertical, static_cast<int>(a));
}

void TScrollView::ScrollHorz(int delta) {
    long long a = delta;
    if (a < 0) a = std::max<long long>(a, -static_cast<long long>(leftCol_));
    a = std::min<long long>(a, MaxInt - static_cast<long long>(leftCol_));
    if (a == 0) return;
    const int oldLeft = leftCol_;
    leftCol_ = static_cast<int>(leftCol_ + a);
    ScrollContents(topLine_, oldLeft);
    PlaceCaret();
    UpdateScrollBars();
    if (OnMemoScroll) OnMemoScroll(TScrollAxis::Horizontal, static_cast<int>(a));
}

void TScrollView::SetTopLine(int row) {
    if (row != topLine_) ScrollVert(ClampToInt(static_cast<long long>(row) - topLine_));
}

void TScrollView::SetLeftCol(int column) {
    if (column != leftCol_) ScrollHorz(ClampToInt(static_cast<long long>(column) - leftCol_));
}

void TScrollView::SetHorzMaxPos(int value) {
    if (value < 40 || value > 9999 || value == settings_.HorzMaxPos) return;
    settings_.HorzMaxPos = value;
    UpdateScrollBars();
}

void TScrollView::ScrollContents(int oldTop, int oldLeft) {
    const int dTop = topLine_ - oldTop;
    const int dLeft = leftCol_ - oldLeft;
    const TPixelRect client{0, 0, settings_.ClientWidth, settings_.ClientHeight};
    // What stays in sight is moved (a blit) and only the uncovered strip is painted.
    const long long dx = static_cast<long long>(dLeft) * CharWidth();
    const long long dy = static_cast<long long>(dTop) * LineHeight();
    if (dTop == 0 && dLeft != 0 && std::abs(dx) < settings_.ClientWidth - TextLeft()) {
        Host().ScrollContents(static_cast<int>(-dx), 0, {TextLeft(), 0, settings_.ClientWidth, settings_.ClientHeight});
    } else if (dLeft == 0 && dTop != 0 && std::abs(dy) < settings_.ClientHeight) {
        Host().ScrollContents(0, static_cast<int>(-dy), client);
    } else {
        Host().Invalidate(client);
    }
}

bool TScrollView::HorzUnitIsPixel() const {
    if (!settings_.HideScrollBars) return false;
    if (settings_.WordWrap) return settings_.ClientWidth < WrapWidthPixels();
    return !MonoMode() && Source().LongestLineIndex() >= 0;
}

TScrollBarState TScrollView::HorzScrollBar() {
    TScrollBarState bar;
    if (!settings_.HorzScrollBar) return bar;
    const int textWidth = std::max(settings_.ClientWidth - TextLeft(), 0);
    if (!settings_.HideScrollBars) {
        bar = {true, settings_.HorzMaxPos, std::max(textWidth / CharWidth(), 1), leftCol_};
        return bar;
    }
    if (settings_.WordWrap) {
        const int wrapPixels = WrapWidthPixels();
        if (settings_.ClientWidth < wrapPixels)
            bar = {true, wrapPixels, settings_.ClientWidth, ClampToInt(static_cast<long long>(leftCol_) * CharWidth())};
        return bar;
    }
    TCustomMemoSource& model = Source();
    if (model.LongestLineIndex() < 0 && model.GetLineCount() > 0) model.TrackLongestLine(true);
    // Without a measuring hook the model counts characters; a bar in pixels needs the width.
    const int longest = MonoMode() || model.LineMeasureHook ? model.LongestLineLength() : LongestLinePixels();
    const int visible = MonoMode() ? textWidth / CharWidth() : textWidth;
    if (visible < longest) {
        const bool pixels = !MonoMode();
        // In pixels the range grows in steps of a quarter of the view: a thumb that changes
        // at every typed key costs the style a fresh picture of the bar each time. The far
        // end still shows the line's end, with at most a quarter of a view after it.
        int range = longest;
        if (pixels) {
            const long long step = std::max(visible / 4, 1);
            range = ClampToInt((static_cast<long long>(longest) + step - 1) / step * step);
        }
        bar = {true, range, visible, pixels ? ClampToInt(static_cast<long long>(leftCol_) * CharWidth()) : leftCol_};
    }
    return bar;
}

int TScrollView::LongestLinePixels() {
    TCustomMemoSource& model = Source();
    const int line = model.LongestLineIndex();
    const int length = model.LongestLineLength();
    if (line < 0 || length <= 0) return 0;
    // A very long line (minified code) is not measured at every key: its characters are
    // taken at the width the view scrolls by.
    constexpr int kMeasuredUpTo = 10000;
    if (length > kMeasuredUpTo) return ClampToInt(static_cast<long long>(length) * CharWidth());
    std::string text, styles;
    DisplayTextAndStyles(line, text, styles);
    return MeasureWidth(text, styles, 0, static_cast<int>(text.size()), 0);
}

TScrollBarState TScrollView::VertScrollBar() {
    TScrollBarState bar;
    if (!settings_.VertScrollBar) return bar;
    const int page = VisibleLineCount() + 1;
    int max = std::max(LastDisplayRow(), 0);
    if (settings_.HideScrollBars && page >= max) return bar;
    // Rows 0..max; a text shorter than the page leaves the thumb nowhere to go.
    max = std::max(max, page - 1);
    return {true, max, page, topLine_};
}

void TScrollView::UpdateScrollBars() {
    if (updatingBars_ || Source().Loading()) return;
    updatingBars_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{updatingBars_};
    const TScrollBarState horizontal = HorzScrollBar();
    const TScrollBarState vertical = VertScrollBar();
    vertBarShown_ = vertical.Shown;
    Host().ScrollBarsChanged(horizontal, vertical);
}

bool TScrollView::ShowVertBarAhead(long long rows) {
    if (!settings_.VertScrollBar || !settings_.HideScrollBars || vertBarShown_ || updatingBars_ ||
        Source().Loading())
        return false;
    const int page = VisibleLineCount() + 1;
    if (rows <= page) return false;
    updatingBars_ = barAhead_ = true;
    struct Reset {
        bool& updating;
        bool& ahead;
        ~Reset() { updating = ahead = false; }
    } reset{updatingBars_, barAhead_};
    vertBarShown_ = true;
    Host().ScrollBarsChanged(HorzScrollBar(), {true, ClampToInt(rows), page, topLine_});
    return true;
}

void TScrollView::AfterWrap(bool) { UpdateScrollBars(); }

int TScrollView::MouseWheel(int delta) {
    wheelRemainder_ = ClampToInt(static_cast<long long>(wheelRemainder_) + delta);
    const int notches = wheelRemainder_ / 120;
    if (notches == 0) return 0;
    wheelRemainder_ -= notches * 120;
    int rows = ClampToInt(-static_cast<long long>(std::max(settings_.WheelScrollLines, 1)) * notches);
    // The wheel stops where the scroll bar does: the last row at the bottom of the page.
    if (rows > 0) {
        EnsureRowWrapped(ClampToInt(static_cast<long long>(topLine_) + rows + VisibleLineCount() + 1));
        const long long limit = std::max<long long>(0, static_cast<long long>(LastDisplayRow()) - VisibleLineCount());
        rows = static_cast<int>(std::clamp<long long>(limit - topLine_, 0, rows));
    }
    ScrollVert(rows);
    return rows;
}

void TScrollView::ScrollMessage(TScrollAxis axis, TScrollCode code, int trackPosition, int mouseY) {
    const TScrollCode asked = code;
    if (code == TScrollCode::ThumbTrack && !settings_.ThumbTracking) code = TScrollCode::EndScroll;
    else if (code == TScrollCode::ThumbTrack) code = TScrollCode::ThumbPosition;
    if (axis == TScrollAxis::Vertical) {
        const int page = settings_.ClientHeight / LineHeight();
        switch (code) {
        case TScrollCode::LineUp: ScrollVert(-1); break;
        case TScrollCode::LineDown: ScrollVert(1); break;
        case TScrollCode::PageUp: ScrollVert(-page); break;
        case TScrollCode::PageDown: ScrollVert(page); break;
        case TScrollCode::ThumbPosition:
            ScrollVert(ClampToInt(static_cast<long long>(std::max(trackPosition, 0)) - topLine_));
            break;
        case TScrollCode::Top: Source().JumpToTextStart(); break;
        case TScrollCode::Bottom: Source().JumpToTextEnd(); break;
        default: break;
        }
        if (settings_.ShowScrollHint && (asked == TScrollCode::ThumbTrack || asked == TScrollCode::EndScroll))
            ScrollHint(asked, trackPosition, mouseY);
        return;
    }
    const int page = std::max(settings_.ClientWidth - TextLeft(), 0) / CharWidth();
    switch (code) {
    case TScrollCode::LineUp: ScrollHorz(-1); break;
    case TScrollCode::LineDown: ScrollHorz(1); break;
    case TScrollCode::PageUp: ScrollHorz(-page); break;
    case TScrollCode::PageDown: ScrollHorz(page); break;
    case TScrollCode::ThumbPosition: {
        int column = trackPosition;
        if (HorzUnitIsPixel()) {
            // At the far end of the bar the column is rounded up, so that the end of the
            // longest line comes into view whole.
            const TScrollBarState bar = HorzScrollBar();
            const bool farEnd = bar.Shown && trackPosition >= bar.Max - bar.Page + 1;
            column = farEnd ? ClampToInt((static_cast<long long>(trackPosition) + CharWidth() - 1) / CharWidth())
                            : trackPosition / CharWidth();
        }
        ScrollHorz(ClampToInt(static_cast<long long>(std::max(column, 0)) - leftCol_));
        break;
    }
    case TScrollCode::Top: SetLeftCol(0); break;
    // The far right: the last page of the horizontal range.
    case TScrollCode::Bottom: SetLeftCol(std::max(settings_.HorzMaxPos - page, 0)); break;
    default: break;
    }
}

void TScrollView::ScrollHint(TScrollCode code, int trackPosition, int mouseY) {
    const bool end = code == TScrollCode::EndScroll;
    const int row = settings_.ThumbTracking ? topLine_ : std::max(trackPosition, 0);
    const int line = DisplayToText({0, row}).Y;
    std::string hint = "~Linia~ " + std::to_string(static_cast<long long>(line) + 1);
    bool show = true;
    if (OnVerticalScroll) OnVerticalScroll(topLine_, end, show, hint);
    if (!show) return;
    if (end) Host().ScrollHint({}, 0);
    else if (!hint.empty()) Host().ScrollHint(hint, std::clamp(mouseY, 0, std::max(settings_.ClientHeight, 0)));
}

} // namespace editor
