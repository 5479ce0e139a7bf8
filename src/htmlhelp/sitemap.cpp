#include "htmlhelp/sitemap.h"

#include <functional>

#include "foundation/dates.h"
#include "foundation/str_edit.h"
#include "foundation/text_replace.h"
#include "htmlhelp/help_text.h"
#include "htmlhelp/hhp_project.h"

namespace htmlhelp {

bool IsMergeReference(std::string_view local)
{
    return local.find("::") != std::string_view::npos &&
           AsciiLower(local).find(".hhc") != AnsiString::npos;
}

const std::array<TSitemapStyleEntry, 13>& SitemapStyleEntries()
{
    static const std::array<TSitemapStyleEntry, 13> entries = {{
        {"Obramowanie", false, 0x800000},
        {"Przyciski plus i minus", false, 0x1},
        {"Pozostaw zaznaczenie", false, 0x20},
        {"Linia od korzenia", false, 0x4},
        {"Wklęsłe ramki", true, 0x200},
        {"Autośledzenie zaznaczenia", false, 0x200},
        {"Obramowanie dialogów", false, 0x400000},
        {"Linie łączące elementy", false, 0x2},
        {"Rozwijaj jedną kategorię", false, 0x400},
        {"Wypukłe ramki", true, 0x100},
        {"Kolejność czytania z prawej na lewo", true, 0x2000},
        {"Suwak po lewej stronie", true, 0x4000},
        {"Wybieraj cały wiersz", false, 0x1000},
    }};
    return entries;
}

namespace {

std::uint32_t StylesValue(const TSiteProperties& p, bool extended)
{
    std::uint32_t value = 0;
    const auto& entries = SitemapStyleEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (p.WindowStyles[i] && entries[i].Extended == extended)
            value |= entries[i].Bit;
    return value;
}

// "0x", "x" or "$" before hexadecimal digits, otherwise decimal; 0 when not a number.
std::uint32_t ReadStyleNumber(std::string_view text)
{
    int base = 10;
    if (text.size() > 2 && (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X")) {
        text.remove_prefix(2);
        base = 16;
    } else if (!text.empty() && (text[0] == 'x' || text[0] == 'X' || text[0] == '$')) {
        text.remove_prefix(1);
        base = 16;
    }
    if (text.empty())
        return 0;
    std::uint64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return 0;
        value = value * base + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu)
            return 0;
    }
    return static_cast<std::uint32_t>(value);
}

void SetStyleChecks(TSiteProperties& p, std::string_view value, bool extended)
{
    const std::uint32_t number = ReadStyleNumber(value);
    const auto& entries = SitemapStyleEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Extended == extended)
            p.WindowStyles[i] = (number & entries[i].Bit) != 0;
}

AnsiString Tabs(int n) { return AnsiString(static_cast<size_t>(n > 0 ? n : 0), '\t'); }

AnsiString Param(std::string_view name, std::string_view value)
{
    return "<param name=\"" + AnsiString(name) + "\" value=\"" + AnsiString(value) + "\">";
}

AnsiString FontLine(const TSiteProperties& p)
{
    const bool defaultSet = p.Charset == kDefaultCharset;
    const AnsiString code = p.Charset.substr(0, 3);
    if (!p.Font.empty())
        // The default set is written as its own code, 001: a 0 would read back as ANSI.
        return Param("Font", p.Font + "," + code);
    if (!defaultSet)
        return Param("Font", ",8," + code);
    return {};
}

AnsiString PropertiesText(const TSiteProperties& p, bool contents)
{
    AnsiString s = "<object type=\"text/site properties\">\r\n";
    auto add = [&](const AnsiString& line) {
        if (!line.empty())
            s += "\t" + line + "\r\n";
    };
    if (!p.DefaultWindow.empty())
        add(Param("WindowName", p.DefaultWindow));
    if (!p.DefaultFrame.empty())
        add(Param("FrameName", p.DefaultFrame));
    add(FontLine(p));
    if (contents) {
        if (p.FolderIcons)
            add(Param("ImageType", "Folder"));
        if (p.ItemColour != kNoColour)
            add(Param("Foreground", HexText(p.ItemColour)));
        if (p.BackgroundColour != kNoColour)
            add(Param("Background", HexText(p.BackgroundColour)));
        add(Param("Window Styles", HexText(p.WindowStylesValue())));
        if (p.ExWindowStylesValue() != 0)
            add(Param("ExWindow Styles", HexText(p.ExWindowStylesValue())));
    }
    s += "</object>\r\n";
    return s;
}

