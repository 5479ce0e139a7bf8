// The text model of one document (TCustomMemoSource / TMemoSource): lines with per-line
// state, change transactions with one notice per outermost transaction, caret, tracked
// positions, selection, editing primitives, undo, keyboard and block commands, bookmarks,
// hidden lines and the text options. Editor controls show it through TMemoNotifier.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/model/code_templates.h"
#include "editor/model/column_index.h"
#include "editor/model/line_store.h"
#include "editor/model/mark_lists.h"
#include "editor/syntax/memo_colouring.h"
#include "editor/model/memo_types.h"
#include "editor/model/undo_list.h"
#include "foundation/ansi_string.h"

namespace platform {
class CodePage;
}

namespace editor {

class TCustomMemoSource;

// What a view of the model implements: one call per outermost transaction that changed
// something. The model's State, changed range and start line count are readable meanwhile.
class TMemoNotifier {
public:
    virtual ~TMemoNotifier() = default;
    virtual void SourceChanged(TCustomMemoSource& source, int firstLine, int lastLine) = 0;
    // The model is going away; it has already dropped this notifier.
    virtual void SourceFreed(TCustomMemoSource& source) {}
};

// A (column, line) pair. Tracked positions follow edits (AdjustPositions).
struct TPosition {
    int Line = 0;
    int Column = 0;
    bool Tracked = false;
    void Assign(const TPosition& other) { Line = other.Line; Column = other.Column; }
    TPoint Point() const { return {Column, Line}; }
};

using TStrings = std::vector<foundation::AnsiString>;

// String-list view of the selected text: one item per selected line (stream selections
// cut at the start and end, blocks padded to the block width).
class TSelectionStrings {
public:
    explicit TSelectionStrings(TCustomMemoSource& model) : model_(model) {}
    int Count() const;
    foundation::AnsiString Get(int index) const;
    TStrings All() const;
    void Clear();  // deletes the selection
    bool Raw = false;  // read the stored form (tabs kept)

private:
    TCustomMemoSource& model_;
};

// The model's Lines: a string list whose changes go through transactions, keep the
// user's caret and selection, and cannot be undone.
class TExternalStrings {
public:
    explicit TExternalStrings(TCustomMemoSource& model) : model_(model) {}
    int Count() const;
    foundation::AnsiString Get(int index) const;  // display form
    void* GetObject(int index) const;
    void PutObject(int index, void* object);
    void Put(int index, const foundation::AnsiString& text);
    void Insert(int index, const foundation::AnsiString& text);
    void Add(const foundation::AnsiString& text) { Insert(Count(), text); }
    void Delete(int index);
    void Exchange(int, int) {}
    void Clear();
    foundation::AnsiString GetTextStr() const;  // stored form, CR LF between lines
    void SetTextStr(std::string_view text);
    void SetTextStr(std::string&& text);
    void SetTextStr(const char* text) { SetTextStr(std::string_view(text)); }
    void SetTextStr(const std::string& text) { SetTextStr(std::string_view(text)); }
    // Appends the text of one line's bytes (without its line break) to its second argument.
    using LineDecoder = std::function<void(std::string_view bytes, std::string& text)>;
    // SetTextStr of the decoded bytes, for a decoding that keeps every line break where it
    // is and makes none: each line is decoded straight into its record, with no decoded
    // copy of the whole text.
    void SetTextFromBytes(std::string_view bytes, const LineDecoder& decode);
    void LoadFromStream(std::istream& stream);
    void SaveToStream(std::ostream& stream) const;
    void Assign(const TStrings& source);
    // The string list's update bracket: the outermost pair is one transaction.
    void BeginUpdate();
    void EndUpdate();

private:
    void SetUpdateState(bool updating);
    void ClearInTransaction();
    TCustomMemoSource& model_;
    int updateCount_ = 0;
};

class TCustomMemoSource {
public:
    TCustomMemoSource();
    virtual ~TCustomMemoSource();
    TCustomMemoSource(const TCustomMemoSource&) = delete;
    TCustomMemoSource& operator=(const TCustomMemoSource&) = delete;

    // ---- transactions and notification
    void BeginUpdate(int kind);
    virtual void EndUpdate();
    void BeginExternalUpdate(int kind);
    void RefreshSavedSelection();
    void LinesChanged(int first, int last);
    void ExtendChangedRange(int first, int last);
    TMemoStates State;
    int FirstChangedLine() const { return firstChanged_; }
    int LastChangedLine() const { return lastChanged_; }
    // When the change in progress (or just ended) touched one line only, by the editing
    // primitives, the display column from which that line looks different (its text, or
    // its colours: a keyword or URL reaching into the edit); -1 when that is not known.
    int ChangedFromColumn() const;
    int LineCountAtStart() const { return startLineCount_; }
    // The break most lines ended with when the whole text was last set (1 CR LF, 2 CR,
    // 3 LF; 0 without breaks): the lines whose BreakKind is lbUsual had it then.
    int LoadedLineBreak() const { return loadedBreak_; }
    // While a change runs and during its notice: how many lines at the start (head) and at
    // the end (tail) of the text are the very lines that stood there when it began, their
    // texts unchanged; the tail moved by the change of the line count.
    void UnchangedEnds(int& head, int& tail) const {
        int countThen = 0;
        store_.ChangeRecord(head, tail, countThen);
    }
    int UpdateDepth() const { return depth_; }
    int ChangeKind() const { return changeKind_; }
    bool PositionJump() const { return positionJump_; }
    void RegisterNotifier(TMemoNotifier* notifier, bool notify);
    void UnRegisterNotifier(TMemoNotifier* notifier);
    virtual void NotifyChange(int first, int last);
    // The component-free notification: the active memo or a notifier is going away.
    void Notification(TMemoNotifier* component);
    TMemoNotifier* ActiveMemo = nullptr;

