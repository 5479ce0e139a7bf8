// The registry of sticky positions: the text each marks, its number and whether it sleeps.
#include "editor/model/sticky_positions.h"

#include <unordered_map>

namespace editor {

namespace {

// Marks live in one program-wide table keyed by a position's address, which is never dereferenced
// here. For an address without an entry the queries answer null, 0 or false. ForgetStickyPosition
// must run before an address is reused, or the new position inherits the old mark.
struct TMark {
    std::string text;
    uint32_t id = 0;
    bool dormant = false;
};

std::unordered_map<const TPosition*, TMark>& Sticky() {
    static std::unordered_map<const TPosition*, TMark> positions;
    return positions;
}

// Skips 0 on wraparound, since 0 means a plain position.
uint32_t NextId() {
    static uint32_t last = 0;
    if (++last == 0) ++last;
    return last;
}

} // namespace

// Marking a position again replaces its text, gives it a new number and wakes it.
void MakePositionSticky(const TPosition* position, std::string text) {
    Sticky()[position] = {std::move(text), NextId(), false};
}

const std::string* StickyPositionText(const TPosition* position) {
    if (Sticky().empty()) return nullptr;
    const auto it = Sticky().find(position);
    return it == Sticky().end() ? nullptr : &it->second.text;
}

void ForgetStickyPosition(const TPosition* position) { Sticky().erase(position); }

uint32_t StickyPositionId(const TPosition* position) {
    if (Sticky().empty()) return 0;
    const auto it = Sticky().find(position);
    return it == Sticky().end() ? 0 : it->second.id;
}

void SetPositionDormant(const TPosition* position, bool dormant) {
    // find, because operator[] would turn a plain position into a marked one.
    const auto it = Sticky().find(position);
    if (it != Sticky().end()) it->second.dormant = dormant;
}

bool IsPositionDormant(const TPosition* position) {
    if (Sticky().empty()) return false;
    const auto it = Sticky().find(position);
    return it != Sticky().end() && it->second.dormant;
}

} // namespace editor
