// The global option variables of the sections Main and Editor, their table and movers.
#include "foundation/global_options.h"

#include <map>
#include <set>

#include <QString>

#include "foundation/settings_store.h"
#include "foundation/str_edit.h"
#include "platform/ansi_text.h"

namespace foundation {

// Zero values until the settings load (or ResetGlobalOptionsToDefaults) fills them.
#define VORLAN_DEFINE_OPTION(kind, var, def) VORLAN_OPTION_TYPE_##kind var{};
// The key matters only to the table, so this macro ignores it; it is there because the option
// lists call one macro for plain entries and another for those stored under a different name.
#define VORLAN_DEFINE_NAMED_OPTION(kind, var, key, def) VORLAN_OPTION_TYPE_##kind var{};
VORLAN_MAIN_OPTIONS(VORLAN_DEFINE_OPTION, VORLAN_DEFINE_NAMED_OPTION)
VORLAN_EDITOR_OPTIONS(VORLAN_DEFINE_OPTION, VORLAN_DEFINE_NAMED_OPTION)
#undef VORLAN_DEFINE_OPTION
#undef VORLAN_DEFINE_NAMED_OPTION

namespace {

// Default of a given kind, typed so that the variant holds the kind's alternative.
template <class T>
OptionDefault TypedDefault(T value) {
    // The alternative chosen here must be the one LoadOption and ResetOption ask for with
    // std::get, or they throw. Bool and the two enums are therefore tested before the cast to
    // int32_t, which would otherwise take them in. Text stays a pointer, so a default has to be a
    // string literal or something else that lives as long as the table.
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, TTagHelpSource> ||
                  std::is_same_v<T, TCSSHelpSource>)
        return value;
    else if constexpr (std::is_convertible_v<T, const char*>)
        return static_cast<const char*>(value);
    else
        return static_cast<int32_t>(value);
}

// Encodings need their own function: TypedDefault would turn the value into an int32_t, while the
// readers ask the variant for a TEncodingCode.
template <class T>
OptionDefault EncodingDefault(T value) {
    return static_cast<TEncodingCode>(value);
}

// Pastes the option's kind into a macro name, so VORLAN_DEFAULT_OF(Bool, true) becomes
// TypedDefault(true). A new kind needs a line here, and a case in both LoadOption and SaveOption.
#define VORLAN_DEFAULT_OF(kind, def) VORLAN_DEFAULT_##kind(def)
#define VORLAN_DEFAULT_Bool(def) TypedDefault(def)
#define VORLAN_DEFAULT_Integer(def) TypedDefault(def)
#define VORLAN_DEFAULT_Colour(def) TypedDefault(def)
#define VORLAN_DEFAULT_String(def) TypedDefault(def)
#define VORLAN_DEFAULT_Shortcut(def) TypedDefault(def)
#define VORLAN_DEFAULT_Protected(def) TypedDefault(def)
#define VORLAN_DEFAULT_TagHelp(def) TypedDefault(def)
#define VORLAN_DEFAULT_CSSHelp(def) TypedDefault(def)
#define VORLAN_DEFAULT_EncodingOpen(def) EncodingDefault(def)
#define VORLAN_DEFAULT_EncodingSave(def) EncodingDefault(def)

std::vector<GlobalOption> BuildTable() {
    std::vector<GlobalOption> table;
    // The entry macros read this local by name where they are expanded, so it must change to
    // "Editor" between the two lists.
    const char* section = "Main";
// #var turns the variable's own name into the stored key, so renaming such a variable also changes
// the setting it is stored under. An entry with an explicit key is free of that tie.
#define VORLAN_OPTION_ENTRY(kind, var, def) \
    table.push_back({section, #var, OptionKind::kind, OptionVariable(&var), VORLAN_DEFAULT_OF(kind, def)});
#define VORLAN_NAMED_OPTION_ENTRY(kind, var, key, def) \
    table.push_back({section, key, OptionKind::kind, OptionVariable(&var), VORLAN_DEFAULT_OF(kind, def)});
    VORLAN_MAIN_OPTIONS(VORLAN_OPTION_ENTRY, VORLAN_NAMED_OPTION_ENTRY)
    section = "Editor";
    VORLAN_EDITOR_OPTIONS(VORLAN_OPTION_ENTRY, VORLAN_NAMED_OPTION_ENTRY)
#undef VORLAN_OPTION_ENTRY
#undef VORLAN_NAMED_OPTION_ENTRY
    return table;
}

// Defaults are kept as UTF-8 literals and converted whenever they are used, so the table holds
// just pointers to them.
AnsiString Utf8ToAnsi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

// The casts tie a name's position in the list to the enum's numeric value, so the lists must keep
// the order of their enums.
template <class Enum>
Enum ReadEnumOption(const GlobalOption& o, const std::vector<std::string_view>& names, Enum def) {
    // A name that is not a member reads as the default.
    return static_cast<Enum>(ReadSettingEnum(o.section, o.name, names, static_cast<int>(def)));
}

// The protected options whose stored secret could not be read at the last load.
std::set<const AnsiString*>& UnreadableSecrets() {
    // Keyed by the address of the option variable, which is fixed for the whole run. LoadOption
    // sets and clears the marks, SaveOption reads them and clears them after a write.
    static std::set<const AnsiString*> set;
    return set;
}

void LoadOption(const GlobalOption& o) {
    // The kind decides which pointer is taken from the variant; an entry whose kind and variable
    // type disagree would throw std::bad_variant_access.
    switch (o.kind) {
    case OptionKind::Bool:
        *std::get<bool*>(o.variable) = ReadSettingBool(o.section, o.name, std::get<bool>(o.def));
        break;
    case OptionKind::Integer:
    case OptionKind::Colour:
        *std::get<int32_t*>(o.variable) = ReadSettingInteger(o.section, o.name, std::get<int32_t>(o.def));
        break;
    case OptionKind::String:
    case OptionKind::Shortcut:
        *std::get<AnsiString*>(o.variable) =
            ReadSettingString(o.section, o.name, Utf8ToAnsi(std::get<const char*>(o.def)));
        break;
    case OptionKind::Protected: {
        AnsiString* variable = std::get<AnsiString*>(o.variable);
        *variable = ReadSettingProtected(o.section, o.name, Utf8ToAnsi(std::get<const char*>(o.def)));
        if (SettingSecretUnreadable(o.section, o.name))
            UnreadableSecrets().insert(variable);
        else
            UnreadableSecrets().erase(variable);
        break;
    }
    case OptionKind::TagHelp:
        *std::get<TTagHelpSource*>(o.variable) =
            ReadEnumOption(o, TagHelpSourceNames(), std::get<TTagHelpSource>(o.def));
        break;
    case OptionKind::CSSHelp:
        *std::get<TCSSHelpSource*>(o.variable) =
            ReadEnumOption(o, CSSHelpSourceNames(), std::get<TCSSHelpSource>(o.def));
        break;
    // The store holds a number and the variable a code, so the default is turned into its number
    // for the read and the answer is turned back. A default of UTF-8 goes in as 10 and comes out
    // as UTF-8; a default must survive this round trip to take effect.
    case OptionKind::EncodingOpen:
        *std::get<TEncodingCode*>(o.variable) = DefaultEncodingOpenFromStored(ReadSettingInteger(
            o.section, o.name, DefaultEncodingOpenToStored(std::get<TEncodingCode>(o.def))));
        break;
    case OptionKind::EncodingSave:
        *std::get<TEncodingCode*>(o.variable) = DefaultEncodingSaveFromStored(ReadSettingInteger(
            o.section, o.name, DefaultEncodingSaveToStored(std::get<TEncodingCode>(o.def))));
        break;
    }
}

void SaveOption(const GlobalOption& o) {
    switch (o.kind) {
    case OptionKind::Bool:
        WriteSettingBool(o.section, o.name, *std::get<bool*>(o.variable));
        break;
    case OptionKind::Integer:
    case OptionKind::Colour:
        WriteSettingInteger(o.section, o.name, *std::get<int32_t*>(o.variable));
        break;
    case OptionKind::String:
    case OptionKind::Shortcut:
        WriteSettingString(o.section, o.name, *std::get<AnsiString*>(o.variable));
        break;
    case OptionKind::Protected: {
        // A secret that could not be read stays stored until the user enters a new one.
        AnsiString* variable = std::get<AnsiString*>(o.variable);
        // A marked variable that still equals its default counts as untouched, and the write is
        // left out so that it does not replace the stored secret. Any other value is written, and
        // the mark is then dropped so that later saves run as usual.
        if (UnreadableSecrets().count(variable) && *variable == Utf8ToAnsi(std::get<const char*>(o.def))) break;
        WriteSettingProtected(o.section, o.name, *variable);
        UnreadableSecrets().erase(variable);
        break;
    }
    case OptionKind::TagHelp:
        WriteSettingEnum(o.section, o.name, TagHelpSourceNames(), *std::get<TTagHelpSource*>(o.variable));
        break;
    case OptionKind::CSSHelp:
        WriteSettingEnum(o.section, o.name, CSSHelpSourceNames(), *std::get<TCSSHelpSource*>(o.variable));
        break;
    case OptionKind::EncodingOpen:
        WriteSettingInteger(o.section, o.name, DefaultEncodingOpenToStored(*std::get<TEncodingCode*>(o.variable)));
        break;
    case OptionKind::EncodingSave:
        WriteSettingInteger(o.section, o.name, DefaultEncodingSaveToStored(*std::get<TEncodingCode*>(o.variable)));
        break;
    }
}

void ResetOption(const GlobalOption& o) {
    std::visit(
        [&](auto* variable) {
            using T = std::remove_pointer_t<decltype(variable)>;
            // Text is the one case where variable and default differ in type: the default is a
            // UTF-8 pointer that has to be converted. Elsewhere the variable's type T is also the
            // alternative held by the default. Only the variables change; nothing is written to
            // the store.
            if constexpr (std::is_same_v<T, AnsiString>)
                *variable = Utf8ToAnsi(std::get<const char*>(o.def));
            else
                *variable = std::get<T>(o.def);
        },
        o.variable);
}

} // namespace

const std::vector<GlobalOption>& GlobalOptionTable() {
    // Built at the first call and never changed afterwards, so pointers to its entries, as
    // FindOption keeps them, stay valid.
    static const std::vector<GlobalOption> table = BuildTable();
    return table;
}

void ResetGlobalOptionsToDefaults() {
    for (const auto& o : GlobalOptionTable()) ResetOption(o);
}

namespace {

// Reading rules beyond the plain defaults.
void ApplyReadingRules() {
    // These rules change only the variables, so the store sees the result at the next save. They
    // must run after the values are loaded, and running them again does no harm: a filled name is
    // no longer empty.
    if (DefaultDocsLanguage == "HTML 4.01") DefaultDocsLanguage = "HTML 5";
    if (AuthorName.empty()) AuthorName = GetLoggedUserName();
    if (Icons_Toolbars.empty()) Icons_Toolbars = DefaultIconSetName();
    if (Icons_MiniToolbar.empty()) Icons_MiniToolbar = DefaultIconSetName();
}

// Set while the table movers run: their own reads and writes need no mirroring.
thread_local bool tMoving = false;

struct MovingScope {
    // The old value is taken before the constructor's body sets the flag and is put back at the
    // end, also when an exception leaves the scope. An inner scope therefore does not clear the
    // flag of an outer one.
    bool saved = tMoving;
    MovingScope() { tMoving = true; }
    ~MovingScope() { tMoving = saved; }
};

// Only A to Z are changed and other bytes stay as they are, so the result does not depend on the
// locale.
AnsiString LowerAscii(std::string_view text) {
    AnsiString lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

const GlobalOption* FindOption(std::string_view section, std::string_view name) {
    // The index is built once. Section "Editor" and name "TabSize" would be looked up as
    // "editor\tabsize"; the backslash keeps the two parts apart, and letter case does not matter
    // on either side.
    static const std::map<AnsiString, const GlobalOption*> byName = [] {
        std::map<AnsiString, const GlobalOption*> map;
        for (const auto& o : GlobalOptionTable()) map[LowerAscii(o.section) + '\\' + LowerAscii(o.name)] = &o;
        return map;
    }();
    const auto it = byName.find(LowerAscii(section) + '\\' + LowerAscii(name));
    return it == byName.end() ? nullptr : it->second;
}

} // namespace

void LoadGlobalOptionsFromStore() {
    // The flag must be up before the first read or write, so that a call to GlobalOptionWritten
    // made meanwhile on this thread returns at once.
    MovingScope moving;
    for (const auto& o : GlobalOptionTable()) LoadOption(o);
    ApplyReadingRules();
}

void SaveGlobalOptionsToStore() {
    MovingScope moving;
    // All options are written inside one call, so that they reach the store as a group.
    WriteSettingsAtomically([] {
        for (const auto& o : GlobalOptionTable()) SaveOption(o);
    });
}

// Brings one variable up to date after its setting was written directly to the store. Names
// outside the table are ignored. The reading rules run again because the new value may be one they
// replace, such as an empty icon set name.
void GlobalOptionWritten(std::string_view section, std::string_view name) {
    if (tMoving) return;
    const GlobalOption* option = FindOption(section, name);
    if (!option) return;
    MovingScope moving;
    LoadOption(*option);
    ApplyReadingRules();
}

AnsiString DefaultIconSetName() { return Utf8ToAnsi("Domyślny"); }

// The position in this list stands for the enum value, and the text is what the store holds;
// changing a text would make settings saved under it read as the default.
const std::vector<std::string_view>& TagHelpSourceNames() {
    static const std::vector<std::string_view> names{"thsMDN", "thsW3C", "thsW3S"};
    return names;
}

const std::vector<std::string_view>& CSSHelpSourceNames() {
    static const std::vector<std::string_view> names{"chsMDN", "chsW3C", "chsW3S"};
    return names;
}

// Stored numbers: 1..9 ISO-8859-1..9, 10 UTF-8, 11 UTF-8 for opening and UTF-16 little
// endian for saving, 0 UTF-8 for opening and the ANSI page (no conversion) for saving.
TEncodingCode DefaultEncodingOpenFromStored(int32_t number) {
    // Number 1 gives kEncIso8859_1 and number 9 the code eight places further, which relies on the
    // nine codes being consecutive. Numbers not listed, 0, 10 and 11 among them, end as UTF-8.
    if (number >= 1 && number <= 9) return static_cast<TEncodingCode>(kEncIso8859_1 + number - 1);
    // "No conversion": the bytes read in the ANSI code page, a value of its own.
    if (number == kStoredOpenNoConversion) return kEncAnsi;
    return kEncUtf8;
}

TEncodingCode DefaultEncodingSaveFromStored(int32_t number) {
    // Shares 1 to 9 with the opening side but reads 0 and 11 differently, so a stored number has
    // to go through the function of its own option.
    if (number >= 1 && number <= 9) return static_cast<TEncodingCode>(kEncIso8859_1 + number - 1);
    if (number == 11) return kEncUtf16LE;
    if (number == 0) return kEncAnsi;
    return kEncUtf8;
}

int32_t DefaultEncodingOpenToStored(TEncodingCode code) {
    code = NormalizedEncodingCode(code);
    if (code == kEncUtf8) return 10;
    if (code == kEncAnsi) return kStoredOpenNoConversion;
    // The reverse of the reading formula: the code one above kEncIso8859_1 gives 2. A code without
    // a number of its own gives 0, which reads back as UTF-8 for opening.
    if (code >= kEncIso8859_1 && code <= kEncIso8859_9) return code - kEncIso8859_1 + 1;
    return 0;
}

int32_t DefaultEncodingSaveToStored(TEncodingCode code) {
    code = NormalizedEncodingCode(code);
    // Both byte orders are stored as 11, which reads back as little endian.
    if (code == kEncUtf16BE || code == kEncUtf16LE) return 11;
    // Has to be settled before the call below, which would answer with the number that means "no
    // conversion" for opening. What is left shares its numbers with opening, 10 for UTF-8 and 1 to
    // 9 for the ISO pages; any other code becomes 0, which for saving means the ANSI page.
    if (code == kEncAnsi) return 0;
    return DefaultEncodingOpenToStored(code);
}

} // namespace foundation
