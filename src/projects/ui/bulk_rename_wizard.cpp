// The bulk renaming wizard (TFRM_Chameleon) and its rule dialog (TFRM_ChameleonRules).
#include "projects/ui/bulk_rename_wizard.h"

#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QUrl>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLocale>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/maker_pages.h"
#include "foundation/dates.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/question_sets.h"
#include "foundation/ui/browse_folder.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"
#include "projects/project_paths.h"

namespace projects::ui {

namespace {

QString BulkRenameWizardQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
AnsiString BulkRenameWizardA(const QString& text) { return platform::QStringToAnsi(text); }
std::string U(const AnsiString& text) { return BulkRenameWizardQ(text).toStdString(); }

AnsiString Ext(const AnsiString& path) {
    const AnsiString name = path.substr(path.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    return dot == AnsiString::npos ? AnsiString() : name.substr(dot);
}

void Warn(QWidget* owner, const std::string& text) { foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", text, owner); }
void Inform(QWidget* owner, const std::string& text) {
    foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", text, owner);
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QString& text = {}) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

// ---- the rule dialog

TFRM_ChameleonRules::TFRM_ChameleonRules(const std::vector<AnsiString>& types, const std::vector<TNameChangeRule>& existing,
                                         bool editMode, QWidget* parent)
    : QDialog(parent), existing_(existing), editMode_(editMode) {
    setObjectName("TFRM_ChameleonRules");
    setWindowTitle(tr("Zdefiniuj regułę zmiany nazw"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    LST_FileTypes = new QComboBox(this);
    LST_FileTypes->setObjectName("LST_FileTypes");
    QStringList list{BulkRenameWizardQ(AllFilesType())};
    for (const AnsiString& t : types)
        if (!t.empty() && !list.contains(BulkRenameWizardQ(t))) list << BulkRenameWizardQ(t);
    if (!existing.empty()) list << BulkRenameWizardQ(OtherFilesType());
    list.sort();
    LST_FileTypes->addItems(list);
    LST_FileTypes->setCurrentText(BulkRenameWizardQ(existing.empty() ? AllFilesType() : OtherFilesType()));
    form->addRow(tr("Reguła dla plików typu:"), LST_FileTypes);
    layout->addLayout(form);
    CHK_FolderDest = MakeCheck(this, "CHK_FolderDest", tr("Pliki o zmienionych nazwach kopiuj do folderu:"));
    EDT_DestFolder = Edit(this, "EDT_DestFolder");
    EDT_DestFolder->setReadOnly(true);
    auto* pick = new QToolButton(this);
    pick->setObjectName("BTN_Add_Folder");
    pick->setText("...");
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(EDT_DestFolder, 1);
    folderRow->addWidget(pick);
    CHK_DelFile = MakeCheck(this, "CHK_DelFile", tr("Usuń skopiowane pliki z oryginalnej lokalizacji"));
    layout->addWidget(CHK_FolderDest);
    layout->addLayout(folderRow);
    layout->addWidget(CHK_DelFile);
    auto* caseRow = new QHBoxLayout;
    caseRow->addWidget(new QLabel(tr("Zmień wielkość liter w nazwach plików na:"), this));
    RAD_SmallCaps = new QRadioButton(tr("małe litery"), this);
    RAD_BigCaps = new QRadioButton(tr("WIELKIE LITERY"), this);
    RAD_NoChange = new QRadioButton(tr("bez zmian"), this);
    RAD_NoChange->setChecked(true);
    for (QRadioButton* r : {RAD_SmallCaps, RAD_BigCaps, RAD_NoChange}) caseRow->addWidget(r);
    layout->addLayout(caseRow);
    CHK_NameRule = MakeCheck(this, "CHK_NameRule", tr("Rozwiń, aby utworzyć regułę zmiany nazw"));
    layout->addWidget(CHK_NameRule);
    PNL_NameRule = new QWidget(this);
    auto* rule = new QFormLayout(PNL_NameRule);
    RAD_Rule2 = new QRadioButton(tr("nazwa wg reguły poniżej + oryginalne rozszerzenie"), PNL_NameRule);
    RAD_Rule3 = new QRadioButton(tr("nazwa + nowe rozszerzenie wg reguły poniżej"), PNL_NameRule);
    RAD_Rule2->setChecked(true);
    rule->addRow(RAD_Rule2);
    rule->addRow(RAD_Rule3);
    CHK_Name_Orig1 = MakeCheck(PNL_NameRule, "CHK_Name_Orig1", tr("Oryginal."));
    CHK_Name_Orig1->setChecked(true);
    EDT_Name1 = Edit(PNL_NameRule, "EDT_Name1");
    rule->addRow(CHK_Name_Orig1, EDT_Name1);
    CHK_Indexing1 = MakeCheck(PNL_NameRule, "CHK_Indexing1", tr("Tak"));
    CHK_Index1_PreOrPost = MakeCheck(PNL_NameRule, "CHK_Index1_PreOrPost", tr("Przed nazwą"));
    auto* numbering = new QHBoxLayout;
    numbering->addWidget(CHK_Indexing1);
    numbering->addWidget(CHK_Index1_PreOrPost);
    rule->addRow(tr("Numerować ="), numbering);
    SPN_IndexFrom = new QSpinBox(PNL_NameRule);
    SPN_IndexFrom->setObjectName("SPN_IndexFrom");
    SPN_IndexFrom->setRange(0, 32676);
    rule->addRow(tr("Rozpocznij numerowanie od:"), SPN_IndexFrom);
    CHK_Index_Chars1 = MakeCheck(PNL_NameRule, "CHK_Index_Chars1", tr("Liczba pól numeru:"));
    UP_Index_Chars1 = new QSpinBox(PNL_NameRule);
    UP_Index_Chars1->setObjectName("UP_Index_Chars1");
    UP_Index_Chars1->setRange(1, 20);
    rule->addRow(CHK_Index_Chars1, UP_Index_Chars1);
    CHK_IndexCharAfter = MakeCheck(PNL_NameRule, "CHK_IndexCharAfter", tr("Znak po lub przed numerem"));
    EDT_IndexCharAfter = Edit(PNL_NameRule, "EDT_IndexCharAfter", "_");
    rule->addRow(CHK_IndexCharAfter, EDT_IndexCharAfter);
    EDT_Ext = Edit(PNL_NameRule, "EDT_Ext");
    rule->addRow(tr("Rozszerzenie ="), EDT_Ext);
    CHK_SpacesToChar = MakeCheck(PNL_NameRule, "CHK_SpacesToChar", tr("Zamień spacje na znak:"));
    EDT_SpacesToChar = Edit(PNL_NameRule, "EDT_SpacesToChar", "_");
    rule->addRow(CHK_SpacesToChar, EDT_SpacesToChar);
    CHK_PolishCharsTo = MakeCheck(PNL_NameRule, "CHK_PolishCharsTo", tr("Zamień znaki narodowe i specjalne"));
    rule->addRow(CHK_PolishCharsTo);
    EDT_Replace_From = Edit(PNL_NameRule, "EDT_Replace_From");
    EDT_Replace_To = Edit(PNL_NameRule, "EDT_Replace_To");
    rule->addRow(tr("Zamień z:"), EDT_Replace_From);
    rule->addRow(tr("Zamień na:"), EDT_Replace_To);
    layout->addWidget(PNL_NameRule);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName("BTN_OK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("&Anuluj"), this);
    auto* help = new QPushButton(tr("Pomo&c"), this);
    for (QPushButton* b : {ok, cancel, help}) buttons->addWidget(b);
    layout->addLayout(buttons);
    for (QCheckBox* box : {CHK_FolderDest, CHK_NameRule, CHK_Indexing1, CHK_Index_Chars1, CHK_IndexCharAfter, CHK_SpacesToChar})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(RAD_Rule3, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    connect(pick, &QToolButton::clicked, this, [this] {
        foundation::TBrowseFolder picker(this);
        picker.Title = tr("Wybierz folder, do którego chcesz skopiować pliki o zmienionych nazwach.");
        if (!picker.Execute()) return;
        if (!foundation::DirExistsSafe(picker.Directory)) {
            Warn(this, "Folder nie istnieje!");
            return;
        }
        AnsiString folder = picker.Directory;
        if (folder.back() != '/') folder += '/';
        EDT_DestFolder->setText(BulkRenameWizardQ(folder));
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Check()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(60); });
    UpdateEnabled();
}

void TFRM_ChameleonRules::UpdateEnabled() {
    const bool dest = CHK_FolderDest->isChecked();
    EDT_DestFolder->setEnabled(dest);
    CHK_DelFile->setEnabled(dest);
    PNL_NameRule->setVisible(CHK_NameRule->isChecked());
    const bool numbering = CHK_Indexing1->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{CHK_Index1_PreOrPost, SPN_IndexFrom, CHK_Index_Chars1, CHK_IndexCharAfter})
        w->setEnabled(numbering);
    UP_Index_Chars1->setEnabled(numbering && CHK_Index_Chars1->isChecked());
    EDT_IndexCharAfter->setEnabled(numbering && CHK_IndexCharAfter->isChecked());
    EDT_Ext->setEnabled(RAD_Rule3->isChecked());
    EDT_SpacesToChar->setEnabled(CHK_SpacesToChar->isChecked());
    adjustSize();
}

void TFRM_ChameleonRules::LoadRule(const TNameChangeRule& r) {
    LST_FileTypes->setCurrentText(BulkRenameWizardQ(r.FileType));
    CHK_FolderDest->setChecked(r.CopyToFolder);
    EDT_DestFolder->setText(BulkRenameWizardQ(r.DestFolder));
    CHK_DelFile->setChecked(r.DeleteOriginal);
    (r.CaseChange == 1 ? RAD_SmallCaps : r.CaseChange == 2 ? RAD_BigCaps : RAD_NoChange)->setChecked(true);
    CHK_NameRule->setChecked(r.NameRuleEnabled);
    (r.NewExtension.empty() ? RAD_Rule2 : RAD_Rule3)->setChecked(true);
    CHK_Name_Orig1->setChecked(r.KeepOriginalName);
    EDT_Name1->setText(BulkRenameWizardQ(r.ExtraName));
    CHK_Indexing1->setChecked(r.Numbering);
    CHK_Index1_PreOrPost->setChecked(r.NumberBeforeName);
    SPN_IndexFrom->setValue(r.NumberStart);
    CHK_Index_Chars1->setChecked(r.FixedDigits);
    UP_Index_Chars1->setValue(r.DigitCount);
    CHK_IndexCharAfter->setChecked(r.SeparatorEnabled);
    if (r.SeparatorEnabled) EDT_IndexCharAfter->setText(BulkRenameWizardQ(r.Separator));
    EDT_Ext->setText(BulkRenameWizardQ(r.NewExtension));
    CHK_SpacesToChar->setChecked(!r.SpacesReplacement.empty());
    if (!r.SpacesReplacement.empty()) EDT_SpacesToChar->setText(BulkRenameWizardQ(r.SpacesReplacement));
    CHK_PolishCharsTo->setChecked(r.NationalChars);
    EDT_Replace_From->setText(BulkRenameWizardQ(r.ReplaceFrom));
    EDT_Replace_To->setText(BulkRenameWizardQ(r.ReplaceTo));
}

TNameChangeRule TFRM_ChameleonRules::Rule() const {
    TNameChangeRule r;
    r.FileType = BulkRenameWizardA(LST_FileTypes->currentText());
    r.CopyToFolder = CHK_FolderDest->isChecked();
    r.DestFolder = r.CopyToFolder ? BulkRenameWizardA(EDT_DestFolder->text()) : AnsiString();
    r.DeleteOriginal = r.CopyToFolder && CHK_DelFile->isChecked();
    r.CaseChange = RAD_SmallCaps->isChecked() ? 1 : RAD_BigCaps->isChecked() ? 2 : 0;
    r.NameRuleEnabled = CHK_NameRule->isChecked();
    if (!r.NameRuleEnabled) return r;
    r.KeepOriginalName = CHK_Name_Orig1->isChecked();
    r.ExtraName = BulkRenameWizardA(EDT_Name1->text());
    r.Numbering = CHK_Indexing1->isChecked();
    r.NumberStart = SPN_IndexFrom->value();
    if (r.Numbering) {
        r.NumberBeforeName = CHK_Index1_PreOrPost->isChecked();
        r.FixedDigits = CHK_Index_Chars1->isChecked();
        r.DigitCount = r.FixedDigits ? UP_Index_Chars1->value() : 1;
        r.SeparatorEnabled = CHK_IndexCharAfter->isChecked();
        r.Separator = r.SeparatorEnabled ? BulkRenameWizardA(EDT_IndexCharAfter->text()) : AnsiString();
        r.Counter = r.NumberStart;
    }
    r.NewExtension = RAD_Rule3->isChecked() ? BulkRenameWizardA(EDT_Ext->text()) : AnsiString();
    r.SpacesReplacement = CHK_SpacesToChar->isChecked() ? BulkRenameWizardA(EDT_SpacesToChar->text()) : AnsiString();
    r.NationalChars = CHK_PolishCharsTo->isChecked();
    r.ReplaceFrom = BulkRenameWizardA(EDT_Replace_From->text());
    r.ReplaceTo = BulkRenameWizardA(EDT_Replace_To->text());
    return r;
}

bool TFRM_ChameleonRules::Check() {
    if (CHK_DelFile->isChecked() && CHK_DelFile->isEnabled() &&
        foundation::AskQuestionDlg("Uwaga!",
                                   "Uwaga, włącznie opcji \"Usuń skopiowane pliki z oryginalnej lokalizacji\" jest niebezpieczne, "
                                   "bowiem powoduje kasowanie plików. Czy na pewno chcesz kontynuować?",
                                   foundation::kAskYesNo, this) != 1)
        return false;
    const AnsiString type = BulkRenameWizardA(LST_FileTypes->currentText());
    if (!editMode_) {
        if (!existing_.empty() && type == AllFilesType()) {
            Warn(this, "Określono już reguły dla wybranych typów, a zatem nie można utworzyć reguły dla wszystkich. Użyj reguły "
                       "\"Pozostałe\".");
            return false;
        }
        for (const TNameChangeRule& r : existing_)
            if (LST_FileTypes->currentText().compare(BulkRenameWizardQ(r.FileType), Qt::CaseInsensitive) == 0) {
                Warn(this, "Reguła dla plików typu \"" + U(type) + "\" jest już zdefiniowana!");
                return false;
            }
    }
    if (CHK_NameRule->isChecked() && !CHK_Name_Orig1->isChecked() && !CHK_Indexing1->isChecked()) {
        if (EDT_Name1->text().isEmpty()) {
            Warn(this, "Nie określiłeś reguł dla nowych nazw plików!");
            return false;
        }
        Warn(this, "Zgodnie z tą regułą wszystkie pliki zostaną nazwane tak samo, czyli \"" + EDT_Name1->text().toStdString() +
                       "\" + rozszerzenie!\r\n\r\nWłącz numerowanie albo pozwól na dopisywanie oryginalnej nazwy pliku!");
        return false;
    }
    if (RAD_Rule3->isChecked() && !EDT_Ext->text().isEmpty() && !EDT_Ext->text().startsWith('.')) {
        Warn(this, "Nazwa rozszerzenia musi zaczynać się od znaku kropki (.)!");
        EDT_Ext->setFocus();
        return false;
    }
    if (EDT_Replace_From->text().isEmpty() && !EDT_Replace_To->text().isEmpty()) {
        Warn(this, "Tekst poszukiwany nie może być ciągiem pustym! Wypełnij obydwa pola lub wyczyść.");
        EDT_Replace_From->setFocus();
        return false;
    }
    if (CHK_SpacesToChar->isChecked() && EDT_SpacesToChar->text().isEmpty()) {
        Warn(this, "Zaznaczyłeś opcję zamiany spacji na znaki, ale nie podałeś na jakie znaki!");
        EDT_SpacesToChar->setFocus();
        return false;
    }
    return true;
}

// ---- the wizard

TFRM_Chameleon::TFRM_Chameleon(QWidget* parent) : QDialog(parent) {
    setObjectName("TFRM_Chameleon");
    setWindowTitle(tr("Automatyczna zmiana nazw wielu plików na raz"));
    resize(720, 480);
    auto* layout = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    layout->addWidget(Pages, 1);
    auto list = [](QWidget* parent, const char* name, const QStringList& columns) {
        auto* l = new QTreeWidget(parent);
        l->setObjectName(name);
        l->setHeaderLabels(columns);
        l->setRootIsDecorated(false);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return l;
    };
    auto button = [](QWidget* parent, const char* name, const QString& text) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(name);
        return b;
    };
    // 1 welcome
    auto* welcome = new QWidget;
    auto* w = new QVBoxLayout(welcome);
    for (const QString& text :
         {tr("Witaj w narzędziu do hurtowej zmiany nazw wielu plików w jednym przebiegu. Dzięki temu programowi możesz szybko "
             "zmienić nazwy plików z różnych folderów, stosując różne reguły w zależności od typu (rozszerzenia) pliku."),
          tr("Każda zdefiniowana reguła umożliwia skopiowanie plików, które jej podlegały do wybranych katalogów. Dzięki temu "
             "zmiana nazw tysięcy plików wg ustalonych reguł ogranicza się do kilku kliknięć. Zapraszamy!"),
          tr("Aby kontynuować kliknij przycisk DALEJ")}) {
        auto* label = new QLabel(text, welcome);
        label->setWordWrap(true);
        w->addWidget(label);
    }
    w->addStretch();
    Pages->addWidget(welcome);
    // 2 folders
    auto* folders = new QWidget;
    auto* f = new QGridLayout(folders);
    LST_Folders = list(folders, "LST_Folders", {tr("Foldery")});
    f->addWidget(LST_Folders, 0, 0, 4, 1);
    QPushButton* addFolder = button(folders, "BTN_Add_Folder", tr("Dodaj"));
    QPushButton* delFolder = button(folders, "BTN_Folder_Del", tr("Usuń"));
    QPushButton* clearFolders = button(folders, "BTN_Folder_Clear", tr("Usuń wszystkie"));
    f->addWidget(addFolder, 0, 1);
    f->addWidget(delFolder, 1, 1);
    f->addWidget(clearFolders, 2, 1);
    CHK_Recurse = MakeCheck(folders, "CHK_Recurse", tr("Uwzględnij podfoldery"));
    f->addWidget(CHK_Recurse, 4, 0);
    Pages->addWidget(folders);
    // 3 files
    auto* files = new QWidget;
    auto* fl = new QGridLayout(files);
    LST_Files = list(files, "LST_Files", {tr("Nazwa pliku"), tr("Typ"), tr("Data"), tr("Pełna ścieżka")});
    LST_Files->setSortingEnabled(true);
    fl->addWidget(LST_Files, 0, 0, 4, 1);
    QPushButton* delFile = button(files, "BTN_File_Del", tr("Usuń"));
    QPushButton* addFile = button(files, "BTN_File_Add", tr("Dodaj"));
    QPushButton* clearFiles = button(files, "BTN_File_Clear", tr("Usuń wszystkie"));
    fl->addWidget(addFile, 0, 1);
    fl->addWidget(delFile, 1, 1);
    fl->addWidget(clearFiles, 2, 1);
    LBL_Files_Count = new QLabel(files);
    fl->addWidget(LBL_Files_Count, 4, 0);
    Pages->addWidget(files);
    // 4 rules
    auto* rules = new QWidget;
    auto* rl = new QGridLayout(rules);
    LST_Rules = list(rules, "LST_Rules", {tr("Typ pliku")});
    LST_Rules->setSelectionMode(QAbstractItemView::SingleSelection);
    rl->addWidget(LST_Rules, 0, 0, 5, 1);
    QPushButton* addRule = button(rules, "BTN_AddRule", tr("Dodaj"));
    QPushButton* editRule = button(rules, "EDT_EditRule", tr("Edytuj"));
    QPushButton* delRule = button(rules, "BTN_DelRule", tr("Usuń"));
    QPushButton* clearRules = button(rules, "BTN_ClearRules", tr("Usuń wszystkie"));
    rl->addWidget(addRule, 0, 1);
    rl->addWidget(editRule, 1, 1);
    rl->addWidget(delRule, 2, 1);
    rl->addWidget(clearRules, 3, 1);
    Pages->addWidget(rules);
    // 5 plan
    auto* plan = new QWidget;
    auto* pl = new QGridLayout(plan);
    LST_Convert = list(plan, "LST_Convert", {tr("Oryginalny plik"), tr("Po konwersji"), tr("Usuń"), tr("Oryginalna nazwa"), tr("Nowa nazwa")});
    pl->addWidget(LST_Convert, 0, 0, 3, 1);
    QPushButton* delPlan = button(plan, "BTN_DEL_Convert", tr("Usuń"));
    pl->addWidget(delPlan, 0, 1);
    QPushButton* txtReport = button(plan, "BTN_TXT_Report", tr("Raport w TXT"));
    QPushButton* htmlReport = button(plan, "BTN_HTML_Report", tr("Raport w HTML"));
    pl->addWidget(txtReport, 1, 1);
    pl->addWidget(htmlReport, 2, 1, Qt::AlignTop);
    connect(txtReport, &QPushButton::clicked, this, [this] { WriteReport(false); });
    connect(htmlReport, &QPushButton::clicked, this, [this] { WriteReport(true); });
    LBL_ConvertCount = new QLabel(plan);
    pl->addWidget(LBL_ConvertCount, 3, 0);
    Pages->addWidget(plan);

    auto* nav = new QHBoxLayout;
    BTN_Prev = button(this, "BTN_Prev", tr("&Wstecz"));
    BTN_Next = button(this, "BTN_Next", tr("&Dalej"));
    BTN_End = button(this, "BTN_End", tr("&Zakończ"));
    BTN_Cancel = button(this, "BTN_Cancel", tr("&Anuluj"));
    QPushButton* help = button(this, "BTN_Help", tr("Pomo&c"));
    nav->addStretch();
    for (QPushButton* b : {BTN_Prev, BTN_Next, BTN_End, BTN_Cancel, help}) nav->addWidget(b);
    layout->addLayout(nav);

    connect(BTN_Next, &QPushButton::clicked, this, [this] { Next(); });
    connect(BTN_Prev, &QPushButton::clicked, this, [this] {
        Pages->setCurrentIndex(std::max(0, Pages->currentIndex() - 1));
        SetUpPage();
    });
    connect(BTN_End, &QPushButton::clicked, this, [this] { CarryOut(); });
    connect(BTN_Cancel, &QPushButton::clicked, this, [this] {
        if (Pages->currentIndex() == 0 ||
            foundation::AskQuestionDlg("", "Czy na pewno chcesz anulować pracę programu?", foundation::kAskYesNo, this) == 1)
            reject();
    });
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(50); });
    connect(addFolder, &QPushButton::clicked, this, [this] {
        foundation::TBrowseFolder picker(this);
        picker.Title = tr("Wybierz folder, w którym znajdują się pliki przeznaczone do konwersji nazw.");
        if (const TProject* p = ActiveProject()) picker.Directory = p->RootDir;
        if (picker.Execute()) AddFolder(picker.Directory);
    });
    connect(delFolder, &QPushButton::clicked, this, [this] { delete LST_Folders->currentItem(); });
    connect(clearFolders, &QPushButton::clicked, this, [this] {
        if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć wszystkie zdefiniowane foldery?", foundation::kAskYesNo, this) == 1)
            LST_Folders->clear();
    });
    auto count = [this] { LBL_Files_Count->setText(" " + tr("Wszystkich plików: %1").arg(LST_Files->topLevelItemCount())); };
    connect(delFile, &QPushButton::clicked, this, [this, count] {
        qDeleteAll(LST_Files->selectedItems());
        count();
    });
    connect(clearFiles, &QPushButton::clicked, this, [this, count] {
        if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć wszystkie pliki przeznaczone do konwersji?",
                                       foundation::kAskYesNo, this) == 1)
            LST_Files->clear();
        count();
    });
    connect(addFile, &QPushButton::clicked, this, [this, count] {
        const AnsiString start = LST_Folders->topLevelItemCount() ? BulkRenameWizardA(LST_Folders->topLevelItem(0)->text(0)) : AnsiString();
        const AnsiString file = foundation::ExecuteOpenDialog(start, "Wszystkie pliki|*", "Wybierz pliki", this);
        if (file.empty()) return;
        for (int i = 0; i < LST_Files->topLevelItemCount(); ++i)
            if (BulkRenameWizardA(LST_Files->topLevelItem(i)->text(3)) == file) {
                Warn(this, "Wybrany plik jest już na liście!");
                LST_Files->setCurrentItem(LST_Files->topLevelItem(i));
                return;
            }
        const QFileInfo info(QString::fromStdString(platform::AnsiToNativePath(file)));
        new QTreeWidgetItem(LST_Files, {BulkRenameWizardQ(file.substr(file.rfind('/') + 1)), BulkRenameWizardQ(Ext(file)),
                                        QLocale::system().toString(info.lastModified(), QLocale::ShortFormat), BulkRenameWizardQ(file)});
        count();
    });
    connect(addRule, &QPushButton::clicked, this, [this] { AddRule(); });
    connect(editRule, &QPushButton::clicked, this, [this] { EditRule(); });
    connect(delRule, &QPushButton::clicked, this, [this] {
        const int row = LST_Rules->indexOfTopLevelItem(LST_Rules->currentItem());
        if (row < 0) return;
        Rules.erase(Rules.begin() + row);
        delete LST_Rules->currentItem();
    });
    connect(clearRules, &QPushButton::clicked, this, [this] {
        if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć wszystkie utworzone reguły konwersji?", foundation::kAskYesNo,
                                       this) != 1)
            return;
        Rules.clear();
        LST_Rules->clear();
    });
    connect(delPlan, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* item = LST_Convert->currentItem();
        if (!item) return;
        Plan.erase(Plan.begin() + LST_Convert->indexOfTopLevelItem(item));
        delete item;
    });
    SetUpPage();
}

