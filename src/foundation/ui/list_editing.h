// List editing shared by the dialogs and editors that keep ordered lists in list and tree
// widgets: moving the current row up and down, removing the selected rows, detaching a tree
// item from wherever it hangs.
#pragma once

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace foundation {

// Moves the current row `by` places and keeps it current and selected; other selected rows are
// unselected unless `keepOthersSelected`. False, with the list untouched, when there is no
// current row or the target lies past an end.
bool MoveCurrentRow(QListWidget* list, int by, bool keepOthersSelected = false);
// The same for a tree's current item among its siblings (the top level or its parent's
// children); it keeps its children and its expanded state.
bool MoveCurrentTreeItem(QTreeWidget* tree, int by);
// Deletes every selected row and answers how many went.
int RemoveSelectedRows(QListWidget* list);
// Detaches the item from its parent or from its tree's top level; the caller owns it then.
QTreeWidgetItem* TakeTreeItem(QTreeWidgetItem* item);

} // namespace foundation
