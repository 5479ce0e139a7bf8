#include "htmlhelp/hhp_project.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "foundation/file_io.h"
#include "htmlhelp/help_text.h"
#include "foundation/str_edit.h"

namespace htmlhelp {

const std::vector<AnsiString>& HelpLanguageList()
{
    static const std::vector<AnsiString> list = {
#include "htmlhelp/help_languages.inc"
    };
    return list;
}

const std::vector<AnsiString>& HelpCharsetList()
{
    static const std::vector<AnsiString> list = {
#include "htmlhelp/help_charsets.inc"
    };
    return list;
}

AnsiString FindCharsetEntry(int code)
{
    for (const AnsiString& entry : HelpCharsetList())
        if (std::stoi(entry.substr(0, 3)) == code)
            return entry;
    return AnsiString(kDefaultCharset);
}

AnsiString HexText(std::uint32_t value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02X", value);
    return buf;
}

const std::vector<TBitMapping>& WindowButtonBits()
{
    static const std::vector<TBitMapping> bits = {
        {0x1, 0x2},          {0x2, 0x4},         {0x4, 0x8},        {0x8, 0x10},
        {0x10, 0x20},        {0x20, 0x40},       {0x40, 0x1000},    {0x80, 0x2000},
        {0x100, 0x800},      {0x200, 0x40000},   {0x400, 0x80000},  {0x800, 0x400000},
        {0x1000, 0x200000},  {0x2000, 0x100000}, {0x4000, 0x400},   {0x8000, 0x4000},
        {0x10000, 0x8000},   {0x20000, 0x10000}, {0x40000, 0x20000}, {0x80000, 0x200},
        {0x100000, 0x80},    {0x200000, 0x100},
    };
    return bits;
}

const std::vector<TBitMapping>& WindowStyleBits()
{
    static const std::vector<TBitMapping> bits = {
        {0x1, 0x00010000},    {0x2, 0x01000000},   {0x4, 0x00020000},   {0x8, 0x20000000},
        {0x10, 0x80880000},   {0x20, 0x40000000},  {0x40, 0x02000000},  {0x80, 0x04000000},
        {0x100, 0x00100000},  {0x200, 0x00200000}, {0x400, 0x00800000}, {0x800, 0x00400000},
        {0x1000, 0x00CF0000}, {0x2000, 0x00040000}, {0x4000, 0x08000000},
    };
    return bits;
}

const std::vector<TBitMapping>& WindowExStyleBits()
{
    static const std::vector<TBitMapping> bits = {
        {0x1, 0x80},     {0x2, 0x200},   {0x4, 0x20000}, {0x8, 0x1000},
        {0x10, 0x2000},  {0x20, 0x10000}, {0x40, 0x10},  {0x80, 0x8},
        {0x100, 0x400},  {0x200, 0x4},   {0x400, 0x20},
    };
    return bits;
}

namespace {

constexpr std::uint32_t kVisibleWindow = 0x10000000;

struct NavBit {
    bool THHWindowSettings::*field;
    std::uint32_t value;
};
const NavBit kNavBits[] = {
    {&THHWindowSettings::NavPaneOn, 0x20},       {&THHWindowSettings::AutoSync, 0x100},
    {&THHWindowSettings::AutoHideShow, 0x1},     {&THHWindowSettings::HideToolbar, 0x8000},
    {&THHWindowSettings::HideToolbarText, 0x40}, {&THHWindowSettings::SearchTab, 0x400},
    {&THHWindowSettings::AdvancedSearch, 0x20000}, {&THHWindowSettings::FavoritesTab, 0x1000},
    {&THHWindowSettings::RememberPosition, 0x40000},
};

std::uint32_t MapWritten(std::uint32_t bits, const std::vector<TBitMapping>& table)
{
    std::uint32_t value = 0;
    for (const TBitMapping& m : table)
        if (bits & m.bit)
            value |= m.written;
    return value;
}

// A switch is on when every bit of its written value is present.
std::uint32_t MapRead(std::uint32_t value, const std::vector<TBitMapping>& table)
{
    std::uint32_t bits = 0;
    for (const TBitMapping& m : table)
        if ((value & m.written) == m.written)
            bits |= m.bit;
    return bits;
}

// "0x..." read as hexadecimal after its first two characters; 0 when not a number.
std::uint32_t ReadHexField(std::string_view field)
{
    if (field.size() <= 2)
        return 0;
    std::uint32_t value = 0;
    for (char c : field.substr(2)) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return 0;
        if (value > 0x0FFFFFFF)
            return 0;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

AnsiString Quoted(const AnsiString& text) { return text.empty() ? AnsiString() : "\"" + text + "\""; }

} // namespace

void THHWindowSettings::SetRect(std::int32_t left, std::int32_t top, std::int32_t width,
                                std::int32_t height)
{
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

void THHWindowSettings::SetNavPane(bool on, std::int32_t width, bool closed, bool autoSync,
                                   bool autoHideShow, std::uint8_t tabPosition, bool hideToolbar,
                                   bool hideToolbarText, std::uint8_t defaultTab, bool searchTab,
                                   bool advancedSearch, bool favoritesTab)
{
    NavPaneOn = on;
    NavPaneWidth = width;
    NavPaneClosed = closed;
    AutoSync = autoSync;
    AutoHideShow = autoHideShow;
    TabPosition = tabPosition;
    HideToolbar = hideToolbar;
    HideToolbarText = hideToolbarText;
    DefaultTab = defaultTab;
    SearchTab = searchTab;
    AdvancedSearch = advancedSearch;
    FavoritesTab = favoritesTab;
}

std::uint32_t THHWindowSettings::NavPaneStyleValue() const
{
    std::uint32_t value = 0x2000;
    for (const NavBit& b : kNavBits)
        if (this->*b.field)
            value |= b.value;
    return value;
}

std::uint32_t THHWindowSettings::ButtonsValue() const { return MapWritten(Buttons, WindowButtonBits()); }
std::uint32_t THHWindowSettings::StyleValue() const { return kVisibleWindow | MapWritten(Style, WindowStyleBits()); }
std::uint32_t THHWindowSettings::ExStyleValue() const { return MapWritten(ExStyle, WindowExStyleBits()); }

AnsiString THHWindowSettings::DefinitionText() const
{
    AnsiString s;
    for (const AnsiString* text : {&Caption, &TocUrl, &IndexUrl, &DefaultTopic, &HomeUrl, &Jump1Url,
                                   &Jump1Text, &Jump2Url, &Jump2Text})
        s += Quoted(*text) + ",";
    s += NavPaneStyleText() + ",";
    s += std::to_string(NavPaneWidth) + ",";
    s += ButtonsText() + ",";
    s.append("[").append(std::to_string(Left)).append(",").append(std::to_string(Top)).append(",");
    s.append(std::to_string(static_cast<std::int64_t>(Left) + Width)).append(",");
    s.append(std::to_string(static_cast<std::int64_t>(Top) + Height)).append("],");
    s += StyleText() + ",";
    s += ExStyleText() + ",";
    s += ",";
    s += AnsiString(NavPaneClosed ? "1" : "") + ",";
    s += AnsiString(DefaultTab == 0 ? "" : std::to_string(DefaultTab)) + ",";
    s += AnsiString(TabPosition == 0 ? "" : std::to_string(TabPosition)) + ",";
    s += "0";
    return s;
}

std::vector<AnsiString> THHWindowsList::SplitFields(std::string_view line)
{
    AnsiString text(line);
    std::replace(text.begin(), text.end(), '[', '"');
    std::replace(text.begin(), text.end(), ']', '"');
    std::vector<AnsiString> fields;
    AnsiString field;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            if (c == quote)
                quote = 0;
            field += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            field += c;
        } else if (c == ',') {
            fields.push_back(foundation::TrimChar(field, '"'));
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(foundation::TrimChar(field, '"'));
    return fields;
}

void THHWindowSettings::ReadDefinition(std::string_view line)
{
    const std::vector<AnsiString> f = THHWindowsList::SplitFields(line);
    // Field n (1-based) is taken when the line has it.
    auto has = [&](size_t n) { return f.size() >= n; };
    AnsiString* texts[] = {&Caption, &TocUrl, &IndexUrl, &DefaultTopic, &HomeUrl,
                           &Jump1Url, &Jump1Text, &Jump2Url, &Jump2Text};
    for (size_t i = 0; i < 9; ++i)
        if (has(i + 1))
            *texts[i] = f[i];
    if (has(10)) {
        const std::uint32_t nav = ReadHexField(f[9]);
        for (const NavBit& b : kNavBits)
            this->*b.field = (nav & b.value) != 0;
    }
    if (has(11))
        NavPaneWidth = ParseIntOr(f[10], 150);
    if (has(12))
        Buttons = MapRead(ReadHexField(f[11]), WindowButtonBits());
    if (has(13)) {
        std::vector<AnsiString> parts = SplitText(f[12], ',');
        if (parts.size() == 4) {
            const int left = ParseIntOr(parts[0], 200);
            const int top = ParseIntOr(parts[1], 200);
            const int right = ParseIntOr(parts[2], 500);
            const int bottom = ParseIntOr(parts[3], 400);
            SetRect(left, top, right - left, bottom - top);
        }
    }
    if (has(14))
        Style = static_cast<std::uint16_t>(MapRead(ReadHexField(f[13]), WindowStyleBits()));
    if (has(15))
        ExStyle = static_cast<std::uint16_t>(MapRead(ReadHexField(f[14]), WindowExStyleBits()));
    if (has(17))
        NavPaneClosed = f[16] == "1";
    auto readSmall = [](const AnsiString& text, std::uint8_t max, std::uint8_t& out) {
        if (text.empty())
            out = 0;
        else if (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + max)
            out = static_cast<std::uint8_t>(text[0] - '0');
    };
    if (has(18))
        readSmall(f[17], 3, DefaultTab);
    if (has(19))
        readSmall(f[18], 2, TabPosition);
}

int THHWindowsList::Add(const AnsiString& name)
{
    windows_.push_back(std::make_unique<THHWindowSettings>(name));
    if (OnChange)
        OnChange(*this);
    return Count() - 1;
}

void THHWindowsList::AddFromDefinition(const AnsiString& name, std::string_view line)
{
    const int index = Add(name);
    if (index >= 0)
        windows_[index]->ReadDefinition(line);
}

bool THHWindowsList::Delete(const AnsiString& name)
{
    const int index = IndexOf(name);
    if (index < 0)
        return false;
    windows_.erase(windows_.begin() + index);
    if (OnChange)
        OnChange(*this);
    return true;
}

int THHWindowsList::IndexOf(std::string_view name) const
{
    for (size_t i = 0; i < windows_.size(); ++i)
        if (windows_[i]->Name == name)
            return static_cast<int>(i);
    return -1;
}

void THHWindowsList::ClearFileFields()
{
    for (auto& w : windows_) {
        w->Jump1Url.clear();
        w->Jump2Url.clear();
        w->TocUrl.clear();
        w->IndexUrl.clear();
        w->DefaultTopic.clear();
        w->HomeUrl.clear();
    }
}

AnsiString THHWindowsList::GetNamesText() const
{
    AnsiString s;
    for (const auto& w : windows_)
        s += w->Name + "\r\n";
    return s;
}

AnsiString DefaultFontValue(const THHProject& p)
{
    const bool defaultSet = p.Charset == kDefaultCharset;
    const AnsiString code = p.Charset.substr(0, 3);
    if (!p.Font.empty())
        // The default set is written as its own code, 001: a 0 would read back as ANSI.
        return p.Font + "," + code;
    return defaultSet ? AnsiString() : ",8," + code;
}

namespace {

const char* const kListHeaders[] = {"[FILES]", "[ALIAS]", "[MAP]", "[TEXT POPUPS]", "[MERGE FILES]"};

std::vector<AnsiString> THHProject::*const kLists[] = {
    &THHProject::Files, &THHProject::Aliases, &THHProject::Map, &THHProject::TextPopups,
    &THHProject::MergeFiles};

} // namespace

AnsiString BuildProjectText(const THHProject& p, const AnsiString& projectFolder)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(NativePath(projectFolder), ec))
        return {};
    const bool v11 = p.Compatibility == THHCompatibility::V11OrLater;
    AnsiString s = "[OPTIONS]\r\n";
    auto line = [&](std::string_view key, std::string_view value) {
        s.append(key).append("=").append(value).append("\r\n");
    };
    auto lineIf = [&](std::string_view key, const AnsiString& value) {
        if (!value.empty())
            line(key, value);
    };
    line("Compatibility", v11 ? "1.1 or later" : "1.0");
    line("Compiled file", p.CompiledFile);
    line("Language", p.Language);
    line("Display compile progress", "No");
    lineIf("Title", p.Title);
    lineIf("Default topic", p.DefaultTopic);
    lineIf("Default window", p.DefaultWindow);
    lineIf("Default font", DefaultFontValue(p));
    lineIf("Error log file", p.ErrorLogFile);
    lineIf("Contents file", p.ContentsFile);
    lineIf("Index file", p.IndexFile);
    if (p.AutoContents)
        line("Auto TOC", std::to_string(p.AutoContentsLevel));
    if (p.KeywordsFromFiles) line("Auto Index", "Yes");
    if (p.Flat) line("Flat", "Yes");
    if (p.EnhancedDecompilation) line("Enhanced decompilation", "Yes");
    if (p.FullTextSearch) line("Full-text search", "Yes");
    lineIf("Full text search stop list file", p.StopListFile);
    if (v11) {
        if (!p.BinaryIndex) line("Binary index", "No");
        if (p.BinaryContents) line("Binary TOC", "Yes");
    }
    for (const AnsiString& other : p.OtherOptionLines)
        s += other + "\r\n";
    s += "\r\n";

