// The formatters' option dialogs (TFRM_HtmlFormatter, TFRM_CssFormatter, TDLG_TidyOptions).
#include "tools/ui/formatter_options_dialog.h"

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
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "app/ui/input_boxes.h"
#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "foundation/str_search.h"
#include "foundation/ui/help_topics.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace tools::ui {

namespace {

using documents::Txt;

QString FormatterOptionsDialogQ(const char* utf8) { return QString::fromUtf8(utf8); }
QString FormatterOptionsDialogQA(const AnsiString& ansi) { return platform::AnsiToQStringDecodingRefs(ansi); }
AnsiString FormatterOptionsDialogA(const QString& text) { return platform::QStringToAnsi(text); }

const char* kDefaultItem = "(pozostałe znaczniki)";

AnsiString Trimmed(const AnsiString& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == AnsiString::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool AskName(QWidget* owner, const char* caption, const char* label, AnsiString& name) {
    return app::AskText(Txt(caption), Txt(label), name, owner) && !Trimmed(name).empty();
}

QDialogButtonBox* OkCloseHelp(QDialog* dialog, int topic, bool okCloses = true) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(FormatterOptionsDialogQ("&OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(FormatterOptionsDialogQ("Z&amknij"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(FormatterOptionsDialogQ("&Pomoc"), QDialogButtonBox::HelpRole);
    if (okCloses) QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, dialog, [topic] { foundation::OpenHelpTopic(topic); });
    return buttons;
}

} // namespace

// ---------------------------------------------------------------- HTML

int TFRM_HtmlFormatter::SpacingItem(int value) { return value == -1 ? 0 : value == -2 ? 1 : value == 0 ? 2 : 3; }

int TFRM_HtmlFormatter::SpacingValue(int item, int number) {
    switch (item) {
    case 0: return -1;
    case 1: return -2;
    case 2: return 0;
    default: return number;
    }
}

TFRM_HtmlFormatter::TFRM_HtmlFormatter(THtmlFormatterSettings& preset, QWidget* parent) : QDialog(parent), preset_(preset) {
    setObjectName("FRM_HtmlFormatter");
    setWindowTitle(FormatterOptionsDialogQ("Ustawienia formatowania znaczników"));
    auto* main = new QVBoxLayout(this);

    auto* global = new QGroupBox(FormatterOptionsDialogQ("Globalne ustawienia"), this);
    auto* gl = new QGridLayout(global);
    CHK_PreserveTagFormatting = new QCheckBox(FormatterOptionsDialogQ("Nie ingeruj w zawartość znaczników"), global);
    gl->addWidget(CHK_PreserveTagFormatting, 0, 0, 1, 4);
    gl->addWidget(new QLabel(FormatterOptionsDialogQ("Pojedyncze wcięcie na:"), global), 1, 0);
    SPN_SingleIndentSize = new QSpinBox(global);
    SPN_SingleIndentSize->setRange(0, 32767);
    gl->addWidget(SPN_SingleIndentSize, 1, 1);
    LST_SingleIndentInTabs = new QComboBox(global);
    LST_SingleIndentInTabs->addItems({FormatterOptionsDialogQ("spacji"), FormatterOptionsDialogQ("tabulatorów")});
    gl->addWidget(LST_SingleIndentInTabs, 1, 2);
    auto* caseLabel = new QLabel(FormatterOptionsDialogQ("Wielkość liter w znacznikach:"), global);
    gl->addWidget(caseLabel, 2, 0);
    RAD_TagCase_Upper = new QRadioButton(FormatterOptionsDialogQ("wielkie"), global);
    RAD_TagCase_Lower = new QRadioButton(FormatterOptionsDialogQ("małe"), global);
    RAD_TagCase_Preserve = new QRadioButton(FormatterOptionsDialogQ("bez zmian"), global);
    gl->addWidget(RAD_TagCase_Upper, 2, 1);
    gl->addWidget(RAD_TagCase_Lower, 2, 2);
    gl->addWidget(RAD_TagCase_Preserve, 2, 3);
    connect(CHK_PreserveTagFormatting, &QCheckBox::toggled, this, [this, caseLabel](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{caseLabel, RAD_TagCase_Upper, RAD_TagCase_Lower, RAD_TagCase_Preserve})
            w->setEnabled(!on);
    });
    main->addWidget(global);

