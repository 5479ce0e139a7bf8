// Small value types of the text model: points, rectangles, flag sets, option and state
// sets, selection kinds and the numbered change kinds.
#pragma once

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <memory>

namespace editor {

constexpr int MaxInt = INT_MAX;

// A wide value held within int (pixel sums over long lines).
constexpr int ClampToInt(long long v) { return static_cast<int>(v < -MaxInt ? -MaxInt : v > MaxInt ? MaxInt : v); }

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

// Left/Right are columns, Top/Bottom lines; the all-zero rectangle means "none".
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TRect&) const = default;
    bool IsEmpty() const { return *this == TRect{}; }
};

// A set of up to 32 members of an unscoped enum whose values are bit numbers.
template <class E>
class EnumSet {
public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<E> members) {
        for (E m : members) bits_ |= Bit(m);
    }
    static constexpr EnumSet FromBits(uint32_t bits) {
        EnumSet s;
        s.bits_ = bits;
        return s;
    }
    constexpr uint32_t Bits() const { return bits_; }
    constexpr bool Has(E m) const { return (bits_ & Bit(m)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr void Include(E m) { bits_ |= Bit(m); }
    constexpr void Exclude(E m) { bits_ &= ~Bit(m); }
    constexpr void Set(E m, bool on) { on ? Include(m) : Exclude(m); }
    constexpr void Clear() { bits_ = 0; }
    constexpr EnumSet& operator+=(EnumSet o) { bits_ |= o.bits_; return *this; }
    constexpr bool operator==(const EnumSet&) const = default;

private:
    static constexpr uint32_t Bit(E m) { return uint32_t{1} << static_cast<int>(m); }
    uint32_t bits_ = 0;
};

// What changed in a transaction; the notifiers read it.
enum TMemoState {
    msPositionChanged, msEdited, msUndo, msBlockChanged, msInsState, msCountChanged,
    msModifiedChanged, msFoundRectChanged, msObjNameChanged, msNeedInvalidate,
    msParserChanged, msReadOnlyChanged
};
using TMemoStates = EnumSet<TMemoState>;

enum TStringsOption {
    soBackUnindents, soGroupUndo, soBeyondFileEnd, soForceCutCopy, soAutoIndent, soSmartTab,
    soFindTextAtCursor, soCreateBackups, soPersistentBlocks, soOverwriteBlocks, soLimitEOL,
    soUseTabCharacter, soCursorOnTabs, soOptimalFill, soSelectFoundText,
    soExcludeReadOnlyLines, soCursorAlwaysOnTabs, soUsePrevIndent, soRetainColumn,
    soUndoOnlyChanges
};
using TStringsOptions = EnumSet<TStringsOption>;

// soBackUnindents, soGroupUndo, soForceCutCopy, soAutoIndent, soSmartTab,
// soFindTextAtCursor and soOverwriteBlocks.
constexpr uint32_t kDefaultStringsOptions = 635;

enum TSelectionType { stNotSelected, stStreamSel, stBlockSel };
enum TBlockOption { bkStreamSel, bkBlockSel, bkNone, bkBoth };
enum TOutFormatType { ofWindows, ofMac, ofUnix };
enum TWordSelectionType { wsWordOnly, wsWordWithSpace, wsUntilNextWord };

// Flag bits of a line record.
// lfMarksDue: parsed while a line-marks hook was set, and not yet given its marks.
enum TLineFlag {
    lfParsed = 0, lfReadOnly = 1, lfFoldable = 2, lfExpanded = 3, lfCollapsed = 4, lfMarksDue = 5
};

// What a long line's marks hook finds of the marks it last laid on the line: its first
// `Before` and last `After` characters hold the text, colours and marks they had then, only
// moved; `Note` is what the hook left with the line then, to be given back next time. Both
// counts 0: the marks are to be laid anew (those the line holds are stale).
struct TLineMarksKept {
    int Before = 0;
    int After = 0;
    std::shared_ptr<void> Note;
};

// Change kinds: the outermost BeginUpdate decides the kind of a whole transaction; the
// kind goes into every undo record and decides undo grouping.
enum TChangeKind : int {
    ckCaretMove = 2, ckJoinLines = 3, ckBreakLine = 4, ckInsertAtCaret = 5,
    ckDeleteAtCaret = 6, ckBackSpace = 8, ckDeleteLine = 9, ckDeleteToLineStart = 10,
    ckMarkSelStart = 11, ckMarkSelEnd = 12, ckSelectionType = 13, ckExtendSelection = 16,
    ckSelectionRect = 17, ckSelectAll = 18, ckSelectLine = 19, ckCut = 20, ckPaste = 21,
    ckDeleteSelection = 22, ckMoveBlock = 23, ckUpperCaseBlock = 25, ckLowerCaseBlock = 26,
    ckToggleCaseBlock = 27, ckSelectWord = 30, ckSetSelection = 31, ckDeleteWordRight = 33,
    ckDeleteWordLeft = 34, ckLowerCaseWord = 35, ckUpperCaseWord = 36,
    ckReplaceKeepMarks = 38, ckInsertText = 39, ckNewLine = 40, ckOverwriteMode = 41,
    ckMouseSelecting = 43, ckMouseSelected = 44, ckSetBookmark = 45, ckClearBookmark = 46,
    ckResetPositions = 47, ckLoadFromStream = 48, ckModified = 49, ckNotifierRegistered = 50,
    ckCodeTemplate = 51, ckTab = 52, ckRepaintLine = 53, ckReplace = 54, ckSearch = 55,
    ckFileName = 56, ckResetLineStates = 57, ckClear = 58, ckPutLine = 59, ckSetText = 60,
    ckLoaded = 61, ckCapitaliseWord = 62, ckCapitaliseBlock = 64, ckIndentBlock = 65,
    ckUnindentBlock = 66, ckQuoteBlock = 67, ckLineMark = 68, ckCopyBlockToCaret = 69,
    ckReadOnly = 70, ckApplyAttributes = 71, ckImportFormatted = 72, ckLineFlags = 73,
    ckFoldingRebuilt = 74, ckRecordedProperty = 75, ckReplaceInPlace = 76, ckReferenceLiteral = 77,
    ckBreakKind = 78, ckReplaceRunsInLine = 79
};

} // namespace editor
