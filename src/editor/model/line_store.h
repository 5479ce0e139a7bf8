// The line store under the text model: one record per line (text plus per-line state)
// in a gap buffer, with a lazily kept table of line-start sums for linear offsets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/memo_types.h"
#include "editor/model/split_vector.h"

namespace editor {

// Rarely used per-line values live apart so that a plain line stays small.
struct TStringItemExtra {
    void* Data = nullptr;
    std::string Annotation;
    std::string FoldCaption;
    bool IsEmpty() const { return Data == nullptr && Annotation.empty() && FoldCaption.empty(); }
};

// The kind of the break that ends a line: lbUsual is the text's usual break (the one a
// new break gets, written as the save decides); the others are a line's own.
enum TLineBreakKind : uint8_t { lbUsual = 0, lbCrLf = 1, lbCr = 2, lbLf = 3 };

// One line. Text has no line break; BreakKind is the kind of the break after it (the
// last line's is never written). Attributes, when not empty, holds one byte per
// character of Text once the line is Parsed.
struct TStringItem {
    std::string Text;
    std::string Attributes;
    int32_t UserValue = 0;
    int32_t EndState = 0;
    int32_t StartState = 0;
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t Ascent = 0;
    uint16_t GutterImages = 0;
    uint16_t FoldLevel = 0;
    uint8_t Flags = 0;
    uint8_t Mark = 0;
    uint8_t BreakKind = lbUsual;  // in the padding before Extra: a line costs no more
    std::unique_ptr<TStringItemExtra> Extra;

    bool HasFlag(TLineFlag f) const { return (Flags >> f) & 1; }
    void SetFlag(TLineFlag f, bool on) {
        Flags = static_cast<uint8_t>(on ? (Flags | (1u << f)) : (Flags & ~(1u << f)));
    }
    // The marks of a line that goes, kept by the line that takes its place: all its gutter
    // images, and its mark and value where this line has none.
    void TakeMarksOf(const TStringItem& from) {
        GutterImages = static_cast<uint16_t>(GutterImages | from.GutterImages);
        if (Mark == 0) Mark = from.Mark;
        if (UserValue == 0) UserValue = from.UserValue;
    }
    void* Data() const { return Extra ? Extra->Data : nullptr; }
    const std::string& Annotation() const;
    const std::string& FoldCaption() const;
    void SetData(void* data);
    void SetAnnotation(std::string value);
    void SetFoldCaption(std::string value);
    // Takes the annotation of another line, leaving that one without.
    void TakeAnnotation(TStringItem& from);

private:
    TStringItemExtra& EnsureExtra();
    void DropEmptyExtra();
};

// Line records taken out of a line store whole.
using TTakenLines = SplitVector<TStringItem>::Taken;

// The string list with line records. Reads outside the range give an empty text or
// nullptr; writing a line's text clears its Parsed flag.
class TDCStringListEx {
public:
    // Rewrites a text read through Get (the model's display tab expansion).
    using TextHook = std::function<void(std::string& text)>;

    TDCStringListEx() = default;
    TDCStringListEx(const TDCStringListEx&) = delete;
    TDCStringListEx& operator=(const TDCStringListEx&) = delete;

