// The project properties dialog (TProjectProp).
#include "projects/ui/project_properties_dialog.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/project_and_folder.h"
#include "app/interface_language.h"
#include "documents/file_info.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/question_sets.h"
#include "foundation/ui/progress_window.h"
#include "foundation/paths.h"
#include "foundation/settings_store.h"
#include "foundation/ui/browse_folder.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"
#include "projects/mapping_check.h"
#include "projects/project_consistency.h"
#include "projects/project_paths.h"
#include "projects/ui/mapping_dialog.h"

namespace projects::ui {

namespace {

// Edits the settings of one project in a dialog with tabs. The constructor builds the pages and
// connects the buttons; the first showEvent calls FillFromProject, so ProjectName has to be set
// before the dialog is shown. After that the edits live in the widgets and in rootDir_, startDir_
// and rootFile_, until Przycisk_OKClick checks them, copies them into the TProject and saves it.
// The rename command, the server names and the HTML Help commands come from outside through static
// setters and may be left unset. Statistics are computed when their page is opened, for the root
// folder shown in the dialog.
QString ProjectPropertiesDialogQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
AnsiString ProjectPropertiesDialogA(const QString& text) { return platform::QStringToAnsi(text); }
std::string ProjectPropertiesDialogU(const QString& text) { return text.toStdString(); }

// A static inside the function is shared by all dialogs and is built on first use, so a setter can
// be called at start-up whatever the order in which other static objects are built. ServerNames
// and HelpCommands work the same way.
std::function<void()>& RenameCommand() {
    static std::function<void()> rename;
    return rename;
}

std::function<std::vector<AnsiString>()>& ServerNames() {
    static std::function<std::vector<AnsiString>()> names;
    return names;
}

// The closing slash makes prefix tests stop at folder boundaries: "/www/site2/" does not start
// with "/www/site/", though "/www/site2" does start with "/www/site". An empty path stays empty
// and does not turn into the root of the disk.
AnsiString WithSlash(AnsiString path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Letter case counts. A text shorter than the prefix compares as different, and an empty prefix
// matches whatever text is given.
bool StartsWith(const AnsiString& text, const AnsiString& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Single selection is for lists whose buttons work on currentItem, multiple selection for those
// whose delete button removes all the selected rows.
QTreeWidget* MakeList(QWidget* parent, const char* name, const QStringList& columns, bool multi) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    list->header()->setSectionResizeMode(QHeaderView::Stretch);
    return list;
}

QToolButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint = {}) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

constexpr const char* kAllFiles = "Wszystkie pliki|*";

// The text has a fixed form that FillFromProject depends on: it removes each "*." and splits at
// the semicolons, so "*.htm;*.html" offers "htm" and "html" as extensions.
constexpr const char* kExtMasks =
    "*.htm;*.html;*.shtm;*.shtml;*.xhtml;*.xhtm;*.jhtml;*.css;*.less;*.scss;*.php;*.php3;*.php4;*.phtml;*.phtm3;*.php5;"
    "*.phps;*.phtml5;*.xml;*.rss;*.sql;*.query;*.pl;*.js;*.json;*.mjs;*.ts;*.tsx;*.ls;*.es6;*.es;*.jsx;*.json5;*.cs;"
    "*.coffee;*.vbs;*.asp;*.aspx;*.jsp;*.asa;*.cfm;*.cfml";

// The state mark of the active mapping and the default publishing entry.
void SetMark(QTreeWidgetItem* row, bool on) { row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
// SetMark gives the row a check state, which makes Qt draw a box the user can tick, so the marks
// are edited right in the list. A row whose state was never set reads as not marked.
bool Marked(const QTreeWidgetItem* row) { return row->checkState(0) == Qt::Checked; }

} // namespace

namespace {
TProjectProp::THelpCommands& HelpCommands() {
    static TProjectProp::THelpCommands commands;
    return commands;
}
} // namespace

// The commands are set for the program as a whole, not for one dialog, and a later call replaces
// the earlier set.
void TProjectProp::SetHelpCommands(THelpCommands commands) { HelpCommands() = std::move(commands); }

void TProjectProp::SetRenameCommand(std::function<void()> rename) { RenameCommand() = std::move(rename); }
void TProjectProp::SetServerNames(std::function<std::vector<AnsiString>()> names) { ServerNames() = std::move(names); }

// Turns a stored encoding code into a row of LST_DefaultCharset, so it depends on the order in
// which the constructor adds the rows. Code 5 gives row 3, ISO-8859-2, and code 3 gives row 11,
// UTF-8. Codes without a row of their own give row 0, the choice that follows the program's
// settings.
int CharsetIndexForEncoding(int code) {
    if (code == 13) return 1;
    if (code >= 4 && code <= 12) return code - 2;
    if (code == 3) return 11;
    if (code == 2) return 12;
    return 0;
}

// The inverse for rows 0 to 12: row 3 gives 5 again. An index of -1, when nothing is chosen, gives
// 0. A code without a row, such as 1, is shown as row 0 and so comes back as 0 after saving.
int EncodingForCharsetIndex(int index) {
    if (index == 1) return 13;
    if (index >= 2 && index <= 10) return index + 2;
    if (index == 11) return 3;
    if (index == 12) return 2;
    return 0;
}

// Returns the message to show, or an empty string when the folder may be added. The entries of
// listed must be full paths with a closing slash, as AddExcludedFolder stores them, because they
// are compared exactly; the other paths get their slash here. With the root "/www/site", the
// folder "/www/site2" is refused as being outside the project.
AnsiString ExcludedFolderProblem(const AnsiString& rootDir, const AnsiString& startDir,
                                 const std::vector<AnsiString>& listed, const AnsiString& folder) {
    const AnsiString path = WithSlash(folder);
    const AnsiString root = WithSlash(rootDir);
    if (!StartsWith(path, root)) return platform::Utf8ToAnsi("Wskazany folder nie należy do bieżącego projektu!");
    if (path == root)
        return platform::Utf8ToAnsi("Wybrałeś główny folder projektu! Nie można wykluczyć głównego folderu z widoku!");
    if (!startDir.empty() && path == WithSlash(startDir))
        return platform::Utf8ToAnsi("Wybrałeś folder startowy projektu! Nie można wykluczyć folderu startowego z widoku!");
    if (std::find(listed.begin(), listed.end(), path) != listed.end())
        return platform::Utf8ToAnsi("Wybrany folder jest już na liście folderów wykluczanych z widoku!");
    return "";
}

// Reads program settings but no project data, as ProjectName is not known yet. The order of the
// addTab calls matters: ShowPublishingPage opens page 2 by its number, and the OK handler goes
// back to page 0 in the same way.
TProjectProp::TProjectProp(QWidget* parent) : QDialog(parent) {
    setObjectName("TProjectProp");
    // The %s stays in the title until FillFromProject puts the project's name there.
    setWindowTitle(tr("Własności projektu: \"%s\""));
    PageControl = new QTabWidget(this);

    // Ustawienia
    auto* settings = new QWidget;
    auto* form = new QFormLayout(settings);
    LBL_ProjectName = new QLabel(settings);
    LBL_ProjectName->setObjectName("LBL_ProjectName");
    LBL_ProjectName->setEnabled(false);
    auto* rename = Button(settings, "BTN_RenameProject", "...", tr("Zmiana nazwy bieżącego projektu"));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(LBL_ProjectName, 1);
    nameRow->addWidget(rename);
    form->addRow(tr("Nazwa projektu:"), nameRow);
    CMB_groupName = new QComboBox(settings);
    CMB_groupName->setObjectName("CMB_groupName");
    CMB_groupName->setEditable(true);
    form->addRow(tr("Grupa projektów"), CMB_groupName);
    // The member is passed by reference, so the new field is stored in it here. The fields are
    // read-only because they merely show rootDir_, startDir_ and rootFile_; the buttons beside
    // them change those members and check the choice.
    auto folderRow = [&](QLineEdit*& edit, const char* name, const QString& label, std::initializer_list<QToolButton*> buttons) {
        edit = new QLineEdit(settings);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        for (QToolButton* b : buttons) row->addWidget(b);
        form->addRow(label, row);
    };
    auto* select = Button(settings, "BTN_Select", "...");
    auto* selectStart = Button(settings, "BTN_SelectStart", "...");
    auto* delStart = Button(settings, "BTN_DelStartDir", "x");
    auto* selectFile = Button(settings, "BTN_SelectRootFile", "...");
    auto* delFile = Button(settings, "BTN_DelRootFile", "x");
    folderRow(LBL_RootDir, "LBL_RootDir", tr("Główny folder:"), {select});
    folderRow(LBL_StartDir, "LBL_StartDir", tr("Folder startowy:"), {selectStart, delStart});
    folderRow(LBL_RootFile, "LBL_RootFile", tr("Główny plik projektu:"), {selectFile, delFile});
    EDT_ProjectPreviewDoc = new QLineEdit(settings);
    EDT_ProjectPreviewDoc->setObjectName("EDT_ProjectPreviewDoc");
    auto* previewSet = Button(settings, "BTN_ProjectPreviewDoc_Set", "...");
    auto* previewClear = Button(settings, "BTN_ProjectPreviewDoc_Clear", "x");
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(EDT_ProjectPreviewDoc, 1);
    previewRow->addWidget(previewSet);
    previewRow->addWidget(previewClear);
    form->addRow(tr("Dokument podglądu:"), previewRow);
    MEM_Description = new QPlainTextEdit(settings);
    MEM_Description->setObjectName("MEM_Description");
    form->addRow(tr("Opis projektu:"), MEM_Description);
    CHK_ShowProjectDescr = new QCheckBox(tr("Pokazuj opis przy przełączaniu między projektami"), settings);
    CHK_ShowProjectDescr->setObjectName("CHK_ShowProjectDescr");
    // This box stands for a setting of the program, not of the project, and the OK handler writes
    // it back under the same key.
    CHK_ShowProjectDescr->setChecked(foundation::ReadSettingBool("Main", "ShowProjectDescr", true));
    form->addRow(CHK_ShowProjectDescr);
    BTN_AutoServer_Enable = new QCheckBox(tr("Uaktywniaj serwer"), settings);
    BTN_AutoServer_Enable->setObjectName("BTN_AutoServer_Enable");
    LST_AutoServer = new QComboBox(settings);
    LST_AutoServer->setObjectName("LST_AutoServer");
    // The box beside it starts unticked, and toggled fires on a change and not at the start, so
    // the first state of the list is set by hand.
    LST_AutoServer->setEnabled(false);
    form->addRow(BTN_AutoServer_Enable, LST_AutoServer);
    PageControl->addTab(settings, tr("Ustawienia"));

    // Dokumenty
    auto* docs = new QWidget;
    auto* docForm = new QFormLayout(docs);
    EDT_DefFileName = new QLineEdit(docs);
    EDT_DefFileName->setObjectName("EDT_DefFileName");
    docForm->addRow(tr("Nazwa domyślna dla nowych:"), EDT_DefFileName);
    EDT_HtmlExt = new QComboBox(docs);
    EDT_HtmlExt->setObjectName("EDT_HtmlExt");
    EDT_HtmlExt->setEditable(true);
    docForm->addRow(tr("Rozszerzenie:"), EDT_HtmlExt);
    LST_DefaultCharset = new QComboBox(docs);
    LST_DefaultCharset->setObjectName("LST_DefaultCharset");
    const AnsiString saveToken = foundation::ReadSettingString("Editor", "DefaultEncodingSave", "");
    // The encoding is stored through the row number, so these rows and the functions
    // CharsetIndexForEncoding and EncodingForCharsetIndex must be changed together.
    LST_DefaultCharset->addItem(app::TrText("TProjectProp", "(jak w ustawieniach: %s)").replace("%s", ProjectPropertiesDialogQ(saveToken)));
    LST_DefaultCharset->addItems({tr("bez konwersji"), tr("ISO-8859-1 (Zachodnia Europa)"), tr("ISO-8859-2 (Centralna Europa)"),
                                  tr("ISO-8859-3 (Esperanto)"), tr("ISO-8859-4 (Bałtycki)"), tr("ISO-8859-5 (Cyrylica)"),
                                  tr("ISO-8859-6 (Arabski)"), tr("ISO-8859-7 (Greka)"), tr("ISO-8859-8 (Hebrajski)"),
                                  tr("ISO-8859-9 (Turecki)"), "UTF-8", "UTF-16"});
    docForm->addRow(tr("Domyślne kodowanie"), LST_DefaultCharset);
    LST_DefaultEndOfLineEncoding = new QComboBox(docs);
    LST_DefaultEndOfLineEncoding->setObjectName("LST_DefaultEndOfLineEncoding");
    const QStringList eols = {tr("CRLF (DOS/Windows)"), tr("CR (Mac)"), tr("LF (Unix)")};
    // Clamped because it is used as an index into the three names: a stored 7 becomes 2, a
    // negative value 0.
    const int eolSetting = std::clamp(foundation::ReadSettingInteger("Main", "EndOfLineEncoding", 0), 0, 2);
    // Row 0 means that the program's setting applies, so the project's number is one higher than
    // the program's for the same ending: LF is 2 in the settings and 3 in the project.
    LST_DefaultEndOfLineEncoding->addItem(app::TrText("TProjectProp", "(jak w ustawieniach: %s)").replace("%s", eols[eolSetting]));
    LST_DefaultEndOfLineEncoding->addItems(eols);
    docForm->addRow(tr("Domyślne znaki końca linii"), LST_DefaultEndOfLineEncoding);
    LST_DefaultLanguage = new QComboBox(docs);
    LST_DefaultLanguage->setObjectName("LST_DefaultLanguage");
    const AnsiString language = foundation::ReadSettingString("Main", "DefaultDocsLanguage", "");
    LST_DefaultLanguage->addItem(language.empty() ? tr("(jak w ustawieniach)")
                                                  : app::TrText("TProjectProp", "(jak w ustawieniach: %s)").replace("%s", ProjectPropertiesDialogQ(language)));
    docForm->addRow(tr("Domyślny język dokumentów"), LST_DefaultLanguage);
    PageControl->addTab(docs, tr("Dokumenty"));

    // Mapowania
    auto* maps = new QWidget;
    auto* mapLayout = new QVBoxLayout(maps);
    // Sets a label above a list with a column of buttons to its right; the stretch keeps the
    // buttons at the top. The page is a parameter because three tabs use it.
    auto listWithButtons = [&](QWidget* page, QVBoxLayout* layout, const QString& label, QTreeWidget* list,
                               std::vector<QToolButton*> buttons) {
        layout->addWidget(new QLabel(label, page));
        auto* row = new QHBoxLayout;
        row->addWidget(list, 1);
        auto* column = new QVBoxLayout;
        for (QToolButton* b : buttons) column->addWidget(b);
        column->addStretch();
        row->addLayout(column);
        layout->addLayout(row);
    };
    LST_Mappings = MakeList(maps, "LST_Mappings", {tr("Nazwa"), tr("Folder lokalny"), tr("Adres")}, false);
    auto* mapAdd = Button(maps, "BTN_MappingAdd", tr("Dodaj"));
    auto* mapEdit = Button(maps, "BTN_MappingEdit", tr("Edytuj"));
    auto* mapDel = Button(maps, "BTN_MappingDel", tr("Usuń"));
    listWithButtons(maps, mapLayout, tr("Mapowania podglądu"), LST_Mappings, {mapAdd, mapEdit, mapDel});
    LST_Publishings = MakeList(maps, "LST_Publishings", {tr("Folder lokalny"), tr("Serwer docelowy"), tr("Folder zdalny")}, false);
    auto* pubAdd = Button(maps, "BTN_PublishingAdd", tr("Dodaj"));
    auto* pubEdit = Button(maps, "BTN_PublishingEdit", tr("Edytuj"));
    auto* pubDel = Button(maps, "BTN_PublishingDel", tr("Usuń"));
    listWithButtons(maps, mapLayout, tr("Mapowania synchronizacji"), LST_Publishings, {pubAdd, pubEdit, pubDel});
    PageControl->addTab(maps, tr("Mapowania"));

    // Częste i wykluczane
    auto* often = new QWidget;
    auto* oftenLayout = new QVBoxLayout(often);
    LST_ExcludedFolders = MakeList(often, "LST_ExcludedFolders", {tr("Skrócona ścieżka"), tr("Pełna ścieżka")}, true);
    // With sorting on, a new row goes to its sorted place and not to the end, and the OK handler
    // saves the folders in the order shown.
    LST_ExcludedFolders->setSortingEnabled(true);
    LST_ExcludedFolders->sortByColumn(0, Qt::AscendingOrder);
    auto* exAdd = Button(often, "BTN_ExcludedAdd", tr("Dodaj"));
    auto* exDel = Button(often, "BTN_ExcludedDel", tr("Usuń"));
    listWithButtons(often, oftenLayout, tr("Foldery wykluczone z widoku"), LST_ExcludedFolders, {exAdd, exDel});
    LST_OftenUSedFiles = MakeList(often, "LST_OftenUSedFiles", {tr("Nazwa pliku"), tr("Ścieżka")}, true);
    auto* ouAdd = Button(often, "BTN_OftenUsedAdd", tr("Dodaj"));
    auto* ouDel = Button(often, "BTN_OftenUsedDel", tr("Usuń"));
    listWithButtons(often, oftenLayout, tr("Często używane pliki"), LST_OftenUSedFiles, {ouAdd, ouDel});
    PageControl->addTab(often, tr("Częste i wykluczane"));

    // Dołączanie
    auto* includes = new QWidget;
    auto* includeLayout = new QVBoxLayout(includes);
    LST_VirtualIncludes = MakeList(includes, "LST_VirtualIncludes", {tr("Nazwa pliku"), tr("Rodzaj")}, true);
    LST_VirtualIncludes->setSortingEnabled(true);
    LST_VirtualIncludes->sortByColumn(0, Qt::AscendingOrder);
    auto* addJs = Button(includes, "BTN_Add_JsFile", tr("JavaScript"), tr("Dodanie skryptu JavaScript do listy"));
    auto* addPhp = Button(includes, "BTN_Add_PhpFile", tr("PHP"), tr("Dodanie pliku PHP do listy"));
    auto* addCss = Button(includes, "BTN_Add_CssFile", tr("CSS"), tr("Dodanie arkusza CSS do listy"));
    auto* addPhpFolder = Button(includes, "BTN_Add_PhpFolder", tr("Folder PHP"), tr("Dodanie folderu z plikami PHP do listy"));
    auto* delInclude = Button(includes, "BTN_DelInclude", tr("Usuń"));
    listWithButtons(includes, includeLayout, tr("Wirtualne include dla PHP, CSS i Javascript"), LST_VirtualIncludes,
                    {addJs, addPhp, addCss, addPhpFolder, delInclude});
    PageControl->addTab(includes, tr("Dołączanie"));
    connect(addJs, &QToolButton::clicked, this, [this] {
        // The last argument is more than a caption: the OK handler reads this text back from the
        // row to decide which of the three include lists the file goes to.
        AddIncludeFile("Dodaj plik JavaScript",
                       "JavaScript (*.js;*.json;*.json5;*.cjs;*.mjs;*.ts;*.tsx;*.es;*.es6)|*.js;*.json;*.json5;*.cjs;*.mjs;*.ts;*.tsx;"
                       "*.es;*.es6|Wszystkie pliki|*",
                       "JavaScript");
    });
    connect(addPhp, &QToolButton::clicked, this, [this] {
        AddIncludeFile("Dodaj plik PHP", "Pliki PHP|*.php;*.php3;*.php4;*.php5;*.phtml;*.inc|Wszystkie pliki|*", tr("plik PHP"));
    });
    connect(addCss, &QToolButton::clicked, this, [this] {
        AddIncludeFile("Dodaj arkusz CSS", "Arkusz stylów (*.css;*.less;*.scss)|*.css;*.less;*.scss|Wszystkie pliki|*", tr("arkusz CSS"));
    });
    connect(addPhpFolder, &QToolButton::clicked, this, [this] {
        foundation::TBrowseFolder picker(this);
        picker.Title = tr("Wskaż folder z plikami PHP, który chcesz dołączyć:");
        picker.Directory = rootDir_;
        if (!picker.Execute()) return;
        // The closing slash is what marks an entry as a folder: FillFromProject shows a PHP entry
        // that ends in a slash as a folder and others as files.
        AnsiString below = GetPathBelowRoot(ProjectList(), ProjectName, WithSlash(picker.Directory));
        new QTreeWidgetItem(LST_VirtualIncludes, {ProjectPropertiesDialogQ(WithSlash(below)), tr("folder PHP")});
    });
    // Deleting a QTreeWidgetItem also takes it out of its list. selectedItems returns a separate
    // list of pointers, so the deletions do not disturb the loop.
    connect(delInclude, &QToolButton::clicked, this, [this] { qDeleteAll(LST_VirtualIncludes->selectedItems()); });

    // HTML Help
    auto* helpPage = new QWidget;
        auto* helpLayout = new QVBoxLayout(helpPage);
    CHK_IsHTMLHelp = new QCheckBox(tr("Ten projekt jest również projektem HTML Help"), helpPage);
    CHK_IsHTMLHelp->setObjectName("CHK_IsHTMLHelp");
    helpLayout->addWidget(CHK_IsHTMLHelp);
    auto* hhpLabel = new QLabel(tr("Główny plik projektu HTML Help (.hhp):"), helpPage);
    helpLayout->addWidget(hhpLabel);
    EDT_HHPName = new QLineEdit(helpPage);
    EDT_HHPName->setObjectName("EDT_HHPName");
    EDT_HHPName->setReadOnly(true);
    auto* hhpSelect = Button(helpPage, "BTN_HHPSelect", "...");
    auto* hhpRow = new QHBoxLayout;
    hhpRow->addWidget(EDT_HHPName, 1);
    hhpRow->addWidget(hhpSelect);
    helpLayout->addLayout(hhpRow);
    auto* hhpCompile = new QPushButton(tr("&Kompiluj projekt HHP"), helpPage);
    hhpCompile->setObjectName("BTN_HHP_Compile");
    auto* hhpView = new QPushButton(tr("Podgląd gotowego"), helpPage);
    hhpView->setObjectName("BTN_HHP_View");
    auto* hhpLog = new QPushButton(tr("Raport kompilacji"), helpPage);
    hhpLog->setObjectName("BTN_HHP_ShowReport");
    auto* hhpEdit = new QPushButton(tr("&Edytuj projekt"), helpPage);
    hhpEdit->setObjectName("BTN_EditHHP");
    hhpEdit->setToolTip(tr("Kliknij, aby uruchomić edytor projektu wbudowany w Vorlan"));
    auto* quickCompile = new QPushButton(tr("Projekt na HTML Help"), helpPage);
    quickCompile->setObjectName("BTN_QuickCompile");
    auto* actions = new QHBoxLayout;
    for (QPushButton* b : {hhpCompile, hhpView, hhpLog, hhpEdit, quickCompile}) actions->addWidget(b);
    actions->addStretch();
    helpLayout->addLayout(actions);
    helpLayout->addStretch();
    PageControl->addTab(helpPage, tr("HTML Help"));
    // The widget pointers are captured by value, because the connection keeps this function after
    // the constructor's local variables are gone.
    auto helpEnabled = [=, this](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{hhpLabel, EDT_HHPName, hhpSelect, hhpCompile, hhpView, hhpLog, hhpEdit,
                                                          quickCompile})
            w->setEnabled(on);
    };
    // Ticking the box in FillFromProject fires toggled and enables these, but an untouched box
    // sends no signal, so the disabled state is set here.
    helpEnabled(false);
    connect(CHK_IsHTMLHelp, &QCheckBox::toggled, this, helpEnabled);
    connect(hhpSelect, &QToolButton::clicked, this, [this] {
        AnsiString path = rootDir_;
        // A save dialog is used so that the user can also name a project file that does not exist
        // yet.
        if (!foundation::ExecuteSaveAsDialog("Wybierz plik główny projektu HTML Help",
                                             "Plik główny projektu HTML Help (*.hhp)|*.hhp", ".hhp", path, this))
            return;
        EDT_HHPName->setText(ProjectPropertiesDialogQ(path));
        if (!foundation::FileExistsSafe(path)) {
            try {
                foundation::WriteWholeFile("", path);
            } catch (const std::exception&) {
            }
            foundation::ShowMessageDlg(48, "Uwaga!", "Uwaga! Plik nie istniał. Utworzono pusty plik!", this);
        }
    });
    connect(hhpCompile, &QPushButton::clicked, this, [this] {
        const AnsiString hhp = ProjectPropertiesDialogA(EDT_HHPName->text());
        if (hhp.empty()) {
            foundation::ShowMessageDlg(48, "Uwaga!", "Plik projektu HTML Help nie został wybrany. Nie można dokonać kompilacji.", this);
            return;
        }
        // The compiler gets the name now in the field, whether or not it was saved with OK.
        if (HelpCommands().compile) HelpCommands().compile(hhp, this);
    });
    connect(hhpEdit, &QPushButton::clicked, this, [this] {
        if (HelpCommands().editProject) HelpCommands().editProject(ProjectPropertiesDialogA(EDT_HHPName->text()), this);
    });
    connect(quickCompile, &QPushButton::clicked, this, [this] {
        if (!HelpCommands().quickCompile) return;
        const AnsiString name = ProjectPropertiesDialogA(LBL_ProjectName->text());
        // A dot counts as the start of an extension only after the last slash: "manual.old" gives
        // "manual.chm", while "docs/v1.2/manual" keeps its whole name and gives
        // "docs/v1.2/manual.chm".
        const size_t slash = name.rfind('/'), dot = name.rfind('.');
        const AnsiString output =
            (dot != AnsiString::npos && (slash == AnsiString::npos || dot > slash) ? name.substr(0, dot) : name) + ".chm";
        // The root folder and the main file are the ones shown in the dialog, even when they are
        // not saved yet.
        HelpCommands().quickCompile(rootDir_, name, rootFile_, output, this);
    });
    connect(hhpView, &QPushButton::clicked, this, [this] {
        // The test for a missing command has to come first, since calling an empty std::function
        // throws. A missing command and one that returns false lead to the same message.
        if (!HelpCommands().view || !HelpCommands().view(ProjectPropertiesDialogA(EDT_HHPName->text()), this))
            foundation::ShowMessageDlg(48, "Uwaga!",
                                       "Nie można wywołać podglądu skompilowanego pliku. Prawdopodobnie nie został jeszcze "
                                       "skompilowany albo jest błąd w pliku projektu.",
                                       this);
    });
    connect(hhpLog, &QPushButton::clicked, this, [this] {
        if (!HelpCommands().log || !HelpCommands().log(ProjectPropertiesDialogA(EDT_HHPName->text()), this))
            foundation::ShowMessageDlg(48, "Uwaga!",
                                       "Nie można wywołać podglądu raportu kompilacji. Prawdopodobnie projekt nie był jeszcze "
                                       "kompilowany albo jest błąd w pliku projektu.",
                                       this);
    });