    // ---- Modified
    bool Modified() const { return modified_; }
    void SetModified(bool value);
    void ChangeModified(bool value) { SetModifiedState(value, true); }
    void SetModifiedState(bool value, bool inTransaction);

    // ---- lines and line state
    int GetLineCount() const { return store_.Count(); }
    TStringItem* GetLineItem(int index) { return store_.GetItem(index); }
    const TStringItem* GetLineItem(int index) const { return store_.GetItem(index); }
    virtual TDCStringListEx& GetLineList() { return store_; }
    const TDCStringListEx& LineStore() const { return store_; }
    TExternalStrings& Lines() { return lines_; }
    const TExternalStrings& Lines() const { return lines_; }
    int GetLineMark(int index) const;
    void SetLineMark(int index, int value);
    virtual void SetTemporaryLineMark(int index, int value);
    virtual void RestoreTemporaryLineMark();
    void InvalidateLine(int index);
    void TransferLineMarks(int from, int to);
    void MoveLineMarks(int from, int to);
    bool LineMarkTrackingOff = false;

    // ---- longest line
    void TrackLongestLine(bool on);
    void RecalcLongestLine();
    int GetLineDisplayLength(int line);
    int LongestLineLength() const { return longestLength_; }
    int LongestLineIndex() const { return longestIndex_; }

    // ---- file name, life cycle, colouring states
    const foundation::AnsiString& FileName() const { return fileName_; }
    virtual bool SetFileName(const foundation::AnsiString& name);
    virtual bool AllowMessage() { return true; }
    void Clear();
    void ResetLineStates();
    // The marks hook changed (live spelling on or off, its words): the lines keep their colours
    // and lose their marks, each coloured line gets them anew when it is read.
    void LineMarksChanged();
    void Loaded();
    TRect FoundRect() const { return foundRect_; }
    TRect PreviousFoundRect() const { return prevFoundRect_; }
    void SetFoundRect(const TRect& rect) { foundRect_ = rect; }
    // Hooks of the active editor control.
    std::function<void(TCustomMemoSource&, int line, TStringItem& item)> LineMeasureHook;
    std::function<void(TCustomMemoSource&, int& lineDelta, int& columnDelta)> VerticalMoveHook;
    std::function<void(TCustomMemoSource&, int line, const std::string& text, std::string& attributes)> LineParsedHook;
    // Marks only a reader of a line's colouring needs (live spelling): given to a parsed line
    // when its attributes are read (GetLineAttributes, EnsureLineMarks from painting), not to
    // every line a parse passes on its way to a far one (the caret at the end of the page).
    // `kept`: nullptr for a line coloured afresh, without marks; for a long line, what is
    // left of the hook's last marks on it (see TLineMarksKept).
    using TLineMarks = std::function<void(TCustomMemoSource&, int line, const std::string& text,
                                          std::string& attributes, TLineMarksKept* kept)>;
    TLineMarks LineMarksHook;
    // Hooks of the document that owns the text. A reference "&#N;" naming a character
    // outside the code page is that character, deleted whole, unless the document holds
    // it as literal text (the file had it written out, or it was typed out).
    std::function<bool(const TCustomMemoSource&, int line, int column)> LiteralReferenceHook;
    // Told when typing completed such a reference (its '&' at line, column).
    std::function<void(TCustomMemoSource&, int line, int column)> ReferenceTypedHook;
    // Told when a command put the character itself where such a text reference stands
    // (its '&' at line, column): the reference is a stand-in from then on.
    std::function<void(TCustomMemoSource&, int line, int column)> ReferenceDroppedHook;
    // Called after each Undo step, for what the document keeps beside the text.
    std::function<void(TCustomMemoSource&)> UndoneHook;
    // Sets the property of the document that ChangeRecordedProperty changes.
    std::function<void(TCustomMemoSource&, int value)> RecordedPropertyHook;
    // A property the save writes with the text (the line-end kind chosen) changed from
    // `from` to `to` as a change of the text: it marks the text modified and Undo takes it
    // back through RecordedPropertyHook.
    void ChangeRecordedProperty(int from, int to);
    // The reference at (line, column) made text (`literal`) or a stand-in through the hooks
    // above, as a change of the text that Undo takes back: the characters stay, what the
    // save writes for them changes.
    void SetReferenceLiteral(int line, int column, bool literal);
    // The break after `line` made of `kind` (TLineBreakKind) as a change of the text that
    // Undo takes back and Redo puts again: the text stays, what the save writes changes.
    void SetLineBreakKind(int line, uint8_t kind);
    // After a command made the characters on either side of stored column `column` of
    // `line` meet (a deletion, a join, either end of a paste): a reference that now runs
    // across that point was made of the text around it, so it is text, as one a typed
    // character completes; recorded as SetReferenceLiteral records it.
    void KeepReferenceMadeAt(int line, int column);
    bool IsLiteralReferenceAt(int line, int column) const {
        return LiteralReferenceHook && LiteralReferenceHook(*this, line, column);
    }
    bool VerticalMoveQuery() const { return verticalMoveQuery_; }
    bool AbsoluteMove() const { return absoluteMove_; }
    bool FoldCaptionsOn = false;
    // The document's title for export and printing.
    foundation::AnsiString ObjectName;

