/*
 * Lets the user choose how a web project is compared with its copy on a server, then hands those
 * choices to the shared TProjectSync object and runs the comparison. The constructor builds two
 * tabs and Prepare fills them from the project. Changing the direction or the server rewrites the
 * captions through DirectionChanged. The add and delete handlers edit two lists of relative paths,
 * in which a trailing slash marks a folder. Przycisk_OKClick checks the input, fills the sync
 * object and closes the dialog when the run succeeds. However the dialog ends, its destructor
 * writes the choices back to the project, so the next opening starts from them.
 */
#include "remote/ui/project_publishing_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/browse_folder.h"
#include "foundation/ui/progress_window.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"
#include "projects/project_paths.h"
#include "remote/remote_text.h"

namespace remote::ui {

namespace {

QString ProjectPublishingDialogQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
QString ProjectPublishingDialogT(const char* utf8) { return QString::fromUtf8(utf8); }
AnsiString ProjectPublishingDialogA(const QString& text) { return platform::QStringToAnsi(text); }
// Message boxes here take UTF-8 std::string, so program text in AnsiString passes through QString
// first, while the literals of this file go to them directly.
std::string ProjectPublishingDialogU(const AnsiString& text) { return ProjectPublishingDialogQ(text).toStdString(); }

constexpr const char* kProjectPublishingDialogCaption = "Synchronizacja projektu";
// Only the status filter is kept under this settings key; the other choices belong to the project
// and are stored in its own fields.
constexpr const char* kStateKey = "Windows\\FRM_ProjectPublishing";

void Warn(QWidget* owner, const char* caption, const std::string& text) {
    foundation::ShowMessageDlg(foundation::kMsgWarning, caption, text, owner);
}

// A plain text comparison, so a folder prefix has to end with a slash: "img/" matches "IMG/a.png"
// but not "img2/a.png", which a bare "img" would match too.
bool Begins(const AnsiString& text, const AnsiString& prefix) {
    return StartsWithNoCase(text, prefix);
}

// Works on its own copy, so the caller's text keeps its backslashes. It is used for folder names
// typed by hand, where "a\b" has to compare equal to "a/b".
AnsiString Slashed(AnsiString text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

} // namespace

// The services and the sync object are held by reference and must outlive the dialog. The project
// is remembered by name only. Signals are connected while the pages are built, so Prepare, called
// last, already triggers the handlers when it changes a control.
TFRM_ProjectPublishing::TFRM_ProjectPublishing(QWidget* parent, TRemoteServices& services, TProjectSync& sync,
                                               const AnsiString& projectName)
    : QDialog(parent), services_(services), sync_(sync), projectName_(projectName) {
    setObjectName("FRM_ProjectPublishing");
    setWindowTitle(ProjectPublishingDialogT(kProjectPublishingDialogCaption));
    auto* root = new QVBoxLayout(this);
    Notebook = new QTabWidget(this);
    root->addWidget(Notebook);

    // Page 1: what is compared and skipped.
    auto* attrs = new QWidget;
    auto* attrsLayout = new QVBoxLayout(attrs);
    RAD_Sync_All = new QRadioButton(attrs);
    RAD_Sync_Selected = new QRadioButton(attrs);
    RAD_Sync_All->setObjectName("RAD_Sync_All");
    RAD_Sync_Selected->setObjectName("RAD_Sync_Selected");
    // Checked before any handler is connected, so no slot runs while half of the page is still
    // missing.
    RAD_Sync_All->setChecked(true);
    attrsLayout->addWidget(RAD_Sync_All);
    attrsLayout->addWidget(RAD_Sync_Selected);
    // Builds one list with its column of three buttons and returns all four widgets, because the
    // page needs the same block twice. The object names come from the caller to keep the two
    // blocks apart.
    const auto listWithButtons = [this, attrs, attrsLayout](const char* listName, const char* folderName,
                                                            const char* fileName, const char* deleteName) {
        auto* row = new QHBoxLayout;
        auto* list = new QListWidget(attrs);
        list->setObjectName(listName);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // A sorted list puts a new entry at its alphabetical place, so row numbers say nothing
        // about the order of adding and can shift after each insertion.
        list->setSortingEnabled(true);
        row->addWidget(list);
        auto* buttons = new QVBoxLayout;
        QPushButton* made[3];
        const char* names[3] = {folderName, fileName, deleteName};
        const char* hints[3] = {"Dodanie folderu do listy", "Dodanie plików do listy", "Usunięcie zaznaczonych elementów"};
        const QStyle::StandardPixmap icons[3] = {QStyle::SP_DirIcon, QStyle::SP_FileIcon, QStyle::SP_TrashIcon};
        for (int i = 0; i < 3; ++i) {
            made[i] = new QPushButton(style()->standardIcon(icons[i]), QString(), attrs);
            made[i]->setObjectName(names[i]);
            made[i]->setToolTip(ProjectPublishingDialogT(hints[i]));
            buttons->addWidget(made[i]);
        }
        buttons->addStretch();
        row->addLayout(buttons);
        attrsLayout->addLayout(row);
        return std::tuple{list, made[0], made[1], made[2]};
    };
    QPushButton *forbiddenFolder, *forbiddenFiles, *forbiddenDelete;
    // The order of the targets must match the tuple: list, add folder, add file, delete. The
    // buttons of the second block stay in local variables because nothing enables or disables them
    // later.
    std::tie(LST_SyncFolders, BTN_SyncFolders_Add_Folder, BTN_SyncFolders_Add_File, BTN_SyncFolders_Del) =
        listWithButtons("LST_SyncFolders", "BTN_SyncFolders_Add_Folder", "BTN_SyncFolders_Add_File",
                        "BTN_SyncFolders_Del");
    attrsLayout->addWidget(new QLabel(ProjectPublishingDialogT("Synchronizując, pomijaj pliki/foldery:"), attrs));
    std::tie(LST_ForbiddenFiles, forbiddenFolder, forbiddenFiles, forbiddenDelete) =
        listWithButtons("LST_ForbiddenFiles", "BTN_ForbiddenFolders_Add", "BTN_ForbiddenFiles_Add",
                        "BTN_ForbiddenFiles_Delete");
    CHK_IgnoreWithStatus = new QCheckBox(ProjectPublishingDialogT("Pomijaj pliki o statusie dokumentu niższym, niż wybrany poniżej"), attrs);
    CHK_IgnoreWithStatus->setObjectName("CHK_IgnoreWithStatus");
    LST_Status = new QComboBox(attrs);
    LST_Status->setObjectName("LST_Status");
    // The position in this box is what gets saved and passed to the sync as the minimal status, so
    // reordering the entries would change the meaning of stored settings. The nine entries give
    // indexes 0 to 8.
    LST_Status->addItems({ProjectPublishingDialogT("nieokreślony"), ProjectPublishingDialogT("projekt"), ProjectPublishingDialogT("pierwsze zmiany"), ProjectPublishingDialogT("drugie zmiany"), ProjectPublishingDialogT("trzecie zmiany"),
                          ProjectPublishingDialogT("wersja alfa"), ProjectPublishingDialogT("wersja beta"), ProjectPublishingDialogT("wersja finalna"), ProjectPublishingDialogT("wymaga poprawek")});
    attrsLayout->addWidget(CHK_IgnoreWithStatus);
    attrsLayout->addWidget(LST_Status);
    Notebook->addTab(attrs, ProjectPublishingDialogT("Synchronizowane elementy"));
    // One connection covers both radio buttons: they share a parent and exclude each other, so
    // choosing either one toggles this one. The state of the other button is already up to date
    // when the signal arrives.
    connect(RAD_Sync_All, &QRadioButton::toggled, this, [this] {
        const bool on = RAD_Sync_Selected->isChecked();
        for (QWidget* w : std::initializer_list<QWidget*>{LST_SyncFolders, BTN_SyncFolders_Add_Folder,
                                                          BTN_SyncFolders_Add_File, BTN_SyncFolders_Del})
            w->setEnabled(on);
    });
    connect(CHK_IgnoreWithStatus, &QCheckBox::toggled, LST_Status, &QWidget::setEnabled);
    connect(BTN_SyncFolders_Add_Folder, &QPushButton::clicked, this, [this] { AddFolder(true); });
    connect(BTN_SyncFolders_Add_File, &QPushButton::clicked, this, [this] { AddFiles(true); });
    connect(BTN_SyncFolders_Del, &QPushButton::clicked, this, [this] { DeleteSelected(true); });
    connect(forbiddenFolder, &QPushButton::clicked, this, [this] { AddFolder(false); });
    connect(forbiddenFiles, &QPushButton::clicked, this, [this] { AddFiles(false); });
    connect(forbiddenDelete, &QPushButton::clicked, this, [this] { DeleteSelected(false); });

    // Page 2: how to decide.
    auto* settings = new QWidget;
    auto* settingsLayout = new QVBoxLayout(settings);
    auto* note = new QLabel(ProjectPublishingDialogT("Uwaga! Przed synchronizacją zaleca się oczyszczenie projektu. Jeśli chcesz to zrobić "
                              "teraz, kliknij ten przycisk, a następnie uruchom Synchronizację ponownie."),
                            settings);
    note->setWordWrap(true);
    auto* clean = new QHBoxLayout;
    clean->addWidget(note, 1);
    BTN_CleanProject = new QToolButton(settings);
    BTN_CleanProject->setObjectName("BTN_CleanProject");
    BTN_CleanProject->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    BTN_CleanProject->setToolTip(ProjectPublishingDialogT("Operacje oczyszczania bieżącego projektu WWW"));
    BTN_CleanProject->setPopupMode(QToolButton::MenuButtonPopup);
    // The hook is asked once, during construction. Without a hook, or with an empty list, the
    // button is hidden. QMenu does not take ownership of the added actions, so whoever supplies
    // them keeps them alive.
    const QList<QAction*> cleanups = CleanupCommands ? CleanupCommands() : QList<QAction*>();
    if (cleanups.isEmpty()) {
        BTN_CleanProject->hide();
    } else {
        auto* menu = new QMenu(BTN_CleanProject);
        menu->setObjectName("PMNU_CleanProject");
        menu->addActions(cleanups);
        BTN_CleanProject->setMenu(menu);
        // The button itself removes every kind of auxiliary file, as the submenu's own item does.
        QAction* all = cleanups.back();
        // This relies on the supplier putting the action for all kinds last. The action is also
        // the context of the connection, so if it is destroyed the click simply no longer reaches
        // it.
        connect(BTN_CleanProject, &QToolButton::clicked, all, [all] { all->trigger(); });
    }
    clean->addWidget(BTN_CleanProject, 0, Qt::AlignTop);
    settingsLayout->addLayout(clean);
    // Creates a check box without a caption. The four whose wording depends on the direction get
    // their text in DirectionChanged, the others right after creation.
    const auto check = [settings, settingsLayout](const char* name) {
        auto* box = new QCheckBox(settings);
        box->setObjectName(name);
        settingsLayout->addWidget(box);
        return box;
    };
    CHK_AllowFileRemoval = check("CHK_AllowFileRemoval");
    CHK_ForceOverwrite0 = check("CHK_ForceOverwrite0");
    CHK_ForceOverwrite1 = check("CHK_ForceOverwrite1");
    CHK_ForceOverwrite2 = check("CHK_ForceOverwrite2");
    CHK_ChangeLocalDateOnFileCopy = check("CHK_ChangeLocalDateOnFileCopy");
    CHK_ChangeLocalDateOnFileCopy->setText(ProjectPublishingDialogT("Zmieniaj lokalną datę na zdalną podczas synchronizacji"));
    settingsLayout->addWidget(new QLabel(ProjectPublishingDialogT("Pomijaj pliki o rozszerzeniach (lub nazwach)"), settings));
    // This default is visible only until Prepare puts the project's own list in its place.
    EDT_IgnoredExtList = new QLineEdit("*.add;*.bak;*.tmp;project.tdo", settings);
    EDT_IgnoredExtList->setObjectName("EDT_IgnoredExtList");
    settingsLayout->addWidget(EDT_IgnoredExtList);
    CH_ignoreBAKFiles = check("CH_ignoreBAKFiles");
    CH_ignoreBAKFiles->setText(ProjectPublishingDialogT("Pomijaj pliki kopii zapasowych"));
    auto* form = new QFormLayout;
    LST_Servers = new QComboBox(settings);
    LST_Servers->setObjectName("LST_Servers");
    LST_Servers->setMaxVisibleItems(16);
    form->addRow(ProjectPublishingDialogT("Serwer FTP/WebDAV"), LST_Servers);
    auto* direction = new QHBoxLayout;
    // These two have a different parent from the radio buttons of the first page, so each pair is
    // exclusive on its own and choosing a direction leaves the scope alone.
    RAD_SyncDirection_Put = new QRadioButton(ProjectPublishingDialogT("lokalny --> zdalny"), settings);
    RAD_SyncDirection_Get = new QRadioButton(ProjectPublishingDialogT("zdalny --> lokalny"), settings);
    RAD_SyncDirection_Put->setObjectName("RAD_SyncDirection_Put");
    RAD_SyncDirection_Get->setObjectName("RAD_SyncDirection_Get");
    RAD_SyncDirection_Put->setChecked(true);
    direction->addWidget(RAD_SyncDirection_Put);
    direction->addWidget(RAD_SyncDirection_Get);
    form->addRow(ProjectPublishingDialogT("Kierunek:"), direction);
    settingsLayout->addLayout(form);
    settingsLayout->addStretch();
    Notebook->addTab(settings, ProjectPublishingDialogT("Ustawienia synchronizacji"));
    // The first option makes the second pointless, so the second is greyed out. Its check mark is
    // kept, and it is still passed to the sync and saved with the project.
    connect(CHK_ForceOverwrite0, &QCheckBox::toggled, this, [this](bool on) { CHK_ForceOverwrite1->setEnabled(!on); });
    connect(RAD_SyncDirection_Put, &QRadioButton::toggled, this, [this] { DirectionChanged(); });
    // This also fires while Prepare fills the box, since the first added item moves the index from
    // -1 to 0. DirectionChanged must therefore cope with a page that is not fully loaded.
    connect(LST_Servers, &QComboBox::currentIndexChanged, this, [this] { DirectionChanged(); });

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(ProjectPublishingDialogT("&Twórz listę"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("Przycisk_OK");
    ok->setDefault(true);
    buttons->addButton(ProjectPublishingDialogT("&Zamknij"), QDialogButtonBox::RejectRole)->setObjectName("Przycisk_Anuluj");
    auto* help = buttons->addButton(ProjectPublishingDialogT("&Pomoc"), QDialogButtonBox::HelpRole);
    connect(ok, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(850); });
    root->addWidget(buttons);

    CHK_IgnoreWithStatus->setChecked(foundation::ReadSettingBool(kStateKey, "IgnoreWithStatus", false));
    // The saved index may lie outside the list, so it is limited to the nine entries: 12 becomes 8
    // and -3 becomes 0.
    LST_Status->setCurrentIndex(std::clamp(foundation::ReadSettingInteger(kStateKey, "StatusIndex", 0), 0, 8));
    // Set by hand because toggled is emitted only on a change. With the filter saved as off, the
    // box was unchecked already and the connection never runs.
    LST_Status->setEnabled(CHK_IgnoreWithStatus->isChecked());
    Notebook->setCurrentIndex(1);
    // Rejecting directly from the constructor would have no effect, as the dialog has not been
    // opened yet. The queued call waits for the event loop and closes the dialog as soon as it
    // runs.
    if (!Prepare()) QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
}

// Runs after OK, after closing and after a failed Prepare alike. The controls can still be read,
// because child widgets are destroyed only later by the base class. An exception leaving a
// destructor would end the program, so a failed save is swallowed.
TFRM_ProjectPublishing::~TFRM_ProjectPublishing() {
    try {
        SaveState();
    } catch (...) {
    }
}

// The project is searched for by name at each use instead of being kept as a pointer, so callers
// have to test for null every time, even after a successful Prepare.
projects::TProject* TFRM_ProjectPublishing::Project() const { return projects::ProjectList().FindProject(projectName_); }

// Loads the project's choices into the controls. On false nothing has been loaded, and the
// constructor then closes the dialog; SaveState finds no project either and leaves the project
// data alone.
bool TFRM_ProjectPublishing::Prepare() {
    projects::TProject* p = Project();
    if (!p) {
        Warn(this, "Błąd!", ProjectPublishingDialogU(FormatOne(Txt("Projekt \"%s\" nie istnieje!"), projectName_)));
        return false;
    }
    // Rows are added in the order of Publishings, because the combo index is used directly as an
    // index into that vector. The box must not be sorted or filtered.
    for (const projects::TPublishingInfo& e : p->Publishings)
        LST_Servers->addItem(style()->standardIcon(QStyle::SP_DriveNetIcon),
                             ProjectPublishingDialogQ(e.ServerName + " (Lokalny: '" + e.LocalFolder + "' Zdalny '" + e.RemoteFolder + "')"));
    const int last = p->LastUsedPublishing;
    // Falls back to the first entry when the remembered one is gone: with three entries, 1 stays
    // 1, while 5 or -1 gives 0. Without entries the index is -1, which the other methods read as
    // no server chosen.
    LST_Servers->setCurrentIndex(last >= 0 && last < LST_Servers->count() ? last : (LST_Servers->count() ? 0 : -1));
    CHK_ForceOverwrite0->setChecked(p->Sync_ForceOverwrite0);
    CHK_ForceOverwrite1->setChecked(p->Sync_ForceOverwrite1);
    CHK_ForceOverwrite1->setEnabled(!p->Sync_ForceOverwrite0);
    CHK_ForceOverwrite2->setChecked(p->Sync_ForceOverwrite2);
    CHK_AllowFileRemoval->setChecked(p->Sync_AllowFileRemoval);
    CHK_ChangeLocalDateOnFileCopy->setChecked(p->Sync_ChangeLocalDateOnFileCopy);
    EDT_IgnoredExtList->setText(ProjectPublishingDialogQ(p->Sync_IgnoredExtList));
    CH_ignoreBAKFiles->setChecked(p->Sync_IgnoreBAKFiles);
    RAD_Sync_Selected->setChecked(p->Sync_OnlySelected);
    // Only one of the two calls changes anything: checking a button clears its partner, and
    // setting a button to the state it already has does nothing.
    RAD_Sync_All->setChecked(!p->Sync_OnlySelected);
    // Repeated here because the toggled handler does not run when the project uses the
    // whole-project mode: that button was already checked in the constructor, and the list would
    // stay enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{LST_SyncFolders, BTN_SyncFolders_Add_Folder, BTN_SyncFolders_Add_File,
                                                      BTN_SyncFolders_Del})
        w->setEnabled(p->Sync_OnlySelected);
    // Reads the format SaveState writes: one entry per line, folders marked by a leading "$". For
    // "$img/\r\nindex.htm" the first piece ends at 5 and gives the folder "img/"; the next starts
    // at 6 on the line feed, is empty and is skipped; the last gives the file "index.htm".
    const auto fill = [this](QListWidget* list, const AnsiString& text) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find_first_of("\r\n", start);
            if (end == AnsiString::npos) end = text.size();
            const AnsiString line = text.substr(start, end - start);
            if (!line.empty()) AddEntry(list, line[0] == '$' ? line.substr(1) : line, line[0] == '$');
            start = end + 1;
        }
    };
    fill(LST_SyncFolders, p->Sync_SelectedList);
    fill(LST_ForbiddenFiles, p->Sync_ForbiddenList);
    // Called explicitly because the index signal may not have come after the last change, and
    // never comes for a project without servers. Four check boxes would then have no caption at
    // all.
    DirectionChanged();
    return true;
}

