// The backward search with compiled search patterns.
#include "foundation/backward_search.h"

#include <cstdint>
#include <utility>
#include <vector>

#include <QString>

#include "foundation/str_search.h"
#include "platform/ansi_text.h"

namespace foundation {

namespace {

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

struct ByteSet {
    uint64_t words[4] = {0, 0, 0, 0};
    void Add(unsigned char c) { words[c >> 6] |= uint64_t{1} << (c & 63); }
    bool Has(unsigned char c) const { return (words[c >> 6] >> (c & 63)) & 1; }
    void Invert() {
        for (auto& w : words) w = ~w;
    }
};

// One element of the compiled form (see CompileSearchPattern): "@" + char, ".", "^",
// "$", "[" or "!" + count byte + members, each optionally after "*" (zero or more).
struct Element {
    enum Kind : uint8_t { Consume, StartAnchor, EndAnchor } kind = Consume;
    bool repeated = false;
    bool notLast = false;  // a negated set never takes the text's last character
    ByteSet accept;
};

[[noreturn]] void ThrowBadPattern() {
    throw Error(platform::QStringToAnsi(QString::fromUtf8("Błędny wzorzec.")));
}

std::vector<Element> DecodeElements(std::string_view compiled, bool ignoreCase) {
    std::vector<Element> elements;
    size_t k = 0;
    while (k < compiled.size()) {
        Element el;
        if (compiled[k] == '*') {
            el.repeated = true;
            if (++k >= compiled.size()) ThrowBadPattern();
        }
        auto addMember = [&](char m) {
            el.accept.Add(U(m));
            if (ignoreCase) el.accept.Add(U(ToggleCaseChar(m)));
        };
        switch (compiled[k]) {
        case '@':
            if (k + 1 >= compiled.size()) ThrowBadPattern();
            addMember(compiled[k + 1]);
            k += 2;
            break;
        case '.':
            el.accept.Invert();
            ++k;
            break;
        case '^':
        case '$':
            if (el.repeated) ThrowBadPattern();
            el.kind = compiled[k] == '^' ? Element::StartAnchor : Element::EndAnchor;
            ++k;
            break;
        case '[':
        case '!': {
            if (k + 1 >= compiled.size()) ThrowBadPattern();
            const size_t members = U(compiled[k + 1]);
            if (members > compiled.size() - (k + 2)) ThrowBadPattern();
            for (size_t m = 0; m < members; ++m) addMember(compiled[k + 2 + m]);
            if (compiled[k] == '!') {
                el.accept.Invert();
                el.notLast = true;
            }
            k += 2 + members;
            break;
        }
        default: ThrowBadPattern();
        }
        elements.push_back(el);
    }
    return elements;
}

// Above this many states the search keeps no record of dead ones (it stays correct, only
// slower on pathological patterns).
constexpr size_t kMaxDeadStates = size_t{1} << 28;

} // namespace

// Each start is matched alone, with the same priority order as FindPattern: the
// alternatives of one start run side by side, highest priority first, and the first to
// finish wins over all below it. Whether a state (element, text index) can still reach
// the end of the pattern does not depend on the start, so the states of a start that
// found nothing are recorded as dead and never entered again: the whole search costs at
// most text length times element count, however many starts it tries.
int FindPatternBackward(std::string_view text, std::string_view compiled, int& pos) {
    if (pos == 0) return 0;
    const bool ignoreCase = pos < 0;
    const std::vector<Element> elements = DecodeElements(compiled, ignoreCase);
    const size_t n = text.size();
    const size_t magnitude = pos < 0 ? static_cast<size_t>(-static_cast<long long>(pos)) : static_cast<size_t>(pos);
    const size_t first = magnitude > n ? n : magnitude;
    if (first == 0) return 0;

    const size_t count = elements.size();
    const size_t width = n + 1;
    const bool keepDead = (count + 1) <= kMaxDeadStates / width;
    std::vector<uint64_t> dead;  // bit pc * width + i; made when first needed
    auto isDead = [&](size_t pc, size_t i) {
        if (dead.empty()) return false;
        const size_t bit = pc * width + i;
        return ((dead[bit >> 6] >> (bit & 63)) & 1) != 0;
    };

    std::vector<size_t> mark(count + 1);  // text index + 1 at which an element was last entered
    std::vector<uint32_t> current, next;
    std::vector<std::pair<uint32_t, size_t>> visited;

    // Enters element pc at text index i and follows anchors and the exits of repeated
    // elements, highest priority first.
    auto addThread = [&](std::vector<uint32_t>& list, size_t pc, size_t i) {
        for (;;) {
            if (isDead(pc, i) || mark[pc] == i + 1) return;
            mark[pc] = i + 1;
            visited.emplace_back(static_cast<uint32_t>(pc), i);
            if (pc == count) {
                list.push_back(static_cast<uint32_t>(pc));
                return;
            }
            const Element& el = elements[pc];
            if (el.kind == Element::StartAnchor) {
                if (i != 0) return;
            } else if (el.kind == Element::EndAnchor) {
                if (i + 1 < n) return;  // the last character or past the end
            } else {
                list.push_back(static_cast<uint32_t>(pc));
                if (!el.repeated) return;
            }
            ++pc;
        }
    };

    const bool canSkip = count > 0 && elements[0].kind == Element::Consume && !elements[0].repeated;
    for (size_t s = first; s-- > 0;) {
        if (canSkip && (!elements[0].accept.Has(U(text[s])) || (elements[0].notLast && s + 1 == n))) continue;
        std::fill(mark.begin(), mark.end(), 0);
        visited.clear();
        current.clear();
        addThread(current, 0, s);
        bool accepted = false;
        size_t matchEnd = s;
        for (size_t i = s; !current.empty(); ++i) {
            next.clear();
            for (uint32_t pc : current) {
                if (pc == count) {
                    // Lower-priority alternatives are dropped; higher ones may still finish.
                    accepted = true;
                    matchEnd = i;
                    break;
                }
                const Element& el = elements[pc];
                if (i < n && el.accept.Has(U(text[i])) && !(el.notLast && i + 1 == n))
                    addThread(next, el.repeated ? pc : pc + 1, i + 1);
            }
            std::swap(current, next);
        }
        if (accepted && matchEnd > s) {
            pos = static_cast<int>(s + 1);
            return static_cast<int>(matchEnd - s);
        }
        // An empty match at this start does not make its states dead: from an earlier
        // start the same states give a match that is not empty.
        if (!accepted && keepDead) {
            if (dead.empty()) dead.assign(((count + 1) * width + 63) / 64, 0);
            for (const auto& [pc, i] : visited) {
                const size_t bit = pc * width + i;
                dead[bit >> 6] |= uint64_t{1} << (bit & 63);
            }
        }
    }
    return 0;
}

} // namespace foundation
