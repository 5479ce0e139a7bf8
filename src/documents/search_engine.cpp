#include "documents/search_engine.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <emmintrin.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>

#include "editor/model/edit_step.h"
#include "editor/model/letter_case.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/model/whole_text.h"
#include "platform/code_pages.h"
#include "foundation/escaping.h"
#include "foundation/source_scan.h"
#include "foundation/str_search.h"

namespace documents {

using editor::TCustomMemoSource;

const char* const kMsgEmptySearchText = "Wpisz tekst, który chcesz wyszukać!";
const char* const kMsgNoSelection = "Nie został zaznaczony żaden tekst!";
const char* const kMsgBadLineRange = "Numer linii w polu \"od\" jest większy od numeru w polu \"do\"!";
const char* const kMsgBadExpression = "Wpisane wyrażenie regularne jest niepoprawne!";
const char* const kMsgExpressionTooComplex =
    "Wyrażenie regularne jest zbyt złożone dla tego tekstu: jego sprawdzanie przekroczyło dopuszczalny limit, "
    "więc nie wiadomo, czy ciąg występuje. Uprość wyrażenie (np. usuń zagnieżdżone powtórzenia).";
const char* const kMsgExpressionTooComplexInFiles =
    "Wyrażenie regularne jest zbyt złożone dla tekstu tych plików: jego sprawdzanie przekroczyło dopuszczalny "
    "limit, więc ich wyniki mogą być niepełne, a zamiana ich nie zmieniła:";
const char* const kMsgLongSearch = "Wyszukiwanie wyrażenia regularnego...";
const char* const kMsgNotFoundInSelection = "Wpisany ciąg nie został znaleziony w zaznaczonym tekście!";
const char* const kMsgNotFoundInLines = "Wpisany ciąg nie został znaleziony we wskazanym obszarze tekstu!";
const char* const kMsgNotFoundInDocument = "Wpisany ciąg nie został znaleziony w bieżącym dokumencie!";
const char* const kMsgSearchRestQuestion =
    "Wpisany ciąg nie został znaleziony. Czy chcesz wyszukać w pozostałej części dokumentu?";
const char* const kMsgSearchFinished = "Przeszukiwanie dokumentu zostało zakończone!";

const char* NotFoundMessage(TSearchScope scope) {
    switch (scope) {
    case TSearchScope::Selection: return kMsgNotFoundInSelection;
    case TSearchScope::Lines: return kMsgNotFoundInLines;
    default: return kMsgNotFoundInDocument;
    }
}

std::string ReplacedMessage(int count, std::string_view from, std::string_view with) {
    const std::string form = foundation::SelectPluralForm(count, "Zamieniono %d wystąpienie ciągu \"%s\" na \"%s\".",
                                                          "Zamieniono %d wystąpienia ciągu \"%s\" na \"%s\".",
                                                          "Zamieniono %d wystąpień ciągu \"%s\" na \"%s\".");
    std::string out;
    for (size_t i = 0, arg = 0; i < form.size(); ++i) {
        if (form[i] == '%' && i + 1 < form.size() && (form[i + 1] == 'd' || form[i + 1] == 's')) {
            out += arg == 0 ? std::to_string(count) : std::string(arg == 1 ? from : with);
            ++arg;
            ++i;
        } else {
            out += form[i];
        }
    }
    return out;
}

std::string MakeWorkingText(std::string_view stored) {
    std::string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        const char c = stored[i];
        if (c == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n') {
            out += '\r';
            ++i;
        } else {
            out += c == '\n' ? '\r' : c;
        }
    }
    return out;
}

std::string PrepareReplacementTemplate(std::string_view templ) {
    std::string out;
    out.reserve(templ.size());
    for (size_t i = 0; i < templ.size(); ++i) {
        if (templ[i] == '\\' && i + 1 < templ.size() && (templ[i + 1] == 'n' || templ[i + 1] == 'r')) {
            out += '\r';
            ++i;
        } else {
            out += templ[i];
        }
    }
    return out;
}

// ---- regular expressions

namespace {

// PCRE2's C-locale tables taught the characters of the code page: each byte above ASCII is
// of the classes its character is of (0xA0, the no-break space, is a blank; "…" and "„" are
// punctuation; the page's letters fold with their other case and make words), as the
// stand-ins of characters outside the page are. Made once per code page, not per engine:
// a search across a site makes an engine for every file.
std::array<unsigned char, 1088> CodePageTables() {
    static std::mutex mutex;
    static std::array<unsigned char, 1088> tables{};
    static int madeFor = 0;
    std::lock_guard lock(mutex);
    const int pageNumber = platform::AnsiCodePage();
    if (madeFor == pageNumber) return tables;
    const uint8_t* base = pcre2_maketables(nullptr);
    std::memcpy(tables.data(), base, tables.size());
    pcre2_maketables_free(nullptr, base);
    unsigned char* lcc = tables.data();
    unsigned char* fcc = lcc + 256;
    unsigned char* cbits = fcc + 256;
    unsigned char* ctypes = cbits + 320;
    // PCRE2's layout of the class bits and the type flags.
    enum { kSpace = 0, kUpper = 96, kLower = 128, kWord = 160, kGraph = 192, kPrint = 224, kPunct = 256, kCntrl = 288 };
    enum { kTypeSpace = 0x01, kTypeLetter = 0x02, kTypeLowerLetter = 0x04, kTypeWord = 0x10 };
    auto setBit = [&](int table, int c) { cbits[table + c / 8] |= static_cast<unsigned char>(1u << (c % 8)); };
    const platform::CodePage& page = platform::AnsiCodePageTable();
    using K = TStandInClass;
    for (int c = 128; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        const char32_t u = page.DecodeByte(static_cast<unsigned char>(c));
        const int lower = static_cast<unsigned char>(editor::ByteInCase(byte, false));
        const int upper = static_cast<unsigned char>(editor::ByteInCase(byte, true));
        lcc[c] = static_cast<unsigned char>(lower);
        fcc[c] = static_cast<unsigned char>(lower != c ? lower : upper);
        unsigned char type = 0;
        if (CharacterHasKind(u, K::Space)) {
            setBit(kSpace, c);
            type |= kTypeSpace;
        }
        if (CharacterHasKind(u, K::Upper)) setBit(kUpper, c);
        if (CharacterHasKind(u, K::Lower)) setBit(kLower, c);
        if (CharacterHasKind(u, K::Alpha)) type |= CharacterHasKind(u, K::Lower) ? kTypeLetter | kTypeLowerLetter : kTypeLetter;
        if (CharacterHasKind(u, K::Word)) {
            setBit(kWord, c);
            type |= kTypeWord;
        }
        if (CharacterHasKind(u, K::Graph)) setBit(kGraph, c);
        if (CharacterHasKind(u, K::Print)) setBit(kPrint, c);
        if (CharacterHasKind(u, K::Punct)) setBit(kPunct, c);
        if (CharacterHasKind(u, K::Cntrl)) setBit(kCntrl, c);
        ctypes[c] = type;
    }
    madeFor = pageNumber;
    return tables;
}

} // namespace

