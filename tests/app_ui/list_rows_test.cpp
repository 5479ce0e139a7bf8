/*
 * Checks that moving the selected row of a tree list up or down carries its texts, its user data
 * and its selection along, and that the move reports false when no row is selected, the row is
 * already at that end, or the list is null.
 */
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/ui/list_rows.h"

namespace {

// Three rows, each with a second column and its own data.
struct Rows {
    QTreeWidget list;
    Rows() {
        list.setColumnCount(2);
        for (int i = 0; i < 3; ++i) {
            // Constructing the item with the list as parent appends it and gives the list
            // ownership, so nothing here deletes it.
            auto* item = new QTreeWidgetItem(&list, {QString("r%1").arg(i), QString("c%1").arg(i)});
            item->setData(0, Qt::UserRole, 100 + i);
        }
    }
    // Row 0 reads "r0/c0/100 ", so a column or data value left behind by a move changes the
    // string.
    std::string Order() const {
        std::string order;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list.topLevelItem(i);
            order += item->text(0).toStdString() + "/" + item->text(1).toStdString() + "/" +
                     std::to_string(item->data(0, Qt::UserRole).toInt()) + " ";
        }
        return order;
    }
    void Select(int i) {
        list.setCurrentItem(list.topLevelItem(i));
        list.topLevelItem(i)->setSelected(true);
    }
};

TEST(ListRows, MovesKeepEachRowsDataAndSelection) {
    Rows rows;
    const std::string start = rows.Order();
    EXPECT_FALSE(app::MoveListItemUp(&rows.list)) << "no row selected";
    EXPECT_FALSE(app::MoveListItemDown(&rows.list));
    rows.Select(0);
    EXPECT_FALSE(app::MoveListItemUp(&rows.list)) << "already first";
    EXPECT_EQ(rows.Order(), start);
    EXPECT_TRUE(app::MoveListItemDown(&rows.list));
    EXPECT_EQ(rows.Order(), "r1/c1/101 r0/c0/100 r2/c2/102 ");
    EXPECT_EQ(rows.list.currentItem()->text(0), "r0");
    EXPECT_TRUE(rows.list.currentItem()->isSelected());
    EXPECT_EQ(rows.list.selectedItems().size(), 1);
    // From r1 r0 r2 this gives r1 r2 r0; r0 is then last, and the later move up restores r1 r0 r2.
    EXPECT_TRUE(app::MoveListItemDown(&rows.list));
    EXPECT_FALSE(app::MoveListItemDown(&rows.list)) << "already last";
    EXPECT_TRUE(app::MoveListItemUp(&rows.list));
    EXPECT_EQ(rows.Order(), "r1/c1/101 r0/c0/100 r2/c2/102 ");
    EXPECT_FALSE(app::MoveListItemUp(nullptr));
}

} // namespace