    // ---- colouring: one per model, shared by every control showing it. Lines are
    // parsed lazily; an edit re-colours only until the line states agree again.
    TSimpleParser* SyntaxParser() const { return colouring_.SyntaxParser(); }
    void SetSyntaxParser(TSimpleParser* parser) { colouring_.SetSyntaxParser(parser); }
    TMemoColouring& Colouring() { return colouring_; }
    const TMemoColouring& Colouring() const { return colouring_; }
    bool TrackBrackets() const { return colouring_.TrackBrackets(); }
    void SetTrackBrackets(bool on) { colouring_.SetTrackBrackets(on); }
    int InitialParserState() const { return colouring_.InitialParserState; }
    void SetInitialParserState(int state) { colouring_.InitialParserState = state; }
    int ContinueAttribute() const { return colouring_.ContinueAttribute; }
    void SetContinueAttribute(int attribute) { colouring_.ContinueAttribute = attribute; }
    int ParsedUpTo() const { return colouring_.ParsedUpTo(); }
    int LastParseResult() const { return colouring_.LastParseResult(); }
    int ParseLines(int first, int last, bool force) { return colouring_.ParseLines(first, last, force); }
    int ParseUpTo(int line, bool force) { return colouring_.ParseUpTo(line, force); }
    bool ReparseLine(int line);
    // For a change that edits many places (a whole page put back, its undo): from now until
    // the outermost change ends, the lines it edits are not coloured at each edit but left
    // uncoloured, to be coloured when next read or shown (or by the colouring ahead); the
    // bracket lists are built once at its end and every line from the first edited one on
    // counts as changed. Outside a change, or where the colours are the text's own data
    // (an attribute parser), nothing changes.
    void DeferColouring();
    bool ParserKeepsAttributes() const { return colouring_.ParserKeepsAttributes(); }
    // A line's attributes with its marks (LineMarksHook).
    const std::string& GetLineAttributes(int line);
    std::string GetExpandedLineAttributes(int line);
    // The parsed lines of first..last still waiting for their marks get them.
    void EnsureLineMarks(int first, int last);
    int GetAttributeAt(TPoint position) { return colouring_.GetAttributeAt(position); }
    char GetBracketAtCaret(TPoint& position) { return colouring_.GetBracketAtCaret(position); }
    bool FindClosingBracket(char bracket, bool moveCaret, TPoint& position) {
        return colouring_.FindClosingBracket(bracket, moveCaret, position);
    }
    bool FindOpeningBracket(char bracket, bool moveCaret, TPoint& position) {
        return colouring_.FindOpeningBracket(bracket, moveCaret, position);
    }
    void JumpToClosingBracket() { colouring_.JumpToClosingBracket(); }
    void JumpToOpeningBracket() { colouring_.JumpToOpeningBracket(); }
    void JumpToMatchingBracket() { colouring_.JumpToMatchingBracket(); }
    // Called for every parsed line; the line-parsed hook (live spelling) marks it.
    virtual void DoLineParsed(int line, const std::string& text, std::string& attributes);
    // Attribute mode: replaces the attribute bytes of `line` from the stored position on
    // (the string grows to hold them), recorded for undo.
    void ReplaceAttributes(int line, int position, const std::string& bytes);
    // True while formatted text is being imported (views skip scroll-bar and caret updates).
    bool Importing = false;

    // ---- tabs, display form, loading and saving
    int GetTabStop(int n) const;
    int GetLastTabInterval() const;
    int NextTabStop(int column) const;  // the first stop > column
    int StoredToDisplayColumn(std::string_view text, int count) const;
    int DisplayToStoredColumn(std::string_view text, int column) const;
    int DisplayLength(std::string_view text) const { return StoredToDisplayColumn(text, static_cast<int>(text.size())); }
    // The column index of stored line `line` (an empty one outside the text), kept until the
    // text or the tab stops change: for questions about column after column of one line
    // that come one call at a time (the document's references held as text). The reference
    // lasts until the next call.
    const TColumnIndex& LineColumns(int line) const;
    // The display length of stored line `line`. A long line's comes from its column index,
    // kept until the text changes: painting, the caret and the scroll range ask it again and
    // again, and each answer scanned the whole line.
    int LineDisplayLength(int line) const;
    // DisplayToStoredColumn of stored line `line`; a long line's answer comes from its column
    // index, for questions asked column after column (each painted run of the line).
    int LineDisplayToStored(int line, int column) const;
    // StoredToDisplayColumn of stored line `line`, the same way.
    int LineStoredToDisplay(int line, int count) const;
    // Lines at least this long are measured through their column index.
    static constexpr size_t kIndexedLineLength = 4096;
    std::string DisplayForm(std::string_view text) const;
    // The display form of a line without a copy when it holds no tab (empty outside the
    // text). The reference lasts until the next call or the next change of the text.
    const std::string& DisplayRef(int line) const;
    // A line as it is put in: its tabs blanks when tabs are not kept.
    std::string StoreForm(std::string_view text) const;
    // While one lives, text put in keeps its tabs whatever soUseTabCharacter says: a command
    // putting back a text it rewrote changes no tab of the page (the setting is the Tab key's).
    class TTabsKept {
    public:
        explicit TTabsKept(TCustomMemoSource& model) : model_(model) { ++model_.tabsKept_; }
        ~TTabsKept() { --model_.tabsKept_; }
        TTabsKept(const TTabsKept&) = delete;
        TTabsKept& operator=(const TTabsKept&) = delete;

