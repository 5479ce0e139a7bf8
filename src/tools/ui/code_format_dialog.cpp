// The code format dialog (TFRM_CodeFormat).
#include "tools/ui/code_format_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/settings_store.h"
#include "foundation/ui/progress_window.h"
#include "foundation/ui/help_topics.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "tools/ui/file_lists.h"
#include "tools/ui/formatter_options_dialog.h"
#include "tools/ui/kept_literals.h"
#include "tools/ui/quick_format.h"
#include "tools/ui/script_formatter_dialog.h"

namespace tools::ui {

namespace {

using documents::Txt;

// For the interface texts written as UTF-8 literals in this source. Program text goes through QA
// instead, because it is held in the ANSI form.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
// Program text for display: characters kept as references are decoded, so the user sees the
// character and not its code.
QString QA(const AnsiString& ansi) { return platform::AnsiToQStringDecodingRefs(ansi); }
// The way back from a control to program text. Names and masks shown with QA are saved, and
// presets looked up, through this function.
AnsiString A(const QString& text) { return platform::NativeToAnsiPath(text.toStdString()); }

// The settings section that ReadSettings and WriteSettings share. It is worked out at the first
// call and kept, so both work on the same keys for the whole run.
const std::string& Section() {
    static const std::string section = foundation::WindowSettingsSection("FRM_CodeFormat");
    return section;
}

// Takes UTF-8 literals and passes both through Txt, so callers hand over plain source strings and
// never text that is already converted.
void Message(documents::TMessageKind kind, const char* caption, const char* text) {
    documents::ShowMessage(kind, Txt(caption), Txt(text));
}

// Selects the entry with this name. An unknown or empty name falls back to the first entry, and an
// empty list gives -1. After ReadSettings an index below 0 therefore means that there are no
// presets at all, which is what Validate tests.
void Choose(QComboBox* box, const AnsiString& name) {
    const int at = box->findText(QA(name));
    box->setCurrentIndex(at >= 0 ? at : box->count() > 0 ? 0 : -1);
}

// Insert adds, Delete removes the selected items.
class ListKeys : public QObject {
public:
    // The list becomes the parent, so the filter is deleted along with it. That is why the dialog
    // creates these objects with a bare new and keeps no pointer to them.
    ListKeys(QListWidget* list, std::function<void()> add, std::function<void()> remove)
        : QObject(list), add_(std::move(add)), remove_(std::move(remove)) {
        list->installEventFilter(this);
    }
    // Returning true for Insert and Delete keeps these keys from the list itself; other keys
    // return false and work there as usual, such as the arrows.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) add_();
        else if (key == Qt::Key_Delete) remove_();
        else return false;
        return true;
    }

private:
    // Both callbacks hold the dialog's pointer. The list that owns this filter is a child of the
    // dialog, so they do not outlive it.
    std::function<void()> add_, remove_;
};

// One hook shared by all instances of the dialog. As a static inside the function it is built at
// first use, so it can be set before any dialog exists.
std::function<void(QWidget*)>& PresetSettingsHook() {
    static std::function<void(QWidget*)> hook;
    return hook;
}

} // namespace

// Replaces the hook set before. With an empty function the settings button still saves and reloads
// the dialog's state but opens nothing.
void SetFormatterPresetSettingsHook(std::function<void(QWidget* owner)> hook) { PresetSettingsHook() = std::move(hook); }

