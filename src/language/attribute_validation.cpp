// Attribute value validation: the order of checks and the designed message texts.
#include "language/attribute_validation.h"

#include <algorithm>

#include <array>
#include <cctype>
#include <cstdint>
#include <limits>

#include "foundation/global_options.h"
#include "language/lang_text.h"
#include "language/tag_data.h"
#include "language/tag_text_hook.h"

namespace language {

namespace {

InstalledFontCheck& FontCheck() {
    static InstalledFontCheck check;
    return check;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool InList(std::string_view item, std::initializer_list<const char*> list) {
    for (const char* s : list)
        if (SameText(item, s)) return true;
    return false;
}

bool IsNonNegativeInteger(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!IsDigit(c)) return false;
    return true;
}

bool IsInt32(std::string_view s) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return false;
        v = v * 10 + (s[i] - '0');
        if (v > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    if (s[0] != '-' && v > std::numeric_limits<int32_t>::max()) return false;
    return true;
}

bool IsLength(std::string_view s) {
    if (!s.empty() && s.back() == '%') s.remove_suffix(1);
    return IsNonNegativeInteger(s);
}

bool IsDateTime(std::string_view s) {
    if (s.size() != 20 && s.size() != 25) return false;
    auto digits = [&](size_t from, size_t to) {  // 1-based, inclusive
        for (size_t k = from; k <= to; ++k)
            if (!IsDigit(s[k - 1])) return false;
        return true;
    };
    if (!digits(1, 4) || s[4] != '-' || !digits(6, 7) || s[7] != '-' || !digits(9, 10) || s[10] != 'T' ||
        !digits(12, 13) || s[13] != ':' || !digits(15, 16) || s[16] != ':' || !digits(18, 19))
        return false;
    const char zone = s[19];
    if (zone != 'Z' && zone != '+' && zone != '-') return false;
    if (s.size() == 25)
        return (zone == '+' || zone == '-') && digits(21, 22) && s[22] == ':' && digits(24, 25);
    return true;
}

bool IsMimeType(std::string_view s) {
    const std::vector<AnsiString> parts = Split(s, '/', true);
    if (parts.size() != 2) return false;
    for (const AnsiString& p : parts)
        if (p.find(' ') != AnsiString::npos) return false;
    const AnsiString first = LowerText(parts[0]);
    if (InList(first, {"application", "audio", "image", "message", "model", "multipart", "text", "video"})) return true;
    return first.rfind("x-", 0) == 0 && first.size() > 2;
}

bool IsLanguageCode(std::string_view s) {
    const std::vector<AnsiString>& codes = LanguageCodes();
    return std::any_of(codes.begin(), codes.end(), [&](const AnsiString& code) { return SameText(code, s); });
}

bool IsColour(std::string_view s) {
    if (InList(s, {"Black", "Silver", "Gray", "White", "Maroon", "Red", "Purple", "Fuchsia", "Green", "Lime", "Olive",
                   "Yellow", "Navy", "Blue", "Teal", "Aqua"}))
        return true;
    if (s.size() != 7 || s[0] != '#') return false;
    for (char c : s.substr(1))
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

struct Context {
    std::vector<AnsiString>& messages;
    AnsiString name;  // the attribute as written
    AnsiString shortTag;
    void Add(char severity, const char* utf8, std::initializer_list<std::string_view> args) {
        AnsiString message = FormatText(Ansi(utf8), args);
        message.insert(message.begin(), severity);
        messages.push_back(std::move(message));
    }
    void Attr(char severity, const char* utf8) { Add(severity, utf8, {name, shortTag}); }
    void AttrItem(char severity, const char* utf8, std::string_view item) { Add(severity, utf8, {name, shortTag, item}); }
};

void CheckUrl(Context& c, std::string_view item) {
    const AnsiString up = UpperText(item);
    if (up.rfind("FILE://", 0) == 0 || up.rfind("FILE:\\\\", 0) == 0 ||
        (item.size() >= 3 && item[1] == ':' && item[2] == '\\'))
        c.Attr('W', "Atrybut \"%s\" znacznika %s zawiera lokalną ścieżkę bezwzględną, która nie będzie prawidłowo "
                    "odczytana na serwerze.");
    if (item.find(' ') != std::string_view::npos)
        c.Attr('W', "Atrybut \"%s\" znacznika %s zawiera spacje. Użycie spacji w adresach URL jest niezalecane i może "
                    "powodować problemy.");
}

// Tests one item; false stops the remaining items of the attribute.
bool CheckItem(Context& c, const TTagDataTagAttr& def, std::string_view raw, std::string_view item,
               std::vector<AnsiString>* classes, std::vector<AnsiString>* ids, std::vector<AnsiString>* styles) {
    switch (def.ValueType) {
    case 1:  // CHARACTER
        if (item.size() > 1) {
            c.Attr('W', def.Multiple.empty() ? "Atrybut \"%s\" znacznika %s może zawierać jedynie pojedynczy znak."
                                             : "Atrybut \"%s\" znacznika %s może zawierać jedynie pojedyncze znaki.");
            return false;
        }
        break;
    case 2: {  // CHARSET
        bool ok = InList(item, {"us-ascii", "utf-8", "utf-16"});
        for (int n = 1; n <= 9 && !ok; ++n) ok = SameText(item, "iso-8859-" + std::to_string(n));
        for (int n = 1250; n <= 1258 && !ok; ++n) ok = SameText(item, "windows-" + std::to_string(n));
        if (!ok) c.AttrItem('W', "Atrybut \"%s\" znacznika %s zawiera nieprawidłową nazwę zestawu znaków: \"%s\".", item);
        break;
    }
    case 3:  // CLASSNAME
        if (IsDigit(item[0]))
            c.AttrItem('W', "Atrybut \"%s\" znacznika %s zawiera nazwę klasy zaczynającą się od cyfry: \"%s\".", item);
        else if (item[0] == '-')
            c.AttrItem('W', "Atrybut \"%s\" znacznika %s zawiera nazwę klasy zaczynającą się od myślnika: \"%s\".", item);
        if (classes)
            for (const AnsiString& name : Split(raw, ' ', true)) classes->push_back(name);
        break;
    case 4:  // COLOR
        if (!IsColour(item))
            c.AttrItem('W', "Atrybut \"%s\" znacznika %s posiada nieprawidłową wartość koloru: \"%s\".", item);
        break;
    case 5:  // DATETIME
        if (!IsDateTime(item))
            c.AttrItem('W', "Atrybut \"%s\" znacznika %s zawiera nieprawidłową wartość daty/czasu: \"%s\".", item);
        break;
    case 6: {  // ENUM
        bool ok = false;
        for (const AnsiString& v : Split(def.EnumList, '|', false)) ok |= SameText(v, item);
        if (!ok) c.AttrItem('W', "Atrybut \"%s\" znacznika %s posiada nieprawidłową wartość \"%s\".", item);
        break;
    }
    case 7:  // FONT
        if (foundation::SyntaxCheck_Tag_CheckFontValues && !SameText(item, "Helvetica") && FontCheck() &&
            !FontCheck()(item))
            c.AttrItem('W', "Atrybut \"%s\" znacznika %s odwołuje się do nieistniejącej czcionki \"%s\".", item);
        break;
    case 8:  // ID
        if (!IsValidCssName(item) || item.empty()) c.Attr('E', "Atrybut \"%s\" znacznika %s zawiera niedozwolone znaki.");
        if (ids) ids->emplace_back(raw);
        break;
    case 10:  // INTEGER
        if (!IsInt32(item))
            c.AttrItem('E', "Wartość atrybutu \"%s\" znacznika %s nie jest prawidłową liczbą całkowitą: \"%s\".", item);
        break;
    case 11:  // LANGUAGECODE
        if (!IsLanguageCode(item))
            c.AttrItem('W', "Wartość atrybutu \"%s\" znacznika %s zawiera nieprawidłowy kod języka: \"%s\".", item);
        break;
    case 12:  // LENGTH
    case 14: {  // MULTILENGTH
        bool ok = IsLength(item);
        if (!ok && def.ValueType == 14)
            ok = item == "*" || (item.size() > 1 && item.back() == '*' && IsNonNegativeInteger(item.substr(0, item.size() - 1)));
        if (!ok)
            c.AttrItem('W', "Wartość atrybutu \"%s\" znacznika %s zawiera nieprawidłową wartość liczbową: \"%s\".", item);
        break;
    }
    case 13:  // MIMETYPE
        if (!IsMimeType(item))
            c.AttrItem('W', "Wartość atrybutu \"%s\" znacznika %s nie jest prawidłowym typem MIME: \"%s\".", item);
        break;
    case 15:  // STYLE
        if (styles) styles->emplace_back(raw);
        break;
    case 16:  // TARGETWINDOW
        if (IsAsciiLetter(item[0]) || item == "_blank" || item == "_self" || item == "_parent" || item == "_top") break;
        if (item == "_search")
            c.AttrItem('C', "Atrybut \"%s\" znacznika %s odwołuje się do ramki \"%s\", jednak ta funkcja jest obsługiwana "
                            "dopiero w przeglądarce Internet Explorer w wersji 5.0 lub wyższej.", item);
        else if (item == "_media")
            c.AttrItem('C', "Atrybut \"%s\" znacznika %s odwołuje się do ramki \"%s\", jednak ta funkcja jest obsługiwana "
                            "dopiero w przeglądarce Internet Explorer w wersji 6.0.", item);
        else
            c.AttrItem('W', "Atrybut \"%s\" znacznika %s zawiera nieprawidłową nazwę ramki docelowej: \"%s\".", item);
        break;
    case 18:  // URL
        CheckUrl(c, item);
        break;
    case 19: {  // URL_DOCUMENT
        CheckUrl(c, item);
        const auto hashes = std::count(item.begin(), item.end(), '#');
        if (hashes > 1)
            c.Attr('W', "Atrybut \"%s\" znacznika %s zawiera więcej niż jeden znak \"#\".");
        else if (item != "#" && item.back() == '#')
            c.Attr('W', "Atrybut \"%s\" znacznika %s zakończony jest znakiem \"#\", który to powinien być poprzedzony "
                        "nazwą etykiety w dokumencie.");
        break;
    }
    case 20: {  // URL_IMG
        CheckUrl(c, item);
        if (item.find('#') != std::string_view::npos)
            c.Attr('W', "Atrybut \"%s\" znacznika %s niedozwolony znak \"#\".");
        const size_t slash = item.find_last_of("/\\");
        const std::string_view file = slash == std::string_view::npos ? item : item.substr(slash + 1);
        const size_t dot = file.rfind('.');
        if (dot != std::string_view::npos && SameText(file.substr(dot), ".BMP"))
            c.Attr('W', "Atrybut \"%s\" znacznika %s odwołuje się do pliku graficznego z rozszerzeniem BMP. Może on nie "
                        "być wyświetlany poprawnie na wszystkich systemach.");
        break;
    }
    default:  // IDREF, TEXT
        break;
    }
    return true;
}

void ReportStatus(Context& c, uint8_t status, bool event) {
    if (status == 1 && !foundation::SyntaxCheck_Tag_DoNotWarnOnDeprecatedElements)
        c.Attr('C', event ? "Zdarzenie \"%s\" znacznika %s ma w specyfikacji status \"deprecated\". Oznacza to, że jego "
                            "użycie nie jest zalecane."
                          : "Atrybut \"%s\" znacznika %s ma w specyfikacji status \"deprecated\". Oznacza to, że jego "
                            "użycie nie jest zalecane.");
    else if (status == 3)
        c.Attr('C', event ? "Zdarzenie \"%s\" znacznika %s jest obsługiwane jedynie przez przeglądarkę MS IE. "
                            "Użytkownicy innych przeglądarek nie zobaczą efektów jego działania."
                          : "Atrybut \"%s\" znacznika %s jest obsługiwany jedynie przez przeglądarkę MS IE. Użytkownicy "
                            "innych przeglądarek nie zobaczą efektów jego działania.");
    else if (status == 4)
        c.Attr('C', event ? "Zdarzenie \"%s\" znacznika %s jest obsługiwane jedynie przez przeglądarkę Netscape "
                            "Navigator. Użytkownicy innych przeglądarek nie zobaczą efektów jego działania."
                          : "Atrybut \"%s\" znacznika %s jest obsługiwany jedynie przez przeglądarkę Netscape Navigator. "
                            "Użytkownicy innych przeglądarek nie zobaczą efektów jego działania.");
}

} // namespace

void SetInstalledFontCheck(InstalledFontCheck check) { FontCheck() = std::move(check); }

bool IsValidCssName(std::string_view name) {
    if (name.empty()) return true;
    if (!IsAsciiLetter(name[0])) return false;
    for (char ch : name)
        if (!IsAsciiLetter(ch) && !IsDigit(ch) && ch != '-' && ch != '_' && ch != ':' && ch != '.') return false;
    return true;
}

AnsiString ShortenTagText(std::string_view tagText) {
    AnsiString t = ReplaceAll(tagText, "\r\n", " ");
    const size_t blank = t.find(' ');
    if (blank == AnsiString::npos) return t;
    t.resize(blank);
    t.append(" ...>");
    return t;
}

void ValidateTagText(const TTagData2& set, const TTagDataTag& def, std::string_view tagText,
                     std::vector<AnsiString>& messages, std::vector<AnsiString>* classes, std::vector<AnsiString>* ids,
                     std::vector<AnsiString>* styles) {
    if (classes) classes->clear();
    if (ids) ids->clear();
    if (styles) styles->clear();
    const std::vector<ParsedTagAttribute> attributes = ParseTagAttributes(tagText);
    Context c{messages, "", ShortenTagText(tagText)};

    // Tag status.
    if (def.Status == 1 && !foundation::SyntaxCheck_Tag_DoNotWarnOnDeprecatedElements)
        c.Add('C', "Znacznik %s ma w specyfikacji status \"deprecated\". Oznacza to, że jego użycie nie jest zalecane.",
              {c.shortTag});
    else if (def.Status == 3)
        c.Add('C', "Znacznik %s jest obsługiwany jedynie przez przeglądarkę MS IE. Użytkownicy innych przeglądarek nie "
                   "zobaczą efektów jego działania.", {c.shortTag});
    else if (def.Status == 4)
        c.Add('C', "Znacznik %s jest obsługiwany jedynie przez przeglądarkę Netscape Navigator. Użytkownicy innych "
                   "przeglądarek nie zobaczą efektów jego działania.", {c.shortTag});
    const bool tagFlagged = def.Status == 1 || def.Status == 3 || def.Status == 4;

    // Required attributes.
    for (int i = 0; i < def.Attributes.Count(); ++i) {
        const TTagDataTagAttr& a = *def.Attributes.GetItem(i);
        if (!a.Required) continue;
        const AnsiString cased = a.GetCasedName();
        bool present = false;
        for (const ParsedTagAttribute& p : attributes)
            present |= set.IsXml ? p.Name == cased : UpperText(p.Name) == UpperText(cased);
        if (!present) c.Add('E', "Znacznik %s nie zawiera wymaganego atrybutu \"%s\"", {c.shortTag, cased});
    }

    for (const ParsedTagAttribute& p : attributes) {
        c.name = p.Name;
        const AnsiString& v = p.Value;
        if (v.find_first_of("<>") != AnsiString::npos)
            c.Attr('C', "Wartość atrybutu \"%s\" znacznika %s zawiera niedozwolone znaki (\"<\" lub \">\").");
        if (const TTagDataTagAttr* a = def.Attributes.FindByName(p.Name)) {
            if (!tagFlagged) ReportStatus(c, a->Status, false);
            const AnsiString cased = a->GetCasedName();
            if (a->ValueType == 0) {
                if (set.IsXml && v != cased)
                    c.Attr('E', "Atrybut \"%s\" znacznika %s musi mieć wartość taką samą jak jego nazwa");
                else if (!set.IsXml && !v.empty() && v != cased)
                    c.Attr('W', "Atrybut \"%s\" znacznika %s powinien mieć wartość taką samą jak jego nazwa bądź nie "
                                "powinien mieć jej wcale");
                continue;
            }
            if (v.empty()) {
                if (a->ValueType != kAttrTypeText) c.Add('W', "Znacznik %s zawiera pusty atrybut \"%s\".", {c.shortTag, p.Name});
                continue;
            }
            std::vector<AnsiString> items;
            if (a->Multiple.empty()) {
                items.push_back(v);
            } else {
                AnsiString spaced = ReplaceAll(v, ",", " ");
                if (a->Multiple[0] != ' ') spaced = ReplaceAll(spaced, std::string_view(a->Multiple.data(), 1), " ");
                items = Split(spaced, ' ', true);
            }
            for (const AnsiString& raw : items) {
                const AnsiString item = Trim(raw);
                if (item.empty()) continue;
                if (!CheckItem(c, *a, raw, item, classes, ids, styles)) break;
            }
            continue;
        }
        // TTagDataTagEventList::FindByName may rebuild its index: the lists are caches.
        if (const TTagDataTagEvent* e = const_cast<TTagDataTag&>(def).Events.FindByName(p.Name)) {
            if (!tagFlagged) ReportStatus(c, e->Status, true);
            continue;
        }
        if (p.Name.rfind("xmlns", 0) == 0 || p.Name.rfind("xml:", 0) == 0) continue;
        const AnsiString up = UpperText(p.Name);
        bool reported = false;
        for (int i = 0; i < def.Attributes.Count() && !reported; ++i)
            if (UpperText(def.Attributes.GetItem(i)->GetCasedName()) == up) {
                c.Add('E', "Znacznik %s posiada nieznany atrybut \"%s\". Możliwe, że chodzi o atrybut \"%s\", ale "
                           "pomylona została wielkość liter.",
                      {c.shortTag, p.Name, def.Attributes.GetItem(i)->GetCasedName()});
                reported = true;
            }
        for (int i = 0; i < def.Events.Count() && !reported; ++i)
            if (UpperText(def.Events.GetItem(i)->GetCasedName()) == up) {
                c.Add('E', "Znacznik %s posiada nieznany atrybut \"%s\". Możliwe, że chodzi o zdarzenie \"%s\", ale "
                           "pomylona została wielkość liter.",
                      {c.shortTag, p.Name, def.Events.GetItem(i)->GetCasedName()});
                reported = true;
            }
        if (!reported) c.Add('E', "Znacznik %s posiada nieznany atrybut \"%s\"", {c.shortTag, p.Name});
    }
}

const std::vector<AnsiString>& LanguageCodes() {
    static const std::vector<AnsiString> codes = Split(
        "af sq en-au en-bz en-ie en-jm en-ca en-nz en-za en-us en-tt en-gb en ar-dz ar-sa ar-bh ar-eg ar-iq ar-ye "
        "ar-jo ar-qa ar-kw ar-lb ar-ly ar-ma ar-om ar-sy ar-tn ar-ae ar eu be bg zh-cn zh-hk zh-sg zh-tw zh hr cs da "
        "et fo fi fr-be fr fr-ca fr-lu fr-ch gd el he hi es-ar es-bo es-cl es-do es-ec es-gt es-hn es-co es-cr es-mx "
        "es-ni es es-pa es-py es-pe es-pr es-sv es es-uy es-ve in is ja ji ca ko lt mk ms mt nl-be nl de-at de-li "
        "de-lu de de-ch no fa pl pt-br pt rm ru-mo ru ro-mo ro sr sb sx sv-fi sv sk sl th ts tn tr uk lv ur vi it-ch "
        "it hu xh zu",
        ' ', true);
    return codes;
}

} // namespace language
