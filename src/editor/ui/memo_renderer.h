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
#include <QRect>

#include "editor/control_options.h"
#include "editor/memo_view.h"
#include "editor/text_styles.h"

class QPainter;

namespace editor {

class TDCGutterImages;
class TSimpleParser;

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
    int WrapImageNumber = 0;
    // The drawing hooks of the control's events, already bound to the control.
    std::function<void(QPainter&, const QRect&, TDrawState, bool& ownerDraw)> OnDrawGutter;
    std::function<void(int line, std::string& text, int& maxLen)> OnGetLineNumber;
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
    void PaintRow(QPainter& p, int row, const QRect& textRect);
    void DrawGutterImage(QPainter& p, int index, int& x, int rowTop, int rowHeight);
    void DrawLineHighlight(QPainter& p, const QRect& area);
    bool AttributesUsed() const;
    int StyleForPaint(int style) const;

    TMemoView& view_;
    const TMemoPaintInput& in_;
    const TMemoProperties& props_;
    TRunLook defaultLook_;
    std::array<std::optional<TRunLook>, 64> looks_;
    int caretRow_ = -1;
    bool highlightShown_ = false;
    // The line last read, for the rows of one wrapped line.
    int cachedLine_ = -1;
    std::string lineText_;
    std::string lineStyles_;
};

} // namespace editor