void WriteTocNode(AnsiString& s, const TTocNode& node, int depth, int mode)
{
    const int t = 2 * depth - 1;
    const TTOCItem& item = node.Item;
    const AnsiString name = EscapeSitemapName(item.Name);
    auto line = [&](int tabs, const AnsiString& text) { s += Tabs(tabs) + text + "\r\n"; };
    if (mode == 1) {
        line(t, "<li><object type=\"text/sitemap\">");
        line(t + 1, Param("Name", name));
        const bool merge = IsMergeReference(item.Local);
        if (!item.Local.empty() && !merge)
            line(t + 1, Param("Local", item.Local));
        if (item.ImageNumber != 0)
            line(t + 1, Param("ImageNumber", std::to_string(item.ImageNumber)));
        if (!item.FrameName.empty())
            line(t + 1, Param("FrameName", item.FrameName));
        if (!item.WindowName.empty())
            line(t + 1, Param("WindowName", item.WindowName));
        if (!item.Url.empty())
            line(t + 1, Param("URL", item.Url));
        line(t + 1, "</object>");
        if (merge) {
            line(t + 1, "<object type=\"text/sitemap\">");
            line(t + 1, Param("Merge", item.Local));
            line(t + 1, "</object>");
        }
    } else {
        line(t, "<li>");
        if (item.Local.empty())
            line(t + 1, name);
        else if (!item.FrameName.empty())
            line(t + 1, "<a target=\"" + item.FrameName + "\" href=\"" + item.Local + "\">" + name + "</a>");
        else
            line(t + 1, "<a href=\"" + item.Local + "\">" + name + "</a>");
    }
    if (!node.Children.empty()) {
        line(t + 1, "<ul>");
        for (const TTocNode& child : node.Children)
            WriteTocNode(s, child, depth + 1, mode);
        line(t + 1, "</ul>");
    }
    line(t, "</li>");
}

void WriteIdxNode(AnsiString& s, const TIdxNode& node, int level)
{
    const int indent = level + 1;
    const TIDXItem& item = node.Item;
    auto line = [&](int tabs, const AnsiString& text) { s += Tabs(tabs) + text + "\r\n"; };
    line(indent, "<li><object type=\"text/sitemap\">");
    line(indent + 1, Param("Name", EscapeSitemapName(item.Name)));
    for (size_t i = 0; i < item.Locals.size(); ++i) {
        const AnsiString title = i < item.Titles.size() ? item.Titles[i] : item.Name;
        line(indent + 1, Param("Name", EscapeSitemapName(title)));
        line(indent + 1, Param("Local", item.Locals[i]));
    }
    if (!item.FrameName.empty())
        line(indent + 1, Param("FrameName", item.FrameName));
    if (!item.WindowName.empty())
        line(indent + 1, Param("WindowName", item.WindowName));
    if (!item.Url.empty())
        line(indent + 1, Param("URL", item.Url));
    line(indent + 1, "</object>");
    if (!node.Children.empty()) {
        line(indent, "<ul>");
        for (const TIdxNode& child : node.Children)
            WriteIdxNode(s, child, level + 1);
        line(indent, "</ul>");
    }
}

AnsiString FileTemplate(bool contents)
{
    return AnsiString("<!doctype html public \"-//IETF//DTD HTML//EN\">\r\n"
                      "<html>\r\n"
                      "<head>\r\n"
                      "<meta http-equiv=\"Content-type\" content=\"text/html; charset=%charset%\">\r\n"
                      "<meta name=\"Generator\" content=\"%Wersja_Programu%\">\r\n"
                      "<!-- Sitemap 1.0 -->\r\n"
                      "</head>\r\n"
                      "<body>\r\n") +
           (contents ? "%tocproperties%\r\n%tocdefinition%\r\n" : "%idxproperties%\r\n%idxdefinition%\r\n") +
           "</body>\r\n</html>";
}

AnsiString GeneratorText(bool contents)
{
    return "Vorlan V6 (" + (contents ? foundation::GetVersionText() : foundation::GetVersionNumberText()) + ")";
}

} // namespace

std::uint32_t TSiteProperties::WindowStylesValue() const { return StylesValue(*this, false); }
std::uint32_t TSiteProperties::ExWindowStylesValue() const { return StylesValue(*this, true); }
void TSiteProperties::SetWindowStyleChecks(std::string_view value) { SetStyleChecks(*this, value, false); }
void TSiteProperties::SetExWindowStyleChecks(std::string_view value) { SetStyleChecks(*this, value, true); }