    auto* tags = new QGroupBox(FormatterOptionsDialogQ("Formatowanie poszczególnych znaczników"), this);
    auto* tl = new QHBoxLayout(tags);
    auto* listColumn = new QVBoxLayout;
    LST_Tags = new QListWidget(tags);
    LST_Tags->setObjectName("LST_Tags");
    listColumn->addWidget(LST_Tags);
    auto* listButtons = new QHBoxLayout;
    auto* add = new QPushButton(FormatterOptionsDialogQ("Dodaj"), tags);
    auto* del = new QPushButton(FormatterOptionsDialogQ("Usuń"), tags);
    auto* rename = new QPushButton(FormatterOptionsDialogQ("Zmień nazwę"), tags);
    add->setObjectName("BTN_Tags_Add");
    del->setObjectName("BTN_Tags_Del");
    rename->setObjectName("BTN_Tags_Rename");
    for (QPushButton* b : {add, del, rename}) {
        b->setAutoDefault(false);
        listButtons->addWidget(b);
    }
    listColumn->addLayout(listButtons);
    tl->addLayout(listColumn);
    connect(add, &QPushButton::clicked, this, [this] {
        AnsiString name;
        if (AskName(this, "Nowy znacznik", "Podaj nazwę nowego znacznika:", name)) AddTag(Trimmed(name));
    });
    connect(del, &QPushButton::clicked, this, [this] {
        QListWidgetItem* item = LST_Tags->currentItem();
        if (!item || LST_Tags->row(item) == 0) return;
        const AnsiString question =
            Txt("Czy na pewno chcesz usunąć znacznik %s z listy znaczników przeznaczonych do formatowania?");
        AnsiString text = question;
        text.replace(text.find("%s"), 2, FormatterOptionsDialogA(item->text()));
        if (documents::AskQuestion("", text, documents::kAskYesNo) == documents::mrYes) DeleteSelected();
    });
    connect(rename, &QPushButton::clicked, this, [this] {
        QListWidgetItem* item = LST_Tags->currentItem();
        if (!item || LST_Tags->row(item) == 0) return;
        AnsiString name = FormatterOptionsDialogA(item->text());
        if (AskName(this, "Zmiana nazwy znacznika", "Podaj nową nazwę znacznika:", name)) RenameSelected(Trimmed(name));
    });

    auto* setting = new QWidget(tags);
    auto* sl = new QGridLayout(setting);
    auto* spacingLabel = new QLabel(FormatterOptionsDialogQ("Odstępy wokół znacznika"), setting);
    sl->addWidget(spacingLabel, 0, 0, 1, 3);
    RAD_PreserveExistingSpacing_1 = new QRadioButton(FormatterOptionsDialogQ("zachowuj istniejące"), setting);
    RAD_PreserveExistingSpacing_0 = new QRadioButton(FormatterOptionsDialogQ("modyfikuj odstępy:"), setting);
    sl->addWidget(RAD_PreserveExistingSpacing_1, 1, 0, 1, 3);
    sl->addWidget(RAD_PreserveExistingSpacing_0, 2, 0, 1, 3);
    const char* groups[] = {"Znacznik otwierający:", "Znacznik zamykający:"};
    const char* sides[] = {"przed:", "po:"};
    int row = 3;
    for (int g = 0; g < 2; ++g) {
        sl->addWidget(new QLabel(FormatterOptionsDialogQ(groups[g]), setting), row++, 0, 1, 3);
        for (int s = 0; s < 2; ++s) {
            const int k = g * 2 + s;
            sl->addWidget(new QLabel(FormatterOptionsDialogQ(sides[s]), setting), row, 0);
            LST_Spacing[k] = new QComboBox(setting);
            LST_Spacing[k]->addItems({FormatterOptionsDialogQ("brak odstępu"), FormatterOptionsDialogQ("ewentualna spacja"), FormatterOptionsDialogQ("od nowej linii"), FormatterOptionsDialogQ("dodaj puste linie:")});
            SPN_Spacing[k] = new QSpinBox(setting);
            SPN_Spacing[k]->setRange(0, 32767);
            sl->addWidget(LST_Spacing[k], row, 1);
            sl->addWidget(SPN_Spacing[k], row, 2);
            ++row;
        }
    }
    CHK_IndentSize_1 = new QCheckBox(FormatterOptionsDialogQ("Wcinaj zawartość"), setting);
    CHK_PreserveTagContent = new QCheckBox(FormatterOptionsDialogQ("Zachowuj zawartość znacznika"), setting);
    CHK_RemoveTagFromDocument = new QCheckBox(FormatterOptionsDialogQ("Usuń znacznik"), setting);
    CHK_RemoveOnlyClosingTagFromDocument = new QCheckBox(FormatterOptionsDialogQ("Usuń jedynie znacznik zamykający"), setting);
    for (QCheckBox* c : {CHK_IndentSize_1, CHK_PreserveTagContent, CHK_RemoveTagFromDocument, CHK_RemoveOnlyClosingTagFromDocument})
        sl->addWidget(c, row++, 0, 1, 3);
    tl->addWidget(setting);
    main->addWidget(tags);

