// Scrolling of a view: TopLine and LeftCol with their limits, moving the window contents,
// the scroll bars as numbers, scroll-bar actions, the line hint and wheel steps.
#pragma once

#include <functional>
#include <string>

#include "editor/view/word_wrap.h"

namespace editor {

enum class TScrollAxis { Horizontal, Vertical };

// The scroll-bar actions (SB_LINEUP ... SB_ENDSCROLL); Top/Bottom also stand for
// SB_LEFT/SB_RIGHT on the horizontal bar.
enum class TScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, ThumbPosition, Top, Bottom, EndScroll };

class TScrollView : public TWordWrapView {
public:
    // Scroll by rows or columns within the limits; OnMemoScroll reports what was applied.
    void ScrollVert(int delta);
    void ScrollHorz(int delta);
    // A value equal to the present one does nothing at all (no clamping either).
    void SetTopLine(int row);
    void SetLeftCol(int column);
    int HorzMaxPos() const { return settings_.HorzMaxPos; }
    // Values outside 40..9999 are ignored.
    void SetHorzMaxPos(int value);

    // The bars as the Windows scroll-bar calls take them: positions 0..Max, the thumb
    // covering Page of them (so it reaches Max - Page + 1).
    TScrollBarState HorzScrollBar();
    TScrollBarState VertScrollBar();
    bool HorzUnitIsPixel() const;
    // Recomputes both bars and hands them to the host.
    void UpdateScrollBars();

    // Wheel delta in 1/8 degree (120 a notch); answers the rows asked to scroll.
    int MouseWheel(int delta);
    // A scroll-bar action; mouseY places the line hint while the thumb is dragged.
    void ScrollMessage(TScrollAxis axis, TScrollCode code, int trackPosition, int mouseY = 0);

    std::function<void(TScrollAxis axis, int delta)> OnMemoScroll;
    std::function<void(int topLine, bool endScroll, bool& showHint, std::string& hint)> OnVerticalScroll;

protected:
    void AfterWrap(bool inWrap) override;
    // Moves the caret to follow the view after a scroll.
    virtual void PlaceCaret() {}
    void ScrollContents(int oldTop, int oldLeft);
    // Shows the vertical bar, when it is hidden and a text of at least `rows` rows surely needs
    // it, before those rows are laid out: the bar narrows the view, and they would be laid out
    // again. True when it was shown; the host's resize then came while `barAhead_` was set.
    bool ShowVertBarAhead(long long rows);
    bool barAhead_ = false;

private:
    void ScrollHint(TScrollCode code, int trackPosition, int mouseY);
    // The pixel width of the model's longest line, for a proportional font.
    int LongestLinePixels();

    int wheelRemainder_ = 0;
    bool updatingBars_ = false;
    bool vertBarShown_ = false;  // as last handed to the host
};

} // namespace editor