// Builds the pages first, then fills the preset lists, reads the settings and finally adapts the
// choices to the open documents. The last three steps build on each other in this order: a saved
// preset name can be selected only once the lists have their entries.
TFRM_CodeFormat::TFRM_CodeFormat(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_CodeFormat");
    setWindowTitle(Q("Formatowanie kodu źródłowego"));
    setMinimumWidth(620);
    auto* main = new QVBoxLayout(this);
    main->addWidget(new QLabel(Q("Formatowanie kodu źródłowego ..."), this));

    PGC_FormatSource = new QTabWidget(this);
    PGC_FormatSource->setObjectName("PGC_FormatSource");
    TAB_Open = new QWidget;
    TAB_Open->setObjectName("TAB_Open");
    {
        auto* l = new QVBoxLayout(TAB_Open);
        RAD_Otwarty = new QRadioButton(Q("formatuj aktualnie wybrany dokument"), TAB_Open);
        RAD_Otwarty->setObjectName("RAD_Otwarty");
        RAD_wszystkie = new QRadioButton(Q("wszystkie otwarte dokumenty"), TAB_Open);
        RAD_wszystkie->setObjectName("RAD_wszystkie");
        RAD_SelectedText = new QRadioButton(Q("zaznaczony tekst w aktualnym dokumencie"), TAB_Open);
        RAD_SelectedText->setObjectName("RAD_SelectedText");
        for (QRadioButton* r : {RAD_Otwarty, RAD_wszystkie, RAD_SelectedText}) {
            l->addWidget(r);
            connect(r, &QRadioButton::toggled, this, [this] { UpdateFormatChecks(); });
        }
        // This already fires the toggled handler, while the format check boxes do not exist yet.
        // UpdateFormatChecks gets through because RAD_SelectedText is unchecked, so its loop over
        // those boxes is not entered.
        RAD_Otwarty->setChecked(true);
        l->addStretch();
    }
    PGC_FormatSource->addTab(TAB_Open, Q("W otwartych"));

    {
        // The page is built by a shared helper; its widgets are copied into the members here,
        // since the rest of the dialog reaches them only through those.
        const TProjectPage p = MakeProjectPage(Q("pliki o rozszerzeniach:"), [this] { UpdateProjectMasks(); });
        TAB_Project = p.page;
        TAB_Project->setObjectName("TAB_Project");
        LST_Projects = p.LST_Projects;
        RAD_Projekt_Html = p.RAD_Projekt_Html;
        RAD_Projekt_Files = p.RAD_Projekt_Files;
        EDT_Projekt_Ext = p.EDT_Projekt_Ext;
    }
    PGC_FormatSource->addTab(TAB_Project, Q("W projekcie"));

    TAB_Folders = new QWidget;
    TAB_Folders->setObjectName("TAB_Folders");
    {
        auto* l = new QGridLayout(TAB_Folders);
        LST_Folders = new QListWidget(TAB_Folders);
        LST_Folders->setObjectName("LST_Folders");
        // Several rows can be selected at once, and RemoveSelected deletes them together.
        LST_Folders->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->addWidget(LST_Folders, 0, 0, 3, 1);
        auto* add = new QPushButton(Q("Dodaj..."), TAB_Folders);
        auto* del = new QPushButton(Q("Usuń"), TAB_Folders);
        l->addWidget(add, 0, 1);
        l->addWidget(del, 1, 1);
        connect(add, &QPushButton::clicked, this, [this] { AddFolder(); });
        connect(del, &QPushButton::clicked, this, [this] { RemoveSelected(LST_Folders); });
        // Gives the keyboard the same two actions as the buttons: Insert adds a folder, Delete
        // removes the selected ones.
        new ListKeys(LST_Folders, [this] { AddFolder(); }, [this] { RemoveSelected(LST_Folders); });
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(Q("Rozszerzenia:"), TAB_Folders));
        EDT_Ext = new QLineEdit(TAB_Folders);
        EDT_Ext->setObjectName("EDT_Ext");
        row->addWidget(EDT_Ext);
        CHK_PodFold = new QCheckBox(Q("łącznie z podfolderami"), TAB_Folders);
        CHK_PodFold->setObjectName("CHK_PodFold");
        row->addWidget(CHK_PodFold);
        l->addLayout(row, 3, 0, 1, 2);
    }
    PGC_FormatSource->addTab(TAB_Folders, Q("W folderach"));

    TAB_Files = new QWidget;
    TAB_Files->setObjectName("TAB_Files");
    {
        auto* l = new QGridLayout(TAB_Files);
        LST_Files = new QListWidget(TAB_Files);
        LST_Files->setObjectName("LST_Files");
        LST_Files->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->addWidget(LST_Files, 0, 0, 4, 1);
        auto* add = new QPushButton(Q("Dodaj..."), TAB_Files);
        auto* del = new QPushButton(Q("Usuń"), TAB_Files);
        auto* all = new QPushButton(Q("Usuń wszystkie"), TAB_Files);
        l->addWidget(add, 0, 1);
        l->addWidget(del, 1, 1);
        l->addWidget(all, 2, 1);
        connect(add, &QPushButton::clicked, this, [this] { AddFiles(); });
        connect(del, &QPushButton::clicked, this, [this] { RemoveSelected(LST_Files); });
        connect(all, &QPushButton::clicked, this, [this] {
            if (LST_Files->count() == 0) return;
            // Only an explicit yes empties the list; closing the question in another way leaves it
            // as it was.
            if (documents::AskQuestion("", Txt("Czy na pewno chcesz usunąć wszystkie pliki z listy?"), documents::kAskYesNo) ==
                documents::mrYes)
                LST_Files->clear();
        });
        new ListKeys(LST_Files, [this] { AddFiles(); }, [this] { RemoveSelected(LST_Files); });
    }
    PGC_FormatSource->addTab(TAB_Files, Q("W plikach"));
    main->addWidget(PGC_FormatSource);

    CHK_Backup = new QCheckBox(Q("Twórz kopie bezpieczeństwa (bak.*)"), this);
    CHK_Backup->setObjectName("CHK_Backup");
    main->addWidget(CHK_Backup);
    // Connected only after the four pages are in place. Adding the first page to an empty tab
    // widget already changes the current page, and the handler would then use CHK_Backup before it
    // is created.
    connect(PGC_FormatSource, &QTabWidget::currentChanged, this, [this] {
        // Backup copies concern files formatted through FormatFiles. The branches for open
        // documents in btnPrzycisk_OKClick do not read this box, so it is disabled on their page.
        CHK_Backup->setEnabled(PGC_FormatSource->currentWidget() != TAB_Open);
        UpdateProjectMasks();
        UpdateFormatChecks();
    });

    auto* settings = new QGroupBox(Q("Ustawienia formatowania"), this);
    auto* sl = new QVBoxLayout(settings);
    PGC_FormatSettings = new QTabWidget(settings);
    PGC_FormatSettings->setObjectName("PGC_FormatSettings");
    TAB_Profiles = new QWidget;
    TAB_Profiles->setObjectName("TAB_Profiles");
    {
        auto* l = new QGridLayout(TAB_Profiles);
        CHK_Format_HTML = new QCheckBox(Q("Formatuj HTML"), TAB_Profiles);
        CHK_Format_HTML->setObjectName("CHK_Format_HTML");
        LST_Presets_HTML = new QComboBox(TAB_Profiles);
        LST_Presets_HTML->setObjectName("LST_Presets_HTML");
        CHK_Format_CSS = new QCheckBox(Q("Formatuj CSS"), TAB_Profiles);
        CHK_Format_CSS->setObjectName("CHK_Format_CSS");
        LST_Presets_CSS = new QComboBox(TAB_Profiles);
        LST_Presets_CSS->setObjectName("LST_Presets_CSS");
        CHK_Format_JavaScript = new QCheckBox(Q("Formatuj JavaScript"), TAB_Profiles);
        CHK_Format_JavaScript->setObjectName("CHK_Format_JavaScript");
        BTN_Settings_JS = new QPushButton(Q("Ustawienia..."), TAB_Profiles);
        BTN_Settings_JS->setObjectName("BTN_Settings_JS");
        CHK_Format_PHP = new QCheckBox(Q("Formatuj PHP"), TAB_Profiles);
        CHK_Format_PHP->setObjectName("CHK_Format_PHP");
        BTN_Settings_PHP = new QPushButton(Q("Ustawienia..."), TAB_Profiles);
        BTN_Settings_PHP->setObjectName("BTN_Settings_PHP");
        l->addWidget(CHK_Format_HTML, 0, 0);
        l->addWidget(LST_Presets_HTML, 0, 1);
        l->addWidget(CHK_Format_CSS, 1, 0);
        l->addWidget(LST_Presets_CSS, 1, 1);
        l->addWidget(CHK_Format_JavaScript, 2, 0);
        l->addWidget(BTN_Settings_JS, 2, 1);
        l->addWidget(CHK_Format_PHP, 3, 0);
        l->addWidget(BTN_Settings_PHP, 3, 1);
        // Ticking a language only switches its preset list or settings button. It does not call
        // UpdateFormatChecks, so the limit for a selection is applied again when the user
        // confirms.
        for (QCheckBox* c : {CHK_Format_HTML, CHK_Format_CSS, CHK_Format_JavaScript, CHK_Format_PHP})
            connect(c, &QCheckBox::toggled, this, [this] { UpdatePresetControls(); });
        connect(BTN_Settings_JS, &QPushButton::clicked, this, [this] {
            TFRM_JsPhpFormatter dialog(this);
            dialog.SetJavaScriptMode();
            platform::RunModal(dialog);
        });
        connect(BTN_Settings_PHP, &QPushButton::clicked, this, [this] {
            TFRM_JsPhpFormatter dialog(this);
            dialog.SetPhpMode();
            platform::RunModal(dialog);
        });
    }
    PGC_FormatSettings->addTab(TAB_Profiles, Q("Użyj wbudowanych"));
    TAB_CharCase = new QWidget;
    TAB_CharCase->setObjectName("TAB_CharCase");
    {
        auto* l = new QVBoxLayout(TAB_CharCase);
        RAD_LowerCase = new QRadioButton(Q("małe litery"), TAB_CharCase);
        RAD_LowerCase->setObjectName("RAD_LowerCase");
        RAD_UpperCase = new QRadioButton(Q("WIELKIE litery"), TAB_CharCase);
        RAD_UpperCase->setObjectName("RAD_UpperCase");
        RAD_LowerCase->setChecked(true);
        l->addWidget(RAD_LowerCase);
        l->addWidget(RAD_UpperCase);
        l->addStretch();
    }
    PGC_FormatSettings->addTab(TAB_CharCase, Q("Tylko wielkość znaków"));
    TAB_Tidy = new QWidget;
    TAB_Tidy->setObjectName("TAB_Tidy");
    {
        auto* l = new QFormLayout(TAB_Tidy);
        LST_Presets_TIDY = new QComboBox(TAB_Tidy);
        LST_Presets_TIDY->setObjectName("LST_Presets_TIDY");
        l->addRow(Q("Konfiguracja Tidy:"), LST_Presets_TIDY);
    }
    PGC_FormatSettings->addTab(TAB_Tidy, Q("Użyj W3C Tidy"));
    // Connected after the pages were added, so building them does not run the handler. The
    // constructor calls it once itself at the end.
    connect(PGC_FormatSettings, &QTabWidget::currentChanged, this, [this] { PGC_FormatSettingsChange(); });
    sl->addWidget(PGC_FormatSettings);
    main->addWidget(settings);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Q("&Formatuj"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("btnPrzycisk_OK");
    ok->setDefault(true);
    buttons->addButton(Q("&Anuluj"), QDialogButtonBox::RejectRole)->setObjectName("btnPrzycisk_Anuluj");
    QPushButton* help = buttons->addButton(Q("&Pomoc"), QDialogButtonBox::HelpRole);
    help->setObjectName("btnPrzycisk_Pomoc");
    // The click goes to btnPrzycisk_OKClick and not straight to accept, because the dialog has to
    // stay open when the input is incomplete, the question is declined or the run is stopped.
    connect(ok, &QPushButton::clicked, this, [this] { btnPrzycisk_OKClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(110); });
    QPushButton* presets = buttons->addButton(Q("Ustawienia"), QDialogButtonBox::ResetRole);
    presets->setObjectName("BTN_PresetSettings");
    // Without this the button would become the default one as soon as it has the focus, and Enter
    // would open the settings instead of starting the formatting.
    presets->setAutoDefault(false);
    // The state is saved first because FillPresetLists empties the lists and with them the current
    // choices. ReadSettings then finds the presets again by name; one that was renamed or deleted
    // in the meantime gives way to the first entry of its list.
    connect(presets, &QPushButton::clicked, this, [this] {
        WriteSettings();
        if (PresetSettingsHook()) PresetSettingsHook()(this);
        FillPresetLists();
        ReadSettings();
        UpdatePresetControls();
    });
    main->addWidget(buttons);

    FillPresetLists();
    ReadSettings();
    FillProjectList(LST_Projects);
    UpdateProjectMasks();
    documents::TFileObjects& docs = documents::FileObjects();
    // The document may be null when nothing is open; the lines below test it before they use it.
    const documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    RAD_Otwarty->setEnabled(doc != nullptr);
    // With a single document this choice would do the same as the current one, so it needs at
    // least two.
    RAD_wszystkie->setEnabled(docs.GetCount() > 1);
    const bool selection = doc && doc->MemoSource && doc->MemoSource->HasSelection();
    RAD_SelectedText->setEnabled(selection);
    // An existing selection takes precedence over the radio button restored from the settings. The
    // page chosen by ReadSettings stays in front, so the selection counts only if that page is
    // TAB_Open.
    if (selection) RAD_SelectedText->setChecked(true);
    else if (RAD_SelectedText->isChecked()) RAD_Otwarty->setChecked(true);
    // The page handlers run only when the current page really changes. If the saved page is the
    // one already in front, no signal comes, so the dependent controls are brought up to date by
    // hand here and in the next two calls.
    CHK_Backup->setEnabled(PGC_FormatSource->currentWidget() != TAB_Open);
    UpdateFormatChecks();
    PGC_FormatSettingsChange();
}

