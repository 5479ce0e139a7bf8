#include "documents/css_insight.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "language/css_data.h"
#include "language/lang_text.h"
#include "language/tag_data_factory.h"
#include "platform/ansi_text.h"

namespace documents {

namespace {

constexpr size_t kCssInsightNpos = std::string_view::npos;

AnsiString CssInsightAnsi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

bool IsBlankOrBreak(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

bool AllBlank(std::string_view s) { return std::all_of(s.begin(), s.end(), IsBlankOrBreak); }

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

size_t Cap(int offset, size_t size) { return static_cast<size_t>(std::clamp(offset, 0, static_cast<int>(size))); }

// The last of `chars` before `pos`; npos when none.
size_t LastOf(std::string_view s, std::string_view chars, size_t pos) {
    return pos == 0 ? kCssInsightNpos : s.find_last_of(chars, pos - 1);
}

// Narrows declarations `t` to the one declaration around offset `c` (between semicolons),
// `c` staying on the same character.
void NarrowToDeclaration(std::string_view& t, size_t& c) {
    if (c != 0) {
        const size_t semicolon = LastOf(t, ";", c);
        if (semicolon != kCssInsightNpos) {
            t = t.substr(semicolon + 1);
            c -= semicolon + 1;
        }
    }
    t = t.substr(0, t.find(';', c));
}

size_t Min(std::initializer_list<size_t> list) { return std::min(list); }

AnsiString CrAsBlank(std::string_view s) {
    AnsiString out(s);
    std::replace(out.begin(), out.end(), '\r', ' ');
    return out;
}

// First and one-past-last non-blank of a span; first == last when all blank.
void TrimSpan(std::string_view s, size_t& first, size_t& last) {
    first = 0;
    last = s.size();
    while (first < last && IsBlankOrBreak(s[first])) ++first;
    while (last > first && IsBlankOrBreak(s[last - 1])) --last;
}

// ---- the style text of a document

// The LFs of CR LF pairs in [from, to): the bytes a caret offset does not count.
size_t PairedLineFeeds(std::string_view text, size_t from, size_t to) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = 0;
    if (from == 0 && to > 0) from = 1;  // the first byte follows nothing
    size_t i = from;
#if defined(__SSE2__)
    // Byte counters (a hit is -1), summed before any of them can overflow.
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
    __m128i counts = zero;
    int rounds = 0;
    auto flush = [&] {
        const __m128i sums = _mm_sad_epu8(counts, zero);
        n += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
        counts = zero;
        rounds = 0;
    };
    for (; i + 16 <= to; i += 16) {
        const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
        counts = _mm_sub_epi8(counts, _mm_and_si128(_mm_cmpeq_epi8(at, lf), _mm_cmpeq_epi8(before, cr)));
        if (++rounds == 255) flush();
    }
    flush();
#endif
    for (; i < to; ++i) n += static_cast<size_t>((p[i] == '\n') & (p[i - 1] == '\r'));
    return n;
}

// The byte index of a caret that counts a line break (CR LF, CR or LF) as one character:
// the index b with b = caret + the paired LFs before b, found by counting forward.
size_t ByteIndexOf(std::string_view text, int caret) {
    const size_t linear = static_cast<size_t>(std::max(caret, 0));
    size_t counted = 0, scanned = 0;
    while (true) {
        const size_t target = std::min(linear + counted, text.size());
        counted += PairedLineFeeds(text, scanned, target);
        scanned = target;
        if (std::min(linear + counted, text.size()) != target) continue;
        // Never between the CR and the LF of a pair.
        if (target > 0 && target < text.size() && text[target] == '\n' && text[target - 1] == '\r') {
            ++counted;
            scanned = target + 1;
            continue;
        }
        return target;
    }
}

// The first of up to five characters in [i, to), or `to`: sixteen bytes at a time, since
// a large sheet is scanned from its start at every pop-up.
template <char C1, char C2, char C3, char C4, char C5>
size_t FirstOf(std::string_view text, size_t i, size_t to) {
    const char* p = text.data();
#if defined(__SSE2__)
    const __m128i c1 = _mm_set1_epi8(C1), c2 = _mm_set1_epi8(C2), c3 = _mm_set1_epi8(C3), c4 = _mm_set1_epi8(C4),
                  c5 = _mm_set1_epi8(C5);
    for (; i + 16 <= to; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, c1), _mm_cmpeq_epi8(v, c2)),
                                         _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, c3), _mm_cmpeq_epi8(v, c4)),
                                                      _mm_cmpeq_epi8(v, c5)));
        const int mask = _mm_movemask_epi8(hit);
        if (mask) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; i < to; ++i) {
        const char c = p[i];
        if (c == C1 || c == C2 || c == C3 || c == C4 || c == C5) return i;
    }
    return to;
}

bool AtStyleTag(std::string_view text, size_t i) {
    return i + 6 <= text.size() && language::SameText(text.substr(i, 6), "<style");
}

// The "<" of the last "<STYLE" starting before `pos`.
size_t StyleTagBefore(std::string_view text, size_t pos) {
    size_t end = pos;
    while (end > 0) {
        const void* found = memrchr(text.data(), '<', end);
        if (!found) return kCssInsightNpos;
        const size_t lt = static_cast<size_t>(static_cast<const char*>(found) - text.data());
        if (AtStyleTag(text, lt)) return lt;
        end = lt;
    }
    return kCssInsightNpos;
}

// The "<" of the first "</STYLE" at or after `pos`.
size_t StyleEndTagAfter(std::string_view text, size_t pos) {
    while (pos < text.size()) {
        const void* found = std::memchr(text.data() + pos, '<', text.size() - pos);
        if (!found) return kCssInsightNpos;
        const size_t lt = static_cast<size_t>(static_cast<const char*>(found) - text.data());
        if (lt + 7 <= text.size() && language::SameText(text.substr(lt, 7), "</style")) return lt;
        pos = lt + 1;
    }
    return kCssInsightNpos;
}

