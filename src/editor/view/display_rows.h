// Layout of the editor control without a screen: the metrics it measures text with, the
// settings its widget feeds in, the strips left of the text, line numbers, visible rows,
// and the requests (repaint, caret, scroll bars) the view sends back to its widget.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/memo_source.h"

namespace editor {

// A place on screen rows. Row counts display rows from the top of the document (wrapped
// pieces and visible lines); Column counts cells inside that row, the blanks of a
// continuation row's indent included.
struct TDisplayPos {
    int Column = 0;
    int Row = 0;
    bool operator==(const TDisplayPos&) const = default;
};

struct TPixelPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPixelPoint&) const = default;
};

// Right and Bottom are exclusive; a rectangle without area is empty.
struct TPixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TPixelRect&) const = default;
};

// The caret as the widget should show it: top-left corner in client pixels and size;
// Visible is false while the control has no focus.
struct TCaretShape {
    int X = 0;
    int Y = 0;
    int Width = 1;
    int Height = 1;
    bool Visible = false;
    bool operator==(const TCaretShape&) const = default;
};

// One scroll bar as numbers. Shown is false when the bar is not wanted or, with
// HideScrollBars, when everything fits; Page 0 means "no page".
struct TScrollBarState {
    bool Shown = false;
    int Max = 0;
    int Page = 0;
    int Position = 0;
    bool operator==(const TScrollBarState&) const = default;
};

// Character widths and the line height. The widget implements it with QFontMetrics;
// TFixedTextMetrics gives every character one cell.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual int LineHeight() const = 0;
    // The cell width: the average character width of the control's font.
    virtual int CharWidth() const = 0;
    // Advance of one character in the font of attribute style `style` (-1: the control's
    // font). Asked only while UseMonoFont is off.
    virtual int CharAdvance(unsigned char c, int style) const = 0;
    // Changes whenever an advance may have changed (a font, the styles' fonts).
    virtual uint64_t Generation() const { return 0; }
};

class TFixedTextMetrics final : public TextMetrics {
public:
    TFixedTextMetrics(int charWidth, int lineHeight) : charWidth_(charWidth), lineHeight_(lineHeight) {}
    int LineHeight() const override { return lineHeight_; }
    int CharWidth() const override { return charWidth_; }
    int CharAdvance(unsigned char, int) const override { return charWidth_; }

private:
    int charWidth_;
    int lineHeight_;
};

// The control's properties and options that the view logic reads, with the control's
// initial values. Every row is LineHeight pixels tall: fonts of the text styles may differ
// in width (proportional mode), the line height covers the tallest of them.
struct TViewSettings {
    int ClientWidth = 185;
    int ClientHeight = 89;
    bool DrawGutter = false;          // moDrawGutter
    int GutterWidth = 32;
    bool LineNumbers = false;         // moLineNumbers
    bool LineNumbersOnGutter = false; // moLineNumbersOnGutter
    bool LimitLineNumbers = false;    // moLimitLineNumbers
    int GutterLineIndent = 0;
    bool UseLeftIndent = false;       // moLeftIndent
    int LeftIndent = 0;
    bool Folding = false;             // moHideInvisibleLines: hidden lines have no rows
    bool UseMonoFont = true;
    bool WordWrap = false;
    bool BreakWordAtMargin = false;   // moBreakWordAtMargin
    int MarginPos = 80;
    bool WrapWithIndent = false;      // moWrapWithIndent
    bool EndOfTextRow = false;        // moDrawSpecialSymbols with a non-empty EOFString
    bool HideCaret = false;
    bool NotePadCursorStyle = false;  // moNotePadCursorStyle
    bool OverwriteCaret = false;      // moOverwriteCaret
    bool LineHighlight = false;       // LineHighlight.Visible: the caret row is repainted as it moves
    bool HideSelection = false;       // the selection looks like plain text without the focus
    int CaretWidth = 2;               // 2 x the border width
    bool HorzScrollBar = false;       // ScrollBars ssHorizontal or ssBoth
    bool VertScrollBar = false;       // ScrollBars ssVertical or ssBoth
    bool HideScrollBars = false;
    bool ThumbTracking = true;        // moThumbTracking
    bool ShowScrollHint = false;      // moShowScrollHint
    bool CenterOnBookmark = false;    // moCenterOnBookmark
    bool SkipSelTextUpdate = false;   // moSkipSelTextUpdate
    int HorzMaxPos = 512;
    int WheelScrollLines = 3;         // the system's wheel-scroll line count
    bool operator==(const TViewSettings&) const = default;
};

