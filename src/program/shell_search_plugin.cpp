/*
 * Opens the extended search dialog on a list of paths that arrives through the shell search hook.
 * The paths are split into existing files and folders, the dialog is shown, and then its mode and
 * lists are set from them.
 */
#include "program/shell_search_plugin.h"

#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>

#include "app/ui/explorer_panel.h"
#include "app/ui/main_window.h"
#include "foundation/files.h"
#include "tools/ui/extended_search_dialog.h"

namespace app::program {

using foundation::AnsiString;

namespace {

// Puts "|" between the paths but not at the ends: "a" and "b" give "a|b", an empty list gives an
// empty text.
AnsiString Joined(const std::vector<AnsiString>& paths) {
    AnsiString text;
    for (const AnsiString& p : paths) text += (text.empty() ? "" : "|") + p;
    return text;
}

} // namespace

void OpenExtSearchForShellSelection(TMainFormx& window, bool conversion, const std::vector<AnsiString>& paths) {
    // A dialog already on screen is left alone, so the user's current lists are not replaced.
    if (tools::ui::ExtSzukDlg() && tools::ui::ExtSzukDlg()->isVisible()) return;
    std::vector<AnsiString> files, folders;
    for (const AnsiString& path : paths) {
        if (foundation::DirExistsSafe(path))
            folders.push_back(path);
        else if (foundation::FileExistsSafe(path))
            files.push_back(path);
    }
    // Paths that are neither an existing folder nor a file were dropped above; if none remain, the
    // dialog stays closed.
    if (files.empty() && folders.empty()) return;
    // Shown first: showing reads the last lists, which the selection then replaces.
    tools::ui::ShowExtSzukDlg(&window);
    tools::ui::TExtSzukDlg* dialog = tools::ui::ExtSzukDlg();
    if (!dialog) return;
    (conversion ? dialog->RAD_Polskie : dialog->RAD_Szuk)->setChecked(true);
    if (!files.empty()) {
        dialog->RAD_Files->setChecked(true);
        dialog->LST_Files->clear();
        dialog->SetFiles(Joined(files));
    }
    // In a mixed selection both lists are filled, and the folder choice is checked last.
    if (!folders.empty()) {
        dialog->RAD_Folder->setChecked(true);
        dialog->LST_Folders->clear();
        dialog->SetFolders(Joined(folders));
    }
    dialog->LST_Kodowanie->setFocus();
}

void InstallShellSearchPlugin(TMainFormx& window) {
    SetShellSearchHook([owner = QPointer<TMainFormx>(&window)](bool conversion, const std::vector<AnsiString>& paths) {
        if (owner) OpenExtSearchForShellSelection(*owner, conversion, paths);
    });
}

void UninstallShellSearchPlugin() { SetShellSearchHook({}); }

} // namespace app::program
