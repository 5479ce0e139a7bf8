// Status bar, caption and recent files of the current document.
#include "documents/document_ui.h"

#include <mutex>

#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/dates.h"
#include "foundation/remote_url.h"

namespace documents {

namespace {
// State of the active document is turned into label texts and flags and passed to callbacks that
// the main window supplies. The callbacks sit in one shared set behind a mutex; the routines that
// need them take a copy through UiHooks and test a callback before calling it. RefreshDocumentUi
// leads to UpdateStatusBar, which in turn updates the caret label. OffsetToLineColumn stands apart
// and works on plain text.
std::mutex gUiMutex;
DocumentUiHooks gUi;
} // namespace

void SetDocumentUiHooks(DocumentUiHooks hooks)
{
    std::lock_guard lock(gUiMutex);
    gUi = std::move(hooks);
}

DocumentUiHooks UiHooks()
{
    // The copy lets callbacks run after the lock is released, so a callback may itself call
    // UiHooks or SetDocumentUiHooks without a deadlock.
    std::lock_guard lock(gUiMutex);
    return gUi;
}

void RefreshDocumentUi(TFileObjects& list)
{
    const DocumentUiHooks ui = UiHooks();
    if (ui.setMiniPreviewEnabled)
        ui.setMiniPreviewEnabled(true);
    UpdateStatusBar(list);
}

void UpdateStatusBar(TFileObjects& list)
{
    const DocumentUiHooks ui = UiHooks();
    const int index = list.GetActiveIndex();
    TFileObject* doc = list.GetDocument(index);
    if (!doc) {
        if (ui.setModifiedLabel)
            ui.setModifiedLabel("brak");
        if (ui.setPositionLabel)
            ui.setPositionLabel("wrs x kol");
        return;
    }
    if (ui.setModeLabel) {
        const bool overwrite = ui.isOverwriteMode && ui.isOverwriteMode();
        ui.setModeLabel(overwrite ? "nadpisywanie" : "wstawianie");
    }
    UpdateCaretPositionLabel(list);
    const bool modified = list.IsModified(index);
    if (ui.setModifiedLabel)
        ui.setModifiedLabel(modified ? "zmodyfikowany" : "bez zmian");
    if (ui.setSaveEnabled)
        ui.setSaveEnabled(modified);
    if (ui.updateDocumentTab)
        ui.updateDocumentTab(index);
}

void UpdateCaretPositionLabel(TFileObjects& list)
{
    const DocumentUiHooks ui = UiHooks();
    const TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    int line = 0, column = 0;
    if (!doc || !ui.setPositionLabel || !ui.caretPosition || !ui.caretPosition(line, column))
        return;
    if (doc->IsVisualMode())
        ui.setPositionLabel("wrs x kol");
    else
        ui.setPositionLabel(std::to_string(line + 1) + " x " + std::to_string(column + 1));
}

AnsiString MainWindowCaption(const AnsiString& docName)
{
    AnsiString caption = "Vorlan V6 (" + foundation::GetVersionText() + ")";
    if (docName.empty() || docName == " ")
        return caption;
    if (docName.find(kUntitledName) != AnsiString::npos)
        return caption + " - " + docName;
    return caption + " - [" + docName + "]";
}

void SetMainWindowCaption(const AnsiString& docName)
{
    if (const DocumentUiHooks ui = UiHooks(); ui.setCaption)
        ui.setCaption(MainWindowCaption(docName));
}

void AddToRecentFiles(const AnsiString& pathIn)
{
    const DocumentUiHooks ui = UiHooks();
    const bool remote = foundation::IsRemotePath(pathIn);
    const AnsiString path = remote ? foundation::NormalizeRemoteUrl(pathIn, true) : pathIn;
    if (ui.recentFiles && ui.setRecentFiles) {
        std::vector<AnsiString> items = ui.recentFiles();
        // Stored remote entries are brought to the same form as the new path before it is added.
        // The list is written back just when an entry really changed.
        bool changed = false;
        for (AnsiString& item : items)
            if (foundation::IsRemotePath(item)) {
                AnsiString normal = foundation::NormalizeRemoteUrl(item, true);
                changed = changed || normal != item;
                item = std::move(normal);
            }
        if (changed)
            ui.setRecentFiles(items);
    }
    if (ui.addRecentFile)
        ui.addRecentFile(path);
}

void UpdatePreviewSettingsCheck(TFileObjects& list)
{
    const DocumentUiHooks ui = UiHooks();
    if (!ui.setPreviewSettingsChecked)
        return;
    const TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    // The mark needs an explicit 1 or preview parameters; the value 2, which leaves the choice to
    // the project, does not set it.
    ui.setPreviewSettingsChecked(doc && (doc->UsePreview == 1 || doc->UsePreviewParams));
}

void OffsetToLineColumn(std::string_view text, int offset, int& line, int& column)
{
    if (offset <= 1) {
        line = 1;
        column = offset + 1;
        return;
    }
    const std::string_view head = text.substr(0, std::min<size_t>(static_cast<size_t>(offset - 1), text.size()));
    line = 1;
    size_t lastCr = std::string_view::npos;
    for (size_t i = 0; i < head.size(); ++i)
        if (head[i] == '\r') {
            ++line;
            lastCr = i;
        }
    if (lastCr == std::string_view::npos) {
        column = offset + 1;
        return;
    }
    // f is 1-based as the offsets of the designed routine count.
    const int f = static_cast<int>(lastCr) + 1;
    const bool lf = lastCr + 1 < text.size() && text[lastCr + 1] == '\n';
    column = lf ? offset - f : offset - f + 1;
}

} // namespace documents
