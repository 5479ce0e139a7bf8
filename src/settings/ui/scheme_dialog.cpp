/*
 * Shows the colouring schemes in a table and lets the user edit one scheme's masks, group,
 * shortcut and style looks. A double click or the properties button opens TFRM_SchemeEditor for
 * the current row, and LoadScheme must succeed before the dialog is run. From then on a changed
 * style control is written at once into the copy held in styles_, while masks, shortcut and group
 * stay in their widgets. OK hands both to StoreSchemeStyles and the parsers registry, after which
 * the page saves the colours and rereads that row.
 */
#include "settings/ui/scheme_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/input_boxes.h"
#include "foundation/ui/dialog_buttons.h"
#include "foundation/question_sets.h"
#include "foundation/ui/color_picker.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "language/parsers.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "settings/ui/colour_buttons.h"
#include "settings/ui/definition_editors.h"
#include "settings/ui/settings_pages.h"

namespace settings::ui {

namespace {

// Texts from the registry and the style list pass through this helper on their way into widgets;
// SchemeDialogQAnsi takes what the user typed or chose back the other way.
QString SchemeDialogAnsiQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
AnsiString SchemeDialogQAnsi(const QString& text) { return platform::QStringToAnsi(text); }

} // namespace

TFRM_SchemeEditor::TFRM_SchemeEditor(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_SchemeEditor");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(Q("Rozszerzenia:"), this), 0, 0);
    EDT_ExtensionsList = new QLineEdit(this);
    EDT_ExtensionsList->setObjectName("EDT_ExtensionsList");
    // Spans columns 1 to 3 because the group row below needs three cells there: the combo box and
    // the two small buttons.
    top->addWidget(EDT_ExtensionsList, 0, 1, 1, 3);
    top->addWidget(new QLabel(Q("Grupa schematu:"), this), 1, 0);
    LST_SchemeType = new QComboBox(this);
    LST_SchemeType->setObjectName("LST_SchemeType");
    top->addWidget(LST_SchemeType, 1, 1);
    auto* addGroup = new QPushButton(QStringLiteral("+"), this);
    addGroup->setObjectName("BTN_AddNewSchemeType");
    addGroup->setToolTip(Q("Dodaj"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so without this Enter
    // could press a side button instead of OK. The other helper buttons get the same setting.
    addGroup->setAutoDefault(false);
    auto* delGroup = new QPushButton(QStringLiteral("-"), this);
    delGroup->setObjectName("BTN_DelSchemeType");
    delGroup->setToolTip(Q("Usuń"));
    delGroup->setAutoDefault(false);
    top->addWidget(addGroup, 1, 2);
    top->addWidget(delGroup, 1, 3);
    top->addWidget(new QLabel(Q("Skrót klawiszowy:"), this), 2, 0);
    auto* shortcutRow = new QHBoxLayout;
    shortcutRow->addWidget(new QLabel(Q("L. ALT+"), this));
    LST_ShortCut_Chrs = new QComboBox(this);
    LST_ShortCut_Chrs->setObjectName("LST_ShortCut_Chrs");
    shortcutRow->addWidget(LST_ShortCut_Chrs);
    shortcutRow->addStretch();
    top->addLayout(shortcutRow, 2, 1, 1, 3);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* listBox = new QVBoxLayout;
    listBox->addWidget(new QLabel(Q("Lista stylów:"), this));
    LST_FontTable = new QTreeWidget(this);
    LST_FontTable->setObjectName("LST_FontTable");
    LST_FontTable->setHeaderHidden(true);
    LST_FontTable->setRootIsDecorated(false);
    listBox->addWidget(LST_FontTable);
    middle->addLayout(listBox, 1);
    auto* styleGroup = new QGroupBox(Q("Właściwości stylu"), this);
    auto* grid = new QGridLayout(styleGroup);
    grid->addWidget(new QLabel(Q("Kolor tekstu:"), styleGroup), 0, 0);
    COL_FontColor = new QPushButton(styleGroup);
    COL_FontColor->setObjectName("COL_FontColor");
    COL_FontColor->setToolTip(Q("Wybierz kolor z palety"));
    COL_FontColor->setAutoDefault(false);
    grid->addWidget(COL_FontColor, 0, 1);
    grid->addWidget(new QLabel(Q("Styl tekstu:"), styleGroup), 1, 0);
    CHK_Bold = new QCheckBox(Q("pogrubienie"), styleGroup);
    CHK_Bold->setObjectName("CHK_Bold");
    CHK_Italic = new QCheckBox(Q("kursywa"), styleGroup);
    CHK_Italic->setObjectName("CHK_Italic");
    CHK_Underline = new QCheckBox(Q("podkreślenie"), styleGroup);
    CHK_Underline->setObjectName("CHK_Underline");
    CHK_StrikeOut = new QCheckBox(Q("przekreślenie"), styleGroup);
    CHK_StrikeOut->setObjectName("CHK_StrikeOut");
    // Counts grid rows so that controls can be added without renumbering. It starts at 1 beside
    // the "Styl tekstu:" label: the four boxes take rows 1 to 4, the default background radio
    // takes 5, and the chosen background radio shares row 6 with its colour button.
    int row = 1;
    for (QCheckBox* box : {CHK_Bold, CHK_Italic, CHK_Underline, CHK_StrikeOut}) grid->addWidget(box, row++, 1);
    RAD_UseDefBack = new QRadioButton(Q("Domyślny kolor tła"), styleGroup);
    RAD_UseDefBack->setObjectName("RAD_UseDefBack");
    RAD_NoUseDefBack = new QRadioButton(Q("Wybrany kolor tła"), styleGroup);
    RAD_NoUseDefBack->setObjectName("RAD_NoUseDefBack");
    grid->addWidget(RAD_UseDefBack, row++, 0, 1, 2);
    grid->addWidget(RAD_NoUseDefBack, row, 0);
    COL_BackColor = new QPushButton(styleGroup);
    COL_BackColor->setObjectName("COL_BackColor");
    COL_BackColor->setToolTip(Q("Wybierz kolor z palety"));
    COL_BackColor->setAutoDefault(false);
    grid->addWidget(COL_BackColor, row, 1);
    middle->addWidget(styleGroup, 1);
    layout->addLayout(middle, 1);

    const foundation::TDialogButtonRow buttons = foundation::OkCancelHelpRow(this, 910);
    auto* defaults = new QPushButton(Q("&Domyślne"), this);
    defaults->setObjectName("BTN_DefaultSettings");
    defaults->setToolTip(Q("Przywróć domyślne ustawienia kolorowania"));
    defaults->setAutoDefault(false);
    // Position 0 puts the button at the start of the row, before the ones OkCancelHelpRow has
    // already placed there.
    buttons.Row->insertWidget(0, defaults);
    QPushButton* ok = buttons.Ok;
    layout->addLayout(buttons.Row);

    connect(LST_FontTable, &QTreeWidget::currentItemChanged, this, [this] { LST_FontTableSelectItem(); });
    for (QCheckBox* box : {CHK_Bold, CHK_Italic, CHK_Underline, CHK_StrikeOut})
        connect(box, &QCheckBox::toggled, this, [this] { StyleControlsChanged(); });
    // The two radio buttons share a parent and exclude each other, so one changes whenever the
    // other does; connecting both would run the handler twice for one click.
    connect(RAD_UseDefBack, &QRadioButton::toggled, this, [this] { StyleControlsChanged(); });
    connect(COL_FontColor, &QPushButton::clicked, this, [this] {
        // The style entry is updated only when PickInto reports a choice; otherwise styles_ is
        // left alone.
        if (PickInto(COL_FontColor)) StyleControlsChanged();
    });
    connect(COL_BackColor, &QPushButton::clicked, this, [this] {
        if (PickInto(COL_BackColor)) StyleControlsChanged();
    });
    connect(addGroup, &QPushButton::clicked, this, [this] {
        AnsiString group;
        // A refused prompt and an empty name end the same way, with no group added and no message.
        if (!app::AskText(platform::Utf8ToAnsi("Typ schematu kolorowania"),
                          platform::Utf8ToAnsi("Podaj typ schematu kolorowania:"), group, this) ||
            group.empty())
            return;
        if (language::Parsers().AddSchemeGroup(group)) {
            // The combo box is rebuilt from the registry instead of being appended to, so it shows
            // the groups in the registry's own order.
            FillGroups();
        } else {
            foundation::TBoxOwnerScope owner(this);
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                       "Nie dodano typu. Podany typ prawdopodobnie istnieje lub podałeś niepoprawną nazwę!");
        }
    });
    connect(delGroup, &QPushButton::clicked, this, [this] {
        if (LST_SchemeType->currentIndex() < 0) return;
        foundation::TBoxOwnerScope owner(this);
        // Any answer other than 1 keeps the group, so closing the question in another way deletes
        // nothing.
        if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć wybraną grupę?", foundation::kAskYesNo) != 1) return;
        language::Parsers().DeleteSchemeGroup(SchemeDialogQAnsi(LST_SchemeType->currentText()));
        FillGroups();
    });
    connect(defaults, &QPushButton::clicked, this, [this] {
        foundation::TBoxOwnerScope owner(this);
        if (foundation::AskQuestionDlg("", "Czy na pewno chcesz przywrócić domyślne ustawienia kolorowania dla tego schematu?",
                                       foundation::kAskYesNo) != 1)
            return;
        language::Parsers().ResetSchemeColors(SchemeNameAsLoaded(name_));
        // Reloads styles_ after the reset; without it the list and a later OK would still work
        // with the colours from before.
        FillStyles();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // accept() runs after the storing, so a caller that sees Accepted knows that the store
        // calls have already been made.
        if (Przycisk_OKClick()) accept();
    });
    resize(720, 520);
}

bool TFRM_SchemeEditor::LoadScheme(const AnsiString& name) {
    // Must be set first: FillGroups and FillStyles take the scheme from name_, not from a
    // parameter.
    name_ = name;
    setWindowTitle(Q("Właściwości schematu kolorowania: ") + "\"" + SchemeDialogAnsiQ(name) + "\"");
    EDT_ExtensionsList->setText(SchemeDialogAnsiQ(language::Parsers().GetSchemeMasks(name)));
    LST_ShortCut_Chrs->clear();
    for (const AnsiString& letter : ShortcutLetters(name)) LST_ShortCut_Chrs->addItem(SchemeDialogAnsiQ(letter));
    // findText gives -1 when the stored shortcut is not among the offered letters, and index -1
    // leaves the box without a selection.
    LST_ShortCut_Chrs->setCurrentIndex(LST_ShortCut_Chrs->findText(SchemeDialogAnsiQ(language::Parsers().GetSchemeShortCut(name))));
    FillGroups();
    const auto styles = LoadSchemeStyles(name);
    // By now the title, masks, shortcut and groups are already filled in, so after false the
    // dialog is half set up and must not be run.
    if (!styles) return false;
    styles_ = *styles;
    FillStyles();
    return true;
}

// Rebuilds the box and selects the group the registry holds for name_, not the one the box showed
// before. With no match the index is -1 and nothing is selected.
void TFRM_SchemeEditor::FillGroups() {
    LST_SchemeType->clear();
    for (const AnsiString& group : language::Parsers().GetSchemeGroups()) LST_SchemeType->addItem(SchemeDialogAnsiQ(group));
    LST_SchemeType->setCurrentIndex(LST_SchemeType->findText(SchemeDialogAnsiQ(language::Parsers().GetSchemeGroup(name_))));
}

void TFRM_SchemeEditor::FillStyles() {
    // When the reload fails, styles_ keeps its former entries and the list is built from those.
    if (const auto styles = LoadSchemeStyles(name_)) styles_ = *styles;
    LST_FontTable->clear();
    for (size_t i = 0; i < styles_.size(); ++i) {
        const AnsiString& id = styles_[i].GlobalAttrID;
        auto* item = new QTreeWidgetItem(LST_FontTable, {id.empty() ? Q("<bez nazwy>") : SchemeDialogAnsiQ(id)});
        // Each row carries its index in styles_, because the sort below changes the row order.
        // With entries "b" and "a" at 0 and 1, the row "a" moves to the top but still carries 1,
        // so Selected() finds the right entry.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    LST_FontTable->sortItems(0, Qt::AscendingOrder);
    if (LST_FontTable->topLevelItemCount() > 0) LST_FontTable->setCurrentItem(LST_FontTable->topLevelItem(0));
    // Needed for an empty list: no row becomes current then, and this call is what disables the
    // style controls.
    LST_FontTableSelectItem();
}

// Gives a pointer into styles_, or null without a current row or with an index out of range. The
// pointer is good only until styles_ is assigned again, so callers fetch it anew each time and do
// not keep it.
editor::TAttrItem* TFRM_SchemeEditor::Selected() {
    QTreeWidgetItem* item = LST_FontTable->currentItem();
    if (!item) return nullptr;
    const int index = item->data(0, Qt::UserRole).toInt();
    return index >= 0 && index < static_cast<int>(styles_.size()) ? &styles_[static_cast<size_t>(index)] : nullptr;
}

void TFRM_SchemeEditor::LST_FontTableSelectItem() {
    editor::TAttrItem* attr = Selected();
    // setChecked emits toggled, which calls StyleControlsChanged. Without this flag, going from an
    // italic style to a bold one would set the bold box first and write the still ticked italic
    // box into the newly selected entry.
    showing_ = true;
    // The list type is spelled out because the pointers are of different widget classes, from
    // which no common element type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{COL_FontColor, CHK_Bold, CHK_Italic, CHK_Underline, CHK_StrikeOut,
                                                      RAD_UseDefBack, RAD_NoUseDefBack, COL_BackColor})
        w->setEnabled(attr != nullptr);
    if (attr) {
        ShowColour(COL_FontColor, attr->Font.Color);
        ShowColour(COL_BackColor, attr->BackColor);
        CHK_Bold->setChecked(attr->Font.Style & editor::fsBold);
        CHK_Italic->setChecked(attr->Font.Style & editor::fsItalic);
        CHK_Underline->setChecked(attr->Font.Style & editor::fsUnderline);
        CHK_StrikeOut->setChecked(attr->Font.Style & editor::fsStrikeOut);
        RAD_UseDefBack->setChecked(attr->UseDefBack);
        RAD_NoUseDefBack->setChecked(!attr->UseDefBack);
        // Has to follow the loop above, which enables all the controls: the background colour can
        // be picked only when the style does not use the default background.
        COL_BackColor->setEnabled(!attr->UseDefBack);
    }
    showing_ = false;
}

void TFRM_SchemeEditor::StyleControlsChanged() {
    editor::TAttrItem* attr = Selected();
    // Does nothing while LST_FontTableSelectItem is filling the controls or when no style is
    // selected.
    if (!attr || showing_) return;
    attr->Font.Color = COL_FontColor->property("colour").toInt();
    // The flags are rebuilt from zero, so an unticked box drops its flag. With bold and underline
    // ticked the result is fsBold | fsUnderline, whatever the entry held before.
    editor::TFontStyles style = 0;
    if (CHK_Bold->isChecked()) style |= editor::fsBold;
    if (CHK_Italic->isChecked()) style |= editor::fsItalic;
    if (CHK_Underline->isChecked()) style |= editor::fsUnderline;
    if (CHK_StrikeOut->isChecked()) style |= editor::fsStrikeOut;
    attr->Font.Style = style;
    attr->UseDefBack = RAD_UseDefBack->isChecked();
    attr->BackColor = COL_BackColor->property("colour").toInt();
    COL_BackColor->setEnabled(!attr->UseDefBack);
}

bool TFRM_SchemeEditor::Przycisk_OKClick() {
    foundation::TBoxOwnerScope owner(this);
    if (!StoreSchemeStyles(name_, styles_))
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba zapamiętania ustawień nie powiodła się!");
    language::TParsers& parsers = language::Parsers();
    parsers.SetSchemeMasks(name_, SchemeDialogQAnsi(EDT_ExtensionsList->text()));
    // Without a selection currentText() is empty, so an empty shortcut is passed on. The group
    // below gets the same result through its explicit index check.
    parsers.SetSchemeShortCut(name_, SchemeDialogQAnsi(LST_ShortCut_Chrs->currentText()));
    parsers.SetSchemeGroup(name_, LST_SchemeType->currentIndex() >= 0 ? SchemeDialogQAnsi(LST_SchemeType->currentText()) : AnsiString());
    // The window's scheme menu is built from the registry each time it opens.
    return true;
}

// ---- the list of the page "Kolorowanie"

TSchemeListPage::TSchemeListPage(QWidget* box, QWidget* dialog) : QObject(box), dialog_(dialog) {
    // The cast is not checked at run time, so the box passed in must already have a QGridLayout.
    // The table and the button bar are appended below the rows it has.
    auto* grid = static_cast<QGridLayout*>(box->layout());
    LST_Syntax = new QTreeWidget(box);
    LST_Syntax->setObjectName("LST_Syntax");
    LST_Syntax->setHeaderLabels({Q("Nazwa schematu"), Q("Rozszerzenia"), Q("Grupa"), Q("Skrót")});
    LST_Syntax->setRootIsDecorated(false);
    LST_Syntax->setMinimumHeight(260);
    grid->addWidget(LST_Syntax, grid->rowCount(), 0, 1, 3);
    auto* bar = new QHBoxLayout;
    // Captures box and bar by reference, which is fine because it is called only inside this
    // constructor. The new button is returned so that the caller can connect it.
    const auto button = [&](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(Q(caption), box);
        b->setObjectName(name);
        b->setToolTip(Q(hint));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    connect(button("BTN_SH_default", "Domyślny", "Ustaw schemat jako domyślny"), &QPushButton::clicked, this,
            [this] { BTN_SH_defaultClick(); });
    connect(button("BTN_SH_Colors", "Właściwości", "Właściwości schematu kolorowania"), &QPushButton::clicked, this,
            [this] { BTN_SH_ColorsClick(); });
    connect(button("BTN_SH_Editor", "Edytor", "Edycja schematu kolorowania"), &QPushButton::clicked, this, [this] {
        // Column 0 holds the scheme name and serves as the key for the actions on a row; without a
        // current row the click does nothing.
        if (QTreeWidgetItem* item = LST_Syntax->currentItem()) ShowSyntaxSchemeEditor(dialog_, SchemeDialogQAnsi(item->text(0)));
    });
    bar->addStretch();
    grid->addLayout(bar, grid->rowCount(), 0, 1, 3);
    connect(LST_Syntax, &QTreeWidget::itemDoubleClicked, this, [this] { BTN_SH_ColorsClick(); });
    Fill();
}

void TSchemeListPage::Fill() {
    // clear() deletes the items, so an item pointer taken before a call to Fill must not be used
    // after it.
    LST_Syntax->clear();
    for (const TSchemeRow& row : SchemeRows()) {
        auto* item = new QTreeWidgetItem(LST_Syntax, {SchemeDialogAnsiQ(row.name), SchemeDialogAnsiQ(row.masks), platform::AnsiToQStringDecodingRefs(row.group), SchemeDialogAnsiQ(row.shortcut)});
        QFont font = item->font(0);
        // The default scheme is marked twice, by bold type for the user and by the flag in
        // UserRole for code. BTN_SH_defaultClick must keep the two in step.
        font.setBold(row.isDefault);
        item->setFont(0, font);
        item->setData(0, Qt::UserRole, row.isDefault);
    }
}

void TSchemeListPage::BTN_SH_defaultClick() {
    QTreeWidgetItem* item = LST_Syntax->currentItem();
    if (!item) return;
    language::Parsers().SetDefaultSchemeName(SchemeDialogQAnsi(item->text(0)));
    // The rows are re-marked in place rather than through Fill, which keeps the selection. Only
    // the chosen row compares equal to item, so exactly one ends up bold and flagged and the
    // former default loses both marks.
    for (int i = 0; i < LST_Syntax->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = LST_Syntax->topLevelItem(i);
        QFont font = other->font(0);
        font.setBold(other == item);
        other->setFont(0, font);
        other->setData(0, Qt::UserRole, other == item);
    }
}

void TSchemeListPage::BTN_SH_ColorsClick() {
    QTreeWidgetItem* item = LST_Syntax->currentItem();
    if (!item) return;
    // Copied out before the dialog runs, as it is needed afterwards both for saving and for
    // finding the row again.
    const AnsiString name = SchemeDialogQAnsi(item->text(0));
    TFRM_SchemeEditor dialog(dialog_);
    foundation::TBoxOwnerScope owner(dialog_);
    if (!dialog.LoadScheme(name)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Wystąpił błąd podczas próby załadowania schematu kolorowania!");
        return;
    }
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // Reached only after OK, when the dialog has already handed over its styles; Cancel returns
    // above and leaves the table row as it was.
    language::Parsers().SaveSchemeColors(SchemeNameAsLoaded(name));
    // The rows are read afresh to show what the registry now holds, not what was typed. Only
    // masks, group and shortcut are refreshed, since the dialog changes neither the name nor the
    // default mark.
    for (const TSchemeRow& row : SchemeRows())
        if (row.name == name) {
            item->setText(1, SchemeDialogAnsiQ(row.masks));
            item->setText(2, SchemeDialogAnsiQ(row.group));
            item->setText(3, SchemeDialogAnsiQ(row.shortcut));
        }
}

} // namespace settings::ui
