// The template editor's variables and blocks pages (TFRM_MacroCodeAdd): adding, editing,
// renaming, removing and ordering them, with their markers in the parts kept in step.
#include "tools/ui/template_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "app/ui/input_boxes.h"
#include "foundation/question_sets.h"
#include "foundation/text_replace.h"
#include "foundation/ui/task_dialog.h"
#include "language/lang_text.h"
#include "platform/ui/modal_runner.h"
#include "tools/ui/template_editor_shared.h"
#include "tools/ui/template_variable_rows.h"

namespace tools::ui {

namespace {

// Every marker of the old name (letter case ignored) becomes one of the new name.
void ReplaceMarker(AnsiString& text, const char* marker, const AnsiString& oldName, const AnsiString& newName) {
    // The marker on both sides is part of what is searched for, so renaming a doesn't touch
    // "%pvar%ab%pvar%".
    foundation::ReplaceAllText(text, AnsiString(marker) + oldName + marker, AnsiString(marker) + newName + marker);
}

// The editor is written only when the marker was found, because setPlainText moves the caret and
// clears the undo history. A part that doesn't use the name keeps both.
void ReplaceMarkerInEditor(QPlainTextEdit* editor, const char* marker, const AnsiString& oldName, const AnsiString& newName) {
    AnsiString text = EditorText(editor);
    if (text.find(AnsiString(marker) + oldName + marker) == AnsiString::npos) return;
    ReplaceMarker(text, marker, oldName, newName);
    SetEditorText(editor, text);
}

} // namespace

// ---- variables ----

void TFRM_MacroCodeAdd::AddVariableRow(const AnsiString& name, uint8_t kind, bool hidden, const AnsiString& value,
                                       const QStringList& items) {
    // The row goes in first, as the name lists are refreshed from the variables. Changes to
    // variables pass true, false to RefreshNameLists, changes to blocks false, true.
    INS_Variables->AddRow(name, kind, hidden, value, items);
    RefreshNameLists(name, true, false);
}

// For a list, DefaultValue gives all items joined by line breaks. The table wants them apart, so
// the items are passed separately and the value becomes the first one: red and blue give the value
// "red", and an empty list gives an empty value.
void TFRM_MacroCodeAdd::AddVariableFromDialog(const TFRM_AddMacroVar& dialog) {
    QStringList items;
    AnsiString value = dialog.DefaultValue();
    if (dialog.Kind() == vkList) {
        for (int i = 0; i < dialog.LST_EnumVals->count(); ++i) items << dialog.LST_EnumVals->itemText(i);
        value = items.isEmpty() ? AnsiString() : A(items.front());
    }
    AddVariableRow(A(dialog.EDT_VarName->text()), dialog.Kind(), dialog.CHK_Hidden->isChecked(), value, items);
}

// A cancelled dialog leaves the table untouched. The block dialog depends on this when it compares
// row counts around the call.
void TFRM_MacroCodeAdd::BTN_Variables_AddClick() {
    TFRM_AddMacroVar dialog(this);
    if (platform::RunModal(dialog) == QDialog::Accepted) AddVariableFromDialog(dialog);
}

// Loads the selected row into a fresh dialog and, once accepted, replaces the row with what the
// dialog holds. The name is locked, since a new name also has to reach the markers; RenameVariable
// does that.
void TFRM_MacroCodeAdd::BTN_VariableEditClick() {
    const int row = INS_Variables->currentRow();
    if (row < 0) return;
    TFRM_AddMacroVar dialog(this);
    dialog.setWindowTitle(U("Edycja zmiennej szablonu"));
    dialog.EDT_VarName->setText(Q(INS_Variables->RowName(row)));
    dialog.EDT_VarName->setEnabled(false);
    dialog.CHK_Hidden->setChecked(INS_Variables->RowHidden(row));
    const uint8_t kind = INS_Variables->RowKind(row);
    // The kind serves as the index, and the dialog's own connection then shows the matching page.
    dialog.LST_Type->setCurrentIndex(kind);
    if (kind == vkColor) {
        dialog.SetDefaultValue(kind, MacroColorToText(INS_Variables->RowColor(row)));
    } else if (kind == vkList) {
        // The row already has separate items, so they are added directly instead of being joined
        // and split again.
        for (const QString& item : INS_Variables->RowItems(row)) dialog.LST_EnumVals->addItem(item);
    } else {
        try {
            dialog.SetDefaultValue(kind, INS_Variables->RowText(row));
        } catch (const foundation::Error& e) {
            // A date that does not read: the error, and no dialog.
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", Q(e.what()).toStdString(), this);
            return;
        }
    }
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // Removed only after acceptance, so a cancel or an unreadable date leaves the variable as it
    // was.
    INS_Variables->RemoveRow(row);
    AddVariableFromDialog(dialog);
}

// Only the definition goes; its markers stay in the parts. The orphan check at OK finds them later
// and offers to remove them.
void TFRM_MacroCodeAdd::BTN_DelVarClick() {
    INS_Variables->RemoveRow(INS_Variables->currentRow());
    RefreshNameLists({}, true, false);
}

void TFRM_MacroCodeAdd::BTN_RemoveVarsClick() {
    if (foundation::AskQuestionDlg("",
                                   "Czy na pewno chcesz usunąć wszystkie zmienne?\r\n\r\n"
                                   "Pamiętaj, że ta funkcja nie usuwa ich wywołań z poszczególnych części szablonu",
                                   foundation::kAskYesNo, this) != 1)
        return;
    INS_Variables->ClearRows();
    RefreshNameLists({}, true, false);
}

// Names and order don't change, so the name lists need no refresh.
void TFRM_MacroCodeAdd::BTN_VarHiddenClick() {
    const int row = INS_Variables->currentRow();
    if (row >= 0) INS_Variables->SetRowHidden(row, !INS_Variables->RowHidden(row));
}

void TFRM_MacroCodeAdd::BTN_RenVarClick() {
    const int row = INS_Variables->currentRow();
    if (row < 0) return;
    AnsiString name = INS_Variables->RowName(row);
    if (!app::AskText(Ansi("Zmiana nazwy zmiennej"), Ansi("Wpisz nową nazwę zmiennej:"), name, this)) return;
    RenameVariable(row, name);
}

// Changes the name everywhere it is used: the three parts, the texts of the blocks and finally the
// table. Both refusals come before the first change, so a rejected name leaves no half-renamed
// template.
void TFRM_MacroCodeAdd::RenameVariable(int row, const AnsiString& newName) {
    const AnsiString oldName = INS_Variables->RowName(row);
    // Tested before the search for duplicates, which would otherwise find this very row and report
    // the wrong reason.
    if (newName == oldName) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Nazwa zmiennej jest taka sama!", this);
        return;
    }
    if (INS_Variables->FindRow(newName) >= 0) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Zmienna o takiej nazwie już istnieje. Wybierz inną nazwę!", this);
        return;
    }
    for (QPlainTextEdit* e : {DM_Left_Side, DM_Center, DM_Right_Side}) ReplaceMarkerInEditor(e, "%pvar%", oldName, newName);
    for (int i = 0; i < LST_Blocks->count(); ++i) {
        QListWidgetItem* item = LST_Blocks->item(i);
        // The block text is held as bytes, so it is changed without passing through an editor's
        // text conversion.
        AnsiString text = item->data(kBlockTextRole).toByteArray().toStdString();
        ReplaceMarker(text, "%pvar%", oldName, newName);
        item->setData(kBlockTextRole, QByteArray::fromStdString(text));
    }
    INS_Variables->SetRowName(row, newName);
    RefreshNameLists(newName, true, false);
}