// The tables are taken when an expression is compiled: a plain search makes an engine it
// never compiles.
TRegExprEngine::TRegExprEngine() = default;

TRegExprEngine::~TRegExprEngine() { Release(); }

void TRegExprEngine::Release() {
    if (matchContext_) pcre2_match_context_free(static_cast<pcre2_match_context*>(matchContext_));
    matchContext_ = nullptr;
    if (jitStack_) pcre2_jit_stack_free(static_cast<pcre2_jit_stack*>(jitStack_));
    jitStack_ = nullptr;
    classes_.clear();
    if (data_) pcre2_match_data_free(static_cast<pcre2_match_data*>(data_));
    if (code_) pcre2_code_free(static_cast<pcre2_code*>(code_));
    data_ = nullptr;
    code_ = nullptr;
    matchPos_ = matchLen_ = 0;
}

bool TRegExprEngine::Compile(std::string_view expression, bool ignoreCase, bool extended) {
    Release();
    Error.clear();
    ErrorOffset = 0;
    tables_ = CodePageTables();
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    pcre2_set_character_tables(context, tables_.data());
    pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
    uint32_t options = PCRE2_DOTALL | PCRE2_MULTILINE;
    if (ignoreCase) options |= PCRE2_CASELESS;
    if (extended) options |= PCRE2_EXTENDED;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()), expression.size(), options,
                                     &errorCode, &errorOffset, context);
    pcre2_compile_context_free(context);
    if (!code) {
        PCRE2_UCHAR buffer[256];
        pcre2_get_error_message(errorCode, buffer, sizeof buffer);
        Error = reinterpret_cast<const char*>(buffer);
        ErrorOffset = static_cast<int>(errorOffset);
        return false;
    }
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter when refused
    code_ = code;
    data_ = pcre2_match_data_create_from_pattern(code, nullptr);
    auto* matchContext = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(matchContext, kMatchLimit);
    pcre2_set_depth_limit(matchContext, kDepthLimit);
    pcre2_set_heap_limit(matchContext, kHeapLimitKiB);
    matchContext_ = matchContext;
    return true;
}

namespace {

// The callout that opens the expression: a new start of the match.
constexpr std::string_view kStartTag = "5";

int StandInCallout(pcre2_callout_block* block, void* engine) {
    // A numbered callout is the user's own: it lets the match go on.
    if (!block->callout_string) return 0;
    if (std::string_view(reinterpret_cast<const char*>(block->callout_string), block->callout_string_length) == kStartTag)
        return static_cast<TRegExprEngine*>(engine)->PollAtStart() ? PCRE2_ERROR_CALLOUT : 0;
    const std::string_view input(reinterpret_cast<const char*>(block->subject), block->subject_length);
    const std::string_view tag(reinterpret_cast<const char*>(block->callout_string), block->callout_string_length);
    return static_cast<const TRegExprEngine*>(engine)->TakesStandIn(input, block->current_position, tag) ? 0 : 1;
}

} // namespace

bool TRegExprEngine::CompileProgramText(std::string_view expression, bool ignoreCase, bool extended,
                                        bool wholeWords) {
    TProgramExpression translated = TranslateProgramExpression(expression, ignoreCase, extended, wholeWords);
    // Every new start of the match asks the poll: an expression that backtracks over a large
    // page tries a long while at each place, and no limit of one try stops that.
    // It goes after the settings "(*...)" that must open the expression.
    const std::string start = "(?C{" + std::string(kStartTag) + "})";
    size_t at = 0;
    while (translated.Pattern.compare(at, 2, "(*") == 0) {
        const size_t close = translated.Pattern.find(')', at);
        if (close == std::string::npos ||
            translated.Pattern.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_=", at + 2) != close)
            break;
        at = close + 1;
    }
    translated.Pattern.insert(at, start);
    translated.Origin.insert(translated.Origin.begin() + static_cast<std::ptrdiff_t>(at), start.size(),
                             at < translated.Origin.size() ? translated.Origin[at] : 0);
    if (!Compile(translated.Pattern, ignoreCase, extended)) {
        const auto at = static_cast<size_t>(std::max(ErrorOffset, 0));
        ErrorOffset = at < translated.Origin.size() ? static_cast<int>(translated.Origin[at])
                                                    : static_cast<int>(expression.size());
        return false;
    }
    classes_ = std::move(translated.Classes);
    pcre2_set_callout(static_cast<pcre2_match_context*>(matchContext_), StandInCallout, this);
    return true;
}

bool TRegExprEngine::PollAtStart() {
    if (!poll_) return false;
    // The coarse clock costs a few nanoseconds; a start may come every few.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const int64_t ns = static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    if (ns < nextPollAt_) return false;
    nextPollAt_ = ns + 30'000'000;
    stopped_ = poll_();
    return stopped_;
}

bool TRegExprEngine::TakesStandIn(std::string_view input, size_t end, std::string_view tag) const {
    static const TStandIns everyReference;
    const TStandIns& rule = standIns_ ? *standIns_ : everyReference;
    size_t n = 0;
    for (const char c : tag) n = n * 10 + static_cast<size_t>(c - '0');
    if (n == 4) return !rule.Splits(input, end);
    const int length = editor::CharacterReferenceBefore(input, end);
    if (length <= 0) return false;
    char32_t character = 0;
    if (!rule.IsStandInAt(input, end - static_cast<size_t>(length), &character)) return false;
    switch (n) {
    case 1: return true;
    case 2: return StandInIsWordCharacter(character);
    case 3: return !StandInIsWordCharacter(character);
    default: return n >= 10 && n - 10 < classes_.size() && classes_[n - 10].Contains(character);
    }
}

bool TRegExprEngine::Exec(std::string_view input, int from, bool notEmptyAtStart, const TStandIns* standIns) {
    matchPos_ = matchLen_ = 0;
    limitReached_ = stopped_ = false;
    input_ = input;
    standIns_ = standIns;
    if (!code_ || from < 1 || static_cast<size_t>(from) > input.size() + 1) return false;
    auto* data = static_cast<pcre2_match_data*>(data_);
    const auto match = [&] {
        return pcre2_match(static_cast<pcre2_code*>(code_), reinterpret_cast<PCRE2_SPTR>(input.data()), input.size(),
                           static_cast<PCRE2_SIZE>(from - 1), notEmptyAtStart ? PCRE2_NOTEMPTY_ATSTART : 0, data,
                           static_cast<pcre2_match_context*>(matchContext_));
    };
    int rc = match();
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT && !jitStack_) {
        // A stand-in makes "." and the classes groups, and a repeated group keeps a place on
        // the stack for each character it takes: the stack grows (reserved, not touched) to
        // what a large page needs.
        jitStack_ = pcre2_jit_stack_create(256 * 1024, kJitStackLimit, nullptr);
        pcre2_jit_stack_assign(static_cast<pcre2_match_context*>(matchContext_), nullptr,
                               static_cast<pcre2_jit_stack*>(jitStack_));
        rc = match();
    }
    standIns_ = nullptr;
    if (rc < 0) {
        if (rc != PCRE2_ERROR_CALLOUT) stopped_ = false;
        limitReached_ = rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
                        rc == PCRE2_ERROR_JIT_STACKLIMIT;
        return false;
    }
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
    matchPos_ = static_cast<int>(ov[0]) + 1;
    matchLen_ = static_cast<int>(ov[1] - ov[0]);
    return true;
}

