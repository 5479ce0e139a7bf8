/*
 * Packs a project into a ZIP archive and brings one back, through two dialogs that collect and
 * check the input and leave the work to TProjectArchiver and TProjectDearchiver. The archiving
 * dialog reads its options from the settings when built and writes them back when destroyed, while
 * the target path is kept in the project itself. The restoring dialog works in two steps:
 * LoadArchive reads the archive's description, remembers the password and unlocks the lower half,
 * then Restore unpacks using both. In both dialogs a step that returns false leaves the window
 * open for another try.
 */
#include "projects/ui/project_archiving.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/input_boxes.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/browse_folder.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "projects/active_project.h"
#include "projects/project_archive.h"

namespace projects::ui {

namespace {

using foundation::AnsiString;

// Q and A convert between the program's AnsiString and the widgets' Unicode. U goes one step
// further to UTF-8, the form in which the message texts below are put together, so a name must
// pass through it before it is joined to a literal.
QString Q(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
AnsiString A(const QString& text) { return platform::QStringToAnsi(text); }
std::string U(const AnsiString& text) { return Q(text).toStdString(); }

// The constructor reads and the destructor writes under this one section. The key names are
// repeated in both, so a key renamed in one place must be renamed in the other or the option stops
// being remembered.
constexpr const char* kOptions = "Windows\\FRM_ProjectArchiving";
// Pairs of caption and pattern separated by bars; the save and the open dialog share it.
constexpr const char* kZipFilter = "Archiwa ZIP (*.zip)|*.zip|Wszystkie pliki|*";

// The configured folder counts only while it exists; unset or since removed, it gives way to the
// documents folder. Both dialogs use this for their first proposal.
AnsiString StartFolder() {
    const AnsiString service = foundation::ReadSettingString("Main", "ServiceStartFolder", "");
    return !service.empty() && foundation::DirExistsSafe(service) ? service : foundation::GetMyDocumentsDir();
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& text, bool on) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(on);
    return box;
}

} // namespace

// Options that are safe to repeat come from the settings, with defaults for a first run. The two
// password boxes start off every time and the destructor does not write them, so protecting an
// archive is chosen anew for each run of the dialog.
TFRM_ProjectArchiving::TFRM_ProjectArchiving(const AnsiString& projectName, QWidget* parent)
    : QDialog(parent), projectName_(projectName) {
    setObjectName("TFRM_ProjectArchiving");
    setWindowTitle(tr("Archiwizacja projektu"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EDT_TargetZipFile = new QLineEdit(this);
    EDT_TargetZipFile->setObjectName("EDT_TargetZipFile");
    auto* pick = new QToolButton(this);
    pick->setObjectName("BTN_TargetZipFile");
    pick->setText("...");
    auto* refresh = new QToolButton(this);
    refresh->setObjectName("BTN_RefreshFileName");
    refresh->setText(tr("Nowa nazwa"));
    auto* row = new QHBoxLayout;
    row->addWidget(EDT_TargetZipFile, 1);
    row->addWidget(pick);
    row->addWidget(refresh);
    form->addRow(tr("Plik archiwum:"), row);
    CHK_UseUnderscoresInName = Check(this, "CHK_UseUnderscoresInName", tr("podkreślenia zamiast spacji w nazwie"),
                                     foundation::ReadSettingBool(kOptions, "UseUnderscoresInName", true));
    form->addRow(CHK_UseUnderscoresInName);
    MEM_Comment = new QPlainTextEdit(this);
    MEM_Comment->setObjectName("MEM_Comment");
    MEM_Comment->setMaximumHeight(70);
    form->addRow(tr("Komentarz:"), MEM_Comment);
    RAD_StoreOnly = new QRadioButton(tr("bez kompresji"), this);
    RAD_StoreOnly->setObjectName("RAD_StoreOnly");
    RAD_Compress = new QRadioButton(tr("kompresja:"), this);
    RAD_Compress->setObjectName("RAD_Compress");
    LST_Compress = new QComboBox(this);
    LST_Compress->setObjectName("LST_Compress");
    // The order matters, from best to fastest: Archive computes the level from the index, and the
    // index itself is what the settings store.
    LST_Compress->addItems({tr("kompresja najlepsza"), tr("kompresja normalna"), tr("kompresja szybka"), tr("kompresja najszybsza")});
    // The stored number may be out of range, so it is forced into the four entries: 7 becomes 3
    // and -2 becomes 0. The entries must already be there, as an empty box accepts no index.
    LST_Compress->setCurrentIndex(std::clamp(foundation::ReadSettingInteger(kOptions, "CompressionMode", 0), 0, 3));
    (foundation::ReadSettingBool(kOptions, "StoreOnly", false) ? RAD_StoreOnly : RAD_Compress)->setChecked(true);
    auto* compress = new QHBoxLayout;
    compress->addWidget(RAD_StoreOnly);
    compress->addWidget(RAD_Compress);
    compress->addWidget(LST_Compress, 1);
    form->addRow(compress);
    CHK_UsePassword = Check(this, "CHK_UsePassword", tr("zabezpiecz archiwum hasłem"), false);
    form->addRow(CHK_UsePassword);
    EDT_Password = new QLineEdit(this);
    EDT_Password->setObjectName("EDT_Password");
    EDT_Password->setEchoMode(QLineEdit::Password);
    EDT_Password_2 = new QLineEdit(this);
    EDT_Password_2->setObjectName("EDT_Password_2");
    EDT_Password_2->setEchoMode(QLineEdit::Password);
    auto* l1 = new QLabel(tr("Hasło:"), this);
    auto* l2 = new QLabel(tr("Powtórz hasło:"), this);
    form->addRow(l1, EDT_Password);
    form->addRow(l2, EDT_Password_2);
    CHK_IncludeServerPasswords = Check(this, "CHK_IncludeServerPasswords", tr("dołącz hasła serwerów publikacji"), false);
    form->addRow(CHK_IncludeServerPasswords);
    layout->addLayout(form);
    auto* skip = new QGroupBox(tr("Nie archiwizuj:"), this);
    auto* skipLayout = new QVBoxLayout(skip);
    CHK_DoNotArchiveBakFiles = Check(skip, "CHK_DoNotArchiveBakFiles", tr("plików kopii zapasowych (bak.*)"),
                                     foundation::ReadSettingBool(kOptions, "DoNotArchiveBakFiles", false));
    CHK_DoNotArchiveAddFiles = Check(skip, "CHK_DoNotArchiveAddFiles", tr("plików informacji o dokumencie (*.add)"),
                                     foundation::ReadSettingBool(kOptions, "DoNotArchiveAddFiles", false));
    CHK_DoNotArchiveServiceSettings =
        Check(skip, "CHK_DoNotArchiveServiceSettings", tr("ustawień projektu (archiwizuje tylko składowe)"),
              foundation::ReadSettingBool(kOptions, "DoNotArchiveServiceSettings", false));
    CHK_DoNotArchiveExcludedFolders = Check(skip, "CHK_DoNotArchiveExcludedFolders", tr("plików z wyłączonych folderów"),
                                            foundation::ReadSettingBool(kOptions, "DoNotArchiveExcludedFolders", false));
    for (QCheckBox* b : {CHK_DoNotArchiveBakFiles, CHK_DoNotArchiveAddFiles, CHK_DoNotArchiveServiceSettings,
                         CHK_DoNotArchiveExcludedFolders})
        skipLayout->addWidget(b);
    layout->addWidget(skip);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* go = buttons->addButton(tr("&Archiwizuj"), QDialogButtonBox::AcceptRole);
    go->setObjectName("BTN_Archive");
    go->setDefault(true);
    buttons->addButton(tr("&Zamknij"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(tr("&Pomoc"), QDialogButtonBox::HelpRole);
    layout->addWidget(buttons);

    // The labels are local pointers, so the lambda copies them; the dialog owns the widgets and
    // they outlive this constructor. The same switch governs the server passwords, which can be
    // included only in an archive that has a password.
    auto passwords = [=, this] {
        const bool on = CHK_UsePassword->isChecked();
        for (QWidget* w : std::initializer_list<QWidget*>{EDT_Password, EDT_Password_2, l1, l2, CHK_IncludeServerPasswords}) w->setEnabled(on);
    };
    // The signal reports later changes only, so the starting state is set by a direct call.
    passwords();
    connect(CHK_UsePassword, &QCheckBox::toggled, this, passwords);
    // The level list starts in step with its radio button and then follows it through the signal.
    LST_Compress->setEnabled(RAD_Compress->isChecked());
    connect(RAD_Compress, &QRadioButton::toggled, LST_Compress, &QWidget::setEnabled);
    // Proposes the path used last time for this project. When the project is not found the field
    // stays empty.
    if (const TProject* p = ProjectList().FindProject(projectName_)) EDT_TargetZipFile->setText(Q(p->ProjectArchivePath));
    // Replaces the file name but keeps the folder already in the field, since MakeArchiveName
    // carries it over.
    connect(refresh, &QToolButton::clicked, this, [this] { EDT_TargetZipFile->setText(Q(MakeArchiveName())); });
    connect(pick, &QToolButton::clicked, this, [this] {
        AnsiString path = A(EDT_TargetZipFile->text());
        // With an empty field MakeArchiveName returns a bare name, so putting the start folder in
        // front gives a full path without doubling a folder.
        if (path.empty()) path = StartFolder() + "/" + MakeArchiveName();
        // The path goes in as the proposal and comes back as the choice; when the dialog is
        // cancelled the field is left alone.
        if (foundation::ExecuteSaveAsDialog("Wybierz plik docelowy", kZipFilter, ".zip", path, this))
            EDT_TargetZipFile->setText(Q(path));
    });
    // The button calls Archive itself and the box's accepted signal stays unconnected, so the
    // dialog closes only after a successful run.
    connect(go, &QPushButton::clicked, this, [this] {
        if (Archive()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1370); });
}

// Runs however the dialog was closed, so the path and options are kept after Cancel too. The child
// widgets can still be read here, because the QWidget base destroys them after this body has
// ended.
TFRM_ProjectArchiving::~TFRM_ProjectArchiving() {
    // The project is looked up again by name instead of being held as a pointer; if it is no
    // longer in the list, the path is simply dropped.
    if (TProject* p = ProjectList().FindProject(projectName_)) p->ProjectArchivePath = A(EDT_TargetZipFile->text());
    // An exception leaving a destructor would end the program, so a failed write has to be caught
    // here.
    try {
        foundation::WriteSettingBool(kOptions, "DoNotArchiveBakFiles", CHK_DoNotArchiveBakFiles->isChecked());
        foundation::WriteSettingBool(kOptions, "DoNotArchiveAddFiles", CHK_DoNotArchiveAddFiles->isChecked());
        foundation::WriteSettingBool(kOptions, "DoNotArchiveExcludedFolders", CHK_DoNotArchiveExcludedFolders->isChecked());
        foundation::WriteSettingBool(kOptions, "UseUnderscoresInName", CHK_UseUnderscoresInName->isChecked());
        foundation::WriteSettingBool(kOptions, "DoNotArchiveServiceSettings", CHK_DoNotArchiveServiceSettings->isChecked());
        foundation::WriteSettingBool(kOptions, "StoreOnly", RAD_StoreOnly->isChecked());
        foundation::WriteSettingInteger(kOptions, "CompressionMode", LST_Compress->currentIndex());
    } catch (const std::exception&) {
        // The options are a convenience: a settings tree that cannot be written loses them.
    }
}

AnsiString TFRM_ProjectArchiving::MakeArchiveName() const {
    // The clock is read once and all six parts come from that value. Separate readings around
    // midnight could join the old date to the new time.
    const QDateTime now = QDateTime::currentDateTime();
    // The qualification is required: inside this member the plain name would find the member
    // itself and not the namespace function.
    const AnsiString name = projects::MakeArchiveName(projectName_, CHK_UseUnderscoresInName->isChecked(), now.date().year(),
                                                      now.date().month(), now.date().day(), now.time().hour(),
                                                      now.time().minute(), now.time().second());
    const AnsiString current = A(EDT_TargetZipFile->text());
    // Keeps everything up to and including the last slash. With "/home/docs/old.zip" the slash is
    // at 10, substr(0, 11) gives "/home/docs/" and the new name follows; "old.zip" has no slash,
    // so the new name is returned alone.
    const size_t slash = current.rfind('/');
    return slash == AnsiString::npos ? name : current.substr(0, slash + 1) + name;
}

// Checks come first, then the questions, then the work, so the user is not asked to confirm
// anything for input that would be refused anyway. Until Execute is called nothing has been
// written, and each early return leaves the dialog as it was.
bool TFRM_ProjectArchiving::Archive() {
    const AnsiString target = A(EDT_TargetZipFile->text().trimmed());
    if (target.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "Musisz wskazać docelowy plik archiwum!", this);
        return false;
    }
    if (CHK_UsePassword->isChecked()) {
        if (EDT_Password->text().isEmpty()) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "Podaj hasło, którym chcesz zabezpieczyć archiwum!", this);
            return false;
        }
        // The comparison is exact: case and spaces count, and neither field is trimmed, unlike the
        // target path.
        if (EDT_Password->text() != EDT_Password_2->text()) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "Obydwa wpisane hasła muszą być identyczne!", this);
            return false;
        }
    }
    // The question comes up only with this option on, because an archive without project settings
    // cannot be turned back into a project. Any answer other than 1 stops the run.
    if (CHK_DoNotArchiveServiceSettings->isChecked() &&
        foundation::AskQuestionDlg("", "Włączona jest opcja niearchiwizowania ustawień projektu. Program utworzy wyłącznie archiwum "
                                       "plików składowych bez ustawień projektu! Po tej operacji nie będzie możliwe odtworzenie "
                                       "projektu za pomocą narzędzia dearchiwizacji, gdyż żadne ustawienia projektu nie są "
                                       "zapamiętywane.",
                                   foundation::kAskYesNo, this) != 1)
        return false;
    if (foundation::FileExistsSafe(target) &&
        foundation::AskQuestionDlg("", "Archiwum o nazwie \"" + U(target) + "\" już istnieje. Podczas archiwizacji zostanie ono "
                                       "nadpisane.\r\n\r\nCzy na pewno chcesz kontynuować?",
                                   foundation::kAskYesNo, this) != 1)
        return false;
    TProjectArchiver archiver;
    archiver.ProjectName = projectName_;
    archiver.ArchiveFile = target;
    archiver.NoBackups = CHK_DoNotArchiveBakFiles->isChecked();
    archiver.NoCompanionFiles = CHK_DoNotArchiveAddFiles->isChecked();
    archiver.NoExcludedFolders = CHK_DoNotArchiveExcludedFolders->isChecked();
    archiver.NoProjectSettings = CHK_DoNotArchiveServiceSettings->isChecked();
    // Text left in the password fields after the box was unchecked must not protect the archive,
    // so both values are passed on only while it is checked.
    if (CHK_UsePassword->isChecked()) {
        archiver.Password = A(EDT_Password->text());
        archiver.IncludeServerPasswords = CHK_IncludeServerPasswords->isChecked();
    }
    archiver.Comment = A(MEM_Comment->toPlainText());
    archiver.StoreOnly = RAD_StoreOnly->isChecked();
    // Turns the list position into a level that runs the other way: index 0 (best) gives 4, 1
    // gives 3, 2 gives 2 and 3 (fastest) gives 1. No selection counts as best. The level is passed
    // even with StoreOnly set.
    archiver.CompressionLevel = LST_Compress->currentIndex() < 0 ? 4 : 4 - LST_Compress->currentIndex();
    archiver.Author = foundation::ReadSettingString("Main", "AuthorName", "");
    setCursor(Qt::WaitCursor);
    const bool ok = archiver.Execute(ProjectList());
    unsetCursor();
    if (!ok) {
        // A failure without a text ends quietly; either way false keeps the dialog open.
        if (!archiver.ErrorText.empty()) foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", U(archiver.ErrorText), this);
        return false;
    }
    foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                               "Projekt \"" + U(projectName_) + "\" został poprawnie zarchiwizowany!", this);
    return true;
}