    // Every change of the per-tag part goes into the selected setting at once.
    auto store = [this] {
        UpdateEnabling();
        StoreSelected();
    };
    for (QRadioButton* r : {RAD_PreserveExistingSpacing_1, RAD_PreserveExistingSpacing_0}) connect(r, &QRadioButton::toggled, this, store);
    for (int k = 0; k < 4; ++k) {
        connect(LST_Spacing[k], &QComboBox::currentIndexChanged, this, store);
        connect(SPN_Spacing[k], &QSpinBox::valueChanged, this, store);
    }
    for (QCheckBox* c : {CHK_IndentSize_1, CHK_PreserveTagContent, CHK_RemoveTagFromDocument, CHK_RemoveOnlyClosingTagFromDocument})
        connect(c, &QCheckBox::toggled, this, store);
    connect(LST_Tags, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });

    auto* bottom = new QHBoxLayout;
    auto* save = new QPushButton(FormatterOptionsDialogQ("Zapamiętaj"), this);
    save->setObjectName("BTN_SavePreset");
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, [this] { SavePreset(); });
    bottom->addWidget(save);
    bottom->addWidget(OkCloseHelp(this, 280));
    main->addLayout(bottom);

    // The preset as it stands.
    CHK_PreserveTagFormatting->setChecked(!preset_.PreserveTagFormatting);
    CHK_PreserveTagFormatting->setChecked(preset_.PreserveTagFormatting);
    SPN_SingleIndentSize->setValue(preset_.SingleIndentSize);
    LST_SingleIndentInTabs->setCurrentIndex(preset_.SingleIndentInTabs ? 1 : 0);
    (preset_.TagCase == 0 ? RAD_TagCase_Upper : preset_.TagCase == 1 ? RAD_TagCase_Lower : RAD_TagCase_Preserve)->setChecked(true);
    FillTags({});
}

void TFRM_HtmlFormatter::FillTags(const AnsiString& select) {
    showing_ = true;
    LST_Tags->clear();
    LST_Tags->addItem(FormatterOptionsDialogQ(kDefaultItem));
    std::vector<AnsiString> names;
    for (const THtmlTagSetting& t : preset_.Tags) names.push_back(language::UpperText(t.Name));
    std::sort(names.begin(), names.end());
    for (const AnsiString& n : names) LST_Tags->addItem(FormatterOptionsDialogQA(n));
    showing_ = false;
    int row = -1;
    for (int i = 1; i < LST_Tags->count() && !select.empty(); ++i)
        if (FormatterOptionsDialogA(LST_Tags->item(i)->text()) == language::UpperText(select)) row = i;
    LST_Tags->setCurrentRow(row);
    if (row >= 0) LST_Tags->scrollToItem(LST_Tags->item(row));
    ShowSelected();
}

THtmlTagSetting* TFRM_HtmlFormatter::SelectedSetting() {
    const int row = LST_Tags->currentRow();
    if (row < 0) return nullptr;
    if (row == 0) return &preset_.DefaultTag;
    const AnsiString name = FormatterOptionsDialogA(LST_Tags->item(row)->text());
    for (THtmlTagSetting& t : preset_.Tags)
        if (language::UpperText(t.Name) == name) return &t;
    return nullptr;
}

void TFRM_HtmlFormatter::ShowSelected() {
    showing_ = true;
    const THtmlTagSetting* s = SelectedSetting();
    if (s) {
        (s->PreserveExistingSpacing ? RAD_PreserveExistingSpacing_1 : RAD_PreserveExistingSpacing_0)->setChecked(true);
        const int values[4] = {s->Opening_EmptyLinesBefore, s->Opening_EmptyLinesAfter, s->Closing_EmptyLinesBefore,
                               s->Closing_EmptyLinesAfter};
        for (int k = 0; k < 4; ++k) {
            LST_Spacing[k]->setCurrentIndex(SpacingItem(values[k]));
            SPN_Spacing[k]->setValue(std::max(values[k], 0));
        }
        CHK_IndentSize_1->setChecked(s->IndentSize);
        CHK_PreserveTagContent->setChecked(s->PreserveTagContent);
        CHK_RemoveTagFromDocument->setChecked(s->RemoveTagFromDocument);
        CHK_RemoveOnlyClosingTagFromDocument->setChecked(s->RemoveOnlyClosingTagFromDocument);
    } else {
        for (int k = 0; k < 4; ++k) LST_Spacing[k]->setCurrentIndex(0);
    }
    showing_ = false;
    UpdateEnabling();
}

