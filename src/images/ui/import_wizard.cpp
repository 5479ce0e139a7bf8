/*
 * Leads the user through importing text, CSV, RTF or Office files into web pages. The constructor
 * builds all the pages at once; the chosen kind then decides which of them Next and Back visit.
 * Next checks a page before leaving it, and the last page copies the controls into one settings
 * value and runs the import away from the window's event handling. The import reports back through
 * callbacks and polls a stop flag. Choices are loaded when the dialog is built and stored when it
 * is destroyed.
 */
#include "images/ui/import_wizard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "documents/insertion.h"
#include "foundation/global_options.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/browse_folder.h"
#include "foundation/ui/input_dialog.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "images/image_files.h"
#include "images/office_import.h"
#include "images/ui/wizard_widgets.h"
#include "images/ui/worker_run.h"
#include "platform/ansi_text.h"

namespace images::ui {

namespace {

// Both LoadSettings and SaveSettings read this section name, so the stored choices follow it.
constexpr const char* kImportWizardSection = "RVImporter";

// The parent matters: Qt makes radio buttons with the same parent exclude one another. Two
// independent choices on one page therefore need separate parents, such as a group box.
QRadioButton* Radio(QWidget* parent, const char* name, const char* text)
{
    auto* r = new QRadioButton(Q(text), parent);
    r->setObjectName(name);
    return r;
}
QCheckBox* ImportWizardBox(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QCheckBox(Q(text), parent);
    b->setObjectName(name);
    return b;
}
QLineEdit* ImportWizardEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// A file list with its add, remove and remove-all buttons; Delete removes the selection.
QTreeWidget* FileList(QWidget* page, QVBoxLayout* layout, const char* name, std::function<void(QTreeWidget*)> add)
{
    auto* row = new QHBoxLayout;
    auto* list = new QTreeWidget(page);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setHeaderLabels({Q("Nazwa"), Q("Folder")});
    list->setColumnWidth(0, 220);
    row->addWidget(list, 1);
    auto* buttons = new QVBoxLayout;
    auto* addButton = WizardButton("Dodaj...", page);
    auto* remove = WizardButton("Usuń", page);
    auto* clear = WizardButton("Usuń wszystkie", page);
    for (QPushButton* b : {addButton, remove, clear}) buttons->addWidget(b);
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row, 1);
    // Walks from the last row up, so taking a row out does not shift the ones still to be visited.
    // With rows 1 and 2 selected, going upwards from 0 would skip the second. takeTopLevelItem
    // hands over ownership, hence the delete.
    auto removeSelected = [list] {
        for (int i = list->topLevelItemCount() - 1; i >= 0; --i)
            if (list->topLevelItem(i)->isSelected())
                delete list->takeTopLevelItem(i);
    };
    // The callback is copied into the connection, because it has to outlive this function.
    QObject::connect(addButton, &QPushButton::clicked, page, [list, add] { add(list); });
    QObject::connect(remove, &QPushButton::clicked, page, removeSelected);
    QObject::connect(clear, &QPushButton::clicked, page, [list, page] {
        if (foundation::AskQuestionDlg("", "Czy na pewno usunąć wszystkie pliki z listy?", foundation::kAskYesNo, page) ==
            kYes)
            list->clear();
    });
    auto* del = new QAction(list);
    del->setShortcut(QKeySequence::Delete);
    // Limits the key to the moments when the list itself has the focus. With a wider context,
    // Delete pressed in another field of the window could remove files from the list.
    del->setShortcutContext(Qt::WidgetShortcut);
    // A shortcut works only once its action belongs to a widget.
    list->addAction(del);
    QObject::connect(del, &QAction::triggered, page, removeSelected);
    return list;
}

// Splits the path after its last slash: "/home/a/x.csv" shows "x.csv" and "/home/a/". Without a
// slash, npos + 1 wraps to 0, so the whole text becomes the name and the folder stays empty.
void AddRow(QTreeWidget* list, const AnsiString& path)
{
    const size_t slash = path.rfind('/');
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, QA(path.substr(slash + 1)));
    item->setText(1, QA(path.substr(0, slash + 1)));
    // Keeps the path's exact bytes, which Paths and the duplicate check read back. The two visible
    // columns went through a text conversion and serve for display only.
    item->setData(0, Qt::UserRole, QByteArray::fromStdString(path));
}

// Looks for the program on the search path at the moment of the call.
bool OfficeAvailable() { return !QStandardPaths::findExecutable("soffice").isEmpty(); }

// The position in this list is what gets stored and passed to the import as EncodingItem. Append
// new entries at the end, and raise the upper bound of 11 in LoadSettings along with them.
const char* const kEncodings[] = {"zachowaj istniejące kodowanie", "Unicode UTF-8", "Unicode UTF-16", "ISO-8859-1",
                                  "ISO-8859-2", "ISO-8859-3", "ISO-8859-4", "ISO-8859-5", "ISO-8859-6",
                                  "ISO-8859-7", "ISO-8859-8", "ISO-8859-9"};

} // namespace

