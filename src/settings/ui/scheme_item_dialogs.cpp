// The small dialogs of the syntax scheme editor: a style, a block's name and parent, a
// pair of block delimiters, the block to import, a pair of texts and the two token kinds.
#include <functional>
#include <set>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/input_boxes.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "settings/definition_names.h"
#include "settings/scheme_editing.h"
#include "settings/ui/colour_buttons.h"
#include "settings/ui/settings_pages.h"
#include "settings/ui/syntax_scheme_editor.h"

namespace settings::ui {

namespace {

QString SchemeItemDialogsAnsiQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
AnsiString SchemeItemDialogsQAnsi(const QString& text) { return platform::QStringToAnsi(text); }

// Connects Cancel only. Each caller connects OK itself, because some dialogs must check their
// input before accept(), and a caller that asks for the help button must connect helpRequested
// too.
QDialogButtonBox* OkCancel(QDialog* dialog, bool help = false) {
    auto* box = new QDialogButtonBox(dialog);
    auto* ok = box->addButton(Q("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("Przycisk_OK");
    box->addButton(Q("&Anuluj"), QDialogButtonBox::RejectRole)->setObjectName("Przycisk_Anuluj");
    if (help) box->addButton(Q("&Pomoc"), QDialogButtonBox::HelpRole)->setObjectName("Przycisk_Pomoc");
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

// The limit also applies to text put in by setText: QLineEdit cuts off whatever goes past
// maxLength.
QLineEdit* Edit(QWidget* parent, const char* name, int maxLength = 64) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

// A dialog with labelled one-line edits, closing with OK or Cancel.
class TTextsDialog : public QDialog {
public:
    TTextsDialog(const AnsiString& caption, std::vector<std::pair<const char*, QString>> rows, QWidget* parent)
        : QDialog(parent) {
        setWindowTitle(SchemeItemDialogsAnsiQ(caption));
        auto* grid = new QGridLayout(this);
        for (const auto& [name, label] : rows) {
            auto* l = new QLabel(label, this);
            // The label's object name comes from the edit's name, so "edtDlmtr2" gets a label
            // called "lblDlmtr2".
            l->setObjectName(QString::fromLatin1(name).replace("edt", "lbl"));
            // Adding the label makes the grid one row taller, which is why the edit goes to
            // rowCount() - 1. If the count is 1 here, the label lands in row 1, the count becomes
            // 2 and the edit goes to row 2 - 1 = 1, beside its label.
            grid->addWidget(l, grid->rowCount(), 0);
            QLineEdit* e = Edit(this, name);
            grid->addWidget(e, grid->rowCount() - 1, 1);
            // Kept in the order of rows, so the callers reach the first field as edits[0] and the
            // second as edits[1].
            edits.push_back(e);
        }
        // A free area between the edits and the buttons. Callers add their own controls to it
        // after construction, without having to know the grid rows.
        extras = new QVBoxLayout;
        grid->addLayout(extras, grid->rowCount(), 0, 1, 2);
        auto* buttons = OkCancel(this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        grid->addWidget(buttons, grid->rowCount(), 0, 1, 2);
        foundation::PrepareFormLook(this, foundation::FormCursor());
    }
    std::vector<QLineEdit*> edits;
    QVBoxLayout* extras = nullptr;
};

// The style box with its new-style button, for the two token dialogs.
void AddStyleRow(TTextsDialog& dialog, TFRM_SyntaxSchemeEditor& editor, int& styleId) {
    // Both handlers below keep a reference to styleId, so the caller's variable must stay alive
    // for as long as the dialog can run.
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Q("Styl:"), &dialog));
    auto* box = new QComboBox(&dialog);
    box->setObjectName("LST_Style");
    row->addWidget(box, 1);
    auto* add = new QToolButton(&dialog);
    add->setObjectName("BTN_NewStyle");
    add->setText("+");
    add->setToolTip(Q("Utworzenie nowego stylu"));
    row->addWidget(add);
    dialog.extras->addLayout(row);
    editor.FillStyleCombo(box, styleId);
    // activated fires for a choice made by the user, not for changes made by code, so filling the
    // box does not overwrite styleId.
    QObject::connect(box, &QComboBox::activated, &dialog, [&editor, box, &styleId] { styleId = editor.StyleIdFromCombo(box); });
    QObject::connect(add, &QToolButton::clicked, &dialog, [&editor, box, &styleId] {
        // A separate variable takes the new id, so styleId keeps its value unless the editor
        // reports that a style was created.
        int id = -1;
        if (editor.CreateStyleFromCombo(box, id)) styleId = id;
    });
}

} // namespace

void FillBlockTree(QTreeWidget* tree, const editor::TSyntaxScheme& scheme) {
    tree->clear();
    // Held in a std::function because the lambda calls itself for the children, which one declared
    // with plain auto could not do by name.
    std::function<void(QTreeWidgetItem*, const std::vector<TBlockTreeNode>&)> add =
        [&](QTreeWidgetItem* parent, const std::vector<TBlockTreeNode>& nodes) {
            for (const TBlockTreeNode& n : nodes) {
                const editor::TSyntaxBlock* b = BlockByID(scheme, n.ID);
                // The outer call passes a null parent, which makes top-level rows; deeper calls
                // hang their rows under the item just made.
                auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
                // A node whose ID is not found in the scheme still gets a row, with an empty text,
                // so its children keep their place in the tree.
                item->setText(0, SchemeItemDialogsAnsiQ(b ? b->Name : AnsiString()));
                // The block ID travels with the row. The parent dialog identifies blocks by it, as
                // names may repeat in different branches.
                item->setData(0, Qt::UserRole, n.ID);
                add(item, n.Children);
            }
        };
    add(nullptr, BuildBlockTree(scheme));
    tree->expandAll();
}

// ---- style

TFRM_SchemeEdStyle::TFRM_SchemeEdStyle(editor::TAttrItem& style, bool newStyle, std::vector<AnsiString> takenNames,
                                       QWidget* parent)
    : QDialog(parent), style_(style), newStyle_(newStyle), taken_(std::move(takenNames)) {
    // The controls are filled from the style passed in, but style_ is not written until
    // Przycisk_OKClick has accepted the name, so Cancel needs no undoing.
    setObjectName("FRM_SchemeEdStyle");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q("Nazwa stylu"), this));
    EDT_StyleName = new QLineEdit(SchemeItemDialogsAnsiQ(style.GlobalAttrID), this);
    EDT_StyleName->setObjectName("EDT_StyleName");
    layout->addWidget(EDT_StyleName);
    auto* panel = new QGroupBox(Q("Właściwości stylu"), this);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(Q("Kolor tekstu:"), panel), 0, 0);
    COL_FontColor = new QPushButton(panel);
    COL_FontColor->setObjectName("COL_FontColor");
    ShowColour(COL_FontColor, style.Font.Color);
    grid->addWidget(COL_FontColor, 0, 1);
    auto* pick2 = new QToolButton(panel);
    pick2->setObjectName("BTN_ColorSelect2");
    pick2->setText("...");
    pick2->setToolTip(Q("Wybierz kolor z palety"));
    grid->addWidget(pick2, 0, 2);
    grid->addWidget(new QLabel(Q("Styl tekstu:"), panel), 1, 0);
    // Builds one style box and ticks it when its flag is set in the style: any non-zero result of
    // the mask counts as true.
    const auto check = [&](const char* name, const char* caption, unsigned flag, int row, int col) {
        auto* c = new QCheckBox(Q(caption), panel);
        c->setObjectName(name);
        c->setChecked(style.Font.Style & flag);
        grid->addWidget(c, row, col);
        return c;
    };
    CHK_Bold = check("CHK_Bold", "pogrubienie", editor::fsBold, 1, 1);
    CHK_Italic = check("CHK_Italic", "kursywa", editor::fsItalic, 1, 2);
    CHK_Underline = check("CHK_Underline", "podkreślenie", editor::fsUnderline, 2, 1);
    CHK_StrikeOut = check("CHK_StrikeOut", "przekreślenie", editor::fsStrikeOut, 2, 2);
    RAD_UseDefBack = new QRadioButton(Q("Domyślny kolor tła"), panel);
    RAD_UseDefBack->setObjectName("RAD_UseDefBack");
    RAD_NoUseDefBack = new QRadioButton(Q("Wybrany kolor tła:"), panel);
    RAD_NoUseDefBack->setObjectName("RAD_NoUseDefBack");
    COL_BackColor = new QPushButton(panel);
    COL_BackColor->setObjectName("COL_BackColor");
    ShowColour(COL_BackColor, style.BackColor);
    auto* pick1 = new QToolButton(panel);
    pick1->setObjectName("BTN_ColorSelect1");
    pick1->setText("...");
    pick1->setToolTip(Q("Wybierz kolor z palety"));
    grid->addWidget(RAD_UseDefBack, 3, 0, 1, 3);
    grid->addWidget(RAD_NoUseDefBack, 4, 0);
    grid->addWidget(COL_BackColor, 4, 1);
    grid->addWidget(pick1, 4, 2);
    layout->addWidget(panel);
    (style.UseDefBack ? RAD_UseDefBack : RAD_NoUseDefBack)->setChecked(true);
    const auto backEnabling = [this] { COL_BackColor->setEnabled(RAD_NoUseDefBack->isChecked()); };
    // Called once by hand, since the radio button was set before the connection existed and its
    // signal went unheard. One connection is then enough, because the two buttons exclude each
    // other.
    backEnabling();
    connect(RAD_UseDefBack, &QRadioButton::toggled, this, backEnabling);
    // The result of PickInto is not needed here: the colour stays with the button and is read by
    // ColourOf on OK.
    connect(COL_FontColor, &QPushButton::clicked, this, [this] { PickInto(COL_FontColor); });
    connect(COL_BackColor, &QPushButton::clicked, this, [this] { PickInto(COL_BackColor); });
    connect(pick2, &QToolButton::clicked, this, [this] { PickInto(COL_FontColor); });
    connect(pick1, &QToolButton::clicked, this, [this] { PickInto(COL_BackColor); });
    // A new style keeps a fixed title, while the title of an existing one follows the name as it
    // is typed. The direct call below sets the first title, because textChanged has not fired for
    // the initial text.
    const auto caption = [this] {
        setWindowTitle(newStyle_ ? Q("Utwórz nowy styl...") : Q("Właściwości stylu: %1").arg(EDT_StyleName->text()));
    };
    caption();
    connect(EDT_StyleName, &QLineEdit::textChanged, this, caption);
    auto* buttons = OkCancel(this, true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Przycisk_OKClick()) accept();
    });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { foundation::OpenHelpTopic(920); });
    layout->addWidget(buttons);
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