    private:
        TCustomMemoSource& model_;
    };
    void GetDisplayLine(int line, bool withSymbols, char spaceSymbol, char tabSymbol, std::string& text) const;
    virtual void LoadFromFile(const std::string& fileName);
    virtual void SaveToFile(const std::string& fileName);
    void LoadFromStream(std::istream& stream);
    // The bytes SaveToFile writes.
    foundation::AnsiString SavedText() const;
    virtual void GetBackupName(const std::string& fileName, std::string& backupName);
    void GetTextLines(TStrings& strings, bool selectionOnly);
    bool Loading() const { return loading_; }

    // ---- caret, tracked positions, selection
    int GetCaretColumn() const { return caret_.Column; }
    int GetCaretLine() const { return caret_.Line; }
    TPoint GetCaretPoint() const { return caret_.Point(); }
    TPosition* CopyPosition(const TPosition& position);
    TPosition* CopyCaret() { return CopyPosition(caret_); }
    void RestoreCaret(TPosition* copy);
    void FreePosition(TPosition* position);
    void FreePositions(const std::vector<TPosition*>& positions);
    // `columnMap`, when given, takes a column of the caret line after the caret to its
    // new column (kinds 1 and 4 on a line whose tabs absorb or release width).
    void AdjustPositions(int editKind, int amount, const std::function<int(int)>& columnMap = {});
    void ResetPositions();
    TSelectionType SelectionType() const { return selKind_; }
    TRect GetSelectionRect() const;
    void SetSelectionRect(const TRect& rect);
    void SetSelection(TSelectionType kind, int startColumn, int startLine, int endColumn, int endLine);
    void SetSelectionType(TSelectionType kind);
    void ClearSelection() { SetSelectionType(stNotSelected); }
    virtual void AdjustSelectionType(TSelectionType& kind);
    bool HasSelection() const { return selKind_ != stNotSelected; }
    bool IsSelectionEmpty(TSelectionType kind) const;
    bool IsAtSelectionEdge(int column, int line) const;
    void GetSelectionColumns(int line, int& first, int& last) const;
    bool IsInSelection(int column, int line) const;
    TPoint PosToSelectionPos(TPoint p) const;
    TPoint SelectionPosToPos(TPoint p) const;
    TSelectionStrings& SelectionView() { return selectionView_; }
    TBlockOption BlockOption() const { return blockOption_; }
    void SetBlockOption(TBlockOption value);
    int SelectionKeeping = 0;  // while > 0 a caret move keeps a non-persistent selection

    void ExtendSelection(TSelectionType kind, void (TCustomMemoSource::*move)());
    void SelectCharLeft(), SelectCharRight(), SelectLineUp(), SelectLineDown(), SelectWordLeft(),
        SelectWordRight(), SelectToLineStart(), SelectToLineEnd(), SelectToTextStart(), SelectToTextEnd();
    void BlockSelectCharLeft(), BlockSelectCharRight(), BlockSelectLineUp(), BlockSelectLineDown(),
        BlockSelectWordLeft(), BlockSelectWordRight(), BlockSelectToLineStart(), BlockSelectToLineEnd(),
        BlockSelectToTextStart(), BlockSelectToTextEnd();
    void StartStreamSelection();
    void StartBlockSelection();
    void MarkSelectionStart();
    void MarkSelectionEnd();
    void SelectAll();
    void SelectLine();
    void JumpToSelectionStart();
    void JumpToSelectionEnd();
    void SelectWordEx(TWordSelectionType type);
    void SelectWord() { SelectWordEx(wsWordOnly); }
    void SelectWordAtCaret();

    // ---- words
    bool IsDelimiter(std::string_view text, int position) const;  // 1-based position
    // Whether c ends a word; with Ctrl held '!' and '?' do and '$' does not. The first form
    // asks the keyboard; a scan over many characters asks once and passes the answer.
    bool IsWordBreak(char c) const;
    bool IsWordBreak(char c, bool ctrl) const;
    bool FindWordBounds(int column, int line, int& wordStart, int& wordEnd, TWordSelectionType type) const;
    foundation::AnsiString GetWordAt(int column, int line) const;
    foundation::AnsiString GetWordAtCaret() const { return GetWordAt(caret_.Column, caret_.Line); }
    static bool IsWordChar(char c);