// Saves however the dialog was closed, by cancelling too. The controls can still be read here,
// since Qt deletes child widgets only in the base class destructor, after this body.
TFRM_CodeFormat::~TFRM_CodeFormat() { WriteSettings(); }

// Preselects all open documents for a caller. With fewer than two documents the button is
// disabled, and the previous choice on the page stays.
void TFRM_CodeFormat::ChooseAllOpen() {
    PGC_FormatSource->setCurrentWidget(TAB_Open);
    if (RAD_wszystkie->isEnabled()) RAD_wszystkie->setChecked(true);
}

// Preselects the project page with its HTML files, overriding the choice read from the settings by
// the constructor. The project itself remains for the user to pick.
void TFRM_CodeFormat::ChooseProject() {
    PGC_FormatSource->setCurrentWidget(TAB_Project);
    RAD_Projekt_Html->setChecked(true);
}

// The mask can be edited only while it has an effect: on the project page, with the choice by
// extension. It therefore has to be called after a change of either.
void TFRM_CodeFormat::UpdateProjectMasks() {
    EDT_Projekt_Ext->setEnabled(RAD_Projekt_Files->isChecked() && PGC_FormatSource->currentWidget() == TAB_Project);
}

// Clearing drops the current choices as well, so a caller that wants them back must run
// ReadSettings afterwards, as the constructor and the settings button do.
void TFRM_CodeFormat::FillPresetLists() {
    LST_Presets_HTML->clear();
    LST_Presets_CSS->clear();
    LST_Presets_TIDY->clear();
    for (const AnsiString& n : TFormattingPresets::ListHtmlPresets()) LST_Presets_HTML->addItem(QA(n));
    for (const AnsiString& n : TFormattingPresets::ListCssPresets()) LST_Presets_CSS->addItem(QA(n));
    for (const AnsiString& n : TFormattingPresets::ListTidyPresets()) LST_Presets_TIDY->addItem(QA(n));
}