bool TFRM_SchemeEdStyle::Przycisk_OKClick() {
    const AnsiString name = SchemeItemDialogsQAnsi(EDT_StyleName->text());
    // A name made up only of blanks counts as empty and keeps the dialog open.
    if (TrimText(name).empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "Musisz określić nazwę stylu!", this);
        return false;
    }
    // The style's own name is let through first, since the list of taken names may hold it.
    // Changing "Tekst" to "TEKST" therefore passes, while the name of another style is refused
    // whatever its letter case.
    if (!SameTextNoCase(name, style_.GlobalAttrID))
        for (const AnsiString& taken : taken_)
            if (SameTextNoCase(taken, name)) {
                foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "Taka nazwa stylu już istnieje, podaj inną!", this);
                return false;
            }
    // Writing starts only after both checks have passed, so a refused name leaves the whole style
    // untouched.
    style_.GlobalAttrID = name;
    style_.Font.Color = ColourOf(COL_FontColor);
    style_.BackColor = ColourOf(COL_BackColor);
    // Starts from nothing rather than from the old flags, so clearing a box removes its style.
    style_.Font.Style = (CHK_Bold->isChecked() ? editor::fsBold : 0) | (CHK_Italic->isChecked() ? editor::fsItalic : 0) |
                        (CHK_Underline->isChecked() ? editor::fsUnderline : 0) |
                        (CHK_StrikeOut->isChecked() ? editor::fsStrikeOut : 0);
    style_.UseDefBack = RAD_UseDefBack->isChecked();
    return true;
}

