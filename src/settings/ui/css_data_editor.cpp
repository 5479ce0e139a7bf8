// The CSS data editor (TFRM_CssDefEditor): the properties of CSS.ldf with their description, group, shorthands, values and support.
#include "settings/ui/css_data_editor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/input_boxes.h"
#include "foundation/question_sets.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/list_editing.h"
#include "foundation/ui/task_dialog.h"
#include "language/tag_data_factory.h"
#include "platform/ui/modal_runner.h"
#include "settings/definition_editing.h"
#include "settings/definition_names.h"
#include "settings/ui/definition_editor_widgets.h"
#include "settings/ui/language_data_dialogs.h"
#include "settings/ui/settings_pages.h"
#include "settings/ui/tag_definition_editor.h"

namespace settings::ui {

namespace {

// A name added or renamed to must be a CSS property name no property has; false after the warning.
bool IsFreeName(QWidget* owner, QListWidget* properties, const AnsiString& name) {
    if (!IsValidCssPropertyName(name)) {
        Refuse(owner, "Wprowadzona nazwa nie jest prawidłową nazwą własności CSS!");
        return false;
    }
    if (!properties->findItems(AnsiQ(name), Qt::MatchFixedString).isEmpty()) {
        Refuse(owner, "Własność o takiej nazwie już istnieje!");
        return false;
    }
    return true;
}

} // namespace

TFRM_CssDefEditor::TFRM_CssDefEditor(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_CssDefEditor");
    setWindowTitle(Q("Edytor pliku definicyjnego CSS"));
    data_ = language::TagDataFactory().GetCSSData();
    auto* layout = new QVBoxLayout(this);
    auto* main = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* bar = new QHBoxLayout;
    BTN_Properties_Add = EditorTool(this, "BTN_Properties_Add", "Dodaj", "Dodaj");
    BTN_Properties_Edit = EditorTool(this, "BTN_Properties_Edit", "Edytuj", "Edytuj");
    BTN_Properties_Del = EditorTool(this, "BTN_Properties_Del", "Usuń", "Usuń");
    BTN_Properties_Save = EditorTool(this, "BTN_Properties_Save", "Zapisz zmiany", "Zapisz zmiany");
    for (QToolButton* b : {BTN_Properties_Add, BTN_Properties_Edit, BTN_Properties_Del, BTN_Properties_Save}) bar->addWidget(b);
    left->addLayout(bar);
    LST_Properties = new QListWidget(this);
    LST_Properties->setObjectName("LST_Properties");
    LST_Properties->setSortingEnabled(true);
    left->addWidget(LST_Properties);
    main->addLayout(left, 1);
    pages = new QTabWidget(this);
    pages->setObjectName("PGC_Pages");
    main->addWidget(pages, 2);
    layout->addLayout(main, 1);

    auto* basic = new QWidget;
    basic->setObjectName("TAB_Basic");
    auto* bg = new QVBoxLayout(basic);
    bg->addWidget(new QLabel(Q("Opis własności:"), basic));
    EDT_PropertyDescription = new QPlainTextEdit(basic);
    EDT_PropertyDescription->setObjectName("EDT_PropertyDescription");
    EDT_PropertyDescription->setMaximumHeight(80);
    bg->addWidget(EDT_PropertyDescription);
    bg->addWidget(new QLabel(Q("Przynależność do grupy:"), basic));
    LST_PropertyGroup = new QComboBox(basic);
    LST_PropertyGroup->setObjectName("LST_PropertyGroup");
    for (const TCssGroup& g : CssGroups()) LST_PropertyGroup->addItem(Q(g.Caption));
    bg->addWidget(LST_PropertyGroup);
    bg->addWidget(new QLabel(Q("Ścieżka do pliku z dokumentacją:"), basic));
    EDT_PropertyDocsFile = EditorLineEdit(basic, "EDT_PropertyDocsFile");
    EDT_PropertyDocsFile->setMaxLength(50);
    bg->addWidget(EDT_PropertyDocsFile);
    CHK_ShorthandProperty = new QCheckBox(basic);
    CHK_ShorthandProperty->setObjectName("CHK_ShorthandProperty");
    CHK_ShorthandProperty->setToolTip(Q("Własność jest skróconym odpowiednikiem"));
    auto* shortRow = new QHBoxLayout;
    shortRow->addWidget(CHK_ShorthandProperty);
    QToolButton* shAdd = EditorTool(basic, "BTN_Shorthand_Add", "Dodaj", "Dodaj");
    QToolButton* shDel = EditorTool(basic, "BTN_Shorthand_Del", "Usuń", "Usuń");
    QToolButton* shUp = EditorTool(basic, "BTN_Shorthand_Up", "W górę", "W górę");
    QToolButton* shDown = EditorTool(basic, "BTN_Shorthand_Down", "W dół", "W dół");
    for (QToolButton* b : {shAdd, shDel, shUp, shDown}) shortRow->addWidget(b);
    shortRow->addStretch();
    bg->addLayout(shortRow);
    LST_ShorthandProperties = new QListWidget(basic);
    LST_ShorthandProperties->setObjectName("LST_ShorthandProperties");
    LST_ShorthandProperties->setSelectionMode(QAbstractItemView::ExtendedSelection);
    bg->addWidget(LST_ShorthandProperties);
    pages->addTab(basic, Q("Podstawowe"));

    auto* values = new QWidget;
    values->setObjectName("TAB_Values");
    auto* vg = new QGridLayout(values);
    CHK_PropertyInherited = new QCheckBox(Q("Własność jest dziedziczona"), values);
    CHK_PropertyInherited->setObjectName("CHK_PropertyInherited");
    CHK_PropertyMultiple = new QCheckBox(Q("Własność ma wielokrotne wartości"), values);
    CHK_PropertyMultiple->setObjectName("CHK_PropertyMultiple");
    vg->addWidget(CHK_PropertyInherited, 0, 0);
    vg->addWidget(CHK_PropertyMultiple, 1, 0);
    vg->addWidget(new QLabel(Q("Przyjmowane wartości"), values), 2, 0);
    auto* valueBar = new QHBoxLayout;
    QToolButton* vAdd = EditorTool(values, "BTN_Values_Add", "Dodaj", "Dodaj");
    QToolButton* vDel = EditorTool(values, "BTN_Values_Del", "Usuń", "Usuń");
    QToolButton* vEdit = EditorTool(values, "BTN_Values_Edit", "Edytuj", "Edytuj");
    for (QToolButton* b : {vAdd, vDel, vEdit}) valueBar->addWidget(b);
    valueBar->addStretch();
    vg->addLayout(valueBar, 3, 0);
    LST_PropertyValues = new QListWidget(values);
    LST_PropertyValues->setObjectName("LST_PropertyValues");
    LST_PropertyValues->setSortingEnabled(true);
    LST_PropertyValues->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vg->addWidget(LST_PropertyValues, 4, 0, 6, 1);
    auto* kinds = new QGroupBox(Q("Własność może być także"), values);
    auto* kg = new QGridLayout(kinds);
    const auto box = [&](const char* name, const char* caption) {
        auto* c = new QCheckBox(Q(caption), kinds);
        c->setObjectName(name);
        return c;
    };
    CHK_Url = box("CHK_PropertyValues_Url", "adresem URL");
    LST_PropertyValues_Url_Type = new QComboBox(kinds);
    LST_PropertyValues_Url_Type->setObjectName("LST_PropertyValues_Url_Type");
    for (const char* t : {"grafika", "plik dźwiękowy", "dowolny plik"}) LST_PropertyValues_Url_Type->addItem(Q(t));
    LST_PropertyValues_Url_Type->setCurrentIndex(2);
    CHK_String = box("CHK_PropertyValues_String", "łańcuchem znaków");
    CHK_FontFamily = box("CHK_PropertyValues_FontFamily", "nazwą czcionek");
    CHK_Color = box("CHK_PropertyValues_Color", "kolorem");
    CHK_Number = box("CHK_PropertyValues_Number", "wartością liczbową - rodzaj:");
    kg->addWidget(CHK_Url, 0, 0);
    kg->addWidget(LST_PropertyValues_Url_Type, 0, 1);
    kg->addWidget(CHK_String, 1, 0);
    kg->addWidget(CHK_FontFamily, 2, 0);
    kg->addWidget(CHK_Color, 3, 0);
    kg->addWidget(CHK_Number, 4, 0);
    const char* unitCaptions[] = {"liczba całkowita", "liczba rzeczywista", "liczba z jednostką", "procentowo", "czas", "kąt",
                                  "częstotliwość"};
    for (int i = 0; i < 7; ++i) {
        auto* c = new QCheckBox(Q(unitCaptions[i]), kinds);
        c->setObjectName(QString("CHK_Unit_%1").arg(CssUnits()[static_cast<size_t>(i)]));
        unitBoxes.push_back(c);
        kg->addWidget(c, 5 + i, 1);
    }
    vg->addWidget(kinds, 0, 1, 10, 1);
    pages->addTab(values, Q("Wartości"));

    auto* supportPage = new QWidget;
    supportPage->setObjectName("TAB_Support");
    auto* sg = new QVBoxLayout(supportPage);
    for (const char* caption : {"Wspierany w CSS 1.0", "Wspierany w CSS 2.0", "Wspierany w CSS 2.1", "Wspierany w CSS 3.0",
                                "Wspierany w CSS Mobile Profile 1.0", "Wspierany w CSS TV Profile 1.0"}) {
        auto* c = new QCheckBox(Q(caption), supportPage);
        standardBoxes.push_back(c);
        sg->addWidget(c);
    }
    CHK_Support = new QCheckBox(Q("Określ wsparcie w przeglądarkach"), supportPage);
    CHK_Support->setObjectName("CHK_Support");
    BTN_Support = EditorButton(supportPage, "BTN_Support", "Zgodność z przeglądarkami");
    sg->addWidget(CHK_Support);
    sg->addWidget(BTN_Support);
    sg->addStretch();
    pages->addTab(supportPage, Q("Wsparcie"));

    AddCloseAndHelp(this, layout, 120);

    connect(LST_Properties, &QListWidget::currentItemChanged, this, [this] {
        if (!filling_) SetPropertyInformation();
    });
    connect(BTN_Properties_Add, &QToolButton::clicked, this, [this] { BTN_Properties_AddClick(); });
    connect(BTN_Properties_Edit, &QToolButton::clicked, this, [this] { BTN_Properties_EditClick(); });
    connect(BTN_Properties_Del, &QToolButton::clicked, this, [this] { BTN_Properties_DelClick(); });
    connect(BTN_Properties_Save, &QToolButton::clicked, this, [this] { BTN_Properties_SaveClick(); });
    connect(EDT_PropertyDescription, &QPlainTextEdit::textChanged, this, [this] { MarkModified(); });
    connect(LST_PropertyGroup, &QComboBox::currentIndexChanged, this, [this] { MarkModified(); });
    connect(EDT_PropertyDocsFile, &QLineEdit::textChanged, this, [this] { MarkModified(); });
    connect(LST_PropertyValues_Url_Type, &QComboBox::currentIndexChanged, this, [this] { MarkModified(); });
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::toggled, this, [this] {
            UpdateEnabling();
            MarkModified();
        });
    connect(shAdd, &QToolButton::clicked, this, [this] {
        TFRM_CssDefEditor_PropSelect picker(this);
        if (platform::RunModal(picker) != QDialog::Accepted) return;
        auto* item = new QListWidgetItem(AnsiQ(picker.GetSelectedProperty()), LST_ShorthandProperties);
        LST_ShorthandProperties->scrollToItem(item);
        MarkModified();
    });
    connect(shDel, &QToolButton::clicked, this, [this] {
        foundation::RemoveSelectedRows(LST_ShorthandProperties);
        MarkModified();
    });
    const auto move = [this](int delta) {
        if (foundation::MoveCurrentRow(LST_ShorthandProperties, delta, true)) MarkModified();
    };
    connect(shUp, &QToolButton::clicked, this, [move] { move(-1); });
    connect(shDown, &QToolButton::clicked, this, [move] { move(1); });
    connect(vAdd, &QToolButton::clicked, this, [this] {
        AnsiString text;
        if (!app::AskText(AnsiOf("Dodaj wartość do listy"), AnsiOf("Wpisz wartość:"), text, this)) return;
        text = TrimText(text);
        if (text.empty()) return;
        LST_PropertyValues->addItem(AnsiQ(text));
        MarkModified();
    });
    const auto editValue = [this] {
        QListWidgetItem* item = LST_PropertyValues->currentItem();
        if (!item) return;
        AnsiString text = QAnsi(item->text());
        if (!app::AskText(AnsiOf("Edycja wartości z listy"), AnsiOf("Wpisz nową wartość:"), text, this)) return;
        text = TrimText(text);
        if (text.empty()) return;
        item->setText(AnsiQ(text));
        MarkModified();
    };
    connect(vEdit, &QToolButton::clicked, this, editValue);
    connect(LST_PropertyValues, &QListWidget::itemDoubleClicked, this, editValue);
    connect(vDel, &QToolButton::clicked, this, [this] {
        foundation::RemoveSelectedRows(LST_PropertyValues);
        MarkModified();
    });
    connect(BTN_Support, &QPushButton::clicked, this, [this] {
        if (PickBrowserSupport(this, support_)) MarkModified();
    });
    LST_PropertyValues->installEventFilter(this);
    LST_ShorthandProperties->installEventFilter(this);

    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(900, 600);
    BTN_Properties_Save->setEnabled(false);
    FillPropertyList();
    if (LST_Properties->count() > 0)
        LST_Properties->setCurrentRow(0);
    else
        SetPropertyInformation();
}

