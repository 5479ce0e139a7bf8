// The language data editors' item dialogs: TFRM_CssDefEditor_PropSelect, TFRM_PHP_Editor_Function, TFRM_ScriptDefEditor_Global/_Type/_Property/_Root.
#include "settings/ui/language_data_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/ui/form_look.h"
#include "foundation/ui/task_dialog.h"
#include "language/css_data.h"
#include "language/tag_data_factory.h"
#include "settings/definition_editing.h"
#include "settings/definition_names.h"
#include "settings/ui/definition_editor_widgets.h"
#include "settings/ui/settings_pages.h"

namespace settings::ui {

namespace {

// OK (validated by `ok`), Cancel and Help at the bottom of a dialog.
void DialogButtons(QDialog* dialog, QLayout* layout, int helpTopic, std::function<bool()> ok) {
    layout->addWidget(EditorDialogButtons(dialog, helpTopic, [dialog, ok] {
        if (ok()) dialog->accept();
    }));
}

constexpr std::initializer_list<const char*> kTypeNames = {"Array", "Boolean", "Date", "Function", "Number", "Object", "String"};

QRadioButton* Radio(QWidget* parent, const char* name, const char* caption) {
    auto* r = new QRadioButton(Q(caption), parent);
    r->setObjectName(name);
    return r;
}

// What the global and the member dialogs share: the name, method or property, the result
// type (with `typeOfItem` also an array's item type), the arguments (off for a property),
// the description and the supported versions; the controls are named after `kind`.
struct TScriptItemControls {
    QLineEdit*& name;
    QRadioButton *&method, *&property;
    QComboBox*& type;
    QLineEdit *&args, *&description, *&support;
};

QGridLayout* ScriptItemForm(QDialog* dialog, const char* kind, const TScriptItemControls& c, QComboBox** typeOfItem = nullptr) {
    const auto name = [kind](const char* prefix, const char* field) { return std::string(prefix) + "_" + kind + "_" + field; };
    auto* g = new QGridLayout;
    int row = 0;
    g->addWidget(new QLabel(Q("Nazwa własności:"), dialog), row, 0);
    c.name = EditorLineEdit(dialog, name("EDT", "Name").c_str());
    g->addWidget(c.name, row++, 1);
    c.method = Radio(dialog, name("RAD", "Kind_Method").c_str(), "metoda");
    c.property = Radio(dialog, name("RAD", "Kind_Property").c_str(), "właściwość");
    c.method->setChecked(true);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(c.method);
    kinds->addWidget(c.property);
    g->addLayout(kinds, row++, 1);
    g->addWidget(new QLabel(Q("Typ rezultatu:"), dialog), row, 0);
    c.type = EditorEditableList(dialog, name("EDT", "Type").c_str(), kTypeNames);
    g->addWidget(c.type, row++, 1);
    if (typeOfItem) {
        g->addWidget(new QLabel(Q("Typ rezultatu tablicy:"), dialog), row, 0);
        *typeOfItem = EditorEditableList(dialog, name("EDT", "TypeOfItem").c_str(), kTypeNames);
        g->addWidget(*typeOfItem, row++, 1);
    }
    auto* argsLabel = new QLabel(Q("Argumenty:"), dialog);
    g->addWidget(argsLabel, row, 0);
    c.args = EditorLineEdit(dialog, name("EDT", "Args").c_str());
    g->addWidget(c.args, row++, 1);
    g->addWidget(new QLabel(Q("Opis:"), dialog), row, 0);
    c.description = EditorLineEdit(dialog, name("EDT", "Description").c_str());
    g->addWidget(c.description, row++, 1);
    g->addWidget(new QLabel(Q("Wsparcie w wersjach języka:"), dialog), row, 0);
    c.support = EditorLineEdit(dialog, name("EDT", "Support").c_str());
    g->addWidget(c.support, row, 1);
    QObject::connect(c.method, &QRadioButton::toggled, dialog, [args = c.args, argsLabel](bool on) {
        args->setEnabled(on);
        argsLabel->setEnabled(on);
    });
    return g;
}

} // namespace

// ==== CSS

TFRM_CssDefEditor_PropSelect::TFRM_CssDefEditor_PropSelect(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_CssDefEditor_PropSelect");
    setWindowTitle(Q("Dodaj własność do listy..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q("Wybierz własność:"), this));
    LST_Properties = new QTreeWidget(this);
    LST_Properties->setObjectName("LST_Properties");
    LST_Properties->setHeaderHidden(true);
    LST_Properties->setRootIsDecorated(false);
    layout->addWidget(LST_Properties);
    if (language::TCSSData* data = language::TagDataFactory().GetCSSData()) {
        std::vector<AnsiString> names;
        data->GetPropertyNames(names);
        for (const AnsiString& n : names) new QTreeWidgetItem(LST_Properties, {AnsiQ(n)});
    }
    DialogButtons(this, layout, 130, [this] { return Przycisk_OKClick(); });
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

bool TFRM_CssDefEditor_PropSelect::Przycisk_OKClick() {
    if (LST_Properties->currentItem()) return true;
    foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Musisz wybrać własność CSS z listy!", this);
    return false;
}

AnsiString TFRM_CssDefEditor_PropSelect::GetSelectedProperty() const {
    return LST_Properties->currentItem() ? QAnsi(LST_Properties->currentItem()->text(0)) : AnsiString();
}

// ==== PHP

TFRM_PHP_Editor_Function::TFRM_PHP_Editor_Function(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_PHP_Editor_Function");
    setWindowTitle(Q("Funkcja PHP"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Q("Nazwa funkcji:"), this), 0, 0);
    EDT_Function_Name = EditorLineEdit(this, "EDT_Function_Name");
    grid->addWidget(EDT_Function_Name, 0, 1);
    grid->addWidget(new QLabel(Q("Typ rezultatu:"), this), 1, 0);
    EDT_Function_Result = EditorEditableList(this, "EDT_Function_Result", {"void", "string", "int", "float", "bool", "array", "object", "mixed"});
    grid->addWidget(EDT_Function_Result, 1, 1);
    grid->addWidget(new QLabel(Q("Argumenty:"), this), 2, 0);
    EDT_Function_Args = EditorLineEdit(this, "EDT_Function_Args");
    grid->addWidget(EDT_Function_Args, 2, 1);
    grid->addWidget(new QLabel(Q("Wspierana w wersjach PHP:"), this), 3, 0);
    EDT_Function_Support = EditorLineEdit(this, "EDT_Function_Support");
    grid->addWidget(EDT_Function_Support, 3, 1);
    layout->addLayout(grid);
    DialogButtons(this, layout, 820, [this] { return Przycisk_OKClick(); });
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(520, height());
}

void TFRM_PHP_Editor_Function::SetFunctionName(const AnsiString& name) { EDT_Function_Name->setText(AnsiQ(name)); }
AnsiString TFRM_PHP_Editor_Function::GetFunctionName() const { return QAnsi(EDT_Function_Name->text()); }

void TFRM_PHP_Editor_Function::SetFunctionInfo(const language::TPhpDataFunctionInfo& info) {
    EDT_Function_Args->setText(AnsiQ(info.Arguments));
    EDT_Function_Result->setCurrentText(AnsiQ(info.ReturnType));
    EDT_Function_Support->setText(AnsiQ(info.Description));
}

language::TPhpDataFunctionInfo TFRM_PHP_Editor_Function::GetFunctionInfo() const {
    language::TPhpDataFunctionInfo info;
    info.Arguments = TrimText(QAnsi(EDT_Function_Args->text()));
    info.ReturnType = TrimText(QAnsi(EDT_Function_Result->currentText()));
    info.Description = TrimText(QAnsi(EDT_Function_Support->text()));
    return info;
}

bool TFRM_PHP_Editor_Function::Przycisk_OKClick() {
    if (TrimText(GetFunctionName()).empty()) {
        Refuse(this, "Musisz podać nazwę funkcji!");
        return false;
    }
    if (TrimText(QAnsi(EDT_Function_Result->currentText())).empty()) {
        Refuse(this,
               "Musisz podać typ rezultatu zwracanego przez funkcję!\r\n\r\nJeżeli funkcja nie zwraca żadnej wartości, wybierz "
               "\"void\".");
        return false;
    }
    // "#" separates the fields of the stored line: it cannot stand in them.
    const language::TPhpDataFunctionInfo info = GetFunctionInfo();
    if (info.ReturnType.find('#') != AnsiString::npos || info.Arguments.find('#') != AnsiString::npos) {
        Refuse(this, "Typ rezultatu i argumenty nie mogą zawierać znaku \"#\"!");
        return false;
    }
    return true;
}

// ==== scripts

TFRM_ScriptDefEditor_Global::TFRM_ScriptDefEditor_Global(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_ScriptDefEditor_Global");
    setWindowTitle(Q("Element języka skryptowego"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ScriptItemForm(this, "Global",
                                     {EDT_Global_Name, RAD_Global_Kind_Method, RAD_Global_Kind_Property, EDT_Global_Type,
                                      EDT_Global_Args, EDT_Global_Description, EDT_Global_Support}));
    DialogButtons(this, layout, 940, [this] { return Przycisk_OKClick(); });
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(520, height());
}

void TFRM_ScriptDefEditor_Global::SetGlobalName(const AnsiString& name) { EDT_Global_Name->setText(AnsiQ(name)); }
AnsiString TFRM_ScriptDefEditor_Global::GetGlobalName() const { return TrimText(QAnsi(EDT_Global_Name->text())); }

void TFRM_ScriptDefEditor_Global::SetGlobalInfo(const language::TScriptDataGlobalInfo& info) {
    (info.Kind == 0 ? RAD_Global_Kind_Method : RAD_Global_Kind_Property)->setChecked(true);
    EDT_Global_Type->setCurrentText(AnsiQ(info.Type));
    EDT_Global_Args->setText(AnsiQ(info.Arguments));
    EDT_Global_Description->setText(AnsiQ(info.Description));
    EDT_Global_Support->setText(AnsiQ(info.Support));
}

language::TScriptDataGlobalInfo TFRM_ScriptDefEditor_Global::GetGlobalInfo() const {
    language::TScriptDataGlobalInfo info;
    info.Kind = RAD_Global_Kind_Method->isChecked() ? 0 : 1;
    info.Type = TrimText(QAnsi(EDT_Global_Type->currentText()));
    info.Arguments = TrimText(QAnsi(EDT_Global_Args->text()));
    info.Description = TrimText(QAnsi(EDT_Global_Description->text()));
    info.Support = TrimText(QAnsi(EDT_Global_Support->text()));
    return info;
}

bool TFRM_ScriptDefEditor_Global::Przycisk_OKClick() {
    if (!GetGlobalName().empty()) return true;
    Refuse(this, "Musisz podać nazwę funkcji!");
    return false;
}

TFRM_ScriptDefEditor_Type::TFRM_ScriptDefEditor_Type(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_ScriptDefEditor_Type");
    setWindowTitle(Q("Właściwości typu obiektowego"));
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(Q("Nazwa typu:"), this), 0, 0);
    EDT_Type_Name = EditorLineEdit(this, "EDT_Type_Name");
    g->addWidget(EDT_Type_Name, 0, 1);
    g->addWidget(new QLabel(Q("Opis:"), this), 1, 0);
    EDT_Type_Description = EditorLineEdit(this, "EDT_Type_Description");
    g->addWidget(EDT_Type_Description, 1, 1);
    g->addWidget(new QLabel(Q("Wsparcie w wersjach języka:"), this), 2, 0, Qt::AlignTop);
    EDT_Type_Support = new QPlainTextEdit(this);
    EDT_Type_Support->setObjectName("EDT_Type_Support");
    g->addWidget(EDT_Type_Support, 2, 1);
    layout->addLayout(g);
    DialogButtons(this, layout, 970, [this] { return Przycisk_OKClick(); });
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

void TFRM_ScriptDefEditor_Type::SetTypeName(const AnsiString& name) { EDT_Type_Name->setText(AnsiQ(name)); }
AnsiString TFRM_ScriptDefEditor_Type::GetTypeName() const { return TrimText(QAnsi(EDT_Type_Name->text())); }
void TFRM_ScriptDefEditor_Type::SetTypeNameEditable(bool editable) { EDT_Type_Name->setReadOnly(!editable); }

void TFRM_ScriptDefEditor_Type::SetTypeInfo(const language::TScriptObjectTypeInfo& info) {
    EDT_Type_Description->setText(AnsiQ(info.Description));
    EDT_Type_Support->setPlainText(AnsiQ(info.Support));
}

language::TScriptObjectTypeInfo TFRM_ScriptDefEditor_Type::GetTypeInfo() const {
    language::TScriptObjectTypeInfo info;
    info.Description = TrimText(QAnsi(EDT_Type_Description->text()));
    info.Support = TrimText(QAnsi(EDT_Type_Support->toPlainText().replace('\n', "\r\n")));
    return info;
}

bool TFRM_ScriptDefEditor_Type::Przycisk_OKClick() {
    if (!GetTypeName().empty()) return true;
    Refuse(this, "Wprowadź nazwę typu!");
    return false;
}

TFRM_ScriptDefEditor_Property::TFRM_ScriptDefEditor_Property(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_ScriptDefEditor_Property");
    setWindowTitle(Q("Właściwość lub metoda"));
    auto* layout = new QVBoxLayout(this);
    QGridLayout* g = ScriptItemForm(this, "Property",
                                    {EDT_Property_Name, RAD_Property_Kind_Method, RAD_Property_Kind_Property, EDT_Property_Type,
                                     EDT_Property_Args, EDT_Property_Description, EDT_Property_Support},
                                    &EDT_Property_TypeOfItem);
    CHK_Property_Internal = new QCheckBox(Q("do użytku wewnętrznego"), this);
    CHK_Property_Internal->setObjectName("CHK_Property_Internal");
    CHK_Property_Deprecated = new QCheckBox(Q("deprecated"), this);
    CHK_Property_Deprecated->setObjectName("CHK_Property_Deprecated");
    CHK_Property_Static = new QCheckBox(Q("statyczny"), this);
    CHK_Property_Static->setObjectName("CHK_Property_Static");
    auto* flags = new QHBoxLayout;
    for (QCheckBox* c : {CHK_Property_Internal, CHK_Property_Deprecated, CHK_Property_Static}) flags->addWidget(c);
    g->addLayout(flags, g->rowCount(), 1);
    layout->addLayout(g);
    DialogButtons(this, layout, 950, [this] { return Przycisk_OKClick(); });
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(560, height());
}

void TFRM_ScriptDefEditor_Property::SetMemberName(const AnsiString& name) { EDT_Property_Name->setText(AnsiQ(name)); }
AnsiString TFRM_ScriptDefEditor_Property::GetMemberName() const { return TrimText(QAnsi(EDT_Property_Name->text())); }

void TFRM_ScriptDefEditor_Property::SetMemberInfo(const language::TScriptObjectPropertyInfo& info) {
    (info.Kind == 1 ? RAD_Property_Kind_Method : RAD_Property_Kind_Property)->setChecked(true);
    EDT_Property_Type->setCurrentText(AnsiQ(info.Type));
    EDT_Property_TypeOfItem->setCurrentText(AnsiQ(info.TypeOfItem));
    EDT_Property_Args->setText(AnsiQ(info.Arguments));
    EDT_Property_Description->setText(AnsiQ(info.Description));
    EDT_Property_Support->setText(AnsiQ(VersionLinesToCommas(info.Support)));
    CHK_Property_Internal->setChecked(info.Internal);
    CHK_Property_Deprecated->setChecked(info.Deprecated);
    CHK_Property_Static->setChecked(info.Static);
}

language::TScriptObjectPropertyInfo TFRM_ScriptDefEditor_Property::GetMemberInfo() const {
    language::TScriptObjectPropertyInfo info;
    info.Kind = RAD_Property_Kind_Method->isChecked() ? 1 : 0;
    info.Type = TrimText(QAnsi(EDT_Property_Type->currentText()));
    info.TypeOfItem = TrimText(QAnsi(EDT_Property_TypeOfItem->currentText()));
    info.Arguments = TrimText(QAnsi(EDT_Property_Args->text()));
    info.Description = TrimText(QAnsi(EDT_Property_Description->text()));
    info.Support = VersionCommasToLines(TrimText(QAnsi(EDT_Property_Support->text())));
    info.Internal = CHK_Property_Internal->isChecked();
    info.Deprecated = CHK_Property_Deprecated->isChecked();
    info.Static = CHK_Property_Static->isChecked();
    return info;
}

bool TFRM_ScriptDefEditor_Property::Przycisk_OKClick() {
    if (!GetMemberName().empty()) return true;
    Refuse(this, "Musisz wpisać nazwę własności!");
    return false;
}

TFRM_ScriptDefEditor_Root::TFRM_ScriptDefEditor_Root(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_ScriptDefEditor_Root");
    setWindowTitle(Q("Globalne obiekty i typy"));
    auto* layout = new QVBoxLayout(this);
    BTN_Root_Add = EditorButton(this, "BTN_Root_Add", "Dodaj");
    BTN_Root_Del = EditorButton(this, "BTN_Root_Del", "Usuń");
    layout->addLayout(EditorButtonBar({BTN_Root_Add, BTN_Root_Del}));
    LST_Root = new QTreeWidget(this);
    LST_Root->setObjectName("LST_Root");
    LST_Root->setHeaderLabels({Q("Nazwa obiektu"), Q("Typ")});
    LST_Root->setRootIsDecorated(false);
    layout->addWidget(LST_Root);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(Q("Nazwa obiektu:"), this), 0, 0);
    EDT_Root_Name = EditorLineEdit(this, "EDT_Root_Name");
    g->addWidget(EDT_Root_Name, 0, 1);
    g->addWidget(new QLabel(Q("Typ:"), this), 1, 0);
    EDT_Root_Type = new QComboBox(this);
    EDT_Root_Type->setObjectName("EDT_Root_Type");
    EDT_Root_Type->setEditable(true);
    g->addWidget(EDT_Root_Type, 1, 1);
    layout->addLayout(g);
    BTN_Root_Del->setEnabled(false);
    connect(LST_Root, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        filling_ = true;
        EDT_Root_Name->setText(item ? item->text(0) : QString());
        EDT_Root_Type->setCurrentText(item ? item->text(1) : QString());
        filling_ = false;
        BTN_Root_Del->setEnabled(item != nullptr);
    });
    connect(EDT_Root_Name, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (QTreeWidgetItem* item = LST_Root->currentItem(); item && !filling_) item->setText(0, t);
    });
    connect(EDT_Root_Type, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (QTreeWidgetItem* item = LST_Root->currentItem(); item && !filling_) item->setText(1, t);
    });
    connect(BTN_Root_Add, &QPushButton::clicked, this, [this] { BTN_Root_AddClick(); });
    connect(BTN_Root_Del, &QPushButton::clicked, this, [this] { BTN_Root_DelClick(); });
    DialogButtons(this, layout, 960, [this] { return Przycisk_OKClick(); });
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(520, 480);
}

void TFRM_ScriptDefEditor_Root::SetRootRows(const std::vector<AnsiString>& rows) {
    LST_Root->clear();
    AddNameValueRows(LST_Root, rows);
}

std::vector<AnsiString> TFRM_ScriptDefEditor_Root::GetRootRows() const { return NameValueRows(LST_Root); }

void TFRM_ScriptDefEditor_Root::SetTypeNames(const std::vector<AnsiString>& names) {
    filling_ = true;
    EDT_Root_Type->clear();
    for (const AnsiString& n : names) EDT_Root_Type->addItem(AnsiQ(n));
    EDT_Root_Type->setCurrentIndex(-1);
    filling_ = false;
}

void TFRM_ScriptDefEditor_Root::BTN_Root_AddClick() {
    if (EDT_Root_Name->text().trimmed().isEmpty()) return Refuse(this, "Wpisz nazwę obiektu!");
    if (EDT_Root_Type->currentText().trimmed().isEmpty()) return Refuse(this, "Wybierz typ obiektu!");
    auto* item = new QTreeWidgetItem(LST_Root, {EDT_Root_Name->text(), EDT_Root_Type->currentText()});
    filling_ = true;
    LST_Root->setCurrentItem(item);
    filling_ = false;
}

void TFRM_ScriptDefEditor_Root::BTN_Root_DelClick() { delete LST_Root->currentItem(); }

bool TFRM_ScriptDefEditor_Root::Przycisk_OKClick() {
    for (int i = 0; i < LST_Root->topLevelItemCount(); ++i)
        if (LST_Root->topLevelItem(i)->text(0).trimmed().isEmpty() || LST_Root->topLevelItem(i)->text(1).trimmed().isEmpty()) {
            Refuse(this, "Nie wszystkie pola zostały wypełnione!");
            return false;
        }
    return true;
}

} // namespace settings::ui
