#include "app/ui/list_rows.h"

#include <QTreeWidget>

namespace app {

namespace {

bool MoveListItem(QTreeWidget* list, int step) {
    if (!list) return false;
    QTreeWidgetItem* item = list->currentItem();
    if (!item || !item->isSelected() || item->parent()) return false;
    const int index = list->indexOfTopLevelItem(item);
    const int target = index + step;
    if (index < 0 || target < 0 || target >= list->topLevelItemCount()) return false;
    const bool wasBlocked = list->blockSignals(true);
    list->takeTopLevelItem(index);
    list->insertTopLevelItem(target, item);
    list->blockSignals(wasBlocked);
    list->clearSelection();
    item->setSelected(true);
    list->setCurrentItem(item);
    list->scrollToItem(item);
    return true;
}

} // namespace

bool MoveListItemUp(QTreeWidget* list) {
    return MoveListItem(list, -1);
}

bool MoveListItemDown(QTreeWidget* list) {
    return MoveListItem(list, 1);
}

} // namespace app