// A step past either end is ignored: from row 0 a step of -1 would give -1, and from the last row
// +1 would give rowCount().
void TFRM_MacroCodeAdd::MoveVariable(int step) {
    const int row = INS_Variables->currentRow();
    if (row < 0) return;
    const int to = row + step;
    if (to < 0 || to >= INS_Variables->rowCount()) return;
    INS_Variables->MoveRow(row, to);
    RefreshNameLists({}, true, false);
}

// ---- blocks ----

void TFRM_MacroCodeAdd::AddBlock(const AnsiString& name, const AnsiString& text, bool active) {
    // Constructing the item with the list as parent appends it and gives the list ownership.
    auto* item = new QListWidgetItem(Q(name), LST_Blocks);
    // The tick can be changed in place but the name can't. A name edited directly in the list
    // would bypass the duplicate check and leave the markers behind.
    item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    item->setCheckState(active ? Qt::Checked : Qt::Unchecked);
    item->setData(kBlockTextRole, QByteArray::fromStdString(text));
}

// The dialog gets the names now for its insert lists, yet its OK asks the editor again for the
// block names. A new block starts as active.
void TFRM_MacroCodeAdd::BTN_AddBlock_LeftClick() {
    TFRM_MacroCodeBlock dialog(this);
    for (const AnsiString& n : VariableNames()) dialog.LST_Variables->addItem(Q(n));
    for (const AnsiString& n : BlockNames()) dialog.LST_Blocks_B->addItem(Q(n));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const AnsiString name = A(dialog.EDT_BlockName->text());
    AddBlock(name, EditorText(dialog.DM_Block), true);
    RefreshNameLists(name, false, true);
}

