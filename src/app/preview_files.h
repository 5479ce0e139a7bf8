// What a browser opens to preview a document: a temporary copy of the document's current
// text in the program's private temporary folder (Main/PreviewTemp on) or the document
// itself, saved first when modified (off), its web address for a remote document, the page
// of its preview document, or a generated page for a style sheet.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace documents {
class TFileObjects;
}

namespace app {

using foundation::AnsiString;

enum class TPreviewProblem {
    None,
    NoDocument,
    // An ftp, ftps or sftp document whose server maps no web address to it.
    NeedsMapping,
    // An http(s) document whose address cannot be rebuilt.
    BadAddress,
    // Not an HTML document type: ask before previewing it as it is.
    NotHtml,
    // A temporary copy could not be written (the writer reported it).
    WriteFailed,
    // Previews save the documents, one is modified and the settings ask before that.
    NeedsSave,
    // A document the preview shows could not be saved (the save reported it).
    SaveFailed,
};

// What a preview that saves does with modified documents.
enum class TUnsavedChoice {
    Ask,   // NeedsSave when Editor/AskBeforeNotSavedPreview is on, else save
    Save,  // save them
    AsSaved,  // show the files as they were last saved
    Copy,     // show their current text from temporary copies, saving nothing
};

struct TPreviewTarget {
    AnsiString location;   // local path or URL; empty when nothing can be previewed
    AnsiString shownName;  // what the address box shows
    TPreviewProblem problem = TPreviewProblem::None;
};

struct TPreviewOptions {
    // Set by the syntax checkers: a style sheet is checked as itself.
    bool forCheck = false;
    // The user agreed to preview a file that is not an HTML document type as it is.
    bool previewOtherTypes = false;
    TUnsavedChoice unsaved = TUnsavedChoice::Ask;
};

// The question before a preview saves modified documents: Yes saves them, No shows the
// files as saved, Cancel shows nothing (nullopt).
const char* const kNotSavedPreviewCaption = "Przeglądanie dokumentu";
const char* const kNotSavedPreviewQuestion =
    "Dokument zawiera niezapisane zmiany, a podgląd pokazuje zapisany plik.\r\n\r\nCzy zapisać zmiany przed podglądem?";

// The active preview mapping of the projects (a file under its local folder becomes its
// address); the program installs it, without it paths stay unchanged.
void SetActiveMappingHook(std::function<AnsiString(const AnsiString& localPath)> hook);
AnsiString ApplyActiveMappingHook(const AnsiString& localPath);

// The preview pane shows a file or address with its shown name in the address box; false
// when the program has no pane to show it in (the pane's library installs the hook).
void SetEmbeddedPreviewHook(std::function<bool(const AnsiString& location, const AnsiString& shownName)> hook);
bool ShowInEmbeddedPreview(const AnsiString& location, const AnsiString& shownName);

TPreviewTarget PreparePreviewFile(documents::TFileObjects& docs, int index, const TPreviewOptions& options = {});
// A refresh of the preview pane. `remembered` is the user's earlier answer about saving the
// document (Ask when none). A refresh the user gave the command for may put the question
// through `ask` (1 save, 0 show as saved, below 0 show nothing) and keeps its answer in
// `remembered`; a refresh that follows the typing never asks: it shows a modified document
// from a copy of its text and saves nothing.
TPreviewTarget PrepareRefreshTarget(documents::TFileObjects& docs, int index, TPreviewOptions options, bool byCommand,
                                    TUnsavedChoice& remembered, const std::function<int()>& ask);

// The private folder the copies go to (made on first use, mode 0700, removed at exit).
AnsiString PreviewFolder();

// The page that previews a style sheet: the sheet, the extra head text, then one sample
// block for each distinct selector that gives sample markup.
AnsiString BuildCssPreviewPage(std::string_view css, std::string_view extraHead);

// Each "name" char(3) "value" entry replaces the pair of that name in the URL's query and
// is appended, name and value percent-encoded ("/" too).
AnsiString AppendPreviewParams(AnsiString url, const std::vector<AnsiString>& params);

// A BASE element for the folder of a local file put right after the page's HEAD start tag
// (or HTML's, or in front), so that the copy elsewhere finds the page's relative links; a
// page with a BASE element of its own keeps it.
AnsiString WithBaseFolder(const AnsiString& page, const AnsiString& localFile);

} // namespace app