TFRM_ProjectDearchiving::TFRM_ProjectDearchiving(QWidget* parent) : QDialog(parent) {
    setObjectName("TFRM_ProjectDearchiving");
    setWindowTitle(tr("Przywracanie projektu z archiwum"));
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    EDT_Filename = new QLineEdit(this);
    EDT_Filename->setObjectName("EDT_Filename");
    // The path can be changed through the picker but not by typing, so it stays tied to the
    // description and password that LoadArchive obtained for that file. Restore relies on this
    // when it reads the field again.
    EDT_Filename->setReadOnly(true);
    auto* pick = new QToolButton(this);
    pick->setObjectName("BTN_Filename");
    pick->setText("...");
    fileRow->addWidget(new QLabel(tr("Plik archiwum:"), this));
    fileRow->addWidget(EDT_Filename, 1);
    fileRow->addWidget(pick);
    layout->addLayout(fileRow);
    PNL_Info = new QGroupBox(tr("Informacje o archiwum"), this);
    auto* info = new QFormLayout(PNL_Info);
    LBL_ProjectName = new QLabel(PNL_Info);
    LBL_CreationDate = new QLabel(PNL_Info);
    LBL_AuthorName = new QLabel(PNL_Info);
    MEM_Comment = new QPlainTextEdit(PNL_Info);
    MEM_Comment->setReadOnly(true);
    MEM_Comment->setMaximumHeight(60);
    info->addRow(tr("Projekt:"), LBL_ProjectName);
    info->addRow(tr("Data utworzenia:"), LBL_CreationDate);
    info->addRow(tr("Autor:"), LBL_AuthorName);
    info->addRow(tr("Komentarz:"), MEM_Comment);
    layout->addWidget(PNL_Info);
    PNL_Restore = new QGroupBox(tr("Przywróć jako"), this);
    auto* restore = new QFormLayout(PNL_Restore);
    EDT_TargetProjectName = new QLineEdit(PNL_Restore);
    EDT_TargetProjectName->setObjectName("EDT_TargetProjectName");
    EDT_TargetProjectRoot = new QLineEdit(PNL_Restore);
    EDT_TargetProjectRoot->setObjectName("EDT_TargetProjectRoot");
    auto* pickRoot = new QToolButton(PNL_Restore);
    pickRoot->setObjectName("BTN_TargetProjectRoot");
    pickRoot->setText("...");
    auto* rootRow = new QHBoxLayout;
    rootRow->addWidget(EDT_TargetProjectRoot, 1);
    rootRow->addWidget(pickRoot);
    restore->addRow(tr("Nazwa projektu:"), EDT_TargetProjectName);
    restore->addRow(tr("Ścieżka docelowa:"), rootRow);
    layout->addWidget(PNL_Restore);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* go = buttons->addButton(tr("P&rzywróć"), QDialogButtonBox::AcceptRole);
    // More than a label: Reset and LoadArchive find the button by this object name to switch it on
    // and off, so the three strings must agree.
    go->setObjectName("BTN_Restore");
    buttons->addButton(tr("&Anuluj"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(tr("&Pomoc"), QDialogButtonBox::HelpRole);
    layout->addWidget(buttons);
    // Has to follow the creation of the widgets and of the named button, all of which it writes
    // to. The dialog thus opens with restoring locked until an archive has been read.
    Reset();
    connect(pick, &QToolButton::clicked, this, [this] {
        const AnsiString current = A(EDT_Filename->text());
        const AnsiString file = foundation::ExecuteOpenDialog(current.empty() ? StartFolder() : current, kZipFilter,
                                                              "Wybierz plik archiwum", this);
        // An empty result means no file was chosen; the archive loaded before then stays in place.
        if (!file.empty()) LoadArchive(file);
    });
    connect(pickRoot, &QToolButton::clicked, this, [this] {
        foundation::TBrowseFolder picker(this);
        picker.Title = tr("Wybierz ścieżkę docelową, w której zostanie umieszczony projekt:");
        picker.Directory = A(EDT_TargetProjectRoot->text());
        if (picker.Execute()) EDT_TargetProjectRoot->setText(Q(picker.Directory));
    });
    connect(go, &QPushButton::clicked, this, [this] {
        if (Restore()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1380); });
}

// The state with no readable archive: notes in place of data, and restoring locked. The file name
// is left alone, so after a failed load the user still sees which file was meant.
void TFRM_ProjectDearchiving::Reset() {
    for (QLabel* l : {LBL_ProjectName, LBL_CreationDate, LBL_AuthorName}) l->setText(tr("(brak archiwum)"));
    MEM_Comment->clear();
    EDT_TargetProjectName->clear();
    EDT_TargetProjectRoot->clear();
    PNL_Info->setEnabled(false);
    PNL_Restore->setEnabled(false);
    if (auto* go = findChild<QPushButton*>("BTN_Restore")) go->setEnabled(false);
}

// Reads the description of an archive without unpacking it and fills the form from it. Every
// failure goes through Reset first, so data of a previously loaded archive never stays beside the
// name of a file that could not be read.
bool TFRM_ProjectDearchiving::LoadArchive(const AnsiString& file) {
    EDT_Filename->setText(Q(file));
    if (!foundation::FileExistsSafe(file)) {
        Reset();
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Wskazany plik archiwum nie istnieje!", this);
        return false;
    }
    // A password belongs to one archive; without this the one entered for the previous file would
    // be passed to Restore for a file that never asked.
    password_.clear();
    TProjectDearchiver d;
    d.ArchiveFile = file;
    // Called by the dearchiver when it needs a password. The answer goes both to the caller and
    // into password_, which lets Restore open the archive without asking again. A cancelled prompt
    // is turned into an empty password, whatever the prompt left in the variable.
    d.OnNeedPassword = [this](TProjectDearchiver&, AnsiString& password) {
        AnsiString answer;
        if (!app::AskPassword(platform::Utf8ToAnsi("Archiwum jest zabezpieczone hasłem"), platform::Utf8ToAnsi("Podaj hasło:"), answer))
            answer.clear();
        password = password_ = answer;
    };
    if (!d.ReadArchiveInfo()) {
        Reset();
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", U(d.ErrorText), this);
        return false;
    }
    // Unlocked only now that the description has been read, undoing what Reset locked.
    PNL_Info->setEnabled(true);
    PNL_Restore->setEnabled(true);
    findChild<QPushButton*>("BTN_Restore")->setEnabled(true);
    LBL_ProjectName->setText(d.ProjectName.empty() ? tr("(brak danych)") : Q(d.ProjectName));
    EDT_TargetProjectName->setText(Q(d.ProjectName));
    // Proposes a folder named after the project: with the start folder "/home/docs" and the
    // project "shop" it is "/home/docs/shop". The user may change both fields before restoring.
    EDT_TargetProjectRoot->setText(Q(StartFolder() + "/" + d.ProjectName));
    // The date is a count of days since 30 December 1899 with the time of day as the fraction, and
    // 86400000 is the milliseconds in a day. For example 2.25 gives 194400000 ms, shown as
    // 1900-01-01 06:00:00. Zero stands for no date.
    LBL_CreationDate->setText(d.DateTime == 0 ? tr("(brak danych)")
                                              : QDateTime(QDate(1899, 12, 30), QTime(0, 0))
                                                    .addMSecs(static_cast<qint64>(d.DateTime * 86400000.0))
                                                    .toString("yyyy-MM-dd hh:mm:ss"));
    LBL_AuthorName->setText(d.Author.empty() ? tr("(brak danych)") : Q(d.Author));
    MEM_Comment->setPlainText(Q(d.Comment));
    return true;
}

// Checks the name and then the target folder, each with its own message, before the archive is
// touched. It expects a successful LoadArchive beforehand, which the locked button ensures for the
// user.
bool TFRM_ProjectDearchiving::Restore() {
    const AnsiString name = A(EDT_TargetProjectName->text().trimmed());
    const AnsiString root = A(EDT_TargetProjectRoot->text().trimmed());
    if (name.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Informacja", "Musisz podać nazwę projektu!", this);
        return false;
    }
    // The restored project is added under this name, so a name already in the list is refused
    // instead of replacing that project.
    if (ProjectList().ProjectExists(name)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Informacja", "Projekt o takiej nazwie już istnieje!", this);
        return false;
    }
    // A bare word such as "shop" says nothing about where the folder should lie, so at least one
    // slash is required.
    if (root.empty() || root.find('/') == AnsiString::npos) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Informacja",
                                   "Musisz określić ścieżkę folderu, w którym zostanie umieszczony projekt!", this);
        return false;
    }
    if (foundation::FileExistsSafe(root)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Informacja",
                                   "Pole \"Ścieżka docelowa\" zawiera ścieżkę do istniejącego pliku!", this);
        return false;
    }
    // A new dearchiver is used, so the password remembered by LoadArchive has to be handed over;
    // no prompt is attached here.
    TProjectDearchiver d;
    d.ArchiveFile = A(EDT_Filename->text());
    d.Password = password_;
    setCursor(Qt::WaitCursor);
    const bool ok = d.Restore(ProjectList(), root, name);
    unsetCursor();
    if (!ok && !d.ErrorText.empty()) foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", U(d.ErrorText), this);
    // Refused paths do not undo the restore: the project is in place, and the user is told which
    // paths its settings lost. Every path is preceded by a line break, which also parts the first
    // from the heading.
    if (ok && !d.RefusedPaths.empty()) {
        std::string paths;
        for (const AnsiString& path : d.RefusedPaths) paths += "\r\n" + U(path);
        foundation::ShowMessageDlg(foundation::kMsgWarning, tr("Uwaga!").toStdString(),
                                   tr("Ścieżki spoza folderu projektu zostały pominięte w jego ustawieniach:")
                                           .toStdString() + paths,
                                   this);
    }
    // Independent of the warning above, so both may appear one after the other. The files are then
    // in the folder the user named, and the result still counts as success.
    if (ok && !d.UnusableRootDir.empty())
        foundation::ShowMessageDlg(foundation::kMsgWarning, tr("Uwaga!").toStdString(),
                                   tr("Nazwa dawnego folderu projektu jest za długa dla tego systemu plików; pliki "
                                      "przywrócono do wskazanego folderu:")
                                           .toStdString() + "\r\n" + U(d.UnusableRootDir),
                                   this);
    return ok;
}

} // namespace projects::ui
