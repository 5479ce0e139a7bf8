// One open document (TFileObject): its text buffer, name, time stamps, view options,
// encoding facts, marks (numbered bookmarks, to-do items, named bookmarks), forced
// includes, preview settings, and the references the opened file held as literal text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "documents/disk_stamp.h"
#include "editor/model/memo_source.h"
#include "foundation/ansi_string.h"
#include "foundation/encoding_code.h"
#include "foundation/encodings.h"

namespace documents {

using foundation::AnsiString;

// The name of every never-saved document ("[bez_nazwy]"), compared exactly.
extern const char* const kUntitledName;

// A document's name as the user reads it: the never-saved name in the interface language,
// any other name as it stands.
AnsiString ShownFileName(const AnsiString& fileName);

// Mark numbers of the buffer.
inline constexpr int kFirstTodoMark = 20, kLastTodoMark = 119;
inline constexpr int kFirstNamedMark = 120, kLastNamedMark = 240;

struct TFileObjectCustomBookmark {
    AnsiString Name;
    int Number = 0;
};

struct TFileObjectTodoItem {
    AnsiString Name;
    AnsiString Description;
    double Date = 0;
    AnsiString Author;
    int Priority = 0;
    bool Checked = false;
    int Number = 0;
};

struct TFileObjectVirtualIncludes {
    std::vector<AnsiString> JsFiles, PhpFiles, CssFiles;
    void Clear()
    {
        JsFiles.clear();
        PhpFiles.clear();
        CssFiles.clear();
    }
};

// What a document asks of the subsystems above it (schemes come from the registry below).
struct FileObjectHooks {
    // The project holding a file: its preview document, and its include lists expanded
    // against its root folder (nullopt/empty when the file belongs to no project).
    std::function<AnsiString(const AnsiString& fileName)> projectPreviewDocument;
    std::function<std::vector<AnsiString>(const AnsiString& fileName, int kind)> projectIncludes;  // 0 js, 1 php, 2 css
    // Called after a view option changed, so that the editors showing the document apply it.
    std::function<void(class TFileObject& document)> viewOptionsChanged;
};
void SetFileObjectHooks(FileObjectHooks hooks);
// The preview document by its mode: 0 none, 1 the file's own, 2 its project's.
AnsiString EffectivePreviewDocument(int usePreview, const AnsiString& own, const AnsiString& fileName);

// The "&" of each reference kept as the file wrote it travels through saving's line ends
// and encoding as a control character, put back in the bytes after (encoding keeps every
// control character as itself, in order). A control character the text lacks marks them
// all; a text holding every one shares SOH with the marks, and which SOH of the text are
// marks is counted in order, so the marks never run out.
struct TLiteralMarks {
    char marker = 0;            // 0: nothing to put back
    bool shared = false;        // the text holds the marker too
    std::vector<bool> isMark;   // shared: per marker of the marked text, in order
    size_t seen = 0;            // markers passed in the bytes so far
    // Puts "&" back in encoded bytes, pieces in order (UTF-16: little-endian units).
    void Restore(std::string& bytes, bool utf16);
    // The same over the whole bytes of a text encoded in `code` (either UTF-16 order).
    void RestoreEncoded(std::string& bytes, foundation::TEncodingCode code);
};

// The text `bytes` decode to in `code` (as DecodeFromEncoding with `withMark` gives it),
// the '&' of each reference the bytes held as text replaced by `marks`' marker (a character
// the text does not hold; none when every one is taken), for a change of the text that
// keeps them as written when the text is encoded again.
foundation::AnsiString DecodeMarkingLiterals(std::string_view bytes, foundation::TEncodingCode code, bool withMark,
                                             TLiteralMarks& marks);

class TFileObject {
public:
    TFileObject();
    ~TFileObject();
    TFileObject(const TFileObject&) = delete;
    TFileObject& operator=(const TFileObject&) = delete;