void TFRM_ProjectPublishing::DirectionChanged() {
    const bool put = RAD_SyncDirection_Put->isChecked();
    AnsiString folder = "???";
    const projects::TProject* p = Project();
    const int index = LST_Servers->currentIndex();
    if (p && index >= 0 && index < p->GetPublishingCount()) {
        const projects::TPublishingInfo& e = p->Publishings[static_cast<size_t>(index)];
        folder = put ? projects::GetPublishingFolderPath(e, p->RootDir) : e.RemoteFolder;
    }
    // Shortened in the middle to 150 pixels, so that a long path keeps both its beginning and its
    // last folder and does not widen the dialog.
    const QString shown = fontMetrics().elidedText(ProjectPublishingDialogQ(folder), Qt::ElideMiddle, 150);
    RAD_Sync_All->setText((put ? ProjectPublishingDialogT("cały lokalny projekt  (folder %1)") : ProjectPublishingDialogT("cały zdalny projekt  (folder %1)")).arg(shown));
    RAD_Sync_Selected->setText(ProjectPublishingDialogT("tylko wskazane pliki oraz foldery (względem %1)").arg(shown));
    CHK_AllowFileRemoval->setText(put ? ProjectPublishingDialogT("Usuwaj zdalne pliki i foldery nie istniejące lokalnie")
                                      : ProjectPublishingDialogT("Usuwaj lokalne pliki i foldery nie istniejące zdalnie"));
    CHK_ForceOverwrite0->setText(put ? ProjectPublishingDialogT("Zastępuj pliki zdalne zawsze, gdy podobna data modyf.")
                                     : ProjectPublishingDialogT("Zastępuj pliki lokalne zawsze, gdy podobna data modyf."));
    CHK_ForceOverwrite1->setText(put ? ProjectPublishingDialogT("Zastępuj pliki zdalne zawsze, gdy różne rozmiary, a data podobna")
                                     : ProjectPublishingDialogT("Zastępuj pliki lokalne zawsze, gdy różne rozmiary, a data podobna,"));
    // Downloading, this option replaces a local copy that is the newer one: the caption says so.
    CHK_ForceOverwrite2->setText(put ? ProjectPublishingDialogT("Wymuś nadpisywanie zdalnych nawet, gdy lokalna data wcześniejsza")
                                     : ProjectPublishingDialogT("Wymuś nadpisywanie lokalnych nawet, gdy lokalna data późniejsza"));
}