// Comments and strings of CSS: the scanner's state.
struct CssState {
    bool comment = false;
    char quote = 0;
};

// Scans [from, to) from `state`; returns the last brace outside comments and strings
// (npos when none), or with `stopAtBrace` the first one (scanning stops there).
size_t ScanCss(std::string_view text, size_t from, size_t to, CssState& state, bool stopAtBrace) {
    size_t lastBrace = kCssInsightNpos;
    size_t i = from;
    while (i < to) {
        if (state.comment) {
            const size_t close = text.find("*/", i);
            if (close == kCssInsightNpos || close + 2 > to) return lastBrace;
            state.comment = false;
            i = close + 2;
            continue;
        }
        if (state.quote) {
            i = state.quote == '"' ? FirstOf<'"', '\\', '\r', '\n', '"'>(text, i, to)
                                   : FirstOf<'\'', '\\', '\r', '\n', '\''>(text, i, to);
            if (i >= to) break;
            if (text[i] == '\\' && i + 1 < to && text[i + 1] != '\r' && text[i + 1] != '\n') {
                i += 2;
                continue;
            }
            // A string ends at its quote or, unclosed, at the end of its line.
            if (text[i] != '\\') state.quote = 0;
            ++i;
            continue;
        }
        i = FirstOf<'/', '"', '\'', '{', '}'>(text, i, to);
        if (i >= to) break;
        const char c = text[i];
        if (c == '/') {
            if (i + 1 < text.size() && text[i + 1] == '*') {
                state.comment = true;
                i += 2;
                continue;
            }
        } else if (c == '"' || c == '\'') {
            state.quote = c;
        } else {
            if (stopAtBrace) return i;
            lastBrace = i;
        }
        ++i;
    }
    return lastBrace;
}

// Copies [from, to) of a document text into the style text: line breaks as one CR, and the
// search copy with comments, "<!--", "-->" and tabs blanked and the insides of strings "#".
void CopyStyleText(std::string_view text, size_t from, size_t to, size_t caretIndex, TStyleText& style) {
    style.Text.clear();
    style.Search.clear();
    style.Text.reserve(to - from);
    style.Search.reserve(to - from);
    CssState state;
    // The second character of "/*", "*/" or a backslash escape, still to come.
    enum { kNone, kOpening, kClosing, kEscaped } pending = kNone;
    for (size_t i = from; i < to; ++i) {
        if (i == caretIndex) {
            style.Caret = static_cast<int>(style.Text.size());
            style.InComment = state.comment;
        }
        char c = text[i];
        if (c == '\n' && i > from && text[i - 1] == '\r') continue;
        if (c == '\n') c = '\r';
        style.Text += c;
        char s = c;
        const char next = i + 1 < to ? text[i + 1] : '\0';
        if (pending != kNone) {
            s = pending == kEscaped ? '#' : ' ';
            if (pending == kOpening) state.comment = true;
            if (pending == kClosing) state.comment = false;
            pending = kNone;
        } else if (state.comment) {
            if (c == '*' && next == '/') pending = kClosing;
            if (c != '\r') s = ' ';
        } else if (state.quote) {
            if (c == '\\' && next != '\r' && next != '\n' && next != '\0') {
                pending = kEscaped;
                s = '#';
            } else if (c == state.quote || c == '\r') {
                state.quote = 0;
            } else {
                s = '#';
            }
        } else if (c == '/' && next == '*') {
            pending = kOpening;
            s = ' ';
        } else if (c == '"' || c == '\'') {
            state.quote = c;
        } else if (c == '\t') {
            s = ' ';
        }
        style.Search += s;
    }
    if (caretIndex >= to) {
        style.Caret = static_cast<int>(style.Text.size());
        style.InComment = state.comment;
    }
    // HTML comment marks around a sheet count as blanks.
    for (const std::string_view mark : {std::string_view("<!--"), std::string_view("-->")})
        for (size_t at = style.Search.find(mark); at != kCssInsightNpos; at = style.Search.find(mark, at + mark.size()))
            style.Search.replace(at, mark.size(), mark.size(), ' ');
}

bool BlockStyleText(std::string_view text, int caret, TStyleText& style) {
    if (caret < 0) return false;
    const size_t ci = ByteIndexOf(text, caret);
    size_t blockStart = 0, blockEnd = text.size();
    const size_t lt = StyleTagBefore(text, ci);
    if (lt != kCssInsightNpos) {
        const size_t gt = text.find('>', lt);
        if (gt == kCssInsightNpos || gt >= ci) return false;  // the caret is in the start tag
        blockStart = gt + 1;
        // A block left open runs to the end of the text.
        const size_t close = StyleEndTagAfter(text, blockStart);
        if (close != kCssInsightNpos) {
            if (close < ci) return false;
            blockEnd = close;
        }
    }
    CssState state;
    const size_t lastBrace = ScanCss(text, blockStart, ci, state, false);
    const size_t from = lastBrace == kCssInsightNpos ? blockStart : lastBrace;
    const size_t nextBrace = ScanCss(text, ci, blockEnd, state, true);
    const size_t to = nextBrace == kCssInsightNpos ? blockEnd : nextBrace + 1;
    CopyStyleText(text, from, to, ci, style);
    style.Start = caret - style.Caret;
    style.AtBlockStart = ci == blockStart;
    return true;
}

