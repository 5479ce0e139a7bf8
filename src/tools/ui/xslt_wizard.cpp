// The XSLT wizard.
#include "tools/ui/xslt_wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/paths.h"
#include "foundation/ui/help_topics.h"
#include "app/interface_language.h"
#include "platform/ansi_text.h"
#include "tools/ui/file_lists.h"

namespace tools::ui {

namespace {

using documents::Txt;

// Leads the user through applying XSLT sheets to XML documents, as a stack of pages between which
// one routine, Show(), switches. BTN_DalejClick() checks the current page and picks the next;
// BTN_WsteczClick() recomputes the way back from the same radio buttons, so no page history is
// kept. A single source goes through TAB_3A with one sheet field, several sources through TAB_3B
// with the declared-or-chosen option. Leaving TAB_4 starts Execute(), which turns the widgets into
// TXsltRunOptions, gathers the input with Documents(), runs synchronously and fills the report on
// TAB_6. The widgets themselves hold the state, apart from stop_ and the report rows.
QString XsltWizardQ(const char* utf8) { return QString::fromUtf8(utf8); }
// Looks the text up under the key "TFRM_XsltWizard", whereas XsltWizardQ() only decodes the UTF-8
// literal.
QString T(const char* utf8) { return app::TrText("TFRM_XsltWizard", utf8); }
QString XsltWizardQA(const AnsiString& ansi) { return platform::AnsiToQStringDecodingRefs(ansi); }
// Trims before converting, so a field holding only spaces comes out empty and fails the emptiness
// checks in BTN_DalejClick(); " a.xml " becomes "a.xml".
AnsiString XsltWizardA(const QString& text) { return platform::NativeToAnsiPath(text.trimmed().toStdString()); }

// Returns void so that BTN_DalejClick() can write "return Error(...)" and stay on the current
// page. In this wizard blank input gets the warning icon, and a path that does not exist gets the
// error icon.
void Error(const char* text, bool errorIcon = false) {
    documents::ShowMessage(errorIcon ? documents::TMessageKind::Error : documents::TMessageKind::Warning, Txt("Błąd!"), Txt(text));
}

// Hands the new page's layout back through the reference, so the constructor's single pointer l
// refers to the latest page after each call. Widgets of one page must therefore be added before
// the next Page() call.
QWidget* Page(QStackedWidget* pages, const char* name, const char* title, QVBoxLayout*& layout) {
    auto* page = new QWidget;
    page->setObjectName(name);
    layout = new QVBoxLayout(page);
    // Bold through the font, not markup: the caption stays a designed text the
    // translation of shown forms recognises.
    auto* caption = new QLabel(XsltWizardQ(title), page);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    // The caption has to stay item 0 of the layout: the constructor later reaches the caption of
    // TAB_2C by that index.
    layout->addWidget(caption);
    pages->addWidget(page);
    return page;
}

// Builds an edit field with a "..." button and leaves the choice of dialog to the callback, which
// receives the field and writes the result into it.
QLineEdit* PathRow(QWidget* page, QVBoxLayout* layout, const char* name, std::function<void(QLineEdit*)> choose) {
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(page);
    edit->setObjectName(name);
    auto* button = new QPushButton("...", page);
    // Keeps the button from becoming the dialog's default when it gets the focus, so Enter stays
    // with BTN_Dalej.
    button->setAutoDefault(false);
    // The callback is captured by value because the parameter is gone once PathRow() returns.
    // Using the page as context ends the connection together with the page that owns the field.
    QObject::connect(button, &QPushButton::clicked, page, [edit, choose] { choose(edit); });
    row->addWidget(edit);
    row->addWidget(button);
    layout->addLayout(row);
    return edit;
}

const char* kSheetFilter = "Arkusze XSLT (*.xsl *.xslt);;Dokumenty XML (*.xml);;Wszystkie pliki (*)";

} // namespace

// Creates the pages and navigation buttons first, then fits the source choices to the open
// documents and known projects. Show() and the two enabling handlers come last because they
// dereference widgets created along the way.
TFRM_XsltWizard::TFRM_XsltWizard(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_XsltWizard");
    setWindowTitle(XsltWizardQ("Kreator transformacji XSLT"));
    setMinimumSize(760, 420);
    auto* main = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    QVBoxLayout* l = nullptr;

    TAB_1 = Page(Pages, "TAB_1", "Źródło dokumentów XML", l);
    RAD_Source_Opened = new QRadioButton(XsltWizardQ("aktualnie otwarty dokument"), TAB_1);
    RAD_Source_AllOpen = new QRadioButton(XsltWizardQ("wszystkie otwarte dokumenty"), TAB_1);
    RAD_Source_File = new QRadioButton(XsltWizardQ("wskazany plik"), TAB_1);
    RAD_Source_Folders = new QRadioButton(XsltWizardQ("dokumenty z wybranych folderów"), TAB_1);
    RAD_Source_Project = new QRadioButton(T("dokumenty z wybranego projektu"), TAB_1);
    RAD_Source_Project->setObjectName("RAD_Source_Project");
    // The five buttons share the parent TAB_1, which makes them mutually exclusive without a
    // button group.
    for (QRadioButton* r : {RAD_Source_Opened, RAD_Source_AllOpen, RAD_Source_File, RAD_Source_Folders, RAD_Source_Project})
        l->addWidget(r);
    l->addStretch();

    TAB_2A = Page(Pages, "TAB_2A", "Źródłowy plik XML", l);
    EDT_Filename = PathRow(TAB_2A, l, "EDT_Filename", [this](QLineEdit* edit) {
        const QString f = QFileDialog::getOpenFileName(this, XsltWizardQ("Wybierz źródłowy plik XML"), edit->text(),
                                                       XsltWizardQ("Pliki XML (*.xml);;Wszystkie pliki (*)"));
        // A cancelled dialog returns an empty string, and the path already in the field is then
        // kept.
        if (!f.isEmpty()) edit->setText(f);
    });
    l->addStretch();

    TAB_2B = Page(Pages, "TAB_2B", "Foldery z dokumentami XML", l);
    {
        auto* row = new QHBoxLayout;
        LST_Folders = new QListWidget(TAB_2B);
        row->addWidget(LST_Folders);
        auto* buttons = new QVBoxLayout;
        auto* add = new QPushButton(XsltWizardQ("Dodaj..."), TAB_2B);
        auto* del = new QPushButton(XsltWizardQ("Usuń"), TAB_2B);
        add->setAutoDefault(false);
        del->setAutoDefault(false);
        buttons->addWidget(add);
        buttons->addWidget(del);
        buttons->addStretch();
        row->addLayout(buttons);
        l->addLayout(row);
        connect(add, &QPushButton::clicked, this, [this] {
            const QString f = QFileDialog::getExistingDirectory(this, XsltWizardQ("Wybierz folder, na którym wykonywane będzie przekształcenie XSLT:"));
            if (!f.isEmpty()) LST_Folders->addItem(f);
        });
        // Deleting a list item also takes it out of the list, and with no current item this
        // deletes null, which does nothing.
        connect(del, &QPushButton::clicked, this, [this] { delete LST_Folders->currentItem(); });
        auto* form = new QFormLayout;
        // The preset keeps the page valid as it opens; a blank field is refused by
        // BTN_DalejClick().
        EDT_Folder_Extensions = new QLineEdit("*.xml", TAB_2B);
        form->addRow(XsltWizardQ("Rozszerzenia:"), EDT_Folder_Extensions);
        l->addLayout(form);
        CHK_Folder_Recurse = new QCheckBox(XsltWizardQ("uwzględniaj podkatalogi"), TAB_2B);
        l->addWidget(CHK_Folder_Recurse);
    }

    // The empty title still makes Page() create the caption label, which the cast below relies on
    // finding at index 0.
    TAB_2C = Page(Pages, "TAB_2C", "", l);
    {
        // The page's caption is this dialog's own text.
        static_cast<QLabel*>(TAB_2C->layout()->itemAt(0)->widget())->setText(XsltWizardQ("Projekt z dokumentami XML"));
        LST_Projects = new QListWidget(TAB_2C);
        LST_Projects->setObjectName("LST_Projects");
        l->addWidget(LST_Projects);
        auto* form = new QFormLayout;
        EDT_Project_Extensions = new QLineEdit("*.xml", TAB_2C);
        EDT_Project_Extensions->setObjectName("EDT_Project_Extensions");
        form->addRow(T("Rozszerzenia:"), EDT_Project_Extensions);
        l->addLayout(form);
    }

    // Sheet page for a single source. BTN_DalejClick() may fill its field in advance from the
    // stylesheet declaration found in the document.
    TAB_3A = Page(Pages, "TAB_3A", "Arkusz XSLT", l);
    EDT_XSLT_Filename = PathRow(TAB_3A, l, "EDT_XSLT_Filename", [this](QLineEdit* edit) {
        const QString f = QFileDialog::getOpenFileName(this, XsltWizardQ("Wybierz arkusz XSLT"), edit->text(), XsltWizardQ(kSheetFilter));
        if (!f.isEmpty()) edit->setText(f);
    });
    l->addStretch();

    // Sheet page for several sources, where each document may use its own declared sheet or one
    // sheet serves the whole batch.
    TAB_3B = Page(Pages, "TAB_3B", "Arkusze XSLT", l);
    RAD_XSLT_Declared = new QRadioButton(XsltWizardQ("użyj zadeklarowanego arkusza XSLT"), TAB_3B);
    CHK_AskWhenNoDeclaration = new QCheckBox(XsltWizardQ("pytaj o nazwę arkusza, gdy brak deklaracji"), TAB_3B);
    RAD_XSLT_Selected = new QRadioButton(XsltWizardQ("użyj wskazanego arkusza XSLT do wszystkich dokumentów"), TAB_3B);
    l->addWidget(RAD_XSLT_Declared);
    l->addWidget(CHK_AskWhenNoDeclaration);
    l->addWidget(RAD_XSLT_Selected);
    EDT_XSLT_Selected = PathRow(TAB_3B, l, "EDT_XSLT_Selected", [this](QLineEdit* edit) {
        const QString f = QFileDialog::getOpenFileName(this, XsltWizardQ("Wybierz arkusz XSLT"), edit->text(), XsltWizardQ(kSheetFilter));
        if (!f.isEmpty()) edit->setText(f);
    });
    l->addStretch();
    // Checked before the handlers are connected, so no handler runs here; the constructor's
    // closing calls set the matching enabled states.
    RAD_XSLT_Declared->setChecked(true);
    // Switching the choice toggles both buttons, so the handler runs twice. That is harmless
    // because it derives the enabled states afresh from the buttons.
    for (QRadioButton* r : {RAD_XSLT_Declared, RAD_XSLT_Selected})
        connect(r, &QRadioButton::toggled, this, [this] { RAD_XSLT_DeclaredClick(); });

    TAB_4 = Page(Pages, "TAB_4", "Folder docelowy i nazwy plików", l);
    EDT_TargetFolder = PathRow(TAB_4, l, "EDT_TargetFolder", [this](QLineEdit* edit) {
        const QString f = QFileDialog::getExistingDirectory(this, XsltWizardQ("Wybierz folder, w którym zostaną umieszczone przekształcone dokumenty:"));
        if (!f.isEmpty()) edit->setText(f);
    });
    {
        auto* names = new QGridLayout;
        RAD_Names_Leave = new QRadioButton(XsltWizardQ("zachowaj istniejące nazwy plików"), TAB_4);
        RAD_Names_NewExt = new QRadioButton(XsltWizardQ("zmień rozszerzenia plików na:"), TAB_4);
        LST_NewExtension = new QComboBox(TAB_4);
        // The list merely offers suggestions; any other extension can be typed, which is why the
        // text is checked for blanks before the run.
        LST_NewExtension->setEditable(true);
        LST_NewExtension->addItems({"htm", "html", "shtm", "shtml", "phtm", "phtml", "php", "php3", "php4", "txt", "rtf"});
        RAD_Names_AddToFilename = new QRadioButton(XsltWizardQ("dodaj do nazw plików tekst:"), TAB_4);
        EDT_AddToFilename = new QLineEdit(".html", TAB_4);
        names->addWidget(RAD_Names_Leave, 0, 0);
        names->addWidget(RAD_Names_NewExt, 1, 0);
        names->addWidget(LST_NewExtension, 1, 1);
        names->addWidget(RAD_Names_AddToFilename, 2, 0);
        names->addWidget(EDT_AddToFilename, 2, 1);
        l->addLayout(names);
        RAD_Case_Existing = new QRadioButton(XsltWizardQ("zachowaj istniejącą wielkość"), TAB_4);
        RAD_Case_Lower = new QRadioButton(XsltWizardQ("małymi literami"), TAB_4);
        RAD_Case_Upper = new QRadioButton(XsltWizardQ("WIELKIMI LITERAMI"), TAB_4);
        auto* caseBox = new QGroupBox(TAB_4);
        auto* cl = new QHBoxLayout(caseBox);
        // Adding the buttons to this layout moves them from TAB_4 into caseBox. The letter case
        // thus forms an exclusive group of its own; with a shared parent, checking
        // RAD_Case_Existing below would uncheck RAD_Names_Leave.
        for (QRadioButton* r : {RAD_Case_Existing, RAD_Case_Lower, RAD_Case_Upper}) cl->addWidget(r);
        l->addWidget(caseBox);
        RAD_Names_Leave->setChecked(true);
        RAD_Case_Existing->setChecked(true);
        for (QRadioButton* r : {RAD_Names_Leave, RAD_Names_NewExt, RAD_Names_AddToFilename})
            connect(r, &QRadioButton::toggled, this, [this] { RAD_Names_LeaveClick(); });
        l->addStretch();
    }

    TAB_5 = Page(Pages, "TAB_5", "Przekształcanie...", l);
    BAR_Progress = new QProgressBar(TAB_5);
    l->addWidget(BAR_Progress);
    auto* stop = new QPushButton(XsltWizardQ("Zatrzymaj"), TAB_5);
    stop->setAutoDefault(false);
    // Merely sets a flag. The running Execute() sees it in its Stopped callback, which processes
    // the pending click and then returns the flag.
    connect(stop, &QPushButton::clicked, this, [this] { stop_ = true; });
    l->addWidget(stop, 0, Qt::AlignLeft);
    l->addStretch();

    TAB_6 = Page(Pages, "TAB_6", "Raport", l);
    auto* bar = new QToolBar(TAB_6);
    LST_Report = new QTreeWidget(TAB_6);
    LST_Report->setObjectName("LST_Report");
    LST_Report->setRootIsDecorated(false);
    LST_Report->setHeaderLabels({XsltWizardQ("Plik źródłowy"), XsltWizardQ("Arkusz XSLT"), XsltWizardQ("Plik docelowy"), XsltWizardQ("Rezultat")});
    // Reads a cell of the current report row as a path. No current row and a cell reading "(brak)"
    // both give an empty string, so the actions below need one test for "nothing to open".
    auto column = [this](int c) -> AnsiString {
        QTreeWidgetItem* item = LST_Report->currentItem();
        if (!item) return {};
        const AnsiString text = XsltWizardA(item->text(c));
        return text == "(brak)" ? AnsiString() : text;
    };
    const std::pair<const char*, int> previews[] = {{"Podgląd źródła", 0}, {"Podgląd arkusza", 1}, {"Podgląd wyniku", 2}};
    // The number beside each caption is the report column: 0 source, 1 sheet, 2 result. It must
    // follow the order of the header labels.
    for (const auto& [caption, c] : previews)
        connect(bar->addAction(XsltWizardQ(caption)), &QAction::triggered, this, [column, c = c] {
            const AnsiString path = column(c);
            // "[bez_nazwy]" is the label Documents() gives an open document without a file name,
            // so there is no file on disk to show.
            if (!path.empty() && path != "[bez_nazwy]") QDesktopServices::openUrl(QUrl::fromLocalFile(XsltWizardQA(path)));
        });
    const std::pair<const char*, int> opens[] = {{"Otwórz źródło", 0}, {"Otwórz arkusz", 1}, {"Otwórz wynik", 2}};
    // Same columns as the previews, but the file is opened in this program's own document list
    // instead of the system's default application.
    for (const auto& [caption, c] : opens)
        connect(bar->addAction(XsltWizardQ(caption)), &QAction::triggered, this, [column, c = c] {
            const AnsiString path = column(c);
            if (!path.empty() && path != "[bez_nazwy]") documents::FileObjects().OpenDocument(path, true);
        });
    l->addWidget(bar);
    l->addWidget(LST_Report);
    main->addWidget(Pages);

    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(XsltWizardQ("Pomo&c"), this);
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1300); });
    BTN_Wstecz = new QPushButton(XsltWizardQ("&Wstecz"), this);
    BTN_Dalej = new QPushButton(XsltWizardQ("&Dalej"), this);
    Przycisk_OK = new QPushButton(XsltWizardQ("&Zakończ"), this);
    Przycisk_Anuluj = new QPushButton(XsltWizardQ("&Anuluj"), this);
    // Push buttons in a dialog are auto-default unless told otherwise; switching this off keeps
    // Enter on BTN_Dalej even when another button has the focus.
    for (QPushButton* b : {BTN_Wstecz, BTN_Dalej, Przycisk_OK, Przycisk_Anuluj}) b->setAutoDefault(false);
    BTN_Dalej->setDefault(true);
    buttons->addWidget(help);
    buttons->addStretch();
    for (QPushButton* b : {BTN_Wstecz, BTN_Dalej, Przycisk_OK, Przycisk_Anuluj}) buttons->addWidget(b);
    main->addLayout(buttons);
    connect(BTN_Wstecz, &QPushButton::clicked, this, [this] { BTN_WsteczClick(); });
    connect(BTN_Dalej, &QPushButton::clicked, this, [this] { BTN_DalejClick(); });
    connect(Przycisk_OK, &QPushButton::clicked, this, &QDialog::accept);
    // Goes to this class's reject(), which asks for confirmation, while Przycisk_OK closes through
    // accept() without a question.
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &TFRM_XsltWizard::reject);

    documents::TFileObjects& docs = documents::FileObjects();
    RAD_Source_Opened->setEnabled(docs.GetActiveIndex() >= 0);
    // With a single open document this choice would equal the active document, so it needs at
    // least two.
    RAD_Source_AllOpen->setEnabled(docs.GetCount() >= 2);
    // Every project, the active one chosen.
    const TToolProjects& projects = ToolProjects();
    // The project functions may be unset, hence the test before each call. Without them the list
    // stays empty and the project source is disabled below.
    const AnsiString active = projects.active ? projects.active() : AnsiString();
    if (projects.names)
        for (const AnsiString& name : projects.names()) {
            LST_Projects->addItem(XsltWizardQA(name));
            // The item was just appended, so its row is count minus one: the third name added gets
            // row 2. If no name matches the active project, this loop selects nothing.
            if (name == active) LST_Projects->setCurrentRow(LST_Projects->count() - 1);
        }
    RAD_Source_Project->setEnabled(LST_Projects->count() > 0);
    (RAD_Source_Opened->isEnabled() ? RAD_Source_Opened : RAD_Source_File)->setChecked(true);
    // Stays disabled until a run delivers report rows.
    Przycisk_OK->setEnabled(false);
    // Brings the dependent fields in line with the preset radio buttons, which were checked before
    // their handlers existed.
    RAD_Names_LeaveClick();
    RAD_XSLT_DeclaredClick();
    Show(TAB_1);
}