// ---- block name and parent

TFRM_SchemeEdBlock::TFRM_SchemeEdBlock(const editor::TSyntaxScheme& scheme, const AnsiString& name, int ownId,
                                       int parentId, QWidget* parent)
    : QDialog(parent), scheme_(scheme), openingName_(name), ownId_(ownId), parentId_(parentId) {
    setObjectName("FRM_SchemeEdBlock");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q("Nazwa bloku:"), this));
    edtDlmtr8 = Edit(this, "edtDlmtr8");
    edtDlmtr8->setText(SchemeItemDialogsAnsiQ(name));
    layout->addWidget(edtDlmtr8);
    layout->addWidget(new QLabel(Q("Blok nadrzędny:"), this));
    trvBlocks8 = new QTreeWidget(this);
    trvBlocks8->setObjectName("trvBlocks8");
    trvBlocks8->setHeaderHidden(true);
    layout->addWidget(trvBlocks8);
    FillBlockTree(trvBlocks8, scheme);
    // The block's own descendants cannot become its parent: they are not offered.
    const std::set<int> below = BlockDescendants(scheme, ownId);
    // A disabled item cannot be picked by the user. Allowing a descendant as parent would close a
    // loop in the block tree.
    for (QTreeWidgetItemIterator it(trvBlocks8); *it; ++it)
        if (below.count((*it)->data(0, Qt::UserRole).toInt())) (*it)->setDisabled(true);
    // A negative parentId means there is no parent to choose: the tree is locked, and ParentID()
    // then hands back the same value.
    trvBlocks8->setEnabled(parentId >= 0);
    if (parentId >= 0)
        for (QTreeWidgetItemIterator it(trvBlocks8); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == parentId) {
                trvBlocks8->setCurrentItem(*it);
                // Remembered so that OK can tell whether the user moved to another parent.
                firstSelected_ = *it;
                break;
            }
    auto* buttons = OkCancel(this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Przycisk_OKClick()) accept();
    });
    layout->addWidget(buttons);
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