bool AttributeStyleText(std::string_view text, int caret, TStyleText& style) {
    AnsiString tagText, tagName, attribute, value;
    GetTagAtPosition(text, caret, tagText, tagName, attribute);
    int offset = -1;
    if (attribute.empty() || !AttributeValueAt(text, caret, attribute, value, offset) || offset < 0) return false;
    style.Text = value;
    style.Search = value;
    for (char& c : style.Search)
        if (c == '\t' || c == '\n') c = ' ';
    style.Caret = offset;
    style.Start = caret - offset;
    style.AtBlockStart = offset == 0;
    style.InComment = false;
    return true;
}

TTextEdit EditAt(const TStyleText& style, size_t start, size_t length, AnsiString before, AnsiString after = {}) {
    TTextEdit edit;
    edit.start = style.Start + static_cast<int>(start);
    edit.length = static_cast<int>(length);
    edit.before = std::move(before);
    edit.after = std::move(after);
    edit.valid = true;
    return edit;
}

// ---- the declaration at the caret, on a style text

bool DeclarationsOf(const TStyleText& style, AnsiString& body, int& offset) {
    if (style.Caret < 0 || style.AtBlockStart) return false;
    const std::string_view t = style.Search;
    const size_t c = static_cast<size_t>(style.Caret);
    const size_t open = LastOf(t, "{", c);
    const size_t close = LastOf(t, "}", c);
    if (open == kCssInsightNpos || (close != kCssInsightNpos && close > open)) return false;
    size_t end = t.find_first_of("{}", c);
    if (end == kCssInsightNpos) end = t.size();
    body = CrAsBlank(t.substr(open + 1, end - open - 1));
    offset = static_cast<int>(c - open - 1);
    return true;
}

// The word holding `rel` between "," and blank delimiters: [start, stop).
void DelimitedWord(std::string_view s, size_t rel, size_t& start, size_t& stop) {
    const size_t before = LastOf(s, ", ", rel);
    start = before == kCssInsightNpos ? 0 : before + 1;
    stop = s.find_first_of(", ", rel);
    if (stop == kCssInsightNpos) stop = s.size();
    if (stop < start) stop = start;
}

AnsiString ValueAt(const TStyleText& style, bool inStyleAttribute, bool multipleValues) {
    if (style.Caret < 0) return {};
    const AnsiString t = CrAsBlank(style.Search);
    const size_t c = static_cast<size_t>(style.Caret);
    const size_t colon = LastOf(t, ":", c);
    if (colon == kCssInsightNpos) return {};
    size_t end = inStyleAttribute ? t.find(';', c)
                                  : Min({t.find_first_of("};", c), language::FindText(t, "</style", c)});
    if (end == kCssInsightNpos) end = t.size();
    const size_t from = colon + 1;
    AnsiString value = t.substr(from, end - from);
    for (size_t at = language::FindText(value, "!important"); at != kCssInsightNpos;
         at = language::FindText(value, "!important", at))
        value.replace(at, 10, 10, ' ');
    if (AllBlank(value)) return {};
    const size_t rel = c - from;
    if (multipleValues) {
        size_t start = 0, stop = 0;
        DelimitedWord(value, rel, start, stop);
        return CrAsBlank(style.Text.substr(from + start, stop - start));
    }
    size_t first = 0, last = 0;
    TrimSpan(value, first, last);
    if (rel < first) return {};
    return CrAsBlank(style.Text.substr(from + first, last - first));
}

// The span of an at-rule value: after the at-keyword up to the first "{", ";" or
// "</STYLE" after the caret, or (one value) the end of the value word.
struct AtRuleSpan {
    size_t from = kCssInsightNpos;  // the keyword's end
    size_t to = 0;
    bool wordEndFirst = false;
    size_t wordEnd = kCssInsightNpos;
    size_t semicolon = kCssInsightNpos, brace = kCssInsightNpos, styleEnd = kCssInsightNpos;
};

bool AtRuleSpanOf(std::string_view t, size_t c, bool mediaList, AtRuleSpan& span) {
    const size_t at = LastOf(t, "@", c);
    if (at == kCssInsightNpos) return false;
    span.from = t.find_first_of(" \r", at + 1);
    if (span.from == kCssInsightNpos) return false;
    if (!mediaList) {
        const size_t word = t.find_first_not_of(" \r", span.from);
        if (word != kCssInsightNpos) span.wordEnd = t.find_first_of(" \r", word);
    }
    span.brace = t.find('{', c);
    span.semicolon = t.find(';', c);
    span.styleEnd = language::FindText(t, "</style", c);
    span.to = Min({span.brace, span.semicolon, span.styleEnd, span.wordEnd});
    span.wordEndFirst = span.wordEnd != kCssInsightNpos && span.to == span.wordEnd;
    if (span.to == kCssInsightNpos) span.to = t.size();
    return span.to >= span.from;
}

AnsiString AtRuleValueOf(const TStyleText& style, bool mediaList) {
    if (style.Caret < 0) return {};
    const std::string_view t = style.Search;
    const size_t c = static_cast<size_t>(style.Caret);
    AtRuleSpan span;
    if (!AtRuleSpanOf(t, c, mediaList, span)) return {};
    const AnsiString value = CrAsBlank(t.substr(span.from, span.to - span.from));
    if (AllBlank(value)) return {};
    if (mediaList) {
        if (c < span.from) return {};
        size_t start = 0, stop = 0;
        DelimitedWord(value, c - span.from, start, stop);
        return CrAsBlank(style.Text.substr(span.from + start, stop - start));
    }
    size_t first = 0, last = 0;
    TrimSpan(value, first, last);
    return CrAsBlank(style.Text.substr(span.from + first, last - first));
}

// ---- the list

const std::vector<AnsiString>& ColourNames() {
    static const std::vector<AnsiString> names = {"BLACK", "SILVER", "GRAY", "WHITE",  "MAROON", "RED",
                                                  "PURPLE", "FUCHSIA", "GREEN", "LIME", "OLIVE",  "YELLOW",
                                                  "NAVY",  "BLUE",   "TEAL",  "AQUA"};
    return names;
}