    bool anyWindow = false;
    for (int i = 0; i < p.Windows.Count(); ++i)
        anyWindow = anyWindow || !p.Windows[i].Name.empty();
    if (anyWindow) {
        s += "[WINDOWS]\r\n";
        for (int i = 0; i < p.Windows.Count(); ++i)
            if (!p.Windows[i].Name.empty())
                line(p.Windows[i].Name, p.Windows[i].DefinitionText());
        s += "\r\n";
    }

    for (size_t i = 0; i < 5; ++i) {
        if (i > 0)
            s += "\r\n";
        const std::vector<AnsiString>& list = p.*kLists[i];
        if (list.empty())
            continue;
        s += AnsiString(kListHeaders[i]) + "\r\n";
        for (const AnsiString& entry : list)
            s += entry + "\r\n";
    }
    for (const THHProject::OtherSection& section : p.OtherSections) {
        s += "\r\n" + section.Header + "\r\n";
        for (const AnsiString& l : section.Lines)
            s += l + "\r\n";
    }
    return s;
}

THHProject ParseProjectText(std::string_view text)
{
    THHProject p;
    const std::vector<AnsiString> lines = SplitLines(text);

    // Sections in file order; a header is a trimmed line in brackets.
    struct Section {
        AnsiString header;  // as written, trimmed
        AnsiString key;     // lower case, without brackets
        std::vector<AnsiString> lines;
    };
    std::vector<Section> sections;
    for (const AnsiString& l : lines) {
        if (IsSectionHeader(l)) {
            const AnsiString header = TrimBlanks(l);
            sections.push_back({header, AsciiLower(TrimBlanks(header.substr(1, header.size() - 2))), {}});
        } else if (!sections.empty()) {
            sections.back().lines.push_back(l);
        }
    }

    const char* const listKeys[] = {"files", "alias", "map", "text popups", "merge files"};
    std::vector<bool> listSeen(5, false);
    // Options and windows: INI rules, the first value of a key counts.
    std::vector<std::pair<AnsiString, AnsiString>> options;  // lower-case key, value
    std::vector<std::pair<AnsiString, AnsiString>> windows;  // name, value
    auto findOption = [&](std::string_view key) -> const AnsiString* {
        for (const auto& [k, v] : options)
            if (k == key)
                return &v;
        return nullptr;
    };
    static const char* const knownKeys[] = {
        "compatibility", "compiled file", "language", "title", "default topic", "default window",
        "default font", "error log file", "contents file", "index file", "auto toc", "auto index",
        "flat", "enhanced decompilation", "full-text search", "full text search stop list file",
        "binary index", "binary toc", "display compile progress"};

    for (Section& section : sections) {
        bool isList = false;
        for (size_t i = 0; i < 5; ++i) {
            if (section.key == listKeys[i]) {
                isList = true;
                if (!listSeen[i]) {
                    listSeen[i] = true;
                    for (const AnsiString& l : section.lines)
                        if (!TrimBlanks(l).empty())
                            (p.*kLists[i]).push_back(l);
                }
            }
        }
        if (isList)
            continue;
        if (section.key == "options" || section.key == "windows") {
            const bool isOptions = section.key == "options";
            for (const AnsiString& l : section.lines) {
                const AnsiString trimmed = TrimBlanks(l);
                if (trimmed.empty() || trimmed[0] == ';')
                    continue;
                const size_t eq = trimmed.find('=');
                if (eq == AnsiString::npos) {
                    if (isOptions)
                        p.OtherOptionLines.push_back(trimmed);
                    continue;
                }
                const AnsiString key = TrimBlanks(trimmed.substr(0, eq));
                const AnsiString value = TrimBlanks(trimmed.substr(eq + 1));
                if (isOptions) {
                    const AnsiString lower = AsciiLower(key);
                    if (std::find(std::begin(knownKeys), std::end(knownKeys), lower) == std::end(knownKeys))
                        p.OtherOptionLines.push_back(trimmed);
                    else if (!findOption(lower))
                        options.emplace_back(lower, value);
                } else {
                    windows.emplace_back(key, value);
                }
            }
            continue;
        }
        // Kept as read, without the blank lines that end it.
        THHProject::OtherSection other{section.header, section.lines};
        while (!other.Lines.empty() && TrimBlanks(other.Lines.back()).empty())
            other.Lines.pop_back();
        p.OtherSections.push_back(std::move(other));
    }

    auto option = [&](std::string_view key) {
        const AnsiString* v = findOption(key);
        return v ? *v : AnsiString();
    };
    if (const AnsiString* v = findOption("compatibility"))
        p.Compatibility = *v == "1.1 or later" ? THHCompatibility::V11OrLater : THHCompatibility::V10;
    p.CompiledFile = option("compiled file");
    p.Language = option("language");
    p.Title = option("title");
    p.DefaultTopic = option("default topic");
    p.ErrorLogFile = option("error log file");
    p.ContentsFile = option("contents file");
    p.StopListFile = option("full text search stop list file");
    p.IndexFile = option("index file");
    const AnsiString font = option("default font");
    if (!font.empty()) {
        const size_t comma = font.rfind(',');
        if (comma == AnsiString::npos) {
            p.Font = TrimBlanks(font);
        } else {
            p.Font = TrimBlanks(font.substr(0, comma));
            p.Charset = FindCharsetEntry(ParseIntOr(TrimBlanks(font.substr(comma + 1)), 1));
        }
    }
    if (const AnsiString* v = findOption("auto toc")) {
        p.AutoContents = true;
        p.AutoContentsLevel = ParseIntOr(*v, 9);
    }
    p.KeywordsFromFiles = option("auto index") == "Yes";
    p.Flat = option("flat") == "Yes";
    p.EnhancedDecompilation = option("enhanced decompilation") == "Yes";
    p.FullTextSearch = option("full-text search") == "Yes";
    if (const AnsiString* v = findOption("binary index"))
        p.BinaryIndex = *v != "No";
    p.BinaryContents = option("binary toc") == "Yes";

    for (const auto& [name, value] : windows)
        if (!value.empty())
            p.Windows.AddFromDefinition(name, value);
    const AnsiString defaultWindow = option("default window");
    if (!defaultWindow.empty())
        for (int i = 0; i < p.Windows.Count(); ++i)
            if (AsciiLower(p.Windows[i].Name) == AsciiLower(defaultWindow)) {
                p.DefaultWindow = p.Windows[i].Name;
                break;
            }
    return p;
}

bool LoadProject(const AnsiString& path, THHProject& project)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(NativePath(path), ec))
        return false;
    project = ParseProjectText(foundation::ReadWholeFile(path));
    return true;
}