// The order of the steps matters: first all the controls, then the connections, then the stored
// settings, which touch controls on every page. Only after that can the check for Office override
// a stored choice, and showing the first page sets the buttons to match.
TFRM_RVImporter::TFRM_RVImporter(QWidget* owner) : QDialog(owner)
{
    setObjectName("FRM_RVImporter");
    setWindowTitle(Q("Import plików do formatu strony internetowej"));
    setMinimumSize(720, 500);
    auto* main = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    main->addWidget(Pages, 1);
    // Each WizardPage call points this at the layout of the page it has just made, so the
    // addWidget calls below go to the latest page.
    QVBoxLayout* l = nullptr;

    TAB_Initial = WizardPage(Pages, "TAB_Initial", "Co chcesz zaimportować?", l);
    RAD_ImportTXT = Radio(TAB_Initial, "RAD_ImportTXT", "pliki tekstowe");
    RAD_ImportCSV = Radio(TAB_Initial, "RAD_ImportCSV", "bazy danych CSV");
    RAD_ImportRTF = Radio(TAB_Initial, "RAD_ImportRTF", "RTF (Rich Text Format)");
    RAD_ImportOffice = Radio(TAB_Initial, "RAD_ImportOffice", "dokumenty obsługiwane przez pakiet Office");
    for (QRadioButton* r : {RAD_ImportTXT, RAD_ImportCSV, RAD_ImportRTF, RAD_ImportOffice}) l->addWidget(r);
    l->addStretch();

    // Shared by the three lists. An empty result means that the dialog was cancelled. A file
    // already listed is ignored, going by its full path, so files of the same name from different
    // folders can stand side by side.
    auto addDialog = [this](QTreeWidget* list, const char* title, std::string filter) {
        // Filters are pairs of label and pattern joined by bars, so the text case becomes "Plik
        // tekstowy (*.txt)|*.txt|Wszystkie pliki|*".
        const AnsiString file = foundation::ExecuteOpenDialog("", filter + "|Wszystkie pliki|*", title, this);
        if (file.empty())
            return;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toByteArray().toStdString() == file)
                return;
        AddRow(list, file);
    };

    TAB_ImportText_1 = WizardPage(Pages, "TAB_ImportText_1", "Pliki tekstowe", l);
    LST_TXT_Files = FileList(TAB_ImportText_1, l, "LST_TXT_Files", [addDialog](QTreeWidget* list) {
        addDialog(list, "Wybierz plik tekstowy", "Plik tekstowy (*.txt)|*.txt");
    });
    RAD_TXT_BRImport = Radio(TAB_ImportText_1, "RAD_TXT_BRImport", "importuj wstawiając <br> w miejsce łamań wierszy");
    RAD_TXT_PREImport = Radio(TAB_ImportText_1, "RAD_TXT_PREImport", "importuj obejmując znacznikiem <pre>..</pre>");
    CHK_TXT_UrlToAnchor = ImportWizardBox(TAB_ImportText_1, "CHK_TXT_UrlToAnchor", "zamień adresy URL na klikalne odsyłacze");
    for (QWidget* w : std::initializer_list<QWidget*>{RAD_TXT_BRImport, RAD_TXT_PREImport, CHK_TXT_UrlToAnchor}) l->addWidget(w);

    TAB_CSV_1 = WizardPage(Pages, "TAB_CSV_1", "Bazy danych CSV", l);
    LST_CSV_Files = FileList(TAB_CSV_1, l, "LST_CSV_Files", [addDialog](QTreeWidget* list) {
        addDialog(list, "Wybierz plik CSV", "Plik baz danych CSV (*.csv)|*.csv");
    });
    {
        auto* group = new QGroupBox(Q("Separator kolumn"), TAB_CSV_1);
        auto* g = new QHBoxLayout(group);
        RAD_CSV_EachLine = Radio(group, "RAD_CSV_EachLine", "linia jako komórka i wiersz");
        RAD_CSV_Comma = Radio(group, "RAD_CSV_Comma", "przecinek");
        RAD_CSV_Colon = Radio(group, "RAD_CSV_Colon", "średnik");
        RAD_CSV_Tab = Radio(group, "RAD_CSV_Tab", "tabulator");
        RAD_CSV_Space = Radio(group, "RAD_CSV_Space", "spacja");
        RAD_CSV_Char = Radio(group, "RAD_CSV_Char", "znak:");
        EDT_CSV_Char = ImportWizardEdit(group, "EDT_CSV_Char");
        // The separator is a single character; BTN_NextClick checks that it is not missing when
        // this choice is active.
        EDT_CSV_Char->setMaxLength(1);
        EDT_CSV_Char->setMaximumWidth(40);
        for (QWidget* w : std::initializer_list<QWidget*>{RAD_CSV_EachLine, RAD_CSV_Comma, RAD_CSV_Colon, RAD_CSV_Tab,
                                                          RAD_CSV_Space, RAD_CSV_Char, EDT_CSV_Char})
            g->addWidget(w);
        l->addWidget(group);
        auto* row = new QHBoxLayout;
        CHK_CSV_URLToLinks = ImportWizardBox(TAB_CSV_1, "CHK_CSV_URLToLinks", "adresy URL na odsyłacze");
        CHK_CSV_FixedRow = ImportWizardBox(TAB_CSV_1, "CHK_CSV_FixedRow", "1 wiersz nagłówek");
        CHK_CSV_FixedCol = ImportWizardBox(TAB_CSV_1, "CHK_CSV_FixedCol", "1 kolumna nagłówek");
        BTN_CSV_TableProperties = WizardButton("Ustawienia tabeli", TAB_CSV_1);
        for (QWidget* w : std::initializer_list<QWidget*>{CHK_CSV_URLToLinks, CHK_CSV_FixedRow, CHK_CSV_FixedCol,
                                                          BTN_CSV_TableProperties})
            row->addWidget(w);
        l->addLayout(row);
        // Borrows the rename dialog with other labels to edit the opening table tag. The new text
        // is taken only if it starts with "<" after trimming; otherwise the previous tag stays in
        // force.
        connect(BTN_CSV_TableProperties, &QPushButton::clicked, this, [this] {
            foundation::TDlg_Rename dialog(this);
            dialog.setWindowTitle(Q("Ustawienia tabeli"));
            dialog.Label_Etykieta->setText(Q("Znacznik tabeli:"));
            dialog.Edit_Nazwa->setText(QA(TableTag));
            if (dialog.Execute() == QDialog::Accepted && dialog.Edit_Nazwa->text().trimmed().startsWith('<'))
                TableTag = A(dialog.Edit_Nazwa->text().trimmed());
        });
    }

    // One page serves both RTF and Office documents. BTN_NextClick sets its text to suit the kind,
    // and the file filter is chosen when the add button is clicked.
    TAB_RTF_1 = WizardPage(Pages, "TAB_RTF_1", "Dokumenty", l);
    LBL_RTF_Info = new QLabel(TAB_RTF_1);
    LBL_RTF_Info->setWordWrap(true);
    l->addWidget(LBL_RTF_Info);
    LST_RTF_Files = FileList(TAB_RTF_1, l, "LST_RTF_Files", [this, addDialog](QTreeWidget* list) {
        if (RAD_ImportRTF->isChecked())
            addDialog(list, "Wybierz dokument RTF", "Dokument RTF (*.rtf)|*.rtf");
        else
            addDialog(list, "Wybierz dokument Office", OfficeDocumentFilter());
    });
    // Replaces the extended selection that FileList sets, so here files are removed one at a time
    // or all together.
    LST_RTF_Files->setSelectionMode(QAbstractItemView::SingleSelection);

    TAB_ImportText_2 = WizardPage(Pages, "TAB_ImportText_2", "Kodowanie", l);
    RAD_TEXT_AutoEncoding = Radio(TAB_ImportText_2, "RAD_TEXT_AutoEncoding", "Automatycznie rozpoznaj kodowanie");
    RAD_TEXT_SelectEncoding = Radio(TAB_ImportText_2, "RAD_TEXT_SelectEncoding", "Użyj wybranego kodowania");
    LST_SelectEncoding = new QComboBox(TAB_ImportText_2);
    LST_SelectEncoding->setObjectName("LST_SelectEncoding");
    for (const char* e : kEncodings) LST_SelectEncoding->addItem(Q(e));
    for (QWidget* w : std::initializer_list<QWidget*>{RAD_TEXT_AutoEncoding, RAD_TEXT_SelectEncoding, LST_SelectEncoding})
        l->addWidget(w);
    l->addStretch();

    // Creates the field, stores it in the member passed by reference and returns its row. The
    // click handler works on the target it is given and does not keep that reference.
    auto folderRow = [this](QWidget* page, QLineEdit*& edit, const char* name) {
        edit = ImportWizardEdit(page, name);
        return EditWithButton(edit, nullptr, [this](QLineEdit* target) {
            foundation::TBrowseFolder browse(this);
            browse.Directory = A(target->text());
            browse.Title = Q("Wybierz folder, w którym zostaną utworzone pliki będące wynikiem importu");
            if (browse.Execute())
                target->setText(QA(browse.Directory));
        });
    };
    // The folder field is captured as a pointer value, so folderRow must have created it before
    // this is called. Its text is read at each click, so the dialog starts in the destination
    // folder entered by then.
    auto sheetRow = [this](QWidget* page, QLineEdit*& edit, const char* name, QLineEdit* folder, const char* title) {
        edit = ImportWizardEdit(page, name);
        return EditWithButton(edit, nullptr, [this, folder, title](QLineEdit* target) {
            const AnsiString file = foundation::ExecuteOpenDialog(
                EnsureTrailingBackslash(A(folder->text())), "Arkusz stylów (*.css;*.less;*.scss)|*.css;*.less;*.scss",
                title, this);
            if (!file.empty())
                target->setText(QA(file));
        });
    };

    TAB_SelectDest = WizardPage(Pages, "TAB_SelectDest", "Folder docelowy i styl dokumentu", l);
    {
        l->addWidget(new QLabel(Q("Folder docelowy:"), TAB_SelectDest));
        l->addLayout(folderRow(TAB_SelectDest, EDT_DestFolder, "EDT_DestFolder"));
        CHK_Xhtml = ImportWizardBox(TAB_SelectDest, "CHK_Xhtml", "zapisuj pliki w XHTML");
        l->addWidget(CHK_Xhtml);
        PNL_Style = new QGroupBox(Q("Styl dokumentu"), TAB_SelectDest);
        auto* form = new QFormLayout(PNL_Style);
        // This button and RAD_SetCSS share the group box as parent and so form one choice: a style
        // given in the fields, or a style sheet.
        RAD_SetStyle = Radio(PNL_Style, "RAD_SetStyle", "Przypisz styl dla importowanego tekstu i odsyłaczy");
        form->addRow(RAD_SetStyle);
        LBL_Style = new QLabel(Q("Styl dla tekstu:"), PNL_Style);
        EDT_Style = ImportWizardEdit(PNL_Style, "EDT_Style");
        form->addRow(LBL_Style, StyleEditWithButton(EDT_Style, nullptr));
        EDT_StyleLinks = ImportWizardEdit(PNL_Style, "EDT_StyleLinks");
        form->addRow(Q("Styl dla odsyłaczy:"), StyleEditWithButton(EDT_StyleLinks, nullptr));
        RAD_SetCSS = Radio(PNL_Style, "RAD_SetCSS", "Wybierz arkusz CSS");
        form->addRow(RAD_SetCSS);
        form->addRow(Q("Arkusz stylu:"), sheetRow(PNL_Style, EDT_CSSPath, "EDT_CSSPath", EDT_DestFolder, "Wybierz arkusz stylów"));
        CHK_StyleCSSCopy = ImportWizardBox(PNL_Style, "CHK_StyleCSSCopy", "Kopiuj razem z dokumentem");
        form->addRow(CHK_StyleCSSCopy);
        l->addWidget(PNL_Style);
        l->addStretch();
    }

    TAB_RTF_2 = WizardPage(Pages, "TAB_RTF_2", "Zapis dokumentów", l);
    {
        l->addWidget(new QLabel(Q("Folder docelowy:"), TAB_RTF_2));
        l->addLayout(folderRow(TAB_RTF_2, EDT_RTF_DestFolder, "EDT_RTF_DestFolder"));
        CHK_RTF_SubFolders = ImportWizardBox(TAB_RTF_2, "CHK_RTF_SubFolders", "Każdy dokument i jego pliki w nowym podfolderze");
        l->addWidget(CHK_RTF_SubFolders);
        auto* row = new QHBoxLayout;
        CHK_RTF_GFXFolder = ImportWizardBox(TAB_RTF_2, "CHK_RTF_GFXFolder", "Powiązane grafiki zapisz w podfolderze:");
        EDT_RTF_GfxFolder = ImportWizardEdit(TAB_RTF_2, "EDT_RTF_GfxFolder");
        row->addWidget(CHK_RTF_GFXFolder);
        row->addWidget(EDT_RTF_GfxFolder, 1);
        l->addLayout(row);
        // These four are listed in the same order in LoadSettings, SaveSettings and Settings,
        // where their position is the stored number.
        RAD_RTF_NoCSS = Radio(TAB_RTF_2, "RAD_RTF_NoCSS", "Nie używaj stylów CSS przy zapisie");
        RAD_RTF_EmbeddedCSS = Radio(TAB_RTF_2, "RAD_RTF_EmbeddedCSS", "Zapisz arkusz stylów CSS włączając go do dokumentu");
        RAD_RTF_ExternalCSS = Radio(TAB_RTF_2, "RAD_RTF_ExternalCSS", "Zapisz arkusz stylów CSS w osobnym pliku");
        RAD_RTF_AttachOwnStyle = Radio(TAB_RTF_2, "RAD_RTF_AttachOwnStyle", "Dołącz wybrany arkusz CSS:");
        for (QWidget* w : std::initializer_list<QWidget*>{RAD_RTF_NoCSS, RAD_RTF_EmbeddedCSS, RAD_RTF_ExternalCSS,
                                                          RAD_RTF_AttachOwnStyle})
            l->addWidget(w);
        l->addLayout(sheetRow(TAB_RTF_2, EDT_RTF_CSSFile, "EDT_RTF_CSSFile", EDT_RTF_DestFolder, "Wybierz arkusz stylu"));
        l->addStretch();
        // textChanged also fires when a program sets the text, so a name loaded from the settings
        // is checked too. Clearing the field fires it again with an empty text, which passes.
        connect(EDT_RTF_GfxFolder, &QLineEdit::textChanged, this, [this](const QString& text) {
            const QString bad = Q("\"*/:?<>|");
            for (QChar c : text)
                if (bad.contains(c)) {
                    foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                               U(Q("Nazwa folderu nie może zawierać znaków \"%1\".\r\n\r\nPodaj inną "
                                                   "nazwę dla folderu!")
                                                     .arg(bad)),
                                               this);
                    EDT_RTF_GfxFolder->clear();
                    // Leaves at the first forbidden character, so a pasted name with several of
                    // them brings up a single message.
                    return;
                }
        });
    }

    TAB_DoTheImport = WizardPage(Pages, "TAB_DoTheImport", "Importowanie", l);
    CHK_OpenAfterProcess = ImportWizardBox(TAB_DoTheImport, "CHK_OpenAfterProcess", "Otwórz zaimportowane dokumenty w edytorze");
    l->addWidget(CHK_OpenAfterProcess);
    LBL_Line1 = new QLabel(Q("Importowanie pliku:"), TAB_DoTheImport);
    LBL_Line2 = new QLabel(TAB_DoTheImport);
    ProgressBar = new QProgressBar(TAB_DoTheImport);
    BTN_Stop = WizardButton("Zatrzymaj", TAB_DoTheImport);
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_Line1, LBL_Line2, ProgressBar}) l->addWidget(w);
    l->addWidget(BTN_Stop, 0, Qt::AlignLeft);
    l->addStretch();
    // Progress controls stay out of sight until BTN_EndClick starts an import.
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_Line1, LBL_Line2, ProgressBar, BTN_Stop}) w->hide();
    // Only raises the flag. The import asks for it through StopRequested and ends when it next
    // does so.
    connect(BTN_Stop, &QPushButton::clicked, this, [this] { stop_ = true; });

    const TWizardButtons buttons = AddWizardButtons(this, main, 1280);
    BTN_Help = buttons.Help;
    BTN_Prev = buttons.Back;
    BTN_Next = buttons.Next;
    BTN_End = buttons.End;
    BTN_Cancel = buttons.Cancel;
    connect(BTN_Next, &QPushButton::clicked, this, [this] { BTN_NextClick(); });
    connect(BTN_Prev, &QPushButton::clicked, this, [this] { BTN_PrevClick(); });
    connect(BTN_End, &QPushButton::clicked, this, [this] { BTN_EndClick(); });

    // UpdateControls recomputes the whole state, so one handler is enough for all of these.
    // Switching between two radio buttons runs it twice, once for each button that changes, which
    // does no harm.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             RAD_ImportTXT, RAD_ImportCSV, RAD_ImportRTF, RAD_ImportOffice, RAD_SetStyle, RAD_SetCSS, CHK_TXT_UrlToAnchor,
             CHK_CSV_URLToLinks, RAD_CSV_Char, RAD_TEXT_SelectEncoding, RAD_TEXT_AutoEncoding, CHK_RTF_GFXFolder,
             RAD_RTF_NoCSS, RAD_RTF_EmbeddedCSS, RAD_RTF_ExternalCSS, RAD_RTF_AttachOwnStyle})
        connect(b, &QAbstractButton::toggled, this, [this] { UpdateControls(); });

    foundation::PrepareFormLook(this, 0);
    LoadSettings();
    if (!OfficeAvailable()) {
        // Without LibreOffice neither RTF nor other documents can be read.
        RAD_ImportOffice->setEnabled(false);
        RAD_ImportRTF->setEnabled(false);
        // A stored choice of RTF or Office would now point at a disabled button, so text takes its
        // place. The comparison, used throughout this class, counts on ikRtf and ikOffice being
        // above the other kinds.
        if (Kind() >= ikRtf)
            RAD_ImportTXT->setChecked(true);
    }
    // Not one of the wizard's stored choices: it starts from the program's default document
    // language each time. The upper-casing makes "xhtml" count as well.
    CHK_Xhtml->setChecked(QString::fromStdString(foundation::DefaultDocsLanguage).toUpper().contains("XHTML"));
    ShowPage(TAB_Initial);
}