AnsiString BuildTocPropertiesText(const TSiteProperties& properties) { return PropertiesText(properties, true); }
AnsiString BuildIdxPropertiesText(const TSiteProperties& properties) { return PropertiesText(properties, false); }

AnsiString BuildTocListText(const std::vector<TTocNode>& nodes, int mode)
{
    AnsiString s = "<ul>\r\n";
    for (const TTocNode& node : nodes)
        WriteTocNode(s, node, 1, mode);
    s += "</ul>\r\n";
    return s;
}

AnsiString BuildIdxListText(const std::vector<TIdxNode>& nodes)
{
    AnsiString s = "<ul>\r\n";
    for (const TIdxNode& node : nodes)
        WriteIdxNode(s, node, 0);
    s += "</ul>\r\n";
    return s;
}

AnsiString BuildContentsFileText(const TSiteProperties& properties, const std::vector<TTocNode>& nodes)
{
    AnsiString s = FileTemplate(true);
    foundation::ReplaceAllText(s, "%Wersja_Programu%", GeneratorText(true));
    foundation::ReplaceAllText(s, "%charset%", SitemapCharsetName());
    foundation::ReplaceAllText(s, "%tocproperties%", BuildTocPropertiesText(properties));
    foundation::ReplaceAllText(s, "%tocdefinition%", BuildTocListText(nodes, 1));
    return s;
}

AnsiString BuildIndexFileText(const TSiteProperties& properties, const std::vector<TIdxNode>& nodes)
{
    AnsiString s = FileTemplate(false);
    foundation::ReplaceAllText(s, "%Wersja_Programu%", GeneratorText(false));
    foundation::ReplaceAllText(s, "%charset%", SitemapCharsetName());
    foundation::ReplaceAllText(s, "%idxproperties%", BuildIdxPropertiesText(properties));
    foundation::ReplaceAllText(s, "%idxdefinition%", BuildIdxListText(nodes));
    return s;
}

std::vector<AnsiString> ExtractSitemapTags(std::string_view text)
{
    static const char* const markers[] = {"<ul", "</ul", "<li", "</li", "<object", "</object", "<param", "</param"};
    // Line breaks are blanks inside tags.
    AnsiString flat(text);
    for (char& c : flat)
        if (c == '\r' || c == '\n')
            c = ' ';
    std::vector<AnsiString> lines;
    size_t pos = 0;
    for (;;) {
        const size_t open = flat.find('<', pos);
        if (open == AnsiString::npos)
            break;
        const size_t close = flat.find('>', open + 1);
        if (close == AnsiString::npos)
            break;
        const AnsiString tag = flat.substr(open, close - open + 1);
        const AnsiString lower = AsciiLower(tag.substr(0, tag.size() - 1));
        for (const char* m : markers)
            if (lower.find(m) != AnsiString::npos) {
                lines.push_back(tag);
                break;
            }
        pos = close + 1;
    }
    return lines;
}

std::vector<AnsiString> SplitParamTokens(std::string_view line)
{
    std::vector<AnsiString> tokens;
    AnsiString token;
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        if (c == ' ' && !quoted) {
            if (!token.empty())
                tokens.push_back(std::move(token));
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty())
        tokens.push_back(std::move(token));
    return tokens;
}

void ParseParamTokens(const std::vector<AnsiString>& tokens, AnsiString& name, AnsiString& value)
{
    name.clear();
    value.clear();
    for (const AnsiString& token : tokens) {
        if (token.find('<') != AnsiString::npos)
            continue;
        const AnsiString lower = AsciiLower(token);
        const size_t eq = token.find('=');
        if (lower.find("name=") != AnsiString::npos) {
            name = foundation::TrimChar(foundation::TrimRightChar(lower.substr(eq + 1), '>'), '"');
        } else if (lower.find("value=") != AnsiString::npos) {
            value = foundation::TrimChar(foundation::TrimRightChar(token.substr(eq + 1), '>'), '"');
        }
    }
}

namespace {

bool ParamOf(const AnsiString& line, AnsiString& name, AnsiString& value)
{
    ParseParamTokens(SplitParamTokens(line), name, value);
    return !name.empty() && !value.empty();
}

bool Contains(const AnsiString& lowerLine, std::string_view what)
{
    return lowerLine.find(what) != AnsiString::npos;
}

} // namespace