// Restores the state saved by WriteSettings and expects filled preset lists. The keys, the page
// numbers and the separator must stay the same in both methods.
void TFRM_CodeFormat::ReadSettings() {
    using foundation::ReadSettingBool;
    using foundation::ReadSettingString;
    const std::string& s = Section();
    // The numbers do not follow the order of the tabs: 0 is the page of open documents, 1 the
    // project, 2 all open documents, 3 folders and 4 files. Other values open the first page.
    switch (foundation::ReadSettingInteger(s, "Active_option", 0)) {
    case 2:
        PGC_FormatSource->setCurrentWidget(TAB_Open);
        RAD_wszystkie->setChecked(true);
        break;
    case 1: PGC_FormatSource->setCurrentWidget(TAB_Project); break;
    case 3: PGC_FormatSource->setCurrentWidget(TAB_Folders); break;
    case 4: PGC_FormatSource->setCurrentWidget(TAB_Files); break;
    default: PGC_FormatSource->setCurrentWidget(TAB_Open); break;
    }
    LST_Folders->clear();
    LST_Files->clear();
    // Each list is kept as a single string with its entries separated by a vertical bar. The lists
    // are cleared just before, because this method also runs again after the preset settings and
    // would otherwise double the entries.
    AddSplitItems(LST_Folders, ReadSettingString(s, "Last_folder", ""), "|");
    AddSplitItems(LST_Files, ReadSettingString(s, "Last_files", ""), "|");
    EDT_Ext->setText(QA(ReadSettingString(s, "Last_extension", "*.htm;*.html")));
    EDT_Projekt_Ext->setText(QA(ReadSettingString(s, "ProjectFileMask", "*.htm;*.html")));
    (ReadSettingBool(s, "ProjectHtmlOnly", true) ? RAD_Projekt_Html : RAD_Projekt_Files)->setChecked(true);
    CHK_PodFold->setChecked(ReadSettingBool(s, "Subdirectories", false));
    CHK_Backup->setChecked(ReadSettingBool(s, "Backup", false));
    // Two flags stand for three pages. Tidy is asked first and wins if both are set; if neither
    // is, the built-in formatters come up.
    if (ReadSettingBool(s, "UseExternalTidy", false)) PGC_FormatSettings->setCurrentWidget(TAB_Tidy);
    else if (ReadSettingBool(s, "UseSimpleTagCase", false)) PGC_FormatSettings->setCurrentWidget(TAB_CharCase);
    else PGC_FormatSettings->setCurrentWidget(TAB_Profiles);
    CHK_Format_HTML->setChecked(ReadSettingBool(s, "Format_HTML", true));
    CHK_Format_CSS->setChecked(ReadSettingBool(s, "Format_CSS", true));
    CHK_Format_JavaScript->setChecked(ReadSettingBool(s, "Format_JavaScript", false));
    CHK_Format_PHP->setChecked(ReadSettingBool(s, "Format_PHP", false));
    // On the first start the names are empty, match no entry and leave the first preset of each
    // list chosen.
    Choose(LST_Presets_HTML, ReadSettingString(s, "Format_HTML_Preset", ""));
    Choose(LST_Presets_CSS, ReadSettingString(s, "Format_CSS_Preset", ""));
    Choose(LST_Presets_TIDY, ReadSettingString(s, "Format_TIDY_Preset", ""));
}

