// Marked positions (sticky_positions.h) that a change moved or put to sleep, kept in the
// undo record that takes the change back, so that each stands where it stood again, awake
// or asleep as it was: a reference the file held as text is found where it was at every
// point of the history, not only back at the start.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/model/undo_list.h"

namespace editor {

struct TKeptPosition {
    size_t offset = 0;  // stored column, from where the deleted text started on its first line
    size_t line = 0;    // line of the deleted text (whole lines: the line after them too)
    uint32_t id = 0;    // StickyPositionId
    bool dormantBefore = false;  // asleep before the change, as the undo leaves it
};

namespace kept {
inline void Put(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
inline uint32_t Take(const std::string& in, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}
} // namespace kept

// Kept after the record's own data in S2 (four bytes each of offset, line and number, one
// of state), B their size in bytes: a record of one keystroke stays as small as it was
// without them.
inline void KeepPositions(TUndoRecord& r, const std::vector<TKeptPosition>& positions) {
    const size_t before = r.S2.size();
    for (const TKeptPosition& p : positions) {
        kept::Put(r.S2, static_cast<uint32_t>(p.offset));
        kept::Put(r.S2, static_cast<uint32_t>(p.line));
        kept::Put(r.S2, p.id);
        r.S2 += static_cast<char>(p.dormantBefore ? 1 : 0);
    }
    r.B = static_cast<int32_t>(r.S2.size() - before);
}

// S2 without them.
inline size_t RecordedDataSize(const TUndoRecord& r) {
    const size_t kept = static_cast<size_t>(std::max(r.B, 0));
    return r.S2.size() >= kept ? r.S2.size() - kept : r.S2.size();
}

inline std::vector<TKeptPosition> KeptPositions(const TUndoRecord& r) {
    std::vector<TKeptPosition> positions;
    for (size_t at = RecordedDataSize(r); at + 13 <= r.S2.size(); at += 13)
        positions.push_back({kept::Take(r.S2, at), kept::Take(r.S2, at + 4), kept::Take(r.S2, at + 8), r.S2[at + 12] != 0});
    return positions;
}

} // namespace editor