std::string_view TRegExprEngine::Group(size_t n) const {
    auto* data = static_cast<pcre2_match_data*>(data_);
    if (!data || matchPos_ == 0 || n >= pcre2_get_ovector_count(data)) return {};
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
    if (ov[2 * n] == PCRE2_UNSET) return {};
    return input_.substr(ov[2 * n], ov[2 * n + 1] - ov[2 * n]);
}

std::string TRegExprEngine::Substitute(std::string_view templ, size_t twoDigitGroupsUpTo, bool ampersand,
                                       std::vector<TCopiedRun>* copied) const {
    std::string out;
    const auto appendGroup = [&](size_t n) {
        const std::string_view group = Group(n);
        if (copied && !group.empty())
            copied->push_back({out.size(), static_cast<size_t>(group.data() - input_.data()), group.size()});
        out.append(group);
    };
    auto digit = [&](size_t i) { return i < templ.size() && templ[i] >= '0' && templ[i] <= '9'; };
    for (size_t i = 0; i < templ.size(); ++i) {
        const char c = templ[i];
        if (c == '\\' && i + 1 < templ.size()) {
            out += templ[++i];
        } else if (ampersand && c == '$' && i + 1 < templ.size() && templ[i + 1] == '&') {
            appendGroup(0);
            ++i;
        } else if (c == '$' && digit(i + 1)) {
            size_t n = static_cast<size_t>(templ[++i] - '0');
            if (digit(i + 1) && n * 10 + static_cast<size_t>(templ[i + 1] - '0') <= twoDigitGroupsUpTo)
                n = n * 10 + static_cast<size_t>(templ[++i] - '0');
            appendGroup(n);
        } else if (c == '$' && i + 1 < templ.size() && templ[i + 1] == '{') {
            const size_t close = templ.find('}', i + 2);
            size_t n = 0;
            bool digits = close != std::string_view::npos && close > i + 2;
            for (size_t k = i + 2; digits && k < close; ++k) {
                if (templ[k] < '0' || templ[k] > '9') digits = false;
                else n = n * 10 + static_cast<size_t>(templ[k] - '0');
            }
            if (!digits) {
                out += c;
                continue;
            }
            appendGroup(n);
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

// ---- plain search: every character literal, letter case through the code-page tables

namespace {

bool SameAt(const char* t, std::string_view s, bool caseSensitive) {
    if (caseSensitive) return std::memcmp(t, s.data(), s.size()) == 0;
    for (size_t k = 0; k < s.size(); ++k)
        if (foundation::UpCaseChar(t[k]) != foundation::UpCaseChar(s[k])) return false;
    return true;
}

// A literal search over contiguous text: sixteen positions at a time, a position is a
// candidate when its first and last characters can match (both letter cases, folded once
// here), and only candidates are compared whole. Gives the same first match as trying
// every position in turn.
class LiteralScanner {
public:
    LiteralScanner(std::string_view s, bool caseSensitive) : s_(s), caseSensitive_(caseSensitive) {
        if (s.empty()) return;
        vector_ = Variants(s.front(), first_) && Variants(s.back(), last_);
    }

    // The 0-based start of the first match at or after `from`; npos when none.
    size_t Find(std::string_view t, size_t from) const {
        const size_t m = s_.size();
        if (m == 0 || from > t.size() || t.size() - from < m) return std::string_view::npos;
        const size_t lastStart = t.size() - m;
        size_t i = from;
        if (vector_) {
            const __m128i f0 = _mm_set1_epi8(first_[0]), f1 = _mm_set1_epi8(first_[1]);
            const __m128i l0 = _mm_set1_epi8(last_[0]), l1 = _mm_set1_epi8(last_[1]);
            const char* const p = t.data();
            for (; i + 15 <= lastStart; i += 16) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + m - 1));
                const __m128i hitA = _mm_or_si128(_mm_cmpeq_epi8(a, f0), _mm_cmpeq_epi8(a, f1));
                const __m128i hitB = _mm_or_si128(_mm_cmpeq_epi8(b, l0), _mm_cmpeq_epi8(b, l1));
                unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(hitA, hitB)));
                while (mask != 0) {
                    const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
                    if (Matches(p + at)) return at;
                    mask &= mask - 1;
                }
            }
        }
        for (; i <= lastStart; ++i)
            if (Matches(t.data() + i)) return i;
        return std::string_view::npos;
    }

private:
    bool Matches(const char* at) const {
        if (caseSensitive_) return std::memcmp(at, s_.data(), s_.size()) == 0;
        return SameAt(at, s_, false);
    }
    // The characters that match c (at most two, or no vector search).
    bool Variants(char c, char (&out)[2]) const {
        out[0] = out[1] = c;
        if (caseSensitive_) return true;
        int n = 0;
        for (int b = 0; b < 256; ++b) {
            if (foundation::UpCaseChar(static_cast<char>(b)) != foundation::UpCaseChar(c)) continue;
            if (n == 2) return false;
            out[n++] = static_cast<char>(b);
        }
        if (n == 1) out[1] = out[0];
        return n > 0;
    }

    std::string_view s_;
    bool caseSensitive_;
    bool vector_ = false;
    char first_[2] = {};
    char last_[2] = {};
};