// Switches the page and sets the navigation buttons to match. On TAB_5 both are off, which also
// keeps a second Execute() from starting while the first one processes events. TAB_1 has no way
// back and TAB_6 no way forward.
void TFRM_XsltWizard::Show(QWidget* page) {
    Pages->setCurrentWidget(page);
    BTN_Wstecz->setEnabled(page != TAB_1 && page != TAB_5);
    BTN_Dalej->setEnabled(page != TAB_6 && page != TAB_5);
}

// Enables just the field belonging to the chosen naming; with RAD_Names_Leave checked both fields
// are off.
void TFRM_XsltWizard::RAD_Names_LeaveClick() {
    LST_NewExtension->setEnabled(RAD_Names_NewExt->isChecked());
    EDT_AddToFilename->setEnabled(RAD_Names_AddToFilename->isChecked());
}

// The question about a missing declaration makes sense only with declared sheets, the sheet path
// only with one chosen sheet.
void TFRM_XsltWizard::RAD_XSLT_DeclaredClick() {
    CHK_AskWhenNoDeclaration->setEnabled(RAD_XSLT_Declared->isChecked());
    EDT_XSLT_Selected->setEnabled(RAD_XSLT_Selected->isChecked());
}

// Escape and the window's close button also arrive here, as QDialog routes them through reject().
// On TAB_1 nothing has been entered beyond the source choice, so it closes without asking.
void TFRM_XsltWizard::reject() {
    if (Pages->currentWidget() != TAB_1 &&
        documents::AskQuestion("", Txt("Czy na pewno chcesz zakończyć pracę kreatora?"), documents::kAskYesNo) != documents::mrYes)
        return;
    QDialog::reject();
}

