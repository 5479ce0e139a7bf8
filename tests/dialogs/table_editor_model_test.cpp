// The table editor's markup: spans (column skips, row cover, overlaps), empty cells with
// and without &nbsp;, upper-case HTML, and growing and shrinking the grid.
#include <gtest/gtest.h>

#include "dialogs/table_editor_model.h"

namespace {

using namespace dialogs;

TEST(TabEd, HeaderAcrossTwoColumnsGivesTheSixteenLines) {
    TTableModel table;
    table.Nbsp = true;
    table.Cell(0, 0).IsHeader = true;
    table.Cell(0, 0).ColSpan = 2;
    table.Cell(0, 0).Content = "Nag";
    table.Cell(1, 0).Content = "A";
    EXPECT_EQ(BuildTableMarkup(table, kMarkupHtmlLower),
              "<table border=\"1\">\r\n"
              "<tr>\r\n"
              "\t<th colspan=\"2\">\r\n\tNag\r\n\t</th>\r\n"
              "\r\n"
              "</tr>\r\n"
              "<tr>\r\n"
              "\t<td>\r\n\tA\r\n\t</td>\r\n"
              "\t<td>\r\n\t&nbsp;\r\n\t</td>\r\n"
              "</tr>\r\n"
              "</table>\r\n");
    // XHTML writes the same text.
    EXPECT_EQ(BuildTableMarkup(table, kMarkupXhtml), BuildTableMarkup(table, kMarkupHtmlLower));
}

TEST(TabEd, SpansForATableOfCases) {
    struct Case {
        const char* name;
        int rows, cols;
        int r, c, rowSpan, colSpan;
        const char* cells;  // the rows' cell texts joined by "|"
    };
    const Case cases[] = {
        // The skip outlives the row; the next row starts fresh.
        {"colspan 3 in two columns", 2, 2, 0, 0, 1, 3, "\t<td colspan=\"3\"></td>\r\n|\t<td></td>\r\n\t<td></td>"},
        {"2 x 2 span in 3 x 3", 3, 3, 0, 0, 2, 2,
         "\t<td rowspan=\"2\" colspan=\"2\"></td>\r\n\t<td></td>|\t<td></td>|\t<td></td>\r\n\t<td></td>\r\n\t<td></td>"},
        {"rowspan 2", 2, 2, 0, 1, 2, 1, "\t<td></td>\r\n\t<td rowspan=\"2\"></td>|\t<td></td>\r\n"},
    };
    for (const Case& c : cases) {
        TTableModel table;
        table.Border = false;
        table.ResizeRows(c.rows);
        table.ResizeColumns(c.cols);
        table.Cell(c.r, c.c).RowSpan = c.rowSpan;
        table.Cell(c.r, c.c).ColSpan = c.colSpan;
        AnsiString expected = "<table>\r\n";
        std::string_view rest = c.cells;
        while (true) {
            const size_t bar = rest.find('|');
            expected += "<tr>\r\n" + AnsiString(rest.substr(0, bar)) + "\r\n</tr>\r\n";
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
        expected += "</table>\r\n";
        EXPECT_EQ(BuildTableMarkup(table, kMarkupHtmlLower), expected) << c.name;
    }
}

TEST(TabEd, CoveredCellDoesNotUseUpAPendingSkip) {
    TTableModel table;
    table.Border = false;
    table.ResizeRows(2);
    table.ResizeColumns(4);
    table.Cell(0, 1).RowSpan = 2;  // covers (1,1)
    table.Cell(1, 0).ColSpan = 2;  // skip of one, pending over (1,1)
    const AnsiString markup = BuildTableMarkup(table, kMarkupHtmlLower);
    // Row 1: the wide cell, (1,1) covered, the skip hides (1,2), then (1,3).
    EXPECT_NE(markup.find("<tr>\r\n\t<td colspan=\"2\"></td>\r\n\t<td></td>\r\n</tr>"), AnsiString::npos) << markup;
}

TEST(TabEd, UpperCaseCaptionRowsAndQuotedValues) {
    TTableModel table;
    table.Caption = "Lista";
    table.Style = "font-family: \"A B\"";
    table.RowItems[0].Class = "first";
    table.Cell(0, 0).Id = "c1";
    const AnsiString markup = BuildTableMarkup(table, kMarkupHtmlUpper);
    EXPECT_TRUE(markup.starts_with("<TABLE BORDER=\"1\" STYLE=\"font-family: &quot;A B&quot;\">\r\n<CAPTION>Lista</CAPTION>\r\n"
                                   "<TR CLASS=\"first\">\r\n\t<TD ID=\"c1\"></TD>\r\n"))
        << markup;
    EXPECT_TRUE(markup.ends_with("</TR>\r\n</TABLE>\r\n"));
}

TEST(TabEd, GrowingKeepsContentsAndShrinkingDropsRowItems) {
    TTableModel table;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) table.Cell(r, c).Content = std::to_string(r) + std::to_string(c);
    table.ResizeColumns(3);
    table.ResizeRows(4);
    ASSERT_EQ(table.RowCount(), 4);
    ASSERT_EQ(table.ColCount(), 3);
    int fresh = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            if (r < 2 && c < 2) EXPECT_EQ(table.Cell(r, c).Content, std::to_string(r) + std::to_string(c));
            else fresh += table.Cell(r, c).Content.empty() && table.Cell(r, c).RowSpan == 1;
        }
    EXPECT_EQ(fresh, 8);
    ASSERT_EQ(table.RowItems.size(), 4u);
    EXPECT_EQ(table.RowItems[3].Caption, "Wiersz 4");
    table.ResizeColumns(2);
    table.ResizeRows(2);
    EXPECT_EQ(table.RowItems.size(), 2u);
    EXPECT_EQ(table.Cell(1, 1).Content, "11");
}

TEST(TabEd, AssigningCopiesFieldsButNotContents) {
    TTableModel table;
    table.Cell(0, 0).Content = "keep";
    table.Cell(1, 0).Content = "mine";
    table.Cell(1, 0).IsHeader = true;
    table.Cell(1, 0).Class = "k";
    table.AssignToColumn(1, 0);
    EXPECT_TRUE(table.Cell(0, 0).IsHeader);
    EXPECT_EQ(table.Cell(0, 0).Class, "k");
    EXPECT_EQ(table.Cell(0, 0).Content, "keep");
    EXPECT_FALSE(table.Cell(0, 1).IsHeader);
    table.AssignToRow(1, 0);
    EXPECT_TRUE(table.Cell(1, 1).IsHeader);
    EXPECT_EQ(table.Cell(1, 1).Content, "");
}

} // namespace