TFRM_CssDefEditor::~TFRM_CssDefEditor() {
    // The whole file is written when the editor goes, changed or not.
    if (data_) {
        try {
            data_->Save();
        } catch (const std::exception& e) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what());
        }
    }
}

void TFRM_CssDefEditor::FillPropertyList() {
    filling_ = true;
    LST_Properties->clear();
    if (data_) {
        std::vector<AnsiString> lines;
        data_->GetPropertyGroups(lines);
        for (const AnsiString& line : lines) LST_Properties->addItem(AnsiQ(line.substr(0, line.find('='))));
    }
    filling_ = false;
}

void TFRM_CssDefEditor::SelectProperty(const AnsiString& name) {
    const QList<QListWidgetItem*> found = LST_Properties->findItems(AnsiQ(name), Qt::MatchFixedString);
    if (!found.isEmpty()) LST_Properties->setCurrentItem(found.front());
}

void TFRM_CssDefEditor::MarkModified() {
    if (filling_) return;
    modified_ = true;
    BTN_Properties_Save->setEnabled(true);
}

void TFRM_CssDefEditor::UpdateEnabling() {
    const bool shorthand = CHK_ShorthandProperty->isChecked();
    LST_ShorthandProperties->setEnabled(shorthand);
    for (const char* n : {"BTN_Shorthand_Add", "BTN_Shorthand_Del", "BTN_Shorthand_Up", "BTN_Shorthand_Down"})
        if (auto* b = findChild<QToolButton*>(n)) b->setEnabled(shorthand);
    if (pages->isVisible() || !pages->isHidden()) pages->setTabVisible(1, !shorthand);
    LST_PropertyValues_Url_Type->setEnabled(CHK_Url->isChecked());
    for (QCheckBox* u : unitBoxes) u->setEnabled(CHK_Number->isChecked());
    BTN_Support->setEnabled(CHK_Support->isChecked());
}

