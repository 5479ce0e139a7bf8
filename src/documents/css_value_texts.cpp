#include "documents/css_value_texts.h"

#include <cctype>

namespace documents {

namespace {

AnsiString Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return AnsiString(s.substr(b, e - b));
}

AnsiString Replace(AnsiString text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != AnsiString::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

AnsiString CssValueTextsUpper(std::string_view s) {
    AnsiString out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

AnsiString CssUrlInner(std::string_view value) {
    AnsiString v = Trim(value);
    if (v.size() < 5 || CssValueTextsUpper(v.substr(0, 4)) != "URL(" || v.back() != ')') return {};
    v = Trim(std::string_view(v).substr(4, v.size() - 5));
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v.erase(0, 1);
    if (!v.empty() && (v.back() == '"' || v.back() == '\'')) v.pop_back();
    v = Replace(v, "\\(", "(");
    v = Replace(v, "\\)", ")");
    v = Replace(v, "\\'", "'");
    return Replace(v, "\\\"", "\"");
}

AnsiString CssUrlOf(std::string_view link) {
    AnsiString l(link);
    l = Replace(l, "(", "\\(");
    l = Replace(l, ")", "\\)");
    l = Replace(l, "'", "\\'");
    l = Replace(l, "\"", "\\\"");
    return "url('" + l + "')";
}

std::vector<AnsiString> CssNumberUnits(std::string_view kind) {
    const AnsiString k = CssValueTextsUpper(kind);
    const auto has = [&k](const char* word) { return k.find(word) != AnsiString::npos; };
    std::vector<AnsiString> units;
    if (has("INTEGER") || has("REAL")) units.emplace_back();
    if (has("LENGTH"))
        for (const char* u : {"pt", "in", "pc", "mm", "cm", "px", "em", "ex"}) units.emplace_back(u);
    if (has("PERCENTAGE")) units.emplace_back("%");
    if (has("ANGLE"))
        for (const char* u : {"deg", "rad", "grad"}) units.emplace_back(u);
    if (has("TIME"))
        for (const char* u : {"s", "ms"}) units.emplace_back(u);
    if (has("FREQUENCY"))
        for (const char* u : {"Hz", "kHz"}) units.emplace_back(u);
    return units;
}

void SplitCssNumber(std::string_view value, const std::vector<AnsiString>& units, AnsiString& number, AnsiString& unit) {
    size_t n = 0;
    while (n < value.size() && (std::isdigit(static_cast<unsigned char>(value[n])) || value[n] == '.')) ++n;
    number = AnsiString(value.substr(0, n));
    unit = n == 0 ? AnsiString() : AnsiString(value.substr(n));
    if (unit.empty())
        for (const AnsiString& u : units)
            if (u == "px") unit = "px";
}

void SplitLengthValue(std::string_view value, AnsiString& number, AnsiString& unit) {
    size_t n = 0;
    while (n < value.size() && std::isdigit(static_cast<unsigned char>(value[n]))) ++n;
    number = AnsiString(value.substr(0, n));
    unit = n == 0 ? AnsiString() : Trim(value.substr(n));
}

AnsiString CssStringInner(std::string_view value) {
    const AnsiString v = Trim(value);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return Replace(v.substr(1, v.size() - 2), "\\\"", "\"");
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') return Replace(v.substr(1, v.size() - 2), "\\'", "'");
    return {};
}

AnsiString CssStringOf(std::string_view text) { return "\"" + Replace(AnsiString(text), "\"", "\\\"") + "\""; }

std::vector<AnsiString> CssFontFamilies(std::string_view value) {
    AnsiString v;
    for (char c : value)
        if (c != '"' && c != '\'') v += c;
    std::vector<AnsiString> faces;
    size_t start = 0;
    for (size_t i = 0; i <= v.size(); ++i)
        if (i == v.size() || v[i] == ',') {
            const AnsiString face = Trim(std::string_view(v).substr(start, i - start));
            if (!face.empty()) faces.push_back(face);
            start = i + 1;
        }
    return faces;
}

AnsiString JoinFontFamilies(const std::vector<AnsiString>& faces) {
    AnsiString out;
    for (const AnsiString& f : faces) out += (out.empty() ? "" : ", ") + f;
    return out;
}

} // namespace documents