// List entries are relative to the folder of the chosen server entry, or to the project root when
// none is chosen. The result may begin with a slash, which the callers remove.
AnsiString TFRM_ProjectPublishing::RelativeToEntry(const AnsiString& path) const {
    const int index = LST_Servers->currentIndex();
    if (index >= 0) return projects::GetPathBelowPublishing(projects::ProjectList(), projectName_, path, index);
    return projects::GetPathBelowRoot(projects::ProjectList(), projectName_, path);
}

// Passing the list to the item's constructor inserts the item and makes the list its owner. The
// folder flag is kept in UserRole because the text alone does not carry it; SaveState turns it
// into the "$" mark.
void TFRM_ProjectPublishing::AddEntry(QListWidget* list, const AnsiString& text, bool folder) {
    auto* item = new QListWidgetItem(style()->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon), ProjectPublishingDialogQ(text),
                                     list);
    item->setData(Qt::UserRole, folder);
}

// Returns bare texts in displayed order, without the folder flag. The duplicate checks therefore
// recognise a folder by its trailing slash.
std::vector<AnsiString> TFRM_ProjectPublishing::Texts(const QListWidget* list) {
    std::vector<AnsiString> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(ProjectPublishingDialogA(list->item(i)->text()));
    return out;
}

// Adds to the list of chosen items or, with false, to the list of skipped ones. When sending, the
// folder is picked on the local disk and must lie in the project; when fetching, its remote name
// is typed, so there is no disk folder to test.
void TFRM_ProjectPublishing::AddFolder(bool selectedList) {
    QListWidget* list = selectedList ? LST_SyncFolders : LST_ForbiddenFiles;
    const projects::TProject* p = Project();
    if (!p) return;
    if (RAD_SyncDirection_Put->isChecked()) {
        const QString prompt = selectedList
                                   ? ProjectPublishingDialogT("Wybierz folder, który chcesz dodać do listy synchronizowanych elementów:")
                                   : ProjectPublishingDialogT("Wybierz folder, który chcesz dodać do listy ignorowanych elementów:");
        AnsiString chosen;
        // A hook replaces the folder window when it is set. An empty answer counts as a cancelled
        // choice in both cases.
        if (ChooseFolder) {
            chosen = ChooseFolder(prompt, p->RootDir);
        } else {
            foundation::TBrowseFolder browse(this);
            browse.Title = prompt;
            browse.Directory = p->RootDir;
            if (browse.Execute()) chosen = browse.Directory;
        }
        if (chosen.empty()) return;
        const AnsiString folder = chosen.back() == '/' ? chosen : chosen + "/";
        if (!projects::IsFileInProject(projects::ProjectList(), projectName_, folder)) {
            Warn(this, "Błąd!", "Wskazany folder nie należy do struktury synchronizowanego projektu!");
            return;
        }
        AnsiString rel = RelativeToEntry(folder);
        // "/img/" becomes "img/". The length test leaves a lone "/" untouched, and the next line
        // turns an empty result into "/", so the root has just one form for the test below.
        if (rel.size() > 1 && rel[0] == '/') rel.erase(0, 1);
        if (rel.empty() || rel.back() != '/') rel += "/";
        if (rel == "/") {
            Warn(this, "Błąd!",
                 selectedList ? "Do listy synchronizowanych elementów nie możesz dodać głównego folderu projektu!"
                              : "Do listy ignorowanych elementów nie możesz dodać głównego folderu projektu lub "
                                "folderu używanego mapowania!");
            return;
        }
        bool contains = false;
        for (AnsiString existing : Texts(list)) {
            // The list of skipped items can hold a folder typed without its slash, since AddFiles
            // accepts such names. Adding the slash to the copy lets "img" match "img/" here; the
            // entry itself is not changed.
            if (!existing.empty() && existing.back() != '/' && !selectedList) existing += "/";
            if (EqualsNoCase(existing, rel)) {
                Warn(this, "Błąd!", "Ten folder znajduje się już na liście!");
                return;
            }
            // With "img/" in the list, "img/icons/" is refused because the parent already covers
            // it. The reverse case, such as "img/a.png" in the list while "img/" is added, is only
            // noted and dealt with after the loop, so a later duplicate can still stop the
            // addition before anything is removed.
            if (existing.back() == '/' && Begins(rel, existing)) {
                Warn(this, "Błąd!", "Folder nadrzędny wobec wskazanego folderu znajduje się już na liście!");
                return;
            }
            contains |= Begins(existing, rel);
        }
        if (contains) {
            if (foundation::AskQuestionDlg("Pytanie",
                                           "Dodanie tego folderu do listy spowoduje usunięcie z listy elementów "
                                           "zawierających się w tym folderze.\r\n\r\nCzy na pewno chcesz kontynuować?",
                                           foundation::kAskYesNo, this) != 1)
                return;
            // Goes backwards because deleting an item takes it out of the list and moves the
            // following rows up; a forward loop would skip the row after each deletion.
            for (int i = list->count() - 1; i >= 0; --i)
                if (Begins(ProjectPublishingDialogA(list->item(i)->text()), rel)) delete list->item(i);
        }
        AddEntry(list, rel, true);
        return;
    }
    QString typed;
    // The hook, or else the input window in a lambda called on the spot, fills `typed` and returns
    // false on cancel, so both ways share one exit.
    if (!(AskText ? AskText(ProjectPublishingDialogT("Nazwa folderu"), ProjectPublishingDialogT("Podaj nazwę zdalnego folderu"), typed)
                  : [&] {
                        QInputDialog d(this);
                        d.setWindowTitle(ProjectPublishingDialogT("Nazwa folderu"));
                        d.setLabelText(ProjectPublishingDialogT("Podaj nazwę zdalnego folderu"));
                        if (platform::RunModal(d) != QDialog::Accepted) return false;
                        typed = d.textValue();
                        return true;
                    }()))
        return;
    AnsiString rel = Slashed(ProjectPublishingDialogA(typed));
    if (rel.empty() || rel.back() != '/') rel += "/";
    // The leading slash is dropped only for the chosen items: "/img" is stored there as "img/",
    // but as "/img/" among the skipped ones.
    if (selectedList && rel.size() > 1 && rel[0] == '/') rel.erase(0, 1);
    for (const AnsiString& raw : Texts(list)) {
        AnsiString existing = Slashed(raw);
        if (EqualsNoCase(existing, rel)) {
            Warn(this, "Błąd!", "Ten folder znajduje się już na liście!");
            return;
        }
        // The slash is added only after the test for equality, so an entry "img" without a slash
        // does not count as the same folder but is reported as the parent of "img/".
        if (!existing.empty() && existing.back() != '/') existing += "/";
        if (Begins(rel, existing)) {
            Warn(this, "Błąd!",
                 selectedList ? std::string("Folder nadrzędny wobec wskazanego folderu znajduje się już na liście!")
                              : ProjectPublishingDialogU(FormatOne(Txt("Folder nadrzędny \"%s\" wobec podanego folderu znajduje się już na "
                                                "liście!"),
                                            UpperAscii(raw))));
            return;
        }
    }
    AddEntry(list, rel, true);
}