void TFRM_HtmlFormatter::UpdateEnabling() {
    const bool selected = SelectedSetting() != nullptr;
    const bool isDefault = LST_Tags->currentRow() == 0;
    for (const char* name : {"BTN_Tags_Del", "BTN_Tags_Rename"})
        if (auto* b = findChild<QPushButton*>(name)) b->setEnabled(selected && !isDefault);
    RAD_PreserveExistingSpacing_1->setEnabled(selected);
    RAD_PreserveExistingSpacing_0->setEnabled(selected);
    CHK_PreserveTagContent->setEnabled(selected);
    CHK_RemoveTagFromDocument->setEnabled(selected);
    CHK_RemoveOnlyClosingTagFromDocument->setEnabled(selected && CHK_RemoveTagFromDocument->isChecked());
    CHK_IndentSize_1->setEnabled(selected && !CHK_PreserveTagContent->isChecked());
    const bool modify = selected && RAD_PreserveExistingSpacing_0->isChecked();
    const bool inside = modify && !CHK_PreserveTagContent->isChecked();
    const bool enabled[4] = {modify, inside, inside, modify};
    for (int k = 0; k < 4; ++k) {
        LST_Spacing[k]->setEnabled(enabled[k]);
        SPN_Spacing[k]->setEnabled(enabled[k]);
        SPN_Spacing[k]->setVisible(selected && LST_Spacing[k]->currentIndex() == 3);
    }
}

void TFRM_HtmlFormatter::StoreSelected() {
    if (showing_) return;
    THtmlTagSetting* s = SelectedSetting();
    if (!s) return;
    s->PreserveExistingSpacing = RAD_PreserveExistingSpacing_1->isChecked();
    int* values[4] = {&s->Opening_EmptyLinesBefore, &s->Opening_EmptyLinesAfter, &s->Closing_EmptyLinesBefore,
                      &s->Closing_EmptyLinesAfter};
    for (int k = 0; k < 4; ++k) *values[k] = SpacingValue(LST_Spacing[k]->currentIndex(), SPN_Spacing[k]->value());
    s->IndentSize = CHK_IndentSize_1->isChecked();
    s->PreserveTagContent = CHK_PreserveTagContent->isChecked();
    s->RemoveTagFromDocument = CHK_RemoveTagFromDocument->isChecked();
    s->RemoveOnlyClosingTagFromDocument = CHK_RemoveOnlyClosingTagFromDocument->isChecked();
}

void TFRM_HtmlFormatter::AddTag(const AnsiString& name) {
    THtmlTagSetting t;
    t.Name = name;
    preset_.Tags.push_back(t);
    FillTags(name);
}

bool TFRM_HtmlFormatter::RenameSelected(const AnsiString& name) {
    THtmlTagSetting* s = SelectedSetting();
    if (!s || s == &preset_.DefaultTag || name.empty() || language::UpperText(name) == language::UpperText(s->Name)) return false;
    s->Name = name;
    FillTags(name);
    LST_Tags->setFocus();
    return true;
}

void TFRM_HtmlFormatter::DeleteSelected() {
    THtmlTagSetting* s = SelectedSetting();
    if (!s || s == &preset_.DefaultTag) return;
    preset_.Tags.erase(preset_.Tags.begin() + (s - preset_.Tags.data()));
    FillTags({});
}

void TFRM_HtmlFormatter::StoreGlobal(THtmlFormatterSettings& target) const {
    target.PreserveTagFormatting = CHK_PreserveTagFormatting->isChecked();
    target.SingleIndentSize = SPN_SingleIndentSize->value();
    target.SingleIndentInTabs = LST_SingleIndentInTabs->currentIndex() == 1;
    target.TagCase = RAD_TagCase_Upper->isChecked() ? 0 : RAD_TagCase_Lower->isChecked() ? 1 : 2;
}

void TFRM_HtmlFormatter::SavePreset() {
    AnsiString name;
    if (!AskName(this, "Podaj nazwę", "Podaj nazwę nowych ustawień:", name)) return;
    // The global values as shown, not as loaded.
    THtmlFormatterSettings copy = preset_;
    StoreGlobal(copy);
    TFormattingPresets::SaveHtmlPreset(name, copy);
}