// Has no branch for TAB_1 or TAB_5, where Show() disables the button.
void TFRM_XsltWizard::BTN_WsteczClick() {
    QWidget* page = Pages->currentWidget();
    // The same split as in Execute(); both must agree with the pages BTN_DalejClick() chooses, or
    // going back would land on a page the user did not come from.
    const bool single = RAD_Source_Opened->isChecked() || RAD_Source_File->isChecked();
    // Skips the progress page, so the user can change the target or names and run again with the
    // other settings kept.
    if (page == TAB_6) Show(TAB_4);
    else if (page == TAB_4) Show(single ? TAB_3A : TAB_3B);
    else if (page == TAB_3A || page == TAB_3B)
        Show(RAD_Source_File->isChecked()      ? TAB_2A
             : RAD_Source_Folders->isChecked() ? TAB_2B
             : RAD_Source_Project->isChecked() ? TAB_2C
                                               : TAB_1);
    else if (page == TAB_2A || page == TAB_2B || page == TAB_2C) Show(TAB_1);
}

// Each branch validates its own page and moves on only if the checks pass; a failed check shows a
// message and leaves the page as it is.
void TFRM_XsltWizard::BTN_DalejClick() {
    QWidget* page = Pages->currentWidget();
    documents::TFileObjects& docs = documents::FileObjects();
    if (page == TAB_1) {
        if (RAD_Source_Opened->isChecked()) {
            const int active = docs.GetActiveIndex();
            // Looks for a declaration only while the field is blank, so a sheet the user entered
            // survives going back and forth.
            if (active >= 0 && EDT_XSLT_Filename->text().trimmed().isEmpty()) {
                const AnsiString href = GetXslStylesheetHref(docs.GetText(active));
                // The declared href is resolved against the document's file name, since the next
                // page checks for the sheet as a file on disk.
                if (!href.empty()) EDT_XSLT_Filename->setText(XsltWizardQA(foundation::ResolveLinkToLocalPath(href, docs.GetFileName(active))));
            }
            Show(TAB_3A);
        } else if (RAD_Source_AllOpen->isChecked()) {
            Show(TAB_3B);
        } else if (RAD_Source_File->isChecked()) {
            Show(TAB_2A);
        } else if (RAD_Source_Project->isChecked()) {
            Show(TAB_2C);
        } else {
            Show(TAB_2B);
        }
    } else if (page == TAB_2A) {
        const AnsiString file = XsltWizardA(EDT_Filename->text());
        if (file.empty()) return Error("Musisz wskazać plik XML, który zostanie przekształcony!");
        if (!foundation::FileExistsSafe(file)) return Error("Wskazany plik nie istnieje!", true);
        // Filling in the sheet is a convenience: if reading the file or its declaration throws,
        // the field keeps its text and the wizard still moves on.
        try {
            const AnsiString href = GetXslStylesheetHref(foundation::LoadFileToString(file));
            // A declared sheet replaces the field's content here, even if it was filled before;
            // without a declaration the old text stays.
            if (!href.empty()) EDT_XSLT_Filename->setText(XsltWizardQA(foundation::ResolveRelativePath(file, href)));
        } catch (const std::exception&) {
        }
        Show(TAB_3A);
    } else if (page == TAB_2B) {
        if (LST_Folders->count() == 0) return Error("Musisz wskazać foldery, których zawartość zostanie przekształcona!");
        if (EDT_Folder_Extensions->text().trimmed().isEmpty())
            return Error("Musisz określić rozszerzenia plików, których zawartość zostanie przekształcona!");
        Show(TAB_3B);
    } else if (page == TAB_2C) {
        // An item can be current without being selected, so both are required before the project
        // counts as chosen.
        if (!LST_Projects->currentItem() || !LST_Projects->currentItem()->isSelected())
            return documents::ShowMessage(documents::TMessageKind::Warning, Txt("Błąd!"),
                                          platform::QStringToAnsi(T("Musisz wskazać projekt, którego zawartość zostanie przekształcona!")));
        if (EDT_Project_Extensions->text().trimmed().isEmpty())
            return Error("Musisz określić rozszerzenia plików, których zawartość zostanie przekształcona!");
        Show(TAB_3B);
    } else if (page == TAB_3A) {
        const AnsiString sheet = XsltWizardA(EDT_XSLT_Filename->text());
        if (sheet.empty()) return Error("Musisz wskazać arkusz XSLT, za pomocą którego zostanie wykonane przekształcenie!");
        if (!foundation::FileExistsSafe(sheet)) return Error("Wskazany plik arkusza XSLT nie istnieje!", true);
        Show(TAB_4);
    } else if (page == TAB_3B) {
        // With declared sheets there is no common path to check at this point, so the page passes
        // at once.
        if (RAD_XSLT_Selected->isChecked()) {
            const AnsiString sheet = XsltWizardA(EDT_XSLT_Selected->text());
            if (sheet.empty()) return Error("Musisz wskazać arkusz XSLT, za pomocą którego zostanie wykonane przekształcenie!");
            if (!foundation::FileExistsSafe(sheet)) return Error("Wskazany plik arkusza XSLT nie istnieje!", true);
        }
        Show(TAB_4);
    } else if (page == TAB_4) {
        const AnsiString target = XsltWizardA(EDT_TargetFolder->text());
        if (target.empty()) return Error("Musisz wskazać folder, w którym zostaną umieszczone przekształcone pliki!");
        // The target folder must already exist; the wizard does not offer to create it.
        if (!foundation::DirExistsSafe(target)) return Error("Wskazany folder nie istnieje!", true);
        // The text of a naming option is checked only when that option is chosen, so a blank field
        // of another option does not block the run.
        if (RAD_Names_NewExt->isChecked() && LST_NewExtension->currentText().trimmed().isEmpty())
            return Error("Musisz określić rozszerzenie nadawane przekształconym plikom!");
        if (RAD_Names_AddToFilename->isChecked() && EDT_AddToFilename->text().trimmed().isEmpty())
            return Error("Musisz określić tekst dodawany do nazw przekształconych plików!");
        Execute();
    }
}

