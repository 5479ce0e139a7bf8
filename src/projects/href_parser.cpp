#include "projects/href_parser.h"

#include <algorithm>
#include <cctype>

namespace projects {

namespace {

char Up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

AnsiString Upper(std::string_view s) {
    AnsiString out(s);
    for (char& c : out) c = Up(c);
    return out;
}

AnsiString Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return AnsiString(s.substr(b, e - b));
}

int CompareNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Index of `text` in a sorted list (letter case ignored), or where it would go.
template <typename List>
std::pair<size_t, bool> FindSorted(const List& list, std::string_view text) {
    size_t lo = 0, hi = list.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const int c = CompareNoCase(list[mid].first, text);
        if (c == 0) return {mid, true};
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return {lo, false};
}

struct SchemePort {
    const char* scheme;
    const char* port;
};
constexpr SchemePort kDefaultPorts[] = {{"HTTP", "80"},  {"HTTPS", "443"}, {"NEWS", "119"},     {"NNTP", "119"},
                                        {"FTP", "21"},   {"GOPHER", "70"}, {"TELNET", "23"},    {"MAILTO", ""},
                                        {"RES", ""},     {"FILE", ""},     {"JAVASCRIPT", ""}};

struct KindList {
    TExtentions kind;
    const char* list;
};
// In the order GetKind tries them.
constexpr KindList kKindLists[] = {
    {feHTML, ".HTM.HTML.HTA.SHTML.DHTML.PHTML."}, {feScript, ".JS.VBS."}, {feCSS, ".CSS."},
    {feIMG, ".JPG.JPEG.GIF.TIF.BMP."},           {feMEDIA, ".AVI.MP3.MPEG.WAV.RAM.WMV."},
    {fePHP, ".PHP.PHP3.PHP4.INC."},               {feASP, ".ASP.ASPX."},       {fePERL, ".PL.CGI."},
    {feJava, ".JAVA.CLASS.JSP."},                 {feAX, ".CAB.DLL.OCX.ZIP."},
};

// First position from `from` of one of `chars` outside double quotes and apostrophes; the
// text's length when there is none.
size_t FindOutsideQuotes(std::string_view s, size_t from, std::string_view chars) {
    bool dq = false, sq = false;
    for (size_t i = from; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' && !sq)
            dq = !dq;
        else if (c == '\'' && !dq)
            sq = !sq;
        else if (!dq && !sq && chars.find(c) != std::string_view::npos)
            return i;
    }
    return s.size();
}

enum TagClass { tagOrdinary, tagText, tagScript, tagPhp, tagAsp, tagIgnored };

TagClass ClassifyTag(const AnsiString& name, AnsiString& closing) {
    static const char* const ordinary[] = {"A", "AREA", "IMG", "FRAME", "LINK", "IFRAME", "BGSOUND", "BODY", "META"};
    for (const char* n : ordinary)
        if (name == n) return tagOrdinary;
    if (name == "STYLE" || name == "TITLE") {
        closing = "</" + name + ">";
        return tagText;
    }
    if (name == "SCRIPT") {
        closing = "</SCRIPT>";
        return tagScript;
    }
    if (name == "?" || name == "?PHP") {
        closing = "?>";
        return tagPhp;
    }
    if (name.find('%') != AnsiString::npos) {
        closing = "%>";
        return tagAsp;
    }
    return tagIgnored;
}

} // namespace

AnsiString NormalizeURLText(std::string_view text) {
    const AnsiString s = Trim(text);
    AnsiString out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, 3, "/./") == 0) {
            out += '/';
            i += 3;
            continue;
        }
        const char c = s[i++];
        out += c == '\\' ? '/' : (c == '\'' ? '"' : c);
    }
    return out;
}

AnsiString DecodeURLText(std::string_view text) {
    AnsiString s(text);
    std::replace(s.begin(), s.end(), '+', ' ');
    AnsiString out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] != '%' || i + 2 >= s.size()) {
            out += s[i++];
            continue;
        }
        const auto hex = [](char c) {
            if (c >= '0' && c <= '9') return c - '0';
            c = Up(c);
            return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        const int h = hex(s[i + 1]), l = hex(s[i + 2]);
        if (h >= 0 && l >= 0 && (h * 16 + l) != 0) out += static_cast<char>(h * 16 + l);
        i += 3;
    }
    return out;
}

