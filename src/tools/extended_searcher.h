// The extended search (TExtSearcher): one job (find, replace, spell check or charset conversion)
// over the current document, all open documents, a list of files, folders or a project; the hits it
// collects, the summary of a run, and the reports (.exr, HTML, text) of its list. Everything runs
// in the main thread; the progress window, the questions and the project list come through hooks
// that the user interface and the program install.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/encoding_code.h"
#include "foundation/large_blocks.h"
#include "tools/replacement_splice.h"

namespace editor {
class TSpellEngine;
}
namespace foundation {
class BatchedFileWriter;
class TFileBytesReader;
class PieceDecoder;
}

namespace tools {

using foundation::AnsiString;
struct TExtSearchMatcher;

enum TSearchOperation : uint8_t { opNone = 0, opFind = 1, opReplace = 2, opSpell = 3, opConvert = 4 };

// Inside Search and Replace a line break (CR LF) is stored as this one byte.
inline constexpr char kStoredBreak = '\xF0';
// In the text fields of a report line a "~" is stored as this byte.
inline constexpr char kStoredTilde = '\xF7';
inline constexpr const char* kUntitledName = "[bez_nazwy]";

// A job: Key=Value lines plus the operation, so that it can live in a report.
class TSearchProperties {
public:
    std::vector<AnsiString> Lines;
    TSearchOperation Operation = opNone;
    bool DoNotShowResults = false;

    // The value of the first line whose name equals key (letter case ignored); "" when none.
    AnsiString Value(std::string_view key) const;
    // The value is exactly "Yes".
    bool Flag(std::string_view key) const;
    void Add(std::string_view key, std::string_view value);
    // Search or Replace with its stored breaks turned back into CR LF.
    AnsiString DecodedValue(std::string_view key) const;

