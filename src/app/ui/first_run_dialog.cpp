// The first-run form (TFRM_FirstTime).
#include "app/ui/first_run_dialog.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "app/interface_language.h"
#include "app/program_info.h"
#include "app/user_data_setup.h"
#include "documents/message_hooks.h"
#include "foundation/dates.h"
#include "foundation/user_data_folder.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"
#include "platform/ui/modal_runner.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr const char* kContext = "TFRM_FirstTime";
// Ends with a slash, like the folder texts it is appended to; BTN_FolderSelClick cuts it off again
// as a whole.
constexpr const char* kTail = "ORBEL.SOFTWARE/VorlanEditor/";

QString T(const char* utf8) { return TrText(kContext, utf8); }

// kTail is joined on directly, so the slash must be there: "/home/a" becomes "/home/a/", and a
// text that already ends in one stays as it is.
QString FirstRunDialogWithSlash(QString folder) {
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

// The form lives only for the ShowModal call, so its result is left in foundation::UserDataFolder
// instead of being returned.
class FirstTimeFormAdapter : public foundation::FirstTimeForm {
public:
    void ShowModal() override {
        TFRM_FirstTime form;
        platform::RunModal(form);
    }
};

} // namespace

// Builds the form with both target folders filled in and read-only, so the user changes a path
// only through the folder dialog. The default choice is checked before its signal is connected, so
// the enabled states need the direct call at the end.
TFRM_FirstTime::TFRM_FirstTime(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_FirstTime");
    // _Exit ends the process at once, without running destructors or exit handlers. It is set
    // here, so a replacement has to be assigned after construction.
    terminateProcess = [] { std::_Exit(1); };
    // FormShow's caption.
    setWindowTitle(T("Pierwsze uruchomienie %1 %2")
                       .arg(QStringLiteral("Vorlan V6"), QString::fromStdString(foundation::GetVersionText())));

    const QString appData = FirstRunDialogWithSlash(QString::fromStdString(platform::DataHome().string()));
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) documents = QString::fromStdString((platform::HomeFolder() / "Documents").string());
    QString current = platform::AnsiToQStringDecodingRefs(foundation::UserDataFolder);
    std::error_code ec;
    // The current folder is offered only when it exists and its path contains the data home,
    // compared without regard to case. appData ends with a slash, so "/home/a/share/" is not found
    // in "/home/a/shared/x/".
    const bool currentUsable = !current.isEmpty() &&
                               fs::is_directory(platform::AnsiToNativePath(foundation::UserDataFolder), ec) &&
                               current.toLower().contains(appData.toLower());

    auto* layout = new QVBoxLayout(this);
    LBL_RuleInfo = new QLabel(T("To jest pierwsze uruchomienie programu. Przy pierwszym uruchomieniu konieczne jest "
                                "wskazanie, gdzie program ma przechowywać pliki ustawień. Sugerujemy pozostawienie "
                                "domyślnej propozycji."),
                              this);
    LBL_RuleInfo->setObjectName("LBL_RuleInfo");
    LBL_RuleInfo->setWordWrap(true);
    layout->addWidget(LBL_RuleInfo);

    auto* grid = new QGridLayout;
    RAD_DefFolder = new QRadioButton(T("Domyślny katalog systemowy"), this);
    RAD_DefFolder->setObjectName("RAD_DefFolder");
    RAD_DefFolder->setChecked(true);
    EDT_DefaultFolder = new QLineEdit(currentUsable ? FirstRunDialogWithSlash(current) : appData + kTail, this);
    EDT_DefaultFolder->setObjectName("EDT_DefaultFolder");
    EDT_DefaultFolder->setReadOnly(true);
    RAD_SelFolder = new QRadioButton(T("Katalog wybrany przez użytkownika"), this);
    RAD_SelFolder->setObjectName("RAD_SelFolder");
    EDT_SelectedFolder = new QLineEdit(FirstRunDialogWithSlash(documents) + kTail, this);
    EDT_SelectedFolder->setObjectName("EDT_SelectedFolder");
    EDT_SelectedFolder->setReadOnly(true);
    BTN_FolderSel = new QPushButton(QStringLiteral("..."), this);
    BTN_FolderSel->setObjectName("BTN_FolderSel");
    grid->addWidget(RAD_DefFolder, 0, 0, 1, 2);
    grid->addWidget(EDT_DefaultFolder, 1, 0, 1, 2);
    grid->addWidget(RAD_SelFolder, 2, 0, 1, 2);
    grid->addWidget(EDT_SelectedFolder, 3, 0);
    grid->addWidget(BTN_FolderSel, 3, 1);
    layout->addLayout(grid);

    auto* buttons = new QDialogButtonBox(this);
    BTN_CopyFiles = buttons->addButton(T("&Kopiuj pliki"), QDialogButtonBox::AcceptRole);
    BTN_CopyFiles->setObjectName("BTN_CopyFiles");
    BTN_CopyFiles->setDefault(true);
    BTN_Exit = buttons->addButton(T("Wyjdź z aplikacji"), QDialogButtonBox::RejectRole);
    BTN_Exit->setObjectName("BTN_Exit");
    // Appears after a second failed copy or a refused close.
    BTN_Exit->setVisible(false);
    layout->addWidget(buttons);
    // The buttons run their handlers only; the box's own accept and reject are not used.
    disconnect(buttons, nullptr, this, nullptr);
    connect(BTN_CopyFiles, &QPushButton::clicked, this, [this] { BTN_CopyFilesClick(); });
    connect(BTN_Exit, &QPushButton::clicked, this, [this] { BTN_ExitClick(); });
    connect(BTN_FolderSel, &QPushButton::clicked, this, [this] { BTN_FolderSelClick(); });
    // The two radio buttons exclude each other, so choosing either one toggles this one and a
    // single connection covers both.
    connect(RAD_DefFolder, &QRadioButton::toggled, this, [this] { RAD_DefFolderClick(); });
    RAD_DefFolderClick();
    resize(560, sizeHint().height());
}