// Adds files to either list: picked on disk and tested for belonging to the project when sending,
// typed as one remote name when fetching.
void TFRM_ProjectPublishing::AddFiles(bool selectedList) {
    QListWidget* list = selectedList ? LST_SyncFolders : LST_ForbiddenFiles;
    const projects::TProject* p = Project();
    if (!p) return;
    // Refuses a name that is already listed or lies in a listed folder, and tells the user which
    // it is. The list is read afresh on each call, so files added earlier in the same selection
    // count as well.
    const auto check = [this, list](const AnsiString& rel, const char* duplicate) {
        for (const AnsiString& existing : Texts(list)) {
            if (EqualsNoCase(existing, rel)) {
                Warn(this, "Błąd!", duplicate);
                return false;
            }
            if (!existing.empty() && existing.back() == '/' && Begins(rel, existing)) {
                Warn(this, "Błąd!", "Na liście znajduje się już folder zawierający ten plik!");
                return false;
            }
        }
        return true;
    };
    if (RAD_SyncDirection_Put->isChecked()) {
        QStringList files = ChooseFiles ? ChooseFiles(p->RootDir)
                                        : QFileDialog::getOpenFileNames(this, ProjectPublishingDialogT("Wybierz plik"), ProjectPublishingDialogQ(p->RootDir),
                                                                        ProjectPublishingDialogT("Wszystkie pliki (*)"));
        // A file outside the project ends the loop, and files added before it stay in the list. A
        // duplicate only skips that one file.
        for (const QString& f : files) {
            const AnsiString path = ProjectPublishingDialogA(f);
            if (!projects::IsFileInProject(projects::ProjectList(), projectName_, path)) {
                Warn(this, "Błąd!", "Wybrany plik nie należy do struktury synchronizowanego projektu!");
                return;
            }
            AnsiString rel = RelativeToEntry(path);
            if (rel.size() > 1 && rel[0] == '/') rel.erase(0, 1);
            if (check(rel, "Ten plik znajduje się już na liście!")) AddEntry(list, rel, false);
        }
        return;
    }
    QString typed;
    if (!(AskText ? AskText(ProjectPublishingDialogT("Nazwa pliku"), ProjectPublishingDialogT("Podaj nazwę zdalnego pliku lub folderu"), typed)
                  : [&] {
                        QInputDialog d(this);
                        d.setWindowTitle(ProjectPublishingDialogT("Nazwa pliku"));
                        d.setLabelText(ProjectPublishingDialogT("Podaj nazwę zdalnego pliku lub folderu"));
                        if (platform::RunModal(d) != QDialog::Accepted) return false;
                        typed = d.textValue();
                        return true;
                    }()))
        return;
    const AnsiString rel = ProjectPublishingDialogA(typed);
    // A typed name is stored as it was entered and flagged as a file even if it names a folder, so
    // it is saved without "$". If it ends with a slash, the checks still treat it as a folder.
    if (check(rel, "Ten element znajduje się już na liście!")) AddEntry(list, rel, false);
}

