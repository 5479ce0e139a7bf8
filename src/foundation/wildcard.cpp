// The wildcard matcher and the compiled search patterns of the string library.
#include "foundation/wildcard.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/str_search.h"

namespace foundation {

namespace {

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

inline size_t Magnitude(int pos) {
    return pos < 0 ? static_cast<size_t>(-static_cast<long long>(pos)) : static_cast<size_t>(pos);
}

bool WildcardCharMatches(char textChar, char patternChar, bool ignoreCase) {
    const unsigned char t = U(textChar);
    switch (patternChar) {
    case '?': return true;
    case '#': return textChar >= '0' && textChar <= '9';
    case '@': return textChar != ' ' && LetterChars[t];
    case '$': return textChar != ' ' && LetterDigitChars[t];
    case '~': return !LetterDigitChars[t];  // the blank is in the set, so it is refused too
    default: return textChar == patternChar || (ignoreCase && ToggleCaseChar(textChar) == patternChar);
    }
}

} // namespace

int WildcardFind(std::string_view text, std::string_view pattern, int& pos) {
    const size_t n = text.size();
    const size_t first = Magnitude(pos);
    if (text.empty() || pattern.empty() || first == 0 || first > n) {
        pos = 0;
        return 0;
    }
    const bool ignoreCase = pos < 0;
    size_t s = first - 1;  // 0-based candidate start
    size_t t = 0;          // text characters consumed from s
    size_t pi = 0;
    bool starPassed = false;
    size_t starPi = 0;  // pattern index after the last "*"
    size_t starT = 0;   // t where that star's absorbed run ends
    while (pi < pattern.size()) {
        const char pc = pattern[pi];
        if (pc == '*') {
            starPassed = true;
            starPi = ++pi;
            starT = t;
            continue;
        }
        // Running out of text fails everything: a later start or a wider star only
        // needs more of it.
        if (s + t >= n) break;
        if (WildcardCharMatches(text[s + t], pc, ignoreCase)) {
            ++t;
            ++pi;
        } else if (starPassed) {
            // Only the last star is ever widened, and the start stays put.
            t = ++starT;
            pi = starPi;
        } else {
            if (++s >= n) break;
            t = 0;
            pi = 0;
        }
    }
    if (pi < pattern.size()) {
        pos = 0;
        return 0;
    }
    pos = static_cast<int>(s + 1);
    return static_cast<int>(t);
}

// Compiled form: elements written one after another, each optionally preceded by "*"
// (zero or more): "@" + char (literal), "." (any), "^" (start), "$" (end), and
// "[" or "!" (negated) + count byte + members.
AnsiString CompileSearchPattern(std::string_view pattern) {
    enum class Last { Nothing, StartAnchor, Element, Repeated };
    AnsiString out;
    Last last = Last::Nothing;
    size_t lastStart = 0;  // where the last element begins in `out`
    const size_t size = pattern.size();

    auto literal = [&](char c) {
        lastStart = out.size();
        out += '@';
        out += c;
        last = Last::Element;
    };

    for (size_t i = 0; i < size; ++i) {
        const char c = pattern[i];
        switch (c) {
        case '.':
            lastStart = out.size();
            out += '.';
            last = Last::Element;
            break;
        case '^':
            if (i == 0) {
                out += '^';
                last = Last::StartAnchor;
            } else {
                literal(c);
            }
            break;
        case '$':
            if (i == size - 1) {
                out += '$';
                last = Last::Nothing;  // nothing may follow
            } else {
                literal(c);
            }
            break;
        case '*':
            if (i == 0) {
                literal(c);
            } else if (last != Last::Element) {
                return {};  // "*" after the start anchor or after a repeated element
            } else {
                out.insert(lastStart, 1, '*');
                last = Last::Repeated;
            }
            break;
        case '\\':
            if (i + 1 < size) {
                ++i;
                literal(pattern[i] == 't' ? '\t' : pattern[i]);
            } else {
                literal('\\');
            }
            break;
        case '[': {
            size_t j = i + 1;
            const bool negated = j < size && pattern[j] == '^';
            if (negated) ++j;
            AnsiString members;
            bool closed = false;
            bool havePrev = false;
            unsigned char prev = 0;
            while (j < size) {
                const char m = pattern[j];
                if (m == ']') {
                    closed = true;
                    break;
                }
                if (m == '\\') {
                    if (j + 1 >= size) break;  // unclosed
                    prev = U(pattern[j + 1] == 't' ? '\t' : pattern[j + 1]);
                    members += static_cast<char>(prev);
                    havePrev = true;
                    j += 2;
                    continue;
                }
                if (m == '-' && havePrev && j + 1 < size && IsAlphaNumChar(static_cast<char>(prev)) &&
                    IsAlphaNumChar(pattern[j + 1])) {
                    // A range: the first end is already a member; ends compare as bytes.
                    const unsigned char to = U(pattern[j + 1]);
                    if (to > prev) {
                        for (unsigned ch = prev + 1u; ch <= to; ++ch) members += static_cast<char>(ch);
                    } else {
                        for (int ch = prev - 1; ch >= static_cast<int>(to); --ch) members += static_cast<char>(ch);
                    }
                    prev = to;
                    j += 2;
                    continue;
                }
                members += m;
                prev = U(m);
                havePrev = true;
                ++j;
            }
            if (!closed) return out;  // the set is dropped and the pattern ends before it
            // The count is one byte. A larger set (only possible with repeated members or
            // wide ranges) is refused as an invalid pattern rather than widened, so the
            // compiled form stays the same for every pattern that fits.
            if (members.size() > 255) return {};
            lastStart = out.size();
            out += negated ? '!' : '[';
            out += static_cast<char>(members.size());
            out += members;
            last = Last::Element;
            i = j;
            break;
        }
        default:
            literal(c);
            break;
        }
    }
    return out;
}

namespace {

// Trivial, so that the fixed buffers below cost nothing until used.
struct ByteSet {
    uint64_t words[4];
    void Add(unsigned char c) { words[c >> 6] |= uint64_t{1} << (c & 63); }
    bool Has(unsigned char c) const { return (words[c >> 6] >> (c & 63)) & 1; }
    void Invert() {
        for (auto& w : words) w = ~w;
    }
};

// One decoded element of a compiled pattern.
struct Element {
    enum Kind : uint8_t { Consume, StartAnchor, EndAnchor } kind;
    bool repeated;
    bool notLast;    // a negated set never takes the text's last character
    ByteSet accept;  // characters a consuming element takes
};

// A fixed buffer for the usual handful of elements, the heap only beyond it. The
// fixed part is left uninitialised: callers write an entry before reading it.
template <typename T, size_t N>
class SmallBuffer {
public:
    explicit SmallBuffer(size_t count) {
        if (count <= N) {
            data_ = fixed_.data();
        } else {
            heap_.resize(count);
            data_ = heap_.data();
        }
    }
    T& operator[](size_t i) { return data_[i]; }

private:
    std::array<T, N> fixed_;
    std::vector<T> heap_;
    T* data_;
};

[[noreturn]] void ThrowInvalidPattern() { throw Error("Invalid pattern!"); }

// Checks the compiled form and counts its elements; raises when it is not compiled.
size_t CountElements(std::string_view compiled) {
    size_t count = 0;
    size_t k = 0;
    while (k < compiled.size()) {
        bool repeated = false;
        if (compiled[k] == '*') {
            repeated = true;
            if (++k >= compiled.size()) ThrowInvalidPattern();
        }
        switch (compiled[k]) {
        case '@':
            if (k + 1 >= compiled.size()) ThrowInvalidPattern();
            k += 2;
            break;
        case '.': ++k; break;
        case '^':
        case '$':
            if (repeated) ThrowInvalidPattern();  // an anchor is never repeated
            ++k;
            break;
        case '[':
        case '!': {
            if (k + 1 >= compiled.size()) ThrowInvalidPattern();
            const size_t members = U(compiled[k + 1]);
            if (members > compiled.size() - (k + 2)) ThrowInvalidPattern();
            k += 2 + members;
            break;
        }
        default: ThrowInvalidPattern();
        }
        ++count;
    }
    return count;
}

void DecodeElements(std::string_view compiled, bool ignoreCase, SmallBuffer<Element, 32>& elements) {
    size_t k = 0;
    for (size_t e = 0; k < compiled.size(); ++e) {
        Element& el = elements[e];
        el = Element{};
        if (compiled[k] == '*') {
            el.repeated = true;
            ++k;
        }
        const char kind = compiled[k];
        auto addMember = [&](char m) {
            el.accept.Add(U(m));
            if (ignoreCase) el.accept.Add(U(ToggleCaseChar(m)));
        };
        if (kind == '@') {
            addMember(compiled[k + 1]);
            k += 2;
        } else if (kind == '.') {
            el.accept.Invert();
            ++k;
        } else if (kind == '^' || kind == '$') {
            el.kind = kind == '^' ? Element::StartAnchor : Element::EndAnchor;
            ++k;
        } else {
            const size_t members = U(compiled[k + 1]);
            for (size_t m = 0; m < members; ++m) addMember(compiled[k + 2 + m]);
            if (kind == '!') {
                el.accept.Invert();
                el.notLast = true;
            }
            k += 2 + members;
        }
    }
}

struct Thread {
    uint32_t pc;   // element index; the element count means "matched"
    size_t start;  // 0-based start of the match this thread belongs to
};

} // namespace

// The result is what a greedy backtracking matcher gives: for the first start that
// matches, the first success when each repeated element tries its longest run first
// and backs off one character at a time. It is computed by running all alternatives
// side by side in priority order (one thread per element and position), so time is
// bounded by text length times element count and no pattern can recurse deeply or
// backtrack exponentially on a long document.
int FindPattern(std::string_view text, std::string_view compiled, int& pos) {
    if (pos == 0) return 0;
    const size_t count = CountElements(compiled);
    const bool ignoreCase = pos < 0;
    const size_t first = Magnitude(pos);
    const size_t n = text.size();

    SmallBuffer<Element, 32> elements(count);
    DecodeElements(compiled, ignoreCase, elements);

    SmallBuffer<Thread, 33> listA(count + 1), listB(count + 1);
    SmallBuffer<size_t, 33> mark(count + 1);  // position stamp of the list an element is in
    for (size_t pc = 0; pc <= count; ++pc) mark[pc] = 0;
    Thread* current = &listA[0];
    Thread* next = &listB[0];
    size_t currentSize = 0, nextSize = 0;

    // Adds the thread at element pc for text index i (0-based; n is past the end) and
    // follows anchors and the exits of repeated elements, highest priority first.
    auto addThread = [&](Thread* list, size_t& size, size_t pc, size_t start, size_t i) {
        const size_t stamp = i + 1;
        for (;;) {
            if (mark[pc] == stamp) return;  // reached already by a thread of higher priority
            mark[pc] = stamp;
            if (pc == count) {
                list[size++] = {static_cast<uint32_t>(pc), start};
                return;
            }
            const Element& el = elements[pc];
            if (el.kind == Element::StartAnchor) {
                if (i != 0) return;
            } else if (el.kind == Element::EndAnchor) {
                if (i + 1 < n) return;  // the last position or past the end
            } else {
                list[size++] = {static_cast<uint32_t>(pc), start};
                if (!el.repeated) return;
            }
            ++pc;
        }
    };

    // When no thread is alive, starts whose first element refuses the character die at
    // once; skip them.
    const bool canSkip = count > 0 && elements[0].kind == Element::Consume && !elements[0].repeated;

    bool matched = false;
    size_t matchStart = 0, matchEnd = 0;
    for (size_t i = first - 1; i <= n; ++i) {
        if (!matched && i < n) {
            if (currentSize == 0 && canSkip) {
                const ByteSet& accept = elements[0].accept;
                while (i < n && !accept.Has(U(text[i]))) ++i;
                if (i >= n) break;
            }
            addThread(current, currentSize, 0, i, i);  // a new start ranks below every older one
        }
        if (currentSize == 0) {
            if (matched) break;
            continue;
        }
        nextSize = 0;
        for (size_t k = 0; k < currentSize; ++k) {
            const Thread th = current[k];
            if (th.pc == count) {
                // Threads after this one rank lower and are dropped; those before it
                // live on and may still give a preferred match.
                matched = true;
                matchStart = th.start;
                matchEnd = i;
                break;
            }
            const Element& el = elements[th.pc];
            if (i < n && el.accept.Has(U(text[i])) && !(el.notLast && i + 1 == n))
                addThread(next, nextSize, el.repeated ? th.pc : th.pc + 1, th.start, i + 1);
        }
        std::swap(current, next);
        currentSize = nextSize;
    }

    if (matched) {
        pos = static_cast<int>(matchStart + 1);
        return static_cast<int>(matchEnd - matchStart);
    }
    const size_t after = first > n + 1 ? first : n + 1;
    pos = after > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(after);
    return 0;
}

} // namespace foundation