void AddAtRuleItems(TCodeInsightList& list) {
    static const std::array<std::pair<const char*, const char*>, 5> atRules = {{
        {"@charset", "CSS-SELECTOR-CHARSET"},
        {"@font-face", "CSS-SELECTOR-FONTFACE"},
        {"@import", "CSS-SELECTOR-IMPORT"},
        {"@media", "CSS-SELECTOR-MEDIA"},
        {"@page", "CSS-SELECTOR-PAGE"},
    }};
    for (const auto& [name, kind] : atRules) list.Add(name, kind, kImageNone).MatchText = AnsiString(name + 1);
}

// The document's classes or ids as selectors ("." or "#" in front), sorted, each once.
void AddNamedSelectors(TCodeInsightList& list, const std::vector<AnsiString>& names, char mark, const char* kind) {
    std::vector<AnsiString> sorted;
    for (const AnsiString& name : names) {
        const AnsiString bare = language::Trim(name);
        if (bare.empty()) continue;
        if (std::none_of(sorted.begin(), sorted.end(), [&](const AnsiString& s) { return s == bare; }))
            sorted.push_back(bare);
    }
    language::SortIgnoreCase(sorted);
    for (const AnsiString& name : sorted) list.Add(AnsiString(1, mark) + name, kind, kImageNone).MatchText = name;
}

void AddSelectorItems(TCodeInsightList& list, const TInsightContext& context) {
    list.Add("Nowy selektor", "CSS-SELECTOR-NEW", kImageNone);
    list.Add("Kreator selektora...", "CSS-SELECTOR-NEW-WIZARD", kImageNone);
    list.Add("Nowa klasa...", "CSS-SELECTOR-NEW-CLASS", kImageNone);
    list.Add("Nowy identyfikator...", "CSS-SELECTOR-NEW-ID", kImageNone);
    AddAtRuleItems(list);
    AddNamedSelectors(list, context.Classes, '.', "CSS-SELECTOR-CLASS");
    AddNamedSelectors(list, context.Ids, '#', "CSS-SELECTOR-ID");
}

// Outside rules: selectors, at-rules or the value of the at-rule being written.
void OutsideRuleInsight(TCodeInsightList& list, const TStyleText& style, const AnsiString& t, size_t c,
                        size_t lastClose, const TInsightContext& context) {
    if (c > 0 && t[c - 1] == '}') return;
    std::string_view typed = std::string_view(t).substr(lastClose == kCssInsightNpos ? 0 : lastClose + 1);
    typed = typed.substr(0, c - (lastClose == kCssInsightNpos ? 0 : lastClose + 1));
    const size_t semicolon = typed.rfind(';');
    if (semicolon != kCssInsightNpos) typed = typed.substr(semicolon + 1);
    if (AllBlank(typed)) {
        if (!style.AtBlockStart && typed.empty()) return;
        if (c < t.size() && t[c] != ' ') return;
        AddSelectorItems(list, context);
        return;
    }
    AnsiString s = language::TrimLeft(typed);
    if (s.size() > 1 && s[0] == '@') {
        const size_t second = s.find('@', 1);
        if (second != kCssInsightNpos) s = s.substr(second);
    }
    if (language::StartsWithText(s, "@import ")) {
        list.Add(CssInsightAnsi("Wybierz plik..."), "CSS-ATRULE-URI", kImageCssFile);
    } else if (language::StartsWithText(s, "@charset ")) {
        AnsiString current = AtRuleValueOf(style, false);
        current.erase(std::remove(current.begin(), current.end(), '"'), current.end());
        for (const AnsiString& charset : CssCharsets()) {
            list.Add(charset, "CSS-ATRULE-VALUE-CHARSET", kImageNone);
            if (language::SameText(charset, current)) list.Preselected = list.Count() - 1;
        }
    } else if (language::StartsWithText(s, "@media ")) {
        const AnsiString current = AtRuleValueOf(style, true);
        for (const AnsiString& medium : CssMedia()) {
            list.Add(medium, "CSS-ATRULE-VALUE-MEDIA", kImageNone).MultipleValues = true;
            if (language::SameText(medium, current)) list.Preselected = list.Count() - 1;
        }
    } else if (s[0] == '@' && std::all_of(s.begin() + 1, s.end(), IsNameChar)) {
        // An at-keyword being typed: the at-rules, the one it begins preselected.
        AddAtRuleItems(list);
        list.Preselect(s);
    } else {
        // A class or id being typed as (the last part of) a selector.
        const size_t word = s.find_last_of(" ,>+~");
        const std::string_view last = std::string_view(s).substr(word == kCssInsightNpos ? 0 : word + 1);
        if (last.empty() || (last[0] != '.' && last[0] != '#') ||
            !std::all_of(last.begin() + 1, last.end(), IsNameChar))
            return;
        if (last[0] == '.')
            AddNamedSelectors(list, context.Classes, '.', "CSS-SELECTOR-CLASS");
        else
            AddNamedSelectors(list, context.Ids, '#', "CSS-SELECTOR-ID");
        list.Preselect(last);
    }
}

bool StartsWithQuotePair(std::string_view v) {
    return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
}

void AddSplit(std::vector<AnsiString>& values, std::string_view joined) {
    for (const AnsiString& v : language::Split(joined, '|', true))
        if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
}