// Stores the choices whichever way the dialog was left. The controls still exist here, because Qt
// deletes child widgets later, in the base class destructor.
TFRM_RVImporter::~TFRM_RVImporter() { SaveSettings(); }

// The checked button is the only record of the kind. RTF is the answer when none of the other
// three is checked.
int TFRM_RVImporter::Kind() const
{
    if (RAD_ImportTXT->isChecked()) return ikText;
    if (RAD_ImportCSV->isChecked()) return ikCsv;
    if (RAD_ImportOffice->isChecked()) return ikOffice;
    return ikRtf;
}

// RTF and Office share one list, so switching between those two kinds keeps the files already
// added.
QTreeWidget* TFRM_RVImporter::KindList() const
{
    const int kind = Kind();
    return kind == ikText ? LST_TXT_Files : kind == ikCsv ? LST_CSV_Files : LST_RTF_Files;
}

// Puts each path into all three lists, so the files are there whichever kind the user picks. Only
// the chosen kind's list is imported. Unlike the add button, this does not look for duplicates.
void TFRM_RVImporter::AddFiles(const std::vector<AnsiString>& paths)
{
    for (const AnsiString& path : paths)
        for (QTreeWidget* list : {LST_TXT_Files, LST_CSV_Files, LST_RTF_Files}) AddRow(list, path);
}

