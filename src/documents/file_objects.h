// The one list of open documents (TFileObjects) in tab order: accessors that never raise,
// names and captions, the document language; opening (new, local, remote, batches),
// saving (save, save as, save to, copies, backups, the charset question, the save
// encoding and line ends) and reloading.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "documents/file_object.h"
#include "foundation/ansi_string.h"
#include "foundation/encoding_code.h"

namespace documents {

using foundation::AnsiString;

// One change of a text whose lines are joined by CR LF: the `Length` characters at `At`
// become `Text`, `At` counted in the text as the changes before this one left it.
struct TTextChange {
    size_t At = 0, Length = 0;
    AnsiString Text;
};

// What the list asks of the subsystems above it; installed at start-up. A missing hook
// answers "nothing known" or does nothing.
struct FileObjectsHooks {
    // The save dialog: the chosen name and the filter index; nullopt when cancelled.
    struct SaveChoice {
        AnsiString name;
        int filterIndex = 1;
    };
    std::function<std::optional<SaveChoice>(const AnsiString& suggestedName, const AnsiString& startFolder)> saveDialog;
    // The tag-definition set a text declares (DOCTYPE, root tag, namespace).
    std::function<AnsiString(std::string_view firstLines)> tagSetNameOfText;
    // The project holding a file: its default language, line-end code (1 CR LF, 2 CR,
    // 3 LF, other: defer), encoding (0 none) and its name-below-root; empty/0 without one.
    std::function<AnsiString(const AnsiString& fileName)> projectLanguage;
    std::function<AnsiString(const AnsiString& fileName)> projectPathBelowRoot;
    // The name of the defined server a URL belongs to; empty when none.
    std::function<AnsiString(const AnsiString& url)> serverNameForUrl;
    std::function<int(const AnsiString& fileName)> projectEndOfLine;
    std::function<foundation::TEncodingCode(const AnsiString& fileName)> projectEncoding;
    // The active project's extension and base name for new files; empty without one.
    std::function<AnsiString()> projectDefaultFileExt;
    std::function<AnsiString()> projectDefaultNewFileName;
    // The page tools' META updates on a text being saved: the text changed in place and
    // each change listed in `changes`, so that the buffer takes them as small edits; true
    // when the text changed.
    std::function<bool(AnsiString& text, std::vector<TTextChange>& changes)> updateMetaData;
    // A reference to the file is inserted at the cursor of the current document.
    std::function<void(const AnsiString& fileName)> insertFileReference;
    // Writes a readable copy of a minified file; its path, or empty on failure.
    std::function<AnsiString(const AnsiString& fileName)> unminifyFile;
    // The document's companion state file is written (after a save under `name`).
    std::function<void(int index, const AnsiString& name)> writeDocumentState;
    // The document at `index` became current (the editors are pointed at its buffer).
    std::function<void(int index)> documentSelected;
    // The to-do page of the current document's information is shown.
    std::function<void()> showTodoList;
    // The file panels follow a document's path: after a save, when a document becomes
    // current and after a batch of documents opened, as the settings ask.
    std::function<void(const AnsiString& path)> followPath;
};
void SetFileObjectsHooks(FileObjectsHooks hooks);
FileObjectsHooks ListHooks();

// How a document's text is turned into its saved form: blanks, line ends, wide line-break units.
struct TSaveForm {
    bool trimBlanks = false;
    int endOfLine = 1;       // 1 CR LF, 2 CR, 3 LF
    bool ownBreaks = false;  // each line its own break kind
    foundation::WideLineBreaks units;
};

class TFileObjects {
public:
    TFileObjects();
    ~TFileObjects();
    TFileObjects(const TFileObjects&) = delete;
    TFileObjects& operator=(const TFileObjects&) = delete;

