// The Edit menu's commands on one open document: each changes the document's text model in
// one undo step and keeps the document's bookmarks on their lines. The main window calls
// them for the current document; tests call them without any widget.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/edit_text.h"
#include "documents/file_object.h"

namespace app {

using documents::TFileObject;

// What the selection shows after a command replaced it.
enum class TAfterReplace { SelectResult, CaretAtStart };

// Replaces the selection by change(selected text); nothing without a selection.
bool ChangeSelectedText(TFileObject& doc, const std::function<AnsiString(const AnsiString&)>& change,
                        TAfterReplace after = TAfterReplace::SelectResult);
// Replaces the whole text, keeping the caret and the bookmarks.
void ChangeWholeText(TFileObject& doc, const std::function<AnsiString(const AnsiString&)>& change);

// The selection's lines sorted; a final line break stays only when the selection had one.
bool SortSelectedLines(TFileObject& doc, TLineOrder order, bool descending);
// Blank lines of the selection removed; the bookmarks below a removed line move up with
// their text.
bool RemoveEmptySelectedLines(TFileObject& doc);
// Lower or upper case keeping entities.
bool ChangeSelectedCase(TFileObject& doc, bool upper);
// The selection in one of the case forms of edit_text.h (InvertLetterCase, SentenceCase...),
// the references the document holds as text kept as they are.
bool ChangeSelectedCaseBy(TFileObject& doc, AnsiString (*form)(std::string_view, const TLiteralTest&));
// One step of the rotating case command: converts to the form `step` names (see
// RotatingCaseForm), keeps the selection as it was and answers the next step.
int RotateSelectedCase(TFileObject& doc, int step);
// The tags of the selection removed, the caret at the selection's start.
bool RemoveSelectedTags(TFileObject& doc);

// Indentation: with a selection the selected lines (by the block indent); without one the
// caret line, the caret keeping its place in the text.
void IndentCaretOrBlock(TFileObject& doc, bool unindent);

// Line commands.
void SelectCaretLine(TFileObject& doc);
AnsiString CaretLineText(const TFileObject& doc);
bool DuplicateSelection(TFileObject& doc);
void DuplicateCaretLine(TFileObject& doc);
void DeleteCaretLine(TFileObject& doc);
void DeleteToCaretLineStart(TFileObject& doc);
void DeleteToCaretLineEnd(TFileObject& doc);
void InsertEmptyLine(TFileObject& doc);
// The caret line, or the selected lines, one line up (-1) or down (+1) with their bookmarks.
bool MoveLines(TFileObject& doc, int direction);
// Deletes the line of each numbered bookmark 1 to 10, the bookmark with it.
void DeleteBookmarkedLines(TFileObject& doc);

// Undo and redo of one step: bookmarks are put back after an undo that left the number of
// lines unchanged, and after every redo.
void UndoKeepingBookmarks(TFileObject& doc);
void RedoKeepingBookmarks(TFileObject& doc);

// The document's text with "\n" between lines (so that an index is a plain offset of the
// model) and the caret's offset in it.
std::string PlainText(const TFileObject& doc);
size_t CaretOffset(const TFileObject& doc);
int ContextAtCaret(const TFileObject& doc);

// The clipboard text converted by the paste command's tag replaces the selection (or is
// inserted at the caret). The references of the text at the '&' offsets `literals` stay text.
void PasteConverted(TFileObject& doc, int tag, const AnsiString& clipboardText, bool upperTags,
                    const std::vector<size_t>& literals = {}, const std::string& breakKinds = {});

// Where a converted paste takes its text from when the multi-clipboard panel is open: its
// selected entry (nullopt without the panel or a selection). The "<>" conversion always
// prefers that entry; the others do while `fromPanel` is set, during a conversion chosen
// in the panel's own menu.
struct TRingPasteSource {
    std::function<std::optional<AnsiString>()> selectedEntry;
    // The '&' offsets of the selected entry's references that are text.
    std::function<std::vector<size_t>()> selectedEntryLiterals;
    bool fromPanel = false;
};
TRingPasteSource& RingPasteSource();
// The text a converted paste of the tag uses: the selected ring entry as above, else the
// clipboard's text; `literals` are the clipboard text's references that are text, and
// become those of the text used.
AnsiString ConvertedPasteText(int tag, const AnsiString& clipboardText);
AnsiString ConvertedPasteText(int tag, const AnsiString& clipboardText, std::vector<size_t>& literals);

} // namespace app

namespace app {

// Whether a tag may be inserted at the caret: in markup of an HTML document outside any
// tag, in script contexts, or where `ask` (a Yes/No question with its text) answers yes.
bool CanInsertHtmlTag(const TFileObject& doc, const std::function<bool(const AnsiString& question)>& ask);
// The selection wrapped in a one-cell table with a border (after CanInsertHtmlTag).
bool FrameSelection(TFileObject& doc, bool upperTags);

} // namespace app