void TFRM_ProjectPublishing::DeleteSelected(bool selectedList) {
    QListWidget* list = selectedList ? LST_SyncFolders : LST_ForbiddenFiles;
    // Deleting an item also removes it from its list. The loop is not disturbed, because
    // selectedItems returns a separate list of pointers.
    for (QListWidgetItem* item : list->selectedItems()) delete item;
}

// Each failed check returns with the dialog still open, so the user can correct the input and try
// again. Nothing is written to the sync object until all checks have passed.
void TFRM_ProjectPublishing::Przycisk_OKClick() {
    if (CHK_AllowFileRemoval->isChecked() &&
        foundation::AskQuestionDlg("Uwaga!",
                                   "Włączyłeś opcję usuwania plików i folderów nie istniejących w kopii projektu. Może "
                                   "to spowodować usunięcie niektórych plików w trakcie wykonywania synchronizacji!\r\n"
                                   "\r\nCzy na pewno chcesz kontynuować?",
                                   foundation::kAskYesNo, this) != 1)
        return;
    if (LST_Servers->currentIndex() < 0) {
        Warn(this, "Informacja", "Musisz wskazać serwer, z którym będzie przeprowadzona synchronizacja!");
        return;
    }
    if (RAD_Sync_Selected->isChecked() && LST_SyncFolders->count() == 0) {
        // Shows the page with the empty list before the message appears, as the dialog opens on
        // the other tab.
        Notebook->setCurrentIndex(0);
        Warn(this, "Informacja",
             "Zaznaczając opcję synchronizacji tylko wskazanych plików oraz folderów musisz określić ich listę!");
        return;
    }
    projects::TProject* p = Project();
    if (!p) {
        Warn(this, "Błąd!", ProjectPublishingDialogU(FormatOne(Txt("Projekt \"%s\" nie istnieje!"), projectName_)));
        return;
    }
    const projects::TPublishingInfo& entry = p->Publishings[static_cast<size_t>(LST_Servers->currentIndex())];
    // A publishing entry refers to its server by name only, so the server may be missing from the
    // program's settings even though the project still lists it.
    const TFtpServerSetting* s = services_.servers.FindServer(entry.ServerName);
    if (!s) {
        Warn(this, "Błąd!",
             ProjectPublishingDialogU(FormatOne(Txt("Serwer o nazwie \"%s\" nie istnieje!\r\n\r\nSprawdź listę serwerów w ustawieniach "
                             "programu."),
                         entry.ServerName)));
        return;
    }
    // The same sync object serves every click, so each option is assigned on every run, including
    // those that are off; otherwise a value from an earlier attempt would remain.
    TProjectSync& y = sync_;
    y.ServerName = s->Name;
    y.IsDav = s->IsDav;
    y.IsSftp = s->IsSftp;
    y.Hostname = s->Hostname;
    y.Port = s->Port;
    y.Username = s->Username;
    y.Password = s->Password;
    y.SecurityMode = s->SecurityMode;
    y.LowercaseFiles = s->LowercaseFiles;
    y.AdditionalTimeSyncDifference = s->AdditionalTimeSyncDifference;
    y.CaseSensitive = s->CaseSensitive;
    y.ProjectName = p->Name;
    y.LocalRoot = projects::GetPublishingFolderPath(entry, p->RootDir);
    y.RemoteRoot = entry.RemoteFolder;
    y.Direction = RAD_SyncDirection_Put->isChecked() ? 0 : 1;
    y.ForceOverwrite0 = CHK_ForceOverwrite0->isChecked();
    y.ForceOverwrite1 = CHK_ForceOverwrite1->isChecked();
    y.ForceOverwrite2 = CHK_ForceOverwrite2->isChecked();
    y.AllowFileRemoval = CHK_AllowFileRemoval->isChecked();
    y.ChangeLocalDateOnFileCopy = CHK_ChangeLocalDateOnFileCopy->isChecked();
    y.IgnoredExtList = ProjectPublishingDialogA(EDT_IgnoredExtList->text());
    y.IgnoreBAKFiles = CH_ignoreBAKFiles->isChecked();
    // With the filter off the value is 0, the same as the first and lowest status in the box.
    y.MinimalStatus = CHK_IgnoreWithStatus->isChecked() ? LST_Status->currentIndex() : 0;
    // An empty list goes with the whole-project mode. Entries left in the disabled list are not
    // passed on, though SaveState still keeps them.
    y.SelectedItems = RAD_Sync_Selected->isChecked() ? Texts(LST_SyncFolders) : std::vector<AnsiString>{};
    y.ForbiddenItems = Texts(LST_ForbiddenFiles);
    // The sync object receives pointers to the project and the server list, so both have to stay
    // alive for as long as it uses them.
    y.Project = p;
    y.Servers = &services_.servers;

    // Shared by the three progress callbacks below through a reference. It stays empty until the
    // first progress report, so a run that reports nothing opens no window.
    std::unique_ptr<foundation::TBusyDlg> busy;
    y.Ui.Error = [this](const AnsiString& text) {
        foundation::ShowMessageDlg(foundation::kMsgError, kProjectPublishingDialogCaption, ProjectPublishingDialogU(text), this);
    };
    y.Ui.Warning = [this](const AnsiString& text) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, kProjectPublishingDialogCaption, ProjectPublishingDialogU(text), this);
    };
    y.Ui.Ask = [this](const AnsiString& text) {
        return foundation::AskQuestionDlg(kProjectPublishingDialogCaption, ProjectPublishingDialogU(text), foundation::kAskYesNo, this) == 1;
    };
    // Creates the window on demand, also again if progress is reported after CloseProgress. The
    // bar is hidden because the callback receives two lines of text and no amount of work done.
    y.Ui.Progress = [this, &busy](const AnsiString& line1, const AnsiString& line2) {
        if (!busy) {
            busy = std::make_unique<foundation::TBusyDlg>(this);
            busy->setWindowTitle(ProjectPublishingDialogT(kProjectPublishingDialogCaption));
            busy->ProgressBar()->hide();
            busy->show();
        }
        busy->SetLine1(ProjectPublishingDialogQ(line1));
        busy->SetLine2(ProjectPublishingDialogQ(line2));
    };
    y.Ui.CloseProgress = [&busy] { busy.reset(); };
    // With no window open there is nothing to press, so the answer is false.
    y.Ui.StopPressed = [&busy] { return busy && busy->StopRequested(); };
    const bool ok = y.StartProjectSync();
    // These three callbacks refer to the local `busy`, which is gone once this method returns, so
    // they are cleared right after the run.
    y.Ui.Progress = nullptr;
    y.Ui.CloseProgress = nullptr;
    y.Ui.StopPressed = nullptr;
    // Called for a failed run too, before the result is tested, so the hook sees whatever items
    // the sync object holds at that point. After a failure the dialog stays open.
    if (ShowItems) ShowItems(y);
    if (!ok) return;
    // Finding no differences is a success: the user is told so and the dialog still closes as
    // accepted.
    if (y.Items.empty())
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                   "Nie znaleziono wymagających aktualizacji różnic pomiędzy lokalną a zdalną kopią "
                                   "projektu.",
                                   this);
    accept();
}