void ReadSiteProperties(const std::vector<AnsiString>& lines, TSiteProperties& p, bool contents)
{
    for (const AnsiString& line : lines) {
        AnsiString name, value;
        if (!ParamOf(line, name, value))
            continue;
        if (name == "framename") {
            p.DefaultFrame = value;
        } else if (name == "windowname") {
            p.DefaultWindow = value;
        } else if (name == "font") {
            if (std::count(value.begin(), value.end(), ',') >= 2) {
                const size_t comma = value.rfind(',');
                p.Font = TrimBlanks(value.substr(0, comma));
                const int code = ParseIntOr(TrimBlanks(value.substr(comma + 1)), 1);
                p.Charset = FindCharsetEntry(code);
            } else {
                p.Font = value;
            }
        } else if (!contents) {
            continue;
        } else if (name == "imagetype") {
            p.FolderIcons = AsciiLower(value) == "folder";
        } else if (name == "foreground" || name == "background") {
            std::uint32_t& colour = name == "foreground" ? p.ItemColour : p.BackgroundColour;
            colour = kNoColour;
            if (value.size() > 2) {
                const AnsiString digits = value.substr(2);
                std::uint64_t number = 0;
                bool ok = !digits.empty() && digits.size() <= 8;
                for (char c : digits) {
                    int d;
                    if (c >= '0' && c <= '9') d = c - '0';
                    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
                    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
                    else { ok = false; break; }
                    number = number * 16 + static_cast<std::uint64_t>(d);
                }
                if (ok)
                    colour = static_cast<std::uint32_t>(number);
            }
        } else if (name == "window styles") {
            p.SetWindowStyleChecks(value);
        } else if (name == "exwindow styles") {
            p.SetExWindowStyleChecks(value);
        }
    }
}

namespace {

// A tree built by index while reading: parents are known before children.
template <class Item>
struct FlatTree {
    struct Entry {
        Item item;
        int parent = -1;
        std::vector<int> children;
        int depth = 0;
    };
    std::vector<Entry> entries;
    std::vector<int> roots;

    int Add(Item item, int parent)
    {
        const int depth = parent < 0 ? 0 : entries[parent].depth + 1;
        entries.push_back({std::move(item), parent, {}, depth});
        const int index = static_cast<int>(entries.size()) - 1;
        (parent < 0 ? roots : entries[parent].children).push_back(index);
        return index;
    }

    // The parent for the entries of a list opened after `last`.
    int OpenList(int last) const
    {
        if (last >= 0 && entries[last].depth + 1 >= kMaxSitemapDepth)
            throw foundation::Error(Ansi("Listy pliku są zagnieżdżone zbyt głęboko (ponad ") +
                                    std::to_string(kMaxSitemapDepth) + Ansi(" poziomów)."));
        return last;
    }

    template <class Node>
    std::vector<Node> Nest(const std::vector<int>& indexes) const
    {
        std::vector<Node> nodes;
        nodes.reserve(indexes.size());
        for (int i : indexes)
            nodes.push_back(Node{entries[i].item, Nest<Node>(entries[i].children)});
        return nodes;
    }
};

} // namespace

std::vector<TTocNode> BuildTocTree(const std::vector<AnsiString>& lines)
{
    FlatTree<TTOCItem> tree;
    int parent = -1;
    int last = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const AnsiString lower = AsciiLower(lines[i]);
        if (Contains(lower, "<li")) {
            TTOCItem item;
            for (size_t j = i + 1; j < lines.size(); ++j) {
                const AnsiString l = AsciiLower(lines[j]);
                if (Contains(l, "</object") || Contains(l, "</li"))
                    break;
                AnsiString name, value;
                if (!Contains(l, "<param") || !ParamOf(lines[j], name, value))
                    continue;
                if (name == "name") item.Name = DecodeSitemapName(value);
                else if (name == "local") { if (item.Local.empty()) item.Local = value; }
                else if (name == "framename") item.FrameName = value;
                else if (name == "windowname") item.WindowName = value;
                else if (name == "imagenumber") item.ImageNumber = ParseIntOr(value, 0);
                else if (name == "url") { if (item.Url.empty()) item.Url = value; }
            }
            last = tree.Add(std::move(item), parent);
            continue;
        }
        AnsiString name, value;
        if (Contains(lower, "<param") && ParamOf(lines[i], name, value) && name == "merge") {
            if (last >= 0) {
                tree.entries[last].item.Local = value;
                tree.entries[last].item.Kind = 0;
            }
        }
        if (Contains(lower, "<ul"))
            parent = tree.OpenList(last);
        else if (Contains(lower, "</ul"))
            parent = parent < 0 ? -1 : tree.entries[parent].parent;
    }
    for (auto& e : tree.entries)
        e.item.Kind = (!e.children.empty() || e.item.Kind == 0) ? 0 : 1;
    return tree.Nest<TTocNode>(tree.roots);
}