    // Statystyki
    auto* stats = new QWidget;
    auto* statsLayout = new QVBoxLayout(stats);
    statsLayout->addWidget(new QLabel(tr("Składniki projektu"), stats));
    LST_Stats = MakeList(stats, "LST_Stats", {tr("Typ"), tr("Ilość"), tr("Rozmiar")}, false);
    statsLayout->addWidget(LST_Stats);
    statsLayout->addWidget(new QLabel(tr("Statystyki dla tłumaczy"), stats));
    LST_WordStats = MakeList(stats, "LST_WordStats", {tr("Własność"), tr("Wartość")}, false);
    statsLayout->addWidget(LST_WordStats);
    SPN_CharsInPage = new QSpinBox(stats);
    SPN_CharsInPage->setObjectName("SPN_CharsInPage");
    // The lower bound keeps the divisor in UpdatePageCount above zero; FillFromProject clamps the
    // stored value to the same range.
    SPN_CharsInPage->setRange(10, 32767);
    SPN_CharsInPage->setValue(1800);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(new QLabel(tr("Liczba znaków na stronę:"), stats));
    pageRow->addWidget(SPN_CharsInPage);
    pageRow->addStretch();
    statsLayout->addLayout(pageRow);
    const int statsPage = PageControl->addTab(stats, tr("Statystyki"));
    // The scan can take long, so it waits until the page is opened, and StatsReady keeps later
    // visits from repeating it. After a stopped scan the flag stays false, so the next visit
    // starts the scan again.
    connect(PageControl, &QTabWidget::currentChanged, this, [this, statsPage](int index) {
        if (index == statsPage && !StatsReady) RefreshStats();
    });
    // Only the page count depends on this number, so it is worked out again from the stored
    // character count without a new scan.
    connect(SPN_CharsInPage, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) { UpdatePageCount(value); });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("Przycisk_OK");
    ok->setDefault(true);
    buttons->addButton(tr("&Anuluj"), QDialogButtonBox::RejectRole)->setObjectName("Przycisk_Anuluj");
    QPushButton* help = buttons->addButton(tr("&Pomoc"), QDialogButtonBox::HelpRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addWidget(buttons);
    resize(640, 520);

    // OK goes to its own handler, which calls accept itself once the checks have passed. The
    // accepted signal of the button box is not connected, so a failed check leaves the dialog
    // open.
    connect(ok, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(840); });
    connect(rename, &QToolButton::clicked, this, [this] {
        if (!RenameCommand()) return;
        // The command takes effect at once, so cancelling the dialog does not undo it. It returns
        // nothing, so the new name is read from ActiveName, and ProjectName must follow it because
        // the other methods find the project by that name.
        RenameCommand()();
        ProjectName = ProjectList().ActiveName;
        LBL_ProjectName->setText(ProjectPropertiesDialogQ(ProjectName));
    });
    connect(BTN_AutoServer_Enable, &QCheckBox::toggled, LST_AutoServer, &QWidget::setEnabled);
    connect(select, &QToolButton::clicked, this, [this] {
        foundation::TBrowseFolder picker(this);
        picker.Title = tr("Wybierz folder nadrzędny dla projektu \"%s\":").replace("%s", ProjectPropertiesDialogQ(ProjectName));
        // When the project's own root folder is missing, browsing starts from the folder set for
        // the program.
        picker.Directory = foundation::DirExistsSafe(rootDir_) ? rootDir_
                                                               : foundation::ReadSettingString("Main", "ServiceStartFolder", "");
        if (!picker.Execute()) return;
        rootDir_ = WithSlash(picker.Directory);
        RefreshFolders();
        // The figures belong to the old root folder; clearing the flag makes the next visit to the
        // statistics page count again.
        StatsReady = false;
    });
    connect(selectStart, &QToolButton::clicked, this, [this] {
        if (!foundation::DirExistsSafe(rootDir_)) {
            foundation::ShowMessageDlg(48, "Uwaga!", "Aby wybrać katalog startowy musisz określić katalog nadrzędny projektu!", this);
            return;
        }
        foundation::TBrowseFolder picker(this);
        picker.Title = tr("Wybierz folder startowy dla projektu \"%s\":").replace("%s", ProjectPropertiesDialogQ(ProjectName));
        // Starts at the present start folder, or at the root when that one is not set or is gone.
        picker.Directory = foundation::DirExistsSafe(startDir_) ? startDir_ : rootDir_;
        if (!picker.Execute()) return;
        // The root folder itself passes this test too, since a text counts as its own prefix.
        if (!StartsWith(WithSlash(picker.Directory), WithSlash(rootDir_))) {
            foundation::ShowMessageDlg(48, "Błąd!", "Wskazany folder nie należy do bieżącego projektu!", this);
            return;
        }
        startDir_ = WithSlash(picker.Directory);
        RefreshFolders();
    });
    // An empty start folder is allowed: ExcludedFolderProblem leaves out its start folder test for
    // it, and the picker falls back to the root.
    connect(delStart, &QToolButton::clicked, this, [this] { startDir_.clear(); RefreshFolders(); });
    connect(selectFile, &QToolButton::clicked, this, [this] {
        if (!foundation::DirExistsSafe(rootDir_)) {
            foundation::ShowMessageDlg(48, "Uwaga!", "Aby wybrać główny plik projektu musisz określić jego katalog nadrzędny!", this);
            return;
        }
        const AnsiString path = foundation::ExecuteOpenDialog(rootDir_, kAllFiles, "Wybierz główny plik projektu", this);
        if (path.empty()) return;
        if (!StartsWith(path, WithSlash(rootDir_))) {
            foundation::ShowMessageDlg(48, "Uwaga!", "Wskazany plik nie znajduje się wewnątrz projektu!", this);
            return;
        }
        rootFile_ = path;
        RefreshFolders();
    });
    connect(delFile, &QToolButton::clicked, this, [this] { rootFile_.clear(); RefreshFolders(); });
    connect(previewSet, &QToolButton::clicked, this, [this] {
        // The field can be typed into and may hold a web address, which the OK handler accepts. No
        // file exists under such a name, so the picker then starts at the root folder.
        const AnsiString current = ProjectPropertiesDialogA(EDT_ProjectPreviewDoc->text());
        const bool local = foundation::FileExistsSafe(current);
        const AnsiString file = foundation::ExecuteOpenDialog(local ? current : rootDir_, kAllFiles,
                                                              "Ustaw dokument podglądu dla projektu", this);
        if (!file.empty()) EDT_ProjectPreviewDoc->setText(ProjectPropertiesDialogQ(file));
    });
    connect(previewClear, &QToolButton::clicked, EDT_ProjectPreviewDoc, &QLineEdit::clear);
    connect(mapAdd, &QToolButton::clicked, this, [this] { EditMapping(false, true); });
    connect(mapEdit, &QToolButton::clicked, this, [this] { EditMapping(false, false); });
    connect(LST_Mappings, &QTreeWidget::itemDoubleClicked, this, [this] { EditMapping(false, false); });
    // Without a current row this deletes a null pointer, which does nothing.
    connect(mapDel, &QToolButton::clicked, this, [this] { delete LST_Mappings->currentItem(); });
    connect(pubAdd, &QToolButton::clicked, this, [this] { EditMapping(true, true); });
    connect(pubEdit, &QToolButton::clicked, this, [this] { EditMapping(true, false); });
    connect(LST_Publishings, &QTreeWidget::itemDoubleClicked, this, [this] { EditMapping(true, false); });
    connect(pubDel, &QToolButton::clicked, this, [this] { delete LST_Publishings->currentItem(); });
    connect(exAdd, &QToolButton::clicked, this, [this] { AddExcludedFolder(); });
    connect(exDel, &QToolButton::clicked, this, [this] {
        const auto rows = LST_ExcludedFolders->selectedItems();
        // The flag records a real change, so pressing the button with nothing selected does not
        // set it.
        if (!rows.isEmpty()) ExcludedFoldersChanged = true;
        qDeleteAll(rows);
    });
    connect(ouAdd, &QToolButton::clicked, this, [this] { AddOftenUsedFiles(); });
    connect(ouDel, &QToolButton::clicked, this, [this] { qDeleteAll(LST_OftenUSedFiles->selectedItems()); });
}