// Returns the stored paths in the order of the rows, which is also the order handed to the import.
std::vector<AnsiString> TFRM_RVImporter::Paths(QTreeWidget* list) const
{
    std::vector<AnsiString> paths;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        paths.push_back(list->topLevelItem(i)->data(0, Qt::UserRole).toByteArray().toStdString());
    return paths;
}

// Derives visibility and enabling from the current choices alone, so it may be called at any time
// and as often as needed. Toggles, page changes and LoadSettings all rely on it.
void TFRM_RVImporter::UpdateControls()
{
    const bool textual = Kind() == ikText || Kind() == ikCsv;
    PNL_Style->setVisible(textual);
    LBL_Style->setText(Kind() == ikCsv ? Q("Styl komórek tabeli:") : Q("Styl dla tekstu:"));
    const bool inline_ = RAD_SetStyle->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_Style, EDT_Style, EDT_StyleLinks}) w->setEnabled(inline_);
    // Narrows what the loop above has set: a link style is of use only if addresses are turned
    // into links. CSV and text have separate boxes for that, so with CSV chosen, the box on the
    // text page has no effect here.
    EDT_StyleLinks->setEnabled(inline_ && (Kind() == ikCsv ? CHK_CSV_URLToLinks->isChecked() : CHK_TXT_UrlToAnchor->isChecked()));
    EDT_CSSPath->setEnabled(!inline_);
    CHK_StyleCSSCopy->setEnabled(!inline_);
    EDT_CSV_Char->setEnabled(RAD_CSV_Char->isChecked());
    LST_SelectEncoding->setEnabled(RAD_TEXT_SelectEncoding->isChecked());
    EDT_RTF_GfxFolder->setEnabled(CHK_RTF_GFXFolder->isChecked());
    EDT_RTF_CSSFile->setEnabled(RAD_RTF_AttachOwnStyle->isChecked());
}

