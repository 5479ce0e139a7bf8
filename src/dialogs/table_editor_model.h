// The visual table editor's model without its screen (TTableModel): one record per grid cell
// (spans, header, style, class, ID, content), one item per row (style, class, ID), the table's own
// settings, growing and shrinking the grid with the contents kept, and the table's markup in
// upper-case HTML, lower-case HTML or XHTML.
#pragma once

#include <vector>

#include "dialogs/frameset_layout.h"
#include "foundation/ansi_string.h"

namespace dialogs {

struct TTableCellProp {
    int RowSpan = 1;
    int ColSpan = 1;
    bool IsHeader = false;
    AnsiString Style, Class, Id;
    AnsiString Content;  // written unchanged between the cell's tags
};

struct TTableRowItem {
    AnsiString Caption;  // "Wiersz %d"
    AnsiString Style, Class, Id;
};

class TTableModel {
public:
    TTableModel() { InitGrid(); }

    AnsiString Style, Class, Id;
    AnsiString Caption;
    bool Border = true;
    bool Nbsp = false;
    std::vector<TTableRowItem> RowItems;

    // A 2 × 2 grid of fresh cells with two row items.
    void InitGrid();
    int ColCount() const { return cols_; }
    int RowCount() const { return static_cast<int>(cells_.size()); }
    TTableCellProp& Cell(int row, int col) { return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
    const TTableCellProp& Cell(int row, int col) const {
        return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
    }
    // The remaining cells keep their records; new ones are fresh.
    void ResizeColumns(int n);
    void ResizeRows(int n);
    // The cell fields but the content copied to every cell of a column or a row.
    void AssignToColumn(int row, int col);
    void AssignToRow(int row, int col);

private:
    static void AssignFields(const TTableCellProp& from, TTableCellProp& to);
    int cols_ = 0;
    std::vector<std::vector<TTableCellProp>> cells_;
};

AnsiString BuildTableMarkup(const TTableModel& table, int mode);

} // namespace dialogs