    std::unique_ptr<editor::TMemoSource> MemoSource;
    AnsiString FileName;
    int RemoteSecurityMode = 0;
    AnsiString RemotePermissions;
    double LastUsed = 0;
    std::vector<std::unique_ptr<TFileObjectCustomBookmark>> CustomBookmarks;
    std::vector<std::unique_ptr<TFileObjectTodoItem>> TodoItems;
    foundation::TEncodingCode OpenedEncoding = 0;
    double FileTime = -1.0;
    AnsiString SchemeName;
    int TopLine = 0, TopLine2 = 0, LeftCol = 0, LeftCol2 = 0;
    bool SecondMemoFocused = false;
    bool WordWrap = false;
    bool LineNumbers = true;
    bool ShowAllChars = false;
    bool BracketHighlight = true;
    bool LineHighlight = true;
    uint8_t SplitMode = 0;
    bool WysiwygMode = false;
    uint8_t NavigatorType = 0;
    foundation::TEncodingCode ForcedEncoding = 0;
    uint8_t EndOfLine = 0;
    AnsiString Comment;
    int Status = 0;
    AnsiString LastEditedBy;
    AnsiString PreviewDocument;
    std::vector<AnsiString> PreviewParams;
    uint8_t UsePreview = 2;
    bool UsePreviewParams = false;
    TFileObjectVirtualIncludes VirtualIncludes;
    AnsiString ForcedDocumentLanguage;
    bool DoNotWarnNoEncodingDecl = false;
    bool Saving = false;
    bool SpellRecheckPending = false;
    AnsiString TreeStateCss, TreeStateHtmlTags, TreeStateHtmlGroup, TreeStatePhp, TreeStateJs, TreeStateVbs,
        TreeStateAsp;
    bool TextStylesSet = false;
    struct TSavedMark {
        int Line = -1;
        AnsiString Text;
    };
    std::array<TSavedMark, 241> BookmarkLines;
    bool AutoCorrectCapitals = true;
    bool AutoCorrect = true;
    bool LiveSpell = false;
    // A UTF-16 file's odd last byte, which no unit holds: written back after the units.
    std::string OpenedTrailingByte;
    // The form of the file as opened, kept on saving when nothing else decides: its usual
    // line end (1 CR LF, 2 CR, 3 LF, the most frequent; 0 none; the lines keep their own
    // kinds beside it) and whether it began with a byte-order mark.
    int OpenedLineEnds = 0;
    bool OpenedWithMark = false;
    // Wide text kept as bytes: the code units its line breaks were narrowed from.
    foundation::WideLineBreaks OpenedLineBreakUnits;
    // UTF-32 read through UTF-16 (little endian): saved in UTF-16 it is written as UTF-32.
    bool OpenedUtf32 = false;
    bool OpenedUtf32BigEndian = false;
    // The file as last read or written here; an outside change the user chose to keep
    // makes the next save ask before overwriting it.
    TDiskStamp DiskStamp;
    bool OutsideChangeKept = false;

    // Scheme.
    const AnsiString& GetSchemeName() const { return SchemeName; }
    void SetSchemeName(const AnsiString& name);

    // View positions and options.
    void SetStoredTopLine(int line) { TopLine = line; }
    void SetStoredTopLine2(int line) { TopLine2 = line; }
    void SetStoredLeftCol(int column) { LeftCol = column; }
    void SetStoredLeftCol2(int column) { LeftCol2 = column; }
    // (start, length) in characters with each line break counted as one.
    std::pair<int, int> GetSelection() const;
    void SetSelection(int start, int length);
    void SetWordWrap(bool on);
    void SetLineNumbers(bool on);
    void SetShowAllChars(bool on);
    void SetBracketHighlight(bool on);
    void SetLineHighlight(bool on);
    void SetLiveSpell(bool on);
    bool GetLiveSpell() const { return LiveSpell; }
    void SetAutoCorrect(bool on) { AutoCorrectCapitals = AutoCorrect = on; }
    bool GetAutoCorrect() const { return AutoCorrect; }
    void SetSecondMemoFocused(bool on) { SecondMemoFocused = on; }
    bool IsVisualMode() const { return WysiwygMode; }

    AnsiString GetPreviewDocument() const;
    void GetJsIncludePaths(std::vector<AnsiString>& list) const;
    void GetPhpIncludePaths(std::vector<AnsiString>& list) const;
    void GetCssIncludePaths(std::vector<AnsiString>& list) const;

    // Named bookmarks (names compared without regard to case).
    void AddCustomBookmark(const AnsiString& name, int column, int line);
    void GoToCustomBookmark(const AnsiString& name);
    void DeleteCustomBookmark(const AnsiString& name);
    bool HasCustomBookmark(const AnsiString& name) const;
    void RenameCustomBookmark(const AnsiString& name, const AnsiString& newName);

    // To-do items.
    void AddTodoItem(const TFileObjectTodoItem& item, int column, int line);
    void GoToTodoItem(const AnsiString& name);
    void MoveTodoItem(const AnsiString& name, int column, int line);
    void DeleteTodoItem(const AnsiString& name);
    TFileObjectTodoItem* FindTodoItem(const AnsiString& name) const;
    bool HasTodoItem(const AnsiString& name) const { return FindTodoItem(name) != nullptr; }
    TFileObjectTodoItem* TodoItemAtLine(int line) const;
    bool HasTodoItemAtLine(int line) const { return TodoItemAtLine(line) != nullptr; }
    int GetTodoItemLine(const AnsiString& name) const;
    int NumberedBookmarkAtLine(int line) const;