// Page 2 is the mappings tab, the third one added in the constructor; it holds both the preview
// and the publishing lists.
void TProjectProp::ShowPublishingPage() { PageControl->setCurrentIndex(2); }

void TProjectProp::showEvent(QShowEvent* event) {
    // A window can get more than one show event, for example after being hidden. Filling again
    // would add the rows twice and overwrite what the user has changed.
    if (!filled_) {
        // Set before the call, because filling can open a message, and a show event arriving
        // meanwhile must not start it again.
        filled_ = true;
        FillFromProject();
    }
    QDialog::showEvent(event);
}

// The three members hold the values and the fields just display them, so this has to be called
// after a change to one of the members.
void TProjectProp::RefreshFolders() {
    LBL_RootDir->setText(ProjectPropertiesDialogQ(rootDir_));
    LBL_StartDir->setText(ProjectPropertiesDialogQ(startDir_));
    LBL_RootFile->setText(ProjectPropertiesDialogQ(rootFile_));
}

void TProjectProp::FillFromProject() {
    setWindowTitle(windowTitle().replace("%s", ProjectPropertiesDialogQ(ProjectName)));
    TProjects& list = ProjectList();
    TProject* p = list.FindProject(ProjectName);
    // For an unknown name the fields stay empty, and the OK handler, which makes the same search,
    // then closes the dialog as cancelled.
    if (!p) return;
    LBL_ProjectName->setText(ProjectPropertiesDialogQ(ProjectName));
    rootDir_ = p->RootDir;
    startDir_ = p->StartDir;
    rootFile_ = p->RootFile;
    EDT_ProjectPreviewDoc->setText(ProjectPropertiesDialogQ(p->PreviewDoc));
    QStringList groups;
    for (int i = 0; i < list.GetCount(); ++i) {
        const QString g = ProjectPropertiesDialogQ(list.GetProject(i)->GroupName);
        // Letter case is ignored, so "Sklep" and "sklep" make one entry, in the spelling met
        // first.
        if (!g.isEmpty() && !groups.contains(g, Qt::CaseInsensitive)) groups << g;
    }
    groups.sort(Qt::CaseInsensitive);
    CMB_groupName->addItems(groups);
    // Has to follow addItems, because the first item added to an empty combo box becomes its
    // current one. As the box is editable, the project's own spelling is shown even when the list
    // holds another.
    CMB_groupName->setCurrentText(ProjectPropertiesDialogQ(p->GroupName));
    RefreshFolders();
    MEM_Description->setPlainText(ProjectPropertiesDialogQ(p->Description));
    // A stored 0 becomes 10. The change signal this sends does no harm, since UpdatePageCount
    // returns while the table of words is still empty.
    SPN_CharsInPage->setValue(std::clamp(p->CharsInPage, 10, 32767));
    EDT_HHPName->setText(ProjectPropertiesDialogQ(p->HHPFileName));
    CHK_IsHTMLHelp->setChecked(p->IsHTMLHelp);
    LST_DefaultCharset->setCurrentIndex(CharsetIndexForEncoding(p->DefaultEncoding));
    LST_DefaultEndOfLineEncoding->setCurrentIndex(std::clamp(p->DefaultEndOfLineEncoding, 0, 3));
    const int lang = LST_DefaultLanguage->findText(ProjectPropertiesDialogQ(p->DefaultProjectLanguage), Qt::MatchFixedString);
    LST_DefaultLanguage->setCurrentIndex(p->DefaultProjectLanguage.empty() || lang < 0 ? 0 : lang);
    for (const QString& ext : QString(kExtMasks).remove("*.").split(';')) EDT_HtmlExt->addItem(ext);
    EDT_HtmlExt->setCurrentText(ProjectPropertiesDialogQ(p->DefaultHTML_File_Ext));
    EDT_DefFileName->setText(ProjectPropertiesDialogQ(p->DefaultNewFileName));
    // The active mapping is known by project and mapping name together, since two projects may
    // each have a mapping of the same name.
    const AnsiString activeProject = foundation::ReadSettingString("Main", "ActiveMapping_ProjectName", "");
    const AnsiString activeMapping = foundation::ReadSettingString("Main", "ActiveMapping_MappingName", "");
    for (const TMappingInfo& m : p->Mappings) {
        auto* row = new QTreeWidgetItem(LST_Mappings, {ProjectPropertiesDialogQ(m.Name), ProjectPropertiesDialogQ(m.Folder), ProjectPropertiesDialogQ(m.URL)});
        SetMark(row, activeProject == ProjectName && m.Name == activeMapping);
    }
    for (const TPublishingInfo& e : p->Publishings) {
        auto* row = new QTreeWidgetItem(LST_Publishings, {ProjectPropertiesDialogQ(e.LocalFolder), ProjectPropertiesDialogQ(e.ServerName), ProjectPropertiesDialogQ(e.RemoteFolder)});
        SetMark(row, e.IsDefault);
    }
    // Without a provider the list is empty, which disables the server box below.
    const std::vector<AnsiString> servers = ServerNames() ? ServerNames()() : std::vector<AnsiString>{};
    for (const AnsiString& s : servers) LST_AutoServer->addItem(ProjectPropertiesDialogQ(s));
    BTN_AutoServer_Enable->setEnabled(!servers.empty());
    BTN_AutoServer_Enable->setChecked(p->AutoServer);
    const int server = LST_AutoServer->findText(ProjectPropertiesDialogQ(p->AutoServerName), Qt::MatchFixedString);
    // When the name is not found the index is -1, which leaves the list without a choice.
    LST_AutoServer->setCurrentIndex(server);
    // The project names a server that is no longer defined. The link is removed from the TProject
    // in memory right away and not saved here. The first server is selected so that ticking the
    // box again starts from a valid choice.
    if (p->AutoServer && server < 0 && !servers.empty()) {
        LST_AutoServer->setCurrentIndex(0);
        foundation::ShowMessageDlg(16, "Błąd!",
                                   "Nie znaleziono ustawień serwera o nazwie \"" + ProjectPropertiesDialogU(ProjectPropertiesDialogQ(p->AutoServerName)) +
                                       "\", który był przypisany do bieżącego projektu.\r\nAutomatyczne przełączanie "
                                       "serwerów po wybraniu tego projektu zostało wyłączone.",
                                   this);
        p->AutoServer = false;
        p->AutoServerName.clear();
        BTN_AutoServer_Enable->setChecked(false);
    }
    for (const AnsiString& f : p->VirtualIncludesJs) new QTreeWidgetItem(LST_VirtualIncludes, {ProjectPropertiesDialogQ(f), "JavaScript"});
    for (const AnsiString& f : p->VirtualIncludesCss) new QTreeWidgetItem(LST_VirtualIncludes, {ProjectPropertiesDialogQ(f), tr("arkusz CSS")});
    for (const AnsiString& f : p->VirtualIncludesPhp)
        new QTreeWidgetItem(LST_VirtualIncludes, {ProjectPropertiesDialogQ(f), !f.empty() && f.back() == '/' ? tr("folder PHP") : tr("plik PHP")});
    std::vector<AnsiString> files;
    list.GetOftenUsedFiles(ProjectName, files);
    for (const AnsiString& f : files) new QTreeWidgetItem(LST_OftenUSedFiles, {ProjectPropertiesDialogQ(foundation::ExtractUrlFileName(f)), ProjectPropertiesDialogQ(f)});
    std::vector<AnsiString> folders;
    list.GetExcludedFolders(ProjectName, folders);
    for (const AnsiString& f : folders) {
        AnsiString shortPath = f;
        // The slash is taken off for the short name alone; column 1 keeps the full path with its
        // slash, and that is the column saved and compared. A lone "/" is left as it is.
        if (shortPath.size() > 1 && shortPath.back() == '/') shortPath.pop_back();
        new QTreeWidgetItem(LST_ExcludedFolders, {ProjectPropertiesDialogQ(GetPathBelowRoot(list, ProjectName, shortPath)), ProjectPropertiesDialogQ(f)});
    }
}