// Reads only the controls, so it can run at any moment, not just at closing: the preset settings
// button uses it to carry the choices over the refilling of the lists.
void TFRM_CodeFormat::WriteSettings() const {
    using foundation::WriteSettingBool;
    using foundation::WriteSettingString;
    const std::string& s = Section();
    // Zero covers both the current document and the selected text. The selection is not saved as a
    // choice, because the constructor decides on it anew from the document that is active then.
    int option = 0;
    if (PGC_FormatSource->currentWidget() == TAB_Project) option = 1;
    else if (PGC_FormatSource->currentWidget() == TAB_Folders) option = 3;
    else if (PGC_FormatSource->currentWidget() == TAB_Files) option = 4;
    else if (RAD_wszystkie->isChecked()) option = 2;
    foundation::WriteSettingInteger(s, "Active_option", option);
    WriteSettingString(s, "Last_folder", JoinedItems(LST_Folders, "|"));
    WriteSettingString(s, "Last_files", JoinedItems(LST_Files, "|"));
    WriteSettingString(s, "Last_extension", A(EDT_Ext->text()));
    WriteSettingString(s, "ProjectFileMask", A(EDT_Projekt_Ext->text()));
    WriteSettingBool(s, "ProjectHtmlOnly", RAD_Projekt_Html->isChecked());
    WriteSettingBool(s, "Subdirectories", CHK_PodFold->isChecked());
    WriteSettingBool(s, "Backup", CHK_Backup->isChecked());
    WriteSettingBool(s, "UseExternalTidy", PGC_FormatSettings->currentWidget() == TAB_Tidy);
    WriteSettingBool(s, "UseSimpleTagCase", PGC_FormatSettings->currentWidget() == TAB_CharCase);
    WriteSettingBool(s, "Format_HTML", CHK_Format_HTML->isChecked());
    WriteSettingBool(s, "Format_CSS", CHK_Format_CSS->isChecked());
    WriteSettingBool(s, "Format_JavaScript", CHK_Format_JavaScript->isChecked());
    WriteSettingBool(s, "Format_PHP", CHK_Format_PHP->isChecked());
    // Presets are saved by name and not by position, so that adding or deleting others does not
    // shift the choice to a different one.
    WriteSettingString(s, "Format_HTML_Preset", A(LST_Presets_HTML->currentText()));
    WriteSettingString(s, "Format_CSS_Preset", A(LST_Presets_CSS->currentText()));
    WriteSettingString(s, "Format_TIDY_Preset", A(LST_Presets_TIDY->currentText()));
}

