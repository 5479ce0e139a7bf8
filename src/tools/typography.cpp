// Polish typography rules.
#include "tools/typography.h"

#include <cctype>

#include <QChar>

#include "documents/message_hooks.h"
#include "editor/model/memo_source.h"
#include "platform/ansi_text.h"
#include "foundation/source_scan.h"
#include "foundation/str_search.h"

namespace tools {

namespace {

constexpr std::string_view kNbsp = "&nbsp;";
const std::string_view kWordDelimiters[] = {" ", "(", "[", "\r\n", "&nbsp;"};
// Text right after a tag starts as it does after a blank: a quote there opens.
const std::string_view kCharDelimiters[] = {" ", "(", "[", "&nbsp;", "\r\n", ">"};

void Add(std::vector<AnsiString>& out, std::initializer_list<const char*> words) {
    for (const char* w : words) out.push_back(documents::Txt(w));
}

// The 0-based start of the last occurrence lying wholly within the first `pos` characters.
size_t LastWithin(std::string_view text, std::string_view sub, size_t pos) {
    if (pos > text.size()) pos = text.size();
    if (sub.size() > pos) return std::string_view::npos;
    return text.rfind(sub, pos - sub.size());
}

size_t LastWithinNoCase(std::string_view text, std::string_view sub, size_t pos) {
    if (pos > text.size()) pos = text.size();
    if (sub.size() > pos) return std::string_view::npos;
    for (size_t i = pos - sub.size() + 1; i-- > 0;) {
        size_t k = 0;
        while (k < sub.size() && std::tolower(static_cast<unsigned char>(text[i + k])) ==
                                     std::tolower(static_cast<unsigned char>(sub[k])))
            ++k;
        if (k == sub.size()) return i;
    }
    return std::string_view::npos;
}

// An element opened (case ignored) at or before pos and not closed since.
bool InsideElement(std::string_view text, size_t pos, std::string_view open, std::string_view close) {
    const size_t o = LastWithinNoCase(text, open, pos);
    if (o == std::string_view::npos) return false;
    const size_t c = LastWithinNoCase(text, close, pos);
    return c == std::string_view::npos || c < o;
}

bool IsLetterOrDigit(char c, std::string_view polish) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || (u >= 0x80 && polish.find(c) != std::string_view::npos);
}

const AnsiString& PolishLetters() {
    static const AnsiString letters = [] {
        AnsiString all = documents::Txt("ąśćężźółńĄŚĆĘŻŹÓŁŃ");
        // A code page without them writes references: only its own bytes count.
        AnsiString out;
        for (char c : all)
            if (static_cast<unsigned char>(c) >= 0x80) out += c;
        return out;
    }();
    return letters;
}

} // namespace

