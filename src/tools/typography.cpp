// Polish typography rules.
#include "tools/typography.h"

#include <algorithm>
#include <array>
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

// The text a pass rewrites, kept as the finished part `out` followed by the rest of the
// text it started from: a change behind the pass's reading point costs its own length, not
// a move of the whole tail, so a pass over the page stays linear.
class GapText {
public:
    explicit GapText(AnsiString& text) : text_(text), src_(std::move(text)) {}
    size_t Size() const { return out_.size() + src_.size() - k_; }
    char At(size_t i) const { return i < out_.size() ? out_[i] : src_[k_ + i - out_.size()]; }
    // Replaces `length` characters at `at` (never before what the pass has read).
    void Replace(size_t at, size_t length, std::string_view with) {
        Flush(at + length);
        out_.replace(at, length, with);
    }
    // The first `what` at or after `from` (case kept), or npos.
    size_t Find(std::string_view what, size_t from) const {
        for (; from < out_.size(); ++from) {
            if (from + what.size() > Size()) return AnsiString::npos;
            size_t k = 0;
            while (k < what.size() && At(from + k) == what[k]) ++k;
            if (k == what.size()) return from;
        }
        const size_t at = std::string_view(src_).find(what, k_ + (from - out_.size()));
        return at == AnsiString::npos ? at : at - k_ + out_.size();
    }
    // The contiguous rest of the text from `from` (only past the finished part).
    std::string_view Tail(size_t from) const {
        return from < out_.size() ? std::string_view() : std::string_view(src_).substr(k_ + from - out_.size());
    }
    size_t Finished() const { return out_.size(); }
    // Puts the result back into the caller's string.
    void Finish() {
        if (k_ == 0 && out_.empty()) {
            text_ = std::move(src_);
            return;
        }
        out_.append(src_, k_, AnsiString::npos);
        text_ = std::move(out_);
    }

private:
    void Flush(size_t upTo) {
        if (upTo <= out_.size()) return;
        const size_t n = std::min(upTo - out_.size(), src_.size() - k_);
        if (out_.empty()) out_.reserve(src_.size() + src_.size() / 8);
        out_.append(src_, k_, n);
        k_ += n;
    }

    AnsiString& text_;
    AnsiString src_;
    AnsiString out_;
    size_t k_ = 0;
};

// Whether positions lie where no rule changes anything (inside a tag, comment, PHP block,
// SCRIPT or STYLE element, or a table), asked at positions that only grow: one forward scan
// keeps the last place of each mark, instead of a search back to the start for every
// position. What the scan has read is never changed by the pass that asks.
template <class Reader>
class ProtectionScan {
public:
    ProtectionScan(const Reader& text, bool omitTables) : text_(text), omitTables_(omitTables) {}

    // The 1-based position as IsProtectedPosition answers it.
    bool Protected(int pos1) {
        size_t pos = static_cast<size_t>(std::max(pos1, 0));
        pos = std::min(pos, text_.Size());
        if (pos < read_) Restart();
        while (read_ < pos) {
            // Most characters end no mark.
            if (!Marks()[static_cast<unsigned char>(text_.At(read_))]) ++read_;
            else Step();
        }
        if (lt_ != kNone) {
            if (gt_ == kNone || gt_ < lt_) return true;
            if (php_ != kNone) {
                if (phpClose_ == kNone || phpClose_ < php_) return true;
            } else if (script_ != kNone) {
                if (scriptClose_ == kNone || scriptClose_ < script_) return true;
            } else if (comment_ != kNone) {
                if (commentClose_ == kNone || commentClose_ < comment_) return true;
            }
        }
        auto inside = [](size_t open, size_t close) { return open != kNone && (close == kNone || close < open); };
        if (inside(scriptNoCase_, scriptEndNoCase_) || inside(style_, styleEnd_)) return true;
        return omitTables_ && inside(table_, tableEnd_);
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    static const std::array<bool, 256>& Marks() {
        static const std::array<bool, 256> marks = [] {
            std::array<bool, 256> m{};
            for (unsigned char c : std::string_view("<>?-tTeE")) m[c] = true;
            return m;
        }();
        return marks;
    }

    void Restart() {
        read_ = 0;
        lt_ = gt_ = php_ = phpClose_ = script_ = scriptClose_ = comment_ = commentClose_ = kNone;
        scriptNoCase_ = scriptEndNoCase_ = style_ = styleEnd_ = table_ = tableEnd_ = kNone;
    }
    // Whether `mark` ends right before `end`.
    bool EndsAt(size_t end, std::string_view mark, bool noCase) const {
        if (end < mark.size()) return false;
        for (size_t k = 0; k < mark.size(); ++k) {
            char c = text_.At(end - mark.size() + k);
            if (noCase) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (c != mark[k]) return false;
        }
        return true;
    }
    void Step() {
        const char c = text_.At(read_++);
        const size_t end = read_;
        switch (std::tolower(static_cast<unsigned char>(c))) {
        case '<': lt_ = end - 1; break;
        case '>':
            gt_ = end - 1;
            if (c == '>' && EndsAt(end, "?>", false)) phpClose_ = end - 2;
            if (EndsAt(end, "script>", false)) scriptClose_ = end - 7;
            if (EndsAt(end, "-->", false)) commentClose_ = end - 3;
            if (EndsAt(end, "</script>", true)) scriptEndNoCase_ = end - 9;
            if (EndsAt(end, "</style>", true)) styleEnd_ = end - 8;
            if (EndsAt(end, "</table>", true)) tableEnd_ = end - 8;
            break;
        case '?':
            if (EndsAt(end, "<?", false)) {
                // PHP opens here unless the mark starts an XML declaration.
                std::string head;
                for (size_t i = end - 2; i < std::min(end + 4, text_.Size()); ++i) head += text_.At(i);
                if (foundation::FindPhpOpenTag(head, 1) == 1) php_ = end - 2;
            }
            break;
        case 't':
            if (c == 't' && EndsAt(end, "<script", false)) script_ = end - 7;
            if (EndsAt(end, "<script", true)) scriptNoCase_ = end - 7;
            break;
        case '-':
            if (EndsAt(end, "<!--", false)) comment_ = end - 4;
            break;
        case 'e':
            if (EndsAt(end, "<style", true)) style_ = end - 6;
            if (EndsAt(end, "<table", true)) table_ = end - 6;
            break;
        default: break;
        }
    }

    const Reader& text_;
    bool omitTables_;
    size_t read_ = 0;
    size_t lt_ = kNone, gt_ = kNone, php_ = kNone, phpClose_ = kNone, script_ = kNone, scriptClose_ = kNone,
           comment_ = kNone, commentClose_ = kNone;
    size_t scriptNoCase_ = kNone, scriptEndNoCase_ = kNone, style_ = kNone, styleEnd_ = kNone, table_ = kNone,
           tableEnd_ = kNone;
};

// A plain string read by the scan.
struct ViewReader {
    std::string_view text;
    char At(size_t i) const { return text[i]; }
    size_t Size() const { return text.size(); }
};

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
    const ViewReader reader{text};
    return ProtectionScan<ViewReader>(reader, omitTables).Protected(pos1);
}