void TFRM_FirstTime::RAD_DefFolderClick() {
    EDT_SelectedFolder->setEnabled(RAD_SelFolder->isChecked());
    BTN_FolderSel->setEnabled(RAD_SelFolder->isChecked());
    EDT_DefaultFolder->setEnabled(RAD_DefFolder->isChecked());
}

// Opens the folder dialog at the part of the path before kTail and puts kTail behind the picked
// folder. Cancelling leaves the shown path as it was.
void TFRM_FirstTime::BTN_FolderSelClick() {
    QString start = EDT_SelectedFolder->text();
    if (start.endsWith(kTail)) start.chop(static_cast<int>(std::char_traits<char>::length(kTail)));
    // A folder that does not exist yet (no Documents folder) starts at its nearest parent.
    std::error_code ec;
    fs::path existing = start.toStdString();
    // The root test ends the walk, since the parent of "/" is "/" again. When "/home/a/Documents/"
    // is missing, the loop drops the final slash, then the name, and stops at "/home/a" if that
    // exists.
    while (!existing.empty() && existing != existing.root_path() && !fs::is_directory(existing, ec))
        existing = existing.parent_path();
    start = QString::fromStdString(existing.string());
    QFileDialog browse(this, T("Wybierz folder"), start);
    browse.setObjectName("FLD_Browse");
    browse.setFileMode(QFileDialog::Directory);
    browse.setOption(QFileDialog::ShowDirsOnly, true);
    browse.setLabelText(QFileDialog::FileName, T("Wskaż folder, gdzie będą przechowywane pliki ustawień programu"));
    browse.setLabelText(QFileDialog::Accept, T("Wybierz"));
    if (platform::RunModal(browse) != QDialog::Accepted || browse.selectedFiles().isEmpty()) return;
    EDT_SelectedFolder->setText(FirstRunDialogWithSlash(browse.selectedFiles().front()) + kTail);
}

// Success is decided by what is on the disk after the copy, not by a result of the copy itself.
// Success returns with the dialog accepted; both failures show a message and fall through to the
// attempt check, leaving the form open for another try.
void TFRM_FirstTime::BTN_CopyFilesClick() {
    const QString chosen = FirstRunDialogWithSlash(RAD_SelFolder->isChecked() ? EDT_SelectedFolder->text() : EDT_DefaultFolder->text());
    ++copyAttempts_;
    const fs::path target = chosen.toStdString();
    std::error_code ec;
    // The error code is not looked at, as the folder check below settles the outcome, also for a
    // folder that existed before.
    fs::create_directories(target, ec);
    if (!fs::is_directory(target, ec)) {
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Nie można utworzyć katalogu"),
                               documents::Txt("Vorlan nie może utworzyć katalogu na pliki ustawień. Wybierz inną "
                                              "lokalizację i spróbuj ponownie"));
    } else {
        setEnabled(false);
        for (const char* part : {"Settings", "Templates"})
            CopyMissingUserData(platform::ShippedDataFolder() / part, target / part);
        setEnabled(true);
        // The copy succeeded when the folder now holds everything the program needs.
        const std::string folder = platform::NativeToAnsiPath(chosen.toStdString());
        if (!foundation::FirstMissingUserDataItem(folder)) {
            // The folder and the flag are set before accept(), because accept() goes through
            // done(), which refuses to close while setUpDone_ is false.
            foundation::UserDataFolder = folder;
            setUpDone_ = true;
            accept();
            return;
        }
        documents::ShowMessage(
            documents::TMessageKind::Warning, documents::Txt("Wystąpił problem"),
            documents::Txt("Nie udało się skopiować plików ustawień lub przerwałeś operację kopiowana. Program nie "
                           "będzie działał poprawnie, jeśli pliki ustawień nie zostaną skopiowane. Spróbuj ponownie i "
                           "nie przerywaj kopiowania lub wskaż inny katalog docelowy (krótsza ścieżka do katalogu)."));
    }
    // Each click counts as an attempt, so a first failure does not show the button and a second
    // one does.
    if (copyAttempts_ >= 2) BTN_Exit->setVisible(true);
}

void TFRM_FirstTime::BTN_ExitClick() {
    // Calling an empty std::function throws, so an unset one is skipped.
    if (terminateProcess) terminateProcess();
}

// QDialog sends both accept() and reject() through here, so Escape is refused as well until the
// set-up is done.
void TFRM_FirstTime::done(int result) {
    if (!setUpDone_) {
        BTN_Exit->setVisible(true);
        return;
    }
    QDialog::done(result);
}

void TFRM_FirstTime::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open; QDialog's own handler is reached only after the
    // set-up.
    if (!setUpDone_) {
        BTN_Exit->setVisible(true);
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Only a factory is registered here; the form itself is built when the adapter's ShowModal runs.
// Call it before the settings load that may need the form.
void InstallFirstTimeForm() {
    foundation::SetFirstTimeFormFactory([] { return std::make_unique<FirstTimeFormAdapter>(); });
}

} // namespace app