// Reads values as text and converts them, with a default for each missing one. Numbers that pick a
// button or a list item are brought into range first, so a damaged setting cannot index past an
// array.
void TFRM_RVImporter::LoadSettings()
{
    // Text that is not a whole number counts as missing: "abc" gives the default.
    auto number = [](const char* name, int def) {
        bool ok = false;
        const int v = QString::fromStdString(foundation::ReadSettingString(kImportWizardSection, name, std::to_string(def))).toInt(&ok);
        return ok ? v : def;
    };
    auto text = [](const char* name, const char* def) { return QA(foundation::ReadSettingString(kImportWizardSection, name, def)); };
    // A number that matches none of the known kinds selects RTF.
    const int kind = number("ImporterSelected", ikRtf);
    (kind == ikText ? RAD_ImportTXT : kind == ikCsv ? RAD_ImportCSV : kind == ikOffice ? RAD_ImportOffice : RAD_ImportRTF)
        ->setChecked(true);
    (number("TextImportStyle", 1) == 0 ? RAD_TXT_BRImport : RAD_TXT_PREImport)->setChecked(true);
    CHK_TXT_UrlToAnchor->setChecked(number("URLToLink", 1) != 0);
    EDT_DestFolder->setText(text("DestFolder", ""));
    (number("EncodingDetection", 0) == 0 ? RAD_TEXT_AutoEncoding : RAD_TEXT_SelectEncoding)->setChecked(true);
    // -1 stands for no encoding selected and is let through; BTN_NextClick then refuses to go on
    // if a chosen encoding is required. A stored 12 becomes 11, the last entry.
    LST_SelectEncoding->setCurrentIndex(std::clamp(number("EncodingSelected", 0), -1, 11));
    EDT_Style->setText(text("PREStyle", ""));
    EDT_StyleLinks->setText(text("LinksStyle", ""));
    (number("StyleMethod", 0) == 0 ? RAD_SetStyle : RAD_SetCSS)->setChecked(true);
    EDT_CSSPath->setText(text("LinkedCSS", ""));
    CHK_StyleCSSCopy->setChecked(number("CopyCSS", 1) != 0);
    QRadioButton* separators[] = {RAD_CSV_EachLine, RAD_CSV_Comma, RAD_CSV_Colon, RAD_CSV_Tab, RAD_CSV_Space, RAD_CSV_Char};
    // The stored number is a position in the array above, with 1, the comma, as default. Out of
    // range values go to the nearest end, so 9 becomes 5, the free character.
    separators[std::clamp(number("CSVColumnSeparator", 1), 0, 5)]->setChecked(true);
    EDT_CSV_Char->setText(text("CSVColumnSeparatorChar", ""));
    CHK_CSV_URLToLinks->setChecked(number("CSVURLToLink", 1) != 0);
    TableTag = foundation::ReadSettingString(kImportWizardSection, "CSVTableTag", documents::FormatTagText("<TABLE>", true));
    CHK_CSV_FixedRow->setChecked(number("CSVFixedRow", 0) != 0);
    CHK_CSV_FixedCol->setChecked(number("CSVFixedCol", 0) != 0);
    EDT_RTF_DestFolder->setText(text("RTFDestFolder", ""));
    CHK_RTF_SubFolders->setChecked(number("RTFSaveToSubFolders", 1) != 0);
    // The box and the folder name share one value: a number is the box, a name is the folder.
    const QString gfx = text("RTFGFXFolder", "1");
    // Traced through: "0" gives an unchecked box and the name "graphic", "1" a checked box and
    // "graphic", "img" a checked box and "img", and an empty value an unchecked box and "graphic".
    bool isNumber = false;
    const int flag = gfx.toInt(&isNumber);
    CHK_RTF_GFXFolder->setChecked(isNumber ? flag != 0 : !gfx.isEmpty());
    EDT_RTF_GfxFolder->setText(isNumber || gfx.isEmpty() ? Q("graphic") : gfx);
    QRadioButton* modes[] = {RAD_RTF_NoCSS, RAD_RTF_EmbeddedCSS, RAD_RTF_ExternalCSS, RAD_RTF_AttachOwnStyle};
    modes[std::clamp(number("RTFStylesMode", 2), 0, 3)]->setChecked(true);
    EDT_RTF_CSSFile->setText(text("RTFCSSOwnFile", ""));
    CHK_OpenAfterProcess->setChecked(number("OpenDocsAfterProcess", 0) != 0);
    // Needed even though the toggles are connected, because a button set to the state it already
    // has sends no signal.
    UpdateControls();
}