void BindWordToNext(AnsiString& text, std::string_view word, std::string_view delimiter, bool omitTables) {
    if (word.empty()) return;
    GapText t(text);
    ProtectionScan<GapText> scan(t, omitTables);
    auto same = [](char a, char b) { return foundation::LowCaseChar(a) == foundation::LowCaseChar(b); };
    // The reference at `at` of the text being rewritten (its length, 0 when none) and its character.
    auto referenceAt = [&](size_t at, char32_t& c) -> int {
        char piece[16];
        size_t n = 0;
        while (n < sizeof piece && at + n < t.Size()) piece[n] = t.At(at + n), ++n;
        const std::string_view view(piece, n);
        const int length = editor::CharacterReferenceAt(view, 0);
        if (length > 0) platform::ParseCharReference(view, 0, c);
        return length;
    };
    // The length of the word (after the delimiter) at `at`, letter case ignored; 0 when it
    // is not there. A character outside the code page is a reference in both, read as the
    // character it is: under windows-1252 the capital Ż of &#379;E matches the ż of &#380;e.
    auto wordAt = [&](size_t at) -> size_t {
        if (at + delimiter.size() > t.Size()) return 0;
        for (size_t k = 0; k < delimiter.size(); ++k)
            if (!same(t.At(at + k), delimiter[k])) return 0;
        size_t p = at + delimiter.size();
        for (size_t k = 0; k < word.size();) {
            if (p >= t.Size()) return 0;
            char32_t c = 0;
            const int inText = t.At(p) == '&' ? referenceAt(p, c) : 0;
            const int inWord = word[k] == '&' ? editor::CharacterReferenceAt(word, k) : 0;
            if (inWord > 0) {
                char32_t w = 0;
                platform::ParseCharReference(word, k, w);
                if (inText <= 0 || QChar::toLower(c) != QChar::toLower(w)) return 0;
                p += static_cast<size_t>(inText);
                k += static_cast<size_t>(inWord);
                continue;
            }
            if (word[k] == '?') {
                p += inText > 0 ? static_cast<size_t>(inText) : 1;
            } else {
                if (!same(t.At(p), word[k])) return 0;
                ++p;
            }
            ++k;
        }
        return p - (at + delimiter.size());
    };
    // The first character of a match, in both letter cases, found fast in the untouched rest.
    const char first = delimiter.empty() ? word[0] : delimiter[0];
    const bool anyFirst = delimiter.empty() && first == '?';
    const char lower = foundation::LowCaseChar(first);
    size_t from = 0;
    while (from + delimiter.size() < t.Size()) {
        size_t at = from;
        size_t length = 0;
        while (at + delimiter.size() < t.Size() && (length = wordAt(at)) == 0) {
            ++at;
            if (anyFirst || at < t.Finished()) continue;
            const std::string_view tail = t.Tail(at);
            size_t skip = 0;
            while (skip < tail.size() && foundation::LowCaseChar(tail[skip]) != lower) ++skip;
            at += skip;
        }
        if (length == 0) break;
        const size_t p = at + delimiter.size();  // the word's first character
        from = p;
        if (scan.Protected(static_cast<int>(p) + 1)) continue;
        // The white space after the word: blanks, and CR with the character after it. The
        // last character (the padding blank of CorrectTypography) never goes: a word with
        // only white space after it has nothing to bind to and stays as it is.
        const size_t size = t.Size();
        const size_t wordEnd = p + length;
        size_t end = wordEnd;
        while (end + 1 < size) {
            const char c = t.At(end);
            if (c == ' ') ++end;
            else if (c == '\r') end += 2;
            else break;
        }
        if (end + 1 >= size) end = size - 1;
        if (end == wordEnd || end >= size - 1) continue;
        t.Replace(wordEnd, end - wordEnd, kNbsp);
    }
    t.Finish();
}

