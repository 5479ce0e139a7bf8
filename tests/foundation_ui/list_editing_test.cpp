// Moving and removing rows of list and tree widgets.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTreeWidget>

#include "foundation/ui/list_editing.h"

using namespace foundation;

namespace {

QStringList Rows(const QListWidget& list) {
    QStringList rows;
    for (int i = 0; i < list.count(); ++i) rows << list.item(i)->text();
    return rows;
}

QStringList Children(const QTreeWidgetItem* parent) {
    QStringList rows;
    for (int i = 0; i < parent->childCount(); ++i) rows << parent->child(i)->text(0);
    return rows;
}

TEST(ListEditing, MoveCurrentRowStopsAtTheEndsAndKeepsTheRowCurrent) {
    QListWidget list;
    list.addItems({"a", "b", "c"});
    list.setCurrentRow(0);
    EXPECT_FALSE(MoveCurrentRow(&list, -1));
    EXPECT_TRUE(MoveCurrentRow(&list, 1));
    EXPECT_EQ(Rows(list), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(list.currentItem()->text(), "a");
    EXPECT_TRUE(MoveCurrentRow(&list, 1));
    EXPECT_FALSE(MoveCurrentRow(&list, 1));
    EXPECT_EQ(Rows(list), (QStringList{"b", "c", "a"}));
    ASSERT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.selectedItems().front()->text(), "a");
    list.setCurrentRow(-1);
    EXPECT_FALSE(MoveCurrentRow(&list, 1));
}

TEST(ListEditing, MoveCurrentRowKeepsOtherSelectedRowsWhenAsked) {
    for (const bool keep : {false, true}) {
        QListWidget list;
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.addItems({"a", "b", "c"});
        list.item(2)->setSelected(true);
        list.setCurrentRow(0, QItemSelectionModel::Select);
        ASSERT_TRUE(MoveCurrentRow(&list, 1, keep));
        EXPECT_EQ(Rows(list), (QStringList{"b", "a", "c"}));
        EXPECT_TRUE(list.item(1)->isSelected());
        EXPECT_EQ(list.item(2)->isSelected(), keep) << "keep " << keep;
    }
}

TEST(ListEditing, RemoveSelectedRowsRemovesEverySelectedOne) {
    QListWidget list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.addItems({"a", "b", "c", "d"});
    list.item(0)->setSelected(true);
    list.item(2)->setSelected(true);
    list.item(3)->setSelected(true);
    EXPECT_EQ(RemoveSelectedRows(&list), 3);
    EXPECT_EQ(Rows(list), (QStringList{"b"}));
    EXPECT_EQ(RemoveSelectedRows(&list), 0);
}

TEST(ListEditing, MoveCurrentTreeItemStaysAmongItsSiblingsWithItsChildren) {
    QTreeWidget tree;
    auto* top = new QTreeWidgetItem(&tree, QStringList{"top"});
    auto* first = new QTreeWidgetItem(top, QStringList{"first"});
    new QTreeWidgetItem(top, QStringList{"second"});
    new QTreeWidgetItem(first, QStringList{"grandchild"});
    new QTreeWidgetItem(&tree, QStringList{"other"});
    first->setExpanded(true);
    tree.setCurrentItem(first);
    EXPECT_FALSE(MoveCurrentTreeItem(&tree, -1));
    EXPECT_TRUE(MoveCurrentTreeItem(&tree, 1));
    EXPECT_EQ(Children(top), (QStringList{"second", "first"}));
    EXPECT_EQ(first->childCount(), 1);
    EXPECT_TRUE(first->isExpanded());
    EXPECT_EQ(tree.currentItem(), first);
    EXPECT_FALSE(MoveCurrentTreeItem(&tree, 1)); // never leaves its parent
    tree.setCurrentItem(top);
    EXPECT_TRUE(MoveCurrentTreeItem(&tree, 1));
    EXPECT_EQ(tree.topLevelItem(1), top);
}

TEST(ListEditing, TakeTreeItemDetachesFromAParentOrTheTopLevel) {
    QTreeWidget tree;
    auto* top = new QTreeWidgetItem(&tree, QStringList{"top"});
    auto* child = new QTreeWidgetItem(top, QStringList{"child"});
    EXPECT_EQ(TakeTreeItem(child), child);
    EXPECT_EQ(top->childCount(), 0);
    EXPECT_EQ(TakeTreeItem(top), top);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    delete child;
    delete top;
}

} // namespace