// What the view asks of its widget. Every call has a do-nothing default.
class TViewHost {
public:
    virtual ~TViewHost() = default;
    virtual void Invalidate(const TPixelRect&) {}
    // Move the pixels of area by (dx, dy); the strip uncovered needs painting.
    virtual void ScrollContents(int, int, const TPixelRect&) {}
    virtual void CaretChanged(const TCaretShape&) {}
    virtual void ScrollBarsChanged(const TScrollBarState&, const TScrollBarState&) {}
    // The line-number hint beside the vertical scroll bar; an empty text hides it.
    virtual void ScrollHint(const std::string&, int) {}
};

// Fit of characters into a pixel room (proportional fonts).
struct TTextFit {
    int Count = 0;
    int Width = 0;
};

// The geometry layer of a view: the effective text model, settings, metrics, strips,
// line numbers, visible lines (folding) and the view position shared by the layers above.
class TDisplayLayout {
public:
    TDisplayLayout();
    virtual ~TDisplayLayout();
    TDisplayLayout(const TDisplayLayout&) = delete;
    TDisplayLayout& operator=(const TDisplayLayout&) = delete;

    // The bound text model when there is one, else the internal one.
    TCustomMemoSource& Source() const { return boundSource_ ? *boundSource_ : *internalSource_; }
    TCustomMemoSource* MemoSource() const { return boundSource_; }
    TMemoSource& InternalSource() const { return *internalSource_; }

    const TViewSettings& Settings() const { return settings_; }
    // nullptr selects a fixed 8 x 16 cell. The metrics must outlive the view.
    void SetMetrics(const TextMetrics* metrics);
    const TextMetrics& Metrics() const { return *metrics_; }
    void SetHost(TViewHost* host) { host_ = host ? host : &nullHost_; }
    TViewHost& Host() const { return *host_; }

    int TopLine() const { return topLine_; }
    int LeftCol() const { return leftCol_; }
    bool Focused() const { return focused_; }
    bool MonoMode() const { return settings_.UseMonoFont; }

    int LineHeight() const;
    int CharWidth() const;
    int EffectiveGutterWidth() const;
    bool LineNumberColumnShown() const;
    int LineNumberDigits() const { return lineNumberDigits_; }
    int LineNumberWidth() const { return lineNumberWidth_; }
    int TextLeft() const;
    int VisibleLineCount() const;
    // Recomputes the digit count of line numbers; true when it changed.
    bool UpdateLineNumberWidth();
    // May change the digit count of the line-number column (text empty, maxLen digits).
    std::function<void(std::string& text, int& maxLen)> OnGetLineNumber;

    // Folding: with it on, hidden lines have no display rows.
    int TextToVisibleLine(int line) const;
    int VisibleToTextLine(int visibleLine) const;
    int VisibleLineTotal() const;
    bool IsLineShown(int line) const;

