// The visual table editor's model without its screen (TTableModel).
#include "dialogs/table_editor_model.h"

#include <set>
#include <utility>

#include "language/lang_text.h"

namespace dialogs {

namespace {

AnsiString RowCaption(int number) { return "Wiersz " + std::to_string(number); }

AnsiString CaseName(const char* name, int mode) {
    return mode == kMarkupHtmlUpper ? AnsiString(name) : language::LowerText(name);
}

// A value in double quotes; a double quote inside it would end the attribute.
AnsiString Attribute(const char* name, const AnsiString& value, int mode) {
    return " " + CaseName(name, mode) + "=\"" + language::ReplaceAll(value, "\"", "&quot;") + "\"";
}

AnsiString StyleAttributes(const AnsiString& style, const AnsiString& cls, const AnsiString& id, int mode) {
    AnsiString out;
    if (!style.empty()) out += Attribute("STYLE", style, mode);
    if (!cls.empty()) out += Attribute("CLASS", cls, mode);
    if (!id.empty()) out += Attribute("ID", id, mode);
    return out;
}

AnsiString WriteRowCells(const TTableModel& table, int row, int mode, std::set<std::pair<int, int>>& covered) {
    AnsiString out;
    int skip = 0;
    const int cols = table.ColCount();
    for (int c = 0; c < cols; ++c) {
        if (covered.count({row, c})) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        const TTableCellProp& cell = table.Cell(row, c);
        const AnsiString name = CaseName(cell.IsHeader ? "TH" : "TD", mode);
        out += "\t<" + name;
        if (cell.RowSpan != 1) {
            out += Attribute("ROWSPAN", std::to_string(cell.RowSpan), mode);
            for (int r = row + 1; r <= row + cell.RowSpan - 1; ++r)
                for (int k = c; k <= c + cell.ColSpan - 1; ++k) covered.insert({r, k});
        }
        if (cell.ColSpan != 1) {
            out += Attribute("COLSPAN", std::to_string(cell.ColSpan), mode);
            skip = cell.ColSpan - 1;
        }
        out += StyleAttributes(cell.Style, cell.Class, cell.Id, mode) + ">";
        const AnsiString content = cell.Content.empty() && table.Nbsp ? AnsiString("&nbsp;") : cell.Content;
        if (!content.empty()) out += "\r\n\t" + content + "\r\n\t</" + name + ">";
        else out += "</" + name + ">";
        if (c != cols - 1) out += "\r\n";
    }
    return out;
}

} // namespace

void TTableModel::InitGrid() {
    cols_ = 2;
    cells_.assign(2, std::vector<TTableCellProp>(2));
    RowItems.clear();
    for (int r = 1; r <= 2; ++r) RowItems.push_back({RowCaption(r), {}, {}, {}});
}

void TTableModel::ResizeColumns(int n) {
    if (n < 1) n = 1;
    for (std::vector<TTableCellProp>& row : cells_) row.resize(static_cast<size_t>(n));
    cols_ = n;
}

void TTableModel::ResizeRows(int n) {
    if (n < 1) n = 1;
    cells_.resize(static_cast<size_t>(n), std::vector<TTableCellProp>(static_cast<size_t>(cols_)));
    if (static_cast<int>(RowItems.size()) > n) RowItems.resize(static_cast<size_t>(n));
    while (static_cast<int>(RowItems.size()) < n) RowItems.push_back({RowCaption(static_cast<int>(RowItems.size()) + 1), {}, {}, {}});
}

void TTableModel::AssignToColumn(int row, int col) {
    const TTableCellProp from = Cell(row, col);
    for (int r = 0; r < RowCount(); ++r) AssignFields(from, Cell(r, col));
}

void TTableModel::AssignToRow(int row, int col) {
    const TTableCellProp from = Cell(row, col);
    for (int c = 0; c < ColCount(); ++c) AssignFields(from, Cell(row, c));
}

void TTableModel::AssignFields(const TTableCellProp& from, TTableCellProp& to) {
    const AnsiString content = to.Content;
    to = from;
    to.Content = content;
}

AnsiString BuildTableMarkup(const TTableModel& table, int mode) {
    const bool upper = mode == kMarkupHtmlUpper;
    std::vector<AnsiString> lines;
    AnsiString start = upper ? "<TABLE" : "<table";
    if (table.Border) start += Attribute("BORDER", "1", mode);
    lines.push_back(start + StyleAttributes(table.Style, table.Class, table.Id, mode) + ">");
    if (!table.Caption.empty())
        lines.push_back((upper ? "<CAPTION>" : "<caption>") + table.Caption + (upper ? "</CAPTION>" : "</caption>"));
    std::set<std::pair<int, int>> covered;
    for (size_t i = 0; i < table.RowItems.size() && static_cast<int>(i) < table.RowCount(); ++i) {
        const TTableRowItem& item = table.RowItems[i];
        lines.push_back((upper ? "<TR" : "<tr") + StyleAttributes(item.Style, item.Class, item.Id, mode) + ">");
        lines.push_back(WriteRowCells(table, static_cast<int>(i), mode, covered));
        lines.push_back(upper ? "</TR>" : "</tr>");
    }
    lines.push_back(upper ? "</TABLE>" : "</table>");
    return JoinPageLines(lines);
}

} // namespace dialogs