int PlainForward(std::string_view t, std::string_view s, int from, bool caseSensitive) {
    if (s.empty() || from < 1 || static_cast<size_t>(from - 1) + s.size() > t.size()) return 0;
    if (caseSensitive) {
        const void* hit = memmem(t.data() + from - 1, t.size() - static_cast<size_t>(from - 1), s.data(), s.size());
        return hit ? static_cast<int>(static_cast<const char*>(hit) - t.data()) + 1 : 0;
    }
    const size_t at = LiteralScanner(s, false).Find(t, static_cast<size_t>(from - 1));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The last occurrence that ends at or before 1-based `limit`.
int PlainBackward(std::string_view t, std::string_view s, int limit, bool caseSensitive) {
    if (s.empty() || limit < static_cast<int>(s.size())) return 0;
    const size_t end = std::min(static_cast<size_t>(limit), t.size());
    if (end < s.size()) return 0;
    for (size_t i = end - s.size() + 1; i >= 1; --i)
        if (SameAt(t.data() + i - 1, s, caseSensitive)) return static_cast<int>(i);
    return 0;
}

// The first match of the expression at 1-based `from` or later that keeps the stand-ins whole.
bool ExecKeepingStandIns(TRegExprEngine& engine, std::string_view text, int from, bool notEmptyAtStart,
                         const TStandIns& standIns);

// A plain search text that holds stand-ins is found through an expression, so that their
// letter case, the words they stand in and the references the text holds as written follow
// the rule the regular expressions follow. A match may be longer or shorter than the text
// ("&#1055;" finds "&#x41F;").
class TPlainWithStandIns {
public:
    TPlainWithStandIns(std::string_view s, bool caseSensitive, bool wholeWords) {
        engine_.CompileProgramText(PlainTextExpression(s), !caseSensitive, false, wholeWords);
    }
    // The first match at 1-based `from` or later: its 1-based position, 0 when none.
    int Next(std::string_view t, int from, const TStandIns& standIns, int& length) {
        length = 0;
        if (from < 1 || !ExecKeepingStandIns(engine_, t, from, true, standIns)) return 0;
        length = engine_.MatchLen();
        return engine_.MatchPos();
    }

private:
    TRegExprEngine engine_;
};

int WholeForward(std::string_view t, std::string_view s, int from, bool caseSensitive, bool wholeWords,
                 const TStandIns& standIns, int& length) {
    length = static_cast<int>(s.size());
    if (HoldsStandIn(s)) return TPlainWithStandIns(s, caseSensitive, wholeWords).Next(t, from, standIns, length);
    for (;;) {
        const int at = PlainForward(t, s, from, caseSensitive);
        if (at == 0) return 0;
        if (!standIns.Allows(t, static_cast<size_t>(at - 1), s.size())) {
            from = at + 1;
            continue;
        }
        if (!wholeWords || standIns.IsWholeWordAt(t, static_cast<size_t>(at - 1), s.size())) return at;
        from = at + static_cast<int>(s.size());
    }
}

int WholeBackward(std::string_view t, std::string_view s, int limit, bool caseSensitive, bool wholeWords,
                  const TStandIns& standIns, int& length) {
    length = static_cast<int>(s.size());
    if (HoldsStandIn(s)) {
        // The last match that ends at or before `limit`, found from the top.
        TPlainWithStandIns search(s, caseSensitive, wholeWords);
        int last = 0;
        int n = 0;
        for (int at = search.Next(t, 1, standIns, n); at > 0 && at - 1 + n <= limit; at = search.Next(t, at + 1, standIns, n)) {
            last = at;
            length = n;
        }
        return last;
    }
    while (limit > 0) {
        const int at = PlainBackward(t, s, limit, caseSensitive);
        if (at == 0) return 0;
        if (!standIns.Allows(t, static_cast<size_t>(at - 1), s.size())) {
            limit = at + static_cast<int>(s.size()) - 2;  // one that starts before this one
            continue;
        }
        if (!wholeWords || standIns.IsWholeWordAt(t, static_cast<size_t>(at - 1), s.size())) return at;
        limit = at - 1;
    }
    return 0;
}

// The first match of the expression at 1-based `from` or later that keeps the stand-ins whole.
bool ExecKeepingStandIns(TRegExprEngine& engine, std::string_view text, int from, bool notEmptyAtStart,
                         const TStandIns& standIns) {
    for (;;) {
        if (!engine.Exec(text, from, notEmptyAtStart, &standIns)) return false;
        const int start = engine.MatchPos() - 1;
        if (standIns.Allows(text, static_cast<size_t>(start), static_cast<size_t>(engine.MatchLen()))) return true;
        from = start + 2;
        notEmptyAtStart = false;
        if (static_cast<size_t>(from) > text.size() + 1) return false;
    }
}

std::string SearchTextOf(const std::string& text) { return MakeWorkingText(text); }

// Lines first..last-1 joined by CR, each line's own breaks (if any) made working-text
// breaks: the same as MakeWorkingText of their stored text. `plain` tells whether no line
// held a break of its own (then a line's working text is its stored text).
void AppendWorkingLines(const TCustomMemoSource& model, int first, int last, std::string& out, bool& plain) {
    const editor::TDCStringListEx& store = model.LineStore();
    for (int i = first; i < last; ++i) {
        if (i > first) out += '\r';
        const std::string& line = store.RawRef(i);
        if (line.find('\n') == std::string::npos) {
            out += line;
        } else {
            out += MakeWorkingText(line);
            plain = false;
        }
    }
}

std::string BuildWorkingText(const TCustomMemoSource& model, bool& plain) {
    const editor::TDCStringListEx& store = model.LineStore();
    const int n = store.Count();
    std::string out;
    plain = true;
    if (n == 0) return out;
    out.reserve(static_cast<size_t>(store.LengthBefore(n) + n));
    AppendWorkingLines(model, 0, n, out, plain);
    return out;
}

// Brings the working text kept for an earlier state of the store up to date: the lines the
// store's journal reports unchanged at the start and the end stay as they are, only the
// lines between are read again. The text is changed in place when nothing else holds it
// (a fresh copy of a large page costs more in new pages than in copying), else replaced by
// a changed copy. False when the journal does not reach back to the kept text (the caller
// then builds it whole).
bool UpdateWorkingText(const TCustomMemoSource& model, std::shared_ptr<std::string>& kept, uint64_t keptStamp,
                       bool& plain) {
    const editor::TDCStringListEx& store = model.LineStore();
    int prefix = 0, suffix = 0, countThen = 0;
    if (!plain || !store.ChangedSince(keptStamp, prefix, suffix, countThen)) return false;
    const int n = store.Count();
    if (n == 0 || prefix + suffix > std::min(n, countThen)) return false;
    // The kept text holds the prefix lines each followed by a CR and the suffix lines each
    // preceded by one; without lines between them, one of those CRs goes.
    const size_t head = static_cast<size_t>(store.LengthBefore(prefix) + prefix);
    const size_t tail = static_cast<size_t>(store.LengthBefore(n) - store.LengthBefore(n - suffix) + suffix);
    const size_t size = kept->size();
    if (head + tail > size) return false;
    std::string middle;
    size_t from = head, to = size - tail;  // the part of the kept text that `middle` replaces
    if (n - prefix - suffix > 0) AppendWorkingLines(model, prefix, n - suffix, middle, plain);
    else if (prefix > 0) from = head - 1;
    else to = size - tail + 1;
    if (kept.use_count() == 1) {
        kept->replace(from, to - from, middle);
        return true;
    }
    auto text = std::make_shared<std::string>();
    text->reserve(size - (to - from) + middle.size());
    text->append(*kept, 0, from);
    text->append(middle);
    text->append(*kept, to, std::string::npos);
    kept = std::move(text);
    return true;
}

// The length of the working text without building it.
int64_t TextLength(const TCustomMemoSource& model) {
    const int last = model.GetLineCount() - 1;
    if (last < 0) return 0;
    return editor::GetLinearOffset(model, {0, last}) + static_cast<int64_t>(model.LineStore().RawRef(last).size());
}

} // namespace