void TFRM_MacroCodeAdd::BTN_BlockEditClick() {
    QListWidgetItem* item = LST_Blocks->currentItem();
    if (!item) return;
    TFRM_MacroCodeBlock dialog(this);
    dialog.setWindowTitle(U("Edycja bloku szablonu"));
    // EditMode and the old name have to be set before the dialog runs, or its OK would refuse the
    // unchanged name as a duplicate.
    dialog.EditMode = true;
    const AnsiString oldName = A(item->text());
    dialog.EditedName = oldName;
    for (const AnsiString& n : VariableNames()) dialog.LST_Variables->addItem(Q(n));
    // The block's own name is left out, so the list doesn't offer inserting a block into itself.
    for (const AnsiString& n : BlockNames())
        if (n != oldName) dialog.LST_Blocks_B->addItem(Q(n));
    dialog.EDT_BlockName->setText(item->text());
    SetEditorText(dialog.DM_Block, item->data(kBlockTextRole).toByteArray().toStdString());
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const AnsiString newName = A(dialog.EDT_BlockName->text());
    // With a new name the markers in the three parts are changed before the item, while oldName
    // still matches them. The text is stored in either case.
    if (newName != oldName) {
        for (QPlainTextEdit* e : {DM_Left_Side, DM_Center, DM_Right_Side}) ReplaceMarkerInEditor(e, "%pblock%", oldName, newName);
        item->setText(Q(newName));
    }
    item->setData(kBlockTextRole, QByteArray::fromStdString(EditorText(dialog.DM_Block)));
    RefreshNameLists(newName, false, true);
}

void TFRM_MacroCodeAdd::BTN_BlockRenameClick() {
    QListWidgetItem* item = LST_Blocks->currentItem();
    if (!item) return;
    AnsiString name = A(item->text());
    if (!app::AskText(Ansi("Zmiana nazwy bloku"), Ansi("Wpisz nową nazwę bloku:"), name, this)) return;
    RenameBlock(LST_Blocks->row(item), name);
}

// item() gives null for a row outside the list, and then nothing happens. As with variables, the
// unchanged name is handled first, because the loop below would meet the block itself.
void TFRM_MacroCodeAdd::RenameBlock(int row, const AnsiString& newName) {
    QListWidgetItem* item = LST_Blocks->item(row);
    if (!item) return;
    const AnsiString oldName = A(item->text());
    if (newName == oldName) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Nazwa bloku jest taka sama!", this);
        return;
    }
    for (const AnsiString& n : BlockNames())
        if (language::SameText(n, newName)) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Blok o takiej nazwie już istnieje. Wybierz inną nazwę!", this);
            return;
        }
    for (QPlainTextEdit* e : {DM_Left_Side, DM_Center, DM_Right_Side}) ReplaceMarkerInEditor(e, "%pblock%", oldName, newName);
    item->setText(Q(newName));
    RefreshNameLists(newName, false, true);
}

void TFRM_MacroCodeAdd::BTN_BlockDeleteClick() {
    QListWidgetItem* item = LST_Blocks->currentItem();
    if (!item) return;
    if (foundation::AskQuestionDlg("",
                                   "Czy na pewno chcesz usunąć wybrany blok?\r\n\r\n"
                                   "Pamiętaj, że ta funkcja nie usuwa wywołania bloku z poszczególnych części szablonu",
                                   foundation::kAskYesNo, this) != 1)
        return;
    // Deleting a QListWidgetItem also takes it out of its list, so no separate removal is needed.
    delete item;
    RefreshNameLists({}, false, true);
}

void TFRM_MacroCodeAdd::BTN_BlockRemoveAllClick() {
    if (foundation::AskQuestionDlg("",
                                   "Czy na pewno chcesz usunąć wszystkie bloki?\r\n\r\n"
                                   "Pamiętaj, że ta funkcja nie usuwa ich wywołań bloków z poszczególnych części szablonu",
                                   foundation::kAskYesNo, this) != 1)
        return;
    // clear() deletes the items along with the block texts stored in them.
    LST_Blocks->clear();
    RefreshNameLists({}, false, true);
}

void TFRM_MacroCodeAdd::MoveBlock(int step) {
    const int row = LST_Blocks->currentRow();
    if (row < 0) return;
    const int to = row + step;
    if (to < 0 || to >= LST_Blocks->count()) return;
    // takeItem hands the item over and insertItem gives it back to the list, so its text and tick
    // move with it. The target index holds for the list without the item: for A, B, C, moving A by
    // +1 leaves B, C, and inserting at 1 gives B, A, C. The moved block is then made current
    // again, so repeated moves act on the same one.
    QListWidgetItem* item = LST_Blocks->takeItem(row);
    LST_Blocks->insertItem(to, item);
    LST_Blocks->setCurrentItem(item);
    RefreshNameLists({}, false, true);
}

} // namespace tools::ui