std::vector<AnsiString> BuildTypographyWordList(const TTypographyCategories& c) {
    std::vector<AnsiString> out;
    if (c.Conjunctions)
        Add(out, {"i", "oraz", "a", "lub", "albo", "ale", "bądź", "że", "czy", "ani", "ni", "to", "czyli", "tudzież"});
    if (c.Abbreviations) Add(out, {"w.", "nr", "wg", "tj.", "tzn.", "tzw.", "np.", "nb.", "śp."});
    if (c.Numbers) {
        for (char d = '1'; d <= '9'; ++d) out.push_back(AnsiString(1, d) + ".");
        for (const char* r : {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"}) {
            out.push_back(r);
            out.push_back(AnsiString(r) + ".");
        }
    }
    if (c.Letters) Add(out, {"a", "á", "i", "o", "u", "w", "z"});
    if (c.Titles)
        Add(out, {"abp", "adm.", "arch.", "arcybp", "błp.", "bomb.", "bosm.", "bp", "bryg.", "chor.", "dca", "d-ca", "dh",
                  "doc.", "dok.", "dr", "d/s", "ds.", "dypl", "dyr.", "dyw.", "gen.", "hab.", "hm", "hon.", "hr.", "inż.",
                  "jun.", "kadm.", "kan.", "kap.", "kard.", "kmdr", "kmdt", "kom.", "kontr", "kpr.", "kpt.", "ks.", "lek.",
                  "mar.", "margr.", "marsz.", "mat", "med.", "mgr", "mjr", "mł.", "nacz.", "nauk.", "ogn.", "pchor.",
                  "plut.", "płk", "por.", "pos.", "ppłk", "ppor.", "prez.", "prob.", "prof.", "red.", "ref.", "reż.",
                  "rtm.", "sen.", "sierż.", "st.", "szer.", "szt.", "sztab.", "wice", "wiceadm.", "wicemin."});
    if (c.FormsOfAddress) Add(out, {"bł.", "kol.", "P.", "ob.", "Sz.", "tow."});
    if (c.Other) out.insert(out.end(), c.OtherWords.begin(), c.OtherWords.end());
    return out;
}

bool IsProtectedPosition(std::string_view text, int pos1, bool omitTables) {
    const size_t pos = static_cast<size_t>(std::max(pos1, 0));
    const size_t lt = LastWithin(text, "<", pos);
    if (lt != std::string_view::npos) {
        const size_t gt = LastWithin(text, ">", pos);
        if (gt == std::string_view::npos || gt < lt) return true;
        const int php = foundation::FindPhpOpenTagBack(text, static_cast<int>(pos));
        if (php > 0) {
            const size_t close = LastWithin(text, "?>", pos);
            if (close == std::string_view::npos || close < static_cast<size_t>(php - 1)) return true;
        } else if (const size_t script = LastWithin(text, "<script", pos); script != std::string_view::npos) {
            const size_t close = LastWithin(text, "script>", pos);
            if (close == std::string_view::npos || close < script) return true;
        } else if (const size_t comment = LastWithin(text, "<!--", pos); comment != std::string_view::npos) {
            const size_t close = LastWithin(text, "-->", pos);
            if (close == std::string_view::npos || close < comment) return true;
        }
    }
    // Style sheets and scripts are code: a quote or blank there is no typography.
    if (InsideElement(text, pos, "<SCRIPT", "</SCRIPT>") || InsideElement(text, pos, "<STYLE", "</STYLE>")) return true;
    if (omitTables && InsideElement(text, pos, "<TABLE", "</TABLE>")) return true;
    return false;
}

void BindWordToNext(AnsiString& text, std::string_view word, std::string_view delimiter, bool omitTables) {
    if (word.empty()) return;
    // The length of the word (after the delimiter) at text[at], letter case ignored; 0 when
    // it is not there. A character outside the code page is a reference in both, read as the
    // character it is: under windows-1252 the capital Ż of &#379;E matches the ż of &#380;e.
    auto wordAt = [&](size_t at) -> size_t {
        if (at + delimiter.size() > text.size()) return 0;
        for (size_t k = 0; k < delimiter.size(); ++k)
            if (foundation::LowCaseChar(text[at + k]) != foundation::LowCaseChar(delimiter[k])) return 0;
        size_t t = at + delimiter.size();
        for (size_t k = 0; k < word.size();) {
            if (t >= text.size()) return 0;
            const int inText = text[t] == '&' ? editor::CharacterReferenceAt(text, t) : 0;
            const int inWord = word[k] == '&' ? editor::CharacterReferenceAt(word, k) : 0;
            if (inWord > 0) {
                char32_t w = 0, c = 0;
                platform::ParseCharReference(word, k, w);
                if (inText <= 0 || (platform::ParseCharReference(text, t, c), QChar::toLower(c) != QChar::toLower(w)))
                    return 0;
                t += static_cast<size_t>(inText);
                k += static_cast<size_t>(inWord);
                continue;
            }
            if (word[k] == '?') {
                t += inText > 0 ? static_cast<size_t>(inText) : 1;
            } else {
                if (foundation::LowCaseChar(text[t]) != foundation::LowCaseChar(word[k])) return 0;
                ++t;
            }
            ++k;
        }
        return t - (at + delimiter.size());
    };
    size_t from = 0;
    while (from + delimiter.size() + word.size() <= text.size()) {
        size_t at = from;
        size_t length = 0;
        while (at + delimiter.size() < text.size() && (length = wordAt(at)) == 0) ++at;
        if (length == 0) return;
        const size_t p = at + delimiter.size();  // the word's first character
        from = p;
        if (IsProtectedPosition(text, static_cast<int>(p) + 1, omitTables)) continue;
        // The white space after the word: blanks, and CR with the character after it. The
        // last character (the padding blank of CorrectTypography) never goes: a word with
        // only white space after it has nothing to bind to and stays as it is.
        const size_t wordEnd = p + length;
        size_t end = wordEnd;
        while (end + 1 < text.size()) {
            if (text[end] == ' ') ++end;
            else if (text[end] == '\r') end += 2;
            else break;
        }
        if (end + 1 >= text.size()) end = text.size() - 1;
        if (end == wordEnd || end >= text.size() - 1) continue;
        text.replace(wordEnd, end - wordEnd, kNbsp);
    }
}

void ReplaceOutsideMarkup(AnsiString& text, std::string_view what, std::string_view with, bool omitTables) {
    if (what.empty()) return;
    size_t from = 0;
    for (size_t at = text.find(what, from); at != AnsiString::npos; at = text.find(what, from)) {
        from = at + 1;
        if (IsProtectedPosition(text, static_cast<int>(at) + 1, omitTables)) continue;
        text.replace(at, what.size(), with);
    }
}

void ConvertTypographicChars(AnsiString& text, bool omitTables) {
    text = "\r\n" + text + " ";
    // The real code points of the typographic characters (em and en dash, low and high
    // quotation marks), not the Windows-1252 byte values.
    const std::pair<std::string_view, std::string_view> afterDelimiter[] = {
        {"---", "&#8212;"}, {"--", "&#8211;"}, {"\"", "&#8222;"}, {",,", "&#8222;"}, {"'", "&#8218;"}};
    for (const auto& [seq, rep] : afterDelimiter)
        for (std::string_view d : kCharDelimiters)
            ReplaceOutsideMarkup(text, AnsiString(d) + AnsiString(seq), AnsiString(d) + AnsiString(rep), omitTables);
    const std::pair<std::string_view, std::string_view> anywhere[] = {
        {"\" ", "&#8221; "},     {"\"&nbsp;", "&#8221;&nbsp;"},   {"\"\r\n", "&#8221;\r\n"},
        {"'' ", "&#8221; "},     {"''&nbsp;", "&#8221;&nbsp;"},   {"''\r\n", "&#8221;\r\n"},
        {"' ", "&#8217; "},      {"'&nbsp;", "&#8217;&nbsp;"},    {"'\r\n", "&#8217;\r\n"},
        // Right before a tag a quote closes, as it does before a blank.
        {"\"<", "&#8221;<"},      {"''<", "&#8221;<"},             {"'<", "&#8217;<"}};
    for (const auto& [seq, rep] : anywhere) ReplaceOutsideMarkup(text, seq, rep, omitTables);
    text = text.substr(2, text.size() - 3);
}

void RemoveSpacesBeforePunctuation(AnsiString& text, bool omitTables) {
    const AnsiString& polish = PolishLetters();
    auto white = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
    size_t i = 0;
    while (i < text.size()) {
        // The next letter or digit that starts a run followed by white space and a mark.
        if (!IsLetterOrDigit(text[i], polish)) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && IsLetterOrDigit(text[i], polish)) ++i;
        const size_t wsStart = i;
        while (i < text.size() && white(text[i])) ++i;
        if (i == wsStart || i >= text.size() || std::string_view(",.;:").find(text[i]) == std::string_view::npos) {
            i = wsStart;
            continue;
        }
        if (IsProtectedPosition(text, static_cast<int>(start) + 1, omitTables)) {
            ++i;
            continue;
        }
        text.erase(wsStart, i - wsStart);
        i = wsStart + 1;
    }
}

bool CorrectTypography(AnsiString& text, const std::vector<AnsiString>& words, const TTypographyOptions& options,
                       const std::function<bool()>& stopped) {
    AnsiString work = "\r\n" + text + " ";
    for (const AnsiString& word : words) {
        for (std::string_view d : kWordDelimiters) BindWordToNext(work, word, d, options.OmitTables);
        if (stopped && stopped()) return false;
    }
    AnsiString body = work.substr(2, work.size() - 3);
    if (options.TypographicChars) ConvertTypographicChars(body, options.OmitTables);
    if (options.SpacesBeforePunctuation) RemoveSpacesBeforePunctuation(body, options.OmitTables);
    text = std::move(body);
    return true;
}

} // namespace tools