// Serves both lists, whose columns differ: preview rows hold name, local folder and address,
// publishing rows hold local folder, server and remote folder. The row is created or changed after
// the mapping dialog is accepted, so cancelling leaves the list as it was. Editing without a
// current row does nothing.
void TProjectProp::EditMapping(bool publishing, bool add) {
    QTreeWidget* list = publishing ? LST_Publishings : LST_Mappings;
    QTreeWidgetItem* row = add ? nullptr : list->currentItem();
    if (!add && !row) return;
    TFRM_MappingProp dlg(this);
    dlg.ProjectName = ProjectName;
    if (publishing) {
        dlg.SetPublishingMode();
        if (row) {
            dlg.SelectServerByName(ProjectPropertiesDialogA(row->text(1)));
            dlg.EDT_MapPreview_From->setText(row->text(0));
            dlg.EDT_MapPreview_To->setText(row->text(2));
        }
        // Returns true when another row already has the same server and remote folder. The edited
        // row is skipped, so it can be confirmed unchanged; when adding, row is null and all rows
        // are compared. The remote folder is cleaned before the comparison because rows are stored
        // in that form at the end of this method, and the letter case of the server name is
        // ignored.
        dlg.OnCheckPublishingFolder = [list, row](TFRM_MappingProp&, const AnsiString& remote, const AnsiString& server) {
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* other = list->topLevelItem(i);
                if (other != row && ProjectPropertiesDialogA(other->text(2)) == CleanRemoteFolder(remote) &&
                    other->text(1).compare(ProjectPropertiesDialogQ(server), Qt::CaseInsensitive) == 0)
                    return true;
            }
            return false;
        };
    } else {
        dlg.CheckMappingNames = true;
        for (int i = 0; i < list->topLevelItemCount(); ++i) dlg.ExistingNames.push_back(ProjectPropertiesDialogA(list->topLevelItem(i)->text(0)));
        if (row) {
            dlg.EDT_Mapping_Name->setText(row->text(0));
            dlg.EDT_MapPreview_From->setText(row->text(1));
            dlg.EDT_MapPreview_To->setText(row->text(2));
        }
    }
    if (platform::RunModal(dlg) != QDialog::Accepted) return;
    if (!row) {
        row = new QTreeWidgetItem(list);
        // The new row is already in the list, so a count of 1 means it is the first, and the first
        // publishing entry becomes the default. A new preview mapping starts unmarked.
        SetMark(row, publishing && list->topLevelItemCount() == 1);
    }
    if (publishing) {
        row->setText(0, dlg.EDT_MapPreview_From->text());
        row->setText(1, ProjectPropertiesDialogQ(dlg.GetSelectedServerName()));
        row->setText(2, ProjectPropertiesDialogQ(CleanRemoteFolder(ProjectPropertiesDialogA(dlg.EDT_MapPreview_To->text()))));
    } else {
        row->setText(0, dlg.EDT_Mapping_Name->text());
        row->setText(1, dlg.EDT_MapPreview_From->text());
        row->setText(2, dlg.EDT_MapPreview_To->text());
    }
    // Makes the row current, so that a following Edit or Delete acts on it.
    list->setCurrentItem(row);
}

