// Closing one or many documents, replacing the document set, deleting a document's files,
// autosave and the outside-change check.
#include <algorithm>

#include "documents/disk_stamp.h"
#include "documents/document_ui.h"
#include "documents/file_info.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"

namespace documents {

using namespace foundation;

namespace {

// An empty text is blank too, as nothing is found in it.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// Tells the documents that have a file of their own on a local disk. State files, autosave and the
// check for outside changes are limited to these.
bool IsNamedLocal(const AnsiString& name)
{
    return !name.empty() && name != kUntitledName && !IsRemotePath(name);
}

// Sets and clears BulkClosing around a close-many operation, whatever way it ends.
struct BulkScope {
    TFileObjects& list;
    explicit BulkScope(TFileObjects& l) : list(l)
    {
        // While this is set, CloseDocument selects no other tab after a closing, so whoever opens
        // the scope must select one afterwards.
        list.BulkClosing = true;
        list.CloseCancelled = false;
        list.CloseSaveFailed = false;
    }
    ~BulkScope()
    {
        // The two result flags are left as the last closing set them, so they can still be read
        // after the scope ends.
        list.BulkClosing = false;
    }
};

} // namespace

// Such a document is closed without a question even when it counts as modified.
bool TFileObjects::IsBlankUntitled(int index) const
{
    const TFileObject* doc = GetDocument(index);
    return doc && doc->FileName == kUntitledName && IsBlank(GetFirstLine(index)) && IsBlank(GetText(index));
}

// Answers true only when the document has left the list. False alone does not mean the user
// refused: a bad index or an exception gives it too, and only CloseCancelled tells a loop to stop.
// With `force`, changes are dropped without asking.
bool TFileObjects::CloseDocument(int index, bool force)
{
    // Reset on each call, so a loop must look at the flags before it closes the next document.
    CloseCancelled = false;
    CloseSaveFailed = false;
    TFileObject* doc = GetDocument(index);
    if (!doc)
        return false;
    try {
        if (IsModified(index) && !force && !IsBlankUntitled(index)) {
            // Brings the document to the front, so the user sees the one being asked about.
            SelectDocument(index);
            const AnsiString shown = IsRemotePath(doc->FileName) ? NormalizeRemoteUrl(doc->FileName, false) : ShownFileName(doc->FileName);
            const int answer = AskQuestion(Txt("Pytanie"),
                                           Txt("Zawartość \"") + shown +
                                               Txt("\" zmieniła się!\r\n\r\nCzy chcesz zapisać zmiany?"),
                                           kAskYesNoCancel);
            if (answer == mrCancel) {
                CloseCancelled = true;
                return false;
            }
            if (answer == mrYes && !SaveDocument(index)) {
                // Whatever asked for the save goes no further: the text is not on disk.
                CloseCancelled = true;
                CloseSaveFailed = true;
                return false;
            }
            // The question and the save may have changed the list, so the pointer is fetched again
            // before use.
            doc = GetDocument(index);
            if (!doc)
                return false;
        }
        if (doc->FileName != kUntitledName)
            AddToRecentFiles(doc->FileName);
        // Written while the document is still in the list, since its data is read from it.
        if (IsNamedLocal(doc->FileName))
            WriteStateFile(*doc, doc->LastEditedBy);

        // The tab that stays selected: the current document's, or by position when the
        // closed one was current.
        const int wasCurrent = current_;
        documents_.erase(documents_.begin() + index);
        DropUsageOrder();
        int select = -1;
        if (GetCount() > 0) {
            // Closing 1 while 3 is current selects 2, the same document at its new place. Closing
            // the current 1 of four selects 1, the one that followed it; closing the current 3 of
            // four selects min(3, 2) = 2, the new last one.
            if (wasCurrent >= 0 && wasCurrent != index)
                select = wasCurrent > index ? wasCurrent - 1 : wasCurrent;
            else
                select = index == 0 ? 0 : std::min(index, GetCount() - 1);
        }
        // The old index may now name another tab, so it is cleared before a new one is selected.
        current_ = -1;
        if (!BulkClosing)
            SelectDocument(select);
        NotifyListChanged();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TFileObjects::CloseAllDocuments()
{
    if (GetCount() == 0)
        return true;
    bool all = true;
    {
        BulkScope bulk(*this);
        // Going from the end, an erased entry does not move those still to be visited.
        for (int i = GetCount() - 1; i >= 0; --i) {
            CloseDocument(i, false);
            if (CloseCancelled) {
                all = false;
                break;
            }
        }
        // After a cancel the selection is left alone: CloseDocument has already selected the
        // document it asked about.
        if (GetCount() == 0)
            SelectDocument(-1);
    }
    UpdateStatusBar(*this);
    // A document that failed to close without a cancel is still in the list, so the count is
    // tested too.
    return all && GetCount() == 0;
}

bool TFileObjects::CloseAllDocumentsButThis(int keep)
{
    bool all = true;
    {
        BulkScope bulk(*this);
        for (int i = GetCount() - 1; i >= 0; --i) {
            // Documents above `keep` go first and do not move it; by the time lower ones go, the
            // loop has passed it.
            if (i == keep)
                continue;
            CloseDocument(i, false);
            if (CloseCancelled) {
                all = false;
                break;
            }
        }
    }
    SelectDocument(GetCount() > 0 ? 0 : -1);
    UpdateStatusBar(*this);
    return all;
}

bool TFileObjects::CloseAllDocumentsAtLeft(int count)
{
    bool all = true;
    {
        BulkScope bulk(*this);
        int at = 0;
        // Each closing moves the next document to `at`, which advances only past one that stayed
        // open without a cancel. With A, B, C, D and a count of 3, if B fails to close, A and C go
        // and B and D remain.
        for (int n = 0; n < count && at < GetCount(); ++n) {
            if (CloseDocument(at, false))
                continue;
            if (CloseCancelled) {
                all = false;
                break;
            }
            ++at;
        }
    }
    SelectDocument(GetCount() > 0 ? 0 : -1);
    UpdateStatusBar(*this);
    return all;
}

bool TFileObjects::CloseAllDocumentsAtRight(int keep)
{
    if (GetCount() == 0)
        return true;
    bool all = true;
    {
        BulkScope bulk(*this);
        for (int i = GetCount() - 1; i > keep; --i) {
            CloseDocument(i, false);
            if (CloseCancelled) {
                all = false;
                break;
            }
        }
    }
    // The documents up to `keep` have not moved, so it still names the same one; the minimum
    // covers an index past the end.
    SelectDocument(std::min(keep, GetCount() - 1));
    UpdateStatusBar(*this);
    return all;
}

// Closes the present documents first and then opens the named ones. A cancel answers false before
// anything is opened, but what was closed by then stays closed.
bool TFileObjects::ReplaceDocumentSet(const std::vector<AnsiString>& names, const AnsiString& activeName)
{
    std::vector<AnsiString> wanted;
    for (const AnsiString& n : names)
        wanted.push_back(AnsiUpperCase(n));
    const auto inSet = [&](const AnsiString& name) {
        return std::find(wanted.begin(), wanted.end(), AnsiUpperCase(name)) != wanted.end();
    };
    if (GetCount() > 0) {
        BulkScope bulk(*this);
        for (int i = GetCount() - 1; i >= 0; --i) {
            // A modified document that belongs to the new set stays open with its changes; an
            // unmodified one is closed and opened anew.
            if (IsModified(i) && inSet(GetFileName(i))) {
                SelectDocument(i);
                continue;
            }
            CloseDocument(i, false);
            if (CloseCancelled)
                return false;
        }
        if (GetCount() == 0)
            SelectDocument(-1);
    }
    if (!names.empty()) {
        BatchOpening = names.size() > 1;
        for (size_t i = 0; i < names.size(); ++i) {
            // The flag falls before the last name, so that one is opened as a single document
            // would be.
            if (i + 1 == names.size())
                BatchOpening = false;
            const AnsiString& name = names[i];
            // Covers the modified documents kept above.
            if (IndexOfFile(name) >= 0)
                continue;
            // With ReopenRemote each name is passed on unchecked; otherwise remote names and
            // missing files are passed over.
            if (ReopenRemote ? true : (!IsRemotePath(name) && FileExistsSafe(name)))
                OpenDocument(name, false);
        }
    }
    const int active = activeName.empty() ? -1 : IndexOfFile(activeName);
    if (active >= 0)
        SelectDocument(active);
    else if (GetCount() > 0)
        SelectDocument(0);
    BatchOpening = false;
    return true;
}

void TFileObjects::DeleteDocumentFromDisk(int index)
{
    const TFileObject* doc = GetDocument(index);
    if (!doc)
        return;
    if (doc->FileName == kUntitledName) {
        ShowMessage(TMessageKind::Information, Txt("Informacja"), Txt("Bieżący dokument nie jest zapisany!"));
        return;
    }
    if (IsRemotePath(doc->FileName)) {
        ShowMessage(TMessageKind::Information, Txt("Informacja"),
                    Txt("Nie można usunąć dokumentu otwartego z serwera!"));
        return;
    }
    if (AskQuestion(Txt("Uwaga!"),
                    Txt("Czy na pewno chcesz usunąć aktualnie edytowany dokument z dysku?\r\n\r\n"
                        "Spowoduje to również zamknięcie go w edytorze."),
                    kAskYesNo) != mrYes)
        return;
    // Copied, because closing removes the document that holds the name.
    const AnsiString name = doc->FileName;
    // Closing comes first because it writes the state file, which would otherwise be left behind
    // after the deletion. If closing fails, nothing is deleted.
    if (CloseDocument(index, true))
        DeleteDocumentFiles(name);
}

void DeleteDocumentFiles(const AnsiString& name)
{
    const unsigned flags = kFofNoConfirmation | kFofSilent | (RemovedFilesIntoRecycleBin ? kFofAllowUndo : 0u);
    ShellFileOperation(name, "", kShellDelete, flags, '\0');
    if (FileExistsSafe(StateFileName(name)))
        ShellFileOperation(StateFileName(name), "", kShellDelete, flags, '\0');
    // The backup goes only when the option asks for it, while the state file goes whenever it
    // exists.
    if (RemoveBaksWhenRemovingFiles && FileExistsSafe(GetBackupFileName(name)))
        ShellFileOperation(GetBackupFileName(name), "", kShellDelete, flags, '\0');
}

// Untitled and remote documents are left out. The result of a save is not looked at, so one
// failure does not hold up the others.
void TFileObjects::AutosaveDocuments()
{
    for (int i = 0; i < GetCount(); ++i) {
        const AnsiString name = GetFileName(i);
        if (IsModified(i) && IsNamedLocal(name))
            SaveDocument(i);
    }
}

void TFileObjects::CheckExternalChanges()
{
    if (!GetDocument(GetActiveIndex()))
        return;
    const DocumentUiHooks ui = UiHooks();
    for (int i = 0; i < GetCount(); ++i) {
        // Asked anew for each document, since the question below can change which window is
        // active. A hook that is not set holds nothing back.
        if (ui.isMainWindowActive && !ui.isMainWindowActive())
            return;
        TFileObject* doc = GetDocument(i);
        const AnsiString name = doc->FileName;
        if (!IsNamedLocal(name) || !FileExistsSafe(name))
            continue;
        if (ui.isSynchronizing && ui.isSynchronizing())
            continue;
        // Without a known stamp only a newer file time counts. With one, the check may also renew
        // the stamp when the content proved equal.
        const bool changed =
            doc->DiskStamp.Known ? DiskChangedSince(doc->DiskStamp, name) : FileTimeOf(name) > doc->FileTime;
        if (!changed)
            continue;
        SelectDocument(i);
        const int answer =
            AskQuestion(Txt("Aktualny dokument uległ zmianie poza edytorem!"),
                        Txt("Uwaga! Otwarty dokument o nazwie \"") + ExtractUrlFileName(name) +
                            Txt("\" uległ zmianie poza programem!\r\nCzy chcesz go załadować z dysku tracąc swoje "
                                "zmiany (TAK)\r\nZapisać bieżący, aby aktualnić na dysku (NIE)\r\nNic nie robić "
                                "(ANULUJ)?"),
                        kAskYesNoCancel);
        // The list may have changed while the question was open.
        doc = GetDocument(i);
        if (!doc)
            return;
        if (answer == mrYes) {
            ReloadDocument(i);
        } else if (answer == mrNo) {
            // The user chose to overwrite the outside version.
            doc->DiskStamp = ReadDiskStamp(name);
            doc->OutsideChangeKept = false;
            SaveDocument(i);
        } else {
            // Not reported again until the file changes anew; the next save asks first.
            doc->FileTime = FileTimeOf(name);
            doc->DiskStamp = ReadDiskStamp(name);
            doc->OutsideChangeKept = true;
        }
    }
}

} // namespace documents