void TFRM_HtmlFormatter::accept() {
    StoreGlobal(preset_);
    QDialog::accept();
}

// ---------------------------------------------------------------- CSS

TFRM_CssFormatter::TFRM_CssFormatter(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_CssFormatter");
    setWindowTitle(FormatterOptionsDialogQ("Formatowanie arkuszy stylów"));
    auto* main = new QVBoxLayout(this);
    auto group = [&](const char* title, std::initializer_list<std::pair<QRadioButton**, const char*>> buttons) {
        auto* box = new QGroupBox(FormatterOptionsDialogQ(title), this);
        auto* l = new QHBoxLayout(box);
        for (const auto& [member, caption] : buttons) {
            *member = new QRadioButton(FormatterOptionsDialogQ(caption), box);
            l->addWidget(*member);
        }
        main->addWidget(box);
    };
    group("Nazwy selektorów:", {{&RAD_SelectorCase_Upper, "wielkimi literami"}, {&RAD_SelectorCase_Lower, "małymi literami"},
                                {&RAD_SelectorCase_Preserve, "bez zmian"}});
    group("Kolejność selektorów:", {{&RAD_SelectorOrder_Alpha, "alfabetycznie"}, {&RAD_SelectorOrder_None, "bez zmian"}});
    group("Nazwy własności:", {{&RAD_PropertyCase_Upper, "wielkimi literami"}, {&RAD_PropertyCase_Lower, "małymi literami"},
                               {&RAD_PropertyCase_Preserve, "bez zmian"}});
    group("Kolejność własności:", {{&RAD_PropertyOrder_Alpha, "alfabetycznie"}, {&RAD_PropertyOrder_None, "bez zmian"}});
    group("", {{&RAD_PropertiesInSingleLine, "wszystkie własności w jednym wierszu"},
               {&RAD_PropertiesInSingleLine_Off, "każda własność w osobnym wierszu"}});
    auto* indent = new QHBoxLayout;
    auto* indentLabel = new QLabel(FormatterOptionsDialogQ("Rozmiar wcięcia:"), this);
    indentLabel->setObjectName("LBL_IndentSize");
    SPN_IndentSize = new QSpinBox(this);
    SPN_IndentSize->setRange(0, 32767);
    CHK_UseTabCharacter = new QCheckBox(FormatterOptionsDialogQ("używaj tabulatorów zamiast spacji"), this);
    indent->addWidget(indentLabel);
    indent->addWidget(SPN_IndentSize);
    indent->addWidget(CHK_UseTabCharacter);
    main->addLayout(indent);
    CHK_EmptyLineBetweenSelectors = new QCheckBox(FormatterOptionsDialogQ("Dodawaj puste linie pomiędzy selektorami"), this);
    main->addWidget(CHK_EmptyLineBetweenSelectors);
    connect(RAD_PropertiesInSingleLine, &QRadioButton::toggled, this, [this] { UpdateEnabling(); });
    main->addWidget(OkCloseHelp(this, 270));
    LoadOptions(language::CssFormatOptions{});
}

void TFRM_CssFormatter::UpdateEnabling() {
    const bool separate = RAD_PropertiesInSingleLine_Off->isChecked();
    if (auto* label = findChild<QLabel*>("LBL_IndentSize")) label->setEnabled(separate);
    SPN_IndentSize->setEnabled(separate);
    CHK_UseTabCharacter->setEnabled(separate);
}

void TFRM_CssFormatter::LoadOptions(const language::CssFormatOptions& o) {
    (o.SelectorCase == 0 ? RAD_SelectorCase_Upper : o.SelectorCase == 1 ? RAD_SelectorCase_Lower : RAD_SelectorCase_Preserve)->setChecked(true);
    (o.SelectorOrderAlpha ? RAD_SelectorOrder_Alpha : RAD_SelectorOrder_None)->setChecked(true);
    (o.PropertyCase == 0 ? RAD_PropertyCase_Upper : o.PropertyCase == 1 ? RAD_PropertyCase_Lower : RAD_PropertyCase_Preserve)->setChecked(true);
    (o.PropertyOrderAlpha ? RAD_PropertyOrder_Alpha : RAD_PropertyOrder_None)->setChecked(true);
    (o.PropertiesInSingleLine ? RAD_PropertiesInSingleLine : RAD_PropertiesInSingleLine_Off)->setChecked(true);
    SPN_IndentSize->setValue(o.IndentSize);
    CHK_UseTabCharacter->setChecked(o.UseTabCharacter);
    CHK_EmptyLineBetweenSelectors->setChecked(o.EmptyLineBetweenSelectors);
    UpdateEnabling();
}