// Called by the OK handler when the HTML Help box is ticked; false keeps the dialog open. It may
// change the field itself, so the name must be read after this call and not before.
bool TProjectProp::ValidateHhpName() {
    const QString name = EDT_HHPName->text();
    if (name.isEmpty()) {
        foundation::ShowMessageDlg(48, "Uwaga!", "Nie podałeś nazwy głównego pliku projektu HHP. Proszę uzupełnić!", this);
        return false;
    }
    // Letter case is ignored, so "HELP.HHP" is accepted as it is.
    if (name.toLower().endsWith(".hhp")) return true;
    if (foundation::AskQuestionDlg("Uwaga!",
                                   "Nazwa pliku projektu HTML Help musi posiadać rozszerzenie \".hhp\". Czy chcesz, aby program "
                                   "uzupełnił to rozszerzenie?",
                                   foundation::kAskYesNo, this) != 1)
        return false;
    const int slash = name.lastIndexOf('/');
    const int dot = name.lastIndexOf('.');
    // A missing character gives -1, so a dot counts only when it follows the last slash.
    // "docs/help.txt" has the dot at 9 and the slash at 4 and becomes "docs/help.hhp";
    // "docs.v1/help" has them at 4 and 7 and gets ".hhp" added at the end.
    EDT_HHPName->setText((dot > slash ? name.left(dot) : name) + ".hhp");
    return true;
}