void SaveProject(const THHProject& project, const AnsiString& path)
{
    const AnsiString folder = FolderOf(path);
    const AnsiString text = BuildProjectText(project, folder);
    if (text.empty())
        throw foundation::Error("Folder projektu nie istnieje: " + folder);
    foundation::WriteWholeFile(text, path);
}

AnsiString ReadProjectOption(const AnsiString& projectPath, std::string_view section, std::string_view key)
{
    AnsiString text;
    try {
        text = foundation::ReadWholeFile(projectPath);
    } catch (const std::exception&) {
        return {};
    }
    const AnsiString wantedSection = AsciiLower(section);
    const AnsiString wantedKey = AsciiLower(key);
    bool inSection = false;
    for (const AnsiString& l : SplitLines(text)) {
        if (IsSectionHeader(l)) {
            const AnsiString header = TrimBlanks(l);
            inSection = AsciiLower(TrimBlanks(header.substr(1, header.size() - 2))) == wantedSection;
            continue;
        }
        if (!inSection)
            continue;
        const AnsiString trimmed = TrimBlanks(l);
        if (trimmed.empty() || trimmed[0] == ';')
            continue;
        const size_t eq = trimmed.find('=');
        if (eq != AnsiString::npos && AsciiLower(TrimBlanks(trimmed.substr(0, eq))) == wantedKey)
            return TrimBlanks(trimmed.substr(eq + 1));
    }
    return {};
}

} // namespace htmlhelp
