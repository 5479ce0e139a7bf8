// Open and save dialogs with remembered folders, and the start screens.
#include "foundation/ui/file_dialogs.h"

#include <QFileDialog>
#include <QString>

#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remembered_folders.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "foundation/user_data_folder.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace foundation {

namespace {

TStartScreenForms& Forms() {
    static TStartScreenForms forms;
    return forms;
}

QString FileDialogsNative(const AnsiString& path) {
    return QString::fromStdString(platform::AnsiToNativePath(path));
}

AnsiString FromNative(const QString& path) {
    return platform::NativeToAnsiPath(path.toStdString());
}

// The dialog the program's dialogs share: Qt's own, so that the modal runner shows it.
void Prepare(QFileDialog& dialog, const std::string& filter, const std::string& title) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setNameFilters(QString::fromStdString(DialogFilterToQt(filter)).split(";;", Qt::SkipEmptyParts));
}

AnsiString RunOpen(const TDialogStartPlace& start, const std::string& filter, const std::string& title,
                   QWidget* owner) {
    QFileDialog dialog(owner);
    Prepare(dialog, filter, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!start.folder.empty()) dialog.setDirectory(FileDialogsNative(start.folder));
    if (IsPresettableFileName(start.fileName)) dialog.selectFile(FileDialogsNative(start.fileName));
    if (platform::RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return FromNative(dialog.selectedFiles().front());
}

} // namespace

AnsiString ExecuteOpenDialog(const AnsiString& path, const std::string& filter, const std::string& title,
                             QWidget* owner) {
    const AnsiString chosen = RunOpen(GetDialogStartPlace(path, kFolderKindOther), filter, title, owner);
    if (!chosen.empty()) SetRememberedFolder(kFolderKindOther, FolderOf(chosen));
    return chosen;
}

AnsiString OpenImageFileDialog(const AnsiString& path, QWidget* owner) {
    return OpenImageFileDialogEx(path, GFX_Files_Filter, owner);
}

AnsiString OpenImageFileDialogEx(const AnsiString& path, const AnsiString& masks, QWidget* owner) {
    const TDialogStartPlace start = GetDialogStartPlace(path, kFolderKindImages);
    AnsiString chosen;
    if (GIF_Preview && Forms().imageBrowser) {
        if (auto picked = Forms().imageBrowser(masks, start.folder, start.fileName)) chosen = *picked;
    } else {
        const std::string utf8Masks = platform::AnsiToQString(masks).toStdString();
        const std::string filter = "Pliki graficzne|" + utf8Masks + "|Wszystkie pliki|*";
        chosen = RunOpen(start, filter, "Wybierz plik graficzny", owner);
    }
    if (!chosen.empty()) SetRememberedFolder(kFolderKindImages, FolderOf(chosen));
    return chosen;
}

bool ExecuteSaveAsDialog(const std::string& title, const std::string& filter, const std::string& defaultExtension,
                         AnsiString& path, QWidget* owner) {
    QFileDialog dialog(owner);
    Prepare(dialog, filter, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The extension is ours to add (the dialog would add it also to names with another).
    dialog.setDefaultSuffix(QString());
    if (!path.empty()) {
        const AnsiString folder = FolderOf(path);
        dialog.setDirectory(FileDialogsNative(!folder.empty() && DirExistsSafe(folder) ? folder : GetShellTreeFolder()));
        dialog.selectFile(FileDialogsNative(path.substr(folder.size())));
    } else if (!GetShellTreeFolder().empty()) {
        dialog.setDirectory(FileDialogsNative(GetShellTreeFolder()));
    }
    if (platform::RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = WithDefaultExtension(FromNative(dialog.selectedFiles().front()), defaultExtension);
    return true;
}

void SetStartScreenForms(TStartScreenForms forms) {
    Forms() = std::move(forms);
}

void SetImageBrowserForm(decltype(TStartScreenForms::imageBrowser) imageBrowser) {
    Forms().imageBrowser = std::move(imageBrowser);
}

void SetNewPageWizardForms(decltype(TStartScreenForms::newPageWizard) newPageWizard,
                           decltype(TStartScreenForms::newApplication) newApplication) {
    Forms().newPageWizard = std::move(newPageWizard);
    Forms().newApplication = std::move(newApplication);
}

namespace start_screens {

bool ShowWelcomeScreen() {
    if (!Forms().welcomeScreen) return false;
    bool showAtStart = Show_modeselector;
    const bool created = Forms().welcomeScreen(showAtStart);
    Show_modeselector = showAtStart;
    WriteSettingBool("Main", "Show_modeselector", showAtStart);
    return created;
}

void ShowNewPageWizard(bool force) {
    if (!force && !PageTemplatesExist()) {
        ShowMessageDlg(kMsgError, "Błąd!",
                       "Nie można odnaleźć katalogu z szablonami stron. Proszę ponownie zainstalować program.");
        return;
    }
    if (!Forms().newPageWizard) return;
    bool onRun = foundation::ShowNewPageWizard;
    bool onNewDoc = ShowNewPageWizardOnNewDoc;
    const bool createApp = Forms().newPageWizard(onRun, onNewDoc);
    WriteSettingsAtomically([&] {
        WriteSettingBool("Main", "ShowNewPageWizard", onRun);
        WriteSettingBool("Main", "ShowNewPageWizardOnNewDoc", onNewDoc);
    });
    foundation::ShowNewPageWizard = onRun;
    ShowNewPageWizardOnNewDoc = onNewDoc;
    if (createApp && Forms().newApplication) Forms().newApplication();
}

void ShowAboutBox() {
    if (Forms().aboutBox) Forms().aboutBox();
}

} // namespace start_screens

} // namespace foundation
