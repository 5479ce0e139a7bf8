// Text styles and their collection: the style setters' side effects on the owning control,
// the 25 default styles, update brackets, and the style lookup of painting.
#include "editor/syntax/text_styles.h"
#include "editor/syntax/ascii_case.h"

#include <algorithm>

namespace editor {

namespace {


// One row of the default table. ResetDefaults applies rows in table order, so a row's position
// becomes the index under which LookupTextStyle finds the style: attribute 2 gives "Comment".
// Inserting a row in the middle would renumber every style after it.
struct DefaultStyle {
    const char* name;
    TColor fontColor;
    TColor background;  // clWindow for "the control's colour"
    TFontStyles fontStyle;
    TUpdateMemoColors update;
    bool useMemoColor;
};

// The order fixes the meaning of the attribute numbers.
constexpr DefaultStyle kDefaultStyles[kDefaultStyleCount] = {
    {"Whitespace", clBlack, clWindow, 0, mcNone, true},
    {"String", clMaroon, clWindow, 0, mcNone, true},
    {"Comment", clGray, clWindow, fsItalic, mcNone, true},
    {"Identifier", clBlack, clWindow, 0, mcNone, true},
    {"Integer", clGreen, clWindow, 0, mcNone, true},
    {"Float", clGreen, clWindow, 0, mcNone, true},
    {"Reserved words", clBlue, clWindow, fsBold, mcNone, true},
    {"Delimiters", clBlack, clWindow, 0, mcNone, true},
    {"Defines", clGreen, clWindow, 0, mcNone, true},
    {"Assembler", clGreen, clWindow, 0, mcNone, true},
    {"Html tags", clBlue, clWindow, 0, mcNone, true},
    {"Html params", clBlue, clWindow, 0, mcNone, true},
    {"Url", clBlue, clWindow, fsUnderline, mcNone, true},
    {"BreakPoint", clWindow, clRed, 0, mcNone, false},
    {"Error line", clWindow, clMaroon, 0, mcNone, false},
    {"Marked Block", clWhite, clNavy, 0, mcSelection, false},
    {"Search Match", clLime, clBlack, 0, mcSearchMatch, false},
    {"Emphasis", clBlack, clWindow, fsBold, mcNone, true},
    {"System Variable", clBlue, clWindow, 0, mcNone, true},
    {"Script Whitespace", clTeal, clWindow, 0, mcNone, true},
    {"Script Delimiters", clBlack, clWindow, 0, mcNone, true},
    {"Script Comment", clGray, clWindow, fsItalic, mcNone, true},
    {"Script String", clMaroon, clWindow, 0, mcNone, true},
    {"Script Number", clBlue, clWindow, 0, mcNone, true},
    {"Script ResWord", clBlack, clWindow, fsBold, mcNone, true},
};

} // namespace

// ---- one style

TTextStyle::TTextStyle(TTextStyles& collection) : collection_(collection) {
    // Both calls read the owner through collection_, so that reference has to be bound first. They
    // leave the style following the control's colour and font until a setter detaches it.
    TakeOwnerColor();
    TakeOwnerFont();
}

// Searches by address, so the result is valid only until the collection changes; -1 while the
// style is not yet in the list, as during its construction.
int TTextStyle::Index() const { return collection_.IndexOf(*this); }

void TTextStyle::SetName(const foundation::AnsiString& value) {
    if (value == name_) return;
    name_ = value;
    collection_.ItemChanged();
}

// A new colour detaches the style from the control's colour. Setting the present colour returns
// early and leaves useMemoColor_ as it was.
void TTextStyle::SetColor(TColor value) {
    if (value == color_) return;
    color_ = value;
    useMemoColor_ = false;
    ApplyControlColors();
    collection_.ItemChanged();
}

// Unlike the two setters below, this one does not compare, so even an equal font detaches the
// style from the control's font and notifies.
void TTextStyle::SetFont(const TFont& value) {
    font_ = value;
    FontChanged();
}

void TTextStyle::SetFontColor(TColor value) {
    if (value == font_.Color) return;
    font_.Color = value;
    FontChanged();
}

void TTextStyle::SetFontStyle(TFontStyles value) {
    if (value == font_.Style) return;
    font_.Style = value;
    FontChanged();
}

// Shared tail of the font setters. The recolour is requested only while the owner is not in
// fixed-pitch mode.
void TTextStyle::FontChanged() {
    useMemoFont_ = false;
    ApplyControlColors();
    collection_.ItemChanged();
    TTextStylesOwner* owner = collection_.Owner();
    if (owner && !owner->StylesFixedPitch()) collection_.RequestRecolour();
}

void TTextStyle::SetUpdateMemoColors(TUpdateMemoColors value) {
    if (value == updateMemoColors_) return;
    updateMemoColors_ = value;
    ApplyControlColors();
}

void TTextStyle::SetUseMemoColor(bool value) {
    // A style that pushes its colours to the control (any mode but mcNone) may not also take them
    // from it, so switching on is refused. Switching off keeps the colour last taken.
    if (value == useMemoColor_ || (value && updateMemoColors_ != mcNone)) return;
    if (value) TakeOwnerColor();
    else useMemoColor_ = false;
    collection_.ItemChanged();
}

void TTextStyle::SetUseMemoFont(bool value) {
    if (value == useMemoFont_ || (value && updateMemoColors_ != mcNone)) return;
    if (value) TakeOwnerFont();
    else useMemoFont_ = false;
    collection_.ItemChanged();
}

void TTextStyle::SetUpperCase(bool value) {
    if (value == upperCase_) return;
    upperCase_ = value;
    collection_.RequestRecolour();
    collection_.ItemChanged();
}

// Copies the fields directly instead of through the setters, which would clear the memo flags and
// notify for each field. Values that follow the control are then taken again from this
// collection's owner, which may differ from the source's.
void TTextStyle::Assign(const TTextStyle& source) {
    name_ = source.name_;
    color_ = source.color_;
    font_ = source.font_;
    updateMemoColors_ = source.updateMemoColors_;
    useMemoColor_ = source.useMemoColor_;
    useMemoFont_ = source.useMemoFont_;
    upperCase_ = source.upperCase_;
    if (useMemoColor_) TakeOwnerColor();
    if (useMemoFont_) TakeOwnerFont();
    ApplyControlColors();
    collection_.ItemChanged();
}

// Without an owner the colour falls back to clWindow; the flag is set either way.
void TTextStyle::TakeOwnerColor() {
    if (const TTextStylesOwner* owner = collection_.Owner()) {
        if (owner->StylesOwnerColor() != color_) color_ = owner->StylesOwnerColor();
    } else {
        color_ = clWindow;
    }
    useMemoColor_ = true;
}

void TTextStyle::TakeOwnerFont() {
    if (const TTextStylesOwner* owner = collection_.Owner()) {
        // As designed: only a font that differs in both name and size is replaced.
        const TFont& memoFont = owner->StylesOwnerFont();
        // With "Courier New" at -13, an owner font "Arial" at -13 changes nothing, while "Arial"
        // at -16 replaces the whole font, colour and style included.
        if (font_.Name != memoFont.Name && font_.Height != memoFont.Height) font_ = memoFont;
    }
    useMemoFont_ = true;
}

void TTextStyle::ApplyControlColors() {
    if (TTextStylesOwner* owner = collection_.Owner(); owner && updateMemoColors_ != mcNone)
        owner->ApplyStyleColors(updateMemoColors_, font_.Color, color_);
}

// ---- the collection

TTextStyles::TTextStyles(TTextStylesOwner* owner) : owner_(owner) {}

// The list holds pointers, so the returned reference survives later additions; it ends when the
// style is deleted or the list cleared.
TTextStyle& TTextStyles::Add() {
    items_.push_back(std::make_unique<TTextStyle>(*this));
    ItemChanged();
    return *items_.back();
}

// Later styles move down by one, and with them the attribute numbers they answer to.
void TTextStyles::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    items_.erase(items_.begin() + index);
    ItemChanged();
}