void TProjectProp::RefreshStats() {
    TProjects& list = ProjectList();
    TProject* p = list.FindProject(ProjectName);
    if (!p) return;
    // The statistics are of the root folder shown in the dialog.
    const AnsiString savedRoot = p->RootDir;
    // ComputeProjectStats is given the project list and a name, not a folder, so the folder from
    // the dialog is lent to the project for the scan. The saved one is put back whether the scan
    // ends, is stopped or throws.
    p->RootDir = rootDir_;
    TProjectStats stats;
    bool done = false;
    {
        foundation::TBusyDlg busy(this);
        busy.SetLine1(tr("Generowanie statystyki projektu \"%1\"...").arg(ProjectPropertiesDialogQ(ProjectName)));
        busy.SetLine2(tr("(skanowanie projektu)"));
        busy.SetAutoProgress(true);
        busy.show();
        // Counts the tasks of one file. For a document that is open, the count comes from its own
        // list of tasks, so it agrees with the editor; other files are loaded from the disk.
        auto todo = [](const AnsiString& path) {
            documents::TFileObjects& docs = documents::FileObjects();
            const int open = docs.IndexOfFile(path);
            if (open >= 0)
                if (const documents::TFileObject* doc = docs.GetDocument(open)) return static_cast<int>(doc->TodoItems.size());
            documents::TFileInfo info;
            info.LoadFromFile(path);
            return static_cast<int>(info.TodoItems.size());
        };
        try {
            done = ComputeProjectStats(list, ProjectName, {}, todo, [&busy] {
                // The scan runs in the same thread as the windows, so without this the busy window
                // would neither repaint nor notice a request to stop.
                QApplication::processEvents();
                return busy.StopRequested() || busy.Stopped;
            }, stats);
        } catch (...) {
            p->RootDir = savedRoot;
            throw;
        }
    }
    // The project is looked up again and not reached through p, because events handled during the
    // scan can run other code that changes the list.
    if (TProject* again = list.FindProject(ProjectName)) again->RootDir = savedRoot;
    // A stopped scan leaves the earlier figures on the page, since the tables are cleared further
    // down.
    if (!done) return;
    LST_Stats->clear();
    const auto size = [](long long bytes) { return ProjectPropertiesDialogQ(documents::FormatFileSize(bytes, true)); };
    const std::pair<QString, const TProjectStats::Class*> classes[] = {
        {tr("dokumenty HTML"), &stats.html}, {tr("pliki graficzne"), &stats.images}, {tr("pliki dźwiękowe"), &stats.sounds},
        {tr("inne pliki"), &stats.others},   {tr("wszystkie razem"), &stats.all}};
    // One row per class of files, in the order of the table above, with the total last.
    for (const auto& [caption, cls] : classes) new QTreeWidgetItem(LST_Stats, {caption, QString::number(cls->count), size(cls->size)});
    new QTreeWidgetItem(LST_Stats, {tr("liczba zadań do wykonania"),
                                    stats.todoTotal ? QString::number(stats.todoTotal) : tr("(brak)"), "n/a"});
    new QTreeWidgetItem(LST_Stats, {tr("najwięcej zadań w pliku"),
                                    stats.mostTodoFile.empty() ? tr("(niedostępne)") : ProjectPropertiesDialogQ(stats.mostTodoFile), "n/a"});
    LST_WordStats->clear();
    new QTreeWidgetItem(LST_WordStats, {tr("Liczba słów w projekcie"), QString::number(stats.words)});
    new QTreeWidgetItem(LST_WordStats, {tr("Liczba znaków w słowach"), QString::number(stats.wordChars)});
    // This must stay the third row: UpdatePageCount writes its result into the row with index 2.
    // It starts empty and stays so when the project has no word characters.
    new QTreeWidgetItem(LST_WordStats, {tr("Liczba stron"), QString()});
    new QTreeWidgetItem(LST_WordStats, {tr("Liczba wierszy"), QString::number(stats.lines)});
    // Kept so that a change of the characters per page needs no new scan.
    statsWordChars_ = stats.wordChars;
    UpdatePageCount(SPN_CharsInPage->value());
    StatsReady = true;
}

