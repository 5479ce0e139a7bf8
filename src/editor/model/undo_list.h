// Undo records of the text model and the list that holds them.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "editor/model/line_store.h"

namespace editor {

// Record types and how each is reversed:
// 0 caret record (A line delta, B column delta): MoveCaret(-A, -B)
// 1 text inserted at the caret (A length; X, Y): DeleteAtCaret(A)
// 2 line broken at the caret (X, Y): JoinLines
// 3 line joined at the caret (A kind of the break taken away; X, Y): BreakLine
// 4 characters deleted at the caret (S1 text, S2 attributes; X, Y): InsertAtCaret(S1)
// 5 attribute run replaced (A line, B column, S2 old run)
// 6 position mark (no data): nothing
// 7 text inserted in undo-only-changes mode (A length): DeleteAtCaret(A)
// 8 whole lines put in before line Y (A count): DeleteWholeLines(Y, A)
// 9 whole lines taken out at line Y (A count; Lines their records, moved out of the line
//   store): InsertWholeLines(Y, ...)
// 10 document property saved with the text changed (A before, B after): set back to A
// 11 runs of characters replaced in place by as many (A count; S1 the old characters one
//    run after another, S2 per run its line, stored column and length as three int32):
//    ReplaceInPlace with the old characters
// 12 reference at display column X of line Y made text (A 1) or a stand-in (A 0); S2 the
//    numbers of its marks (StickyPositionId, four bytes each): they sleep (or wake) again
// 14 runs of characters of line Y replaced by others (A count; S1 the old characters one run
//    after another, S2 per run its stored column and length after the change and its old
//    length, as three int32): ReplaceRunsInLine with the old characters
enum TUndoType : uint8_t {
    utCaret = 0, utInsert = 1, utBreak = 2, utJoin = 3, utDelete = 4, utAttributes = 5,
    utPositionMark = 6, utInsertOnlyChanges = 7, utLinesInserted = 8, utLinesDeleted = 9, utProperty = 10,
    utInPlace = 11, utReferenceLiteral = 12, utBreakKind = 13, utLineRuns = 14
};

// The records of whole lines a delete took out, as they stood, with what says which of
// their colours an undo may keep: attribute bytes that are data of their own (Data), or the
// colouring's (Colours) while its reset stamp is still Stamp.
struct TTakenLineRecords {
    TTakenLines Lines;
    bool Data = false;
    bool Colours = false;
    uint64_t Stamp = 0;
};

// The small fields come first and together: one record per keystroke adds up.
struct TUndoFields {
    TUndoType Type = utCaret;
    bool GroupStart = false;  // the first record appended in its transaction
    uint8_t Kind = 0;         // change kind of the transaction (low byte)
    bool Nested = false;      // appended inside BeginUndoGroup/EndUndoGroup
    // The first record written by one undo or redo step: the step ends here, so that
    // redo and undo take back exactly what the step did (the grouping rules, which
    // compare neighbouring records, are not asked again).
    bool StepStart = false;
    // The last record of a redone step: the step is sealed, and a change recorded after
    // it never joins it.
    bool StepEnd = false;
    int32_t A = 0;
    int32_t B = 0;
    int32_t X = 0;            // caret column when recorded
    int32_t Y = 0;            // caret line when recorded
    std::string S1;
    std::string S2;
};

struct TUndoRecord : TUndoFields {
    // Moved in and out rather than copied: a page's delete holds every line record of it.
    std::unique_ptr<TTakenLineRecords> Lines;

    // A copy for comparing records (the grouping rules): the line records stay behind.
    TUndoRecord CopyWithoutLines() const {
        TUndoRecord copy;
        static_cast<TUndoFields&>(copy) = *this;
        return copy;
    }

    bool IsCaretRecord() const { return Type == utCaret || Type == utPositionMark; }
    // A record that changed the text (attribute runs do not count).
    bool IsTextChange() const { return !IsCaretRecord() && Type != utAttributes; }
};

// Invariant: records are in the order they were appended. They are kept in blocks, so
// that a long history never moves as it grows (one record per keystroke adds up), and
// removals free the blocks they empty.
class TUndoList {
public:
    int Count() const { return static_cast<int>(records_.size()); }
    bool Empty() const { return records_.empty(); }
    TUndoRecord& operator[](int i) { return records_[static_cast<size_t>(i)]; }
    const TUndoRecord& operator[](int i) const { return records_[static_cast<size_t>(i)]; }
    TUndoRecord& Last() { return records_.back(); }
    TUndoRecord& Append();
    void RemoveLast();
    // Removes the records 0..last.
    void RemoveFirst(int last);
    void Clear();

private:
    void Shrink();
    std::deque<TUndoRecord> records_;
};

} // namespace editor
