/*
 * Asks for a new name for the active document's file and renames it on disk. All checks come
 * before the rename, and the document list is left alone until the rename has succeeded. Then the
 * open document takes the new name, its disk stamp is read again, and the state and backup files
 * follow. A target that appears between the check and the rename is still refused, because the
 * rename itself does not replace.
 */
#include "app/file_rename.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

#include "documents/disk_stamp.h"
#include "documents/file_info.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/remote_url.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

using documents::Txt;

// Keeps the trailing slash, so that folder plus name gives the path again: "/www/a.html" gives
// "/www/". A path without a slash has an empty folder.
AnsiString FolderOf(const AnsiString& path) {
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? AnsiString() : path.substr(0, slash + 1);
}

AnsiString FileRenameNameOf(const AnsiString& path) {
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

// Renames without ever replacing an existing file (the check before it can race).
bool RenameNoReplace(const AnsiString& from, const AnsiString& to) {
    const std::string a = platform::AnsiToNativePath(from), b = platform::AnsiToNativePath(to);
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two codes lead to the fallback. Any other failure, EEXIST included, is final, and
    // the caller picks its message from errno.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the flag: link and unlink never replace either.
    if (::link(a.c_str(), b.c_str()) != 0) return false;
    return ::unlink(a.c_str()) == 0;
}

// A missing companion is skipped and a failed move is ignored, so neither turns a finished rename
// into a failure.
void RenameCompanion(const AnsiString& from, const AnsiString& to) {
    if (foundation::FileExistsSafe(from)) RenameNoReplace(from, to);
}

} // namespace

AnsiString RenameOfferedExtensions() {
    AnsiString list = foundation::HTML_Files_Filter;
    // The search resumes where a mask was cut: "*.htm;*.html" becomes "htm;html" here, and the
    // next loop puts the two on separate lines.
    for (size_t at = list.find("*."); at != AnsiString::npos; at = list.find("*.", at)) list.erase(at, 2);
    for (char& c : list)
        if (c == ';') c = '\n';
    return list;
}

bool RenameActiveDocumentFile(documents::TFileObjects& list, const AskNewFileName& ask) {
    const int index = list.GetActiveIndex();
    if (index < 0) return false;
    const AnsiString oldName = list.GetFileName(index);
    if (oldName == documents::kUntitledName) {
        documents::ShowMessage(documents::TMessageKind::Warning, Txt("Uwaga!"),
                               Txt("Aktualny dokument nie był jeszcze zapisany!\r\n\r\nAby zmienić nazwę musisz go "
                                   "najpierw zapisać!"));
        return false;
    }
    if (foundation::IsRemotePath(oldName)) {
        documents::ShowMessage(documents::TMessageKind::Warning, Txt("Uwaga!"),
                               Txt("Nie można zmienić nazwy dokumentu, który został otwarty z serwera!"));
        return false;
    }
    const std::optional<AnsiString> answer = ask ? ask(FileRenameNameOf(oldName), RenameOfferedExtensions()) : std::nullopt;
    // Cancelling, an empty name and an unchanged name end without a message. The test for an
    // answer comes first, since the others read its value.
    if (!answer || *answer == FileRenameNameOf(oldName) || answer->empty()) return false;
    // The slash in this set also keeps the file in its folder, because the answer is appended to
    // the folder's path.
    static constexpr std::string_view kForbidden = "\"*/\\:?<>|";
    if (answer->find_first_of(kForbidden) != AnsiString::npos) {
        documents::ShowMessage(documents::TMessageKind::Warning, Txt("Uwaga!"),
                               Txt("Nazwa pliku nie może zawierać znaków \"") + AnsiString(kForbidden) +
                                   Txt("\"\r\n\r\nPodaj inną nazwę dla tego pliku!"));
        return false;
    }
    const AnsiString newName = FolderOf(oldName) + *answer;
    if (foundation::FileExistsSafe(newName) || foundation::DirExistsSafe(newName)) {
        documents::ShowMessage(documents::TMessageKind::Warning, Txt("Uwaga!"),
                               Txt("Plik o takiej nazwie już istnieje!\r\n\r\nNie można było zmienić nazwy!"));
        return false;
    }
    if (!RenameNoReplace(oldName, newName)) {
        const bool exists = errno == EEXIST;
        documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"),
                               exists ? Txt("Plik o takiej nazwie już istnieje!\r\n\r\nNie można było zmienić nazwy!")
                                      : Txt("Błąd podczas zmiany nazwy pliku\r\n\r\n") + oldName);
        return false;
    }
    list.RenameDocument(index, newName);
    // The same file under another name: no outside change to report.
    if (documents::TFileObject* doc = list.GetDocument(index); doc && doc->DiskStamp.Known)
        doc->DiskStamp = documents::ReadDiskStamp(newName);
    // Leftovers under the new name must go first: the companion rename does not replace, so a
    // stale file would block the move.
    foundation::DeleteFileIfExists(documents::StateFileName(newName));
    foundation::DeleteFileIfExists(foundation::GetBackupFileName(newName));
    RenameCompanion(documents::StateFileName(oldName), documents::StateFileName(newName));
    RenameCompanion(foundation::GetBackupFileName(oldName), foundation::GetBackupFileName(newName));
    return true;
}

} // namespace app