// Divides the word characters of the last scan by the page size: 4500 characters at 1800 a page
// show as 2.50. Before the first scan, or when no characters were counted, the cell is left as it
// is.
void TProjectProp::UpdatePageCount(int charsPerPage) {
    if (LST_WordStats->topLevelItemCount() < 3 || statsWordChars_ == 0 || charsPerPage <= 0) return;
    LST_WordStats->topLevelItem(2)->setText(1, QString::asprintf("%2.2f", double(statsWordChars_) / charsPerPage));
}

void TProjectProp::AddIncludeFile(const char* title, const char* filter, const QString& kind) {
    const AnsiString file = foundation::ExecuteOpenDialog(app::BrowserFolder(), filter, title, this);
    if (file.empty()) return;
    const QString caption = ProjectPropertiesDialogQ(GetPathBelowRoot(ProjectList(), ProjectName, file));
    // The kind is not compared, so a file already listed as PHP cannot be added a second time as
    // JavaScript. Letter case is ignored.
    for (int i = 0; i < LST_VirtualIncludes->topLevelItemCount(); ++i)
        if (LST_VirtualIncludes->topLevelItem(i)->text(0).compare(caption, Qt::CaseInsensitive) == 0) return;
    new QTreeWidgetItem(LST_VirtualIncludes, {caption, kind});
}

// Asks for a folder and adds it when ExcludedFolderProblem has no objection. The list itself is
// the store: the project receives the folders when the OK handler reads the rows.
void TProjectProp::AddExcludedFolder() {
    if (!foundation::DirExistsSafe(rootDir_)) {
        foundation::ShowMessageDlg(48, "Uwaga!", "Aby wybrać katalog do wykluczenia musisz określić katalog nadrzędny projektu!", this);
        return;
    }
    foundation::TBrowseFolder picker(this);
    picker.Title = tr("Wybierz folder, który będzie wykluczony z widoku dla projektu \"%s\":").replace("%s", ProjectPropertiesDialogQ(ProjectName));
    picker.Directory = rootDir_;
    if (!picker.Execute()) return;
    std::vector<AnsiString> listed;
    // Column 1 holds the full paths with a closing slash, the form ExcludedFolderProblem compares
    // with.
    for (int i = 0; i < LST_ExcludedFolders->topLevelItemCount(); ++i) listed.push_back(ProjectPropertiesDialogA(LST_ExcludedFolders->topLevelItem(i)->text(1)));
    const AnsiString problem = ExcludedFolderProblem(rootDir_, startDir_, listed, picker.Directory);
    if (!problem.empty()) {
        // Chooses the title of the message: a folder outside the project is shown as an error, the
        // other refusals as a warning.
        const bool outside = !StartsWith(WithSlash(picker.Directory), WithSlash(rootDir_));
        foundation::ShowMessageDlg(48, outside ? "Błąd!" : "Uwaga!", ProjectPropertiesDialogU(ProjectPropertiesDialogQ(problem)), this);
        return;
    }
    const AnsiString full = WithSlash(picker.Directory);
    // The path has passed the check against the root, so it ends with a slash, and
    // "/www/site/tmp/" is cut to "/www/site/tmp" for the short name.
    AnsiString shortPath = full.substr(0, full.size() - 1);
    new QTreeWidgetItem(LST_ExcludedFolders, {ProjectPropertiesDialogQ(GetPathBelowRoot(ProjectList(), ProjectName, shortPath)), ProjectPropertiesDialogQ(full)});
    ExcludedFoldersChanged = true;
}