void CssInsightValueInsight(TCodeInsightList& list, language::TCSSData& data, std::string_view name, AnsiString valueText,
                  size_t offset, bool inStyleAttribute) {
    language::TCssProperty prop;
    if (name.empty() || !data.ReadProperty(language::LowerText(name), prop)) return;
    MaskQuotedText(valueText);
    const bool multiple = prop.Multiple || prop.Shorthand;
    if (multiple) valueText = GetWordAround(valueText, static_cast<int>(offset));
    const AnsiString current = language::UpperText(language::Trim(valueText));

    std::vector<AnsiString> values;
    AnsiString units = prop.NumberUnits;
    AddSplit(values, prop.Values);
    if (prop.Shorthand)
        for (const AnsiString& part : language::Split(prop.ShorthandProperties, '|', true)) {
            language::TCssProperty partProp;
            if (!data.ReadProperty(part, partProp)) continue;
            AddSplit(values, partProp.Values);
            if (!partProp.NumberUnits.empty()) units += (units.empty() ? "" : "|") + partProp.NumberUnits;
        }

    // An index of 0 is a real choice here (the first entry), so a flag tells whether one
    // was made.
    int remembered = -1;
    bool chosen = false;
    auto preselect = [&] {
        list.Preselected = list.Count() - 1;
        chosen = true;
    };
    auto picker = [&](const char* caption, const AnsiString& kind, int image, bool match) {
        TCodeInsightItem& item = list.Add(CssInsightAnsi(caption), kind, image);
        item.InStyleAttribute = inStyleAttribute;
        item.MultipleValues = multiple;
        if (match) preselect();
        return list.Count() - 1;
    };
    for (const AnsiString& value : values) {
        if (value.size() < 2 || value.front() != '<' || value.back() != '>') continue;
        const AnsiString kind = language::UpperText(value);
        if (kind == "<NUMBER>") {
            const int at = picker("Wartość liczbowa...", "CSS-VALUE-NUMBER", kImageCssNumber, IsCssNumber(current));
            list.Items[static_cast<size_t>(at)].NumberUnits = units;
            if (list.Preselected == at) list.ScrollToTop = false;
        } else if (kind.rfind("<URI", 0) == 0) {
            const AnsiString sub = kind.substr(5, kind.size() - 6);
            picker("Wybierz plik...", sub.empty() ? AnsiString("CSS-VALUE-URI") : "CSS-VALUE-URI-" + sub,
                   kImageCssFile, current.rfind("URL(", 0) == 0);
        } else if (kind == "<COLOR>") {
            picker("Wybierz kolor...", "CSS-VALUE-COLOR", kImageCssColour, IsCssColour(current));
        } else if (kind == "<STRING>") {
            picker("Łańcuch znaków...", "CSS-VALUE-STRING", kImageCssString, StartsWithQuotePair(current));
        } else if (kind == "<FONT-FAMILY>") {
            picker("Wybierz czcionki...", "CSS-VALUE-FONTFAMILY", kImageAttribute, false);
        }
    }
    if (prop.Inherit) {
        TCodeInsightItem& item = list.Add("inherit", "CSS-VALUE", kImageCssInherit);
        item.InStyleAttribute = inStyleAttribute;
        if (current == "INHERIT") preselect();
        else if (!current.empty() && std::string_view("INHERIT").substr(0, current.size()) == current)
            remembered = list.Count() - 1;
    }
    for (const AnsiString& value : values) {
        if (!value.empty() && value.front() == '<' && value.back() == '>') continue;
        if (prop.Inherit && language::SameText(value, "inherit")) continue;  // offered above
        TCodeInsightItem& item = list.Add(value, "CSS-VALUE", kImageNone);
        item.InStyleAttribute = inStyleAttribute;
        item.MultipleValues = multiple;
        if (language::SameText(value, current)) preselect();
        else if (remembered < 0 && !current.empty() && language::StartsWithText(value, current))
            remembered = list.Count() - 1;
    }
    if (!chosen) list.Preselected = remembered;
}

void NameInsight(TCodeInsightList& list, language::TCSSData& data, const std::vector<AnsiString>& declared,
                 std::string_view typedName, std::string_view prefix, bool inStyleAttribute) {
    std::vector<AnsiString> names;
    data.GetPropertyGroups(names);
    // Sorted by name: the "=" of "name=group" would put "color-adjust" before "color".
    for (AnsiString& line : names) line.erase(std::min(line.find('='), line.size()));
    language::SortIgnoreCase(names);
    int remembered = -1;
    bool chosen = false;
    for (const AnsiString& name : names) {
        if (name.empty()) continue;
        if (std::find(declared.begin(), declared.end(), language::LowerText(name)) != declared.end()) continue;
        list.Add(name, "CSS-PROPERTY", kImageNone).InStyleAttribute = inStyleAttribute;
        if (!typedName.empty() && language::SameText(name, typedName)) {
            list.Preselected = list.Count() - 1;
            list.ScrollToTop = true;
            chosen = true;
        }
        if (remembered < 0 && !prefix.empty() && language::StartsWithText(name, prefix)) remembered = list.Count() - 1;
    }
    if (!chosen) {
        list.Preselected = remembered;
        list.ScrollToTop = true;
    }
}

} // namespace

// ---- the style text and the declaration at the caret

bool GetStyleTextAtCaret(std::string_view text, int caret, bool attributeMode, TStyleText& style) {
    style = TStyleText();
    const bool found = attributeMode ? AttributeStyleText(text, caret, style) : BlockStyleText(text, caret, style);
    if (!found) style = TStyleText();
    return found;
}

bool GetCssDeclarationsAtCaret(std::string_view text, int caret, AnsiString& declarations, int& offset) {
    TStyleText style;
    return GetStyleTextAtCaret(text, caret, false, style) && DeclarationsOf(style, declarations, offset);
}

AnsiString GetCssPropertyAtCaret(std::string_view text, int caret) {
    AnsiString body;
    int offset = 0;
    return GetCssDeclarationsAtCaret(text, caret, body, offset) ? GetCssPropertyNameAt(body, offset) : AnsiString();
}