AnsiString TFRM_SchemeEdBlock::BlockName() const { return SchemeItemDialogsQAnsi(edtDlmtr8->text()); }

int TFRM_SchemeEdBlock::ParentID() const {
    QTreeWidgetItem* item = trvBlocks8->currentItem();
    // A locked tree or a missing selection leaves the parent as it was given.
    if (!trvBlocks8->isEnabled() || !item) return parentId_;
    const int id = item->data(0, Qt::UserRole).toInt();
    // A block cannot be its own parent, so picking its own row keeps the old one. With ownId_ 5
    // and parentId_ 2, row 5 gives 2 and row 7 gives 7.
    return id == ownId_ ? parentId_ : id;
}

bool TFRM_SchemeEdBlock::Przycisk_OKClick() {
    const AnsiString name = BlockName();
    // Null stands for the top level, either because the tree is locked or because no row is
    // current.
    QTreeWidgetItem* selected = trvBlocks8->isEnabled() ? trvBlocks8->currentItem() : nullptr;
    // With the same name, letter case aside, and the same parent there is nothing new to check. A
    // block opened with an empty name does not take this way out and goes through the sibling
    // test.
    if (!openingName_.empty() && SameTextNoCase(name, openingName_) && selected == firstSelected_) return true;
    // Repeats the rule of the disabled rows at the moment of closing, in case such a row is
    // current all the same; the dialog then stays open without a message.
    if (selected && BlockDescendants(scheme_, ownId_).count(selected->data(0, Qt::UserRole).toInt())) return false;
    // Siblings under the chosen parent; at the top level the other top-level blocks.
    std::vector<QTreeWidgetItem*> siblings;
    // Names need to differ only within one branch, so just the direct children of the chosen
    // parent are compared, not the whole tree.
    if (selected) {
        for (int i = 0; i < selected->childCount(); ++i) siblings.push_back(selected->child(i));
    } else {
        for (int i = 0; i < trvBlocks8->topLevelItemCount(); ++i) siblings.push_back(trvBlocks8->topLevelItem(i));
    }
    for (QTreeWidgetItem* s : siblings) {
        // The block's own row is no rival for its name, so it is left out of the comparison.
        if (s->data(0, Qt::UserRole).toInt() == ownId_) continue;
        if (SameTextNoCase(SchemeItemDialogsQAnsi(s->text(0)), name)) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!",
                                       "Taka nazwa bloku już istnieje w podanej gałęzi! Wprowadź inną nazwę bloku, lub "
                                       "wskaż inny blok nadrzędny!",
                                       this);
            return false;
        }
    }
    return true;
}