    // ---- editing primitives and caret movement
    virtual void MoveCaret(int lineDelta, int columnDelta);
    void SetCaretPos(int column, int line);
    void SetCaretPoint(TPoint p) { SetCaretPos(p.X, p.Y); }
    void SetCaretColumn(int column) { SetCaretPos(column, caret_.Line); }
    void SetCaretLine(int line) { SetCaretPos(caret_.Column, line); }
    virtual bool InsertAtCaret(const std::string& text);
    int InsertColoured(const std::string& text, const std::string& attributes);
    int LastInsertLength() const { return lastInsertLength_; }
    virtual void DeleteAtCaret(int count);
    virtual void BreakLine();
    void InsertLineBreak();
    virtual void JoinLines();
    // Whole lines with their breaks, as one edit, one undo record and one adjustment of
    // the tracked positions however many lines: lines line..line+count-1 go (a line must
    // follow them; false, nothing done, when one of them may not be written), and lines
    // go in before line `line` (which must exist). The caret ends at (0, line). Lines put
    // back `coloured` keep their Parsed flags and states (the colouring kept aside).
    bool DeleteWholeLines(int line, int count);
    void InsertWholeLines(int line, std::vector<TStringItem> items, bool coloured = false);
    // The same for `count` lines that `make` writes in place (given the first record),
    // answering whether they come coloured.
    void InsertWholeLines(int line, int count, const std::function<bool(TStringItem* items)>& make);
    // The same for the records a delete took out (an undo's), given to `make` in place.
    void InsertWholeLines(int line, TTakenLines&& taken, const std::function<bool(TStringItem* items)>& make);
    // Runs of characters replaced by as many others, as one edit and one undo record
    // however many: nothing moves, so tracked positions, marks and breaks stay, and the
    // changed lines are coloured again when next shown. A run holds no tab or line break
    // (old or new) and lies inside its line; false, nothing done, when a run does not
    // fit or its line may not be written. The caret ends after the first run.
    struct TInPlaceRun {
        int Line = 0;
        int Column = 0;  // stored
        std::string Text;
    };
    bool ReplaceInPlace(const std::vector<TInPlaceRun>& runs);
    // Runs of characters of one line replaced by others of any length, as one edit and one
    // undo record however many: the line is made once and coloured once (a page of one long
    // line may take tens of thousands of replacements). No run's new text holds a tab (but
    // for undo and redo) or a line break; the runs ascend, apart, inside the line (stored
    // columns; positions and marks move in display columns). Tracked positions after a run move with the
    // text, those in its old text end at its start, a marked position on the first character
    // after a run stays on it. False, nothing done, when a run does not fit, the line may not
    // be written, the parser keeps attribute data, or a reference stands in or just before a
    // run or in its new text, or a marked position in or right after its old text (those go
    // by DeleteAtCaret and InsertAtCaret, which keep what undo needs of them). `replay`: the
    // undo or redo of such a change, which never refuses. The caret ends after the first run.
    struct TLineRun {
        int Column = 0;  // stored
        int Length = 0;  // of the old text
        std::string Text;
    };
    bool ReplaceRunsInLine(int line, const std::vector<TLineRun>& runs, bool replay = false);
    void LeaveLine(bool flag);
    bool IsLineWritable(int line) const;
    void CaretUp(), CaretDown(), CaretLeft(), CaretRight(), SkipTabLeft(), SkipTabRight(),
        JumpToLineStart(), JumpToLineEnd(), JumpToTextStart(), JumpToTextEnd(), WordLeft(), WordRight();

    // ---- undo and redo
    TUndoRecord* AddUndoRecord(TUndoType type);
    void BeginUndoGroup();
    void EndUndoGroup();
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void ClearUndo();
    void ClearRedo();
    void TrimUndoList();
    int LastChangeRecordIndex(int limit) const;
    bool HasChangesSinceSave() const;
    const TUndoList& UndoList() const { return *target_; }
    const TUndoList& RedoList() const { return *source_; }
    bool AllowUndo() const { return allowUndo_; }
    void SetAllowUndo(bool value);
    int UndoLimit() const { return undoLimit_; }
    void SetUndoLimit(int value);

    // ---- keyboard editing commands
    void BackSpace();
    void DeleteChar();
    void DeleteLine();
    void DeleteToLineStart();
    void DeleteToLineEnd();
    void DeleteWordRight();
    void DeleteToNextWord();
    void DeleteWordLeft();
    virtual void NewLine();
    void Tab();
    void BackTab();
    void IndentBlock();
    void UnindentBlock();
    static bool GetOverwriteMode();
    void SetOverwriteMode(bool value);
    void ToggleOverwriteMode() { SetOverwriteMode(!GetOverwriteMode()); }
    bool DeleteSelectionIfOverwrite();
    int GetSmartTabColumn(int stopIndex, int column, int line);
    int GetFirstNonBlankAfter(int line, int column) const;
    std::string IndentText;

    // ---- block operations, insertion, clipboard
    void DeleteSelection();
    void InsertText(const std::string& text);
    void InsertStrings(const TStrings& strings, bool asBlock);
    void InsertLines(const TStrings& lines, const TStrings* attributeLines, bool asBlock);
    void TransformBlock(int kind, bool keepCaret, const std::function<void(std::string&)>& lineProc);
    void SelectAndDo(int kind, bool keepCaret, void (TCustomMemoSource::*select)(),
                     void (TCustomMemoSource::*action)());
    void UpperCaseBlock(), LowerCaseBlock(), ToggleCaseBlock(), CapitaliseBlock(), QuoteBlock();
    void LowerCaseWord(), UpperCaseWord(), CapitaliseWord();
    void InsertGuid();
    void CopyBlockToCaret();
    bool MoveOrCopyBlock(bool move);
    bool MoveBlock() { return MoveOrCopyBlock(true); }
    bool CopyBlock() { return MoveOrCopyBlock(false); }
    virtual void CopyToClipboard();
    virtual void CutToClipboard();
    virtual void PasteFromClipboard();
    virtual void DoPasteFromClipboard(TStrings& strings);
    static bool ClipboardHasText();
    static void ReadClipboardLines(TStrings& strings);
    void SaveSelectionToStream(std::ostream& stream);
    void InsertFromStream(std::istream& stream, bool asBlock);

