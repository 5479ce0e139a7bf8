// Painting of the editor control on a QPainter: the order of work, the gutter with line
// numbers and gutter images, and the text rows with their colours, selection, found
// text, bracket pair, current-line highlight, margin and separators.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>

#include "editor/view/control_options.h"
#include "editor/view/memo_view.h"
#include "editor/syntax/text_styles.h"

class QPainter;

namespace editor {

class TDCGutterImages;
class TSimpleParser;

// How a background picture covers its area.
enum TBackgroundMode { bmTile, bmStretch };

// A background picture with a work bitmap of its area, rebuilt when the area, the
// fallback colour or the picture changes.
class TControlBackground {
public:
    virtual ~TControlBackground() = default;
    bool HasPicture() const { return !picture_.isNull(); }
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    void Clear() { SetPicture(QImage()); }
    TBackgroundMode Mode() const { return mode_; }
    void SetMode(TBackgroundMode mode);
    // The picture laid over `fallback` across an area of `size`; null without a picture.
    const QImage& WorkBitmap(QSize size, const QColor& fallback) const;
    // Called after a change of picture or mode.
    std::function<void()> OnChange;

protected:
    // Lets a derived background draw over the freshly built bitmap.
    virtual void AfterRebuild(QImage&) const {}
    void Invalidate() { work_ = QImage(); }

private:
    QImage picture_;
    TBackgroundMode mode_ = bmTile;
    mutable QImage work_;
    mutable QColor workFallback_;
};

// The gutter's background: its bitmap carries the two divider lines as well.
class TGutterBackground : public TControlBackground {
public:
    void SetDividerColors(const QColor& backColor, const QColor& lineColor);

protected:
    void AfterRebuild(QImage& bitmap) const override;

private:
    QColor backColor_;
    QColor lineColor_;
};

// Everything a paint reads besides the view. The pointers may be null (no styles, no
// images, no parser).
struct TMemoPaintInput {
    const TMemoProperties* Props = nullptr;
    const TTextStyles* Styles = nullptr;
    const TDCGutterImages* GutterImages = nullptr;
    const TSimpleParser* Parser = nullptr;
    bool HighlightUrls = false;   // the model's HighlightUrls
    bool Focused = false;
    bool Enabled = true;
    TPoint Bracket1{-1, -1};      // the highlighted bracket pair, (-1, -1) for none
    TPoint Bracket2{-1, -1};
    TColor BracketColor = syscolor::clHighlight;
    TFontStyles BracketStyle = fsBold;
    // A derived control's own pair: shown whatever moHighlightBrackets says, with its
    // colour only when BracketColorUsed and on BracketBack when given.
    bool OwnBracketPair = false;
    bool BracketColorUsed = true;
    std::optional<TColor> BracketBack;
    int WrapImageNumber = 0;
    // The drawing hooks of the control's events, already bound to the control.
    std::function<void(QPainter&, const QRect&, TDrawState, bool& ownerDraw)> OnDrawGutter;
    std::function<void(int line, std::string& text, int& maxLen)> OnGetLineNumber;
    std::function<void(std::string& text, std::string& colors)> OnCustomString;
    // The style a whole line is drawn in, starting from its own mark (0: plain).
    std::function<void(int line, int& style)> OnLineStyle;
    std::function<void(QPainter&, const QRect&, int linePos, int charPos, const std::string& text, TDrawStates states,
                       bool& handled)>
        OnCustomDraw;
    // Pictures behind the text area (client coordinates) and the gutter; null for none.
    const TControlBackground* MemoBackground = nullptr;
    const TGutterBackground* GutterBackground = nullptr;
    // The fold block under the mouse pointer (-1: none) and its background colour.
    int FoldBlockFirst = -1;
    int FoldBlockLast = -1;
    TColor FoldBlockColor = syscolor::clInactiveBorder;
};

// The look of one attribute style after every rule of the control is applied.
struct TRunLook {
    QFont Font;
    QColor Text;
    QColor Back;
    bool UpperCase = false;
    bool operator==(const TRunLook& o) const {
        return Font == o.Font && Text == o.Text && Back == o.Back && UpperCase == o.UpperCase;
    }
};

// Lines longer than this never show the current-line highlight.
int LineHighlightLimit(bool wordWrap);

// Paints one view; made for one paint and thrown away (it caches the looks of styles).
class TMemoRenderer {
public:
    TMemoRenderer(TMemoView& view, const TMemoPaintInput& input);

    // Paints every strip that intersects `clip` (client coordinates of the text area).
    void Paint(QPainter& painter, QRect clip);
    // The look of style `style` (-1: the control's Font and Color).
    const TRunLook& StyleLook(int style);

private:
    void PaintGutter(QPainter& p, const QRect& clip);
    void PaintLineNumbers(QPainter& p, const QRect& clip);
    void PaintGutterImages(QPainter& p, const QRect& clip);
    void PaintText(QPainter& p, const QRect& clip);
    void PaintFoldStrip(QPainter& p, const QRect& clip);
    void PaintFoldLine(QPainter& p, int line, int top, int height, bool firstRowShown);
    void PaintRow(QPainter& p, int row, const QRect& textRect);
    void DrawGutterImage(QPainter& p, int index, int& x, int rowTop, int rowHeight);
    void DrawLineHighlight(QPainter& p, const QRect& area);
    // The lines of the row's highlight drawn inside one piece of the row only.
    void DrawLineHighlightIn(QPainter& p, const QRect& row, const QRect& piece);
    bool AttributesUsed() const;
    bool MemoPicture() const { return in_.MemoBackground && in_.MemoBackground->HasPicture(); }
    // Fills `r` with `back`, or with the memo picture where `back` is the control's Color.
    void FillBackground(QPainter& p, const QRect& r, const QColor& back);
    // OnCustomDraw, when assigned; answers Handled.
    bool CustomDraw(QPainter& p, const QRect& r, int line, int column, const std::string& text, TDrawStates states);
    int StyleForPaint(int style) const;

    TMemoView& view_;
    const TMemoPaintInput& in_;
    const TMemoProperties& props_;
    TRunLook defaultLook_;
    // 256: in attribute mode the whole byte is an index.
    std::array<std::optional<TRunLook>, 256> looks_;
    int caretRow_ = -1;
    bool highlightShown_ = false;
    // The line last read, for the rows of one wrapped line.
    int cachedLine_ = -1;
    std::string lineText_;
    std::string lineStyles_;
    std::string lineMarks_;  // bits 6 and 7 of each cell's attribute: runs break where they change
    QImage memoWork_;  // the memo picture over the whole client area, for this paint
};

} // namespace editor
