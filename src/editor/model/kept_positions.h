// Marked positions (sticky_positions.h) that a deletion swallowed, kept in the undo record
// that brings the text back, so that they stand where they stood again: a reference the
// file held as text (intact or not at that moment) is found where it was at every point of
// the history, not only back at the start.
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
    std::string text;   // the text the position marks
    // Asleep before the change (as the undo leaves it) and after it (as the undo finds it):
    // one the deletion swallowed went to sleep with its text.
    bool dormantBefore = false;
    bool dormantAfter = false;
};

// Kept after the record's own data in S2 (four bytes each of offset and line, one of
// length (low six bits) and the two states (bits 7 and 6), the text),
// B their size in bytes: a record of one keystroke stays as small as it was without them.
inline void KeepPositions(TUndoRecord& r, const std::vector<TKeptPosition>& positions) {
    const size_t before = r.S2.size();
    for (const TKeptPosition& p : positions) {
        if (p.text.size() > 63) continue;  // no reference is that long
        for (int i = 0; i < 4; ++i) r.S2 += static_cast<char>((p.offset >> (8 * i)) & 0xFF);
        for (int i = 0; i < 4; ++i) r.S2 += static_cast<char>((p.line >> (8 * i)) & 0xFF);
        r.S2 += static_cast<char>(p.text.size() | (p.dormantBefore ? 0x80 : 0) | (p.dormantAfter ? 0x40 : 0));
        r.S2 += p.text;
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
    for (size_t at = RecordedDataSize(r); at + 9 <= r.S2.size();) {
        TKeptPosition p;
        for (size_t i = 0; i < 4; ++i) {
            p.offset |= static_cast<size_t>(static_cast<unsigned char>(r.S2[at + i])) << (8 * i);
            p.line |= static_cast<size_t>(static_cast<unsigned char>(r.S2[at + 4 + i])) << (8 * i);
        }
        const unsigned char bits = static_cast<unsigned char>(r.S2[at + 8]);
        const size_t length = bits & 0x3F;
        p.dormantBefore = (bits & 0x80) != 0;
        p.dormantAfter = (bits & 0x40) != 0;
        p.text = r.S2.substr(at + 9, length);
        at += 9 + length;
        positions.push_back(std::move(p));
    }
    return positions;
}

} // namespace editor