std::shared_ptr<const std::string> SharedWorkingText(const TCustomMemoSource& model) {
    // One text is kept: the last one asked for (a find-next over a long page, a dialog and
    // the main window's find-next sharing it).
    // After an edit only the changed lines are read again (the store's journal says which).
    static std::mutex mutex;
    static const void* keptStore = nullptr;
    static uint64_t keptStamp = 0;
    static bool keptPlain = false;
    static std::shared_ptr<std::string> kept;
    const editor::TDCStringListEx& store = model.LineStore();
    std::lock_guard lock(mutex);
    if (kept && keptStore == &store && keptStamp == store.TextStamp()) return kept;
    bool updated = kept && keptStore == &store && UpdateWorkingText(model, kept, keptStamp, keptPlain);
    if (!updated) {
        kept.reset();  // its memory goes back before the new text takes its own
        kept = std::make_shared<std::string>(BuildWorkingText(model, keptPlain));
    }
    store.StartJournal();
    keptStore = &store;
    keptStamp = store.TextStamp();
    return kept;
}

int SearchDocumentText(TCustomMemoSource& model, std::string_view text, std::string_view searchText,
                       TRegExprEngine& engine, int& length, bool wholeWords, bool caseSensitive, bool forward,
                       bool useRegExp, bool restricted, TSearchRange range, bool notEmptyAtStart,
                       const TStandIns& standIns) {
    length = 0;
    const int selStart = static_cast<int>(editor::GetSelStart(model));
    const int selLength = static_cast<int>(editor::GetSelLength(model));
    int forwardStart = selStart + selLength + 1;
    int backwardStart = selStart;
    if (!restricted) {
        range = {-1, -1};
    } else if (selStart == std::min(range.Start, range.End) && selStart + selLength == std::max(range.Start, range.End)) {
        forwardStart = range.Start + 1;
        backwardStart = range.End;
    }
    int position = 0;
    if (useRegExp) {
        // An empty match right at a caret without selection would be found again and
        // again: the next one must lie further on.
        if (ExecKeepingStandIns(engine, text, forwardStart, notEmptyAtStart || (selLength == 0 && forwardStart > 1),
                                standIns)) {
            position = engine.MatchPos();
            length = engine.MatchLen();
        }
    } else if (forward) {
        position = WholeForward(text, searchText, forwardStart, caseSensitive, wholeWords, standIns, length);
    } else if (backwardStart > 0) {
        position = WholeBackward(text, searchText, backwardStart, caseSensitive, wholeWords, standIns, length);
    }
    if (position > 0 && ((range.Start != -1 && position <= range.Start) ||
                         (range.End != -1 && position + length > range.End + 1)))
        position = 0;
    if (position == 0) length = 0;
    return position;
}

bool FindEveryMatch(std::string_view text, std::string_view searchText, const TFindOptions& options,
                    TRegExprEngine& engine, std::vector<TMatchSpan>& matches, const TStandIns& standIns) {
    if (options.RegExp) {
        int from = 1;
        bool notEmpty = false;
        while (ExecKeepingStandIns(engine, text, from, notEmpty, standIns)) {
            const int start = engine.MatchPos() - 1;
            const int length = engine.MatchLen();
            matches.push_back({start, length});
            // After an empty match the next one must not be empty at the same place.
            from = start + length + 1;
            notEmpty = length == 0;
            if (static_cast<size_t>(from) > text.size() + 1) break;
        }
        return !engine.LimitReached() && !engine.Stopped();
    }
    if (searchText.empty()) return true;
    if (HoldsStandIn(searchText)) {
        TPlainWithStandIns search(searchText, options.CaseSensitive, options.WholeWords);
        int length = 0;
        for (int at = search.Next(text, 1, standIns, length); at > 0; at = search.Next(text, at + length, standIns, length))
            matches.push_back({at - 1, length});
        return true;
    }
    const LiteralScanner scanner(searchText, options.CaseSensitive);
    const int slen = static_cast<int>(searchText.size());
    for (size_t from = 0;;) {
        const size_t at = scanner.Find(text, from);
        if (at == std::string_view::npos) break;
        if (!standIns.Allows(text, at, searchText.size())) {
            from = at + 1;
            continue;
        }
        if (!options.WholeWords || standIns.IsWholeWordAt(text, at, searchText.size()))
            matches.push_back({static_cast<int>(at), slen});
        from = at + searchText.size();  // a refused candidate is stepped over whole, as find-next does
    }
    return true;
}

// ---- the engine

namespace {

TLongSearchHook& LongSearchHook() {
    static TLongSearchHook hook;
    return hook;
}

// One search as the user sees it: once it has run for a moment the busy window shows and its
// Stop ends the search. An inner step of a search that is watched already adds nothing.
class TLongSearch {
public:
    explicit TLongSearch(TRegExprEngine& engine) : engine_(engine), start_(std::chrono::steady_clock::now()) {
        if (engine.HasPoll()) return;
        owner_ = true;
        engine.SetPoll([this] { return Poll(); });
    }
    ~TLongSearch() {
        if (owner_) engine_.SetPoll({});
    }
    TLongSearch(const TLongSearch&) = delete;
    TLongSearch& operator=(const TLongSearch&) = delete;

private:
    bool Poll() {
        if (!watch_) {
            if (std::chrono::steady_clock::now() - start_ < std::chrono::milliseconds(kLongSearchMs) ||
                !LongSearchHook())
                return false;
            watch_ = LongSearchHook()();
            if (!watch_) return false;
        }
        return watch_();
    }

    TRegExprEngine& engine_;
    std::chrono::steady_clock::time_point start_;
    bool owner_ = false;
    std::function<bool()> watch_;
};

} // namespace

void SetLongSearchHook(TLongSearchHook hook) { LongSearchHook() = std::move(hook); }

TSearchEngine::TSearchEngine(TCustomMemoSource& model) : model_(model) {}

TSearchRange TSearchEngine::GetSelectionRange() const {
    const int start = static_cast<int>(editor::GetSelStart(model_));
    return {start, start + static_cast<int>(editor::GetSelLength(model_))};
}

TSearchRange TSearchEngine::GetLineRange(int from, int to) const {
    const int first = static_cast<int>(editor::GetLinearOffset(model_, {0, from - 1}));
    const int after = static_cast<int>(editor::GetLinearOffset(model_, {0, to}));
    return {first, after - 1};
}

void TSearchEngine::SelectFoundText(int start, int length) {
    if (start < 0) return;
    model_.BeginUpdate(31);
    editor::SetSelStart(model_, start);
    editor::SetSelLength(model_, length);
    model_.EndUpdate();
    if (OnMakeVisible) OnMakeVisible(start, length);
}

