// The shared editor options: defaults, setters that report changes, the values in the
// settings store, the broadcast list, and the copy into a control.
#include "editor/view/env_options.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "editor/syntax/color_styles_file.h"
#include "editor/keys/key_bindings.h"
#include "foundation/settings_store.h"

namespace editor {

namespace {

using foundation::AnsiString;

// The broadcast list. Members are only ever called while they are in it.
std::vector<TMemoEnvSubscription*>& BroadcastList() {
    // Built at the first call, so a subscription constructed during static initialization finds a
    // live list. The pointers are not owned: each subscription adds itself in its constructor and
    // takes itself out in its destructor.
    static std::vector<TMemoEnvSubscription*> list;
    return list;
}

TColorStylesFileQuery& FileQuery() {
    static TColorStylesFileQuery query;
    return query;
}

// The position of a name is the numeric value of its enumerator, because the index read from the
// store is cast straight to TPenStyle. Moving a name without the same change in the enum would map
// it to another style. The lists below follow the same rule, except kFontStyles.
const std::vector<std::string_view> kPenStyles = {"psSolid", "psDash", "psDot", "psDashDot",
                                                  "psDashDotDot", "psClear", "psInsideFrame"};
const std::vector<std::string_view> kBrushStyles = {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                                    "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
const std::vector<std::string_view> kShapes = {"shDoubleLine", "shSingleLine"};
const std::vector<std::string_view> kLineStyles = {"shltSolid", "shltDash", "shltDot", "shltDashDot", "shltDashDotDot"};
// The position here is a bit number, not the flag's value: index 2 becomes 1u << 2 = 4 when
// BracesStyle is loaded, and StyleBitIndex turns 4 back into 2 for saving.
const std::vector<std::string_view> kFontStyles = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
const std::vector<std::string_view> kPitches = {"fpDefault", "fpVariable", "fpFixed"};

// One set bit per option, so a stored number cannot bring in bits that have no option; a count of
// 5 would give 0x1F. The count must stay below 32, since shifting a 32-bit value by 32 is
// undefined.
constexpr uint32_t kMemoOptionMask = (uint32_t{1} << kMemoOptionCount) - 1;
constexpr uint32_t kSeparatorOptionMask = 3;

// Limits the upper end alone, on a copy, so the caller's pen keeps its width. Negative widths from
// the store are caught in ReadPen.
TPen EnvOptionsLimitedPen(TPen pen) {
    pen.Width = std::min(pen.Width, kMaxSeparatorPenWidth);
    return pen;
}

// Nested groups come from calling this on its own result: "LineHighlight" and then "Pen" give a
// path ending in LineHighlight\Pen.
std::string Sub(const std::string& section, const char* name) { return section + "\\" + name; }

// Each field falls back to def on its own. Callers pass the current pen as def, so a store that
// holds just a colour changes the colour and leaves the rest.
TPen ReadPen(const std::string& section, const TPen& def) {
    TPen pen;
    pen.Color = foundation::ReadSettingColor(section, "Color", def.Color);
    pen.Style = static_cast<TPenStyle>(foundation::ReadSettingEnum(section, "Style", kPenStyles, def.Style));
    pen.Width = std::max(foundation::ReadSettingInteger(section, "Width", def.Width), 0);
    return pen;
}

void WritePen(const std::string& section, const TPen& pen) {
    foundation::WriteSettingColor(section, "Color", pen.Color);
    foundation::WriteSettingEnum(section, "Style", kPenStyles, pen.Style);
    foundation::WriteSettingInteger(section, "Width", pen.Width);
}

TBrush ReadBrush(const std::string& section, const TBrush& def) {
    TBrush brush;
    brush.Color = foundation::ReadSettingColor(section, "Color", def.Color);
    brush.Style = static_cast<TBrushStyle>(foundation::ReadSettingEnum(section, "Style", kBrushStyles, def.Style));
    return brush;
}

void WriteBrush(const std::string& section, const TBrush& brush) {
    foundation::WriteSettingColor(section, "Color", brush.Color);
    foundation::WriteSettingEnum(section, "Style", kBrushStyles, brush.Style);
}

TFont ReadFont(const std::string& section, const TFont& def) {
    TFont font;
    font.Charset = foundation::ReadSettingInteger(section, "Charset", def.Charset) & 0xFF;
    font.Color = foundation::ReadSettingColor(section, "Color", def.Color);
    font.Height = foundation::ReadSettingInteger(section, "Height", def.Height);
    font.Name = foundation::ReadSettingString(section, "Name", def.Name);
    font.Pitch = static_cast<TFontPitch>(
        foundation::ReadSettingEnum(section, "Pitch", kPitches, static_cast<int>(def.Pitch)));
    // Keeps the four style bits, one for each name in kFontStyles: a stored 19 (binary 10011)
    // reads as 3.
    font.Style = static_cast<TFontStyles>(foundation::ReadSettingInteger(section, "Style", static_cast<int>(def.Style))) & 0xF;
    return font;
}

void WriteFont(const std::string& section, const TFont& font) {
    foundation::WriteSettingInteger(section, "Charset", font.Charset);
    foundation::WriteSettingColor(section, "Color", font.Color);
    foundation::WriteSettingInteger(section, "Height", font.Height);
    foundation::WriteSettingString(section, "Name", font.Name);
    foundation::WriteSettingEnum(section, "Pitch", kPitches, static_cast<int>(font.Pitch));
    foundation::WriteSettingInteger(section, "Style", static_cast<int>(font.Style));
}

// Finds the one bit that is set: 8 gives 3. A value with no bit or with several matches nothing
// and gives 0, so the result is a valid index into kFontStyles.
int StyleBitIndex(TFontStyle style) {
    for (int k = 0; k < 4; ++k)
        if (static_cast<unsigned>(style) == (1u << k)) return k;
    return 0;
}

} // namespace

// ---- the options object

TMemoEnvOptions::TMemoEnvOptions() : TOptionExt("CodeEdit"), textStyles_(nullptr) {
    InstallHandlers();
    ResetDefaults();
}

// The handlers are made anew because they capture this; copied ones would report to the other
// object. The section key is taken over, so a copy loads and saves in the same place.
TMemoEnvOptions::TMemoEnvOptions(const TMemoEnvOptions& other) : TOptionExt(other.Key()), textStyles_(nullptr) {
    InstallHandlers();
    CopyFrom(other);
}

// The section key is not assigned: the target goes on loading and saving under its own.
// Self-assignment returns without a report; any other assignment reports after all fields are in,
// even when the values were equal.
TMemoEnvOptions& TMemoEnvOptions::operator=(const TMemoEnvOptions& other) {
    if (this == &other) return *this;
    BeginUpdate();
    CopyFrom(other);
    Changed();
    EndUpdate();
    return *this;
}

// Writes the fields directly and does not call Changed(), so the caller decides whether the copy
// is reported: operator= does so, the copy constructor does not.
void TMemoEnvOptions::CopyFrom(const TMemoEnvOptions& other) {
    options_ = other.options_;
    keyMapping_ = other.keyMapping_;
    marginPos_ = other.marginPos_;
    gutterWidth_ = other.gutterWidth_;
    gutterBrush_ = other.gutterBrush_;
    marginPen_ = other.marginPen_;
    // Field copies: the sub-objects' own Assign leaves the highlight's shape behind.
    const bool wasResetting = resetting_;
    // With the flag up, SubObjectChanged drops what the Assign calls report, so no listener sees a
    // half-copied object. Afterwards the earlier value is put back, not false, so a caller that
    // had already raised the flag keeps it raised.
    resetting_ = true;
    lineSeparator_.Assign(other.lineSeparator_);
    lineHighlight_.Assign(other.lineHighlight_);
    lineHighlight_.SetShape(other.lineHighlight_.Shape());
    specialSymbols_.Assign(other.specialSymbols_);
    textStyles_.Assign(other.textStyles_);
    resetting_ = wasResetting;
    font_ = other.font_;
    color_ = other.color_;
    useMonoFont_ = other.useMonoFont_;
    readOnlyColor_ = other.readOnlyColor_;
    colorSchema_ = other.colorSchema_;
    bracesColor_ = other.bracesColor_;
    bracesStyle_ = other.bracesStyle_;
}

void TMemoEnvOptions::InstallHandlers() {
    lineSeparator_.OnChange = [this] { SubObjectChanged(); };
    lineHighlight_.OnChange = [this] { SubObjectChanged(); };
    specialSymbols_.OnChange = [this] { SubObjectChanged(); };
    textStyles_.OnChange = [this] { SubObjectChanged(); };
}

// Edits made through the mutable accessors, such as LineHighlight().SetPen, arrive here. While
// resetting_ is up they are dropped, not kept for later, so code that raises the flag must call
// Changed() itself if the change is to be reported.
void TMemoEnvOptions::SubObjectChanged() {
    if (!resetting_) Changed();
}

// An equal value returns before Changed(), so writing back the current value causes no broadcast.
// The setters for strings, numbers, colours and flags share this rule.
void TMemoEnvOptions::SetOptions(TMemoOptions value) {
    if (value == options_) return;
    options_ = value;
    Changed();
}

void TMemoEnvOptions::SetKeyMapping(const AnsiString& value) {
    if (value == keyMapping_) return;
    keyMapping_ = value;
    Changed();
}

void TMemoEnvOptions::SetMarginPos(int value) {
    if (value == marginPos_) return;
    marginPos_ = value;
    Changed();
}

void TMemoEnvOptions::SetGutterWidth(int value) {
    if (value == gutterWidth_) return;
    gutterWidth_ = value;
    Changed();
}

// No comparison here: a call reports a change even when the brush is the same. The setters for the
// pen, the font and the sub-objects do likewise.
void TMemoEnvOptions::SetGutterBrush(const TBrush& value) {
    gutterBrush_ = value;
    Changed();
}

void TMemoEnvOptions::SetMarginPen(const TPen& value) {
    marginPen_ = EnvOptionsLimitedPen(value);
    Changed();
}

// The flag mutes whatever Assign reports on the way, and the one Changed() after it stands for the
// whole assignment. SetTextStyles and SetSpecialSymbols work the same way.
void TMemoEnvOptions::SetLineSeparator(const TLineSeparator& value) {
    const bool wasResetting = resetting_;
    resetting_ = true;
    lineSeparator_.Assign(value);
    resetting_ = wasResetting;
    Changed();
}

void TMemoEnvOptions::SetLineHighlight(const TLineHighlight& value) {
    const bool wasResetting = resetting_;
    resetting_ = true;
    // Leaves the shape of the highlight as it was; CopyFrom has to set it separately.
    lineHighlight_.Assign(value);
    resetting_ = wasResetting;
    Changed();
}

void TMemoEnvOptions::SetFont(const TFont& value) {
    font_ = value;
    Changed();
}

void TMemoEnvOptions::SetTextStyles(const TTextStyles& value) {
    const bool wasResetting = resetting_;
    resetting_ = true;
    textStyles_.Assign(value);
    resetting_ = wasResetting;
    Changed();
}

void TMemoEnvOptions::SetColor(TColor value) {
    if (value == color_) return;
    color_ = value;
    Changed();
}

void TMemoEnvOptions::SetUseMonoFont(bool value) {
    if (value == useMonoFont_) return;
    useMonoFont_ = value;
    Changed();
}

void TMemoEnvOptions::SetReadOnlyColor(TColor value) {
    if (value == readOnlyColor_) return;
    readOnlyColor_ = value;
    Changed();
}

void TMemoEnvOptions::SetSpecialSymbols(const TSpecialSymbols& value) {
    const bool wasResetting = resetting_;
    resetting_ = true;
    specialSymbols_.Assign(value);
    resetting_ = wasResetting;
    Changed();
}

void TMemoEnvOptions::SetColorSchema(const AnsiString& value) {
    if (value == colorSchema_) return;
    colorSchema_ = value;
    Changed();
}

void TMemoEnvOptions::SetBracesColor(TColor value) {
    if (value == bracesColor_) return;
    bracesColor_ = value;
    Changed();
}

void TMemoEnvOptions::SetBracesStyle(TFontStyle value) {
    if (value == bracesStyle_) return;
    bracesStyle_ = value;
    Changed();
}

void TMemoEnvOptions::ResetDefaults() {
    const bool wasResetting = resetting_;
    resetting_ = true;
    // The plain setters below call Changed() when a value differs. The open update gathers those
    // calls, while resetting_ mutes the sub-objects.
    BeginUpdate();
    SetOptions({moDrawMargin, moDrawGutter, moThumbTracking, moColorSyntax, moDrawWrapBookmark});
    SetKeyMapping("Default");
    SetMarginPos(80);
    SetGutterWidth(32);
    SetGutterBrush({syscolor::clBtnFace, bsSolid});
    SetMarginPen({syscolor::clGrayText, psSolid, 1});
    lineSeparator_.SetPen({syscolor::clGrayText, psSolid, 1});
    lineSeparator_.SetOptions({});
    lineHighlight_.SetPen({syscolor::clGrayText, psSolid, 1});
    lineHighlight_.SetBrush({syscolor::clBtnFace, bsSolid});
    lineHighlight_.SetLineStyle(shltDot);
    SetFont(DefaultMemoFont());
    textStyles_.ResetDefaults();
    SetColor(clWindow);
    SetUseMonoFont(true);
    SetReadOnlyColor(clWindow);
    specialSymbols_.SetEOLString("\xB6");
    specialSymbols_.SetEOFString("_");
    specialSymbols_.SetSpaceChar('\0');
    specialSymbols_.SetTabChar('\0');
    SetColorSchema("");
    SetBracesColor(syscolor::clHighlight);
    SetBracesStyle(fsBold);
    Changed();
    // The flag goes back before the update closes, because listeners can run from there: an edit
    // one of them makes to a sub-object would otherwise be dropped.
    resetting_ = wasResetting;
    EndUpdate();
}

// Each read passes the current value as its default, so an absent entry keeps what the object
// holds. On a fresh object those are the values of ResetDefaults, which is how GetMemoEnvOptions
// lays the store over them.
void TMemoEnvOptions::LoadFromSettings() {
    const std::string& s = Key();
    namespace fs = foundation;
    BeginUpdate();
    const bool wasResetting = resetting_;
    resetting_ = true;
    options_ = TMemoOptions::FromBits(
        static_cast<uint32_t>(fs::ReadSettingInteger(s, "Options", static_cast<int>(options_.Bits()))) & kMemoOptionMask);
    keyMapping_ = fs::ReadSettingString(s, "KeyMapping", keyMapping_);
    marginPos_ = std::max(fs::ReadSettingInteger(s, "MarginPos", marginPos_), 0);
    gutterWidth_ = std::max(fs::ReadSettingInteger(s, "GutterWidth", gutterWidth_), 0);
    color_ = fs::ReadSettingColor(s, "Color", color_);
    useMonoFont_ = fs::ReadSettingBool(s, "UseMonoFont", useMonoFont_);
    readOnlyColor_ = fs::ReadSettingColor(s, "ReadOnlyColor", readOnlyColor_);
    colorSchema_ = fs::ReadSettingString(s, "ColorSchema", colorSchema_);
    bracesColor_ = fs::ReadSettingColor(s, "BracesColor", bracesColor_);
    bracesStyle_ = static_cast<TFontStyle>(1u << fs::ReadSettingEnum(s, "BracesStyle", kFontStyles, StyleBitIndex(bracesStyle_)));
    gutterBrush_ = ReadBrush(Sub(s, "GutterBrush"), gutterBrush_);
    marginPen_ = EnvOptionsLimitedPen(ReadPen(Sub(s, "MarginPen"), marginPen_));
    const std::string separator = Sub(s, "LineSeparator");
    lineSeparator_.SetOptions(TSeparatorOptions::FromBits(
        static_cast<uint32_t>(fs::ReadSettingInteger(separator, "Options", static_cast<int>(lineSeparator_.Options().Bits()))) &
        kSeparatorOptionMask));
    lineSeparator_.SetPen(ReadPen(Sub(separator, "Pen"), lineSeparator_.Pen()));
    const std::string highlight = Sub(s, "LineHighlight");
    lineHighlight_.SetVisible(fs::ReadSettingBool(highlight, "Visible", lineHighlight_.Visible()));
    lineHighlight_.SetShape(static_cast<TShapeHighlightType>(fs::ReadSettingEnum(highlight, "Shape", kShapes, lineHighlight_.Shape())));
    lineHighlight_.SetLineStyle(
        static_cast<TShapeLineStyle>(fs::ReadSettingEnum(highlight, "LineStyle", kLineStyles, lineHighlight_.LineStyle())));
    lineHighlight_.SetPen(ReadPen(Sub(highlight, "Pen"), lineHighlight_.Pen()));
    lineHighlight_.SetBrush(ReadBrush(Sub(highlight, "Brush"), lineHighlight_.Brush()));
    font_ = ReadFont(Sub(s, "Font"), font_);
    const std::string symbols = Sub(s, "SpecialSymbols");
    specialSymbols_.SetEOLString(fs::ReadSettingString(symbols, "EOLString", specialSymbols_.EOLString()));
    specialSymbols_.SetEOFString(fs::ReadSettingString(symbols, "EOFString", specialSymbols_.EOFString()));
    // The char goes through unsigned char so that a byte above 127 is offered as a positive
    // number: 0xB7 as 183, not as -73 where char is signed. SaveToSettings widens it the same way.
    specialSymbols_.SetSpaceChar(static_cast<char>(fs::ReadSettingInteger(symbols, "SpaceChar", static_cast<unsigned char>(specialSymbols_.SpaceChar()))));
    specialSymbols_.SetTabChar(static_cast<char>(fs::ReadSettingInteger(symbols, "TabChar", static_cast<unsigned char>(specialSymbols_.TabChar()))));
    const AnsiString styles = fs::ReadSettingString(s, "TextStyles", "");
    if (!styles.empty()) {
        try {
            TextStylesFromText(styles, textStyles_);
        } catch (const ETextStylesFormatError&) {
            // A damaged value leaves the styles as they were.
        }
    }
    resetting_ = wasResetting;
    // The fields were written directly and the sub-objects were muted, so this call is what
    // reports the load. It comes even when the store changed nothing.
    Changed();
    EndUpdate();
}

// Mirrors LoadFromSettings: section, name and kind must agree in both, or a value saved here is
// not found by the next load.
void TMemoEnvOptions::SaveToSettings() const {
    const std::string& s = Key();
    namespace fs = foundation;
    // All writes, nested sections included, run inside this one call; a new entry belongs inside
    // the lambda, not after it.
    fs::WriteSettingsAtomically([&] {
        fs::WriteSettingInteger(s, "Options", static_cast<int>(options_.Bits()));
        fs::WriteSettingString(s, "KeyMapping", keyMapping_);
        fs::WriteSettingInteger(s, "MarginPos", marginPos_);
        fs::WriteSettingInteger(s, "GutterWidth", gutterWidth_);
        fs::WriteSettingColor(s, "Color", color_);
        fs::WriteSettingBool(s, "UseMonoFont", useMonoFont_);
        fs::WriteSettingColor(s, "ReadOnlyColor", readOnlyColor_);
        fs::WriteSettingString(s, "ColorSchema", colorSchema_);
        fs::WriteSettingColor(s, "BracesColor", bracesColor_);
        fs::WriteSettingEnum(s, "BracesStyle", kFontStyles, StyleBitIndex(bracesStyle_));
        WriteBrush(Sub(s, "GutterBrush"), gutterBrush_);
        WritePen(Sub(s, "MarginPen"), marginPen_);
        const std::string separator = Sub(s, "LineSeparator");
        fs::WriteSettingInteger(separator, "Options", static_cast<int>(lineSeparator_.Options().Bits()));
        WritePen(Sub(separator, "Pen"), lineSeparator_.Pen());
        const std::string highlight = Sub(s, "LineHighlight");
        fs::WriteSettingBool(highlight, "Visible", lineHighlight_.Visible());
        fs::WriteSettingEnum(highlight, "Shape", kShapes, lineHighlight_.Shape());
        fs::WriteSettingEnum(highlight, "LineStyle", kLineStyles, lineHighlight_.LineStyle());
        WritePen(Sub(highlight, "Pen"), lineHighlight_.Pen());
        WriteBrush(Sub(highlight, "Brush"), lineHighlight_.Brush());
        WriteFont(Sub(s, "Font"), font_);
        const std::string symbols = Sub(s, "SpecialSymbols");
        fs::WriteSettingString(symbols, "EOLString", specialSymbols_.EOLString());
        fs::WriteSettingString(symbols, "EOFString", specialSymbols_.EOFString());
        fs::WriteSettingInteger(symbols, "SpaceChar", static_cast<unsigned char>(specialSymbols_.SpaceChar()));
        fs::WriteSettingInteger(symbols, "TabChar", static_cast<unsigned char>(specialSymbols_.TabChar()));
        fs::WriteSettingString(s, "TextStyles", TextStylesToText(textStyles_));
    });
}

void TMemoEnvOptions::DoChanged() {
    // A copy of the list: members may leave (or join) while they are told.
    const std::vector<TMemoEnvSubscription*> members = BroadcastList();
    for (TMemoEnvSubscription* member : members) {
        // The live list is searched again for each member, because an earlier callback may have
        // destroyed that member. Until the pointer is found it is just compared, so a dead one is
        // not followed.
        const auto& list = BroadcastList();
        if (std::find(list.begin(), list.end(), member) == list.end()) continue;
        if (member->onChange_) member->onChange_();
    }
}

bool TMemoEnvOptions::SaveColorStyles() {
    if (!FileQuery()) return false;
    const auto path = FileQuery()(kColorStylesSaveTitle, kColorStylesFilter, true);
    if (!path || path->empty()) return false;
    SaveTextStylesToFile(textStyles_, *path);
    return true;
}

bool TMemoEnvOptions::LoadColorStyles() {
    if (!FileQuery()) return false;
    const auto path = FileQuery()(kColorStylesLoadTitle, kColorStylesFilter, false);
    if (!path || path->empty()) return false;
    // No Changed() follows: listeners hear of the new styles through the OnChange of textStyles_,
    // which InstallHandlers ties to SubObjectChanged.
    LoadTextStylesFromFile(textStyles_, *path);
    return true;
}

TMemoEnvOptions& GetMemoEnvOptions() {
    // Runs once, at the first call, so the settings store must be ready by then. Nothing in the
    // lambda may call GetMemoEnvOptions, since re-entering the initialization of a local static is
    // undefined.
    static std::unique_ptr<TMemoEnvOptions> global = [] {
        auto options = std::make_unique<TMemoEnvOptions>();
        options->LoadFromSettings();
        options->MarkGlobal();
        return options;
    }();
    return *global;
}

// ---- broadcast list and file query

TMemoEnvSubscription::TMemoEnvSubscription(std::function<void()> onChange) : onChange_(std::move(onChange)) {
    BroadcastList().push_back(this);
}

TMemoEnvSubscription::~TMemoEnvSubscription() {
    auto& list = BroadcastList();
    // Taking the pointer out is what lets a DoChanged that is still running skip this member.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Replaces the earlier query; after an empty one both colour style dialogs answer false.
void SetColorStylesFileQuery(TColorStylesFileQuery query) { FileQuery() = std::move(query); }

// ---- the copy into a control

void ApplyMemoEnvOptions(const TMemoEnvOptions& env, TMemoProperties& props, TTextStyles& styles, TKeyRouter* keys) {
    // The update is closed on both ways out, at the end and in the catch block; a throw would
    // otherwise leave the control's styles in an open update.
    styles.BeginUpdate();
    try {
        if (keys) keys->SetKeyMapping(env.KeyMapping());
        props.Options = env.Options();
        props.MarginPos = env.MarginPos();
        props.GutterWidth = env.GutterWidth();
        props.GutterBrush = env.GutterBrush();
        props.MarginPen = EnvOptionsLimitedPen(env.MarginPen());
        props.LineSeparator.Assign(env.LineSeparator());
        props.LineHighlight.Assign(env.LineHighlight());
        props.Font = env.Font();
        props.Color = env.Color();
        props.UseMonoFont = env.UseMonoFont();
        props.ReadOnlyColor = env.ReadOnlyColor();
        props.SpecialSymbols.Assign(env.SpecialSymbols());
        // Has to follow Font and Color, which the styles are refreshed from.
        styles.Refresh();
    } catch (...) {
        // The error goes on to the caller; properties copied before it stay changed.
        styles.EndUpdate();
        throw;
    }
    styles.EndUpdate();
}

} // namespace editor