AnsiString GetCssPropertyNameAt(std::string_view declarations, int offset) {
    std::string_view t = declarations;
    size_t c = Cap(offset, t.size());
    NarrowToDeclaration(t, c);
    t = t.substr(0, t.find(':'));
    if (AllBlank(t.substr(0, c))) return {};
    const AnsiString trimmed = language::Trim(t);
    return trimmed.substr(0, trimmed.find(' '));
}

AnsiString GetCssValueAtCaret(std::string_view text, int caret, bool inStyleAttribute, bool multipleValues) {
    TStyleText style;
    if (!GetStyleTextAtCaret(text, caret, inStyleAttribute, style)) return {};
    return ValueAt(style, inStyleAttribute, multipleValues);
}

AnsiString GetAtRuleValueAtCaret(std::string_view text, int caret, bool mediaList) {
    TStyleText style;
    if (!GetStyleTextAtCaret(text, caret, false, style)) return {};
    return AtRuleValueOf(style, mediaList);
}

// ---- the edits

TTextEdit ReplaceCssPropertyName(std::string_view text, int caret, std::string_view name, bool inStyleAttribute) {
    TStyleText style;
    if (!GetStyleTextAtCaret(text, caret, inStyleAttribute, style)) return {};
    const std::string_view t = style.Search;
    const size_t c = static_cast<size_t>(style.Caret);
    const size_t before = LastOf(t, inStyleAttribute ? ";" : "{;", c);
    const size_t start = before == kCssInsightNpos ? 0 : before + 1;
    size_t end = inStyleAttribute ? t.find_first_of(":; ", c)
                                  : Min({t.find_first_of("}:\r;{ ", c), language::FindText(t, "</style", c)});
    if (end == kCssInsightNpos) end = t.size();
    // Another word between the caret's word and the colon after it: that colon is not ours.
    const size_t blank = t.find(' ', c);
    const size_t colon = t.find(':', c);
    const bool anotherWord = blank != kCssInsightNpos && colon != kCssInsightNpos && blank < colon && !AllBlank(t.substr(blank, colon - blank));
    const size_t stop = inStyleAttribute ? t.find(';', c)
                                         : Min({t.find_first_of("};{", c), language::FindText(t, "</style", c)});
    const std::string_view word = t.substr(start, end - start);
    size_t first = 0, last = 0;
    TrimSpan(word, first, last);
    const bool blankWord = first == last;
    const bool inLeadingBlanks = c < start + first;
    const bool colonFollows = colon != kCssInsightNpos && (stop == kCssInsightNpos || colon < stop);
    const bool addColon = !colonFollows || anotherWord || blankWord || inLeadingBlanks;
    AnsiString inserted = AnsiString(name) + (addColon ? ": " : "");
    const AnsiString after = anotherWord ? ";" : "";
    if (blankWord || inLeadingBlanks) return EditAt(style, c, 0, inserted, after);
    return EditAt(style, start + first, last - first, inserted, after);
}

TTextEdit ReplaceCssValue(std::string_view text, int caret, std::string_view value, bool inStyleAttribute,
                          bool multipleValues) {
    TStyleText style;
    if (!GetStyleTextAtCaret(text, caret, inStyleAttribute, style)) return {};
    const std::string_view t = style.Search;
    const size_t c = static_cast<size_t>(style.Caret);
    const size_t colon = LastOf(t, ":", c);
    if (colon == kCssInsightNpos) return {};
    size_t end = inStyleAttribute ? t.find(';', c)
                                  : Min({t.find_first_of("};\r", c), language::FindText(t, "</style", c)});
    if (end == kCssInsightNpos) end = t.size();
    const size_t next = t.find(';', c);
    bool semicolon = next == kCssInsightNpos;
    if (!inStyleAttribute && !semicolon) {
        const size_t brace = t.find('}', c);
        const size_t styleEnd = language::FindText(t, "</style", c);
        semicolon = (brace != kCssInsightNpos && brace < next) || (styleEnd != kCssInsightNpos && styleEnd < next);
    }
    const AnsiString semi = semicolon ? ";" : "";
    const size_t from = colon + 1;
    const AnsiString old = CrAsBlank(t.substr(from, end - from));
    if (AllBlank(old)) return EditAt(style, c, 0, AnsiString(value) + semi);
    const size_t rel = c - from;
    if (multipleValues) {
        size_t start = 0, stop = 0;
        DelimitedWord(old, rel, start, stop);
        if (stop == start) return EditAt(style, c, 0, AnsiString(value) + semi);
        return EditAt(style, from + start, stop - start, AnsiString(value) + semi);
    }
    const AnsiString marker = language::ContainsText(old, "!important") ? " !important" : "";
    size_t first = 0, last = 0;
    TrimSpan(old, first, last);
    if (rel < first) return EditAt(style, c, 0, AnsiString(value) + marker + ";");
    return EditAt(style, from + first, last - first, AnsiString(value) + marker + semi);
}