void TFRM_CssDefEditor::ShowPropertyPages(bool on) {
    if (!on) {
        filling_ = true;
        EDT_PropertyDescription->clear();
        LST_PropertyGroup->setCurrentIndex(-1);
        EDT_PropertyDocsFile->clear();
        CHK_ShorthandProperty->setChecked(false);
        LST_ShorthandProperties->clear();
        filling_ = false;
    }
    pages->setVisible(on);
}

void TFRM_CssDefEditor::SetPropertyInformation() {
    QListWidgetItem* item = LST_Properties->currentItem();
    const AnsiString selected = item ? QAnsi(item->text()) : AnsiString();
    if (!shown_.empty() && shown_ != selected && modified_ && data_) {
        if (foundation::AskQuestionDlg("", FillMessage("Dane własności \"%s\" zostały zmienione.\r\nCzy chcesz zapisać zmiany?", shown_),
                                       foundation::kAskYesNo, this) == 1) {
            language::TCssProperty prop;
            AnsiString group;
            GatherPropertyData(prop, group);
            data_->WriteProperty(shown_, group, prop);
        }
    }
    BTN_Properties_Del->setEnabled(item != nullptr);
    BTN_Properties_Edit->setEnabled(item != nullptr);
    language::TCssProperty prop;
    if (item && data_ && data_->ReadProperty(selected, prop)) {
        ShowPropertyPages(true);
        ShowPropertyData(prop, data_->GetPropertyGroup(selected));
    } else {
        ShowPropertyPages(false);
    }
    modified_ = false;
    BTN_Properties_Save->setEnabled(false);
    shown_ = selected;
}