// Allows at most one language while the selected text is to be formatted. The first ticked box in
// the order HTML, CSS, JavaScript, PHP stays and the later ones are cleared: with CSS, JavaScript
// and PHP ticked only CSS remains. With no box ticked nothing is added.
void TFRM_CodeFormat::UpdateFormatChecks() {
    // The flag stops a nested call while the boxes are being changed.
    if (updating_ || !RAD_SelectedText) return;
    updating_ = true;
    if (RAD_SelectedText->isChecked() && PGC_FormatSource->currentWidget() == TAB_Open) {
        bool kept = false;
        for (QCheckBox* c : {CHK_Format_HTML, CHK_Format_CSS, CHK_Format_JavaScript, CHK_Format_PHP}) {
            if (!c->isChecked()) continue;
            if (kept) c->setChecked(false);
            kept = true;
        }
    }
    updating_ = false;
}

// Disables the languages that do not fit the active document. The boxes keep their ticks, and
// MakeJob leaves a language out by asking whether its box is enabled too.
void TFRM_CodeFormat::PGC_FormatSettingsChange() {
    documents::TFileObjects& docs = documents::FileObjects();
    if (RAD_Otwarty->isChecked() && docs.GetActiveIndex() >= 0) {
        // Another kind than markup has only its own language to format.
        const int kind = documents::GetDocumentKind(docs.GetActiveIndex());
        if (kind != 0) {
            // HTML and PHP go for each kind other than 0. Kind 1 then keeps CSS, kind 3 keeps
            // JavaScript, and a kind such as 2 keeps none of the four.
            CHK_Format_HTML->setEnabled(false);
            CHK_Format_PHP->setEnabled(false);
            if (kind != 1) CHK_Format_CSS->setEnabled(false);
            if (kind != 3) CHK_Format_JavaScript->setEnabled(false);
        }
    }
    // Has to come last, as the preset controls depend on which boxes have just been disabled.
    UpdatePresetControls();
}

// A preset list or settings button is usable only if its box is both ticked and enabled, the same
// condition by which MakeJob includes the language.
void TFRM_CodeFormat::UpdatePresetControls() {
    LST_Presets_HTML->setEnabled(CHK_Format_HTML->isChecked() && CHK_Format_HTML->isEnabled());
    LST_Presets_CSS->setEnabled(CHK_Format_CSS->isChecked() && CHK_Format_CSS->isEnabled());
    BTN_Settings_JS->setEnabled(CHK_Format_JavaScript->isChecked() && CHK_Format_JavaScript->isEnabled());
    BTN_Settings_PHP->setEnabled(CHK_Format_PHP->isChecked() && CHK_Format_PHP->isEnabled());
}

void TFRM_CodeFormat::AddFolder() {
    AskFolderIntoList(this, LST_Folders,
                      Q("Wybierz folder, na którym wykonywane będą operacje rozszerzonego wyszukiwania i zamiany:"));
}

void TFRM_CodeFormat::AddFiles() { AskFilesIntoList(this, LST_Files); }

void TFRM_CodeFormat::RemoveSelected(QListWidget* list) {
    // Deleting an item also takes it out of its list widget. selectedItems returns a list of its
    // own, so the loop is not disturbed by the shrinking widget.
    for (QListWidgetItem* item : list->selectedItems()) delete item;
}

// Checks the scope first and the formatting mode second, and ends at the first condition that is
// not met. A false result means that btnPrzycisk_OKClick returns before it has asked or changed
// anything.
bool TFRM_CodeFormat::Validate() {
    using K = documents::TMessageKind;
    QWidget* scope = PGC_FormatSource->currentWidget();
    QWidget* mode = PGC_FormatSettings->currentWidget();
    if (scope == TAB_Open && documents::FileObjects().GetActiveIndex() < 0) {
        Message(K::Warning, "Błąd!", "Aby użyć tej funkcji, musisz najpierw otworzyć dokument!");
        return false;
    }
    if (scope == TAB_Project && LST_Projects->count() == 0) return false;
    if (scope == TAB_Project && LST_Projects->currentIndex() < 0) {
        // The focus moves before the message appears, so the user is back at the project list once
        // it is closed.
        LST_Projects->setFocus();
        Message(K::Warning, "Błąd!", "Musisz określić projekt, w którym wykonywane będzie formatowanie!");
        return false;
    }
    if (scope == TAB_Folders && LST_Folders->count() == 0) {
        Message(K::Error, "Uwaga!", "Aby rozpocząć formatowanie kodu, należy określić folder(y)!");
        return false;
    }
    // A mask made of blanks alone counts as empty.
    if (scope == TAB_Folders && EDT_Ext->text().trimmed().isEmpty()) {
        Message(K::Error, "Uwaga!", "Aby rozpocząć formatowanie kodu, należy określić rozszerzenia plików!");
        return false;
    }
    if (scope == TAB_Files && LST_Files->count() == 0) {
        Message(K::Error, "Uwaga!", "Aby rozpocząć formatowanie kodu, należy określić listę plików!");
        return false;
    }
    // The ticks matter only for the built-in formatters. The letter case mode and Tidy may run
    // with all four boxes cleared.
    if (mode == TAB_Profiles && !CHK_Format_HTML->isChecked() && !CHK_Format_CSS->isChecked() &&
        !CHK_Format_JavaScript->isChecked() && !CHK_Format_PHP->isChecked()) {
        Message(K::Information, "Uwaga!", "Wybierz, które sekcje kodu źródłowego chcesz sformatować!");
        return false;
    }
    // The index is below 0 only when the list has no entries, because Choose otherwise falls back
    // to the first one. The mode is part of the test, as a missing HTML preset is no obstacle to
    // Tidy.
    if (CHK_Format_HTML->isChecked() && mode == TAB_Profiles && LST_Presets_HTML->currentIndex() < 0) {
        Message(K::Information, "Uwaga!",
                "Wybierz, według jakich ustawień chcesz sformatować kod HTML.\r\n\r\nPrzy pomocy przycisku \"Ustawienia "
                "formatowania\" możesz dokonać zmiany ich definicji.");
        return false;
    }
    if (CHK_Format_CSS->isChecked() && mode == TAB_Profiles && LST_Presets_CSS->currentIndex() < 0) {
        Message(K::Information, "Uwaga!",
                "Wybierz, według jakich ustawień chcesz sformatować arkusze CSS.\r\n\r\nPrzy pomocy przycisku \"Ustawienia "
                "formatowania\" możesz dokonać zmiany ich definicji.");
        return false;
    }
    if (mode == TAB_Tidy && LST_Presets_TIDY->currentIndex() < 0) {
        Message(K::Information, "Uwaga!",
                "Wybierz konfigurację, którą będzie wykorzystywał program Tidy(r).\r\n\r\nPrzy pomocy przycisku "
                "\"Ustawienia formatowania\" możesz dokonać zmiany owych konfiguracji.");
        return false;
    }
    return true;
}

