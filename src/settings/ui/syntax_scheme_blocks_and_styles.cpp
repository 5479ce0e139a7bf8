// The block tree and the style list of the syntax scheme editor (TFRM_SyntaxSchemeEditor), and the style choosers of its pages.
#include "settings/ui/syntax_scheme_editor.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "foundation/question_sets.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "settings/definition_names.h"
#include "settings/scheme_editing.h"
#include "settings/ui/definition_editor_widgets.h"
#include "settings/ui/settings_pages.h"
#include "settings/ui/syntax_scheme_internals.h"

namespace settings::ui {

using editor::TSyntaxBlock;

// The free number is passed to the dialog, but the block's real number is the one AddBlock
// returns, so that one is selected afterwards. Cancelling leaves the scheme as it was.
void TFRM_SyntaxSchemeEditor::BTN_Block_AddClick() {
    const int id = scheme_->GetFreeBlockID();
    TFRM_SchemeEdBlock dialog(*scheme_, "", id, 0, this);
    dialog.setWindowTitle(Q("Nowy blok składniowy..."));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const int added = AddBlock(*scheme_, dialog.BlockName(), dialog.ParentID());
    if (added < 0) return;  // all 256 block numbers are taken
    BuildBlockTree();
    SelectBlockNode(added);
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::BTN_Block_EditClick() {
    TSyntaxBlock* b = CurrentBlock();
    // The button's enabled state is checked too, so a call that does not come from a click on it
    // obeys the same limit.
    if (!b || !BTN_Block_Edit->isEnabled()) return;
    TFRM_SchemeEdBlock dialog(*scheme_, b->Name, b->ID, b->ParentID, this);
    dialog.setWindowTitle(Q("Edycja bloku składniowego..."));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // Fetched again after the dialog rather than trusting a pointer held while other events were
    // being handled.
    b = CurrentBlock();
    b->Name = dialog.BlockName();
    // A parent that is not allowed is ignored and the old one stays, while the new name is kept.
    if (IsAllowedParent(*scheme_, b->ID, dialog.ParentID())) b->ParentID = dialog.ParentID();
    // The number is copied before the blocks are put in order, since b may not point at the same
    // block afterwards.
    const int id = b->ID;
    SyncBlockOrderToTree(*scheme_);
    BuildBlockTree();
    SelectBlockNode(id);
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::BTN_Block_DelClick() {
    QTreeWidgetItem* node = trvBlocks->currentItem();
    // The first top-level node cannot be deleted.
    if (!node || node == trvBlocks->topLevelItem(0)) return;
    const std::string text = "Czy na pewno chcesz usunąć blok składniowy \"" + node->text(0).toStdString() + "\"?";
    if (foundation::AskQuestionDlg("", text, foundation::kAskYesNo, this) != 1) return;
    // The node carries its block number in UserRole. Descendants go with the block, and the number
    // returned is used to select a node that still exists in the rebuilt tree.
    const int parent = DeleteBlockWithDescendants(*scheme_, node->data(0, Qt::UserRole).toInt());
    BuildBlockTree();
    SelectBlockNode(parent);
    MarkSchemeChanged();
}

// Returns false for a refused move, with the tree not rebuilt and the scheme not marked as
// changed. The dragged block is selected again by number, because rebuilding replaces the nodes.
bool TFRM_SyntaxSchemeEditor::DropBlockOn(int draggedId, int targetId, bool asChild) {
    if (!DropBlock(*scheme_, draggedId, targetId, asChild)) return false;
    BuildBlockTree();
    SelectBlockNode(draggedId);
    // The new order and nesting are a change of the scheme like any other.
    MarkSchemeChanged();
    return true;
}

// Loads another scheme into a local object that lives as long as the import dialog using it, then
// copies one chosen block under a chosen node of this scheme.
void TFRM_SyntaxSchemeEditor::BTN_Block_CopyFromFileClick() {
    const AnsiString path =
        foundation::ExecuteOpenDialog(SchemesFolder(), "Schematy kolorowania|*.sch", "Kopiuj blok z innego schematu", this);
    if (path.empty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        editor::TSyntaxScheme source;
        source.LoadFromFile(path);
        TFRM_SchemeEdBlockImport dialog(source, *scheme_, this);
        // The wait cursor covers the loading and the building of the dialog, and must be gone
        // before the user works in it.
        QApplication::restoreOverrideCursor();
        // Accepting is not enough: both a source block and a target node must be selected, or
        // nothing is imported.
        if (platform::RunModal(dialog) == QDialog::Accepted && dialog.lbxCopyBlocks->currentRow() >= 0 &&
            dialog.trvBlocks6->currentItem()) {
            const int id = ImportBlock(*scheme_, source, dialog.lbxCopyBlocks->currentRow(),
                                       dialog.trvBlocks6->currentItem()->data(0, Qt::UserRole).toInt());
            if (id >= 0) {
                // The style list is filled again as well, so that styles added along with the
                // block would appear in it.
                RefreshStylesList();
                BuildBlockTree();
                SelectBlockNode(id);
                MarkSchemeChanged();
            }
        }
    } catch (const std::exception&) {
        // A scheme that cannot be read imports nothing.
        QApplication::restoreOverrideCursor();
        return;
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// ---- styles

void TFRM_SyntaxSchemeEditor::RefreshStylesList() {
    LST_Styles->setUpdatesEnabled(false);
    LST_Styles->clear();
    for (const editor::TAttrItem& a : scheme_->FontTable) {
        const AnsiString name = TrimText(a.GlobalAttrID);
        auto* item = new QTreeWidgetItem(LST_Styles, {name.empty() ? Q("<bez nazwy>") : AnsiQ(name)});
        // Sorting separates a row's position from the style's place in FontTable, so the row
        // carries the FontID and later lookups go through it.
        item->setData(0, Qt::UserRole, a.FontID);
    }
    LST_Styles->sortItems(0, Qt::AscendingOrder);
    LST_Styles->setUpdatesEnabled(true);
}

namespace {

void DeleteStyle(editor::TSyntaxScheme& scheme, int id) {
    // Runs from the end so that a deletion does not shift the entries still to be checked.
    for (int i = scheme.FontTable.Count() - 1; i >= 0; --i)
        if (scheme.FontTable[i].FontID == id) scheme.FontTable.Delete(i);
}

// Collects the texts as displayed, so a style without a name contributes its placeholder.
std::vector<AnsiString> RowNames(QTreeWidget* list) {
    std::vector<AnsiString> names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) names.push_back(QAnsi(list->topLevelItem(i)->text(0)));
    return names;
}

} // namespace

// The style enters the table first, because that is what gives it a FontID. The dialog works on a
// copy, and cancelling removes the entry again.
void TFRM_SyntaxSchemeEditor::BTN_Style_AddClick() {
    editor::TAttrItem& added = scheme_->FontTable.Add();
    const int id = added.FontID;
    editor::TAttrItem copy = added;
    TFRM_SchemeEdStyle dialog(copy, true, RowNames(LST_Styles), this);
    if (platform::RunModal(dialog) != QDialog::Accepted) {
        DeleteStyle(*scheme_, id);
        return;
    }
    // Looked up by FontID instead of using the reference from Add, which a change to the table
    // during the dialog could leave dangling.
    if (editor::TAttrItem* style = scheme_->FontTable.FindByFontID(id)) *style = copy;
    RefreshStylesList();
    ShowStyleChoices();
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::BTN_Style_EditClick() {
    QTreeWidgetItem* row = LST_Styles->currentItem();
    if (!row) return;
    editor::TAttrItem* style = scheme_->FontTable.FindByFontID(row->data(0, Qt::UserRole).toInt());
    if (!style) return;
    TFRM_SchemeEdStyle dialog(*style, false, RowNames(LST_Styles), this);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // Changing the row in place keeps it selected, which clearing and refilling the list would
    // not. The choosers show the same names and are filled again next.
    row->setText(0, AnsiQ(style->GlobalAttrID));
    ShowStyleChoices();
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::BTN_Style_DelClick() {
    QTreeWidgetItem* row = LST_Styles->currentItem();
    if (!row) return;
    const int id = row->data(0, Qt::UserRole).toInt();
    const std::string name = row->text(0).toStdString();
    // A style in use gets a stronger warning but can still be deleted. A block property that keeps
    // the deleted number then matches no row, and its chooser shows no selection.
    const bool yes =
        IsStyleUsed(*scheme_, id)
            ? foundation::AskQuestionDlg("Uwaga!",
                                         "Styl \"" + name +
                                             "\" jest wykorzystywany w bieżącym schemacie kolorowania. Jeżeli go usuniesz, "
                                             "pewne elementy mogą przestać być kolorowane.\r\n\r\nCzy na pewno chcesz usunąć ten styl?",
                                         foundation::kAskWarnYesNo, this) == 1
            : foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć styl \"" + name + "\"?", foundation::kAskYesNo, this) == 1;
    if (!yes) return;
    DeleteStyle(*scheme_, id);
    RefreshStylesList();
    ShowStyleChoices();
    MarkSchemeChanged();
}

// Copies the style list row by row, so a combo index equals a list row, which StyleIdFromCombo
// depends on. Signals are blocked so that refilling is not taken for a user's choice. With no
// matching style the selection is empty.
void TFRM_SyntaxSchemeEditor::FillStyleCombo(QComboBox* box, int styleId) {
    box->blockSignals(true);
    box->clear();
    int selected = -1;
    for (int i = 0; i < LST_Styles->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = LST_Styles->topLevelItem(i);
        box->addItem(row->text(0));
        bool ok = false;
        const int id = row->data(0, Qt::UserRole).toInt(&ok);
        // A row without a numeric id must not pass for style 0, which a failed toInt would return.
        if ((ok ? id : -666) == styleId) selected = i;
    }
    box->setCurrentIndex(selected);
    box->blockSignals(false);
}

// Valid while the box still mirrors the current list: index 2 stands for the third row. With
// nothing selected the result is -1.
int TFRM_SyntaxSchemeEditor::StyleIdFromCombo(QComboBox* box) {
    const int index = box->currentIndex();
    if (index < 0 || index >= LST_Styles->topLevelItemCount()) return -1;
    return LST_Styles->topLevelItem(index)->data(0, Qt::UserRole).toInt();
}

// Adds a style as BTN_Style_AddClick does, but gives the dialog no existing names and compares
// them itself afterwards. styleId is written on success and stays untouched when false is
// returned.
bool TFRM_SyntaxSchemeEditor::CreateStyleFromCombo(QComboBox* box, int& styleId) {
    editor::TAttrItem& added = scheme_->FontTable.Add();
    const int id = added.FontID;
    editor::TAttrItem copy = added;
    TFRM_SchemeEdStyle dialog(copy, true, {}, this);
    if (platform::RunModal(dialog) != QDialog::Accepted) {
        DeleteStyle(*scheme_, id);
        return false;
    }
    // The list has not been refreshed since Add, so the new style is not in it and cannot clash
    // with itself. Case is ignored in the comparison.
    for (const AnsiString& name : RowNames(LST_Styles))
        if (SameTextNoCase(name, copy.GlobalAttrID)) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       "Styl o nazwie \"" + platform::AnsiToQString(copy.GlobalAttrID).toStdString() +
                                           "\" znajduje się już na liście stylów. Utwórz styl wybierając inną nazwę!",
                                       this);
            DeleteStyle(*scheme_, id);
            return false;
        }
    if (editor::TAttrItem* style = scheme_->FontTable.FindByFontID(id)) *style = copy;
    styleId = id;
    RefreshStylesList();
    FillStyleCombo(box, id);
    return true;
}

void TFRM_SyntaxSchemeEditor::ShowStyleChoices() {
    TSyntaxBlock* b = CurrentBlock();
    // property is a pointer to a member of the block, so one loop serves all the choosers. Without
    // a current block, -1 is passed as the style to select.
    for (auto& s : styleBoxes_) FillStyleCombo(s->box, b ? b->*(s->property) : -1);
}

} // namespace settings::ui