TSearchResult TSearchEngine::PrepareScope(const TFindOptions& options) {
    if (options.Text.empty()) return TSearchResult::EmptySearchText;
    if (options.Scope == TSearchScope::Selection) {
        if (!scopeCaptured_) {
            scope_ = GetSelectionRange();
            scopeCaptured_ = true;
        }
        if (scope_.Start == scope_.End) {
            scopeCaptured_ = false;
            return TSearchResult::NoSelection;
        }
    } else if (options.Scope == TSearchScope::Lines) {
        if (static_cast<int16_t>(options.LinesFrom) > static_cast<int16_t>(options.LinesTo))
            return TSearchResult::BadLineRange;
        if (!scopeCaptured_) {
            scope_ = GetLineRange(options.LinesFrom, options.LinesTo);
            const int caret = options.Direction == TSearchDirection::Forward ? scope_.Start : scope_.End;
            editor::SetSelStart(model_, std::max(caret, 0));
            scopeCaptured_ = true;
        }
    }
    if (scope_.End < scope_.Start) std::swap(scope_.Start, scope_.End);
    return TSearchResult::Found;
}

bool TSearchEngine::PrepareExpression(const TFindOptions& options, const std::string& searchText) {
    return !options.RegExp ||
           engine_.CompileProgramText(searchText, !options.CaseSensitive, options.Extended);
}

const std::string& TSearchEngine::RefreshText() {
    // The engine lets its old text go first, so that the text can be brought up to date
    // in place; the new one is kept: a following substitution reads the match's groups from it.
    text_.reset();
    text_ = SharedWorkingText(model_);
    return *text_;
}

TStandIns TSearchEngine::StandIns() const {
    return TStandIns([&model = model_](size_t start) {
        const editor::TPoint at = editor::OffsetToPoint(model, static_cast<int64_t>(start));
        return model.IsLiteralReferenceAt(at.Y, at.X);
    });
}

TSearchResult TSearchEngine::Missing(const TFindOptions& options) const {
    if (options.RegExp && engine_.Stopped()) return TSearchResult::Stopped;
    return options.RegExp && engine_.LimitReached() ? TSearchResult::TooComplex : TSearchResult::NotFound;
}

int TSearchEngine::DoFind(const TFindOptions& options, const std::string& searchText, int& length,
                          bool notEmptyAtStart) {
    const std::string& text = RefreshText();
    return SearchDocumentText(model_, text, searchText, engine_, length, options.WholeWords, options.CaseSensitive,
                              options.Direction != TSearchDirection::Backward, options.RegExp,
                              options.Scope != TSearchScope::Document, scope_, notEmptyAtStart, StandIns());
}

TSearchResult TSearchEngine::Find(const TFindOptions& options) {
    const TLongSearch watched(engine_);
    if (const TSearchResult r = PrepareScope(options); r != TSearchResult::Found) return r;
    const std::string searchText = SearchTextOf(options.Text);
    if (!PrepareExpression(options, searchText)) return TSearchResult::BadExpression;
    int length = 0;
    int position = 0;
    if (options.Direction == TSearchDirection::Everywhere) {
        const TSearchRange kept = GetSelectionRange();
        editor::SetSelStart(model_, 0);
        const std::string& text = RefreshText();
        if (options.RegExp) {
            if (ExecKeepingStandIns(engine_, text, 1, false, StandIns())) {
                position = engine_.MatchPos();
                length = engine_.MatchLen();
            }
        } else {
            position = SearchDocumentText(model_, text, searchText, engine_, length, options.WholeWords,
                                          options.CaseSensitive, true, false, false, {}, false, StandIns());
        }
        if (position == 0) {
            editor::SetSelStart(model_, kept.Start);
            editor::SetSelLength(model_, kept.End - kept.Start);
            return Missing(options);
        }
        lastDirection_ = TSearchDirection::Forward;  // the dialog switches to "W przód"
    } else {
        position = DoFind(options, searchText, length);
        if (position == 0) return Missing(options);
    }
    SelectFoundText(position - 1, length);
    return TSearchResult::Found;
}

TSearchResult TSearchEngine::FindNext(const TFindOptions& options, bool forward, bool wrap) {
    const TLongSearch watched(engine_);
    TFindOptions o = options;
    o.Scope = TSearchScope::Document;
    o.Direction = forward ? TSearchDirection::Forward : TSearchDirection::Backward;
    TSearchResult r = Find(o);
    if (r != TSearchResult::NotFound || !wrap) return r;
    const TSearchRange kept = GetSelectionRange();
    if (forward) model_.JumpToTextStart();
    else model_.JumpToTextEnd();
    model_.ClearSelection();
    r = Find(o);
    if (r == TSearchResult::NotFound) {
        editor::SetSelStart(model_, kept.Start);
        editor::SetSelLength(model_, kept.End - kept.Start);
    }
    return r;
}

bool TSearchEngine::SelectionMatches(const TFindOptions& options, const std::string& searchText, int& matchStart,
                                     int& matchLength) {
    matchStart = matchLength = 0;
    const TSearchRange sel = GetSelectionRange();
    if (searchText.empty() || sel.End == sel.Start) return false;
    const std::string_view selected = std::string_view(RefreshText()).substr(static_cast<size_t>(sel.Start),
                                                                     static_cast<size_t>(sel.End - sel.Start));
    const TStandIns standIns = StandIns().Shifted(static_cast<size_t>(sel.Start));
    if (options.RegExp) {
        if (!engine_.Compiled() || !engine_.Exec(selected, 1, false, &standIns)) return false;
        matchStart = engine_.MatchPos() - 1;
        matchLength = engine_.MatchLen();
        return true;
    }
    matchLength = static_cast<int>(selected.size());
    if (HoldsStandIn(searchText)) {
        int length = 0;
        return TPlainWithStandIns(searchText, options.CaseSensitive, false).Next(selected, 1, standIns, length) == 1 &&
               length == matchLength;
    }
    if (selected.size() != searchText.size()) return false;
    return SameAt(selected.data(), searchText, options.CaseSensitive);
}

namespace {

// Replaces the selection [selStart, selEnd) of the working text, a stream selection holding
// the match [matchFrom, matchTo), by the text around the match, then `with` for the match, as
// Replace all does: what the selection keeps and what a regular expression's groups copy
// (`groups`, their input offsets counted from `subjectBase`) go as runs of its own text,
// each reference held as text or as a character as it was; the template's text goes in as
// written.
void ReplaceSelectedMatch(editor::TCustomMemoSource& model, size_t selStart, size_t selEnd, size_t matchFrom,
                          size_t matchTo, const std::string& with,
                          const std::vector<TRegExprEngine::TCopiedRun>& groups, size_t subjectBase) {
    if (model.SelectionType() != editor::stStreamSel) {
        std::string text = (*SharedWorkingText(model)).substr(selStart, selEnd - selStart);
        text.replace(matchFrom - selStart, matchTo - matchFrom, with);
        editor::ReplaceSelText(model, text);
        return;
    }
    std::vector<editor::TTextPiece> pieces;
    const auto run = [&](size_t from, size_t to) {
        if (to <= from) return;
        if (!pieces.empty() && pieces.back().Own && pieces.back().To == from) pieces.back().To = to;
        else pieces.push_back(editor::TTextPiece::Run(from, to));
    };
    const auto own = [&](size_t at, size_t length) {
        if (at < with.size() && length > 0) pieces.push_back(editor::TTextPiece::New(with.substr(at, length)));
    };
    run(0, matchFrom - selStart);
    size_t at = 0;
    for (const TRegExprEngine::TCopiedRun& group : groups) {
        if (group.At > at) own(at, group.At - at);
        const size_t from = subjectBase + group.From;
        // A group reaching outside the selection (a look-around) is copied as text.
        if (from >= selStart && from + group.Length <= selEnd) run(from - selStart, from - selStart + group.Length);
        else own(group.At, group.Length);
        at = std::max(at, group.At + group.Length);
    }
    own(at, std::string::npos);
    run(matchTo - selStart, selEnd - selStart);
    editor::TEditStep step(model);
    editor::ReplaceRangeByPieces(model, editor::OffsetToPoint(model, static_cast<int64_t>(selStart)),
                                 editor::OffsetToPoint(model, static_cast<int64_t>(selEnd)), pieces);
}

} // namespace

