// Painting of the editor control: gutter, line numbers, gutter images and text rows.
#include "editor/ui/memo_renderer.h"

#include <algorithm>
#include <optional>

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include "editor/syntax/syntax_parser.h"
#include "editor/ui/gutter_images.h"
#include "editor/ui/qt_text_metrics.h"
#include "editor/view/folding_job.h"
#include "platform/ansi_text.h"

namespace editor {

namespace {

constexpr int kMaxRun = 512;

Qt::PenStyle ToQtPenStyle(TPenStyle style) {
    switch (style) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

QPen ToQPen(const TPen& pen) {
    QPen p(ToQColor(pen.Color));
    p.setWidth(std::max(1, pen.Width));
    p.setStyle(ToQtPenStyle(pen.Style));
    p.setCapStyle(Qt::FlatCap);
    return p;
}

bool Inside(TPoint p, const TRect& r) {
    // The found rectangle: columns Left..Right (exclusive) on lines Top..Bottom.
    if (r.IsEmpty()) return false;
    if (p.Y < r.Top || p.Y > r.Bottom) return false;
    if (r.Top == r.Bottom) return p.X >= r.Left && p.X < r.Right;
    if (p.Y == r.Top) return p.X >= r.Left;
    if (p.Y == r.Bottom) return p.X < r.Right;
    return true;
}

} // namespace

int LineHighlightLimit(bool wordWrap) { return wordWrap ? 2048 : 4096; }

void TControlBackground::SetPicture(const QImage& picture) {
    picture_ = picture;
    Invalidate();
    if (OnChange) OnChange();
}

void TControlBackground::SetMode(TBackgroundMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    Invalidate();
    if (OnChange) OnChange();
}

const QImage& TControlBackground::WorkBitmap(QSize size, const QColor& fallback) const {
    if (picture_.isNull() || size.isEmpty()) {
        work_ = QImage();
        return work_;
    }
    if (work_.size() == size && workFallback_ == fallback) return work_;
    work_ = QImage(size, QImage::Format_RGB32);
    work_.fill(fallback);
    workFallback_ = fallback;
    QPainter p(&work_);
    if (mode_ == bmStretch) p.drawImage(work_.rect(), picture_);
    else p.drawTiledPixmap(work_.rect(), QPixmap::fromImage(picture_));
    p.end();
    AfterRebuild(work_);
    return work_;
}

void TGutterBackground::SetDividerColors(const QColor& backColor, const QColor& lineColor) {
    if (backColor == backColor_ && lineColor == lineColor_) return;
    backColor_ = backColor;
    lineColor_ = lineColor;
    Invalidate();
}

void TGutterBackground::AfterRebuild(QImage& bitmap) const {
    QPainter p(&bitmap);
    p.fillRect(QRect(bitmap.width() - 3, 0, 1, bitmap.height()), backColor_);
    p.fillRect(QRect(bitmap.width() - 2, 0, 1, bitmap.height()), lineColor_);
}

TMemoRenderer::TMemoRenderer(TMemoView& view, const TMemoPaintInput& input)
    : view_(view), in_(input), props_(*input.Props) {
    defaultLook_.Font = ToQFont(props_.Font);
    defaultLook_.Text = ToQColor(props_.Font.Color);
    defaultLook_.Back = ToQColor(props_.Color);
}

bool TMemoRenderer::AttributesUsed() const {
    const bool colour = props_.Options.Has(moColorSyntax) || props_.Options.Has(moHighlightBrackets) ||
                        in_.HighlightUrls || (in_.Parser && in_.Parser->IsAttributeData());
    return colour && !view_.Source().HoldSyntaxPaint && (in_.Parser || (in_.Styles && in_.Styles->Count() > 0));
}

int TMemoRenderer::StyleForPaint(int style) const {
    // Only URLs are coloured when nothing else asks for colours.
    if (style >= 0 && in_.HighlightUrls && !props_.Options.Has(moColorSyntax) && !props_.Options.Has(moHighlightBrackets) &&
        style != kUrlStyle)
        return 0;
    return style;
}

const TRunLook& TMemoRenderer::StyleLook(int style) {
    const bool attributeData = in_.Parser && in_.Parser->IsAttributeData();
    if (style < 0 || style > (attributeData ? 255 : 63)) return defaultLook_;
    auto& slot = looks_[static_cast<size_t>(style)];
    if (slot) return *slot;
    TRunLook look = defaultLook_;
    // Attribute mode paints its own formats; attribute 12 outside its table is the URL style.
    const bool parserColours = in_.Parser && (props_.Options.Has(moColorSyntax) || attributeData) &&
                               in_.Parser->HasAttrFont(style);
    if (style == 0 && in_.HighlightUrls && !parserColours) {
        slot = look;
        return *slot;
    }
    TParserLook parser;
    if (parserColours) {
        parser.Font = &in_.Parser->GetAttrFont(style);
        TColor back = clNone;
        if (in_.Parser->GetAttrBackColor(style, back)) parser.Back = back;
    }
    static const TTextStyles noStyles;
    const TStyleLook found = LookupTextStyle(in_.Styles ? *in_.Styles : noStyles, style, props_.Font, props_.Color,
                                             parserColours ? &parser : nullptr);
    look.Font = ToQFont(found.Font);
    look.Text = ToQColor(found.Font.Color == clDefault ? props_.Font.Color : found.Font.Color);
    look.Back = ToQColor(found.Back == clNone || found.Back == clDefault ? props_.Color : found.Back);
    look.UpperCase = found.UpperCase;
    slot = look;
    return *slot;
}

void TMemoRenderer::Paint(QPainter& p, QRect clip) {
    const int lh = view_.LineHeight();
    if (props_.UseMonoFont && lh > 0) clip.setTop(clip.top() / lh * lh);
    caretRow_ = view_.TextToDisplay(view_.Source().GetCaretPoint()).Row;
    const int caretLineLength = view_.Source().GetLineDisplayLength(view_.Source().GetCaretLine());
    highlightShown_ = in_.Focused && props_.LineHighlight.Visible() && !view_.Source().HasSelection() &&
                      caretLineLength <= LineHighlightLimit(props_.WordWrap);

    // The strips between the gutter and the text: left indent, line-number column, folding.
    const int gutter = view_.EffectiveGutterWidth();
    const QRect strips = QRect(QPoint(gutter, 0), QPoint(view_.TextLeft() - 1, clip.bottom())).intersected(clip);
    if (!strips.isEmpty()) p.fillRect(strips, defaultLook_.Back);

    if (MemoPicture())
        memoWork_ = in_.MemoBackground->WorkBitmap(QSize(view_.Settings().ClientWidth, view_.Settings().ClientHeight + 1),
                                                   defaultLook_.Back);
    PaintGutter(p, clip);
    PaintLineNumbers(p, clip);
    PaintGutterImages(p, clip);
    PaintFoldStrip(p, clip);
    if (gutter > 0 && in_.OnDrawGutter) {
        const QRect g = QRect(0, 0, gutter, view_.Settings().ClientHeight + 1).intersected(clip);
        if (!g.isEmpty()) {
            bool ignored = false;
            in_.OnDrawGutter(p, g, dsAfterPaint, ignored);
        }
    }
    PaintText(p, clip);
}

void TMemoRenderer::PaintGutter(QPainter& p, const QRect& clip) {
    if (!props_.Options.Has(moDrawGutter)) return;
    const int width = view_.EffectiveGutterWidth();
    const QRect rect = QRect(0, 0, width, view_.Settings().ClientHeight + 1).intersected(clip);
    if (rect.isEmpty()) return;
    bool ownerDraw = false;
    if (in_.OnDrawGutter) in_.OnDrawGutter(p, rect, dsBeforePaint, ownerDraw);
    if (ownerDraw) return;
    if (in_.GutterBackground && in_.GutterBackground->HasPicture()) {
        const QImage& work = in_.GutterBackground->WorkBitmap(QSize(width, view_.Settings().ClientHeight + 1),
                                                              ToQColor(props_.GutterBrush.Color));
        p.drawImage(rect, work, rect);
        return;
    }
    QRect fill = rect;
    fill.setRight(std::min(rect.right(), width - 3));
    if (props_.GutterBrush.Style != bsClear && fill.width() > 0) p.fillRect(fill, ToQColor(props_.GutterBrush.Color));
    p.fillRect(QRect(width - 2, rect.top(), 1, rect.height() + 1), ToQColor(props_.GutterBackColor));
    p.fillRect(QRect(width - 1, rect.top(), 1, rect.height() + 1), ToQColor(props_.GutterLineColor));
}

void TMemoRenderer::PaintLineNumbers(QPainter& p, const QRect& clip) {
    const TCustomMemoSource& model = view_.Source();
    if (!props_.Options.Has(moLineNumbers) || model.GetLineCount() == 0) return;
    const int lh = view_.LineHeight();
    const int digits = std::max(1, view_.LineNumberDigits());
    const int numberWidth = view_.LineNumberWidth();
    const bool ownColumn = view_.LineNumberColumnShown();
    const int gutter = view_.EffectiveGutterWidth();
    int x = 0;
    if (ownColumn) x = gutter + (view_.Settings().UseLeftIndent ? view_.Settings().LeftIndent : 0);
    else if (props_.LineNumAlign == taRightJustify) x = gutter - numberWidth - props_.GutterLineIndent;
    else x = props_.GutterLineIndent;
    // An area within the text (the caret blinking) shows none of them: the text paints it.
    if (clip.left() >= view_.TextLeft()) return;

    p.setFont(defaultLook_.Font);
    p.setPen(ToQColor(props_.LineNumColor));
    const QFontMetrics fm(defaultLook_.Font);
    const int first = view_.RowAtY(clip.top());
    for (int row = first;; ++row) {
        const int top = (row - view_.TopLine()) * lh;
        if (top > clip.bottom()) break;
        const TRowSegment seg = view_.RowSegment(row);
        if (seg.Line >= model.GetLineCount() && row > view_.LastDisplayRow()) {
            if (props_.Options.Has(moLimitLineNumbers)) break;
        }
        std::string text;
        if (seg.FirstOfLine) text = std::to_string(seg.Line + 1);
        if (!text.empty() && static_cast<int>(text.size()) < digits) {
            const std::string pad(static_cast<size_t>(digits) - text.size(), ' ');
            text = props_.LineNumAlign == taLeftJustify ? text + pad : pad + text;
        }
        int maxLen = digits;
        if (in_.OnGetLineNumber) in_.OnGetLineNumber(seg.Line, text, maxLen);
        if (ownColumn) p.fillRect(QRect(x, top, numberWidth, lh), ToQColor(props_.LineNumBackColor));
        const bool exists = seg.Line < model.GetLineCount();
        if (model.GetBookmarkAtLine(seg.Line) != 0) continue;
        if (!exists && props_.Options.Has(moLimitLineNumbers)) continue;
        if (!text.empty()) p.drawText(x, top + fm.ascent(), platform::AnsiToQString(text));
    }
}

void TMemoRenderer::DrawGutterImage(QPainter& p, int index, int& x, int rowTop, int rowHeight) {
    if (!in_.GutterImages || index < 0 || index >= in_.GutterImages->Count()) return;
    const QImage& glyph = in_.GutterImages->GetItem(index).Glyph();
    if (glyph.isNull()) return;
    const int usable = view_.EffectiveGutterWidth() - 3;
    const int height = std::max(1, std::min(glyph.height(), view_.LineHeight() - 1));
    const int width = std::max(1, glyph.width() * height / std::max(1, glyph.height()));
    int left = 0;
    if (props_.GutterImgsAlign == iaLeft) {
        if (x + width + 1 > usable) return;
        left = x;
        x += width + 1;
    } else {
        if (x - width + 1 < 0) return;
        left = x - width - 1;
        x -= width + 1;
    }
    const QRect target(left, rowTop + (rowHeight - height) / 2, width, height);
    p.drawImage(target, glyph);
}

void TMemoRenderer::PaintGutterImages(QPainter& p, const QRect& clip) {
    if (!in_.GutterImages || in_.GutterImages->Count() == 0) return;
    const TCustomMemoSource& model = view_.Source();
    const int lh = view_.LineHeight();
    const int usable = view_.EffectiveGutterWidth() - 3;
    const int startX = props_.GutterImgsAlign == iaLeft ? 1 : usable - 1;
    if (clip.left() >= view_.TextLeft()) return;
    p.save();
    p.setClipRect(QRect(0, 0, std::max(0, usable + 1), view_.Settings().ClientHeight + 1).intersected(clip));
    const int images = std::min(in_.GutterImages->Count(), 16);
    for (int row = view_.RowAtY(clip.top());; ++row) {
        const int top = (row - view_.TopLine()) * lh;
        if (top > clip.bottom()) break;
        const TRowSegment seg = view_.RowSegment(row);
        if (seg.Line >= model.GetLineCount()) break;
        int x = startX;
        if (seg.FirstOfLine)
            for (int i = 0; i < images; ++i)
                if (model.HasGutterImage(seg.Line, i)) DrawGutterImage(p, i, x, top, lh);
        int bookmark = 0;
        if (seg.FirstOfLine && seg.LastOfLine) bookmark = model.GetBookmarkAtLine(seg.Line);
        else bookmark = model.FindBookmarkInRange(seg.Line, seg.FirstOfLine ? 0 : seg.Start,
                                                  seg.LastOfLine ? MaxInt : seg.Start + seg.Length);
        if (bookmark != 0) DrawGutterImage(p, in_.GutterImages->ImageForBookmark(bookmark), x, top, lh);
        if (!seg.FirstOfLine && props_.Options.Has(moDrawWrapBookmark) && in_.WrapImageNumber > 0)
            DrawGutterImage(p, in_.WrapImageNumber, x, top, lh);
    }
    p.restore();
}

void TMemoRenderer::PaintFoldStrip(QPainter& p, const QRect& clip) {
    const TViewSettings& s = view_.Settings();
    const int lh = view_.LineHeight();
    if (!s.Folding || lh <= 0) return;
    const int left = view_.TextLeft() - lh;
    if (clip.right() < left || clip.left() >= view_.TextLeft()) return;
    const int count = view_.Source().GetLineCount();
    // Rows of one line are painted together: the strip spans the line's whole height. A
    // line wrapped into many rows is measured from the break list, not row by row, and
    // its part below the view is left out (its end stays out of sight).
    const long long below = static_cast<long long>(s.ClientHeight) + 2LL * lh;
    for (int row = view_.RowAtY(clip.top());; ++row) {
        const int top = (row - view_.TopLine()) * lh;
        if (top > clip.bottom() || row > view_.LastTextRow()) break;
        const TRowSegment seg = view_.RowSegment(row);
        if (seg.Line >= count) break;
        const long long lastRow = std::min<long long>(
            static_cast<long long>(view_.FirstRowOfLine(seg.Line)) + std::max(view_.RowsOfLine(seg.Line), 1) - 1,
            view_.LastTextRow());
        const long long rows = std::max<long long>(lastRow - row + 1, 1);
        const int height = static_cast<int>(std::min<long long>(rows * lh, below - top));
        PaintFoldLine(p, seg.Line, top, height, seg.FirstOfLine);
        if (rows * lh >= below - top) break;
        row += static_cast<int>(rows) - 1;
    }
}

void TMemoRenderer::PaintFoldLine(QPainter& p, int line, int top, int height, bool firstRowShown) {
    const TCustomMemoSource& model = view_.Source();
    const int lh = view_.LineHeight();
    const int stripLeft = view_.TextLeft() - lh;
    const int width = lh;
    const bool hovered = line >= in_.FoldBlockFirst && line <= in_.FoldBlockLast && in_.FoldBlockFirst >= 0;
    p.fillRect(QRect(stripLeft, top, width, height), hovered ? ToQColor(in_.FoldBlockColor) : defaultLook_.Back);
    const TCollapseOptions co = props_.CollapseOptions;
    const bool lines = co.Has(coPaintCollapseLines);
    const QColor lineColor = ToQColor(props_.CollapseLineColor);
    const TStringItem* item = model.GetLineItem(line);
    if (!item) return;
    const int state = model.GetFoldState(line);
    const int bottom = top + height - 1;
    auto belongs = [&](int l) {
        const TStringItem* it = model.GetLineItem(l);
        return it && (it->HasFlag(lfFoldable) || model.GetFoldState(l) != 2);
    };
    auto visibleAbove = [&]() {
        int l = line - 1;
        while (l >= 0 && !model.IsLineVisible(l)) --l;
        return l;
    };
    auto visibleBelow = [&]() {
        int l = line + 1;
        while (l < model.GetLineCount() && !model.IsLineVisible(l)) ++l;
        return l;
    };
    const bool inside = item->HasFlag(lfFoldable);
    p.save();
    p.setPen(lineColor);
    if (state != 2) {
        const int a = FoldButtonSize(lh);
        const int bl = stripLeft + (width - a) / 2 + 1;
        const int bt = top + (width - a) / 2;
        int below = top;
        if (firstRowShown) {
            const QColor buttonColor = ToQColor(props_.CollapsedButtonColor);
            p.setPen(buttonColor);
            p.drawRect(QRect(bl, bt, a - 1, a - 1));
            const int mid = bt + a / 2;
            p.drawLine(bl + 2, mid, bl + a - 3, mid);
            if (state == 0) p.drawLine(bl + a / 2, bt + 2, bl + a / 2, bt + a - 3);
            p.setPen(lineColor);
            const int cx = bl + a / 2;
            if (lines && a < lh && (belongs(visibleAbove()) || inside)) p.drawLine(cx, top, cx, bt - 1);
            below = bt + a;
        }
        if (lines && (belongs(visibleBelow()) || inside) && below <= bottom) {
            const int cx = bl + a / 2;
            p.drawLine(cx, below, cx, bottom);
        }
    } else if (lines && inside) {
        const int a = FoldButtonSize(lh);
        const int cx = stripLeft + (width - a) / 2 + 1 + a / 2;
        p.drawLine(cx, top, cx, bottom);
        const TStringItem* next = model.GetLineItem(line + 1);
        if (!next || next->FoldLevel == 0 || next->FoldLevel < item->FoldLevel)
            p.drawLine(cx, bottom, stripLeft + width - 1, bottom);
    }
    p.restore();
}

void TMemoRenderer::PaintText(QPainter& p, const QRect& clip) {
    const int left = std::max(clip.left(), view_.TextLeft());
    const QRect textRect(QPoint(left, clip.top()), clip.bottomRight());
    if (textRect.width() <= 0 || clip.right() < view_.TextLeft()) return;
    const int lh = view_.LineHeight();
    p.save();
    p.setClipRect(textRect, Qt::IntersectClip);
    for (int row = view_.RowAtY(textRect.top());; ++row) {
        const int top = (row - view_.TopLine()) * lh;
        if (top > textRect.bottom()) break;
        PaintRow(p, row, textRect);
    }
    p.restore();
}

void TMemoRenderer::DrawLineHighlight(QPainter& p, const QRect& area) {
    // The brush is already the background of the row's runs and rest; only the lines
    // go over the text.
    const TLineHighlight& h = props_.LineHighlight;
    TPen pen = h.Pen();
    static constexpr TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
    pen.Style = styles[h.LineStyle()];
    QPen qpen = ToQPen(pen);
    qpen.setWidth(1);
    p.save();
    p.setPen(qpen);
    const int bottom = area.bottom();
    if (h.Shape() == shDoubleLine) p.drawLine(area.left(), area.top() + pen.Width - 1, area.right(), area.top() + pen.Width - 1);
    p.drawLine(area.left(), bottom, area.right(), bottom);
    if (pen.Width >= 2) {
        if (h.Shape() == shDoubleLine) p.drawLine(area.left(), area.top(), area.right(), area.top());
        p.drawLine(area.left(), bottom - 1, area.right(), bottom - 1);
    }
    p.restore();
}

void TMemoRenderer::DrawLineHighlightIn(QPainter& p, const QRect& row, const QRect& piece) {
    p.save();
    p.setClipRect(piece, Qt::IntersectClip);
    DrawLineHighlight(p, row);
    p.restore();
}

void TMemoRenderer::FillBackground(QPainter& p, const QRect& r, const QColor& back) {
    if (MemoPicture() && back == defaultLook_.Back) p.drawImage(r, memoWork_, r);
    else p.fillRect(r, back);
}

bool TMemoRenderer::CustomDraw(QPainter& p, const QRect& r, int line, int column, const std::string& text,
                               TDrawStates states) {
    bool handled = false;
    if (in_.OnCustomDraw) in_.OnCustomDraw(p, r, line, column, text, states, handled);
    return handled;
}

namespace {
char MarkAt(const std::string& marks, int cell) {
    return static_cast<size_t>(cell) < marks.size() ? marks[static_cast<size_t>(cell)] : '\0';
}
} // namespace

void TMemoRenderer::PaintRow(QPainter& p, int row, const QRect& textRect) {
    TCustomMemoSource& model = view_.Source();
    const TViewSettings& s = view_.Settings();
    const int lh = view_.LineHeight();
    const int cw = view_.CharWidth();
    const int top = (row - view_.TopLine()) * lh;
    const int rightEdge = std::max(textRect.right() + 1, s.ClientWidth);
    TRowSegment seg = view_.RowSegment(row);
    const bool exists = seg.Line < model.GetLineCount() && row <= view_.LastTextRow();
    const bool mono = view_.MonoMode();
    int leftCol = s.WordWrap ? 0 : view_.LeftCol();
    // A long line is read only where the row shows it: the row's own part when wrapped, else
    // the columns from the view's left edge to its right one (in a proportional font, found
    // from the line's kept widths). The row then stands for that part (its columns keep
    // their places in the line).
    const bool windowed = exists && !in_.OnCustomString && cw > 0 &&
                          model.LineStore().RawRef(seg.Line).size() >= TCustomMemoSource::kIndexedLineLength;
    // Where the row's first cell is drawn when a part of an unwrapped line stands for it.
    std::optional<int> partX;
    if (windowed && !s.WordWrap && !mono) {
        const TDisplayLayout::TWidthsHeld held(view_);
        const int lineLength = seg.Length;
        const long long origin = static_cast<long long>(view_.TextLeft()) - static_cast<long long>(leftCol) * cw;
        const int paintRight = std::min(rightEdge, textRect.right() + 1);
        // One character more on the left, for a glyph that reaches into the painted area.
        const int skip = ClampToInt(std::max<long long>(textRect.left() - origin, 0));
        const int from = std::clamp(view_.FitColumns(seg.Line, 0, 0, skip, true).Count - 1, 0, lineLength);
        const long long fromX = origin + view_.ColumnsWidth(seg.Line, 0, from);
        const int room = ClampToInt(std::max<long long>(paintRight - fromX, 0));
        const int to = static_cast<int>(
            std::min<long long>(lineLength, from + static_cast<long long>(view_.FitColumns(seg.Line, from, 0, room, false).Count) + 2));
        seg.Start = from;
        seg.Length = std::max(to - from, 0);
        seg.LastOfLine = to >= lineLength;
        partX = ClampToInt(fromX);
        leftCol = 0;
    }
    if (windowed && !s.WordWrap && mono) {
        const int lineLength = seg.Length;
        const int columns = std::max(0, (s.ClientWidth - view_.TextLeft()) / cw) + 2;
        const int from = std::min(leftCol, lineLength);
        const int to = static_cast<int>(std::min<long long>(lineLength, static_cast<long long>(leftCol) + columns));
        seg.Start = from;
        seg.Length = std::max(to - from, 0);
        seg.LastOfLine = to >= lineLength;
        leftCol -= from;
    }

    // The line's text with its appended symbol, as OnCustomString leaves it; a missing
    // attribute byte is -1.
    auto customise = [&](std::string& text, std::string& colors) {
        if (in_.OnCustomString) in_.OnCustomString(text, colors);
        if (colors.size() < text.size()) colors.resize(text.size(), static_cast<char>(-1));
    };
    // Row text: indent blanks, then the row's part of the line. The last row takes the
    // rest of the line, so a hook that lengthens the text shows all of it.
    std::string cells;
    std::string styles;
    std::string cellMarks;
    if (windowed) {
        // The same cells as below, read for the row's part of the line alone.
        const bool symbols = props_.Options.Has(moDrawSpecialSymbols);
        std::string partText, partStyles, partMarks;
        const int to = seg.LastOfLine ? view_.DisplayLength(seg.Line) : seg.Start + seg.Length;
        view_.DisplayCells(seg.Line, seg.Start, to, symbols ? props_.SpecialSymbols.SpaceChar() : '\0',
                           symbols ? props_.SpecialSymbols.TabChar() : '\0', partText, partStyles, partMarks);
        const bool attributes = AttributesUsed();
        if (!attributes) partStyles.assign(partText.size(), static_cast<char>(-1));
        if (symbols && seg.LastOfLine) {
            partText += props_.SpecialSymbols.EOLString();
            partStyles.append(props_.SpecialSymbols.EOLString().size(), attributes ? '\0' : static_cast<char>(-1));
        }
        cells.assign(static_cast<size_t>(seg.Indent), ' ');
        styles.assign(static_cast<size_t>(seg.Indent), '\0');
        cells += partText;
        styles += partStyles;
        cellMarks.assign(static_cast<size_t>(seg.Indent), '\0');
        cellMarks += partMarks;
    } else if (exists) {
        if (cachedLine_ != seg.Line) {
            cachedLine_ = seg.Line;
            view_.DisplayTextAndStyles(seg.Line, lineText_, lineStyles_, lineMarks_);
            if (props_.Options.Has(moDrawSpecialSymbols)) {
                std::string shown;
                model.GetDisplayLine(seg.Line, true, props_.SpecialSymbols.SpaceChar(), props_.SpecialSymbols.TabChar(), shown);
                if (shown.size() == lineText_.size()) lineText_ = shown;
            }
            const bool attributes = AttributesUsed();
            if (!attributes) lineStyles_.clear();
            if (props_.Options.Has(moDrawSpecialSymbols)) {
                if (attributes) lineStyles_.resize(lineText_.size(), static_cast<char>(-1));
                lineText_ += props_.SpecialSymbols.EOLString();
                if (attributes) lineStyles_.append(props_.SpecialSymbols.EOLString().size(), '\0');
            }
            customise(lineText_, lineStyles_);
        }
        cells.assign(static_cast<size_t>(seg.Indent), ' ');
        styles.assign(static_cast<size_t>(seg.Indent), '\0');
        const size_t from = std::min<size_t>(static_cast<size_t>(seg.Start), lineText_.size());
        const size_t count = seg.LastOfLine ? lineText_.size() - from
                                            : std::min<size_t>(static_cast<size_t>(seg.Length), lineText_.size() - from);
        cells.append(lineText_, from, count);
        styles.append(lineStyles_, from, count);
        cellMarks.assign(static_cast<size_t>(seg.Indent), '\0');
        if (from < lineMarks_.size()) cellMarks.append(lineMarks_, from, std::min(count, lineMarks_.size() - from));
    } else if (props_.Options.Has(moDrawSpecialSymbols) && row == view_.LastTextRow() + 1) {
        cells = props_.SpecialSymbols.EOFString();
        styles.assign(cells.size(), '\0');
        customise(cells, styles);
    }

    // Line style: a marked line starts in that style's look.
    int lineMark = exists ? model.GetLineMark(seg.Line) : 0;
    if (exists && in_.OnLineStyle) in_.OnLineStyle(seg.Line, lineMark);
    const bool lineStyled = lineMark != 0 && in_.Styles && lineMark < in_.Styles->Count();
    TRunLook rowLook = lineStyled ? StyleLook(lineMark) : defaultLook_;
    if (lineStyled) {
        const TTextStyle& st = in_.Styles->GetItem(lineMark);
        rowLook.Font = ToQFont(st.Font());
        rowLook.Text = ToQColor(st.Font().Color);
        rowLook.Back = ToQColor(st.Color());
    }
    if (!in_.Enabled) rowLook.Text = ToQColor(props_.DisabledColor);
    const bool plainRow = lineStyled || !in_.Enabled;

    const bool showSel = in_.Focused || !props_.HideSelection;
    const TRowSelection sel = exists ? view_.RowSelection(seg) : TRowSelection{};
    const TRect found = model.FoundRect();
    const bool highlighted = highlightShown_ && exists && row == caretRow_;
    const QColor highlightBack =
        props_.LineHighlight.Brush().Style != bsClear ? ToQColor(props_.LineHighlight.Brush().Color) : rowLook.Back;
    const QRect rowArea(view_.TextLeft(), top, rightEdge - view_.TextLeft(), lh);
    const bool brackets = (props_.Options.Has(moHighlightBrackets) || in_.OwnBracketPair) &&
                          (in_.Bracket1.X >= 0 || in_.Bracket2.X >= 0);
    const bool attributeData = in_.Parser && in_.Parser->IsAttributeData();

    // Text column of a cell (continuation indent blanks belong to no column).
    auto columnOf = [&](int cell) { return cell < seg.Indent ? -1 : seg.Start + cell - seg.Indent; };
    // `selected` is the model's selection; whether it is shown in colour is showSel.
    auto cellState = [&](int cell, int& style, bool& selected, bool& isFound, bool& isBracket) {
        style = attributeData ? static_cast<unsigned char>(styles[static_cast<size_t>(cell)])
                              : StyleForPaint(static_cast<signed char>(styles[static_cast<size_t>(cell)]));
        selected = cell >= sel.From && cell < sel.To;
        const int column = columnOf(cell);
        isFound = column >= 0 && Inside({column, seg.Line}, found);
        isBracket = brackets && column >= 0 &&
                    (TPoint{column, seg.Line} == in_.Bracket1 || TPoint{column, seg.Line} == in_.Bracket2);
    };

    const int n = static_cast<int>(cells.size());
    int x = partX.value_or(view_.TextLeft());
    int cell = 0;
    // Skip the columns scrolled off to the left.
    if (mono) {
        cell = std::min(leftCol, n);
        x -= std::max(0, leftCol - n) * cw;
        // Cells wholly left of the area being painted are not drawn (one more is, for a
        // glyph that reaches into the area).
        if (cw > 0) {
            const int skip = std::min(std::max(0, (textRect.left() - x) / cw - 1), n - cell);
            cell += skip;
            x += skip * cw;
        }
    } else {
        // The row stands where the caret mapping puts it (the view is scrolled by LeftCol
        // cells of CharWidth); characters wholly left of the painted area are skipped.
        x -= leftCol * cw;
        for (; cell < n; ++cell) {
            const int advance = view_.Metrics().CharAdvance(static_cast<unsigned char>(cells[static_cast<size_t>(cell)]),
                                                            static_cast<signed char>(styles[static_cast<size_t>(cell)]));
            if (x + advance >= textRect.left()) break;
            x += advance;
        }
    }

    QFontMetrics rowMetrics(defaultLook_.Font);
    const int baseline = top + rowMetrics.ascent();
    // Runs end at the right edge of the painted area: a strip uncovered by a sideways
    // scroll shapes and draws its own cells, not the rest of each long line.
    const int drawRight = std::min(rightEdge, textRect.right() + 1);
    auto advanceOf = [&](int c) {
        return mono ? cw
                    : view_.Metrics().CharAdvance(static_cast<unsigned char>(cells[static_cast<size_t>(c)]),
                                                  static_cast<signed char>(styles[static_cast<size_t>(c)]));
    };
    while (cell < n && x < drawRight) {
        int style = 0;
        bool selected = false, isFound = false, isBracket = false;
        cellState(cell, style, selected, isFound, isBracket);
        const TRunLook* look = &StyleLook(style);
        int end = cell + 1;
        int runRight = x + advanceOf(cell);
        while (end < n && end - cell < kMaxRun && runRight < drawRight) {
            int s2 = 0;
            bool sel2 = false, found2 = false, bracket2 = false;
            cellState(end, s2, sel2, found2, bracket2);
            if (sel2 != selected || found2 != isFound || bracket2 != isBracket) break;
            if (MarkAt(cellMarks, end) != MarkAt(cellMarks, cell)) break;
            if (end == seg.Indent) break;  // the indent blanks are never offered to OnCustomDraw
            if (s2 != style && !(StyleLook(s2) == *look)) break;
            runRight += advanceOf(end);
            ++end;
        }
        QString text = platform::AnsiToQString(std::string_view(cells).substr(static_cast<size_t>(cell), static_cast<size_t>(end - cell)));
        if (look->UpperCase) text = text.toUpper();
        int width = 0;
        if (mono) width = (end - cell) * cw;
        else
            for (int c = cell; c < end; ++c)
                width += view_.Metrics().CharAdvance(static_cast<unsigned char>(cells[static_cast<size_t>(c)]),
                                                     static_cast<signed char>(styles[static_cast<size_t>(c)]));
        QFont font = plainRow ? rowLook.Font : look->Font;
        QColor fore = plainRow ? (props_.Options.Has(moColoredLineStyle) ? look->Text : rowLook.Text) : look->Text;
        QColor back = plainRow ? rowLook.Back : look->Back;
        if (isBracket) {
            if (in_.BracketColorUsed) fore = ToQColor(in_.BracketColor);
            if (in_.BracketBack) back = ToQColor(*in_.BracketBack);
            font.setBold(font.bold() || (in_.BracketStyle & fsBold));
            font.setItalic(font.italic() || (in_.BracketStyle & fsItalic));
            font.setUnderline(font.underline() || (in_.BracketStyle & fsUnderline));
        }
        const bool selShown = selected && showSel;
        if (selShown) {
            if (!lineStyled || props_.Options.Has(moDisableInvertedSel)) {
                fore = ToQColor(props_.SelColor);
                back = ToQColor(props_.SelBackColor);
            } else {
                fore = rowLook.Back;
                back = rowLook.Text;
            }
        } else if (highlighted && back == defaultLook_.Back) {
            back = highlightBack;
        }
        if (isFound) {
            fore = ToQColor(props_.MatchColor);
            back = ToQColor(props_.MatchBackColor);
        }
        const QRect runRect(x, top, width, lh);
        p.setFont(font);
        p.setPen(fore);
        p.setBrush(back);
        TDrawStates states{dsText};
        states.Set(dsSelection, selected);
        states.Set(dsMarkedText, isFound);
        const bool offered = in_.OnCustomDraw && cell >= seg.Indent;
        const std::string runText = offered ? cells.substr(static_cast<size_t>(cell), static_cast<size_t>(end - cell)) : std::string();
        const int runColumn = columnOf(cell);
        TDrawStates before = states;
        before.Include(dsBeforePaint);
        const bool drawnByOwner = offered && CustomDraw(p, runRect, seg.Line, runColumn, runText, before);
        if (drawnByOwner && highlighted) DrawLineHighlightIn(p, rowArea, runRect);
        if (!drawnByOwner) {
            // Over a picture: the picture (or the run's own background), the current-line
            // highlight, then the text drawn transparently.
            if (MemoPicture() && back == defaultLook_.Back) {
                FillBackground(p, runRect, back);
                if (highlighted && !selShown && !isFound && props_.LineHighlight.Brush().Style != bsClear)
                    p.fillRect(runRect, highlightBack);
            } else {
                p.fillRect(runRect, back);
            }
            // The highlight's lines lie under the glyphs: an underscore on the row's last
            // pixel line stays visible.
            if (highlighted) DrawLineHighlightIn(p, rowArea, runRect);
            p.setFont(font);
            p.setPen(fore);
            QFont cellFont = font;
            if (mono && FitFontToCells(cellFont, cw)) {
                // Every character on its cell, wherever the run starts: a repaint of part of
                // a line draws the characters where painting the whole line does.
                p.setFont(cellFont);
                p.drawText(x, baseline, text);
            } else if (mono) {
                // A font whose characters do not fill the cells: one character per cell.
                for (int i = 0; i < text.size(); ++i) p.drawText(x + i * cw, baseline, QString(text[i]));
            } else if (!mono && text.size() == end - cell && QFontMetrics(font).horizontalAdvance(text) != width) {
                // Glyphs placed at fractional advances drift from the whole-pixel advances the
                // layout measured: each character at its measured place.
                int cx = x;
                for (int i = 0; i < text.size(); ++i) {
                    p.drawText(cx, baseline, QString(text[i]));
                    cx += view_.Metrics().CharAdvance(static_cast<unsigned char>(cells[static_cast<size_t>(cell + i)]),
                                                      static_cast<signed char>(styles[static_cast<size_t>(cell + i)]));
                }
            } else {
                p.drawText(x, baseline, text);
            }
        }
        if (offered) {
            TDrawStates after = states;
            after.Include(dsAfterPaint);
            CustomDraw(p, runRect, seg.Line, runColumn, runText, after);
        }
        p.setBrush(Qt::NoBrush);
        x += width;
        cell = end;
    }

    // The rest of the row: plain, and selected where the selection goes past the text.
    int selFrom = x, selTo = x;
    if (exists && !sel.Empty() && (sel.PastEnd || sel.To > n) &&
        !(props_.Options.Has(moSelectOnlyText) && model.SelectionType() != stBlockSel)) {
        auto cellX = [&](int c) { return x + (c - std::max(cell, n)) * (mono ? cw : view_.BlankWidth()); };
        selFrom = std::max(x, cellX(std::max(sel.From, n)));
        selTo = sel.PastEnd ? rightEdge : std::max(selFrom, cellX(sel.To));
    }
    const QColor restBack = rowLook.Back;
    const int endColumn = seg.Start + std::max(0, n - seg.Indent);
    auto restPart = [&](int from, int to, bool selectedPart) {
        if (to <= from) return;
        const QRect r(from, top, to - from, lh);
        const bool offered = exists && in_.OnCustomDraw;
        TDrawStates states{dsAfterText};
        states.Set(dsSelection, selectedPart);
        TDrawStates before = states;
        before.Include(dsBeforePaint);
        if (!offered || !CustomDraw(p, r, seg.Line, endColumn, std::string(), before)) {
            const QColor back = selectedPart && showSel ? ToQColor(props_.SelBackColor) : restBack;
            if (back != defaultLook_.Back) p.fillRect(r, back);
            else if (highlighted && props_.LineHighlight.Brush().Style != bsClear) p.fillRect(r, highlightBack);
            else FillBackground(p, r, back);
        }
        if (highlighted) DrawLineHighlightIn(p, rowArea, r);
        if (offered) {
            TDrawStates after = states;
            after.Include(dsAfterPaint);
            CustomDraw(p, r, seg.Line, endColumn, std::string(), after);
        }
    };
    // Text goes on past the painted area: its rest lies outside too.
    if (cell >= n) {
        restPart(x, selFrom, false);
        restPart(selFrom, selTo, true);
        restPart(std::max(x, selTo), rightEdge, false);
    }


    const TLineSeparator& separator = props_.LineSeparator;
    if (separator.Options().Has(moDrawLineSeparator) && (separator.Options().Has(moWrappedLineSeparator) || seg.LastOfLine)) {
        p.setPen(ToQPen(separator.Pen()));
        p.drawLine(view_.TextLeft(), top + lh - 1, rightEdge, top + lh - 1);
    }
    if (props_.Options.Has(moDrawMargin)) {
        const int mx = cw * (props_.MarginPos - view_.LeftCol()) + view_.TextLeft();
        if (mx >= std::max(textRect.left(), view_.TextLeft()) && mx <= textRect.right()) {
            p.setPen(ToQPen(props_.MarginPen));
            p.drawLine(mx, top, mx, top + lh);
        }
    }
    if (exists && props_.Options.Has(moDrawLineBookmarks)) {
        std::vector<const TMemoBookMark*> marks;
        model.ListBookmarksInRange(seg.Line, seg.Start, seg.LastOfLine ? MaxInt : seg.Start + seg.Length, marks);
        p.setPen(QPen(ToQColor(props_.LineBookmarkColor), 1));
        p.setBrush(ToQColor(props_.LineBookmarkColor));
        for (const TMemoBookMark* m : marks) {
            const int bx = view_.TextPosToPixel({m->Column, seg.Line}).X;
            const int a = lh / 4;
            p.drawPolygon(QPolygon({QPoint(bx - a, top + lh - 1), QPoint(bx + a, top + lh - 1), QPoint(bx, top + lh - a - 1)}));
        }
        p.setBrush(Qt::NoBrush);
    }
}

} // namespace editor