    int Count() const { return items_.Size(); }
    // Changes with every change of the lines' texts and never repeats, not even across
    // lists: a copy of the text taken at one stamp is still the text while it is equal.
    uint64_t TextStamp() const { return textStamp_; }
    std::string Get(int index) const;
    std::string RawGet(int index) const;
    // The stored text without a copy (empty outside the range).
    const std::string& RawRef(int index) const;
    void Put(int index, std::string text);
    // The stored text for changing in place; the caller must not keep the reference
    // across other changes. Clears Parsed.
    std::string& MutableText(int index);
    // Said right after MutableText(index): the change leaves the text before stored column
    // `from` and its last `keptAfter` characters as they were. Changes of one line said so
    // one after another, nothing else changed between them, add up (typing along a line).
    void KeepsTextOutside(int index, int from, int keptAfter);
    // The stored columns of line `index` before which its text is as it was at `since`, a
    // stamp this list had; 0 when not known. Lets a reader of a long line keep what it took
    // from the unchanged part.
    int UnchangedBefore(int index, uint64_t since) const;
    // Both: the characters before `from` and the last `keptAfter` are as they were at
    // `since`; false when not known.
    bool UnchangedOutside(int index, uint64_t since, int& from, int& keptAfter) const;
    void Insert(int index, std::string text);
    void Add(std::string text) { Insert(Count(), std::move(text)); }
    void Delete(int index);
    // Deletes lines index..index+count-1 whole (records and all): one move of the gap and
    // one step of the line starts however many lines go.
    void DeleteRange(int index, int count);
    // The same, the records moved out rather than freed (for putting back with InsertItems).
    TTakenLines TakeRange(int index, int count);
    // Puts whole records in before line index (index == Count() appends); Parsed is cleared
    // unless the records bring their colouring (`coloured`).
    void InsertItems(int index, std::vector<TStringItem> items, bool coloured = false);
    // The same for `count` records that `make` fills in place (given the first of them,
    // default made); `make` answers whether they bring their colouring.
    void InsertItems(int index, int count, const std::function<bool(TStringItem* items)>& make);
    // The same for records taken out with TakeRange: `make` is given them in place.
    void InsertItems(int index, TTakenLines&& taken, const std::function<bool(TStringItem* items)>& make);
    // Readies an insertion or deletion at `index` (moving the free room there): for idle
    // moments, as the first line break far from the last edit moves up to every line record.
    // Moves at most `most` records at a time; true once the room is there (or near enough).
    bool KeepRoomAt(int index, int most);
    void Clear();
    // Replaces every line by texts (bulk load).
    void Assign(std::vector<std::string> texts);
    // Replaces every line by ready records (bulk load without a second pass over the
    // lines); reserve LoadRoom(count) records in items so that no copy is made.
    void AssignItems(std::vector<TStringItem> items);
    static size_t LoadGap(size_t count) { return count / 8 + 16; }
    static size_t LoadRoom(size_t count) { return count + LoadGap(count); }

    TStringItem* GetItem(int index);
    const TStringItem* GetItem(int index) const;
    // Calls take(record) for the records of lines index..index+count-1 in order (all must
    // exist): one pass where a call per line would cost more than what it looks at.
    template <class Take>
    void ForEachItem(int index, int count, Take&& take) const {
        for (int i = index; i < index + count; ++i) take(items_[i]);
    }

    // Lines joined with CR LF, without a line break after the last line.
    std::string GetTextStr() const;
    // Some line before the last has a break of its own kind.
    bool HasOwnLineBreaks() const;

    int GetFoldState(int index) const;
    void SetFoldState(int index, int state);

    bool RawRead() const { return rawRead_; }
    void SetRawRead(bool value) { rawRead_ = value; }
    void SetTextHook(TextHook hook) { textHook_ = std::move(hook); }

    // Total stored length of the lines before `line` (0..Count()).
    int64_t LengthBefore(int line) const;
    // The line whose stored text contains the position `chars` of the concatenated
    // stored texts counted as sum-of-lengths plus perBreak per earlier line: the greatest
    // line L with LengthBefore(L) + L * perBreak <= chars (0 when there are no lines).
    int LineOfPosition(int64_t chars, int perBreak) const;