TSearchResult TSearchEngine::Replace(const TFindOptions& options) {
    const TLongSearch watched(engine_);
    if (const TSearchResult r = PrepareScope(options); r != TSearchResult::Found) return r;
    const std::string searchText = SearchTextOf(options.Text);
    if (!PrepareExpression(options, searchText)) return TSearchResult::BadExpression;
    if (options.Direction == TSearchDirection::Everywhere) {
        TFindOptions o = options;
        const TSearchResult r = Find(o);
        return r;
    }
    int matchStart = 0;
    int matchLength = 0;
    if (SelectionMatches(options, searchText, matchStart, matchLength)) {
        const TSearchRange sel = GetSelectionRange();
        std::string with = options.Replacement;
        std::string replacement = with;
        std::vector<TRegExprEngine::TCopiedRun> groups;
        if (options.RegExp) {
            // Only the match is replaced; the rest of the selection stays as it was.
            const std::string selected = text_->substr(static_cast<size_t>(sel.Start),
                                                      static_cast<size_t>(sel.End - sel.Start));
            with = engine_.Substitute(PrepareReplacementTemplate(options.Replacement), 0, false, &groups);
            replacement = selected.substr(0, static_cast<size_t>(matchStart)) + with +
                          selected.substr(static_cast<size_t>(matchStart + matchLength));
        }
        const size_t start = static_cast<size_t>(sel.Start);
        ReplaceSelectedMatch(model_, start, static_cast<size_t>(sel.End), start + static_cast<size_t>(matchStart),
                             start + static_cast<size_t>(matchStart + matchLength), with, groups, start);
        editor::SetSelStart(model_, sel.Start);
        editor::SetSelLength(model_, static_cast<int64_t>(replacement.size()));
        if (options.Scope == TSearchScope::Selection)
            scope_.End += static_cast<int>(replacement.size()) - (sel.End - sel.Start);
        int length = 0;
        const int position = DoFind(options, searchText, length);
        if (position == 0) return Missing(options);
        SelectFoundText(position - 1, length);
        return TSearchResult::Found;
    }
    int length = 0;
    const int position = DoFind(options, searchText, length);
    if (position == 0) return Missing(options);
    SelectFoundText(position - 1, length);
    return TSearchResult::Found;
}

int TSearchEngine::ReplaceAllSilently(const TFindOptions& options, const std::string& searchText,
                                      const std::function<void()>& beforeChange) {
    const std::shared_ptr<const std::string> kept = SharedWorkingText(model_);
    const std::string& w = *kept;
    const TSearchRange sel = GetSelectionRange();
    size_t midStart = 0;
    size_t midEnd = w.size();
    if (options.Scope != TSearchScope::Document) {
        midStart = static_cast<size_t>(std::clamp(scope_.Start, 0, static_cast<int>(w.size())));
        midEnd = static_cast<size_t>(std::clamp(scope_.End, static_cast<int>(midStart), static_cast<int>(w.size())));
    } else if (options.Direction == TSearchDirection::Forward) {
        midStart = static_cast<size_t>(sel.Start);
    } else if (options.Direction == TSearchDirection::Backward) {
        midEnd = static_cast<size_t>(sel.Start);
    }
    const std::string_view middle = std::string_view(w).substr(midStart, midEnd - midStart);
    const std::string templ = options.RegExp ? PrepareReplacementTemplate(options.Replacement) : options.Replacement;
    const TStandIns standIns = StandIns().Shifted(midStart);

    // The span the replacement rewrites as pieces of its own text (what lies between the
    // matches and what a regular expression's groups copy) and of the template's: the
    // references the document holds as text and the breaks go with the pieces that hold them.
    std::vector<editor::TTextPiece> pieces;

    // The span's new length is counted rather than the new text made: the pieces say it.
    size_t outSize = 0;  // of the middle's new text up to `copied`
    int count = 0;
    size_t copied = 0;  // middle characters already taken into the pieces
    size_t firstChange = std::string::npos;
    const auto run = [&](size_t from, size_t to) {  // middle offsets, made the span's below
        if (to <= from) return;
        // A run that goes on where the last one ended is one run: a reference held as text
        // copied character by character ("(.)" into "$1") stays whole.
        if (!pieces.empty() && pieces.back().Own && pieces.back().To == from) pieces.back().To = to;
        else pieces.push_back(editor::TTextPiece::Run(from, to));
    };
    auto addMatch = [&](size_t start, size_t length, const std::string& with,
                        const std::vector<TRegExprEngine::TCopiedRun>& groups = {}) {
        if (firstChange == std::string::npos) firstChange = start;
        else run(copied, start);
        size_t at = 0;
        for (const TRegExprEngine::TCopiedRun& group : groups) {
            if (group.At > at) pieces.push_back(editor::TTextPiece::New(with.substr(at, group.At - at)));
            run(group.From, group.From + group.Length);
            at = group.At + group.Length;
        }
        if (at < with.size()) pieces.push_back(editor::TTextPiece::New(with.substr(at)));
        outSize += start - copied + with.size();
        copied = start + length;
        ++count;
    };
    if (options.RegExp) {
        int from = 1;
        bool notEmpty = false;
        while (ExecKeepingStandIns(engine_, middle, from, notEmpty, standIns)) {
            const size_t start = static_cast<size_t>(engine_.MatchPos() - 1);
            const size_t length = static_cast<size_t>(engine_.MatchLen());
            std::vector<TRegExprEngine::TCopiedRun> groups;
            const std::string with = engine_.Substitute(templ, 0, false, &groups);
            addMatch(start, length, with, groups);
            // After an empty match the next one must not be empty at the same place.
            from = static_cast<int>(start + length) + 1;
            notEmpty = length == 0;
            if (static_cast<size_t>(from) > middle.size() + 1) break;
        }
        // Replacing what was found before the engine gave up (or was stopped) would leave a
        // half-done text.
        if (engine_.LimitReached()) return -1;
        if (engine_.Stopped()) return -2;
    } else if (options.Direction != TSearchDirection::Backward) {
        std::vector<TMatchSpan> matches;
        FindEveryMatch(middle, searchText, options, engine_, matches, standIns);
        pieces.reserve(matches.size() * 2);
        for (const TMatchSpan& m : matches) addMatch(static_cast<size_t>(m.Start), static_cast<size_t>(m.Length), templ);
    } else {
        std::vector<TMatchSpan> found;
        for (int limit = static_cast<int>(middle.size()); limit > 0;) {
            int length = 0;
            const int at =
                WholeBackward(middle, searchText, limit, options.CaseSensitive, options.WholeWords, standIns, length);
            if (at == 0) break;
            found.push_back({at - 1, length});
            limit = at - 1;  // the next occurrence ends before this one
        }
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            addMatch(static_cast<size_t>(it->Start), static_cast<size_t>(it->Length), templ);
    }
    if (count == 0) return 0;
    // Stop pressed while the last matches were found: nothing is changed.
    const auto stop = [this] { return engine_.PollAtStart(); };
    if (stop()) return -2;
    // Only the changed span goes through the editor: one replacement, one undo record.
    const size_t spanStart = midStart + firstChange;
    const size_t spanEnd = midStart + copied;
    const size_t replacementSize = outSize - firstChange;
    const int caret = sel.Start;
    beforeChange();
    // The runs count from the span's start; a group reaching outside it (a look-around) is
    // copied as text.
    for (editor::TTextPiece& piece : pieces) {
        if (!piece.Own) continue;
        if (piece.From < firstChange || piece.To > copied)
            piece = editor::TTextPiece::New(std::string(middle.substr(piece.From, piece.To - piece.From)));
        else
            piece = editor::TTextPiece::Run(piece.From - firstChange, piece.To - firstChange);
    }
    {
        editor::TEditStep step(model_);
        const editor::TPoint from = editor::OffsetToPoint(model_, static_cast<int64_t>(spanStart));
        const editor::TPoint to = editor::OffsetToPoint(model_, static_cast<int64_t>(spanEnd));
        // Stopped half made: the caller takes the step back.
        if (!editor::ReplaceRangeByPieces(model_, from, to, pieces, editor::TOwnBreaks::Usual, stop)) return -3;
    }
    const int64_t newLength = static_cast<int64_t>(w.size()) - static_cast<int64_t>(spanEnd - spanStart) +
                              static_cast<int64_t>(replacementSize);
    editor::SetSelStart(model_, std::min<int64_t>(caret, newLength));
    return count;
}