void TTextStyles::Clear() {
    if (items_.empty()) return;
    items_.clear();
    ItemChanged();
}

TTextStyle* TTextStyles::Find(std::string_view name) {
    for (auto& item : items_)
        if (EqualsIgnoringAsciiCase(item->Name(), name)) return item.get();
    return nullptr;
}

int TTextStyles::IndexOf(const TTextStyle& style) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == &style) return static_cast<int>(i);
    return -1;
}

void TTextStyles::Assign(const TTextStyles& source) {
    // Without this check, self-assignment would clear the very list it is about to copy.
    if (&source == this) return;
    BeginUpdate();
    try {
        items_.clear();
        for (const auto& item : source.items_) Add().Assign(*item);
    } catch (...) {
        // Closes the bracket on failure too, or notifications would stay suppressed for good. The
        // styles copied so far remain.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TTextStyles::EndUpdate() {
    // Only the outermost call goes on: a count of 2 drops to 1 and returns. A call without an open
    // update is ignored.
    if (updateCount_ == 0 || --updateCount_ > 0) return;
    const bool recolour = recolourPending_;
    // Reset before the owner is called, so that an update begun inside the callback starts with no
    // request pending.
    recolourPending_ = false;
    if (owner_) owner_->StylesUpdateEnded(recolour);
    if (OnChange) OnChange();
}

// Nothing is remembered during an update, because EndUpdate raises OnChange in any case.
void TTextStyles::ItemChanged() {
    if (updateCount_ == 0 && OnChange) OnChange();
}

void TTextStyles::RequestRecolour() {
    if (updateCount_ > 0) {
        recolourPending_ = true;
        return;
    }
    if (owner_) owner_->StylesRecolour();
}

void TTextStyles::ResetDefaults() {
    BeginUpdate();
    items_.clear();
    for (const DefaultStyle& d : kDefaultStyles) {
        TTextStyle& style = Add();
        style.SetColor(d.background);
        style.SetName(d.name);
        style.SetFontColor(d.fontColor);
        style.SetFontStyle(d.fontStyle);
        // Must follow SetColor, which clears the flag. For "Whitespace" with a clSilver control,
        // clWindow is set first and then replaced by clSilver.
        style.SetUseMemoColor(d.useMemoColor);
        style.SetUseMemoFont(false);
        // Comes last because SetUseMemoColor refuses true once a mode is set, and the owner should
        // receive final colours: "Marked Block" hands over clWhite on clNavy.
        style.SetUpdateMemoColors(d.update);
    }
    // The end of the update lets the owner recompute its fixed-pitch mode.
    EndUpdate();
}

// Raises no notification and requests no recolour; that is left to the caller.
void TTextStyles::Refresh() {
    for (auto& item : items_) {
        TTextStyle& style = *item;
        if (style.useMemoColor_) style.TakeOwnerColor();
        if (style.useMemoFont_) style.TakeOwnerFont();
        if (owner_) {
            const TFont& memoFont = owner_->StylesOwnerFont();
            // Name and height follow the control for every style, even one with useMemoFont_ off;
            // its colour and font style are kept.
            style.font_.Name = memoFont.Name;
            style.font_.Height = memoFont.Height;
        }
    }
}

// Returns -1 for an empty collection.
int TTextStyles::WidestStyleFont(const std::function<int(const TFont&)>& averageCharWidth) const {
    int widest = -1;
    for (const auto& item : items_) widest = std::max(widest, averageCharWidth(item->Font()));
    return widest;
}

int TTextStyles::TallestStyleFont(const std::function<int(const TFont&)>& textHeightOfWg) const {
    int tallest = -1;
    for (const auto& item : items_) tallest = std::max(tallest, textHeightOfWg(item->Font()));
    return tallest;
}

// ---- lookup

TStyleLook LookupTextStyle(const TTextStyles& styles, int attribute, const TFont& controlFont, TColor controlColor,
                           const TParserLook* parser) {
    const bool inRange = attribute >= 0 && attribute < styles.Count();
    TStyleLook look;
    // A parser font wins over the style's, and upper case is then not taken from the style. With
    // no parser, attribute 30 among 25 styles gets the control's font and colour.
    if (parser && parser->Font) {
        look.Font = *parser->Font;
    } else if (inRange) {
        look.Font = styles.GetItem(attribute).Font();
        look.UpperCase = styles.GetItem(attribute).UpperCase();
    } else {
        look.Font = controlFont;
    }
    // Once a parser look is given, the style's own background is not consulted, even if the font
    // came from the style; clNone lets the control's colour show.
    if (parser) look.Back = parser->Back == clNone ? controlColor : parser->Back;
    else look.Back = inRange ? styles.GetItem(attribute).Color() : controlColor;
    return look;
}

} // namespace editor