void TFRM_CssFormatter::StoreOptions(language::CssFormatOptions& o) const {
    o.SelectorCase = RAD_SelectorCase_Upper->isChecked() ? 0 : RAD_SelectorCase_Lower->isChecked() ? 1 : 2;
    o.SelectorOrderAlpha = RAD_SelectorOrder_Alpha->isChecked();
    o.PropertyCase = RAD_PropertyCase_Upper->isChecked() ? 0 : RAD_PropertyCase_Lower->isChecked() ? 1 : 2;
    o.PropertyOrderAlpha = RAD_PropertyOrder_Alpha->isChecked();
    o.PropertiesInSingleLine = RAD_PropertiesInSingleLine->isChecked();
    o.IndentSize = SPN_IndentSize->value();
    o.UseTabCharacter = CHK_UseTabCharacter->isChecked();
    o.EmptyLineBetweenSelectors = CHK_EmptyLineBetweenSelectors->isChecked();
}

// ---------------------------------------------------------------- Tidy

namespace {

struct TidyCheck {
    const char* field;
    const char* name;
    const char* caption;
    int page;
    bool TTidyOptions::*member;
};

const TidyCheck kTidyChecks[] = {
    {"Wrap_Attributes", "CHK_Wrap_Attributes", "Zawijaj wartości atrybutów", 0, &TTidyOptions::Wrap_Attributes},
    {"Wrap_Script_Literals", "CHK_Wrap_Script_Literals", "Zawijaj łańcuchy znaków w skryptach", 0, &TTidyOptions::Wrap_Script_Literals},
    {"Wrap_Asp", "CHK_Wrap_Asp", "Zawijaj linie w skryptach ASP (<% ... %>)", 0, &TTidyOptions::Wrap_Asp},
    {"Wrap_Jste", "CHK_Wrap_Jste", "Zawijaj linie w JSTE (<# ... #>)", 0, &TTidyOptions::Wrap_Jste},
    {"Wrap_Php", "CHK_Wrap_Php", "Zawijaj linie w skryptach PHP", 0, &TTidyOptions::Wrap_Php},
    {"Literal_Attributes", "CHK_Literal_Attributes", "Nie ruszaj whitespace w atrybutach", 0, &TTidyOptions::Literal_Attributes},
    {"Indent_Attributes", "CHK_Indent_Attributes", "Każdy atrybut w nowej linii", 0, &TTidyOptions::Indent_Attributes},
    {"Break_Before_Br", "CHK_Break_Before_Br", "Łam linię przed znacznikiem <BR>", 0, &TTidyOptions::Break_Before_Br},
    {"Uppercase_Tags", "CHK_Uppercase_Tags", "Znaczniki wielkimi literami", 0, &TTidyOptions::Uppercase_Tags},
    {"Uppercase_Attributes", "CHK_Uppercase_Attributes", "Atrybuty wielkimi literami", 0, &TTidyOptions::Uppercase_Attributes},
    {"Word_2000", "CHK_Word_2000", "Usuń dodatkowe metainformacje Worda ", 1, &TTidyOptions::Word_2000},
    {"Clean", "CHK_Clean", "Zastąp przestarzałe formatowanie stylami", 1, &TTidyOptions::Clean},
    {"Logical_Emphasis", "CHK_Logical_Emphasis", "Zamień <B>,<I> na <EM>,<STRONG>", 1, &TTidyOptions::Logical_Emphasis},
    {"Drop_empty_paras", "CHK_Drop_empty_paras", "Usuń puste akapity (<P></P>)", 1, &TTidyOptions::Drop_empty_paras},
    {"Drop_font_tags", "CHK_Drop_font_tags", "Usuwaj znaczniki <FONT>", 1, &TTidyOptions::Drop_font_tags},
    {"Enclose_text", "CHK_Enclose_text", "Obejmuj luźno wpisany tekst (<P>...</P>)", 1, &TTidyOptions::Enclose_text},
    {"Enclose_block_text", "CHK_Enclose_block_text", "Obejmuj akapitami tekst w znacznikach", 1, &TTidyOptions::Enclose_block_text},
    {"Numeric_Entities", "CHK_Numeric_Entities", "Preferuj encje numeryczne", 1, &TTidyOptions::Numeric_Entities},
    {"Quote_Marks", "CHK_Quote_Marks", "Zamieniaj cudzysłowy i apostrofy na encje", 1, &TTidyOptions::Quote_Marks},
    {"Quote_Nbsp", "CHK_Quote_Nbsp", "Zapisuj niełamliwe spacje jako encje", 1, &TTidyOptions::Quote_Nbsp},
    {"Quote_Ampersand", "CHK_Quote_Ampersand", "Zamieniaj znak && na encję", 1, &TTidyOptions::Quote_Ampersand},
    {"Fix_Backslash", "CHK_Fix_Backslash", "Zamieniaj \\ na / w adresach URL", 1, &TTidyOptions::Fix_Backslash},
    {"Fix_bad_comments", "CHK_Fix_bad_comments", "Popraw błędne komentarze", 1, &TTidyOptions::Fix_bad_comments},
    {"Hide_Endtags", "CHK_Hide_Endtags", "Pomijaj opcjonalne znaczniki zamykające", 1, &TTidyOptions::Hide_Endtags},
    {"Input_Xml", "CHK_Input_Xml", "Dokument wejściowy w XML-u", 2, &TTidyOptions::Input_Xml},
    {"Output_Xml", "CHK_Output_Xml", "Dokument wyjściowy w XML-u", 2, &TTidyOptions::Output_Xml},
    {"Add_Xml_Decl", "CHK_Add_Xml_Decl", "Dodaj deklarację XML <?xml?>", 2, &TTidyOptions::Add_Xml_Decl},
    {"Output_Xhtml", "CHK_Output_Xhtml", "Dokument wyjściowy w XHTML-u", 2, &TTidyOptions::Output_Xhtml},
    {"Assume_Xml_Procins", "CHK_Assume_Xml_Procins", "Parsing instructions wymagają ?>", 2, &TTidyOptions::Assume_Xml_Procins},
    {"Add_xml_space", "CHK_Add_xml_space", "Dodawaj atrybut xml:space=\"preserve\" tam, gdzie trzeba", 2, &TTidyOptions::Add_xml_space},
};

} // namespace