void TProjectProp::AddOftenUsedFiles() {
    const AnsiString chosen = foundation::ExecuteOpenDialog(rootDir_, kAllFiles, "Dodaj często używane pliki", this);
    bool outside = false;
    // A cancelled choice becomes an empty list, so the loop is skipped and no message appears.
    for (const AnsiString& path : chosen.empty() ? std::vector<AnsiString>{} : std::vector<AnsiString>{chosen}) {
        if (!StartsWith(path, WithSlash(rootDir_))) {
            outside = true;
            continue;
        }
        // Full paths in column 1 are compared exactly, so two files of the same name in different
        // folders can both be listed.
        bool listed = false;
        for (int i = 0; i < LST_OftenUSedFiles->topLevelItemCount(); ++i)
            listed = listed || ProjectPropertiesDialogA(LST_OftenUSedFiles->topLevelItem(i)->text(1)) == path;
        if (!listed) new QTreeWidgetItem(LST_OftenUSedFiles, {ProjectPropertiesDialogQ(foundation::ExtractUrlFileName(path)), ProjectPropertiesDialogQ(path)});
    }
    // Reported after the loop, so the message comes once however many paths were refused.
    if (outside)
        foundation::ShowMessageDlg(48, "Uwaga!", "Wskazany plik nie znajduje się wewnątrz projektu!", this);
}

// The checks of the preview document and the HTML Help name come before the first change to the
// project, so a failed check leaves it untouched and the dialog open. Then the widgets are copied
// into it, the lists are rebuilt from their rows, and the project is saved before the dialog
// closes.
void TProjectProp::Przycisk_OKClick() {
    TProjects& list = ProjectList();
    TProject* p = list.FindProject(ProjectName);
    // The project is no longer in the list, so there is nothing to save to and the dialog closes
    // as cancelled.
    if (!p) {
        reject();
        return;
    }
    const AnsiString preview = ProjectPropertiesDialogA(EDT_ProjectPreviewDoc->text());
    const QString lowerPreview = EDT_ProjectPreviewDoc->text().toLower();
    // An empty field is allowed. Otherwise the text must name an existing file or start with one
    // of the two web prefixes, in whatever letter case, as the lowered copy is tested.
    if (!preview.empty() && !foundation::FileExistsSafe(preview) && !lowerPreview.startsWith("http://") &&
        !lowerPreview.startsWith("https://")) {
        // The field is on the first page, so that page is brought up before the message, and the
        // focus then lands on a visible field.
        PageControl->setCurrentIndex(0);
        foundation::ShowMessageDlg(48, "Błąd!", "Plik określony jako dokument podglądu dla projektu nie istnieje!", this);
        EDT_ProjectPreviewDoc->setFocus();
        return;
    }
    if (CHK_IsHTMLHelp->isChecked() && !ValidateHhpName()) return;
    p->IsHTMLHelp = CHK_IsHTMLHelp->isChecked();
    // Without the tick the name is dropped, even though the field still shows it.
    p->HHPFileName = p->IsHTMLHelp ? ProjectPropertiesDialogA(EDT_HHPName->text()) : AnsiString();
    p->RootDir = rootDir_;
    p->StartDir = startDir_;
    p->RootFile = rootFile_;
    p->Description = ProjectPropertiesDialogA(MEM_Description->toPlainText());
    p->GroupName = ProjectPropertiesDialogA(CMB_groupName->currentText());
    p->PreviewDoc = preview;
    p->DefaultEncoding = EncodingForCharsetIndex(LST_DefaultCharset->currentIndex());
    // A combo box without a choice has the index -1, which is stored as 0, the value that follows
    // the program's settings.
    p->DefaultEndOfLineEncoding = std::max(0, LST_DefaultEndOfLineEncoding->currentIndex());
    p->DefaultProjectLanguage = LST_DefaultLanguage->currentIndex() <= 0 ? AnsiString() : ProjectPropertiesDialogA(LST_DefaultLanguage->currentText());
    p->DefaultHTML_File_Ext = ProjectPropertiesDialogA(EDT_HtmlExt->currentText());
    p->DefaultNewFileName = ProjectPropertiesDialogA(EDT_DefFileName->text());
    p->SmallTags = -1;
    p->CharsInPage = SPN_CharsInPage->value();
    p->AutoServer = BTN_AutoServer_Enable->isChecked();
    p->AutoServerName = LST_AutoServer->currentIndex() < 0 ? AnsiString() : ProjectPropertiesDialogA(LST_AutoServer->currentText());
    p->Mappings.clear();
    // The rows are saved in the order shown, so the row number i is also the position in Mappings.
    for (int i = 0; i < LST_Mappings->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = LST_Mappings->topLevelItem(i);
        p->Mappings.push_back({ProjectPropertiesDialogA(row->text(0)), ProjectPropertiesDialogA(row->text(1)), ProjectPropertiesDialogA(row->text(2))});
        // The choice is kept twice: by names in the program's settings, which FillFromProject
        // compares, and by position in the project. When several rows are ticked, the last one is
        // kept.
        if (Marked(row)) {
            foundation::WriteSettingString("Main", "ActiveMapping_ProjectName", ProjectName);
            foundation::WriteSettingString("Main", "ActiveMapping_MappingName", ProjectPropertiesDialogA(row->text(0)));
            p->LastUsedMapping = i;
        }
    }
    p->Publishings.clear();
    for (int i = 0; i < LST_Publishings->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = LST_Publishings->topLevelItem(i);
        // The columns are in the order of the fields of the entry, and the tick becomes its
        // default mark.
        p->Publishings.push_back({ProjectPropertiesDialogA(row->text(0)), ProjectPropertiesDialogA(row->text(1)), ProjectPropertiesDialogA(row->text(2)), Marked(row)});
    }
    p->VirtualIncludesJs.clear();
    p->VirtualIncludesPhp.clear();
    p->VirtualIncludesCss.clear();
    for (int i = 0; i < LST_VirtualIncludes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = LST_VirtualIncludes->topLevelItem(i);
        // The kind text decides the list, so it must be spelt and translated exactly as where the
        // rows are made. What is neither JavaScript nor CSS goes to the PHP list, files and
        // folders alike; "lib/" with the folder kind lands there and is known again by its slash.
        const QString kind = row->text(1);
        (kind == "JavaScript" ? p->VirtualIncludesJs : kind == tr("arkusz CSS") ? p->VirtualIncludesCss : p->VirtualIncludesPhp)
            .push_back(ProjectPropertiesDialogA(row->text(0)));
    }
    std::vector<AnsiString> often, excluded;
    // The full paths of column 1 are saved, not the short names of column 0, which are there for
    // display.
    for (int i = 0; i < LST_OftenUSedFiles->topLevelItemCount(); ++i) often.push_back(ProjectPropertiesDialogA(LST_OftenUSedFiles->topLevelItem(i)->text(1)));
    for (int i = 0; i < LST_ExcludedFolders->topLevelItemCount(); ++i) excluded.push_back(ProjectPropertiesDialogA(LST_ExcludedFolders->topLevelItem(i)->text(1)));
    const AnsiString name = ProjectName;
    list.SetOftenUsedFiles(name, often);
    list.SetExcludedFolders(name, excluded);
    // Saving comes after the two list calls, so that what they set is in place, and the project is
    // looked up again after them.
    list.SaveProject(*list.FindProject(name));
    foundation::WriteSettingBool("Main", "ShowProjectDescr", CHK_ShowProjectDescr->isChecked());
    accept();
}

} // namespace projects::ui