// Turns the chosen source into the list for the run. Open documents carry their text along with
// the name, while the other sources supply only a path. The list may be empty, for example when no
// file matches the extensions.
std::vector<TXsltDocument> TFRM_XsltWizard::Documents() const {
    documents::TFileObjects& docs = documents::FileObjects();
    std::vector<TXsltDocument> list;
    // An unnamed document gets a label as its name; the report actions recognise that same text
    // and do not try to open it.
    auto openDocument = [&docs](int i) {
        AnsiString name = docs.GetFileName(i);
        if (name.empty()) name = "[bez_nazwy]";
        return TXsltDocument{name, true, docs.GetText(i)};
    };
    if (RAD_Source_Opened->isChecked()) {
        list.push_back(openDocument(docs.GetActiveIndex()));
    } else if (RAD_Source_AllOpen->isChecked()) {
        for (int i = 0; i < docs.GetCount(); ++i) list.push_back(openDocument(i));
    } else if (RAD_Source_File->isChecked()) {
        list.push_back({XsltWizardA(EDT_Filename->text())});
    } else if (RAD_Source_Project->isChecked()) {
        const TToolProjects& projects = ToolProjects();
        std::vector<AnsiString> files;
        // Without a listing function or a current project the file list stays empty and the run
        // simply gets no documents.
        if (projects.listFiles && LST_Projects->currentItem())
            projects.listFiles(XsltWizardA(LST_Projects->currentItem()->text()), XsltWizardA(EDT_Project_Extensions->text()), [] { return false; }, files);
        for (const AnsiString& f : files) list.push_back({f});
    } else {
        for (int i = 0; i < LST_Folders->count(); ++i) {
            std::vector<AnsiString> found;
            foundation::FindFiles(XsltWizardA(LST_Folders->item(i)->text()), XsltWizardA(EDT_Folder_Extensions->text()), CHK_Folder_Recurse->isChecked(), found);
            for (const AnsiString& f : found) {
                // Takes the part after the last slash: "/a/b/c.xml" gives "c.xml". Without a slash
                // rfind() returns npos, which plus one wraps to 0, so the whole name is used.
                const AnsiString name = f.substr(f.rfind('/') + 1);
                AnsiString lower = name;
                // The cast to unsigned char is required because std::tolower() is undefined for
                // the negative values that non-ASCII bytes may have as plain char.
                for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                // Leaves out names ending in ".add" or starting with "vortemp.", whatever their
                // letter case: "VorTemp.1.xml" is skipped although it matches *.xml. This applies
                // to the folder source only.
                if (lower.ends_with(".add") || lower.starts_with("vortemp.")) continue;
                list.push_back({f});
            }
        }
    }
    return list;
}