    AnsiString GetKindName() const;
    static TSearchOperation KindFromName(std::string_view name);
};

AnsiString EncodeStoredBreaks(std::string_view text);  // CR LF -> F0
AnsiString DecodeStoredBreaks(std::string_view text);  // F0 -> CR LF
AnsiString EscapeReportField(std::string_view text);
AnsiString UnescapeReportField(std::string_view text);

// An unchanging text that many result rows hold alike (a file's name, the name shown for it,
// its title): a copy shares the one text instead of allocating its own, so the thousands of
// rows of a run over a site cost no more than their files. Rows are made, copied and let go
// in the main thread only, where the run and its list live: the count of holders is a plain
// number (a row costs a few of its changes, and a page can give a million rows). A text is
// named by its number in one table of texts rather than by an address, which keeps a row at
// 32 bytes instead of 56: the rows of a page are most of the fresh memory a find touches.
class TExtSearchSharedText {
public:
    TExtSearchSharedText() = default;
    TExtSearchSharedText(AnsiString text);  // NOLINT: rows are written as texts
    TExtSearchSharedText(const char* text) : TExtSearchSharedText(AnsiString(text)) {}  // NOLINT
    TExtSearchSharedText(const TExtSearchSharedText& other) noexcept : id_(other.id_) { Hold(); }
    TExtSearchSharedText(TExtSearchSharedText&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    TExtSearchSharedText& operator=(const TExtSearchSharedText& other) noexcept;
    TExtSearchSharedText& operator=(TExtSearchSharedText&& other) noexcept;
    ~TExtSearchSharedText() { Release(); }

    const AnsiString& str() const { return id_ ? SlotOf(id_).text : Empty(); }
    operator const AnsiString&() const { return str(); }  // NOLINT
    bool empty() const { return str().empty(); }
    size_t size() const { return str().size(); }
    // Whether the two hold the same text object (not merely equal texts).
    bool SharesWith(const TExtSearchSharedText& other) const { return id_ == other.id_; }

    friend bool operator==(const TExtSearchSharedText& a, const TExtSearchSharedText& b) {
        return a.id_ == b.id_ || a.str() == b.str();
    }
    friend bool operator==(const TExtSearchSharedText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const TExtSearchSharedText& a, const AnsiString& b) { return a.str() == b; }
    friend bool operator==(const TExtSearchSharedText& a, const char* b) { return a.str() == b; }

private:
    static const AnsiString& Empty();
    // A text in use (refs > 0), or a free place that names the next free one.
    struct Slot {
        long refs = 0;
        AnsiString text;
        uint32_t nextFree = 0;
    };
    // The places in blocks that never move, numbered from 1 (0: no text). Constant-initialized
    // and never destroyed: rows of objects that outlive the others still let theirs go.
    static constexpr uint32_t kBlockSlots = 4096;
    static constexpr uint32_t kMaxBlocks = 65536;
    struct Table {
        uint32_t used;       // places handed out so far
        uint32_t firstFree;  // a place let go, 0: none
        Slot* blocks[kMaxBlocks];
    };
    static constinit inline Table texts_{};
    static Slot& SlotOf(uint32_t id) { return texts_.blocks[(id - 1) / kBlockSlots][(id - 1) % kBlockSlots]; }
    static void Free(uint32_t id) noexcept;
    void Hold() const noexcept {
        if (id_) ++SlotOf(id_).refs;
    }
    void Release() noexcept {
        if (id_ && --SlotOf(id_).refs == 0) Free(id_);
        id_ = 0;
    }
    uint32_t id_ = 0;
};

std::ostream& operator<<(std::ostream& out, const TExtSearchSharedText& text);

struct TExtSearcherResultItem {
    TExtSearchSharedText FileName;
    TExtSearchSharedText DisplayName;
    int DocIndex = -1;
    TExtSearchSharedText Title;
    TExtSearchSharedText Text;
    int Line = 0;
    int Column = 0;
    int Length = 0;
};
static_assert(sizeof(TExtSearcherResultItem) <= 32, "a page can give a million rows");

// A page can give a million rows: the list takes its memory in large blocks on huge pages.
using TExtSearcherResults = std::vector<TExtSearcherResultItem, foundation::LargeBlockAllocator<TExtSearcherResultItem>>;

// What a run needs of the world above it.
struct TExtSearcherHooks {
    // The run's progress window: shown with its first line, then its second line and its
    // position; StopRequested lets pending events run and answers whether Stop was pressed.
    std::function<void(const AnsiString& line1, const AnsiString& line2, bool animated)> ShowProgress;
    std::function<void(const AnsiString& line2)> SetProgressLine2;
    std::function<void(int percent)> SetProgress;
    std::function<bool()> StopRequested;
    std::function<void()> HideProgress;
    std::function<void()> CloseProgress;
    // Project list (a higher subsystem): the files of a project by masks; false when the
    // project is missing, its listing failed or stop answered true.
    std::function<bool(const AnsiString& project, const AnsiString& masks, const std::function<bool()>& stop,
                       std::vector<AnsiString>& files)>
        ListProjectFiles;
    // The project's root folder ("" for an unknown project) and a path below it.
    std::function<AnsiString(const AnsiString& project)> ProjectRoot;
    std::function<AnsiString(const AnsiString& project, const AnsiString& path)> PathBelowRoot;
    std::function<AnsiString(const AnsiString& project)> ProjectDescription;
    // The spell checker's dictionary (empty: the live spelling's Polish one; a hook that
    // answers nullptr: spell checking finds nothing).
    std::function<editor::TSpellEngine*()> SpellEngine;
    // The dialog's ignore list ("|"-separated).
    std::function<AnsiString()> DialogIgnoredFiles;
};

// What the references "&#N;" of a searched text are. Each one naming a character outside
// the code page stands in for that character (the decoder wrote it), unless the text holds it
// as text: a match never begins or ends inside a stand-in.
struct TTextStandIns {
    // The text was read as its bytes, undecoded: every reference is text.
    bool None = false;
    // The text with the '&' of each reference it holds as text changed to another character;
    // asked for only when a match comes near a reference. Null: no reference is text.
    std::function<AnsiString()> MarkedText;
};

class TExtSearcher {
public:
    TExtSearcher();
    ~TExtSearcher();
    TExtSearcher(TExtSearcher&&) noexcept;
    TExtSearcher& operator=(TExtSearcher&&) noexcept;

    bool Stopped = false;
    TSearchProperties Properties;
    TExtSearcherResults Results;
    int SortColumn = 0;
    bool SortDescending = false;
    AnsiString InfoMessage;
    AnsiString ProjectRoot;
    // A report was loaded: the dialog copies its job when it is next shown.
    bool ReportJobPending = false;
    // (cleared, quiet)
    std::function<void(bool cleared, bool quiet)> OnResultsChanged;
    TExtSearcherHooks Hooks;

    // Files written by the last replace run and documents changed in their buffers.
    std::vector<AnsiString> WrittenFiles;

    void Execute(bool useDialogIgnoreLists);
    void ShowInfoMessage() const;
    void LoadIgnoreLists();
    bool IsIgnored(const AnsiString& fileName) const;
    AnsiString GetDisplayName(const AnsiString& fileName) const;

    int FindInText(const AnsiString& fileName, int docIndex, std::string_view text,
                   const TTextStandIns& standIns = {});
    // Replaces in text; `edits`, when given, receives each replacement as (start, length in
    // the normalised original text, inserted text).
    using TEdit = TReplacementEdit;
    int ReplaceInText(const AnsiString& fileName, int docIndex, AnsiString& text, std::vector<TEdit>* edits = nullptr,
                      const TTextStandIns& standIns = {});
    int SpellCheckText(const AnsiString& fileName, int docIndex, std::string_view text,
                       const TTextStandIns& standIns = {});
    void ExpandReplaceVariables(AnsiString& replacement, const AnsiString& fileName) const;

