// The .sch text format: writer (exact layout) and reader (notation to a value tree, then
// the tree into the scheme).
#include "editor/syntax/scheme_file.h"

#include <climits>
#include <cstdint>
#include <istream>
#include <iterator>
#include <ostream>
#include <utility>
#include <vector>


namespace editor {

namespace {

// ---- identifier tables ----

struct NamedValue {
    // The spelling used in the .sch text. Lookups walk a table from its start, so if two entries
    // shared a value, the first would be the name written out.
    const char* name;
    // 64 bits wide so that entries such as 0xFF000005 stand as positive numbers. ColorToText
    // widens its colour through an unsigned 32-bit type before comparing, because a sign-extended
    // colour would miss these entries.
    std::int64_t value;
};

// Colours keep red in the lowest byte: clRed is 0x0000FF and clBlue 0xFF0000. The table serves
// both directions, ColorToText by value and ColorFromIdent by name. A value without an entry, such
// as 0xFF000019, goes through the text as a plain number instead.
constexpr NamedValue kColors[] = {
    {"clBlack", 0x000000},          {"clMaroon", 0x000080},       {"clGreen", 0x008000},
    {"clOlive", 0x008080},          {"clNavy", 0x800000},         {"clPurple", 0x800080},
    {"clTeal", 0x808000},           {"clGray", 0x808080},         {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},            {"clLime", 0x00FF00},         {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},           {"clFuchsia", 0xFF00FF},      {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},          {"clMoneyGreen", 0xC0DCC0},   {"clSkyBlue", 0xF0CAA6},
    {"clMedGray", 0xA4A0A0},        {"clNone", 0x1FFFFFFF},       {"clDefault", 0x20000000},
    {"clScrollBar", 0xFF000000},    {"clBackground", 0xFF000001}, {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003}, {"clMenu", 0xFF000004},    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},  {"clMenuText", 0xFF000007},   {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009},  {"clActiveBorder", 0xFF00000A}, {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C}, {"clHighlight", 0xFF00000D},  {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F},      {"clBtnShadow", 0xFF000010},  {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012},      {"clInactiveCaptionText", 0xFF000013}, {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015},   {"cl3DLight", 0xFF000016},    {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018},       {"clHotLight", 0xFF00001A},   {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C}, {"clMenuHighlight", 0xFF00001D}, {"clMenuBar", 0xFF00001E},
};

// Used by value in CharsetToText and by name in CharsetFromIdent. A charset that has no name here
// is written as a number, and ApplyAttr takes numbers from 0 to 255 back.
constexpr NamedValue kCharsets[] = {
    {"ANSI_CHARSET", 0},        {"DEFAULT_CHARSET", 1},     {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},        {"SHIFTJIS_CHARSET", 128},  {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},     {"GB2312_CHARSET", 134},    {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},     {"TURKISH_CHARSET", 162},   {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178},    {"BALTIC_CHARSET", 186},    {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},      {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
};

// Indexed by the numeric value of TFontPitch, in WriteAttr and again in ApplyAttr, which casts the
// index back to the enum. The order must therefore follow the enum's.
constexpr const char* kPitches[] = {"fpDefault", "fpVariable", "fpFixed"};
// The index is the bit number in TFontStyles: fsBold is bit 0 (1) and fsStrikeOut bit 3 (8).
// StyleToText and the Font.Style branch of ApplyAttr both rely on this order and on there being
// four entries.
constexpr const char* kStyles[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// Holds the one hook shared by SetSchemeStreamErrorHook and ReadSchemeStream. As a function-local
// static it is constructed on first use, so it can be set even during another file's static
// initialisation. It starts empty, which ReadSchemeStream tests before calling it. No lock guards
// later assignments, so the hook must not be replaced while another thread may be reading a
// scheme.
std::function<void(const AnsiString&)>& StreamErrorHook() {
    static std::function<void(const AnsiString&)> hook;
    return hook;
}

// ---- writer ----

constexpr std::size_t kValueCharsPerLine = 64;

// Builds the text in `out`, one property or bracket line at a time. Callers pass the nesting level
// explicitly; the writer keeps no state besides the text, so the order of calls is the order of
// the lines.
class Writer {
public:
    AnsiString out;

    // Two spaces per level and a CR LF end, whatever the platform: level 2 gives four spaces.
    // Every line of the output is made here, which keeps the layout uniform.
    void Line(int level, std::string_view text) {
        out.append(static_cast<std::size_t>(level) * 2, ' ');
        out.append(text);
        out.append("\r\n");
    }
    // Writes `value` as it stands, so the caller must already have put it into notation: strings
    // through QuoteValue, sets through StyleToText, colours through ColorToText.
    void Raw(int level, std::string_view name, std::string_view value) {
        AnsiString s(name);
        s += " = ";
        s += value;
        Line(level, s);
    }
    void Int(int level, std::string_view name, int value) { Raw(level, name, std::to_string(value)); }
    // Leaves out a value equal to `def`. The reader does not touch a field whose property is
    // missing, so `def` has to be the value a freshly made item starts with; otherwise the omitted
    // value would come back as something else.
    void IntIf(int level, std::string_view name, int value, int def) {
        if (value != def) Int(level, name, value);
    }
    // AsBool recognises these two words and gives no value for other identifiers, so the spellings
    // here and there belong together.
    void Bool(int level, std::string_view name, bool value) { Raw(level, name, value ? "True" : "False"); }
    void BoolIf(int level, std::string_view name, bool value, bool def) {
        if (value != def) Bool(level, name, value);
    }
    // A string: long values start on their own line and are split every 64 characters.
    void Str(int level, std::string_view name, std::string_view value) {
        // Exactly 64 characters still fit on the property's own line; 65 is the first length that
        // is split.
        if (value.size() <= kValueCharsPerLine) {
            Raw(level, name, QuoteValue(value));
            return;
        }
        AnsiString head(name);
        head += " = ";
        Line(level, head);
        // The raw value is cut first and each piece is quoted afterwards, so a cut cannot fall
        // inside quoting that QuoteValue adds; a written line may thus be longer than 64
        // characters. A value of 150 characters gives pieces of 64, 64 and 22, the first two
        // followed by " +" to join them with the next.
        for (std::size_t at = 0; at < value.size(); at += kValueCharsPerLine) {
            AnsiString piece = QuoteValue(value.substr(at, kValueCharsPerLine));
            if (at + kValueCharsPerLine < value.size()) piece += " +";
            Line(level + 1, piece);
        }
    }
    // Drops empty strings. Where an empty string means something different from a missing
    // property, as with FirstIdentChars, Str is called directly instead.
    void StrIf(int level, std::string_view name, std::string_view value) {
        if (!value.empty()) Str(level, name, value);
    }
    // Writes a collection as "name = <", then each element between "item" and "end", with the
    // closing ">" attached to the last "end". An empty list becomes "name = <>" on one line.
    // `writeItem` receives the level for the element's properties, two deeper than the
    // collection's name.
    template <class List, class WriteItem>
    void Collection(int level, std::string_view name, const List& list, WriteItem writeItem) {
        AnsiString head(name);
        if (list.empty()) {
            head += " = <>";
            Line(level, head);
            return;
        }
        head += " = <";
        Line(level, head);
        // The count is needed beforehand to recognise the last element. It is taken from the
        // iterators, so a list type needs begin, end and empty but no size().
        const auto count = std::distance(list.begin(), list.end());
        decltype(std::distance(list.begin(), list.end())) i = 0;
        for (const auto& item : list) {
            Line(level + 1, "item");
            writeItem(level + 2, item);
            // `i` is raised before the comparison, so with three elements the first two close with
            // "end" and the third, when i reaches 3, with "end>".
            Line(level + 1, ++i == count ? "end>" : "end");
        }
    }
};

// The token writers build on one another from the base type outwards, so inherited properties come
// before a type's own. Each has an Apply counterpart in the reader; a property added to one needs
// adding to the other, or it is lost on a round trip.
void WriteToken(Writer& w, int level, const TToken& t) {
    w.IntIf(level, "FontID", t.FontID, -1);
    w.BoolIf(level, "UseToken", t.UseToken, true);
}

void WriteLineToken(Writer& w, int level, const TLineToken& t) {
    WriteToken(w, level, t);
    w.StrIf(level, "LeftDelimiter", t.LeftDelimiter);
}

void WriteBlockToken(Writer& w, int level, const TBlockToken& t) {
    WriteLineToken(w, level, t);
    w.StrIf(level, "RightDelimiter", t.RightDelimiter);
    w.BoolIf(level, "ClosedByLabel", t.ClosedByLabel, false);
}

void WriteKeywordSet(Writer& w, int level, const TKeywordSet& t) {
    WriteToken(w, level, t);
    w.StrIf(level, "Name", t.Name);
    w.StrIf(level, "Keywords", t.Keywords);
}

void WriteKeywordSetEx(Writer& w, int level, const TKeywordSetEx& t) {
    WriteKeywordSet(w, level, t);
    w.StrIf(level, "Tokens", t.Tokens);
    w.BoolIf(level, "Partial", t.Partial, false);
}

// Writes one block's properties in a fixed order. ApplyBlock finds properties by name, so reading
// does not depend on this order, but the text's layout does.
void WriteBlock(Writer& w, int l, const TSyntaxBlock& b) {
    // These two wrappers adapt the token writers to Collection at the block's own level `l`; the
    // `level` they receive back is the deeper one of the element's properties.
    const auto lineTokens = [&](std::string_view name, const TLineTokenList& list) {
        w.Collection(l, name, list, [&](int level, const TLineToken& t) { WriteLineToken(w, level, t); });
    };
    const auto blockTokens = [&](std::string_view name, const TBlockTokenList& list) {
        w.Collection(l, name, list, [&](int level, const TBlockToken& t) { WriteBlockToken(w, level, t); });
    };
    w.StrIf(l, "Name", b.Name);
    w.IntIf(l, "ID", b.ID, -1);
    w.IntIf(l, "ParentID", b.ParentID, -1);
    w.BoolIf(l, "CaseSensitive", b.CaseSensitive, false);
    w.BoolIf(l, "UseMetaSymbol", b.UseMetaSymbol, false);
    // Properties behind a flag are written while the flag is on (the layout of the shipped
    // files) and also whenever they hold something, so a switched-off flag loses nothing.
    if (b.UseMetaSymbol || !b.UseMetaToWrapLines || b.MetaSymbol != '\0') {
        // The two properties go out as a pair: once one of the three conditions holds, both are
        // written, even if one still has its default. UseMetaToWrapLines counts as set when it is
        // false, since its default is true.
        w.Bool(l, "UseMetaToWrapLines", b.UseMetaToWrapLines);
        // The view is given its length of 1 explicitly because a single char has no terminator
        // behind it, and because '\0' is itself a possible value here. ApplyBlock accepts the
        // property back when the string has exactly one character.
        w.Raw(l, "MetaSymbol", QuoteValue(std::string_view(&b.MetaSymbol, 1)));
    }
    w.IntIf(l, "FIText", b.FIText, -1);
    w.IntIf(l, "FIIntNum", b.FIIntNum, -1);
    w.IntIf(l, "FIFloatNum", b.FIFloatNum, -1);
    w.IntIf(l, "FIHexNum", b.FIHexNum, -1);
    w.IntIf(l, "FIDirective", b.FIDirective, -1);
    w.IntIf(l, "FISymbol", b.FISymbol, -1);
    w.IntIf(l, "FIIdentifier", b.FIIdentifier, -1);
    w.BoolIf(l, "UseSymbols", b.UseSymbols, false);
    w.BoolIf(l, "UseLineDirectives", b.UseLineDirectives, false);
    w.BoolIf(l, "UseComments", b.UseComments, false);
    w.BoolIf(l, "UseSingleLineComments", b.UseSingleLineComments, false);
    w.BoolIf(l, "UseMultiLineComments", b.UseMultiLineComments, false);
    w.BoolIf(l, "UseFullLineComments", b.UseFullLineComments, false);
    w.BoolIf(l, "UseStrings", b.UseStrings, false);
    w.BoolIf(l, "UseSingleLineStrings", b.UseSingleLineStrings, false);
    w.BoolIf(l, "UseMultiLineStrings", b.UseMultiLineStrings, false);
    w.BoolIf(l, "UseNumbers", b.UseNumbers, false);
    w.BoolIf(l, "UsePrefixedNumbers", b.UsePrefixedNumbers, false);
    w.BoolIf(l, "UseSuffixedNumbers", b.UseSuffixedNumbers, false);
    // Written as False too when the suffix flag is on, unlike the BoolIf properties around it.
    // UsePSNumComposition below follows the same pattern with its own flag.
    if (b.UseSuffixedNumbers || b.UseMultipleNumSuffixes) w.Bool(l, "UseMultipleNumSuffixes", b.UseMultipleNumSuffixes);
    w.BoolIf(l, "UsePrefixedSuffixedNumbers", b.UsePrefixedSuffixedNumbers, false);
    if (b.UsePrefixedSuffixedNumbers || b.UsePSNumComposition) w.Bool(l, "UsePSNumComposition", b.UsePSNumComposition);
    w.BoolIf(l, "UseIdentifiers", b.UseIdentifiers, false);
    w.BoolIf(l, "UsePrefixedIdentifiers", b.UsePrefixedIdentifiers, false);
    w.BoolIf(l, "UseSuffixedIdentifiers", b.UseSuffixedIdentifiers, false);
    w.BoolIf(l, "UsePrefixedSuffixedIdentifiers", b.UsePrefixedSuffixedIdentifiers, false);
    w.BoolIf(l, "UseKeywords", b.UseKeywords, false);
    w.BoolIf(l, "UseExpandTokens", b.UseExpandTokens, false);
    // Not tied to a flag, so a block without delimiters still gets "BlockDelimiters = <>".
    // TDelimiters has no FontID here, which is why its properties are written in place and not
    // through WriteToken.
    w.Collection(l, "BlockDelimiters", b.BlockDelimiters, [&](int level, const TDelimiters& d) {
        w.StrIf(level, "LeftDelimiter", d.LeftDelimiter);
        w.StrIf(level, "RightDelimiter", d.RightDelimiter);
        w.BoolIf(level, "DelimitersArePartOfBlock", d.DelimitersArePartOfBlock, false);
        w.BoolIf(level, "UseToken", d.UseToken, true);
    });
    w.StrIf(l, "LineDirectivePrefix", b.LineDirectivePrefix);
    // In this group a flag that is on with an empty list still writes "<>", while a flag that is
    // off with a filled list writes the whole list.
    if (b.UseSingleLineComments || !b.SingleLineCommentDelimiters.empty()) lineTokens("SingleLineCommentDelimiters", b.SingleLineCommentDelimiters);
    if (b.UseMultiLineComments || !b.MultiLineCommentDelimiters.empty()) blockTokens("MultiLineCommentDelimiters", b.MultiLineCommentDelimiters);
    if (b.UseFullLineComments || !b.FullLineCommentDelimiters.empty()) lineTokens("FullLineCommentDelimiters", b.FullLineCommentDelimiters);
    if (b.UseSingleLineStrings || !b.SingleLineStringDelimiters.empty()) blockTokens("SingleLineStringDelimiters", b.SingleLineStringDelimiters);
    if (b.UseMultiLineStrings || !b.MultiLineStringDelimiters.empty()) blockTokens("MultiLineStringDelimiters", b.MultiLineStringDelimiters);
    if (b.UsePrefixedNumbers || !b.NumPrefixes.empty()) lineTokens("NumPrefixes", b.NumPrefixes);
    if (b.UseSuffixedNumbers || !b.NumSuffixes.empty()) lineTokens("NumSuffixes", b.NumSuffixes);
    if (b.UsePrefixedSuffixedNumbers || !b.NumPrefixesSuffixes.empty()) blockTokens("NumPrefixesSuffixes", b.NumPrefixesSuffixes);
    if (b.UsePrefixedIdentifiers || !b.IdentPrefixes.empty()) lineTokens("IdentPrefixes", b.IdentPrefixes);
    if (b.UseSuffixedIdentifiers || !b.IdentSuffixes.empty()) lineTokens("IdentSuffixes", b.IdentSuffixes);
    if (b.UsePrefixedSuffixedIdentifiers || !b.IdentPrefixesSuffixes.empty()) blockTokens("IdentPrefixesSuffixes", b.IdentPrefixesSuffixes);
    if (b.UseKeywords || !b.KeywordSets.empty()) {
        w.Collection(l, "KeywordSets", b.KeywordSets, [&](int level, const TKeywordSet& t) { WriteKeywordSet(w, level, t); });
    }
    if (b.UseExpandTokens || !b.ExpandTokens.empty()) {
        w.Collection(l, "ExpandTokens", b.ExpandTokens, [&](int level, const TKeywordSetEx& t) { WriteKeywordSetEx(w, level, t); });
    }
    if (b.IgnoreTokenState) w.Bool(l, "IgnoreTokenState", true);
    // Str and not StrIf: a set with no characters turns into an empty string, and leaving that out
    // would make the reader keep the default set instead.
    if (b.FirstIdentChars != DefaultFirstIdentChars()) w.Str(l, "FirstIdentChars", CharSetToText(b.FirstIdentChars));
    if (b.OtherIdentChars != DefaultOtherIdentChars()) w.Str(l, "OtherIdentChars", CharSetToText(b.OtherIdentChars));
    // Later additions, each written only when it differs from its default, so a scheme
    // that uses none of them reads the same in readers that know none of them.
    w.BoolIf(l, "ClosingEndsLineComments", b.ClosingEndsLineComments, false);
    w.BoolIf(l, "ClosingEndsConstructs", b.ClosingEndsConstructs, false);
    w.BoolIf(l, "OpenInStrings", b.OpenInStrings, false);
    w.IntIf(l, "FIRegExp", b.FIRegExp, -1);
}

// Gives the set notation with members in bit order: style 5 (bits 0 and 2) becomes "[fsBold,
// fsUnderline]" and style 0 becomes "[]". Bits above the fourth are not written.
AnsiString StyleToText(TFontStyles style) {
    AnsiString s = "[";
    for (int i = 0; i < 4; ++i) {
        if (!(style & (1u << i))) continue;
        // The text starts as "[", so a size above 1 means a member is already there and a
        // separator is due.
        if (s.size() > 1) s += ", ";
        s += kStyles[i];
    }
    return s + "]";
}

// Charset, colour, height, name and style are written even when they hold common values; the other
// properties are left out at their defaults. BlockID's default is 0, not -1 as for the IDs of a
// block.
void WriteAttr(Writer& w, int l, const TAttrItem& a) {
    w.IntIf(l, "FontID", a.FontID, -1);
    w.StrIf(l, "GlobalAttrID", a.GlobalAttrID);
    w.IntIf(l, "BlockID", a.BlockID, 0);
    w.Raw(l, "Font.Charset", CharsetToText(a.Font.Charset));
    w.Raw(l, "Font.Color", ColorToText(a.Font.Color));
    w.Int(l, "Font.Height", a.Font.Height);
    w.Str(l, "Font.Name", a.Font.Name);
    // The enum value indexes kPitches directly, so a new pitch needs its name in that table first.
    if (a.Font.Pitch != TFontPitch::fpDefault) w.Raw(l, "Font.Pitch", kPitches[static_cast<int>(a.Font.Pitch)]);
    w.Raw(l, "Font.Style", StyleToText(a.Font.Style));
    if (a.BackColor != clWindow) w.Raw(l, "BackColor", ColorToText(a.BackColor));
    w.BoolIf(l, "UseDefFont", a.UseDefFont, true);
    w.BoolIf(l, "UseDefBack", a.UseDefBack, true);
}


// ---- reader, stage 2: the value tree into the scheme ----

std::optional<int> AsInt(const TNotationValue& v) {
    // Gives no value for a number outside the 32-bit signed range, so the cast below cannot change
    // it. `fitsInt64` is tested before `v.i` is compared, since otherwise `v.i` need not hold the
    // number in the text.
    if (v.kind != TNotationValue::kInt || !v.fitsInt64 || v.i < INT32_MIN || v.i > INT32_MAX) return std::nullopt;
    return static_cast<int>(v.i);
}
// Booleans arrive as identifiers. The numbers 0 and 1 are not taken for them.
std::optional<bool> AsBool(const TNotationValue& v) {
    if (v.kind != TNotationValue::kIdent) return std::nullopt;
    if (SameIdent(v.text, "True")) return true;
    if (SameIdent(v.text, "False")) return false;
    return std::nullopt;
}
// Takes a colour name or a number. Numbers may be signed or unsigned 32-bit: -16777211 and
// 4278190085 are the same bits, 0xFF000005, and both give clWindow. The cast through uint32_t is
// what folds the two forms together.
std::optional<TColor> AsColor(const TNotationValue& v) {
    if (v.kind == TNotationValue::kIdent) return ColorFromIdent(v.text);
    if (v.kind == TNotationValue::kInt && v.fitsInt64 && v.i >= INT32_MIN && v.i <= std::int64_t(UINT32_MAX))
        return static_cast<TColor>(static_cast<std::uint32_t>(v.i));
    return std::nullopt;
}

// The reader's rule for values of the wrong kind or out of range: the As functions give no value
// and the field keeps what it had. One bad property therefore doesn't stop the rest from being
// read.
template <class T>
void Set(T& field, const std::optional<T>& value) {
    if (value) field = *value;
}
void SetStr(AnsiString& field, const TNotationValue& v) {
    if (v.kind == TNotationValue::kString) field = v.text;
}

// Replaces the list with the collection's items. Each item starts from a value-initialised
// element, so properties missing in the text get the element type's defaults and not those of a
// former entry. If the same collection name occurs twice, the later non-empty one wins, because
// the list is cleared again.
template <class List, class Apply>
void ReadList(List& list, const TNotationValue& v, Apply apply) {
    if (v.kind != TNotationValue::kCollection || v.items.empty()) return;  // "<>" keeps what is there
    list.clear();
    for (const auto& item : v.items) {
        typename List::value_type t{};
        for (const TNotationProp& p : item) apply(t, p.name, p.value);
        list.push_back(std::move(t));
    }
}

// Returns whether the name belongs to the token base, not whether the value was usable. "FontID"
// with a string value returns true and changes nothing, so callers do not go on to try the name
// against their own properties.
bool ApplyToken(TToken& t, std::string_view n, const TNotationValue& v) {
    if (SameIdent(n, "FontID")) Set(t.FontID, AsInt(v));
    else if (SameIdent(n, "UseToken")) Set(t.UseToken, AsBool(v));
    else return false;
    return true;
}
void ApplyLineToken(TLineToken& t, std::string_view n, const TNotationValue& v) {
    if (!ApplyToken(t, n, v) && SameIdent(n, "LeftDelimiter")) SetStr(t.LeftDelimiter, v);
}
// Tries the type's own names first and passes the others down to the base type's function;
// ApplyKeywordSetEx works in the same way. A name that nobody down the chain knows is dropped
// without an error.
void ApplyBlockToken(TBlockToken& t, std::string_view n, const TNotationValue& v) {
    if (SameIdent(n, "RightDelimiter")) SetStr(t.RightDelimiter, v);
    else if (SameIdent(n, "ClosedByLabel")) Set(t.ClosedByLabel, AsBool(v));
    else ApplyLineToken(t, n, v);
}
void ApplyKeywordSet(TKeywordSet& t, std::string_view n, const TNotationValue& v) {
    if (ApplyToken(t, n, v)) return;
    if (SameIdent(n, "Name")) SetStr(t.Name, v);
    else if (SameIdent(n, "Keywords")) SetStr(t.Keywords, v);
}
void ApplyKeywordSetEx(TKeywordSetEx& t, std::string_view n, const TNotationValue& v) {
    if (SameIdent(n, "Tokens")) SetStr(t.Tokens, v);
    else if (SameIdent(n, "Partial")) Set(t.Partial, AsBool(v));
    else ApplyKeywordSet(t, n, v);
}
void ApplyDelimiters(TDelimiters& d, std::string_view n, const TNotationValue& v) {
    if (SameIdent(n, "LeftDelimiter")) SetStr(d.LeftDelimiter, v);
    else if (SameIdent(n, "RightDelimiter")) SetStr(d.RightDelimiter, v);
    else if (SameIdent(n, "DelimitersArePartOfBlock")) Set(d.DelimitersArePartOfBlock, AsBool(v));
    else if (SameIdent(n, "UseToken")) Set(d.UseToken, AsBool(v));
}

// Finds the property by name and stores it through a pointer to member. The tables cover the
// fields of the same kind, and the branches at the end cover those with a special form. A name
// found in a table ends the search even when its value is not usable. Names unknown to all of them
// are ignored, so text with further properties can still be read.
void ApplyBlock(TSyntaxBlock& b, std::string_view n, const TNotationValue& v) {
    struct IntField { const char* name; int TSyntaxBlock::*field; };
    // To add an integer property, one entry here and one line in WriteBlock are enough; the loops
    // below need no change. The same holds for the boolean and list tables.
    static constexpr IntField kInts[] = {
        {"ID", &TSyntaxBlock::ID}, {"ParentID", &TSyntaxBlock::ParentID}, {"FIText", &TSyntaxBlock::FIText},
        {"FIIntNum", &TSyntaxBlock::FIIntNum}, {"FIFloatNum", &TSyntaxBlock::FIFloatNum},
        {"FIHexNum", &TSyntaxBlock::FIHexNum}, {"FIDirective", &TSyntaxBlock::FIDirective},
        {"FISymbol", &TSyntaxBlock::FISymbol}, {"FIIdentifier", &TSyntaxBlock::FIIdentifier},
        {"FIRegExp", &TSyntaxBlock::FIRegExp}};
    struct BoolField { const char* name; bool TSyntaxBlock::*field; };
    static constexpr BoolField kBools[] = {
        {"CaseSensitive", &TSyntaxBlock::CaseSensitive}, {"UseMetaSymbol", &TSyntaxBlock::UseMetaSymbol},
        {"UseMetaToWrapLines", &TSyntaxBlock::UseMetaToWrapLines}, {"UseSymbols", &TSyntaxBlock::UseSymbols},
        {"UseLineDirectives", &TSyntaxBlock::UseLineDirectives}, {"UseComments", &TSyntaxBlock::UseComments},
        {"UseSingleLineComments", &TSyntaxBlock::UseSingleLineComments},
        {"UseMultiLineComments", &TSyntaxBlock::UseMultiLineComments},
        {"UseFullLineComments", &TSyntaxBlock::UseFullLineComments}, {"UseStrings", &TSyntaxBlock::UseStrings},
        {"UseSingleLineStrings", &TSyntaxBlock::UseSingleLineStrings},
        {"UseMultiLineStrings", &TSyntaxBlock::UseMultiLineStrings}, {"UseNumbers", &TSyntaxBlock::UseNumbers},
        {"UsePrefixedNumbers", &TSyntaxBlock::UsePrefixedNumbers},
        {"UseSuffixedNumbers", &TSyntaxBlock::UseSuffixedNumbers},
        {"UseMultipleNumSuffixes", &TSyntaxBlock::UseMultipleNumSuffixes},
        {"UsePrefixedSuffixedNumbers", &TSyntaxBlock::UsePrefixedSuffixedNumbers},
        {"UsePSNumComposition", &TSyntaxBlock::UsePSNumComposition},
        {"UseIdentifiers", &TSyntaxBlock::UseIdentifiers},
        {"UsePrefixedIdentifiers", &TSyntaxBlock::UsePrefixedIdentifiers},
        {"UseSuffixedIdentifiers", &TSyntaxBlock::UseSuffixedIdentifiers},
        {"UsePrefixedSuffixedIdentifiers", &TSyntaxBlock::UsePrefixedSuffixedIdentifiers},
        {"UseKeywords", &TSyntaxBlock::UseKeywords}, {"UseExpandTokens", &TSyntaxBlock::UseExpandTokens},
        {"IgnoreTokenState", &TSyntaxBlock::IgnoreTokenState},
        {"ClosingEndsLineComments", &TSyntaxBlock::ClosingEndsLineComments},
        {"ClosingEndsConstructs", &TSyntaxBlock::ClosingEndsConstructs},
        {"OpenInStrings", &TSyntaxBlock::OpenInStrings}};
    struct LineList { const char* name; TLineTokenList TSyntaxBlock::*field; };
    static constexpr LineList kLineLists[] = {
        {"SingleLineCommentDelimiters", &TSyntaxBlock::SingleLineCommentDelimiters},
        {"FullLineCommentDelimiters", &TSyntaxBlock::FullLineCommentDelimiters},
        {"NumPrefixes", &TSyntaxBlock::NumPrefixes}, {"NumSuffixes", &TSyntaxBlock::NumSuffixes},
        {"IdentPrefixes", &TSyntaxBlock::IdentPrefixes}, {"IdentSuffixes", &TSyntaxBlock::IdentSuffixes}};
    struct BlockList { const char* name; TBlockTokenList TSyntaxBlock::*field; };
    static constexpr BlockList kBlockLists[] = {
        {"MultiLineCommentDelimiters", &TSyntaxBlock::MultiLineCommentDelimiters},
        {"SingleLineStringDelimiters", &TSyntaxBlock::SingleLineStringDelimiters},
        {"MultiLineStringDelimiters", &TSyntaxBlock::MultiLineStringDelimiters},
        {"NumPrefixesSuffixes", &TSyntaxBlock::NumPrefixesSuffixes},
        {"IdentPrefixesSuffixes", &TSyntaxBlock::IdentPrefixesSuffixes}};

    for (const IntField& f : kInts) {
        // Set returns void, so returning its call just leaves the function at the first match.
        if (SameIdent(n, f.name)) return Set(b.*f.field, AsInt(v));
    }
    for (const BoolField& f : kBools) {
        if (SameIdent(n, f.name)) return Set(b.*f.field, AsBool(v));
    }
    for (const LineList& f : kLineLists) {
        if (SameIdent(n, f.name)) return ReadList(b.*f.field, v, ApplyLineToken);
    }
    for (const BlockList& f : kBlockLists) {
        if (SameIdent(n, f.name)) return ReadList(b.*f.field, v, ApplyBlockToken);
    }
    if (SameIdent(n, "Name")) SetStr(b.Name, v);
    else if (SameIdent(n, "LineDirectivePrefix")) SetStr(b.LineDirectivePrefix, v);
    else if (SameIdent(n, "MetaSymbol")) {
        // A string of another length leaves the symbol as it was instead of being cut to its first
        // character.
        if (v.kind == TNotationValue::kString && v.text.size() == 1) b.MetaSymbol = v.text[0];
    } else if (SameIdent(n, "BlockDelimiters")) ReadList(b.BlockDelimiters, v, ApplyDelimiters);
    else if (SameIdent(n, "KeywordSets")) ReadList(b.KeywordSets, v, ApplyKeywordSet);
    else if (SameIdent(n, "ExpandTokens")) ReadList(b.ExpandTokens, v, ApplyKeywordSetEx);
    else if (SameIdent(n, "FirstIdentChars")) {
        if (v.kind == TNotationValue::kString) b.FirstIdentChars = TextToCharSet(v.text);
    } else if (SameIdent(n, "OtherIdentChars")) {
        if (v.kind == TNotationValue::kString) b.OtherIdentChars = TextToCharSet(v.text);
    }
}

// The font's properties come with dotted names such as "Font.Color", and these are compared as
// whole names; the notation has no nested object for the font.
void ApplyAttr(TAttrItem& a, std::string_view n, const TNotationValue& v) {
    if (SameIdent(n, "FontID")) Set(a.FontID, AsInt(v));
    else if (SameIdent(n, "GlobalAttrID")) SetStr(a.GlobalAttrID, v);
    else if (SameIdent(n, "BlockID")) Set(a.BlockID, AsInt(v));
    else if (SameIdent(n, "BackColor")) Set(a.BackColor, AsColor(v));
    else if (SameIdent(n, "UseDefFont")) Set(a.UseDefFont, AsBool(v));
    else if (SameIdent(n, "UseDefBack")) Set(a.UseDefBack, AsBool(v));
    else if (SameIdent(n, "Font.Color")) Set(a.Font.Color, AsColor(v));
    else if (SameIdent(n, "Font.Height")) Set(a.Font.Height, AsInt(v));
    else if (SameIdent(n, "Font.Name")) SetStr(a.Font.Name, v);
    else if (SameIdent(n, "Font.Charset")) {
        // A name goes through the table, and an unknown one leaves the charset alone. A number is
        // taken from 0 to 255, which brings back what CharsetToText writes for a charset without a
        // name.
        if (v.kind == TNotationValue::kIdent) Set(a.Font.Charset, CharsetFromIdent(v.text));
        else if (const auto c = AsInt(v); c && *c >= 0 && *c <= 255) a.Font.Charset = *c;
    } else if (SameIdent(n, "Font.Pitch")) {
        for (int k = 0; k < 3; ++k) {
            if (v.kind == TNotationValue::kIdent && SameIdent(v.text, kPitches[k])) a.Font.Pitch = static_cast<TFontPitch>(k);
        }
    } else if (SameIdent(n, "Font.Style")) {
        if (v.kind != TNotationValue::kSet) return;
        // The style is gathered in a local and stored after the last member, so a set that is
        // given up halfway leaves the old style whole. "[fsBold, fsUnderline]" gives 1 | 4 = 5,
        // and the empty set "[]" clears the style to 0.
        TFontStyles style = 0;
        for (const AnsiString& m : v.members) {
            int k = 0;
            while (k < 4 && !SameIdent(m, kStyles[k])) ++k;
            if (k == 4) return;  // an unknown member spoils the value
            style |= 1u << k;
        }
        a.Font.Style = style;
    }
}

// Receives the names with their "P." prefix already removed by SchemeFromText. Blocks and fonts
// are read as whole collections; the other properties are single values.
void ApplyScheme(TSyntaxScheme& s, std::string_view n, const TNotationValue& v) {
    if (SameIdent(n, "Name")) SetStr(s.Name, v);
    else if (SameIdent(n, "SampleText")) SetStr(s.SampleText, v);
    else if (SameIdent(n, "SyntaxVersion")) Set(s.SyntaxVersion, AsInt(v));
    else if (SameIdent(n, "IgnoreTokenState")) Set(s.IgnoreTokenState, AsBool(v));
    else if (SameIdent(n, "SyntaxBlocks")) ReadList(s.SyntaxBlocks, v, ApplyBlock);
    else if (SameIdent(n, "FontTable")) {
        // The same rule as in ReadList, repeated here because FontTable is filled through its own
        // Clear and Add and not through push_back.
        if (v.kind != TNotationValue::kCollection || v.items.empty()) return;
        s.FontTable.Clear();
        for (const auto& item : v.items) {
            // The new entry is filled in place through the reference, which is used no longer than
            // until the next Add.
            TAttrItem& a = s.FontTable.Add();
            for (const TNotationProp& p : item) ApplyAttr(a, p.name, p.value);
        }
    }
}

} // namespace

// Writes a character set as single characters and ranges in code order, in the form TextToCharSet
// reads. Digits and the underscore give "0-9_". A run of just two characters is written as a range
// as well: a and b give "a-b".
AnsiString CharSetToText(const TCharSet& set) {
    AnsiString s;
    int c = 0;
    while (c < 256) {
        if (!set[static_cast<std::size_t>(c)]) {
            ++c;
            continue;
        }
        int last = c;
        while (last + 1 < 256 && set[static_cast<std::size_t>(last + 1)]) ++last;
        // A backslash or minus at the start of a run would be read as notation, so it is escaped.
        // The end of a range needs no escape, because the reader takes the character after '-'
        // literally: the run from '+' to '-' is written "+--" and reads back as those three
        // characters.
        if (c == '\\' || c == '-') s += '\\';
        s += static_cast<char>(c);
        if (last > c) {
            s += '-';
            s += static_cast<char>(last);
        }
        c = last + 1;
    }
    return s;
}

// Reads the notation of CharSetToText from left to right. `last` remembers the latest single or
// escaped character, which a following '-' uses as the start of its range. In "a-z\-" the first
// three characters set a to z, and the escape then adds the minus sign itself.
TCharSet TextToCharSet(std::string_view text) {
    TCharSet set;
    unsigned char last = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            if (i + 1 < text.size()) {
                // An escaped character also becomes `last`, so a range can start at a backslash or
                // a minus: "\--/" covers '-', '.' and '/'. A lone backslash at the end of the text
                // adds nothing.
                last = static_cast<unsigned char>(text[++i]);
                set.set(last);
            }
        } else if (c == '-') {
            if (i + 1 < text.size()) {
                const unsigned char x = static_cast<unsigned char>(text[++i]);
                // `k` is an int because a range may end at 255; an unsigned char would wrap to 0
                // there and the loop would not end. A range whose end lies below its start sets
                // nothing.
                for (int k = last; k <= x; ++k) set.set(static_cast<std::size_t>(k));
            }
        } else {
            set.set(c);
            last = c;
        }
    }
    return set;
}