void ReplaceOutsideMarkup(AnsiString& text, std::string_view what, std::string_view with, bool omitTables) {
    if (what.empty()) return;
    GapText t(text);
    ProtectionScan<GapText> scan(t, omitTables);
    size_t from = 0;
    for (size_t at = t.Find(what, from); at != AnsiString::npos; at = t.Find(what, from)) {
        from = at + 1;
        if (scan.Protected(static_cast<int>(at) + 1)) continue;
        t.Replace(at, what.size(), with);
    }
    t.Finish();
}

bool ConvertTypographicChars(AnsiString& text, bool omitTables, const std::function<bool()>& stopped) {
    AnsiString work = "\r\n" + text + " ";
    // The real code points of the typographic characters (em and en dash, low and high
    // quotation marks), not the Windows-1252 byte values.
    const std::pair<std::string_view, std::string_view> afterDelimiter[] = {
        {"---", "&#8212;"}, {"--", "&#8211;"}, {"\"", "&#8222;"}, {",,", "&#8222;"}, {"'", "&#8218;"}};
    for (const auto& [seq, rep] : afterDelimiter) {
        for (std::string_view d : kCharDelimiters)
            ReplaceOutsideMarkup(work, AnsiString(d) + AnsiString(seq), AnsiString(d) + AnsiString(rep), omitTables);
        if (stopped && stopped()) return false;
    }
    const std::pair<std::string_view, std::string_view> anywhere[] = {
        {"\" ", "&#8221; "},     {"\"&nbsp;", "&#8221;&nbsp;"},   {"\"\r\n", "&#8221;\r\n"},
        {"'' ", "&#8221; "},     {"''&nbsp;", "&#8221;&nbsp;"},   {"''\r\n", "&#8221;\r\n"},
        {"' ", "&#8217; "},      {"'&nbsp;", "&#8217;&nbsp;"},    {"'\r\n", "&#8217;\r\n"},
        // Right before a tag a quote closes, as it does before a blank.
        {"\"<", "&#8221;<"},      {"''<", "&#8221;<"},             {"'<", "&#8217;<"}};
    for (const auto& [seq, rep] : anywhere) {
        ReplaceOutsideMarkup(work, seq, rep, omitTables);
        if (stopped && stopped()) return false;
    }
    text = work.substr(2, work.size() - 3);
    return true;
}

void RemoveSpacesBeforePunctuation(AnsiString& text, bool omitTables) {
    const AnsiString& polish = PolishLetters();
    auto white = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
    GapText t(text);
    ProtectionScan<GapText> scan(t, omitTables);
    size_t i = 0;
    while (i < t.Size()) {
        // The next letter or digit that starts a run followed by white space and a mark.
        if (!IsLetterOrDigit(t.At(i), polish)) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < t.Size() && IsLetterOrDigit(t.At(i), polish)) ++i;
        const size_t wsStart = i;
        while (i < t.Size() && white(t.At(i))) ++i;
        if (i == wsStart || i >= t.Size() || std::string_view(",.;:").find(t.At(i)) == std::string_view::npos) {
            i = wsStart;
            continue;
        }
        if (scan.Protected(static_cast<int>(start) + 1)) {
            ++i;
            continue;
        }
        t.Replace(wsStart, i - wsStart, {});
        i = wsStart + 1;
    }
    t.Finish();
}

bool CorrectTypography(AnsiString& text, const std::vector<AnsiString>& words, const TTypographyOptions& options,
                       const std::function<bool()>& stopped) {
    AnsiString work = "\r\n" + text + " ";
    for (const AnsiString& word : words) {
        for (std::string_view d : kWordDelimiters) BindWordToNext(work, word, d, options.OmitTables);
        if (stopped && stopped()) return false;
    }
    AnsiString body = work.substr(2, work.size() - 3);
    if (options.TypographicChars && !ConvertTypographicChars(body, options.OmitTables, stopped)) return false;
    if (options.SpacesBeforePunctuation) RemoveSpacesBeforePunctuation(body, options.OmitTables);
    if (stopped && stopped()) return false;
    text = std::move(body);
    return true;
}

} // namespace tools