void TFRM_CssDefEditor::ShowPropertyData(const language::TCssProperty& prop, const AnsiString& group) {
    filling_ = true;
    EDT_PropertyDescription->setPlainText(AnsiQ(prop.Description));
    LST_PropertyGroup->setCurrentIndex(CssGroupIndex(group));
    EDT_PropertyDocsFile->setText(AnsiQ(prop.DocsFile));
    CHK_ShorthandProperty->setChecked(prop.Shorthand);
    LST_ShorthandProperties->clear();
    if (!prop.ShorthandProperties.empty())
        for (const AnsiString& n : SplitText(prop.ShorthandProperties, '|')) LST_ShorthandProperties->addItem(AnsiQ(n));
    CHK_PropertyInherited->setChecked(prop.Inherit);
    CHK_PropertyMultiple->setChecked(prop.Multiple);
    const TCssValueList v = SplitCssValues(prop.Values);
    CHK_Url->setChecked(v.Url != TCssUrlKind::None);
    LST_PropertyValues_Url_Type->setCurrentIndex(v.Url == TCssUrlKind::Image ? 0 : v.Url == TCssUrlKind::Sound ? 1 : 2);
    CHK_String->setChecked(v.String);
    CHK_FontFamily->setChecked(v.FontFamily);
    CHK_Color->setChecked(v.Color);
    CHK_Number->setChecked(v.Number);
    otherKinds_ = v.OtherKinds;
    LST_PropertyValues->clear();
    for (const AnsiString& k : v.Keywords) LST_PropertyValues->addItem(AnsiQ(k));
    const std::vector<bool> units = SplitCssUnits(prop.NumberUnits);
    for (size_t i = 0; i < unitBoxes.size(); ++i) unitBoxes[i]->setChecked(units[i]);
    const bool standards[] = {prop.Css1, prop.Css2, prop.Css21, prop.Css3, prop.CssMobile1, prop.CssTv1};
    for (size_t i = 0; i < standardBoxes.size(); ++i) standardBoxes[i]->setChecked(standards[i]);
    CHK_Support->setChecked(prop.Support != "*");
    support_ = prop.Support;
    filling_ = false;
    UpdateEnabling();
}