AnsiString GetTagAttrValue(std::string_view tagText, std::string_view name) {
    const size_t at = Upper(tagText).find(Upper(name));
    if (name.empty() || at == AnsiString::npos) return {};
    AnsiString value;
    bool seenEquals = false, begun = false;
    char quote = 0;
    for (size_t i = at + name.size(); i < tagText.size(); ++i) {
        const char c = tagText[i];
        if (c == '=') {
            seenEquals = true;
            continue;
        }
        if (quote) {
            if (c == quote) break;
            if (c == '"' || c == '\'' || c == '<' || c == '>') continue;
            value += c == '+' ? ' ' : c;
            continue;
        }
        if (c == '"' || c == '\'') {
            if (seenEquals) {
                quote = c;
                begun = true;
            }
            continue;
        }
        if (c == ' ') {
            if (begun) break;
            value += ' ';
            continue;
        }
        if (c == '<' || c == '>') break;
        if (!seenEquals) continue;
        value += c == '+' && begun ? ' ' : c;
        begun = true;
    }
    return value;
}

AnsiString GetFunctionArgument(std::string_view call, int n) {
    const AnsiString s = Trim(call);
    const size_t open = s.find('(');
    const size_t close = s.find(')');
    const size_t from = open == AnsiString::npos ? 1 : open + 1;
    const size_t to = close == AnsiString::npos ? s.size() - (s.empty() ? 0 : 1) : close;
    AnsiString result;
    int commas = 0;
    for (size_t i = from; i < to && i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' || c == '\'') continue;
        if (c == ',') {
            if (++commas > n) break;
            result.clear();
            continue;
        }
        result += c;
    }
    const size_t loc = Upper(result).find("LOCATION:");
    if (loc != AnsiString::npos) result = result.substr(std::min(result.size(), loc + 10));
    return result;
}

THREF::THREF(std::string_view text) {
    if (!text.empty()) SetURL(text);
}

void THREF::SetURL(std::string_view text) {
    Text = NormalizeURLText(Trim(text));
    ParseURL(Text);
    ExtKey = Upper(Extension) + ".";
}

void THREF::ParseURL(AnsiString t) {
    User.clear(), UserDir.clear(), Password.clear(), Document.clear(), Extension.clear(), Query.clear();
    Protocol.clear(), Port.clear(), DefaultPort.clear(), Path.clear(), Host.clear(), Fragment.clear();
    // The scheme: text before the first colon, when no "#", "." or "/" comes before it and
    // it is longer than a drive letter.
    const size_t colon = t.find(':');
    bool scheme = false;
    if (colon != AnsiString::npos && colon + 1 > 2 && t.find_first_of("#./") > colon) {
        const AnsiString name = t.substr(0, colon);
        Protocol = name + ":";
        t = t.substr(colon + 1);
        const AnsiString up = Upper(name);
        for (const SchemePort& p : kDefaultPorts)
            if (up == p.scheme) DefaultPort = p.port;
        scheme = true;
    }
    if (scheme) {
        if (t.compare(0, 2, "//") == 0) {
            Protocol += "//";
            t = t.substr(2);
        }
        AnsiString hostPart;
        const size_t slash = t.find('/');
        if (slash == AnsiString::npos) {
            hostPart = t;
            t.clear();
        } else if (slash + 1 > 3) {
            hostPart = t.substr(0, slash);
            t = t.substr(slash);
        }
        const size_t atSign = hostPart.find('@');
        if (atSign != AnsiString::npos) {
            const AnsiString info = hostPart.substr(0, atSign);
            hostPart = hostPart.substr(atSign + 1);
            const size_t sep = info.find(':');
            if (sep != AnsiString::npos) {
                User = info.substr(0, sep);
                Password = User.empty() ? AnsiString() : info.substr(sep + 1);
            }
        }
        const size_t portSep = hostPart.rfind(':');
        if (portSep != AnsiString::npos) {
            Host = hostPart.substr(0, portSep);
            Port = hostPart.substr(portSep + 1);
        } else {
            Host = hostPart;
        }
    }
    // The first "#" starts the fragment and the first "?" the query: both may hold more.
    if (const size_t hash = t.find('#'); hash != AnsiString::npos) {
        Fragment = t.substr(hash + 1);
        t.erase(hash);
    }
    if (const size_t q = t.find('?'); q != AnsiString::npos) {
        Query = t.substr(q + 1);
        t.erase(q);
    }
    if (const size_t slash = t.rfind('/'); slash != AnsiString::npos) {
        Document = t.substr(slash + 1);
        Path = t.substr(0, slash + 1);
    } else {
        Document = t;
    }
    Document = DecodeURLText(Document);
    Path = DecodeURLText(Path);
    if (Path.compare(0, 2, "/~") == 0) {
        const size_t end = Path.find('/', 2);
        const AnsiString user = Path.substr(2, end == AnsiString::npos ? AnsiString::npos : end - 2);
        UserDir = "/~" + user;
        Path = end == AnsiString::npos ? AnsiString() : Path.substr(end);
    }
    if (const size_t dot = Document.rfind('.'); dot != AnsiString::npos) Extension = Document.substr(dot);
}

