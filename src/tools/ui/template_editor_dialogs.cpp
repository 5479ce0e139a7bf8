// The template editor's dialogs (TFRM_AddMacroVar, TFRM_MacroCodeBlock) that define a variable
// and a block.
#include "tools/ui/template_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/insert_file.h"
#include "app/ui/input_boxes.h"
#include "foundation/question_sets.h"
#include "foundation/ui/color_picker.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "language/lang_text.h"
#include "tools/ui/template_editor_shared.h"
#include "tools/ui/template_variable_rows.h"

namespace tools::ui {

namespace {

// Two modal dialogs of the template editor: one describes a variable by name, kind, hidden flag
// and default value, the other a block by name and text. The index chosen in the kind list doubles
// as the kind and as the page of the stacked editors, so these captions, the pages and the vk
// constants have to stay in one order. Callers fill a dialog before it runs and read its controls
// after it is accepted. Both check their input against the open editor found through
// MacroCodeAddForm(), and the block dialog can also start the editor's own adding of a variable.
const char* const kKindCaptions[] = {"Wartość typu kolor",     "Nazwa i lista klas CSS", "Wartość typu Data",
                                     "Lista wartości",         "Wartość liczbowa",       "Odsyłacz do dokumentów",
                                     "Odsyłacz do grafik",     "Wartość typu Styl",      "Lista okien",
                                     "Wartość typu tekst",     "Wartość wielolinijkowa"};

} // namespace

// ---- the variable dialog ----

TFRM_AddMacroVar::TFRM_AddMacroVar(QWidget* parent) : QDialog(parent) {
    setObjectName("TFRM_AddMacroVar");
    setWindowTitle(U("Nowa zmienna szablonu"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EDT_VarName = new QLineEdit(this);
    EDT_VarName->setObjectName("EDT_VarName");
    form->addRow(U("Nazwa zmiennej:"), EDT_VarName);
    LST_Type = new QComboBox(this);
    LST_Type->setObjectName("LST_Type");
    for (const char* c : kKindCaptions) LST_Type->addItem(U(c));
    form->addRow(U("Typ zmiennej:"), LST_Type);
    CHK_Hidden = new QCheckBox(U("Zmienna ukryta"), this);
    CHK_Hidden->setObjectName("CHK_Hidden");
    form->addRow(CHK_Hidden);
    layout->addLayout(form);
    PGC_Editors = new QStackedWidget(this);
    PGC_Editors->setObjectName("PGC_Editors");
    // Each call appends one page, so the order of the calls below fixes the page index: TAB_Color
    // is 0, TAB_ClassName 1, and so on to TAB_Memo at 10, in step with the eleven captions. The
    // editors are created without a parent, because placing them in the page's layout gives them
    // one.
    auto page = [this](const char* name, const char* caption, QWidget* editor, QWidget* extra = nullptr) {
        auto* p = new QWidget;
        p->setObjectName(name);
        auto* l = new QVBoxLayout(p);
        l->addWidget(new QLabel(U(caption), p));
        auto* row = new QHBoxLayout;
        row->addWidget(editor, 1);
        if (extra) row->addWidget(extra);
        l->addLayout(row);
        l->addStretch(1);
        PGC_Editors->addWidget(p);
    };
    BTN_Color_Sel = new QLineEdit;
    BTN_Color_Sel->setReadOnly(true);
    auto* colorButton = new QToolButton;
    colorButton->setText(QStringLiteral("…"));
    // The picker opens at the dialog's top right corner and works on a copy of color_, so a
    // cancelled choice changes nothing. An accepted one goes through SetDefaultValue, which keeps
    // color_ and the shown text together.
    connect(colorButton, &QToolButton::clicked, this, [this] {
        foundation::TColor color = color_;
        const QPoint at = mapToGlobal(QPoint(width(), 0));
        if (!foundation::PickColor(at.x(), at.y(), 0, color)) return;
        SetDefaultValue(vkColor, MacroColorToText(color));
    });
    page("TAB_Color", "Domyślny kolor:", BTN_Color_Sel, colorButton);
    EDT_DefClassName = new QLineEdit;
    page("TAB_ClassName", "Domyślna nazwa klasy:", EDT_DefClassName);
    DAT_Selector = new QDateEdit(QDate::currentDate());
    DAT_Selector->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    DAT_Selector->setCalendarPopup(true);
    page("TAB_Date", "Domyślna data:", DAT_Selector);
    LST_EnumVals = new QComboBox;
    LST_EnumVals->setObjectName("LST_EnumVals");
    auto* enumButtons = new QWidget;
    auto* enumLayout = new QHBoxLayout(enumButtons);
    enumLayout->setContentsMargins(0, 0, 0, 0);
    auto* addVal = new QPushButton(U("Dodanie wartości do listy"));
    auto* delVal = new QPushButton(U("Usunięcie wartości z listy"));
    addVal->setObjectName("BTN_AddVal");
    delVal->setObjectName("BTN_DelEnumVal");
    enumLayout->addWidget(addVal);
    enumLayout->addWidget(delVal);
    // The new value is made current, so the closed combo box shows what was just added.
    connect(addVal, &QPushButton::clicked, this, [this] {
        AnsiString value;
        if (!app::AskText(Ansi("Podaj wartość"), Ansi("Podaj wartość do listy wybieralnej"), value, this)) return;
        LST_EnumVals->addItem(Q(value));
        LST_EnumVals->setCurrentIndex(LST_EnumVals->count() - 1);
    });
    // With no current entry nothing is removed. Afterwards the first value becomes current, or
    // none (-1) once the list is empty.
    connect(delVal, &QPushButton::clicked, this, [this] {
        if (LST_EnumVals->currentIndex() >= 0) LST_EnumVals->removeItem(LST_EnumVals->currentIndex());
        LST_EnumVals->setCurrentIndex(LST_EnumVals->count() ? 0 : -1);
    });
    page("TAB_Enum", "Lista wartości do wyboru:", LST_EnumVals, enumButtons);
    UP_DefInt = new QSpinBox;
    // The spin box clamps what SetDefaultValue passes it: a stored "40000" is shown as 32767 and
    // "-5" as 0.
    UP_DefInt->setRange(0, 32767);
    page("TAB_Integer", "Domyślna wartość liczbowa:", UP_DefInt);
    EDT_PathDef = new QLineEdit;
    auto* pathButton = new QToolButton;
    pathButton->setText(QStringLiteral("…"));
    pathButton->setToolTip(U("Wybranie domyślnej ścieżki do pliku"));
    // The present link is handed over as the starting point, and an empty result leaves the field
    // as it was.
    connect(pathButton, &QToolButton::clicked, this, [this] {
        const AnsiString chosen = PickDocument(this, A(EDT_PathDef->text()));
        if (!chosen.empty()) EDT_PathDef->setText(Q(chosen));
    });
    page("TAB_Path", "Domyślna wartość ścieżki:", EDT_PathDef, pathButton);
    EDT_DefGfx = new QLineEdit;
    auto* gfxButton = new QToolButton;
    gfxButton->setText(QStringLiteral("…"));
    gfxButton->setToolTip(U("Wybranie domyślnej ścieżki do grafiki"));
    connect(gfxButton, &QToolButton::clicked, this, [this] {
        const AnsiString chosen = foundation::OpenImageFileDialog({}, this);
        if (!chosen.empty()) EDT_DefGfx->setText(Q(chosen));
    });
    page("TAB_GFX", "Domyślna wartość ścieżki do grafiki:", EDT_DefGfx, gfxButton);
    EDT_Style = new QLineEdit;
    auto* styleButton = new QToolButton;
    styleButton->setText(QStringLiteral("…"));
    styleButton->setToolTip(U("Zdefiniowanie domyślnego stylu"));
    // The style editor is a hook that may be unset, in which case the button does nothing. Its
    // result is optional: no result keeps the old style, while an empty style that is returned
    // does clear the field.
    connect(styleButton, &QToolButton::clicked, this, [this] {
        const auto& edit = app::InsertFileDialogs().editInlineStyle;
        if (!edit) return;
        if (const auto result = edit(A(EDT_Style->text()))) EDT_Style->setText(Q(*result));
    });
    page("TAB_Style", "Domyślna wartość stylu:", EDT_Style, styleButton);
    EDT_TGTWin = new QLineEdit;
    page("TAB_TgtWindow", "Domyślna nazwa okna docelowego:", EDT_TGTWin);
    EDT_Text = new QLineEdit;
    page("TAB_Text", "Domyślna wartość tekstowa:", EDT_Text);
    MEM_DefVal = new QPlainTextEdit;
    MEM_DefVal->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    MEM_DefVal->setLineWrapMode(QPlainTextEdit::NoWrap);
    page("TAB_Memo", "Domyślna wartość wieloliniowa:", MEM_DefVal);
    layout->addWidget(PGC_Editors, 1);
    // Adding the first caption and the first page has already put both widgets at index 0, so they
    // agree without a signal. From here on a change of kind, by the user or by setCurrentIndex in
    // code, turns the page as well.
    connect(LST_Type, &QComboBox::currentIndexChanged, PGC_Editors, &QStackedWidget::setCurrentIndex);
    // Gives color_ and its field a matching start through the same path as later changes.
    SetDefaultValue(vkColor, "clNone");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setText(U("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(U("&Anuluj"));
    buttons->button(QDialogButtonBox::Help)->setText(U("&Pomoc"));
    // accept() runs only after the check passes, so a refused name leaves the dialog open with
    // everything typed still in place.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Przycisk_OKClick()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { foundation::OpenHelpTopic(640); });
    layout->addWidget(buttons);
}

// A combo box without a selection reports -1, which would turn into 255 in a uint8_t. It is raised
// to 0, the first kind.
uint8_t TFRM_AddMacroVar::Kind() const { return static_cast<uint8_t>(std::max(0, LST_Type->currentIndex())); }

// Reads only the editor of the chosen kind. Values typed on other pages stay in their controls but
// have no effect on the result.
AnsiString TFRM_AddMacroVar::DefaultValue() const {
    switch (Kind()) {
    case vkColor: return MacroColorToText(color_);
    case vkCssClass: return A(EDT_DefClassName->text());
    // Day and month have two digits, so 5 March 2024 gives "05.03.2024", independent of the long
    // format shown on screen.
    case vkDate: return A(DAT_Selector->date().toString(QStringLiteral("dd.MM.yyyy")));
    // Every item is ended by a line break, the last one too: the items red and blue give
    // "red\r\nblue\r\n", and an empty list gives an empty string.
    case vkList: {
        AnsiString value;
        for (int i = 0; i < LST_EnumVals->count(); ++i) value += A(LST_EnumVals->itemText(i)) + "\r\n";
        return value;
    }
    case vkNumber: return std::to_string(UP_DefInt->value());
    case vkDocLink: return A(EDT_PathDef->text());
    case vkImageLink: return A(EDT_DefGfx->text());
    case vkStyle: return A(EDT_Style->text());
    case vkWindow: return A(EDT_TGTWin->text());
    case vkText: return A(EDT_Text->text());
    // Reached for the multi-line kind. EditorText turns the editor's LF line ends into CR LF.
    default: return EditorText(MEM_DefVal);
    }
}

// The counterpart of DefaultValue: it puts a stored text into the editor of the given kind. It
// doesn't select that kind in LST_Type, so a caller that fills the dialog has to do so itself. Of
// the kinds, the date is the one with an explicit refusal here.
void TFRM_AddMacroVar::SetDefaultValue(uint8_t kind, const AnsiString& value) {
    switch (kind) {
    case vkColor:
        // color_ holds the real value and the read-only field merely displays it. "No colour" is
        // shown as an empty field, which is why DefaultValue reads color_ and not the text.
        color_ = MacroColorFromText(value);
        BTN_Color_Sel->setText(color_ == kMacroNoColor ? QString() : Q(ColorToHtmlHex(color_)));
        break;
    case vkCssClass: EDT_DefClassName->setText(Q(value)); break;
    case vkDate: {
        int y = 0, m = 0, d = 0;
        // Thrown before the date control is touched. BTN_VariableEditClick relies on this
        // exception to report the value and give up the edit, so a new caller with stored dates
        // needs a handler too.
        if (!ParseMacroDate(value, y, m, d)) throw foundation::Error("'" + value + "' is not a valid date");
        DAT_Selector->setDate(QDate(y, m, d));
        break;
    }
    case vkList:
        LST_EnumVals->clear();
        // The closing line break leaves an empty last part, which SkipEmptyParts drops:
        // "red\r\nblue\r\n" splits into three parts and gives two items.
        for (const QString& item : Q(value).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) LST_EnumVals->addItem(item);
        break;
    // Text without leading digits reads as 0, and the spin box's range then limits the number.
    case vkNumber: UP_DefInt->setValue(std::atoi(value.c_str())); break;
    case vkDocLink: EDT_PathDef->setText(Q(value)); break;
    case vkImageLink: EDT_DefGfx->setText(Q(value)); break;
    case vkStyle: EDT_Style->setText(Q(value)); break;
    case vkWindow: EDT_TGTWin->setText(Q(value)); break;
    case vkText: EDT_Text->setText(Q(value)); break;
    default: SetEditorText(MEM_DefVal, value); break;
    }
}

// The trimmed name is written back to the field because AddVariableFromDialog later reads the name
// from there, not from this method.
bool TFRM_AddMacroVar::Przycisk_OKClick() {
    const QString name = EDT_VarName->text().trimmed();
    EDT_VarName->setText(name);
    if (name.isEmpty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Zmienna musi posiadać nazwę!", this);
        return false;
    }
    // A disabled name field means an existing variable is being edited. Its own row is still in
    // the table, so the search below would find it and refuse every edit.
    if (!EDT_VarName->isEnabled()) return true;
    // Without an open editor there is no table to compare with, and the name is accepted as it
    // stands.
    if (TFRM_MacroCodeAdd* editor = MacroCodeAddForm(); editor && editor->INS_Variables->FindRow(A(name)) >= 0) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Zmienna o takiej nazwie już istnieje. Wybierz inną nazwę!", this);
        return false;
    }
    return true;
}

// ---- the block dialog ----

TFRM_MacroCodeBlock::TFRM_MacroCodeBlock(QWidget* parent) : QDialog(parent) {
    setObjectName("TFRM_MacroCodeBlock");
    setWindowTitle(U("Dodanie bloku szablonu"));
    resize(560, 420);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(U("Nazwa:"), this), 0, 0);
    EDT_BlockName = new QLineEdit(this);
    EDT_BlockName->setObjectName("EDT_BlockName");
    layout->addWidget(EDT_BlockName, 0, 1);
    DM_Block = NewCodeEditor(this);
    DM_Block->setObjectName("DM_Block");
    DM_Block->setToolTip(U("Treść bloku szablonu"));
    // The text takes rows 1 to 6 of the two left columns, beside the variables, blocks and their
    // buttons in column 2. Another row on the right means a larger span here and a lower row for
    // the button box, now at 7.
    layout->addWidget(DM_Block, 1, 0, 6, 2);
    layout->addWidget(new QLabel(U("Zmienne:"), this), 0, 2);
    LST_Variables = new QListWidget(this);
    LST_Variables->setObjectName("LST_Variables");
    layout->addWidget(LST_Variables, 1, 2);
    auto* varButtons = new QHBoxLayout;
    auto* insertVar = new QPushButton(U("Wstaw"), this);
    insertVar->setObjectName("BTN_InsertVariable");
    auto* addVar = new QPushButton(U("Dodaj"), this);
    addVar->setObjectName("BNT_AddVariable");
    varButtons->addWidget(insertVar);
    varButtons->addWidget(addVar);
    layout->addLayout(varButtons, 2, 2);
    layout->addWidget(new QLabel(U("Bloki:"), this), 3, 2);
    LST_Blocks_B = new QListWidget(this);
    LST_Blocks_B->setObjectName("LST_Blocks_B");
    layout->addWidget(LST_Blocks_B, 4, 2);
    auto* insertBlock = new QPushButton(U("Wstaw"), this);
    insertBlock->setObjectName("BTN_InsertBlock1");
    layout->addWidget(insertBlock, 5, 2);
    connect(insertVar, &QPushButton::clicked, this, [this] { InsertMarker("%pvar%", LST_Variables); });
    connect(insertBlock, &QPushButton::clicked, this, [this] { InsertMarker("%pblock%", LST_Blocks_B); });
    // Adds the variable to the template itself, not just to this dialog, so it stays there even if
    // the block is then cancelled.
    connect(addVar, &QPushButton::clicked, this, [this] {
        TFRM_MacroCodeAdd* editor = MacroCodeAddForm();
        if (!editor) return;
        // BTN_Variables_AddClick returns nothing, so the row count tells whether its dialog was
        // accepted. The name is then taken from the last row.
        const int before = editor->INS_Variables->rowCount();
        editor->BTN_Variables_AddClick();
        if (editor->INS_Variables->rowCount() == before) return;
        const AnsiString added = editor->INS_Variables->RowName(editor->INS_Variables->rowCount() - 1);
        // The list is refilled from the editor rather than extended, so that it shows the same
        // names in the same order. The new name is then selected, ready for insertion with one
        // click.
        LST_Variables->clear();
        for (const AnsiString& n : editor->VariableNames()) LST_Variables->addItem(Q(n));
        const auto found = LST_Variables->findItems(Q(added), Qt::MatchExactly);
        if (!found.isEmpty()) LST_Variables->setCurrentItem(found.front());
        DM_Block->setFocus();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setText(U("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(U("&Anuluj"));
    buttons->button(QDialogButtonBox::Help)->setText(U("&Pomoc"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Przycisk_OKClick()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { foundation::OpenHelpTopic(630); });
    layout->addWidget(buttons, 7, 0, 1, 3);
}

// The same marker goes before and after the name: with "%pvar%" and a variable named title the
// text gets "%pvar%title%pvar%". It lands at the caret and replaces a selection if there is one.
// Without a selected name nothing happens, and focus returns to the text so typing can go on.
void TFRM_MacroCodeBlock::InsertMarker(const char* marker, QListWidget* list) {
    if (!list->currentItem()) return;
    InsertAtCaret(DM_Block, AnsiString(marker) + A(list->currentItem()->text()) + marker);
    DM_Block->setFocus();
}

// The block names to compare with live in the editor, so without one the block can't be accepted.
bool TFRM_MacroCodeBlock::Przycisk_OKClick() {
    TFRM_MacroCodeAdd* editor = MacroCodeAddForm();
    if (!editor) return false;
    const AnsiString name = A(EDT_BlockName->text());
    if (name.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Musisz podać nazwę dla tworzonego bloku!", this);
        return false;
    }
    // When a block is edited, its own old entry is left out of the comparison. With blocks top and
    // foot, editing top may keep the name top, but foot is refused. EditMode and EditedName must
    // therefore be set before the dialog runs.
    for (const AnsiString& n : editor->BlockNames())
        if (language::SameText(n, name) && !(EditMode && n == EditedName)) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Blok o podanej nazwie już istnieje! Wprowadź inną nazwę.", this);
            return false;
        }
    return true;
}

} // namespace tools::ui