    // ---- accessors (never raise)
    int GetCount() const { return static_cast<int>(documents_.size()); }
    TFileObject* GetDocument(int index) const;
    int GetActiveIndex() const;
    AnsiString GetFileName(int index) const;
    int IndexOfFile(const AnsiString& name) const { return IndexOfFileExcept(name, -2); }
    int IndexOfFileExcept(const AnsiString& name, int except) const;
    bool IsModified(int index) const;
    bool IsSaving(int index) const;
    AnsiString GetText(int index) const;
    AnsiString GetFirstLine(int index) const;
    int GetTextLength(int index) const { return static_cast<int>(GetText(index).size()); }
    AnsiString GetTitle(int index) const;
    AnsiString GetDisplayName(int index) const;
    AnsiString GetTabCaption(int index) const { return GetDisplayName(index); }
    AnsiString GetWindowCaption(int index) const;
    AnsiString GetDocumentLanguage(int index) const;
    AnsiString DetectTextLanguage(std::string_view text) const;
    int GetFirstNumberedBookmark() const;

    // Tag-definition set of a file that need not be open: the file's first 11 lines,
    // else the project's language (for the document at index), else the default.
    AnsiString GetFileLanguage(int index, const AnsiString& fileName) const;

    // ---- changes
    void SetText(int index, const AnsiString& text, bool keepCaret);
    // The same, exactly the references at `literals` (offsets in `text`) held as text.
    void SetText(int index, const AnsiString& text, bool keepCaret, const std::vector<size_t>& literals);
    // The changes made to the document's text (GetText) put into its buffer in order, as
    // edits of their own characters in one undo step; the caret stays where it was.
    void ApplyTextChanges(int index, const std::vector<TTextChange>& changes);
    void SetTabSpaces(const AnsiString& text);
    void TouchActiveDocument();
    void SetActiveSecondMemoFocused(int value);
    void UpdateReadOnly(int index);
    void InvalidateSpelling();
    void SetTitle(int index, const AnsiString& title);
    void RenameDocument(int index, const AnsiString& newName);
    void MoveDocument(int from, int to);
    void SortDocumentsByName();
    void SelectDocument(int index);
    // Removes without questions; nothing is saved.
    bool RemoveDocument(int index);
    void NotifyListChanged();
    std::function<void(TFileObjects&)> OnListChanged;

    // ---- opening
    bool NewDocument();
    bool NewDocumentFromText(const AnsiString& text, bool alreadyDecoded);
    bool OpenDocument(const AnsiString& name, bool activate) { return OpenDocumentEx(name, activate, false); }
    bool OpenDocumentEx(const AnsiString& name, bool activate, bool asNewCopy);
    bool OpenDocumentX(const AnsiString& name, const AnsiString& sourceFile, int securityMode, bool activate);
    // Entries are paths or URLs, optionally followed by "|" and a 1-based line number.
    void OpenDocuments(const std::vector<AnsiString>& entries);

    // ---- closing, autosave and outside changes
    bool CloseDocument(int index, bool force);
    bool CloseAllDocuments();
    bool CloseAllDocumentsButThis(int keep);
    bool CloseAllDocumentsAtLeft(int count);
    bool CloseAllDocumentsAtRight(int keep);
    // Closes every document but the modified ones named in `names`, then opens the names
    // not open; false when the user cancelled a close or a save it asked for failed.
    bool ReplaceDocumentSet(const std::vector<AnsiString>& names, const AnsiString& activeName);
    bool IsBlankUntitled(int index) const;
    void DeleteDocumentFromDisk(int index);
    void AutosaveDocuments();
    void CheckExternalChanges();
    // The last close stopped: the user cancelled it (CloseCancelled), or the save it asked
    // for failed (both set), which stops whatever operation asked, the document still open
    // and modified.
    bool CloseCancelled = false;
    bool CloseSaveFailed = false;
    bool BulkClosing = false;

    // ---- switching (tab order or last-used order)
    // `usageSwitch` true: called by last-used switching, which leaves LastUsed alone.
    void SelectDocumentEx(int index, bool usageSwitch);
    void SelectNextDocument(bool tabOrder);
    void SelectPrevDocument(bool tabOrder);
    void BuildUsageOrder();
    void DropUsageOrder();
    std::vector<int> UsageOrder;
    int UsagePos = -1;