TDLG_TidyOptions::TDLG_TidyOptions(QWidget* parent) : QDialog(parent) {
    setObjectName("DLG_TidyOptions");
    setWindowTitle(FormatterOptionsDialogQ("Ustawienia formatowania przez Tidy(r)"));
    auto* main = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    QVBoxLayout* layouts[3];
    const char* titles[] = {"Wygląd kodu", "Poprawki składni", "Język dokumentu"};
    for (int p = 0; p < 3; ++p) {
        auto* page = new QWidget;
        layouts[p] = new QVBoxLayout(page);
        pages->addTab(page, FormatterOptionsDialogQ(titles[p]));
    }
    {
        auto* wrapRow = new QHBoxLayout;
        CHK_Wrap = new QCheckBox(FormatterOptionsDialogQ("Łamanie wierszy"), this);
        auto* at = new QLabel(FormatterOptionsDialogQ("na kolumnie:"), this);
        SPN_Wrap = new QSpinBox(this);
        SPN_Wrap->setRange(0, 1000);
        wrapRow->addWidget(CHK_Wrap);
        wrapRow->addWidget(at);
        wrapRow->addWidget(SPN_Wrap);
        wrapRow->addStretch();
        layouts[0]->addLayout(wrapRow);
        connect(CHK_Wrap, &QCheckBox::toggled, this, [at, this](bool on) {
            at->setEnabled(on);
            SPN_Wrap->setEnabled(on);
        });
        auto* form = new QFormLayout;
        SPN_Tab_Size = new QSpinBox(this);
        SPN_Tab_Size->setRange(0, 1000);
        form->addRow(FormatterOptionsDialogQ("Tabulacja:"), SPN_Tab_Size);
        auto* indentRow = new QHBoxLayout;
        RAD_Indent_No = new QRadioButton(FormatterOptionsDialogQ("nie"), this);
        RAD_Indent_Yes = new QRadioButton(FormatterOptionsDialogQ("tak"), this);
        RAD_Indent_Auto = new QRadioButton(FormatterOptionsDialogQ("automatycznie"), this);
        for (QRadioButton* r : {RAD_Indent_No, RAD_Indent_Yes, RAD_Indent_Auto}) indentRow->addWidget(r);
        form->addRow(FormatterOptionsDialogQ("Wcięcia:"), indentRow);
        SPN_Indent_Spaces = new QSpinBox(this);
        SPN_Indent_Spaces->setRange(0, 1000);
        auto* spacesLabel = new QLabel(FormatterOptionsDialogQ("Wcięcie:"), this);
        form->addRow(spacesLabel, SPN_Indent_Spaces);
        connect(RAD_Indent_No, &QRadioButton::toggled, this, [spacesLabel, this](bool no) {
            spacesLabel->setEnabled(!no);
            SPN_Indent_Spaces->setEnabled(!no);
        });
        layouts[0]->addLayout(form);
    }
    for (const TidyCheck& c : kTidyChecks) {
        auto* box = new QCheckBox(FormatterOptionsDialogQ(c.caption), this);
        box->setObjectName(c.name);
        layouts[c.page]->addWidget(box);
        checks_.emplace_back(c.field, box);
    }
    {
        auto* form = new QFormLayout;
        EDT_Alt_text = new QLineEdit(this);
        form->addRow(FormatterOptionsDialogQ("Domyślny opis grafiki (ALT) w <IMG...>:"), EDT_Alt_text);
        layouts[1]->addLayout(form);
        auto* doctype = new QFormLayout;
        LST_Doctype = new QComboBox(this);
        LST_Doctype->addItems({FormatterOptionsDialogQ("pomiń"), FormatterOptionsDialogQ("określ automatycznie"), FormatterOptionsDialogQ("ścisły"), FormatterOptionsDialogQ("rozwięzły ;)"), FormatterOptionsDialogQ("(własny)")});
        EDT_Doctype_Fpi = new QLineEdit(this);
        doctype->addRow(FormatterOptionsDialogQ("Typ dokumentu:"), LST_Doctype);
        doctype->addRow(QString(), EDT_Doctype_Fpi);
        connect(LST_Doctype, &QComboBox::currentIndexChanged, this, [this](int i) { EDT_Doctype_Fpi->setEnabled(i == 4); });
        layouts[2]->addLayout(doctype);
    }
    for (QVBoxLayout* l : layouts) l->addStretch();
    main->addWidget(pages);
    auto* bottom = new QHBoxLayout;
    auto* save = new QPushButton(FormatterOptionsDialogQ("Zapamiętaj"), this);
    save->setObjectName("BTN_SavePreset");
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, [this] {
        AnsiString name;
        if (!AskName(this, "Podaj nazwę", "Podaj nazwę nowych ustawień:", name)) return;
        TTidyOptions options;
        StoreOptions(options);
        TFormattingPresets::SaveTidyPreset(name, options);
    });
    bottom->addWidget(save);
    bottom->addWidget(OkCloseHelp(this, 1180));
    main->addLayout(bottom);
    LoadOptions(TTidyOptions{});
}