// Writes all the values as one group through WriteSettingsAtomically. The destructor calls this,
// and an exception leaving a destructor would end the program, so the catch must stay.
void TFRM_RVImporter::SaveSettings()
{
    try {
        foundation::WriteSettingsAtomically([this] {
            auto number = [](const char* name, int v) { foundation::WriteSettingString(kImportWizardSection, name, std::to_string(v)); };
            auto text = [](const char* name, const QString& v) { foundation::WriteSettingString(kImportWizardSection, name, A(v)); };
            number("ImporterSelected", Kind());
            number("TextImportStyle", RAD_TXT_PREImport->isChecked() ? 1 : 0);
            // The checkbox state converts to 1 or 0, and LoadSettings takes any number but 0 as
            // checked.
            number("URLToLink", CHK_TXT_UrlToAnchor->isChecked());
            text("DestFolder", EDT_DestFolder->text());
            number("EncodingDetection", RAD_TEXT_SelectEncoding->isChecked() ? 1 : 0);
            number("EncodingSelected", LST_SelectEncoding->currentIndex());
            text("PREStyle", EDT_Style->text());
            text("LinksStyle", EDT_StyleLinks->text());
            number("StyleMethod", RAD_SetCSS->isChecked() ? 1 : 0);
            text("LinkedCSS", EDT_CSSPath->text());
            number("CopyCSS", CHK_StyleCSSCopy->isChecked());
            QRadioButton* separators[] = {RAD_CSV_EachLine, RAD_CSV_Comma, RAD_CSV_Colon, RAD_CSV_Tab, RAD_CSV_Space, RAD_CSV_Char};
            // Stores the position of the checked button. If none is checked, nothing is written
            // and the earlier value remains.
            for (int i = 0; i < 6; ++i)
                if (separators[i]->isChecked())
                    number("CSVColumnSeparator", i);
            text("CSVColumnSeparatorChar", EDT_CSV_Char->text());
            number("CSVURLToLink", CHK_CSV_URLToLinks->isChecked());
            foundation::WriteSettingString(kImportWizardSection, "CSVTableTag", TableTag);
            number("CSVFixedRow", CHK_CSV_FixedRow->isChecked());
            number("CSVFixedCol", CHK_CSV_FixedCol->isChecked());
            text("RTFDestFolder", EDT_RTF_DestFolder->text());
            number("RTFSaveToSubFolders", CHK_RTF_SubFolders->isChecked());
            // With the box unchecked, "0" takes the place of the folder name, so the next wizard
            // offers "graphic" again.
            text("RTFGFXFolder", CHK_RTF_GFXFolder->isChecked() ? EDT_RTF_GfxFolder->text() : QString("0"));
            QRadioButton* modes[] = {RAD_RTF_NoCSS, RAD_RTF_EmbeddedCSS, RAD_RTF_ExternalCSS, RAD_RTF_AttachOwnStyle};
            for (int i = 0; i < 4; ++i)
                if (modes[i]->isChecked())
                    number("RTFStylesMode", i);
            text("RTFCSSOwnFile", EDT_RTF_CSSFile->text());
            number("OpenDocsAfterProcess", CHK_OpenAfterProcess->isChecked());
        });
    } catch (const std::exception&) {
        // Settings that cannot be stored are lost for the next time only.
    }
}

// Returns false in every case, so a check can show its message and record the failure in one
// assignment.
bool TFRM_RVImporter::Warn(const char* text)
{
    foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", text, this);
    return false;
}

// The one place that changes the page, so the buttons cannot fall out of step with it. Back is off
// on the first page, Next is off on the last, and Finish is on only there.
void TFRM_RVImporter::ShowPage(QWidget* page)
{
    Pages->setCurrentWidget(page);
    BTN_Prev->setEnabled(page != TAB_Initial);
    BTN_Next->setEnabled(page != TAB_DoTheImport);
    BTN_End->setEnabled(page == TAB_DoTheImport);
    BTN_Cancel->setEnabled(true);
    UpdateControls();
}

// Checks the current page and picks the next one by kind. Text goes through TAB_ImportText_1,
// TAB_ImportText_2 and TAB_SelectDest, and CSV differs only in starting with TAB_CSV_1. RTF and
// Office go through TAB_RTF_1, TAB_ImportText_2 and TAB_RTF_2. All of them end at TAB_DoTheImport.
// BTN_PrevClick must mirror any change made here.
void TFRM_RVImporter::BTN_NextClick()
{
    QWidget* page = Pages->currentWidget();
    const int kind = Kind();
    if (page == TAB_Initial) {
        // Settings counts this box only while it is enabled, so disabling it here also switches
        // XHTML off for RTF and Office without losing the check mark.
        CHK_Xhtml->setEnabled(kind == ikText || kind == ikCsv);
        if (kind >= ikRtf)
            LBL_RTF_Info->setText(
                kind == ikRtf
                    ? Q("Importer potrafi zaimportować dokument RTF uwzględniając wszystkie formatowania włączając w to "
                        "również obrazki i tabele. Tworzone pliki HTML mogą używać stylów CSS lub posiadać styl "
                        "osadzony. Wybierz pliki, które mają być zaimportowane oraz ustawienia importu.")
                    : Q("Importer potrafi zaimportować dokumenty obsługiwane przez konwertery zainstalowane wraz z "
                        "pakietem Office. Dzięki temu mając zainstalowany np. MS Word możesz zaimportować dokumenty "
                        "Excela, Worda, itp. Wybierz pliki, które mają być zaimportowane oraz ustawienia importu."));
        ShowPage(kind == ikText ? TAB_ImportText_1 : kind == ikCsv ? TAB_CSV_1 : TAB_RTF_1);
    } else if (page == TAB_ImportText_1) {
        if (LST_TXT_Files->topLevelItemCount() == 0)
            return (void)Warn("Nie możesz kontynuować. Musisz wybrać pliki tekstowe, które mają być zaimportowane!");
        ShowPage(TAB_ImportText_2);
    } else if (page == TAB_CSV_1) {
        // Both conditions are tested before deciding, so the user hears about both problems in one
        // go. A later check never sets the result back to true.
        bool ok = true;
        if (LST_CSV_Files->topLevelItemCount() == 0)
            ok = Warn("Nie możesz kontynuować. Musisz wybrać pliki CSV, które mają być zaimportowane!");
        if (RAD_CSV_Char->isChecked() && EDT_CSV_Char->text().isEmpty())
            ok = Warn("Nie możesz kontynuować. Nie wybrałeś separatora kolumn!");
        if (ok)
            ShowPage(TAB_ImportText_2);
    } else if (page == TAB_RTF_1) {
        if (LST_RTF_Files->topLevelItemCount() == 0)
            return (void)Warn("Nie możesz kontynuować. Musisz wybrać pliki, które mają być zaimportowane!");
        ShowPage(TAB_ImportText_2);
    } else if (page == TAB_ImportText_2) {
        // Asks for an encoding only if the user wants to choose one; with automatic detection an
        // empty selection is accepted.
        if (RAD_TEXT_SelectEncoding->isChecked() && LST_SelectEncoding->currentIndex() < 0)
            return (void)Warn("Nie możesz kontynuować. Nie określiłeś kodowania, które ma być użyte przy importowaniu!");
        ShowPage(kind >= ikRtf ? TAB_RTF_2 : TAB_SelectDest);
    } else if (page == TAB_SelectDest) {
        bool ok = true;
        if (EDT_DestFolder->text().isEmpty())
            ok = Warn("Nie możesz kontynuować. Nie określiłeś folderu docelowego!");
        // isFile is false for a missing path and for a folder alike, so both bring up this
        // message.
        if (RAD_SetCSS->isChecked() && !QFileInfo(EDT_CSSPath->text()).isFile())
            ok = Warn("Nie możesz kontynuować. Wskazany arkusz CSS nie może być znaleziony!");
        if (ok)
            ShowPage(TAB_DoTheImport);
    } else if (page == TAB_RTF_2) {
        // Up to three messages can follow one another here, one for each problem found.
        bool ok = true;
        if (EDT_RTF_DestFolder->text().isEmpty())
            ok = Warn("Nie możesz kontynuować. Nie określiłeś folderu docelowego!");
        if (CHK_RTF_GFXFolder->isChecked() && EDT_RTF_GfxFolder->text().isEmpty())
            ok = Warn("Nie możesz kontynuować. Nie wybrałeś nazwy folderu dla grafik!");
        if (RAD_RTF_AttachOwnStyle->isChecked() && !QFileInfo(EDT_RTF_CSSFile->text()).isFile())
            ok = Warn("Nie możesz kontynuować. Wybrałeś dołaczenie arkusza, ale go nie wybrałeś lub plik arkusza nie "
                      "istnieje!");
        if (ok)
            ShowPage(TAB_DoTheImport);
    }
}