// Runs on the calling thread and returns once the report is shown. It expects the pages to have
// been validated by BTN_DalejClick() and does not repeat those checks.
void TFRM_XsltWizard::Execute() {
    BAR_Progress->setValue(0);
    BTN_Wstecz->setEnabled(false);
    BTN_Dalej->setEnabled(false);
    Show(TAB_5);
    // A run can be repeated after going back from the report, so the rows of the previous one are
    // removed first.
    LST_Report->clear();
    // Must be reset before the run; a flag left from an earlier stop would be returned by the very
    // first Stopped call.
    stop_ = false;
    const bool single = RAD_Source_Opened->isChecked() || RAD_Source_File->isChecked();
    TXsltRunOptions options;
    // RAD_XSLT_Declared is checked by default even if TAB_3B was never shown, so a single source
    // has to exclude it explicitly and use the sheet from TAB_3A.
    options.DeclaredSheet = !single && RAD_XSLT_Declared->isChecked();
    options.Sheet = single ? XsltWizardA(EDT_XSLT_Filename->text()) : XsltWizardA(EDT_XSLT_Selected->text());
    options.TargetFolder = XsltWizardA(EDT_TargetFolder->text());
    options.Naming = RAD_Names_NewExt->isChecked() ? TXsltNaming::NewExtension
                     : RAD_Names_AddToFilename->isChecked() ? TXsltNaming::AddToName
                                                            : TXsltNaming::Leave;
    options.NewExtension = XsltWizardA(LST_NewExtension->currentText());
    options.AddText = XsltWizardA(EDT_AddToFilename->text());
    options.Case = RAD_Case_Upper->isChecked() ? TXsltCase::Upper : RAD_Case_Lower->isChecked() ? TXsltCase::Lower : TXsltCase::Existing;
    // The callback is set only if the box is ticked. It names the document in the dialog title and
    // returns an empty string when the user cancels.
    if (CHK_AskWhenNoDeclaration->isChecked())
        options.AskSheet = [this](const AnsiString& name) {
            const QString f = QFileDialog::getOpenFileName(this, XsltWizardQ("Wybierz arkusz XSLT (dla %1)").arg(XsltWizardQA(name)), {}, XsltWizardQ(kSheetFilter));
            return f.isEmpty() ? AnsiString() : XsltWizardA(f);
        };
    const std::vector<TXsltDocument> documents = Documents();
    // A maximum of 0 would turn the bar into Qt's endless busy indicator, so an empty list gives
    // 1, while five documents give 5.
    BAR_Progress->setMaximum(std::max<int>(1, static_cast<int>(documents.size())));
    // The run reports its position through this callback. Processing events here lets the bar
    // repaint and a click on the stop button reach stop_ before the flag is returned.
    options.Stopped = [this](int index) {
        BAR_Progress->setValue(index);
        QApplication::processEvents();
        return stop_;
    };
    Rows = TXsltRun(options).Run(documents);
    for (const TXsltReportRow& row : Rows) {
        // Constructing the item with the tree as parent appends it and gives the tree ownership.
        // The outcome is decoded as UTF-8, unlike the other three texts, which are ANSI.
        new QTreeWidgetItem(LST_Report, {XsltWizardQA(row.Source), XsltWizardQA(row.Sheet), XsltWizardQA(row.Result), QString::fromUtf8(row.Outcome.c_str())});
        Przycisk_OK->setEnabled(row.Ok);
        Przycisk_Anuluj->setEnabled(!row.Ok);
    }
    // Done after the rows are added so that the widths fit their contents, not just the headers.
    LST_Report->header()->resizeSections(QHeaderView::ResizeToContents);
    Show(TAB_6);
}

} // namespace tools::ui