TSearchResult TSearchEngine::ReplaceAll(const TFindOptions& options, bool ask, int& count) {
    count = 0;
    if (const TSearchResult r = PrepareScope(options); r != TSearchResult::Found) return r;
    const std::string searchText = SearchTextOf(options.Text);
    if (!PrepareExpression(options, searchText)) return TSearchResult::BadExpression;

    TFindOptions o = options;
    const TSearchRange kept = GetSelectionRange();
    const bool everywhere = options.Direction == TSearchDirection::Everywhere;
    model_.BeginUpdate(5);
    // The undo group opens at the first change: a Replace all that changes nothing leaves
    // no step to undo.
    bool grouped = false;
    auto group = [&] {
        if (!grouped) model_.BeginUndoGroup();
        grouped = true;
    };
    if (everywhere) {
        editor::SetSelStart(model_, 0);
        o.Direction = TSearchDirection::Forward;
    }
    bool nothingFound = true;
    bool tooComplex = false;
    bool stopped = false;
    bool takeBack = false;  // stopped while the page was being changed
    int undoMark = 0;       // the undo records before the change
    if (!ask) {
        const TLongSearch watched(engine_);
        undoMark = model_.UndoList().Count();
        count = ReplaceAllSilently(o, searchText, group);
        nothingFound = count <= 0;
        if (count < 0) {
            tooComplex = count == -1;
            stopped = count <= -2;
            takeBack = count == -3;
            count = 0;
        }
    } else {
        // After an empty match the next one must not be empty at the same place, or an
        // empty match would be found (and asked about) again and again.
        bool afterEmpty = false;
        for (;;) {
            int length = 0;
            int position = 0;
            {
                // Each step is watched on its own: the questions between are no search.
                const TLongSearch watched(engine_);
                position = DoFind(o, searchText, length, afterEmpty);
            }
            if (position == 0) {
                tooComplex = o.RegExp && engine_.LimitReached();
                stopped = o.RegExp && engine_.Stopped();
                break;
            }
            afterEmpty = length == 0;
            nothingFound = false;
            SelectFoundText(position - 1, length);
            const std::string found = text_->substr(static_cast<size_t>(position - 1), static_cast<size_t>(length));
            std::vector<TRegExprEngine::TCopiedRun> groups;
            const std::string replacement =
                o.RegExp ? engine_.Substitute(PrepareReplacementTemplate(o.Replacement), 0, false, &groups) : o.Replacement;
            const std::string shown = o.RegExp ? engine_.Substitute(o.Replacement) : o.Replacement;
            const TAnswer answer = OnAskReplace ? OnAskReplace(found, shown) : TAnswer::Yes;
            if (answer == TAnswer::Cancel) break;
            if (answer == TAnswer::No) continue;
            group();
            // The editor may write the text differently (a tab as blanks): the next search
            // starts after what was really written.
            const int64_t before = TextLength(model_);
            const size_t at = static_cast<size_t>(position - 1);
            ReplaceSelectedMatch(model_, at, at + static_cast<size_t>(length), at, at + static_cast<size_t>(length), replacement,
                                 groups, 0);
            const int64_t written = std::max<int64_t>(0, TextLength(model_) - before + length);
            editor::SetSelStart(model_, position - 1);
            editor::SetSelLength(model_, written);
            if (o.Scope == TSearchScope::Selection)
                scope_.End += static_cast<int>(written) - length;
            ++count;
        }
    }
    if (everywhere && count > 0) {
        editor::SetSelStart(model_, std::min<int64_t>(kept.Start, TextLength(model_)));
    } else if (everywhere) {
        editor::SetSelStart(model_, kept.Start);
        editor::SetSelLength(model_, kept.End - kept.Start);
    } else if (count > 0) {
        editor::SetSelLength(model_, 0);
    }
    if (grouped) model_.EndUndoGroup();
    model_.EndUpdate();
    if (takeBack) {
        // A stopped replace leaves the page as it was: its half-made step is undone and
        // cannot be redone.
        const editor::TUndoList& history = model_.UndoList();
        bool changed = false;
        for (int i = std::min(undoMark, history.Count()); i < history.Count() && !changed; ++i)
            changed = history[i].IsTextChange();
        if (changed) {
            model_.Undo();
            model_.ClearRedo();
        }
        editor::SetSelStart(model_, kept.Start);
        editor::SetSelLength(model_, kept.End - kept.Start);
    }
    if (tooComplex) return TSearchResult::TooComplex;
    if (stopped && count == 0) return TSearchResult::Stopped;
    return count == 0 && nothingFound ? TSearchResult::NotFound : TSearchResult::Found;
}

} // namespace documents