AnsiString THREF::GetBaseURL() const {
    AnsiString s = Protocol;
    if (!User.empty()) s += User + (Password.empty() ? AnsiString() : ":" + Password) + "@";
    s += Host;
    if (!Port.empty()) s += ":" + Port;
    return s + UserDir + Path + Document;
}

AnsiString THREF::GetFullURL() const { return Query.empty() ? GetBaseURL() : GetBaseURL() + "?" + Query; }

AnsiString THREF::GetURL() const { return GetProtocolKind() == 3 ? GetBaseURL() : GetFullURL(); }

std::uint8_t THREF::GetProtocolKind() const {
    const AnsiString p = Upper(Protocol);
    if (p.find("FILE") != AnsiString::npos) return 3;
    if (p.empty()) return 4;
    if (p.find("HTTP") != AnsiString::npos) return 1;
    if (p.find("FTP") != AnsiString::npos) return 2;
    return 0;
}

TExtentions THREF::GetKind() const {
    if (!Host.empty() && Document.empty()) return feRoot;
    if (ExtKey == ".") return feUnknown;
    for (const KindList& k : kKindLists)
        if (AnsiString(k.list).find(ExtKey) != AnsiString::npos) return k.kind;
    return feUnknown;
}

void THREF::Resolve(const AnsiString& baseProtocol, const AnsiString& baseHost, const AnsiString& basePath,
                    const AnsiString& baseUserDir) {
    if (GetProtocolKind() == 0 || !Host.empty()) return;
    if (Path.empty())
        Path = NormalizeURLText(basePath);
    else if (Path[0] != '/' && Path[0] != '\\')
        Path = NormalizeURLText(basePath + Path);
    Host = baseHost;
    UserDir = baseUserDir;
    Protocol = baseProtocol;
    const std::uint8_t kind = GetProtocolKind();
    if ((kind == 1 || kind == 2) && (Path.empty() || Path[0] != '/')) Path = "/" + Path;
}

void THREF::Assign(const THREF& source) {
    SetURL(source.GetFullURL());
    State = source.State;
    Level = source.Level;
}

int THREFList::AddHREF(std::string_view text) {
    const AnsiString s = Trim(text);
    if (s.empty()) return -1;
    const auto [index, found] = FindSorted(items_, s);
    if (found) return static_cast<int>(index);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), {s, std::make_unique<THREF>(s)});
    return static_cast<int>(index);
}

void THREFDocument::Assign(const THREFDocument& other) {
    if (&other == this) return;
    Links.Clear();
    for (int i = 0; i < other.Links.Count(); ++i) {
        const int at = Links.AddHREF(other.Links.Text(i));
        if (at >= 0) Links.GetHREF(at).Assign(other.Links.GetHREF(i));
    }
    HREF.Assign(other.HREF);
    Lines = other.Lines;
    Title = other.Title;
}