    // ---- saving and reloading
    bool SaveDocument(int index);
    bool SaveDocumentAs(int index);
    bool SaveDocumentTo(int index, const AnsiString& name);
    // written: when given, the stamp of the local file written (taken from the bytes).
    // currentText: the document's text as the caller has just read it, taken over.
    bool WriteDocument(int index, const AnsiString& name, bool isCopy, bool withState,
                       TDiskStamp* written = nullptr, AnsiString* currentText = nullptr);
    bool WriteDocumentCopy(int index, const AnsiString& name, bool isCopy) { return WriteDocument(index, name, isCopy, false); }
    foundation::TEncodingCode GetSaveEncoding(int index, const AnsiString& name) const;
    // The same for a given text of the document (saves a copy of a large text).
    foundation::TEncodingCode GetSaveEncodingFor(int index, const AnsiString& name, std::string_view text) const;
    bool ReloadDocument(int index);

    // Session flags of the long-line and minified-file guards (Editor/AskBigDocsHighlightOff).
    bool CheckLongLines = true;
    bool AskLongLines = true;
    bool AskMinified = true;
    bool BatchOpening = false;
    // Set while every modified document is saved: the file panels stay where they are.
    bool SavingAll = false;

    // Whether saving with the line-end kind `endOfLine` (the document's EndOfLine values)
    // would write other bytes than saving now.
    bool LineEndsChangeSavedText(int index, int endOfLine) const;

private:
    void SetTextWith(int index, const AnsiString& text, bool keepCaret, const std::vector<size_t>* literals);
    bool AddUntitledDocument(const std::function<void(TFileObject&)>& fill);
    struct Loaded;
    bool LoadText(TFileObject& doc, const AnsiString& name, std::string_view bytes, bool reloading,
                  foundation::TEncodingCode forced);
    AnsiString EncodeForSave(int index, const AnsiString& name, AnsiString text, TLiteralMarks& marks,
                             foundation::TEncodingCode code) const;
    AnsiString SaveFormOfText(int index, const AnsiString& name, AnsiString text) const;
    TSaveForm SaveFormOf(int index, const AnsiString& name) const;
    foundation::ConversionSettings SaveConversionSettings(int index, foundation::TEncodingCode code) const;
    std::vector<std::unique_ptr<TFileObject>> documents_;
    int current_ = -1;
};

// Text operations on the current document (nothing without one).
void ChangeActiveDocumentTagCase(TFileObjects& list, bool upper);
void CollectAttributeValuesInActiveDoc(TFileObjects& list, std::string_view tagName, std::string_view attrName,
                                       std::vector<AnsiString>& values);
// Puts the caret on the first anchor or id of that name; false when there is none.
bool GoToAnchor(TFileObjects& list, const AnsiString& name);
// The selection upper- or lower-cased with entities kept / without tags; bookmarks stay
// on their lines.
void ChangeSelectionCase(TFileObjects& list, bool upper);
void StripTagsFromSelection(TFileObjects& list);

// Deletes a document's file, its state file and (by setting) its backup: into the trash
// when RemovedFilesIntoRecycleBin is on.
void DeleteDocumentFiles(const AnsiString& name);

// The one list of the program.
TFileObjects& FileObjects();
// The current document of the program's list when it has a text model; nullptr otherwise.
TFileObject* ActiveTextDocument();

// The last-write time of a local file as a date-time (days since 30 December 1899); -1.0
// when it cannot be read.
double FileTimeOf(const AnsiString& path);
// The extension of a path's name part, with its dot; empty when it has none.
AnsiString ExtractFileExtOf(std::string_view path);
// Removes every "<base ... href ...>" element (letter case ignored).
void RemoveBaseTags(AnsiString& text);
// The length of the longest line of the bytes, measured until one exceeds `stopAt`.
int LongestLineLength(std::string_view bytes, int stopAt);

} // namespace documents