bool TFRM_Chameleon::WriteReport(bool html) {
    AnsiString path;
    if (!foundation::ExecuteSaveAsDialog(html ? "Raport w HTML" : "Raport w TXT",
                                         html ? "Pliki HTML|*.html" : "Plik tekstowy (*.txt)|*.txt", html ? ".html" : ".txt", path,
                                         this))
        return false;
    TRenameReportInfo info;
    info.date = platform::QStringToAnsi(QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    info.program = "Vorlan V6 (" + foundation::GetVersionText() + ")";
    info.address = app::MakerPageUrl("page");
    try {
        foundation::WriteWholeFile(BuildRenameReport(Plan, html, info), path);
    } catch (const std::exception&) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Wystąpił błąd podczas próby zapisania raportu!", this);
        return false;
    }
    if (OpenReport)
        OpenReport(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(platform::AnsiToQStringDecodingRefs(path)));
    return true;
}

void TFRM_Chameleon::AddFolder(const AnsiString& folder) {
    if (!foundation::DirExistsSafe(folder)) {
        Warn(this, "Folder nie istnieje!");
        return;
    }
    for (int i = 0; i < LST_Folders->topLevelItemCount(); ++i)
        if (BulkRenameWizardA(LST_Folders->topLevelItem(i)->text(0)) == folder) {
            Warn(this, "Wybrany folder jest już na liście!");
            LST_Folders->setCurrentItem(LST_Folders->topLevelItem(i));
            return;
        }
    new QTreeWidgetItem(LST_Folders, {BulkRenameWizardQ(folder)});
}