// The status filter goes to the program settings first, so it is kept even when the project no
// longer exists. The rest is set in the project object only; this method does not write the
// project itself to disk.
void TFRM_ProjectPublishing::SaveState() {
    foundation::WriteSettingBool(kStateKey, "IgnoreWithStatus", CHK_IgnoreWithStatus->isChecked());
    foundation::WriteSettingInteger(kStateKey, "StatusIndex", LST_Status->currentIndex());
    projects::TProject* p = Project();
    if (!p) return;
    // Without server entries this stores -1, which Prepare handles as an index out of range.
    p->LastUsedPublishing = LST_Servers->currentIndex();
    p->Sync_ForceOverwrite0 = CHK_ForceOverwrite0->isChecked();
    p->Sync_ForceOverwrite1 = CHK_ForceOverwrite1->isChecked();
    p->Sync_ForceOverwrite2 = CHK_ForceOverwrite2->isChecked();
    p->Sync_AllowFileRemoval = CHK_AllowFileRemoval->isChecked();
    p->Sync_ChangeLocalDateOnFileCopy = CHK_ChangeLocalDateOnFileCopy->isChecked();
    p->Sync_IgnoredExtList = ProjectPublishingDialogA(EDT_IgnoredExtList->text());
    p->Sync_IgnoreBAKFiles = CH_ignoreBAKFiles->isChecked();
    p->Sync_OnlySelected = RAD_Sync_Selected->isChecked();
    // The counterpart of `fill` in Prepare, and the two must change together. A folder "img/" and
    // a file "index.htm" give "$img/\r\nindex.htm\r\n"; an empty list gives an empty text.
    const auto lines = [](const QListWidget* list) {
        AnsiString text;
        for (int i = 0; i < list->count(); ++i)
            text += (list->item(i)->data(Qt::UserRole).toBool() ? "$" : "") + ProjectPublishingDialogA(list->item(i)->text()) + "\r\n";
        return text;
    };
    p->Sync_SelectedList = lines(LST_SyncFolders);
    p->Sync_ForbiddenList = lines(LST_ForbiddenFiles);
}

} // namespace remote::ui