// Takes a snapshot of the controls for one run. PageEncoding and Progress are not set here;
// btnPrzycisk_OKClick adds them, the encoding separately for each open document.
TCodeFormatJob TFRM_CodeFormat::MakeJob() const {
    TCodeFormatJob job;
    QWidget* mode = PGC_FormatSettings->currentWidget();
    // The built-in formatters are the fallback if the page is neither of the other two.
    job.Mode = mode == TAB_Tidy ? TCodeFormatMode::Tidy : mode == TAB_CharCase ? TCodeFormatMode::CharCase : TCodeFormatMode::Profiles;
    job.UpperCase = RAD_UpperCase->isChecked();
    // A box that is ticked but disabled counts as off. This is how the restriction made by
    // PGC_FormatSettingsChange reaches the job.
    job.FormatHtml = CHK_Format_HTML->isChecked() && CHK_Format_HTML->isEnabled();
    job.FormatCss = CHK_Format_CSS->isChecked() && CHK_Format_CSS->isEnabled();
    job.FormatJavaScript = CHK_Format_JavaScript->isChecked() && CHK_Format_JavaScript->isEnabled();
    job.FormatPhp = CHK_Format_PHP->isChecked() && CHK_Format_PHP->isEnabled();
    // Presets are loaded only for the languages in use, so the others keep their default content
    // in the job.
    if (job.FormatHtml) job.HtmlPreset = TFormattingPresets::LoadHtmlPreset(A(LST_Presets_HTML->currentText()));
    if (job.FormatCss) job.CssPreset = TFormattingPresets::LoadCssPreset(A(LST_Presets_CSS->currentText()));
    if (job.Mode == TCodeFormatMode::Tidy) job.TidyPreset = TFormattingPresets::LoadTidyPreset(A(LST_Presets_TIDY->currentText()));
    return job;
}