// Gives the name when the table has one and a decimal number otherwise. AsColor reads both forms
// back to the same colour.
AnsiString ColorToText(TColor color) {
    const std::int64_t v = static_cast<std::uint32_t>(color);
    for (const NamedValue& n : kColors) {
        if (n.value == v) return n.name;
    }
    return std::to_string(color);
}

// The cast narrows the table's 64-bit value to its 32 bits, the reverse of the widening in
// ColorToText. An unknown name gives no value, and Set then leaves the colour as it was.
std::optional<TColor> ColorFromIdent(std::string_view ident) {
    for (const NamedValue& n : kColors) {
        if (SameIdent(n.name, ident)) return static_cast<TColor>(static_cast<std::uint32_t>(n.value));
    }
    return std::nullopt;
}

AnsiString CharsetToText(int charset) {
    for (const NamedValue& n : kCharsets) {
        if (n.value == charset) return n.name;
    }
    return std::to_string(charset);
}

std::optional<int> CharsetFromIdent(std::string_view ident) {
    for (const NamedValue& n : kCharsets) {
        if (SameIdent(n.name, ident)) return static_cast<int>(n.value);
    }
    return std::nullopt;
}

// Wraps the scheme's properties, each prefixed with "P.", in one object. SchemeFromText looks for
// the same prefix, so the two must change together. SyntaxVersion and IgnoreTokenState are written
// even at their defaults.
AnsiString SchemeToText(const TSyntaxScheme& scheme) {
    Writer w;
    w.Line(0, "object TPersHolder");
    w.StrIf(1, "P.Name", scheme.Name);
    w.StrIf(1, "P.SampleText", scheme.SampleText);
    w.Collection(1, "P.SyntaxBlocks", scheme.SyntaxBlocks, [&](int level, const TSyntaxBlock& b) { WriteBlock(w, level, b); });
    w.Collection(1, "P.FontTable", scheme.FontTable, [&](int level, const TAttrItem& a) { WriteAttr(w, level, a); });
    w.Int(1, "P.SyntaxVersion", scheme.SyntaxVersion);
    w.Bool(1, "P.IgnoreTokenState", scheme.IgnoreTokenState);
    w.Line(0, "end");
    // `out` is a member of the local writer, not a local itself, so the return would copy the text
    // without the explicit move.
    return std::move(w.out);
}