TTextEdit ReplaceAtRuleValue(std::string_view text, int caret, std::string_view value, bool mediaList) {
    TStyleText style;
    if (!GetStyleTextAtCaret(text, caret, false, style)) return {};
    const std::string_view t = style.Search;
    const size_t c = static_cast<size_t>(style.Caret);
    AtRuleSpan span;
    if (!AtRuleSpanOf(t, c, mediaList, span)) return {};
    bool semicolon = span.semicolon == kCssInsightNpos;
    if (!semicolon && span.wordEndFirst)
        semicolon = !AllBlank(t.substr(span.wordEnd, span.semicolon - span.wordEnd));
    const AnsiString old = CrAsBlank(t.substr(span.from, span.to - span.from));
    if (AllBlank(old)) {
        const bool add = !mediaList && (span.semicolon == kCssInsightNpos || (span.brace != kCssInsightNpos && span.brace < span.semicolon) ||
                                        (span.styleEnd != kCssInsightNpos && span.styleEnd < span.semicolon));
        return EditAt(style, c, 0, AnsiString(value) + (add ? ";" : ""));
    }
    if (c < span.from) return {};
    const size_t rel = c - span.from;
    if (mediaList) {
        size_t start = 0, stop = 0;
        DelimitedWord(old, rel, start, stop);
        if (stop == start) return EditAt(style, c, 0, AnsiString(value));
        return EditAt(style, span.from + start, stop - start, AnsiString(value));
    }
    size_t first = 0, last = 0;
    TrimSpan(old, first, last);
    if (rel < first) return EditAt(style, c, 0, AnsiString(value) + ";");
    return EditAt(style, span.from + first, last - first, AnsiString(value) + (semicolon ? ";" : ""));
}

// ---- the list

void CssInsight(TCodeInsightList& list, std::string_view text, int caret, const TInsightContext& context) {
    TStyleText style;
    if (!GetStyleTextAtCaret(text, caret, false, style) || style.InComment) return;
    const AnsiString t = CrAsBlank(style.Search);
    const size_t c = static_cast<size_t>(style.Caret);
    size_t lastClose = kCssInsightNpos;
    if (!style.AtBlockStart) {
        const size_t open = LastOf(t, "{", c);
        lastClose = LastOf(t, "}", c);
        if (open != kCssInsightNpos && (lastClose == kCssInsightNpos || lastClose < open)) {
            size_t end = t.find_first_of("{}", c);
            if (end == kCssInsightNpos) end = t.size();
            CssPropertyInsight(list, std::string_view(t).substr(open + 1, end - open - 1),
                               static_cast<int>(c - open - 1), false);
            return;
        }
    }
    OutsideRuleInsight(list, style, t, c, lastClose, context);
}

void CssPropertyInsight(TCodeInsightList& list, std::string_view declarations, int offset, bool inStyleAttribute) {
    std::string_view t = declarations;
    size_t c = Cap(offset, t.size());
    // The declarations around the caret's own count as declared; the one being written
    // does not, so that its name is offered while it is retyped.
    std::vector<AnsiString> declared;
    {
        const size_t before = LastOf(t, ";", c);
        const size_t after = t.find(';', c);
        AnsiString others(t.substr(0, before == kCssInsightNpos ? 0 : before + 1));
        if (after != kCssInsightNpos) others += t.substr(after);
        CollectDeclaredProperties(others, declared);
    }
    NarrowToDeclaration(t, c);
    language::TCSSData* data = language::TagDataFactory().GetCSSData();
    if (!data || !data->Loaded()) return;
    const size_t colon = LastOf(t, ":", c);
    if (colon != kCssInsightNpos) {
        CssInsightValueInsight(list, *data, language::Trim(t.substr(0, colon)), AnsiString(t.substr(colon + 1)), c - colon - 1,
                     inStyleAttribute);
        return;
    }
    const size_t colonAfter = t.find(':', c);
    const size_t blank = t.find(' ', c);
    if (blank != kCssInsightNpos && colonAfter != kCssInsightNpos && blank < colonAfter && !AllBlank(t.substr(blank, colonAfter - blank)))
        t = t.substr(0, blank);
    const size_t firstColon = t.find(':');
    AnsiString typedName = firstColon == kCssInsightNpos ? AnsiString() : language::Trim(t.substr(0, firstColon));
    if (AllBlank(t.substr(0, std::min(c, t.size())))) typedName.clear();
    AnsiString prefix = GetWordAround(t, static_cast<int>(c));
    if (!prefix.empty() && prefix.back() == ':') prefix.pop_back();
    NameInsight(list, *data, declared, typedName, prefix, inStyleAttribute);
}

void CollectDeclaredProperties(std::string_view declarations, std::vector<AnsiString>& names) {
    names.clear();
    AnsiString names_text;
    for (size_t i = 0; i < declarations.size(); ++i) {
        const char ch = declarations[i];
        if (ch == ':') {
            // The value goes, up to its ";" (or the end, for a last declaration without one).
            const size_t semicolon = declarations.find(';', i);
            if (semicolon == kCssInsightNpos) break;
            i = semicolon - 1;
            continue;
        }
        if (!IsBlankOrBreak(ch)) names_text += ch;
    }
    for (const AnsiString& name : language::Split(language::LowerText(names_text), ';', true)) names.push_back(name);
}

AnsiString GetWordAround(std::string_view text, int offset) {
    const size_t c = Cap(offset, text.size());
    const size_t before = LastOf(text, " \t", c);
    const size_t start = before == kCssInsightNpos ? 0 : before + 1;
    size_t end = text.find_first_of(" \t", c);
    if (end == kCssInsightNpos) end = text.size();
    return AnsiString(text.substr(start, end - start));
}

bool IsCssNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) ++i;
    if (i == 0) return false;
    return std::none_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                        [](char c) { return c >= '0' && c <= '9'; });
}

bool IsCssColour(std::string_view text) {
    const AnsiString upper = language::UpperText(text);
    if (std::find(ColourNames().begin(), ColourNames().end(), upper) != ColourNames().end()) return true;
    if (!upper.empty() && upper[0] == '#') return upper.size() == 4 || upper.size() == 7;
    return upper.size() > 4 && upper.rfind("RGB(", 0) == 0;
}

void MaskQuotedText(AnsiString& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char quote = text[i];
        if (quote != '"' && quote != '\'') continue;
        const size_t close = text.find(quote, i + 1);
        if (close == kCssInsightNpos) break;
        for (size_t k = i + 1; k < close; ++k) text[k] = '#';
        i = close;
    }
}