std::vector<TIdxNode> BuildIdxTree(const std::vector<AnsiString>& lines)
{
    FlatTree<TIDXItem> tree;
    int parent = -1;
    int last = -1;
    size_t i = 0;
    while (i < lines.size()) {
        const AnsiString lower = AsciiLower(lines[i]);
        if (!Contains(lower, "<li")) {
            if (Contains(lower, "<ul"))
                parent = tree.OpenList(last);
            else if (Contains(lower, "</ul"))
                parent = parent < 0 ? -1 : tree.entries[parent].parent;
            ++i;
            continue;
        }
        TIDXItem item;
        item.Name.clear();
        bool named = false;
        AnsiString pendingTitle;
        size_t j = i + 1;
        for (; j < lines.size(); ++j) {
            const AnsiString l = AsciiLower(lines[j]);
            if (Contains(l, "</object"))
                break;
            if (Contains(l, "</li"))
                continue;
            AnsiString name, value;
            if (!Contains(l, "<param") || !ParamOf(lines[j], name, value))
                continue;
            if (name == "name") {
                if (!named) {
                    item.Name = DecodeSitemapName(value);
                    named = true;
                } else {
                    pendingTitle = DecodeSitemapName(value);
                }
            } else if (name == "local") {
                item.Locals.push_back(value);
                // A link takes the name written just before it, else the keyword.
                item.Titles.push_back(pendingTitle.empty() ? item.Name : pendingTitle);
                pendingTitle.clear();
            } else if (name == "framename") {
                item.FrameName = value;
            } else if (name == "windowname") {
                item.WindowName = value;
            } else if (name == "url") {
                if (item.Url.empty())
                    item.Url = value;
            }
        }
        last = tree.Add(std::move(item), parent);
        i = j;
    }
    return tree.Nest<TIdxNode>(tree.roots);
}

namespace {

// The common reading steps: the tag lines, split into site properties and the list.
bool SplitSitemap(std::string_view text, std::vector<AnsiString>& propertyLines, std::vector<AnsiString>& listLines)
{
    if (text.empty())
        return false;
    std::vector<AnsiString> lines = ExtractSitemapTags(text);
    if (lines.empty())
        return false;
    size_t firstUl = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (Contains(AsciiLower(lines[i]), "<ul")) {
            firstUl = i;
            break;
        }
    for (size_t i = 0; i < firstUl; ++i)
        if (Contains(AsciiLower(lines[i]), "<param "))
            propertyLines.push_back(lines[i]);
    if (firstUl == lines.size())
        return true;  // no list: everything was properties
    const size_t from = firstUl == lines.size() - 1 ? 0 : firstUl;
    listLines.assign(lines.begin() + static_cast<long>(from), lines.end());
    return true;
}

} // namespace

bool ParseContentsText(std::string_view text, TSiteProperties& properties, std::vector<TTocNode>& nodes)
{
    std::vector<AnsiString> propertyLines, listLines;
    if (!SplitSitemap(text, propertyLines, listLines))
        return false;
    properties = TSiteProperties();
    ReadSiteProperties(propertyLines, properties, true);
    nodes = BuildTocTree(listLines);
    return true;
}

bool ParseIndexText(std::string_view text, TSiteProperties& properties, std::vector<TIdxNode>& nodes)
{
    std::vector<AnsiString> propertyLines, listLines;
    if (!SplitSitemap(text, propertyLines, listLines))
        return false;
    properties = TSiteProperties();
    ReadSiteProperties(propertyLines, properties, false);
    nodes = BuildIdxTree(listLines);
    return true;
}

AnsiString EmptyContentsMessage(std::string_view fileName)
{
    return Ansi("Wybrany plik \"") + AnsiString(fileName) + Ansi("\" spisu treści jest pusty");
}

AnsiString EmptyIndexMessage(std::string_view fileName)
{
    return Ansi("Wybrany plik \"") + AnsiString(fileName) + Ansi("\" skorowidza jest pusty");
}

} // namespace htmlhelp