    // A record of which lines changed, for a copy of the text that is to follow the edits
    // by its changed lines only. StartJournal begins it at the present stamp; while it runs,
    // ChangedSince(that stamp) answers how many lines at the start (prefix) and at the end
    // (suffix) are still the very lines that stood there then (same texts, same order) and
    // how many lines there were then. False for any other stamp.
    void StartJournal() const;
    bool ChangedSince(uint64_t stamp, int& prefix, int& suffix, int& countThen) const;
    // The same record for the change of the text model in progress: begun by the model at
    // the start of each outermost change, so that those told of the change learn which
    // lines moved unchanged (the suffix) rather than "from the first changed line on".
    void StartChangeRecord() {
        changeCount_ = changePrefix_ = changeSuffix_ = Count();
    }
    void ChangeRecord(int& prefix, int& suffix, int& countThen) const {
        prefix = changePrefix_;
        suffix = changeSuffix_;
        countThen = changeCount_;
    }

private:
    void InsertItems(int index, int count, const std::function<bool(TStringItem*)>& make, TTakenLines* taken);
    void Invalidate() const;
    // The journal learns of a change of line `index` (kind: 0 changed, 1 inserted before,
    // -1 deleted), before the change is made.
    void Journal(int index, int kind) {
        const int n = Count();
        const int after = std::max(kind == 1 ? n - index : n - 1 - index, 0);
        journalPrefix_ = std::min(journalPrefix_, std::max(index, 0));
        journalSuffix_ = std::min(journalSuffix_, after);
        changePrefix_ = std::min(changePrefix_, std::max(index, 0));
        changeSuffix_ = std::min(changeSuffix_, after);
    }
    // Brings the line-start table up to date with a line handed out by MutableText.
    void Settle() const;
    void Build() const;
    // Entries after `line` become exact up to `line`; the pending delta then starts there.
    void MoveStep(int line) const;
    int64_t StartValue(int line) const {
        return starts_[line] + (line > stepLine_ ? stepDelta_ : 0);
    }

    void Touch();

    // Changes of one line that kept the text before `from`, from stamp `since` to `until`.
    struct TEditTrail {
        int line = -1;
        uint64_t since = 0;
        uint64_t until = 0;
        int from = 0;
        int keptAfter = 0;
    };
    TEditTrail trail_;
    TEditTrail trailBeforeTouch_;
    uint64_t stampBeforeTouch_ = 0;
    int touchedLine_ = -1;  // the line MutableText handed out at the last stamp

    SplitVector<TStringItem> items_;
    uint64_t textStamp_ = 0;
    bool rawRead_ = false;
    TextHook textHook_;
    // Line starts (sum of the stored lengths of the lines before), kept through edits in
    // O(distance between edits) like a partitioned gap buffer. Invariant while built_:
    // starts_ has Count() + 1 entries and, for 0 <= i <= Count(), the sum of the lengths
    // of lines 0..i-1 is starts_[i] + (i > stepLine_ ? stepDelta_ : 0). A line handed out
    // by MutableText (dirtyLine_ >= 0, its length then dirtyLength_) is settled first.
    mutable SplitVector<int64_t> starts_;
    mutable bool built_ = false;
    mutable int stepLine_ = 0;
    mutable int64_t stepDelta_ = 0;
    mutable int dirtyLine_ = -1;
    mutable int64_t dirtyLength_ = 0;
    // Invariant while journalStamp_ != 0: journalPrefix_ + journalSuffix_ is at most the
    // smaller of journalCount_ and Count().
    mutable uint64_t journalStamp_ = 0;
    mutable int journalPrefix_ = 0;
    mutable int journalSuffix_ = 0;
    mutable int journalCount_ = 0;
    // The change record (same invariant against changeCount_).
    int changePrefix_ = 0;
    int changeSuffix_ = 0;
    int changeCount_ = 0;
};

// `text` (the lines of `lines` joined by CR LF, their texts possibly changed since) with
// each break written as its line's kind, lbUsual as `usual` (1 CR LF, 2 CR, 3 LF). A CR
// that an LF break would follow directly is written as CR LF, as a CR and an LF read back
// as one break. A text with another number of breaks gets `usual` throughout.
std::string WithLineBreakKinds(std::string_view text, const TDCStringListEx& lines, int usual);
// The break written after `line` as WithLineBreakKinds writes it; `nextEmpty`: the line
// after it is empty.
std::string_view LineBreakToWrite(const TDCStringListEx& lines, int line, int usual, bool nextEmpty);

} // namespace editor