    // The line's display text (tabs expanded); buffer holds it when expansion was needed.
    std::string_view DisplayText(int line, std::string& buffer) const;
    // The display length of the line, without expanding it.
    int DisplayLength(int line) const { return Source().LineDisplayLength(line); }
    // The display cells from..to-1 of the line (clipped to it) with their styles and marks as
    // DisplayTextAndStyles gives them; blanks of a tab show tabSymbol as GetDisplayLine places
    // it and blanks spaceSymbol (0: as they are). Costs the cells asked for, not the line.
    void DisplayCells(int line, int from, int to, char spaceSymbol, char tabSymbol, std::string& text,
                      std::string& styles, std::string& marks) const;
    // Display text and its attribute styles, one per display character (-1 where none).
    void DisplayTextAndStyles(int line, std::string& text, std::string& styles) const;
    // The same, with the bits above the style (0x40 bracket, 0x80 misspelt) of each
    // display cell in `marks`.
    void DisplayTextAndStyles(int line, std::string& text, std::string& styles, std::string& marks) const;
    // Proportional measuring: indent blanks then text[from...], styles as above.
    int MeasureWidth(std::string_view text, std::string_view styles, int from, int count, int indent) const;
    // Characters of text[from...] after indent blanks that fit into room pixels; a character
    // counts when it fits whole, or (wholeOnly off) when more than half of it fits.
    TTextFit FitChars(std::string_view text, std::string_view styles, int from, int indent, int room,
                      bool wholeOnly) const;
    int BlankWidth() const;
    // Proportional measuring by the line's display columns, as MeasureWidth and FitChars over
    // its DisplayTextAndStyles: the width of columns from..to-1 (clipped to the line), and the
    // columns from `from` on that fit into `room` after `indent` blanks. A long line is read
    // only near the columns asked for: its widths at steps are kept until its text, its
    // styles, the tab stops or the fonts change.
    long long ColumnsWidth(int line, int from, int to) const;
    TTextFit FitColumns(int line, int from, int indent, int room, bool wholeOnly) const;
    // While one lives, a long line's widths are checked against its styles once: for the
    // calls of one paint or one caret placing, during which the colouring does not run.
    class TWidthsHeld {
    public:
        explicit TWidthsHeld(const TDisplayLayout& layout);
        ~TWidthsHeld();
        TWidthsHeld(const TWidthsHeld&) = delete;
        TWidthsHeld& operator=(const TWidthsHeld&) = delete;

    private:
        const TDisplayLayout& layout_;
    };

protected:
    // The text line shown on display row `row` (identity with folding off, no wrap).
    virtual int RowToTextLine(int row);
    // The display row `offset` rows below TopLine, held within int.
    int RowFromTop(long long offset) const {
        return static_cast<int>(std::clamp<long long>(topLine_ + offset, 0, MaxInt));
    }
    static int StyleOf(std::string_view styles, int index);

    TViewSettings settings_;
    // The view position: first visible display row and first visible column, both >= 0.
    int topLine_ = 0;
    int leftCol_ = 0;
    bool focused_ = false;
    TCustomMemoSource* boundSource_ = nullptr;
    int lineNumberDigits_ = 0;
    int lineNumberWidth_ = 0;

private:
    std::unique_ptr<TMemoSource> internalSource_;
    TFixedTextMetrics defaultMetrics_{8, 16};
    const TextMetrics* metrics_ = &defaultMetrics_;
    TViewHost nullHost_;
    TViewHost* host_ = &nullHost_;

    // The width of a long line up to every kWidthStep-th display column, with what it was
    // measured from.
    static constexpr int kWidthStep = 1024;
    struct TLineWidths {
        int line = -1;
        const void* store = nullptr;
        uint64_t stamp = 0;
        std::string tabStops;
        const TextMetrics* metrics = nullptr;
        uint64_t metricsGeneration = 0;
        std::string attributes;
        std::vector<long long> steps;  // steps[k]: the width of columns 0..k * kWidthStep - 1
        // stepStored[k]: the stored index at which column k * kWidthStep starts; -1 inside a tab.
        std::vector<int> stepStored;
        bool checked = false;          // against the styles, while a TWidthsHeld lives
    };
    mutable TLineWidths lineWidths_;
    mutable int widthsHeld_ = 0;
    const std::vector<long long>& LineWidthSteps(int line) const;
    // The width of display columns 0..column-1 of a long line.
    long long WidthUpTo(int line, int column) const;
};

} // namespace editor