    void SortResults(int column, bool descending);
    void RemoveWord(const AnsiString& word);

    // Reports.
    void SaveReport(const AnsiString& fileName) const;
    void LoadReport(const AnsiString& fileName);
    AnsiString HtmlReport() const;
    AnsiString TextReport() const;
    void SaveHtmlReport(const AnsiString& fileName) const;
    void SaveTextReport(const AnsiString& fileName) const;
    void ReadTitles();

    // The ignore lists of the last dialog run.
    std::vector<AnsiString> IgnoredFiles;
    std::vector<AnsiString> IgnoredFolders;

    bool BuildFolderFileList(const AnsiString& folders, const AnsiString& masks, bool subfolders,
                             std::vector<AnsiString>& list);
    bool BuildProjectFileList(const AnsiString& project, const AnsiString& filter, std::vector<AnsiString>& list);

private:
    using TMatcher = TExtSearchMatcher;
    void Raise(bool cleared, bool quiet);
    bool PollStop();
    void ProcessFile(const AnsiString& path, int& hits, int& touched);
    void ProcessDocuments(const AnsiString& source, int& hits, int& touched);
    void AddHit(const AnsiString& fileName, int docIndex, std::string_view text, int line, int column);
    // Makes the rows that follow share the texts of this file.
    void UseHitFile(const AnsiString& fileName);
    int FindWith(TMatcher& m, const AnsiString& fileName, int docIndex, std::string_view original,
                 const TTextStandIns& standIns);
    // The hits of a file searched as bytes: only what the columns need of the lines that hold
    // the search text is decoded; `first` is the first place of the search text in the bytes,
    // on line `firstLine`, which starts at `firstLineStart` of the bytes.
    int FindInLinesOfBytes(TMatcher& m, const AnsiString& path, std::string_view bytes,
                           const foundation::PieceDecoder& decoder, size_t first, int firstLine = 1,
                           size_t firstLineStart = 0);
    // A large file whose first hit comes in its first block is searched a block at a time
    // as it is read (its pages never mapped), with the encoding its first block declares;
    // the state carried from one block to the next.
    struct TPieceHits;
    void FindInPiece(TPieceHits& s, std::string_view piece, size_t offset, bool last);
    // Set while a file searched so is searched again the whole way.
    bool wholeFileOnly_ = false;
    AnsiString ComposeSummary(int hits, int touched, bool longForm) const;
    // Execute's end when its file list did not come: a stop (with its summary) or nothing.
    void EndStoppedBeforeSearching();
    std::unique_ptr<TMatcher> MakeMatcher() const;
    // Writes a file the replace changed (and its backup when asked): through the run's
    // batch when one is open, else at once.
    void WriteChangedFile(const AnsiString& path, std::string_view before, std::string_view after);
    void CommitWrites();
    static constexpr size_t kWritesPerBatch = 64;
    std::unique_ptr<foundation::BatchedFileWriter> writer_;
    // Made once for a run over files: the matcher, the file buffer and a decoded line.
    std::unique_ptr<TMatcher> runMatcher_;
    std::unique_ptr<foundation::TFileBytesReader> reader_;
    AnsiString lineText_;
    // What AddHit gave the last file's rows, shared by all of them; the placeholder title
    // is shared by every row of a run, a found text by the rows that follow with the same.
    TExtSearchSharedText hitFile_, hitDisplayName_, hitTitle_, hitText_;
    // Files of a run over files done and listed: the result list grows to what the run
    // so far promises instead of doubling again and again.
    size_t runFilesDone_ = 0, runFilesTotal_ = 0;
    // The place of the hit being added in the bytes of a file searched as bytes, and their
    // size (0: not searched so).
    size_t hitAt_ = 0, hitOf_ = 0;
    size_t runLargestRead_ = 0;
    void MakeRoomForHit();
    bool stopPressed_ = false;
    // Texts of this run on which the regular expression reached the engine's limits.
    std::vector<AnsiString> tooComplex_;
    void ReportTooComplex();
};

// The one engine of the program.
TExtSearcher& ExtSearcher();

// Line breaks as CR LF throughout (CR LF, lone CR and lone LF each become CR LF).
AnsiString NormalizeLineBreaks(std::string_view text);
// Every break is already a CR LF (NormalizeLineBreaks would give the same text).
bool HasOnlyCrLfBreaks(std::string_view text);

} // namespace tools