void TFRM_Chameleon::FillFileList() {
    namespace fs = std::filesystem;
    LST_Files->setSortingEnabled(false);
    LST_Files->clear();
    for (int i = 0; i < LST_Folders->topLevelItemCount(); ++i) {
        const AnsiString folder = BulkRenameWizardA(LST_Folders->topLevelItem(i)->text(0));
        if (!foundation::DirExistsSafe(folder)) {
            Warn(this, "Folder \"" + U(folder) + "\" nie istnieje!");
            break;
        }
        std::error_code ec;
        std::vector<fs::path> found;
        const fs::path root(platform::AnsiToNativePath(folder));
        if (CHK_Recurse->isChecked()) {
            for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
                 it.increment(ec)) {
                const std::string name = it->path().filename().string();
                if (!name.empty() && name[0] == '.') {
                    if (it->is_directory(ec)) it.disable_recursion_pending();
                    continue;
                }
                if (it->is_regular_file(ec) && !it->is_symlink(ec)) found.push_back(it->path());
            }
        } else {
            for (fs::directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
                 it.increment(ec)) {
                const std::string name = it->path().filename().string();
                if (!name.empty() && name[0] != '.' && it->is_regular_file(ec) && !it->is_symlink(ec)) found.push_back(it->path());
            }
        }
        for (const fs::path& p : found) {
            const AnsiString path = platform::NativeToAnsiPath(p.string());
            const QFileInfo info(QString::fromStdString(p.string()));
            new QTreeWidgetItem(LST_Files, {BulkRenameWizardQ(path.substr(path.rfind('/') + 1)), BulkRenameWizardQ(Ext(path)),
                                            QLocale::system().toString(info.lastModified(), QLocale::ShortFormat), BulkRenameWizardQ(path)});
        }
    }
    LBL_Files_Count->setText(" " + tr("Wszystkich plików: %1").arg(LST_Files->topLevelItemCount()));
}

