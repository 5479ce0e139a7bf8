#include "editor/model/sticky_positions.h"

#include <unordered_map>

namespace editor {

namespace {

std::unordered_map<const TPosition*, std::string>& Sticky() {
    static std::unordered_map<const TPosition*, std::string> positions;
    return positions;
}

} // namespace

void MakePositionSticky(const TPosition* position, std::string text) { Sticky()[position] = std::move(text); }

const std::string* StickyPositionText(const TPosition* position) {
    if (Sticky().empty()) return nullptr;
    const auto it = Sticky().find(position);
    return it == Sticky().end() ? nullptr : &it->second;
}

void ForgetStickyPosition(const TPosition* position) { Sticky().erase(position); }

} // namespace editor