    // ---- bookmarks, hidden lines, line flags
    void SetBookmark(int key, TPoint position);
    void ClearBookmark(int key);
    bool GetBookmark(int key, TPoint& position) const;
    void GotoBookmark(int key);
    void ToggleBookmark(int key);
    void SetBookmarkAtCaret(int key) { SetBookmark(key, GetCaretPoint()); }
    int GetBookmarkAtLine(int line) const;
    int FindBookmarkInRange(int line, int fromColumn, int toColumn) const;
    void ListBookmarksInRange(int line, int fromColumn, int toColumn, std::vector<const TMemoBookMark*>& list) const;
    const TMemoBookMarkList& Bookmarks() const { return bookmarks_; }
    bool IsLineVisible(int line) const { return !hidden_.Contains(line); }
    int TextToVisibleLine(int line) const { return line - hidden_.CountUpTo(line); }
    int VisibleToTextLine(int visibleLine) const { return hidden_.VisibleToText(visibleLine); }
    void ClearHiddenLines() { hidden_.Clear(); }
    TVisibleLinesList& HiddenLines() { return hidden_; }
    bool IsLineReadOnly(int line) const;
    bool IsLineOutsideRegion(int line) const;
    bool HasGutterImage(int line, int image) const;
    int GetFoldState(int line) const { return store_.GetFoldState(line); }
    void SetFoldState(int line, int state);
    bool SetLineFlag(int line, int lastLine, bool value, int bit);
    void SetLineInsideRegion(int line, bool inside);
    void ExpandCollapsedAbove(int line);
    bool GetRawRead() const { return store_.RawRead(); }
    void SetRawRead(bool value) { store_.SetRawRead(value); }
#define VORLAN_BOOKMARK_COMMANDS(n) \
    void ToggleBookmark##n() { ToggleBookmark(n); } \
    void GotoBookmark##n() { GotoBookmark(n); }
    VORLAN_BOOKMARK_COMMANDS(1) VORLAN_BOOKMARK_COMMANDS(2) VORLAN_BOOKMARK_COMMANDS(3)
    VORLAN_BOOKMARK_COMMANDS(4) VORLAN_BOOKMARK_COMMANDS(5) VORLAN_BOOKMARK_COMMANDS(6)
    VORLAN_BOOKMARK_COMMANDS(7) VORLAN_BOOKMARK_COMMANDS(8) VORLAN_BOOKMARK_COMMANDS(9)
    VORLAN_BOOKMARK_COMMANDS(10)
#undef VORLAN_BOOKMARK_COMMANDS

    // ---- search commands (the application's own dialog does the searching)
    void ToggleCaseSensitive();
    void ToggleRegularExpr();
    virtual void ShowSearchDialog() {}
    virtual void ShowReplaceDialog() {}
    virtual bool FindNext() { return false; }
    virtual bool ReplaceNext() { return false; }
    virtual bool SearchAgain() { return false; }
    void NoOperation() {}
    void NoOperation2() {}

    // ---- properties and options
    TStringsOptions Options() const { return options_; }
    void SetOptions(TStringsOptions value);
    bool HasOption(TStringsOption o) const { return options_.Has(o); }
    const std::string& TabStops() const { return tabStopsText_; }
    void SetTabStops(const std::string& value);
    const std::string& Delimeters() const { return delimeters_; }
    void SetDelimeters(const std::string& value);
    int BlockIndent() const { return blockIndent_; }
    void SetBlockIndent(int value) { blockIndent_ = value < 0 ? 0 : value; }
    int SpacesInTab() const { return spacesInTab_; }
    void SetSpacesInTab(int value) { spacesInTab_ = (value <= 0 || value > 10) ? 8 : value; }
    bool ReadOnly() const { return readOnly_; }
    virtual bool GetReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    bool HighlightUrls() const { return colouring_.HighlightUrls(); }
    void SetHighlightUrls(bool value);
    bool HoldSyntaxPaint = false;
    TOutFormatType OutFormat = ofWindows;
    bool KeepTrailingBlanks = false;
    bool UseGlobalOptions() const { return useGlobalOptions_; }
    virtual void SetUseGlobalOptions(bool value);
    void ApplyGlobalOptions();
    int Tag = 0;  // the component tag: non-zero keeps undo when soUndoOnlyChanges changes
    std::string Version = "6.4";

    // ---- code templates
    TMemoCodeTemplates& CodeTemplates() { return templates_; }
    void SetCodeTemplates(const TMemoCodeTemplates& value) { templates_ = value; }
    const std::string& TemplatesType() const { return templatesType_; }
    void SetTemplatesType(const std::string& value);
    void FindTemplates(const TMemoCodeTemplates& collection, std::vector<int>& list,
                       const std::string& typed, bool& exact) const;
    int ListTemplates(const TMemoCodeTemplates& collection, std::vector<TemplateEntry>& strings,
                      const std::string& typed) const;

    // ---- events
    std::function<void(TCustomMemoSource&, const std::string& fileName, std::string& backupName)> OnGetBackupName;
    std::function<void(TCustomMemoSource&, TSelectionType& selType)> OnGetSelectionType;
    std::function<void(TCustomMemoSource&, const std::string& error, bool& handled)> OnSearchException;
    std::function<void(TCustomMemoSource&, TStrings& strings)> OnPasteFromClipboard;
    std::function<void(TCustomMemoSource&, void* dialog)> OnCreateDialog;