std::vector<AnsiString> TFRM_Chameleon::FileTypes() const {
    std::vector<AnsiString> types;
    for (int i = 0; i < LST_Files->topLevelItemCount(); ++i) types.push_back(BulkRenameWizardA(LST_Files->topLevelItem(i)->text(1).toLower()));
    return types;
}

void TFRM_Chameleon::AddRule() {
    for (const TNameChangeRule& r : Rules)
        if (r.FileType == AllFilesType()) {
            Warn(this, "Nie można dodać reguły, ponieważ określono jedną regułę dla wszystkich plików!");
            return;
        }
    TFRM_ChameleonRules dialog(FileTypes(), Rules, false, this);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    Rules.push_back(dialog.Rule());
    new QTreeWidgetItem(LST_Rules, {BulkRenameWizardQ(Rules.back().FileType)});
}

void TFRM_Chameleon::EditRule() {
    const int row = LST_Rules->indexOfTopLevelItem(LST_Rules->currentItem());
    if (row < 0) return;
    TFRM_ChameleonRules dialog(FileTypes(), Rules, true, this);
    dialog.LoadRule(Rules[static_cast<size_t>(row)]);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    Rules[static_cast<size_t>(row)] = dialog.Rule();
    LST_Rules->currentItem()->setText(0, BulkRenameWizardQ(Rules[static_cast<size_t>(row)].FileType));
}

