// List editing shared by the dialogs and editors (moving, removing, detaching rows).
#include "foundation/ui/list_editing.h"

#include <QListWidget>
#include <QTreeWidget>

namespace foundation {

// Reorders and removes rows of list and tree widgets by detaching items and inserting the same
// objects again, so their data and children survive a move. Targets are checked before anything is
// detached: with 5 rows, moving row 4 by 1 gives 5 and is refused.
bool MoveCurrentRow(QListWidget* list, int by, bool keepOthersSelected) {
    const int row = list->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= list->count()) return false;
    QListWidgetItem* item = list->takeItem(row);
    list->insertItem(to, item);
    if (!keepOthersSelected) list->clearSelection();
    list->setCurrentRow(to);
    return true;
}

bool MoveCurrentTreeItem(QTreeWidget* tree, int by) {
    QTreeWidgetItem* item = tree->currentItem();
    if (!item) return false;
    QTreeWidgetItem* parent = item->parent();
    const int row = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    const int to = row + by;
    if (to < 0 || to >= count) return false;
    // The view forgets the expanded state when the item leaves the tree, so it is read first and
    // set again after insertion.
    const bool expanded = item->isExpanded();
    TakeTreeItem(item);
    if (parent)
        parent->insertChild(to, item);
    else
        tree->insertTopLevelItem(to, item);
    item->setExpanded(expanded);
    tree->clearSelection();
    tree->setCurrentItem(item);
    return true;
}

int RemoveSelectedRows(QListWidget* list) {
    int removed = 0;
    // Goes from the end, so a removal does not shift the rows still to be checked.
    for (int i = list->count() - 1; i >= 0; --i)
        if (list->item(i)->isSelected()) {
            delete list->takeItem(i);
            ++removed;
        }
    return removed;
}

QTreeWidgetItem* TakeTreeItem(QTreeWidgetItem* item) {
    if (QTreeWidgetItem* parent = item->parent()) return parent->takeChild(parent->indexOfChild(item));
    QTreeWidget* tree = item->treeWidget();
    // An item with neither parent nor tree is already detached and is returned unchanged.
    return tree ? tree->takeTopLevelItem(tree->indexOfTopLevelItem(item)) : item;
}

} // namespace foundation