void THREFDocument::Parse() {
    const TExtentions kind = HREF.GetKind();
    if (kind == feIMG || kind == feMEDIA || kind == feJava || kind == feAX) return;
    AnsiString text;
    for (size_t i = 0; i < Lines.size(); ++i) text += (i ? "\r\n" : "") + Lines[i];
    if (kind == feCSS) {
        FindFunctionLinks(text, {" url", ":url"});
        return;
    }
    const AnsiString upper = Upper(text);
    try {
        for (size_t d = text.find('<'); d != AnsiString::npos; d = text.find('<', d)) {
            const size_t f = FindOutsideQuotes(text, d + 1, "\r <>");
            const AnsiString name = Upper(Trim(std::string_view(text).substr(d + 1, f - d - 1)));
            AnsiString closing;
            switch (ClassifyTag(name, closing)) {
            case tagOrdinary: {
                const size_t e = FindOutsideQuotes(text, d + 1, ">");
                ParseTag(name, text.substr(std::min(f, text.size()), e > f ? e - f : 0));
                d = e + 1;
                break;
            }
            case tagText:
            case tagScript: {
                const size_t c = f + 1 <= upper.size() ? upper.find(closing, f + 1) : AnsiString::npos;
                if (c == AnsiString::npos) return;
                ParseTag(name, text.substr(f + 1, c - f - 1));
                d = c + 2;
                break;
            }
            case tagPhp:
            case tagAsp: {
                const size_t c = upper.find(closing, d + 1);
                if (c == AnsiString::npos) return;
                ParseTag(name, text.substr(d + 1, c + closing.size() - d - 1));
                d = c + closing.size();
                break;
            }
            case tagIgnored: ++d; break;
            }
            if (d >= text.size()) break;
        }
    } catch (const std::exception&) {
        // The links found so far stay.
    }
}

void THREFDocument::ParseTag(const AnsiString& name, const AnsiString& text) {
    AnsiString link;
    if (name == "A" || name == "AREA" || name == "LINK")
        link = GetTagAttrValue(text, "HREF");
    else if (name == "IMG" || name == "FRAME" || name == "IFRAME" || name == "BGSOUND")
        link = GetTagAttrValue(text, "SRC");
    else if (name == "BODY")
        link = GetTagAttrValue(text, "BACKGROUND");
    else if (name == "STYLE")
        FindFunctionLinks(text, {" url", ":url"});
    else if (name == "TITLE")
        Title = text;
    else if (name == "SCRIPT") {
        link = GetTagAttrValue(text, "SRC");
        if (link.empty() && OnFoundScript) OnFoundScript(*this, "SCRIPT", text);
    } else if (name == "?" || name == "?PHP") {
        FindFunctionLinks(text, {"include",   "include_once",  "require_once", "require",  " dl",       "imageload",
                                 "imagecreatefrom", "getimagesize", "gzopen", "fopen",  "fdf_open", "readfile",
                                 "_save",     "Header",        "dbase_create", "dbase_open", "dbmcreate", "dbmopen",
                                 "get_meta_tags", "file",      "chgrp",        "chmod",    "lookup",    "stat",
                                 "touch",     "unlink",        "pdf_get_info"});
        if (OnFoundScript) OnFoundScript(*this, name, text);
    } else if (name != "META" && name.find('%') != AnsiString::npos) {
        if (OnFoundScript) OnFoundScript(*this, name, text);
    }
    AddLink(link);
}

void THREFDocument::AddLink(const AnsiString& link) {
    if (link.empty() || link == "#") return;
    Links.AddHREF(link);
    if (OnFoundHyperlink) OnFoundHyperlink(*this, link);
}

void THREFDocument::FindFunctionLinks(const AnsiString& text, const std::vector<const char*>& keywords) {
    for (const char* keyword : keywords) {
        const size_t length = std::char_traits<char>::length(keyword);
        size_t from = 0;
        for (size_t at = text.find(keyword, from); at != AnsiString::npos; at = text.find(keyword, from)) {
            const size_t after = at + length;
            const bool call = (after < text.size() && text[after] == '(') || (after + 1 < text.size() && text[after + 1] == '(');
            if (!call) {
                from = after;
                continue;
            }
            AddLink(GetFunctionArgument(std::string_view(text).substr(after), 0));
            const size_t close = text.find(')', after);
            if (close == AnsiString::npos) break;
            from = close;
        }
    }
}

TLinkUrlList THREFDocument::GetLinks(TExtentionSet kinds) const {
    TLinkUrlList list;
    for (int i = 0; i < Links.Count(); ++i) {
        THREF& link = Links.GetHREF(i);
        if (!kinds.Contains(link.GetKind())) continue;
        const AnsiString url = link.GetURL();
        const auto [index, found] = FindSorted(list, url);
        if (!found) list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), {url, &link});
    }
    return list;
}

} // namespace projects