    // Every live model, in creation order (the global text options broadcast to it).
    static const std::vector<TCustomMemoSource*>& MemoSourceList();

protected:
    void InsertWholeLines(int line, int count, const std::function<bool(TStringItem*)>& make, TTakenLines* taken);
    friend class TExternalStrings;
    friend class TSelectionStrings;
    friend class TMemoTransaction;

    TStringItem& Item(int line) { return *store_.GetItem(line); }
    bool LineHasTab(int line) const;
    void SelectionAdjust(const TPosition& position, bool& allowColumn, bool& allowLine) const;
    void MarkBlockChanged(bool kindUnchanged);
    void DoDeleteAtCaret(int count);
    void LoadWhole(const std::function<void()>& fill);
    void ApplyFoldState(int line);
    void ExpandIfCollapsed(int line);
    bool ContinueUndoGroup(const TUndoRecord& p, int sourceIndex, bool changeSeen, const TUndoRecord& lastChange, int kind) const;
    bool FindPreviousChange(const TUndoList& list, int index, int kind, TUndoRecord& found) const;
    bool CanMergeRecords(const TUndoRecord& c, const TUndoRecord& r, int kind) const;
    std::string GetRecordText(const TUndoRecord& r) const;
    void ReplayRecord(const TUndoRecord& p);
    // Undo of SetReferenceLiteral: the marks a utReferenceLiteral record names woken or put
    // to sleep.
    void WakeMarkedPositions(const TUndoRecord& record, bool wake);
    void ExchangeUndoLists();
    void InsertLinesAsBlock(const TStrings& lines, bool asBlock);
    // Takes the lines by value: a caller that owns them moves them into the text.
    void InsertLinesAsStream(TStrings lines);
    void DeleteSelectionInner();
    // Line `line` changed from display length `oldLength` to its present one, the text
    // stamp having been `stampBefore`; `endStateChanged` when lines below were coloured anew.
    void UpdateLongestAfterInsert(int line, bool endStateChanged, int oldLength, uint64_t stampBefore);
    // The same for one line changed in place by any edit; false when the line counts no
    // longer describe the text (the caller then counts anew).
    bool UpdateLongestForLine(int line, int oldLength, uint64_t stampBefore);
    // The line counts describe the text of that stamp and line count.
    bool CountsDescribe(uint64_t stamp, int lineCount) const;
    // The counts and the longest line after `oldCount` lines from `first` on became the
    // `newCount` lines there now; without `longestKept` the longest line is not taken to
    // have followed the edit, and is found from the counts.
    void SpliceLineLengths(int first, int oldCount, int newCount, bool longestKept);
    // At the end of a change: brings counts that described the text at its start up to its
    // text by the lines it replaced; false when they did not describe it.
    bool CatchUpLineLengths();
    static void SetClipboardBlockFlag(bool value);

    TDCStringListEx store_;
    mutable std::string displayScratch_;
    // LineColumns of one line, valid while the text stamp and the tab stops are those noted.
    struct TLineColumnsCache {
        int line = -1;
        uint64_t stamp = 0;
        std::vector<int> stops;
        std::optional<TColumnIndex> index;
    };
    mutable TLineColumnsCache lineColumns_;
    TExternalStrings lines_{*this};
    TSelectionStrings selectionView_{*this};

    // Transaction state: valid while depth_ > 0.
    int depth_ = 0;
    int changeKind_ = 0;
    int startLineCount_ = 0;
    uint64_t changeStartStamp_ = 0;  // the text's stamp when the change in progress began
    bool recounting_ = false;
    int firstChanged_ = MaxInt;
    int lastChanged_ = -MaxInt;
    // The one line the primitives edited in this change, and the first stored offset
    // that differs; editPartial_ false once anything else changed.
    int editLine_ = -1;
    int editFrom_ = MaxInt;
    bool editPartial_ = true;
    void NoteLineEdit(int line, int storedFrom);
    // DeferColouring's state: on for the rest of the change, the first line left uncoloured.
    bool deferColouring_ = false;
    int deferredFrom_ = MaxInt;
    bool startModified_ = false;
    TPosition startCaret_;
    TPosition startSelStart_, startSelEnd_;
    TSelectionType startSelKind_ = stNotSelected;
    bool selectionSaved_ = false;
    TSelectionType savedSelKind_ = stNotSelected;
    TPosition* savedSelStart_ = nullptr;
    TPosition* savedSelEnd_ = nullptr;
    TPosition* savedCaret_ = nullptr;
    bool positionJump_ = false;
    bool absoluteMove_ = false;
    bool verticalMoveQuery_ = false;
    bool destroying_ = false;
    int pendingTempMark_ = 0;  // line + 1 of the temporary mark, 0 = none
    uint8_t rememberedMark_ = 0;

    std::vector<TMemoNotifier*> notifiers_;

    TPosition caret_;
    TPosition selStart_{0, 0, true};
    TPosition selEnd_{0, 0, true};
    TSelectionType selKind_ = stNotSelected;
    // Invariant: every element is owned by this model and tracked (follows edits).
    std::vector<std::unique_ptr<TPosition>> copies_;
    TBlockOption blockOption_ = bkBoth;

