// The control's option names, its property rules and the appearance objects' setters.
#include "editor/view/control_options.h"

#include <algorithm>
#include <array>

namespace editor {

namespace {

// Supplies the option names, the default fonts, one range-checked property setter and the setters
// of three appearance objects. Those setters store the value and end in Changed(), which calls
// OnChange if a handler is set. Setters for options, flags, shapes, strings and characters return
// early on an equal value, while the pen and brush setters and Assign report even when nothing
// differs. Pens pass through LimitedPen on their way in, so a stored pen keeps to the width limit.
constexpr std::array<const char*, kMemoOptionCount> kMemoOptionNames = {
    "moDrawMargin", "moDrawGutter", "moThumbTracking", "moDblClickLine", "moColorSyntax", "moLineNumbers",
    "moOverwriteCaret", "moLeftIndent", "moDisableDrag", "moSelectOnlyText", "moLineNumbersOnGutter",
    "moNotePadCursorStyle", "moBreakWordAtMargin", "moDrawSpecialSymbols", "moDisableRightClickMove",
    "moColoredLineStyle", "moDisableInvertedSel", "moHideInvisibleLines", "moDrawLineBookmarks",
    "moShowScrollHint", "moHighlightBrackets", "moUseReadOnlyColor", "moExtendedSel", "moCenterOnBookmark",
    "moTripleClick", "moLimitLineNumbers", "moSkipSelTextUpdate", "moDrawWrapBookmark", "moWrapWithIndent"};

// Works on its own copy, so the caller's pen keeps its width. Only the upper end is limited: width
// 5 becomes 2, while 0 stays 0.
TPen LimitedPen(TPen pen) {
    pen.Width = std::min(pen.Width, kMaxSeparatorPenWidth);
    return pen;
}

} // namespace

// The enum value is the index into the name table, so the table must keep the order of
// TMemoOption. A value cast from outside the enum gives "" instead of a read past the table.
const char* MemoOptionName(TMemoOption option) {
    const int i = static_cast<int>(option);
    return i >= 0 && i < kMemoOptionCount ? kMemoOptionNames[static_cast<size_t>(i)] : "";
}

TFont DefaultMemoFont() {
    TFont font;
    font.Name = "Courier New";
    font.SetSize(10);
    font.Color = clBlack;
    return font;
}

TFont TMemoProperties::DefaultTemplateFont() {
    TFont font;
    font.Name = "Consolas";
    font.SetSize(8);
    return font;
}

// A bad value is dropped, not clamped: with 512 stored, 10000 leaves 512, while 40 and 9999 are
// both accepted.
void TMemoProperties::SetHorzMaxPos(int value) {
    if (value < 40 || value > 9999) return;
    horzMaxPos_ = value;
}

// ---- line separator

void TLineSeparator::Changed() {
    if (OnChange) OnChange();
}

void TLineSeparator::SetOptions(TSeparatorOptions value) {
    if (value == options_) return;
    options_ = value;
    Changed();
}

void TLineSeparator::SetPen(const TPen& value) {
    pen_ = LimitedPen(value);
    Changed();
}

// Writes the fields directly so that OnChange fires once for the whole copy. The handler itself is
// not copied; the target keeps its own.
void TLineSeparator::Assign(const TLineSeparator& source) {
    options_ = source.options_;
    pen_ = LimitedPen(source.pen_);
    Changed();
}

// ---- line highlight

void TLineHighlight::Changed() {
    if (OnChange) OnChange();
}

void TLineHighlight::SetPen(const TPen& value) {
    pen_ = LimitedPen(value);
    Changed();
}

void TLineHighlight::SetBrush(const TBrush& value) {
    brush_ = value;
    Changed();
}

void TLineHighlight::SetVisible(bool value) {
    if (value == visible_) return;
    visible_ = value;
    Changed();
}

void TLineHighlight::SetShape(TShapeHighlightType value) {
    if (value == shape_) return;
    shape_ = value;
    Changed();
}

void TLineHighlight::SetLineStyle(TShapeLineStyle value) {
    if (value == lineStyle_) return;
    lineStyle_ = value;
    Changed();
}

// Limits the pen again and reports once, after all the copied fields are in place, so a handler
// never sees a half-copied object.
void TLineHighlight::Assign(const TLineHighlight& source) {
    visible_ = source.visible_;
    pen_ = LimitedPen(source.pen_);
    brush_ = source.brush_;
    lineStyle_ = source.lineStyle_;
    Changed();
}

// ---- special symbols

void TSpecialSymbols::Changed() {
    if (OnChange) OnChange();
}

void TSpecialSymbols::SetEOLString(const foundation::AnsiString& value) {
    if (value == eol_) return;
    eol_ = value;
    Changed();
}

void TSpecialSymbols::SetEOFString(const foundation::AnsiString& value) {
    if (value == eof_) return;
    eof_ = value;
    Changed();
}

void TSpecialSymbols::SetSpaceChar(char value) {
    if (value == space_) return;
    space_ = value;
    Changed();
}

void TSpecialSymbols::SetTabChar(char value) {
    if (value == tab_) return;
    tab_ = value;
    Changed();
}

void TSpecialSymbols::Assign(const TSpecialSymbols& source) {
    eol_ = source.eol_;
    eof_ = source.eof_;
    space_ = source.space_;
    tab_ = source.tab_;
    Changed();
}

} // namespace editor