void TFRM_CssDefEditor::GatherPropertyData(language::TCssProperty& prop, AnsiString& group) const {
    prop.Description = QAnsi(EDT_PropertyDescription->toPlainText().remove('\r').remove('\n'));
    prop.OwnDescription = true;
    const int g = LST_PropertyGroup->currentIndex();
    group = g >= 0 ? AnsiString(CssGroups()[static_cast<size_t>(g)].Code) : AnsiString();
    prop.DocsFile = QAnsi(EDT_PropertyDocsFile->text());
    prop.Shorthand = CHK_ShorthandProperty->isChecked();
    std::vector<AnsiString> names;
    for (int i = 0; i < LST_ShorthandProperties->count(); ++i) names.push_back(QAnsi(LST_ShorthandProperties->item(i)->text()));
    prop.ShorthandProperties = JoinText(names, "|");
    TCssValueList v;
    if (CHK_Url->isChecked())
        v.Url = LST_PropertyValues_Url_Type->currentIndex() == 0   ? TCssUrlKind::Image
                : LST_PropertyValues_Url_Type->currentIndex() == 1 ? TCssUrlKind::Sound
                                                                   : TCssUrlKind::Any;
    v.String = CHK_String->isChecked();
    v.FontFamily = CHK_FontFamily->isChecked();
    v.Color = CHK_Color->isChecked();
    v.Number = CHK_Number->isChecked();
    v.OtherKinds = otherKinds_;
    for (int i = 0; i < LST_PropertyValues->count(); ++i) v.Keywords.push_back(QAnsi(LST_PropertyValues->item(i)->text()));
    prop.Values = JoinCssValues(v);
    prop.Inherit = CHK_PropertyInherited->isChecked();
    prop.Multiple = CHK_PropertyMultiple->isChecked();
    std::vector<bool> units;
    for (QCheckBox* u : unitBoxes) units.push_back(u->isChecked());
    prop.NumberUnits = JoinCssUnits(units);
    prop.Css1 = standardBoxes[0]->isChecked();
    prop.Css2 = standardBoxes[1]->isChecked();
    prop.Css21 = standardBoxes[2]->isChecked();
    prop.Css3 = standardBoxes[3]->isChecked();
    prop.CssMobile1 = standardBoxes[4]->isChecked();
    prop.CssTv1 = standardBoxes[5]->isChecked();
    prop.Support = CHK_Support->isChecked() ? support_ : AnsiString("*");
}

