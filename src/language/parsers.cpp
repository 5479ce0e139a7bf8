// The scheme registry.
#include "language/parsers.h"

#include "foundation/text_replace.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <utility>

#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/settings_store.h"
#include "foundation/small_conversions.h"
#include "foundation/str_search.h"
#include "foundation/user_data_folder.h"
#include "platform/ansi_text.h"
#include "platform/registry.h"

namespace language {

using namespace foundation;

namespace {

// Loads syntax schemes from .sch files on demand, keeps them in memory and stores their file
// masks, colours, groups and shortcuts in settings sections. A lookup by file extension yields a
// scheme name, the name is fitted to the current skin, and GetParser returns the cached parser or
// loads it and lays the user's stored colours over those of the file. The light and dark form of a
// scheme are separate entries that differ by the suffix below. Memory lookups use the upper-case
// name as key, so callers may vary the letter case. The menu is built from the same settings and
// scheme names.
constexpr std::string_view kDark = " - dark";

AnsiString Upper(std::string_view text)
{
    AnsiString out(text);
    for (char& c : out)
        c = UpCaseChar(c);
    return out;
}

// Comparing the sizes first spares the two upper-case copies for most unequal names.
bool ParserNameMatches(std::string_view a, std::string_view b) { return a.size() == b.size() && Upper(a) == Upper(b); }

// Every occurrence of `what` removed, letter case ignored.
AnsiString RemoveIgnoringCase(const AnsiString& text, std::string_view what)
{
    // Positions found in the upper-case copy are used to cut the original, which works because
    // Upper replaces character by character and keeps the length. The searched text must not be
    // empty, as the search would then never advance.
    const AnsiString upper = Upper(text), upperWhat = Upper(what);
    AnsiString out;
    size_t from = 0;
    for (size_t at = upper.find(upperWhat); at != AnsiString::npos; at = upper.find(upperWhat, from)) {
        out.append(text, from, at - from);
        from = at + upperWhat.size();
    }
    out.append(text, from, AnsiString::npos);
    return out;
}

// Read from the settings on each call, so a change of skin shows in the next name lookup without a
// restart.
bool DarkSkin() { return ReadSettingBool("Editor", "isDarkMode", false); }

bool KeyExists(const char* section) { return platform::Registry::Current().KeyExists(SettingsKeyPath(section)); }

// "*.c;*.h" gives two masks. Empty pieces, as from a doubled or final semicolon, are dropped;
// blanks around a mask are kept and count in comparisons.
std::vector<AnsiString> SplitMasks(std::string_view masks)
{
    std::vector<AnsiString> out;
    size_t from = 0;
    while (from <= masks.size()) {
        size_t at = masks.find(';', from);
        if (at == std::string_view::npos)
            at = masks.size();
        if (at > from)
            out.emplace_back(masks.substr(from, at - from));
        from = at + 1;
    }
    return out;
}

// Guards gErrorHook, which is set and read through the functions below.
std::mutex gHookMutex;
SchemeErrorHook gErrorHook;

void ReportError(const AnsiString& caption, const AnsiString& text)
{
    // The hook is copied under the lock and called after its release, so a hook that itself calls
    // SetSchemeErrorHook does not deadlock. Without a hook the error is silent.
    SchemeErrorHook hook;
    {
        std::lock_guard lock(gHookMutex);
        hook = gErrorHook;
    }
    if (hook)
        hook(caption, text);
}

// Written to the settings on first use. A scheme with empty masks is still entered, but no
// extension selects it.
const std::pair<const char*, const char*> kDefaultMasks[] = {
    {"Assembler", "*.asm"},
    {"AWK Script", "*.awk"},
    {"C#", ""},
    {"C", "*.c;*.h"},
    {"C++", "*.cpp;*.hpp"},
    {"Clipper", "*.ch"},
    {"CSS", "*.css;*.less;*.scss"},
    {"Delphi DFM", "*.dfm"},
    {"Delphi Pascal", "*.pas;*.dpr"},
    {"DOS Batch", "*.bat"},
    {"DTD", "*.dtd"},
    {"Dynamic HTML", "*.sht;*.hhc;*.hhk"},
    {"Dynamic XHTML", "*.xhtml;*.xhtm"},
    {"Fortran", "*.f;*.f77;*.fd;*.fi;*.fmk;*.for"},
    {"FoxPro", "*.pjx;*.fky"},
    {"HTML Categorized", ""},
    {"HTML+ASP", "*.asp"},
    {"HTML+ColdFusion", "*.cfm"},
    {"HTML+CSS", ""},
    {"HTML+CSS+Invisible", ""},
    {"HTML+JSP", "*.jsp"},
    {"HTML+PHP extended",
     "*.htm;*.html;*.shtml;*.shtm;*.php;*.php3;*.php4;*.phtml;*.phtml3;*.phtml4;*.phtm;*.phtm3;*.phtm4;"
     "*.pht;*.php5;*.phtml5"},
    {"HTML+PHP simple", ""},
    {"HTML+PHP+Smarty", "*.tpl"},
    {"HTML+PHP+CSS", ""},
    {"HTML+VBScript", ""},
    {"Ini", "*.ini;*.inf;*.hhp"},
    {"Java", "*.java"},
    {"JavaScript", "*.js;*.json"},
    {"MathML", "*.mml"},
    {"Modula-2", "*.htaccess"},
    {"MySQL", "*.sql;*.query"},
    {"Oberon", ""},
    {"VorMacroCodes", "*.mcd"},
    {"Perl+HTML", "*.pl;*.pm;*.cgi"},
    {"Plain text", "*.txt;*.csv"},
    {"PostgreSQL", ""},
    {"Python", "*.py"},
    {"RSS 2.0", "*.rss"},
    {"Atom 1.0", "*.atom"},
    {"SMIL", "*.smil"},
    {"SQL", "*.sql"},
    {"SVG", "*.svg"},
    {"TclTk", "*.tcl;*.tk"},
    {"VBScript", "*.vbs"},
    {"XHTML", ""},
    {"XML", "*.xml;*.xsl;*.xslt;*.cdf;*.xul"},
};

// Default membership of schemes in groups. Group names are converted from UTF-8 to ANSI when
// written.
struct GroupSeed {
    const char* group;  // UTF-8
    std::vector<const char*> schemes;
};

const std::vector<GroupSeed>& GroupSeeds()
{
    static const std::vector<GroupSeed> seeds = {
        {"Języki programowania",
         {"Assembler", "C", "C#", "C++", "Clipper", "Delphi DFM", "Delphi Pascal", "Modula-2", "Fortran",
          "AWK Script", "TclTk", "Python", "Oberon", "Java"}},
        {"HTML, DHTML i JavaScript",
         {"HTML Categorized", "Dynamic HTML", "Dynamic XHTML", "HTML+JavaScript", "HTML+VBScript", "JavaScript",
          "VBScript"}},
        {"SQL i bazy danych", {"PostgreSQL", "SQL", "MySQL", "FoxPro"}},
        {"XML i języki znacznikowe", {"DTD", "XML", "SVG", "SMIL", "RSS 2.0", "Atom 1.0", "MathML"}},
        {"Inne schematy", {"DOS Batch", "Ini", "Plain text", "VorMacroCodes"}},
        {"HTML i PHP", {"HTML+PHP extended", "HTML+PHP simple", "HTML+PHP+Smarty", "HTML+PHP+CSS"}},
        {"HTML, CSS + dodatki",
         {"HTML+CSS", "HTML+CSS+Invisible", "CSS", "HTML+ASP", "HTML+ColdFusion", "HTML+JSP", "Perl+HTML",
          "XHTML"}},
    };
    return seeds;
}

// The names must be spelled exactly as in GroupSeeds. A scheme whose group is missing here would
// belong to a group the menu does not know, and having a group it would not appear among the
// ungrouped schemes either.
const char* const kGroupOrder[] = {
    "HTML, DHTML i JavaScript", "Języki programowania", "SQL i bazy danych", "XML i języki znacznikowe",
    "Inne schematy",            "HTML i PHP",           "HTML, CSS + dodatki",
};

// Each scheme has a key of its own, and '0' is left free because the menu entry that turns
// colouring off uses it.
const std::pair<const char*, const char*> kDefaultShortCuts[] = {
    {"HTML+CSS", "1"},      {"HTML+PHP extended", "2"}, {"HTML+PHP simple", "3"}, {"HTML+PHP+CSS", "4"},
    {"HTML Categorized", "5"}, {"HTML+JavaScript", "7"}, {"Dynamic HTML", "8"}, {"Dynamic XHTML", "9"},
    {"HTML+CSS+Invisible", "I"}, {"Perl+HTML", "R"},     {"JavaScript", "J"},    {"Plain text", "T"},
    {"VBScript", "V"},      {"MySQL", "S"},             {"XHTML", "X"},         {"XML", "L"},
    {"CSS", "C"},           {"Delphi Pascal", "D"},     {"Assembler", "A"},
};

// Schemes entered without a key. An empty value reads the same as a missing one in
// GetSchemeShortCut.
const char* const kEmptyShortCuts[] = {
    "HTML+JSP", "HTML+PHP+PostNuke", "HTML+PHP+Smarty", "HTML+VBScript", "HTML+ASP", "HTML+ColdFusion",
    "AWK Script", "C#", "C", "C++", "Clipper", "Delphi DFM", "DOS Batch", "DTD", "Fortran", "FoxPro", "Ini",
    "Java", "MathML", "Modula-2", "Oberon", "VorMacroCodes", "PostgreSQL", "Python", "RSS 2.0", "Atom 1.0",
    "SMIL", "SQL", "SVG", "TclTk",
};

AnsiString ParsersAnsi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

// Accepts the text only when the number uses it up to its end and fits an int: "12x", an empty
// text and 3000000000 all give no value. The exceptions of stoll for bad or too large numbers end
// the same way.
std::optional<int> ParseInt(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    try {
        size_t used = 0;
        const long long v = std::stoll(std::string(text), &used, 10);
        if (used != text.size() || v < INT32_MIN || v > INT32_MAX)
            return std::nullopt;
        return static_cast<int>(v);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

// In the dark skin CSS becomes "CSS - dark" and a name that already has the suffix is returned as
// it is; in the light skin "CSS - dark" becomes CSS. Callers can therefore pass either form.
AnsiString AdjustSchemeNameForSkin(const AnsiString& name)
{
    if (DarkSkin()) {
        if (name.find(kDark) == AnsiString::npos)
            return name + AnsiString(kDark);
        return name;
    }
    if (Upper(name).find("- DARK") != AnsiString::npos)
        return RemoveIgnoringCase(name, kDark);
    return name;
}

void SetSchemeErrorHook(SchemeErrorHook hook)
{
    std::lock_guard lock(gHookMutex);
    gErrorHook = std::move(hook);
}

// Created on the first call, which is also when missing default masks and shortcuts are written to
// the settings.
TParsers& Parsers()
{
    static TParsers parsers;
    return parsers;
}

TParsers::TParsers()
{
    // Group defaults are not written here; InitDefaultSchemeTypes has to be called separately.
    InitDefaultExtensions();
    InitDefaultShortCuts();
}

TParsers::~TParsers() = default;

// Ends with a slash, so callers append the scheme name and ".sch" directly.
AnsiString TParsers::SchemeFolder() { return UserDataFolder + "Settings/SyntaxScripts/"; }

AnsiString TParsers::GetDefaultSchemeName() const
{
    // A missing setting falls back to the built-in name. One stored as empty falls back to the
    // first known scheme, and with no schemes at all the result is empty.
    AnsiString name = ReadSettingString(kSchemeExtensionsSection, kDefaultParserValue, "HTML+PHP extended");
    if (name.empty()) {
        const std::vector<AnsiString> names = GetSchemeNames();
        if (names.empty())
            return {};
        name = names.front();
    }
    return AdjustSchemeNameForSkin(name);
}

void TParsers::SetDefaultSchemeName(const AnsiString& name)
{
    // Stored as given; the suffix for the skin is settled when the name is read.
    WriteSettingString(kSchemeExtensionsSection, kDefaultParserValue, name);
}

AnsiString TParsers::GetSchemeNameForFile(std::string_view extension) const
{
    if (ReadSettingBool("SyntaxScripts", "UseDefaultSchemeAlways", false))
        return GetDefaultSchemeName();
    // The extension comes with its dot: ".php" is compared as "*.PHP" and as ".PHP" with each
    // upper-case mask. The first scheme with a fitting mask wins, in the order the settings list
    // them, and without one the default scheme is used.
    const AnsiString upperExt = Upper(extension);
    for (const AnsiString& scheme : SettingValueNames(kSchemeExtensionsSection)) {
        // The default scheme's name is stored in the same section as the masks, so this entry has
        // to be skipped or the name would be read as a mask.
        if (ParserNameMatches(scheme, kDefaultParserValue))
            continue;
        for (const AnsiString& mask : SplitMasks(ReadSettingString(kSchemeExtensionsSection, scheme, ""))) {
            const AnsiString upperMask = Upper(mask);
            if (upperMask == "*" + upperExt || upperMask == upperExt)
                return AdjustSchemeNameForSkin(scheme);
        }
    }
    return GetDefaultSchemeName();
}

AnsiString GetSchemeFileMasks()
{
    // Joins the masks of all schemes with semicolons and leaves out schemes without masks, so no
    // empty piece arises. A mask that two schemes share appears twice.
    AnsiString joined;
    for (const AnsiString& scheme : SettingValueNames(kSchemeExtensionsSection)) {
        if (ParserNameMatches(scheme, kDefaultParserValue))
            continue;
        const AnsiString masks = ReadSettingString(kSchemeExtensionsSection, scheme, "");
        if (masks.empty())
            continue;
        if (!joined.empty())
            joined += ';';
        joined += masks;
    }
    return joined;
}

std::vector<AnsiString> TParsers::GetSchemeNames() const
{
    std::vector<AnsiString> names;
    std::error_code ec;
    const std::filesystem::path folder = platform::AnsiToNativePath(SchemeFolder());
    // Uses the error-code forms, so a missing or unreadable folder raises no exception and simply
    // yields no names from disk.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const AnsiString name = platform::NativeToAnsiPath(it->path().filename().string());
        // The size test shuts out a file named just ".sch", which would give an empty scheme name.
        if (name.size() > 4 && ParserNameMatches(std::string_view(name).substr(name.size() - 4), ".sch"))
            names.push_back(name.substr(0, name.size() - 4));
    }
    // Loaded schemes are added too, so one whose file has since disappeared stays listed.
    // keyNames_ keeps the name as written, while parsers_ knows only its upper-case form.
    for (const auto& [upper, key] : keyNames_)
        names.push_back(key);
    // Sorted like a sorted string list: letter case ignored, duplicates dropped.
    std::sort(names.begin(), names.end(), [](const AnsiString& a, const AnsiString& b) {
        // Names equal but for letter case must end up side by side for unique to drop them. The
        // second comparison fixes which spelling survives: of CSS and css it is CSS.
        const AnsiString ua = Upper(a), ub = Upper(b);
        return ua != ub ? ua < ub : a < b;
    });
    names.erase(std::unique(names.begin(), names.end(), [](const AnsiString& a, const AnsiString& b) {
                    return ParserNameMatches(a, b);
                }),
                names.end());
    return names;
}

AnsiString TParsers::GetSchemeMasks(const AnsiString& name) const
{
    return ReadSettingString(kSchemeExtensionsSection, name, "");
}

void TParsers::SetSchemeMasks(const AnsiString& name, const AnsiString& masks)
{
    WriteSettingString(kSchemeExtensionsSection, name, masks);
}

bool TParsers::LoadInto(editor::TSyntaxParser& parser, const AnsiString& key)
{
    // The file comes first because the stored colours are matched to the font table it fills. It
    // is also read before BeginUpdate, so a failed load leaves no update open.
    parser.SyntaxScheme().LoadFromFile(SchemeFolder() + key + ".sch");
    parser.BeginUpdate();
    const AnsiString stored = ReadSchemeColors(key);
    ApplyFontTableText(foundation::DecodeStoredLineBreaks(stored), parser.SyntaxScheme().FontTable);
    parser.SetUseGlobalOptions(true);
    parser.EndUpdate();
    // Tells whether the stored colours still hold plain CR LF breaks, so that GetParser can write
    // them back in encoded form.
    return stored.find("\r\n") != AnsiString::npos;
}

editor::TSyntaxParser* TParsers::GetParser(const AnsiString& name)
{
    // The second round is for a dark scheme without a file: the first round copies the light file
    // to the dark name, and the second finds and loads it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const AnsiString key = AdjustSchemeNameForSkin(name);
        // The returned pointer stays owned by parsers_. ReloadParser loads into the same object,
        // so pointers handed out earlier remain valid.
        if (auto it = parsers_.find(Upper(key)); it != parsers_.end())
            return it->second.get();
        const AnsiString file = SchemeFolder() + key + ".sch";
        if (FileExistsSafe(file)) {
            auto parser = std::make_unique<editor::TSyntaxParser>();
            bool rawBreaks = false;
            try {
                rawBreaks = LoadInto(*parser, key);
            } catch (const std::exception&) {
                // A scheme that fails to load is not cached, so the next call tries again.
                return nullptr;
            }
            editor::TSyntaxParser* result = parser.get();
            parsers_[Upper(key)] = std::move(parser);
            keyNames_[Upper(key)] = key;
            // Must come after both map entries are made, because SaveSchemeColors looks the parser
            // up in parsers_ and does nothing when it is absent.
            if (rawBreaks)
                SaveSchemeColors(key);
            return result;
        }
        // A dark variant missing on disk is made from its light scheme.
        const AnsiString light = SchemeFolder() + RemoveIgnoringCase(key, kDark) + ".sch";
        // Equal paths mean the name had no dark suffix, so there is no light file to copy from.
        if (light == file || !FileExistsSafe(light))
            return nullptr;
        try {
            CopyFileAtomically(light, file);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    return nullptr;
}

// Takes the full key as stored: with the dark form loaded, CSS gives false and "CSS - dark" gives
// true. ReloadParser reads its key the same way, without fitting it to the skin.
bool TParsers::IsParserLoaded(const AnsiString& key) const { return parsers_.count(Upper(key)) != 0; }

bool TParsers::ReloadParser(const AnsiString& key)
{
    // A scheme that is not loaded or has no file gives false without a message; the error hook is
    // called only when loading itself throws.
    auto it = parsers_.find(Upper(key));
    if (it == parsers_.end() || !FileExistsSafe(SchemeFolder() + key + ".sch"))
        return false;
    try {
        LoadInto(*it->second, key);
        return true;
    } catch (const std::exception&) {
        ReportError(ParsersAnsi("Błąd!"), ParsersAnsi("Próba ponownego załadowania skryptu kolorowania nie powiodła się!"));
        return false;
    }
}

void TParsers::ResetSchemeColors(const AnsiString& name)
{
    try {
        editor::TSyntaxParser* parser = GetParser(name);
        const AnsiString file = SchemeFolder() + name + ".sch";
        if (parser && FileExistsSafe(file)) {
            // Loads the file without laying the stored colours over it, unlike LoadInto, so the
            // file's own colours return. Saving them then replaces the user's stored ones, and the
            // next load gives the same result.
            parser->SyntaxScheme().LoadFromFile(file);
            parser->Changed();
            SaveSchemeColors(name);
        }
    } catch (const std::exception&) {
        // The user's colours stay as they were.
    }
}

AnsiString TParsers::ReadSchemeColors(const AnsiString& key) const
{
    return ReadSettingString(kSchemeColorsSection, key, "");
}

void TParsers::SaveSchemeColors(const AnsiString& name)
{
    // Gives each skin its own colours: in the dark skin CSS is saved under "CSS - dark". A scheme
    // that is not loaded has no font table to save, so its stored colours stay untouched.
    const AnsiString key = DarkSkin() ? name + AnsiString(kDark) : name;
    auto it = parsers_.find(Upper(key));
    if (it == parsers_.end())
        return;
    WriteSettingString(kSchemeColorsSection, key,
                       foundation::EncodeStoredLineBreaks(FontTableToText(it->second->SyntaxScheme().FontTable)));
}

// Writes one letter for each style, in fixed order: bold with underline gives "BU", a plain font
// an empty text.
AnsiString TParsers::FontStyleToText(editor::TFontStyles style)
{
    AnsiString out;
    if (style & editor::fsBold)
        out += 'B';
    if (style & editor::fsItalic)
        out += 'I';
    if (style & editor::fsUnderline)
        out += 'U';
    if (style & editor::fsStrikeOut)
        out += 'S';
    return out;
}

// Reverses FontStyleToText. The order of the letters does not matter, and lower-case or unknown
// letters are ignored.
editor::TFontStyles TParsers::TextToFontStyle(std::string_view text)
{
    editor::TFontStyles style = 0;
    if (text.find('B') != std::string_view::npos)
        style |= editor::fsBold;
    if (text.find('I') != std::string_view::npos)
        style |= editor::fsItalic;
    if (text.find('U') != std::string_view::npos)
        style |= editor::fsUnderline;
    if (text.find('S') != std::string_view::npos)
        style |= editor::fsStrikeOut;
    return style;
}

AnsiString TParsers::FontTableToText(const editor::TFontList& table)
{
    AnsiString out;
    for (int i = 0; i < table.Count(); ++i) {
        const editor::TAttrItem& a = table[i];
        // One line per font: ID, colour, style letters, background and the default-background
        // flag, parted by colons. Font 3 in colour 255, bold and underlined, starts with
        // "3:255:BU:". ApplyFontTableText expects exactly these five fields.
        out += std::to_string(a.FontID) + ":" + std::to_string(a.Font.Color) + ":" + FontStyleToText(a.Font.Style) +
               ":" + std::to_string(a.BackColor) + ":" + BoolToText(a.UseDefBack) + "\r\n";
    }
    return out;
}

// Lays stored colours over a loaded font table. Lines are matched by font ID and not by position,
// so fonts the text does not mention keep the file's values, and lines for unknown fonts are
// passed over.
void TParsers::ApplyFontTableText(const AnsiString& text, editor::TFontList& table)
{
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find_first_of("\r\n", from);
        if (end == AnsiString::npos)
            end = text.size();
        const std::string_view line = std::string_view(text).substr(from, end - from);
        from = end + 1;
        // Steps over the LF of a CR LF pair. Single CR and LF also end a line.
        if (end < text.size() && text[end] == '\r' && from < text.size() && text[from] == '\n')
            ++from;
        std::vector<std::string_view> pieces;
        size_t p = 0;
        // Empty pieces are kept on purpose: a font without styles is stored as "3:255::", and
        // dropping the empty field would leave four pieces and lose the line.
        for (;;) {
            const size_t colon = line.find(':', p);
            pieces.push_back(line.substr(p, colon == std::string_view::npos ? std::string_view::npos : colon - p));
            if (colon == std::string_view::npos)
                break;
            p = colon + 1;
        }
        if (pieces.size() != 5)
            continue;
        // An ID that is not a number is looked up as -100, and the line is skipped when the table
        // has no such font.
        editor::TAttrItem* attr = table.FindByFontID(ParseInt(pieces[0]).value_or(-100));
        if (!attr)
            continue;
        const std::optional<int> color = ParseInt(pieces[1]);
        if (!color)
            continue;
        attr->Font.Color = *color;
        attr->Font.Style = TextToFontStyle(pieces[2]);
        // Colour and style are already set at this point, so a line with an unreadable background
        // still changes these two and leaves the background as it was.
        const std::optional<int> back = ParseInt(pieces[3]);
        if (!back)
            continue;
        attr->BackColor = *back;
        attr->UseDefBack = TextToBool(pieces[4]);
    }
}

AnsiString TParsers::GetSchemeGroup(const AnsiString& name) const
{
    // An empty result means the scheme has no group; BuildSchemeMenu then lists it behind the
    // groups.
    return ReadSettingString(kSchemeTypesSection, name, "");
}

void TParsers::SetSchemeGroup(const AnsiString& name, const AnsiString& group)
{
    WriteSettingString(kSchemeTypesSection, name, group);
}

std::vector<AnsiString> TParsers::GetSchemeGroups() const
{
    // A group is the name of a value in this section, so it can exist without schemes. Sorting
    // ignores letter case and sets the order of the submenus.
    std::vector<AnsiString> groups = SettingValueNames(kSchemeGroupsSection);
    std::sort(groups.begin(), groups.end(), [](const AnsiString& a, const AnsiString& b) {
        return Upper(a) < Upper(b);
    });
    return groups;
}

bool TParsers::AddSchemeGroup(const AnsiString& group)
{
    if (SettingValueExists(kSchemeGroupsSection, group))
        return false;
    // Only the value's name counts; its content is the same fixed text that InitDefaultSchemeTypes
    // writes.
    WriteSettingString(kSchemeGroupsSection, group, "TParserType");
    return true;
}

// Removes the group's own entry and leaves the schemes that name it unchanged. Their group has to
// be changed or emptied first, or the grouped menu has no place for them.
void TParsers::DeleteSchemeGroup(const AnsiString& group) { DeleteSettingValue(kSchemeGroupsSection, group); }

std::vector<AnsiString> TParsers::GetSchemesOfGroup(const AnsiString& group) const
{
    std::vector<AnsiString> schemes;
    // The names come from the settings and not from the scheme folder, so a scheme without a file
    // can be among them. Group names are compared exactly, letter case included.
    for (const AnsiString& scheme : SettingValueNames(kSchemeTypesSection))
        if (ReadSettingString(kSchemeTypesSection, scheme, "") == group)
            schemes.push_back(scheme);
    return schemes;
}

bool TParsers::GroupHasSchemes(const AnsiString& group) const { return !GetSchemesOfGroup(group).empty(); }

AnsiString TParsers::GetSchemeShortCut(const AnsiString& name) const
{
    return ReadSettingString(kSchemeShortCutsSection, name, "");
}

void TParsers::SetSchemeShortCut(const AnsiString& name, const AnsiString& key)
{
    WriteSettingString(kSchemeShortCutsSection, name, key);
}

void TParsers::InitDefaultExtensions()
{
    // An existing section counts as set up, even if single entries are missing, so what the user
    // has removed does not come back.
    if (KeyExists(kSchemeExtensionsSection))
        return;
    // The defaults are written as one unit, since a half-written section would pass the test above
    // at the next start and never be completed.
    WriteSettingsAtomically([] {
        WriteSettingString(kSchemeExtensionsSection, kDefaultParserValue, "HTML+PHP extended");
        for (const auto& [scheme, masks] : kDefaultMasks)
            WriteSettingString(kSchemeExtensionsSection, scheme, masks);
    });
}

void TParsers::InitDefaultSchemeTypes()
{
    // The types section alone decides for both: when it exists, the list of groups is not written
    // either.
    if (KeyExists(kSchemeTypesSection))
        return;
    WriteSettingsAtomically([] {
        for (const GroupSeed& seed : GroupSeeds())
            for (const char* scheme : seed.schemes)
                WriteSettingString(kSchemeTypesSection, scheme, ParsersAnsi(seed.group));
        for (const char* group : kGroupOrder)
            WriteSettingString(kSchemeGroupsSection, ParsersAnsi(group), "TParserType");
    });
}

void TParsers::InitDefaultShortCuts()
{
    if (KeyExists(kSchemeShortCutsSection))
        return;
    WriteSettingsAtomically([] {
        for (const auto& [scheme, key] : kDefaultShortCuts)
            WriteSettingString(kSchemeShortCutsSection, scheme, key);
        for (const char* scheme : kEmptyShortCuts)
            WriteSettingString(kSchemeShortCutsSection, scheme, "");
    });
}

// Builds the menu as data: the entry for no colouring, two separators, then the schemes, either
// flat or in a submenu for each group. Dark forms are left out, because GetParser picks the form
// for the skin from the plain name.
std::vector<TSchemeMenuItem> TParsers::BuildSchemeMenu(const AnsiString& currentScheme) const
{
    std::vector<TSchemeMenuItem> menu;
    TSchemeMenuItem none;
    none.Name = "PMNU_SyntaxScripts_IDNONE";
    none.Caption = ParsersAnsi("Brak kolorowania");
    none.Hint = ParsersAnsi("Wyłączenie kolorowania składni");
    none.Tag = -1;
    none.RadioGroup = 1;
    none.ShortCutKey = '0';
    // An empty current scheme means colouring is off.
    none.Checked = currentScheme.empty();
    menu.push_back(none);
    for (const char* name : {"PMNU_SyntaxScripts_Line", "PMNU_SyntaxScripts_LineSec"}) {
        TSchemeMenuItem line;
        line.Name = name;
        line.Separator = true;
        menu.push_back(line);
    }
    // The menu shows plain names, so the suffix is cut off before comparing: with "CSS - dark" in
    // use the CSS entry is checked.
    AnsiString current = currentScheme;
    if (const size_t dark = current.find(kDark); dark != AnsiString::npos)
        current.resize(dark);
    auto schemeItem = [&](const AnsiString& scheme, bool topLevel) {
        TSchemeMenuItem item;
        item.SchemeName = scheme;
        AnsiString caption = scheme;
        if (topLevel) {
            caption.clear();
            for (char c : scheme) {
                caption += c;
                // Menus read a single '&' as the mark of an access key, so it is doubled to show
                // as itself: A&B becomes A&&B.
                if (c == '&')
                    caption += '&';
            }
        }
        item.Caption = caption;
        item.Name = "PMNU_SyntaxScripts_ID" + TextToIdentifier(caption);
        item.Hint = ParsersAnsi("Schemat kolorowania:") + " " + scheme;
        const AnsiString key = GetSchemeShortCut(scheme);
        // Only the first character of the stored shortcut is used; 0 means the entry has none.
        item.ShortCutKey = key.empty() ? 0 : key[0];
        item.RadioGroup = 1;
        item.Checked = ParserNameMatches(current, scheme);
        return item;
    };
    const std::vector<AnsiString> names = GetSchemeNames();
    auto isDark = [](const AnsiString& s) { return s.find(kDark) != AnsiString::npos; };
    if (ReadSettingBool("SyntaxScripts", "ShowSchemesAsTypeView", false)) {
        for (const AnsiString& group : GetSchemeGroups()) {
            // Groups without schemes get no submenu.
            if (!GroupHasSchemes(group))
                continue;
            TSchemeMenuItem sub;
            sub.Caption = group;
            sub.Hint = ParsersAnsi("Grupa schematów kolorowania:") + " " + group;
            sub.Name = "PMNU_SyntaxScriptsType_ID" + TextToIdentifier(group);
            for (const AnsiString& scheme : GetSchemesOfGroup(group))
                if (!isDark(scheme))
                    sub.Items.push_back(schemeItem(scheme, false));
            menu.push_back(std::move(sub));
        }
        // Adds the schemes that belong to no group at the top level, behind the submenus, so they
        // can still be chosen in this view.
        for (const AnsiString& scheme : names)
            if (!isDark(scheme) && GetSchemeGroup(scheme).empty())
                menu.push_back(schemeItem(scheme, true));
    } else {
        for (const AnsiString& scheme : names)
            if (!isDark(scheme))
                menu.push_back(schemeItem(scheme, true));
    }
    return menu;
}

} // namespace language