QCheckBox* TDLG_TidyOptions::Check(const char* field) const {
    for (const auto& [f, box] : checks_)
        if (std::string_view(f) == field) return box;
    return nullptr;
}

void TDLG_TidyOptions::LoadOptions(const TTidyOptions& o) {
    CHK_Wrap->setChecked(o.Wrap > 0);
    SPN_Wrap->setValue(o.Wrap);
    SPN_Wrap->setEnabled(o.Wrap > 0);
    SPN_Tab_Size->setValue(o.Tab_Size);
    (o.Indent == 1 ? RAD_Indent_Yes : o.Indent == 2 ? RAD_Indent_Auto : RAD_Indent_No)->setChecked(true);
    SPN_Indent_Spaces->setValue(o.Indent_Spaces);
    for (const TidyCheck& c : kTidyChecks) Check(c.field)->setChecked(o.*(c.member));
    EDT_Alt_text->setText(FormatterOptionsDialogQA(o.Alt_text));
    LST_Doctype->setCurrentIndex(std::clamp(o.Doctype, 0, 4));
    EDT_Doctype_Fpi->setText(FormatterOptionsDialogQA(o.Doctype_Fpi));
    EDT_Doctype_Fpi->setEnabled(o.Doctype == 4);
}

void TDLG_TidyOptions::StoreOptions(TTidyOptions& o) const {
    o.Wrap = CHK_Wrap->isChecked() ? SPN_Wrap->value() : 0;
    o.Tab_Size = SPN_Tab_Size->value();
    o.Indent = RAD_Indent_Yes->isChecked() ? 1 : RAD_Indent_Auto->isChecked() ? 2 : 0;
    o.Indent_Spaces = SPN_Indent_Spaces->value();
    for (const TidyCheck& c : kTidyChecks) o.*(c.member) = Check(c.field)->isChecked();
    o.Alt_text = FormatterOptionsDialogA(EDT_Alt_text->text());
    o.Doctype = LST_Doctype->currentIndex();
    o.Doctype_Fpi = FormatterOptionsDialogA(EDT_Doctype_Fpi->text());
}

} // namespace tools::ui