void TFRM_CssDefEditor::BTN_Properties_SaveClick() {
    QListWidgetItem* item = LST_Properties->currentItem();
    if (!item || !data_) return;
    language::TCssProperty prop;
    AnsiString group;
    GatherPropertyData(prop, group);
    try {
        data_->WriteProperty(QAnsi(item->text()), group, prop);
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what(), this);
        return;
    }
    modified_ = false;
    BTN_Properties_Save->setEnabled(false);
}

void TFRM_CssDefEditor::BTN_Properties_AddClick() {
    if (!data_) return;
    AnsiString name;
    if (!app::AskText(AnsiOf("Dodawanie nowej własności"), AnsiOf("Podaj nazwę nowej własności:"), name, this)) return;
    name = TrimText(name);
    if (!IsFreeName(this, LST_Properties, name)) return;
    if (!data_->AddProperty(name)) return;
    filling_ = true;
    LST_Properties->addItem(AnsiQ(name));
    LST_Properties->sortItems();
    filling_ = false;
    SelectProperty(name);
}

void TFRM_CssDefEditor::BTN_Properties_EditClick() {
    QListWidgetItem* item = LST_Properties->currentItem();
    if (!item || !data_) return;
    const AnsiString old = QAnsi(item->text());
    AnsiString name = old;
    if (!app::AskText(AnsiOf("Zmiana nazwy własności"), AnsiOf("Podaj nową nazwę własności:"), name, this)) return;
    name = TrimText(name);
    if (name.empty() || SameTextNoCase(name, old)) return;
    // A rename keeps to the rules of a new name and never lands on another property.
    if (!IsFreeName(this, LST_Properties, name)) return;
    if (!data_->RenameProperty(old, name)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba zmiany nazwy własności nie powiodła się!", this);
        return;
    }
    filling_ = true;
    item->setText(AnsiQ(name));
    LST_Properties->sortItems();
    LST_Properties->setCurrentItem(item);
    filling_ = false;
    shown_ = name;
}

void TFRM_CssDefEditor::BTN_Properties_DelClick() {
    QListWidgetItem* item = LST_Properties->currentItem();
    if (!item || !data_) return;
    const AnsiString name = QAnsi(item->text());
    if (foundation::AskQuestionDlg("", FillMessage("Czy na pewno chcesz usunąć własność \"%s\"?", name), foundation::kAskYesNo, this) != 1)
        return;
    data_->DeleteProperty(name);
    filling_ = true;
    delete item;
    LST_Properties->setCurrentRow(-1);
    filling_ = false;
    shown_.clear();
    modified_ = false;
    BTN_Properties_Save->setEnabled(false);
    BTN_Properties_Del->setEnabled(false);
    BTN_Properties_Edit->setEnabled(false);
    ShowPropertyPages(false);
}

bool TFRM_CssDefEditor::CloseQuery() {
    if (!LST_Properties->currentItem() || !modified_) return true;
    const int answer = foundation::AskQuestionDlg(
        "", FillMessage("Dane własności \"%s\" zostały zmienione.\r\nCzy chcesz zapisać zmiany?", shown_), foundation::kAskYesNoCancel, this);
    if (answer == 1) BTN_Properties_SaveClick();
    if (answer == 0) modified_ = false;
    return answer != -1;
}

void TFRM_CssDefEditor::closeEvent(QCloseEvent* event) {
    if (CloseQuery())
        event->accept();
    else
        event->ignore();
}

void TFRM_CssDefEditor::done(int result) {
    if (CloseQuery()) QDialog::done(result);
}

void TFRM_CssDefEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier) {
        if (BTN_Properties_Save->isEnabled()) BTN_Properties_SaveClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFRM_CssDefEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto click = [this](const char* name) {
            if (auto* b = findChild<QToolButton*>(name); b && b->isEnabled()) b->click();
        };
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            static_cast<QListWidget*>(watched)->selectAll();
            return true;
        }
        if (watched == LST_PropertyValues) {
            if (key->key() == Qt::Key_Insert) return click("BTN_Values_Add"), true;
            if (key->key() == Qt::Key_Delete) return click("BTN_Values_Del"), true;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return click("BTN_Values_Edit"), true;
        } else if (watched == LST_ShorthandProperties) {
            if (key->key() == Qt::Key_Insert) return click("BTN_Shorthand_Add"), true;
            if (key->key() == Qt::Key_Delete) return click("BTN_Shorthand_Del"), true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace settings::ui