    bool modified_ = false;
    bool forcedModified_ = false;
    int savedUndoIndex_ = -1;
    int savedRedoIndex_ = -1;
    bool readOnly_ = false;

    // Undo: target_ receives new records, source_ is the other list; Undo exchanges them.
    TUndoList listA_, listB_;
    TUndoList* target_ = &listA_;
    TUndoList* source_ = &listB_;
    bool undoing_ = false;
    uint8_t nextBreakKind_ = lbUsual;  // the kind the next BreakLine gives its break
    uint8_t loadedBreak_ = 0;
    bool groupStart_ = false;
    bool stepStart_ = false;  // the next record starts a replayed step
    int undoNesting_ = 0;
    bool noCaretRecords_ = false;
    bool allowUndo_ = true;
    int undoLimit_ = 0;

    TStringsOptions options_ = TStringsOptions::FromBits(kDefaultStringsOptions);
    std::vector<int> tabStopList_{8, 16};  // 0-based columns of "9,17"
    std::string tabStopsText_ = "9,17";
    std::string delimeters_;
    std::bitset<256> delimiterSet_;
    int spacesInTab_ = 8;
    int blockIndent_ = 1;
    bool useGlobalOptions_ = false;

    foundation::AnsiString fileName_, previousFileName_;
    TRect foundRect_, prevFoundRect_;

    bool trackLongest_ = false;
    int longestLength_ = 0;
    int longestIndex_ = -1;
    // How many lines have each display length, so that shortening the longest line needs no
    // walk over the text; kept by single-line edits while the text stamp, line count and tab
    // stops are those it was counted at.
    struct TLineLengthCounts;
    std::unique_ptr<TLineLengthCounts> lengthCounts_;
    bool longestDeferred_ = false;
    bool longestPending_ = false;
    bool loading_ = false;
    int tabsKept_ = 0;  // TTabsKept
    int lastInsertLength_ = 0;

    // The model's lines as the colouring sees them.
    class TColouringLines : public IColouringLines {
    public:
        explicit TColouringLines(TCustomMemoSource& model) : model_(model) {}
        int LineCount() const override;
        TStringItem* LineItem(int line) override;
        int DisplayColumn(std::string_view text, int stored) const override;
        int NextTabColumn(int column) const override;
        std::string DisplayForm(std::string_view text) const override;
        void ResetLines() override;
        void LineParsed(int line, TStringItem& item) override;
        bool ParsedLinesUntold() const override;
        void MarkChanged(int first, int last) override;
        TPoint Caret() const override;
        void SetCaret(TPoint position) override;
        bool SingleCharSelection(TPoint& start) const override;
        void RunCommand(int kind, const std::function<void()>& body) override;
        uint64_t TextStamp() const override;
        bool UnchangedOutside(int line, uint64_t since, int& from, int& keptAfter) const override;

    private:
        TCustomMemoSource& model_;
    };
    TColouringLines colouringLines_{*this};
    TMemoColouring colouring_{colouringLines_};

    TMemoBookMarkList bookmarks_;
    TVisibleLinesList hidden_;
    TMemoCodeTemplates templates_;
    std::string templatesType_ = "None";
};

// The published form of the model.
class TMemoSource : public TCustomMemoSource {};

// One transaction as a scope: BeginUpdate now, EndUpdate when the scope ends, also
// when an exception leaves it (the notice still goes out, the depth stays balanced).
class TMemoTransaction {
public:
    TMemoTransaction(TCustomMemoSource& model, int kind, bool external = false);
    ~TMemoTransaction() noexcept(false);
    TMemoTransaction(const TMemoTransaction&) = delete;
    TMemoTransaction& operator=(const TMemoTransaction&) = delete;

private:
    TCustomMemoSource& model_;
    int uncaught_;
};

// The records of whole lines a delete took out (`items`, the `count` that `lines` held) made as
// the lines come back: their texts and breaks, their attribute bytes where they are data,
// and their colours, states and Parsed flags where the colouring still holds (kept at
// `colouring`, the colouring's ResetStamp now; 0: never). True when the colours came back.
bool PutDeletedLines(const TTakenLineRecords& lines, uint64_t colouring, TStringItem* items, int count);
// The runs a record of characters replaced in place (utInPlace) gives back.
std::vector<TCustomMemoSource::TInPlaceRun> InPlaceRuns(const TUndoRecord& r);
// The runs that undo a record of runs replaced in one line (utLineRuns), its line aside.
std::vector<TCustomMemoSource::TLineRun> LineRunsUndoing(const TUndoRecord& r);

// The length of the reference "&#N;" (or "&#xH;") that ends right before `end` (or
// starts at `at`) and names a character the ANSI code page cannot hold: the form characters
// outside the page take in the text. 0 for anything else.
int CharacterReferenceBefore(std::string_view text, size_t end);
int CharacterReferenceAt(std::string_view text, size_t at);
// The same on a code page looked up once (a walk over many references), with the character
// it names in `value`.
int CharacterReferenceAt(std::string_view text, size_t at, const platform::CodePage& page, char32_t& value);

// Replaces every tab by count blanks.
foundation::AnsiString ExpandTabs(std::string_view text, int count);
void ExpandTabsInList(const TStrings& source, TStrings& dest, int count);

// Asks whether the Ctrl key is held down (word commands keep "$name" whole then); the
// widgets install the real query, the default answers false.
void SetCtrlKeyQuery(std::function<bool()> query);
bool CtrlKeyDown();

} // namespace editor