// Runs the whole command: check, question, job, then one of four routes for the selection, all
// open documents, the current document or a list of files. The routes report through stopped and
// failures, which are evaluated together at the end. The dialog closes only after a run that was
// not stopped.
void TFRM_CodeFormat::btnPrzycisk_OKClick() {
    // Repeated here because a second language may have been ticked after the selected text was
    // chosen, and ticking does not apply the limit by itself.
    UpdateFormatChecks();
    if (!Validate()) return;
    QWidget* scope = PGC_FormatSource->currentWidget();
    const char* question = scope == TAB_Open ? "Użycie tej opcji ma wpływ na zawartość dokumentu, kontynuować?"
                                             : "Użycie tej opcji ma wpływ na zawartość dokumentów, kontynuować?";
    if (documents::AskQuestion(Txt("Uwaga!"), Txt(question), documents::kAskYesNo) != documents::mrYes) return;

    documents::TFileObjects& docs = documents::FileObjects();
    // The job is made before the busy window appears. That window disables the program's windows,
    // and the boxes of a disabled dialog report themselves as disabled, which MakeJob would take
    // for languages switched off.
    TCodeFormatJob job = MakeJob();
    foundation::TBusyDlg busy(this);
    busy.SetLine1(Q("Formatowanie kodu źródłowego..."));
    busy.show();
    // Called by the job while it works; a true result asks it to stop. Handling the waiting events
    // lets the click on the stop button through. With all documents chosen the percentage is not
    // shown, as the bar counts documents there.
    job.Progress = [&](int percent) {
        if (RAD_Otwarty->isChecked()) busy.SetProgress(percent);
        QApplication::processEvents();
        return busy.Stopped || busy.StopRequested();
    };
    // Tidy reads the text encoded: the references kept as text go to it as words.
    const TLiteralForm form = job.Mode == TCodeFormatMode::Tidy ? TLiteralForm::Ascii : TLiteralForm::Bytes;
    // Formats one open document, given by its index. The encoding is set anew on each call, since
    // documents formatted in the same run may differ in it. FormatFiles receives this function as
    // well.
    auto formatDocument = [&](int index) {
        job.PageEncoding = docs.GetSaveEncoding(index, docs.GetFileName(index));
        const int kind = documents::GetDocumentKind(index);
        ChangeDocumentText(index, form, [&](AnsiString& text) { return job.FormatText(text, kind); });
    };
    bool stopped = false;
    std::vector<AnsiString> failures;
    if (scope == TAB_Open && RAD_SelectedText->isChecked()) {
        busy.SetLine2(Q("(zaznaczony tekst)"));
        documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
        // The selection is tested again because showing the busy window disables the editors, and
        // a disabled editor gives up its selection. The keeper in busy_selection.cpp gives it
        // back.
        if (doc && doc->MemoSource && doc->MemoSource->HasSelection()) {
            job.PageEncoding = docs.GetSaveEncoding(docs.GetActiveIndex(), docs.GetFileName(docs.GetActiveIndex()));
            // A false result is treated like a stop, so the dialog stays open and the user can try
            // other settings.
            if (!ChangeDocumentSelection(*doc, form, [&](AnsiString& text) { return job.FormatSelection(text); }))
                stopped = true;
        }
    } else if (scope == TAB_Open && RAD_wszystkie->isChecked()) {
        const int count = docs.GetCount();
        for (int i = 0; i < count && !stopped; ++i) {
            busy.SetLine1(QA(docs.GetFileName(i)));
            // The bar shows the document about to be formatted, not the finished ones: with three
            // documents it goes to 33, 67 and 100.
            busy.SetProgress(static_cast<int>(std::lround((i + 1) * 100.0 / count)));
            QApplication::processEvents();
            // Catches a stop requested between two documents; job.Stopped below reports one that
            // came during the formatting. Documents already done keep their new text.
            if (busy.StopRequested()) {
                stopped = true;
                break;
            }
            formatDocument(i);
            stopped = job.Stopped;
        }
    } else if (scope == TAB_Open) {
        busy.SetLine2(Q("(bieżący dokument)"));
        formatDocument(docs.GetActiveIndex());
        stopped = job.Stopped;
    } else {
        busy.SetLine2(Q("(wyszukiwanie listy plików)"));
        // Shared by the search for files and by the formatting itself, so the stop button works in
        // both phases.
        const auto stop = [&busy] {
            QApplication::processEvents();
            return busy.Stopped || busy.StopRequested();
        };
        const std::vector<AnsiString> files =
            scope == TAB_Files     ? ExistingListedFiles(LST_Files)
            : scope == TAB_Project ? ProjectFiles(platform::QStringToAnsi(LST_Projects->currentText()), RAD_Projekt_Html->isChecked(),
                                                  A(EDT_Projekt_Ext->text()), stop)
                                   : FilesInListedFolders(LST_Folders, A(EDT_Ext->text()), CHK_PodFold->isChecked(), stop);
        // Asked before the test for an empty list, since a search that was broken off may have
        // found nothing yet and must not be reported as a search without results.
        if (busy.Stopped) {
            stopped = true;
        } else if (files.empty()) {
            // The busy window goes first so that it does not stand over the message. The return
            // leaves the dialog open for another choice of files.
            busy.hide();
            Message(documents::TMessageKind::Warning, "Informacja",
                    "Nie znaleziono żadnego pliku, na którym można by wykonać operację formatowania!");
            return;
        } else {
            // The lookup by path and formatDocument are passed along for files that are open in
            // the program. The last function moves the bar for each file and answers whether to
            // stop; for the fifth of eight files it shows 63, rounded from 62.5.
            const TFileRunResult result = FormatFiles(
                job, files, CHK_Backup->isChecked(), [&docs](const AnsiString& path) { return docs.IndexOfFile(path); },
                formatDocument, [&](int i, const AnsiString& path) {
                    busy.SetLine2(QA(path));
                    busy.SetProgress(static_cast<int>(std::lround((i + 1) * 100.0 / files.size())));
                    return stop();
                });
            stopped = result.Stopped;
            failures = result.Failures;
        }
    }
    busy.hide();
    // The tags are collected in the dialog and not in the job, so those found in a stopped run are
    // still reported after a later run that completes.
    unclosed_.insert(job.UnclosedTags.begin(), job.UnclosedTags.end());
    if (!job.TidyError.empty())
        documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"), Txt(job.TidyError.c_str()));
    // Comes before the test for a stop, so files that could not be changed are reported even when
    // the run was broken off.
    ShowUnchangedFiles(failures);
    if (stopped) return;
    // Only hides the dialog and sets its result; the object still exists, so unclosed_ can be read
    // for the closing message.
    accept();
    if (!unclosed_.empty())
        documents::ShowMessage(documents::TMessageKind::Information, Txt("Informacja"), Txt(UnclosedTagsMessage(unclosed_).c_str()));
}

} // namespace tools::ui