// Walks the same paths as BTN_NextClick in reverse, without checks, so an incomplete page never
// keeps the user from going back. The shared encoding page needs the kind to know where it was
// reached from.
void TFRM_RVImporter::BTN_PrevClick()
{
    QWidget* page = Pages->currentWidget();
    const int kind = Kind();
    if (page == TAB_ImportText_1 || page == TAB_CSV_1 || page == TAB_RTF_1) ShowPage(TAB_Initial);
    else if (page == TAB_ImportText_2) ShowPage(kind == ikText ? TAB_ImportText_1 : kind == ikCsv ? TAB_CSV_1 : TAB_RTF_1);
    else if (page == TAB_SelectDest || page == TAB_RTF_2) ShowPage(TAB_ImportText_2);
    else if (page == TAB_DoTheImport) ShowPage(kind >= ikRtf ? TAB_RTF_2 : TAB_SelectDest);
}

// Copies the choices into a plain value, which the import can read without touching a widget.
// Fields of all kinds are filled, including those that the chosen kind does not use.
TImportSettings TFRM_RVImporter::Settings() const
{
    TImportSettings s;
    s.Kind = Kind();
    s.PreForm = RAD_TXT_PREImport->isChecked();
    s.UrlToLink = CHK_TXT_UrlToAnchor->isChecked();
    s.AutoEncoding = RAD_TEXT_AutoEncoding->isChecked();
    s.EncodingItem = LST_SelectEncoding->currentIndex();
    s.DestFolder = A(EDT_DestFolder->text());
    // Both conditions count: the box keeps its check mark while it is disabled for RTF and Office.
    s.Xhtml = CHK_Xhtml->isChecked() && CHK_Xhtml->isEnabled();
    s.StyleMethod = RAD_SetCSS->isChecked() ? 1 : 0;
    s.TextStyle = A(EDT_Style->text());
    s.LinksStyle = A(EDT_StyleLinks->text());
    s.CSSPath = A(EDT_CSSPath->text());
    s.CopyCSS = CHK_StyleCSSCopy->isChecked();
    QRadioButton* const separators[] = {RAD_CSV_EachLine, RAD_CSV_Comma, RAD_CSV_Colon, RAD_CSV_Tab, RAD_CSV_Space, RAD_CSV_Char};
    // Same order as in LoadSettings and SaveSettings; with none checked, the field keeps the value
    // it was created with.
    for (int i = 0; i < 6; ++i)
        if (separators[i]->isChecked())
            s.CsvSeparator = i;
    s.CsvChar = A(EDT_CSV_Char->text());
    s.CsvUrlToLink = CHK_CSV_URLToLinks->isChecked();
    s.TableTag = TableTag;
    s.FixedRow = CHK_CSV_FixedRow->isChecked();
    s.FixedCol = CHK_CSV_FixedCol->isChecked();
    s.RtfDestFolder = A(EDT_RTF_DestFolder->text());
    s.RtfSubFolders = CHK_RTF_SubFolders->isChecked();
    s.RtfGfxFolder = CHK_RTF_GFXFolder->isChecked();
    s.RtfGfxFolderName = A(EDT_RTF_GfxFolder->text());
    QRadioButton* const modes[] = {RAD_RTF_NoCSS, RAD_RTF_EmbeddedCSS, RAD_RTF_ExternalCSS, RAD_RTF_AttachOwnStyle};
    for (int i = 0; i < 4; ++i)
        if (modes[i]->isChecked())
            s.RtfStylesMode = i;
    s.RtfCssOwnFile = A(EDT_RTF_CSSFile->text());
    s.TagsLowerCase = foundation::TagsLowerCase;
    s.XmlSpaceBeforeSlash = foundation::TagsXmlSpaceBeforeSlash;
    s.DefaultEncodingSave = foundation::DefaultEncodingSave;
    // Gives the import a definite encoding to save in when the program's option leaves it open.
    if (s.DefaultEncodingSave == foundation::kEncUndetermined)
        s.DefaultEncodingSave = foundation::kEncUtf8;
    return s;
}