// Lays the text over the scheme it is given: properties missing in the text, and lists written as
// "<>", stay as they are. As the writer leaves out defaults, a caller who wants exactly the
// written scheme must pass one that still holds its defaults.
void SchemeFromText(std::string_view text, TSyntaxScheme& scheme) {
    for (const TNotationProp& p : ReadNotationRoot(text)) {
        const std::string_view name = p.name;
        // The length test asks for at least one character after the prefix. Properties without the
        // prefix are passed over.
        if (name.size() > 2 && SameIdent(name.substr(0, 2), "P.")) ApplyScheme(scheme, name.substr(2), p.value);
    }
}

// The text already contains CR LF, so the stream should be in binary mode: text mode on Windows
// would turn each LF into CR LF again. The outcome of the write is left in the stream's state for
// the caller to check.
void WriteSchemeStream(const TSyntaxScheme& scheme, std::ostream& stream) {
    const AnsiString text = SchemeToText(scheme);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void ReadSchemeStream(std::istream& stream, TSyntaxScheme& scheme) {
    try {
        // Reads from the current position to the end through the stream buffer, without the
        // whitespace skipping of formatted input, which would damage quoted strings and line
        // breaks.
        const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        if (stream.bad()) throw ESchemeFormatError("Stream read error");
        SchemeFromText(text, scheme);
    } catch (const foundation::Error&) {
        // The hook is told first and the error goes on to the caller afterwards, so a hook can
        // report a failure but not swallow it. The bare `throw` keeps the error's actual type.
        // Exceptions not derived from foundation::Error pass by without the hook being called.
        if (StreamErrorHook()) StreamErrorHook()(AnsiString("Can't read syntax scheme from ") + "stream" + ".");
        throw;
    }
}

// Replaces the former hook for later reads throughout the program; an empty function turns the
// reporting off, while errors are still thrown.
void SetSchemeStreamErrorHook(std::function<void(const AnsiString&)> hook) { StreamErrorHook() = std::move(hook); }

} // namespace editor