// ---- block import

TFRM_SchemeEdBlockImport::TFRM_SchemeEdBlockImport(const editor::TSyntaxScheme& source,
                                                   const editor::TSyntaxScheme& target, QWidget* parent)
    : QDialog(parent) {
    setObjectName("FRM_SchemeEdBlockImport");
    setWindowTitle(Q("Import bloku z innego schematu"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Q("Importowany blok:"), this), 0, 0);
    grid->addWidget(new QLabel(Q("Gdzie wstawić:"), this), 0, 1);
    lbxCopyBlocks = new QListWidget(this);
    lbxCopyBlocks->setObjectName("lbxCopyBlocks");
    // Rows are added in the order of SyntaxBlocks, so row 0 is the first block of the source
    // scheme and a row number can serve as an index into it.
    for (const editor::TSyntaxBlock& b : source.SyntaxBlocks) lbxCopyBlocks->addItem(SchemeItemDialogsAnsiQ(b.Name));
    trvBlocks6 = new QTreeWidget(this);
    trvBlocks6->setObjectName("trvBlocks6");
    trvBlocks6->setHeaderHidden(true);
    // Shows the target scheme, not the source: the right side answers where the block goes, the
    // left side which block it is.
    FillBlockTree(trvBlocks6, target);
    grid->addWidget(lbxCopyBlocks, 1, 0);
    grid->addWidget(trvBlocks6, 1, 1);
    auto* buttons = OkCancel(this);
    // OK closes the dialog with no check of the two selections, and the dialog copies nothing
    // itself. Whoever runs it must cope with a list in which no row is current.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grid->addWidget(buttons, 2, 0, 1, 2);
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

// ---- the wrappers of the editor window

bool TFRM_SyntaxSchemeEditor::EditLineToken(const AnsiString& caption, editor::TLineToken& token, const AnsiString& label) {
    TTextsDialog dialog(caption, {{"edtDlmtr2", SchemeItemDialogsAnsiQ(label)}}, this);
    dialog.setObjectName("FRM_SchemeEdLineToken");
    dialog.edits[0]->setText(SchemeItemDialogsAnsiQ(token.LeftDelimiter));
    // The style row works on this copy, so a style picked before Cancel does not reach the token.
    int styleId = token.FontID;
    AddStyleRow(dialog, *this, styleId);
    // All writes to the token come after this test; false tells the caller that the token is
    // unchanged.
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    token.LeftDelimiter = SchemeItemDialogsQAnsi(dialog.edits[0]->text());
    token.FontID = styleId;
    return true;
}

bool TFRM_SyntaxSchemeEditor::EditBlockToken(const AnsiString& caption, editor::TBlockToken& token,
                                             const AnsiString& startLabel, const AnsiString& endLabel) {
    TTextsDialog dialog(caption, {{"edtLDlmtr3", SchemeItemDialogsAnsiQ(startLabel)}, {"edtRDlmtr3", SchemeItemDialogsAnsiQ(endLabel)}}, this);
    dialog.setObjectName("FRM_SchemeEdBlockToken");
    // Index 0 is the left delimiter and 1 the right one, following the order of the pairs given to
    // the constructor. The reading after OK must use the same order.
    dialog.edits[0]->setText(SchemeItemDialogsAnsiQ(token.LeftDelimiter));
    dialog.edits[1]->setText(SchemeItemDialogsAnsiQ(token.RightDelimiter));
    // As with the line token, the choice is kept apart until OK and then stored together with both
    // delimiters.
    int styleId = token.FontID;
    AddStyleRow(dialog, *this, styleId);
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    token.LeftDelimiter = SchemeItemDialogsQAnsi(dialog.edits[0]->text());
    token.RightDelimiter = SchemeItemDialogsQAnsi(dialog.edits[1]->text());
    token.FontID = styleId;
    return true;
}

bool TFRM_SyntaxSchemeEditor::EditTokenPair(const AnsiString& caption, AnsiString& first, const AnsiString& firstLabel,
                                            const AnsiString& secondLabel, AnsiString& second) {
    // The two labels stand between the two texts in the parameter list. All of them are
    // AnsiString, so arguments given in the wrong order would still compile.
    TTextsDialog dialog(caption, {{"edtLDlmtr7", SchemeItemDialogsAnsiQ(firstLabel)}, {"edtRDlmtr7", SchemeItemDialogsAnsiQ(secondLabel)}}, this);
    dialog.setObjectName("FRM_SchemeEdInputPair");
    dialog.edits[0]->setText(SchemeItemDialogsAnsiQ(first));
    dialog.edits[1]->setText(SchemeItemDialogsAnsiQ(second));
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    first = SchemeItemDialogsQAnsi(dialog.edits[0]->text());
    second = SchemeItemDialogsQAnsi(dialog.edits[1]->text());
    return true;
}

bool TFRM_SyntaxSchemeEditor::EditBlockDelimiters(const AnsiString& caption, editor::TDelimiters& item) {
    TTextsDialog dialog(caption, {{"edtLDlmtr5", Q("Lewy ogranicznik:")}, {"edtRDlmtr5", Q("Prawy ogranicznik:")}}, this);
    dialog.setObjectName("FRM_SchemeEdBlockDlmtrs");
    dialog.edits[0]->setText(SchemeItemDialogsAnsiQ(item.LeftDelimiter));
    dialog.edits[1]->setText(SchemeItemDialogsAnsiQ(item.RightDelimiter));
    // A child of the local dialog, so it is still alive when its state is read after the modal
    // run. Its starting state comes from the item, which keeps the flag if the user does not touch
    // the box.
    auto* part = new QCheckBox(Q("Ograniczniki są częścią bloku"), &dialog);
    part->setObjectName("chxDlmtrsArePart5");
    part->setChecked(item.DelimitersArePartOfBlock);
    dialog.extras->addWidget(part);
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    item.LeftDelimiter = SchemeItemDialogsQAnsi(dialog.edits[0]->text());
    item.RightDelimiter = SchemeItemDialogsQAnsi(dialog.edits[1]->text());
    item.DelimitersArePartOfBlock = part->isChecked();
    return true;
}

bool TFRM_SyntaxSchemeEditor::AskTokenText(const AnsiString& caption, AnsiString& text, const AnsiString& label) {
    // AskText wants the label before the text, the reverse of this method's own order. The text is
    // passed as the variable to edit, and no parent window is given.
    return app::AskText(caption, label, text, nullptr);
}

} // namespace settings::ui