void TFRM_Chameleon::BuildPlan() {
    std::vector<AnsiString> files;
    for (int i = 0; i < LST_Files->topLevelItemCount(); ++i) files.push_back(BulkRenameWizardA(LST_Files->topLevelItem(i)->text(3)));
    Plan = BuildRenamePlan(Rules, files);
    LST_Convert->clear();
    for (const TRenamePlanRow& r : Plan)
        new QTreeWidgetItem(LST_Convert, {BulkRenameWizardQ(r.From), BulkRenameWizardQ(r.To), r.Delete ? "*" : "", BulkRenameWizardQ(r.From.substr(r.From.rfind('/') + 1)),
                                          BulkRenameWizardQ(r.To.substr(r.To.rfind('/') + 1))});
    LBL_ConvertCount->setText(" " + tr("Wszystkich plików: %1").arg(Plan.size()));
}

bool TFRM_Chameleon::CarryOut() {
    if (Plan.empty()) return false;
    const std::vector<AnsiString> collisions = FindPlanCollisions(Plan);
    if (!collisions.empty()) {
        AnsiString list;
        for (size_t i = 0; i < collisions.size() && i < 20; ++i) list += "\r\n" + collisions[i];
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                   "Nowe nazwy niektórych plików pokrywają się ze sobą albo z istniejącymi plikami. Żaden plik nie "
                                   "został zmieniony:" + U(list),
                                   this);
        return false;
    }
    if (foundation::AskQuestionDlg("", "Powinieneś upewnić się, że na pewno wiesz co robisz!\r\n\r\nKontynuować?",
                                   foundation::kAskYesNo, this) != 1)
        return false;
    setCursor(Qt::WaitCursor);
    const std::vector<TRenameFailure> failures = ExecuteRenamePlan(Plan);
    std::vector<TRenamePlanRow> done;
    for (const TRenamePlanRow& r : Plan)
        if (std::none_of(failures.begin(), failures.end(), [&](const TRenameFailure& f) { return f.row.From == r.From; }))
            done.push_back(r);
    // The links of the active project's pages follow the files renamed inside it.
    if (const TProject* p = ActiveProject()) {
        const bool inside = std::any_of(done.begin(), done.end(),
                                        [&](const TRenamePlanRow& r) { return IsFileInProject(ProjectList(), p->Name, r.From); });
        if (inside) UpdateLinksAfterRename(ProjectList(), p->Name, done);
    }
    unsetCursor();
    std::string question;
    if (!failures.empty()) {
        std::string reasons;
        for (size_t i = 0; i < failures.size() && i < 10; ++i)
            reasons += "\r\n" + U(failures[i].row.From) + ": " + failures[i].reason;
        question = "Konwersja zakończona, ale wystąpiły błedy konwersji!" + reasons + "\r\n\r\nCzy chcesz zacząć od początku?";
    } else {
        question = "Konwersja przeprowadzona pomyślnie!\r\nCzy chcesz zacząć od początku?";
    }
    if (foundation::AskQuestionDlg("", question, foundation::kAskYesNo, this) == 1) {
        Pages->setCurrentIndex(0);
        SetUpPage();
    } else {
        accept();
    }
    return failures.empty();
}

void TFRM_Chameleon::SetUpPage() {
    const int page = Pages->currentIndex();
    BTN_Prev->setEnabled(page > 0);
    BTN_Next->setEnabled(page < 4);
    BTN_End->setEnabled(page == 4);
    if (page == 2) FillFileList();
    if (page == 4) BuildPlan();
}

void TFRM_Chameleon::Next() {
    const int page = Pages->currentIndex();
    if (page == 1 && LST_Folders->topLevelItemCount() == 0) {
        Inform(this, "Aby kontunuować, wybierz przynajmniej jeden folder!");
        return;
    }
    if (page == 2 && LST_Files->topLevelItemCount() == 0) {
        Inform(this, "Aby kontunuować, musisz utworzyć listę plików do konwersji!");
        return;
    }
    if (page == 3 && Rules.empty()) {
        Inform(this, "Aby kontunuować, musisz utworzyć przynajmniej jedną regułę konwersji nazw!");
        return;
    }
    if (page >= 4) return;
    Pages->setCurrentIndex(page + 1);
    SetUpPage();
    if (page == 2 && Rules.empty()) AddRule();
}

} // namespace projects::ui