const std::vector<AnsiString>& CssCharsets() {
    static const std::vector<AnsiString> list = {
        "utf-8",       "iso-8859-1",  "iso-8859-2", "iso-8859-3", "iso-8859-4", "iso-8859-5", "iso-8859-6",
        "iso-8859-7",  "iso-8859-8",  "iso-8859-9", "iso-8859-10", "utf-16",    "koi8-r"};
    return list;
}

const std::vector<AnsiString>& CssMedia() {
    static const std::vector<AnsiString> list = {"all",        "braille", "embossed", "handheld", "print",
                                                 "projection", "screen",  "speech",   "tty",      "tv"};
    return list;
}

// ---- accepting an entry

namespace {

// The selector word typed before the caret that an entry replaces: from its mark ("@", "."
// or "#") over the name characters around the caret. False when none is typed.
bool TypedSelectorWord(const TStyleText& style, char mark, size_t& start, size_t& length) {
    const std::string_view t = style.Search;
    const size_t c = static_cast<size_t>(style.Caret);
    size_t from = c;
    while (from > 0 && IsNameChar(t[from - 1])) --from;
    if (from == 0 || t[from - 1] != mark) return false;
    size_t to = c;
    while (to < t.size() && IsNameChar(t[to])) ++to;
    start = from - 1;
    length = to - start;
    return true;
}

TTextEdit SelectorEdit(std::string_view text, int caret, char mark, AnsiString before, AnsiString after) {
    TStyleText style;
    if (!GetStyleTextAtCaret(text, caret, false, style)) return {};
    size_t start = static_cast<size_t>(style.Caret), length = 0;
    if (mark) TypedSelectorWord(style, mark, start, length);
    return EditAt(style, start, length, std::move(before), std::move(after));
}

} // namespace

bool CssItemNeedsDialog(std::string_view kind) {
    return kind == "CSS-SELECTOR-NEW-CLASS" || kind == "CSS-SELECTOR-NEW-ID" || kind == "CSS-SELECTOR-NEW-WIZARD" ||
           kind == "CSS-ATRULE-URI" || kind.rfind("CSS-VALUE-", 0) == 0;
}

TTextEdit AcceptCssItem(std::string_view text, int caret, const TCodeInsightItem& item, std::string_view chosen) {
    const std::string_view kind = item.Kind;
    if (CssItemNeedsDialog(kind) && chosen.empty()) return {};
    const AnsiString br = "\r\n";
    if (kind == "CSS-SELECTOR-NEW") return SelectorEdit(text, caret, 0, "", " {" + br + br + "}");
    if (kind == "CSS-SELECTOR-NEW-CLASS" || kind == "CSS-SELECTOR-NEW-ID" || kind == "CSS-SELECTOR-NEW-WIZARD")
        return SelectorEdit(text, caret, 0, AnsiString(chosen) + " {" + br, br + "}");
    if (kind == "CSS-SELECTOR-CLASS" || kind == "CSS-SELECTOR-ID")
        return SelectorEdit(text, caret, kind == "CSS-SELECTOR-CLASS" ? '.' : '#', item.Caption + " {" + br, br + "}");
    if (kind == "CSS-SELECTOR-CHARSET") return SelectorEdit(text, caret, '@', "@charset \"", "\";");
    if (kind == "CSS-SELECTOR-FONTFACE")
        return SelectorEdit(text, caret, '@', "@font-face {" + br + "font-family: \"",
                            "\";" + br + "src: url(\"\");" + br + "}");
    if (kind == "CSS-SELECTOR-IMPORT") return SelectorEdit(text, caret, '@', "@import url(\"", "\");");
    if (kind == "CSS-SELECTOR-MEDIA") return SelectorEdit(text, caret, '@', "@media ", " {" + br + br + "}");
    if (kind == "CSS-SELECTOR-PAGE") return SelectorEdit(text, caret, '@', "@page {" + br, br + "}");
    if (kind == "CSS-PROPERTY") return ReplaceCssPropertyName(text, caret, item.Caption, item.InStyleAttribute);
    if (kind == "CSS-ATRULE-VALUE-CHARSET") return ReplaceAtRuleValue(text, caret, "\"" + item.Caption + "\"", false);
    if (kind == "CSS-ATRULE-VALUE-MEDIA") return ReplaceAtRuleValue(text, caret, item.Caption, true);
    if (kind == "CSS-ATRULE-URI") return ReplaceAtRuleValue(text, caret, CssImportValueOfLink(chosen), false);
    if (kind == "CSS-VALUE")
        return ReplaceCssValue(text, caret, item.Caption, item.InStyleAttribute, item.MultipleValues);
    if (kind.rfind("CSS-VALUE-", 0) == 0)
        return ReplaceCssValue(text, caret, chosen, item.InStyleAttribute, item.MultipleValues);
    return {};
}

AnsiString CssImportFileOfValue(std::string_view value) {
    AnsiString s = language::Trim(value);
    if (language::StartsWithText(s, "url(") && !s.empty() && s.back() == ')') s = language::Trim(s.substr(4, s.size() - 5));
    if (!s.empty() && (s.front() == '"' || s.front() == '\'')) s.erase(0, 1);
    if (!s.empty() && (s.back() == '"' || s.back() == '\'')) s.pop_back();
    AnsiString out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && std::string_view("()'\"").find(s[i + 1]) != kCssInsightNpos) ++i;
        out += s[i];
    }
    return out;
}

AnsiString CssImportValueOfLink(std::string_view link) {
    AnsiString escaped;
    for (char c : link) {
        if (c == '(' || c == ')' || c == '\'' || c == '"') escaped += '\\';
        escaped += c;
    }
    return "url(\"" + escaped + "\")";
}

} // namespace documents