    // Whole-text changes.
    void StoreBookmarkLines();
    void RestoreBookmarkLines();
    void ShiftBookmarkLines(int line);

    // References the opened file held as literal text ("&#20013;" written by the author),
    // at positions the buffer tracks through edits. Saving writes them back as written.
    // `decoded` is the text as decoded from `bytes` in `code` (the buffer holds it).
    void RecordLiteralReferences(std::string_view bytes, foundation::TEncodingCode code, std::string_view decoded);
    // The same for UTF-8 `body` (no byte-order mark) whose lines the buffer holds as
    // `decodeLine` appends them, without a decoded copy of the whole text.
    using LineDecoder = std::function<void(std::string_view line, std::string& out)>;
    void RecordLiteralReferencesOfUtf8Lines(std::string_view body, const LineDecoder& decodeLine);
    void ClearLiteralReferences();
    int LiteralReferenceCount() const { return static_cast<int>(literals_.size() - dropped_); }
    // The buffer's text (lines joined by CR LF, as GetText gives it) with the '&' of every
    // literal reference still in place replaced by `marker`.
    AnsiString TextWithLiteralMarkers(char marker) const;
    // The references at these display points (line, column) become the ones the document
    // holds as text, in place of those it tracked: for a change of the whole text that knows
    // which of its references are text wherever it moved them. Undo to the start still
    // brings back those the file held.
    void ReplaceLiteralReferences(const std::vector<editor::TPoint>& at);
    // `text` (the buffer's text) with its literal references marked for saving, and the
    // marks to put back into the encoded bytes.
    TLiteralMarks MarkLiteralReferences(AnsiString& text) const;

private:
    struct TLiteralReference {
        editor::TPosition* Position = nullptr;  // tracked by the buffer; display column
        AnsiString Text;                        // "&#20013;" as written
        // A stand-in since a command dropped it: no longer a mark, its position let go with
        // the next compaction (dropping one at a time costs no walk of the list).
        bool Dropped = false;
    };
    std::vector<TLiteralReference> literals_;
    size_t dropped_ = 0;  // how many of literals_ are Dropped
    uint64_t literalsReordered_ = 0;  // counts changes of the list other than appends
    // literals_ [0, literalIndexCovers_) by place: sorted in literalIndex_, and those appended
    // since the sort by place in literalTail_.
    mutable std::vector<uint32_t> literalIndex_;
    mutable std::unordered_multimap<uint64_t, uint32_t> literalTail_;
    mutable size_t literalIndexCovers_ = 0;
    mutable uint64_t literalIndexStamp_ = 0, literalIndexReordered_ = ~uint64_t{0};
    void FreeLiteralPositions();
    bool HoldsLiteralAt(const editor::TCustomMemoSource& model, int line, int column) const;
    // The references at a place made stand-ins (ReferenceDroppedHook); those asleep stay.
    void DropLiteralsAt(int line, int column);
    // literals_ by place, made again when the text changed or entries left the list.
    void UpdateLiteralIndex(const editor::TCustomMemoSource& model) const;
    // The indexes in literals_ of the references at a place (the index made first).
    std::vector<uint32_t> LiteralsAt(const editor::TCustomMemoSource& model, int line, int column) const;
    // The references the opened file held as text, where they stood: an Undo back to the
    // start of the history puts back those that an edit took away meanwhile.
    struct TOpenedLiteral {
        int Line = 0, Column = 0;
        AnsiString Text;
    };
    std::vector<TOpenedLiteral> opened_;
    void KeepOpenedLiterals();
    void RestoreOpenedLiterals();
    // Tracks the reference `text` at stored offset `stored` of `line` if the line holds it there.
    void KeepLiteralReference(int line, size_t stored, std::string_view text);
    void Changed();
};

// Upper-case form used for name comparisons that ignore letter case.
AnsiString AnsiUpperCase(std::string_view text);

// The offsets in `decoded` (the text `bytes` decode to in `code`) of the references to
// characters outside the ANSI code page that the bytes held as text rather than the decoder
// wrote, ascending: every such reference for an encoding that gives the bytes unchanged;
// nullopt when the text cannot be walked beside its bytes.
std::optional<std::vector<size_t>> LiteralReferenceOffsets(std::string_view bytes, foundation::TEncodingCode code,
                                                           std::string_view decoded);

} // namespace documents