// Makes sure the destination folder exists, runs the import with the buttons locked, then asks
// whether to start over. A folder that is declined or cannot be created ends the call before
// anything has changed. The final steps are ordered so that documents are opened before the dialog
// closes.
void TFRM_RVImporter::BTN_EndClick()
{
    const TImportSettings s = Settings();
    const AnsiString folder = s.Kind >= ikRtf ? s.RtfDestFolder : s.DestFolder;
    // With an error code passed in, the file system calls report failure through it and do not
    // throw; an unreadable path simply counts as not being a folder.
    std::error_code ec;
    const std::filesystem::path native(platform::AnsiToNativePath(folder));
    if (!std::filesystem::is_directory(native, ec)) {
        if (foundation::AskQuestionDlg(U(windowTitle()),
                                       U(Q("Folder docelowy \"%1\" nie istnieje! Czy chcesz go utworzyć?").arg(QA(folder))),
                                       foundation::kAskYesNo, this) != kYes)
            return;
        std::filesystem::create_directories(native, ec);
        // Looks at the folder itself and not at the result of creating it, since
        // create_directories also returns false when there was nothing left to create.
        if (folder.empty() || !std::filesystem::is_directory(native, ec)) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                       U(Q("Nie udało się utworzyć folderu docelowego %1").arg(QA(folder))), this);
            return;
        }
    }
    QTreeWidget* list = KindList();
    const std::vector<AnsiString> files = Paths(list);
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_Line1, LBL_Line2, ProgressBar, BTN_Stop}) w->show();
    // The bar counts files and not percent: with 4 files it runs from 0 to 4, and Progress passes
    // the position directly.
    ProgressBar->setRange(0, int(files.size()));
    ProgressBar->setValue(0);
    // Clears what an earlier run left behind: a pending stop would end this one at once, and old
    // entries in Written could be opened again.
    stop_ = false;
    Written.clear();

    TImportUi ui;
    // The dialog has to run on the window's thread. The answer is written through a reference and
    // read right after, so this counts on OnWindowThread returning only when the dialog is done.
    ui.AskYesNo = [this](const AnsiString& text) {
        int answer = 0;
        OnWindowThread([&] { answer = foundation::AskQuestionDlg(U(windowTitle()), U(QA(text)), foundation::kAskYesNo, this); });
        return answer == kYes ? 1 : 0;
    };
    ui.ShowError = [this](const AnsiString& caption, const AnsiString& text) {
        OnWindowThread([&] { foundation::ShowMessageDlg(foundation::kMsgError, U(QA(caption)), U(QA(text)), this); });
    };
    // The path starts as the folder and the dialog replaces it with the chosen file. Cancelling
    // leaves the result without a value, which the import can tell apart from a path.
    ui.AskTargetFile = [this](const AnsiString& folder) -> std::optional<AnsiString> {
        std::optional<AnsiString> chosen;
        OnWindowThread([&] {
            AnsiString path = folder;
            if (foundation::ExecuteSaveAsDialog("Wybierz gdzie zapisać i pod jaką nazwą", "Dokumenty HTML|*.html;*.htm",
                                                ".html", path, this))
                chosen = path;
        });
        return chosen;
    };
    ui.Progress = [this](int position, const AnsiString& path) {
        const QString text = QA(path);
        // The position and the text are captured by value, because the update may run after this
        // callback has returned.
        QMetaObject::invokeMethod(this, [this, position, text] {
            ProgressBar->setValue(position);
            LBL_Line2->setText(LBL_Line2->fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(200, LBL_Line2->width())));
        });
    };
    ui.StopRequested = [this] { return stop_.load(); };

    // From here on, reject turns an attempt to close into a stop request, so the dialog outlives
    // the import that uses it.
    running_ = true;
    for (QPushButton* b : {BTN_Prev, BTN_End, BTN_Cancel}) b->setEnabled(false);
    bool success = false;
    try {
        RunWhileResponsive([&] {
            // Collected in a local list and copied over only when the import returns normally;
            // after an exception Written stays empty.
            std::vector<AnsiString> written;
            success = s.Kind >= ikRtf ? ImportRichFiles(files, s, ui, written)
                                      : ImportTextFiles(files, s.Kind == ikCsv, s, ui, written);
            Written = written;
        });
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", U(QA(e.what())), this);
    }
    // Lets queued progress updates arrive before the run is declared over.
    QCoreApplication::processEvents();
    running_ = false;
    for (QPushButton* b : {BTN_Prev, BTN_End, BTN_Cancel}) b->setEnabled(true);
    bool restart = false, close = false;
    // Emptying the list keeps a restarted wizard from importing the same files twice. Without
    // success the list and the page stay as they are, so the user can try again.
    if (success) {
        list->clear();
        if (foundation::AskQuestionDlg(U(windowTitle()),
                                       "Importowanie zostało zakończone! Czy chcesz ponownie uruchomić kreatora od "
                                       "początku?",
                                       foundation::kAskYesNo, this) == kYes)
            restart = true;
        else
            close = true;
    }
    // Depends on what was written and not on success, so files finished before a stop can still be
    // opened if the import reported them. OpenDocuments is optional and is tested first.
    if (CHK_OpenAfterProcess->isChecked() && OpenDocuments && !Written.empty())
        OpenDocuments(Written);
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_Line2, ProgressBar, BTN_Stop}) w->hide();
    stop_ = false;
    if (restart)
        ShowPage(TAB_Initial);
    // Comes last, after the documents have been handed over. Calling the base class directly skips
    // the question in reject, and the flag does the same for any later attempt to close.
    if (close) {
        closeWithoutAsking_ = true;
        QDialog::reject();
    }
}

// Cancel and Esc end up here. During an import it only asks for a stop and leaves the dialog open,
// so the user has to close it again afterwards.
void TFRM_RVImporter::reject()
{
    if (running_) {
        stop_ = true;
        return;
    }
    if (closeWithoutAsking_ ||
        foundation::AskQuestionDlg(U(windowTitle()), "Czy na pewno chcesz zakończyć pracę kreatora?", foundation::kAskYesNo,
                                   this) == kYes)
        QDialog::reject();
}

// Ignoring the event leaves the decision to reject, which hides the dialog itself once the user
// agrees.
void TFRM_RVImporter::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}

} // namespace images::ui
