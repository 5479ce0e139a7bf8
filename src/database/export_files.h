// Writers of the two file formats of the result exporter: an .xls spreadsheet (BIFF8 in a
// compound document) and an RTF document, both a grid with a header row, grid lines and
// alternating row colours.
#pragma once

#include <string>
#include <vector>

#include "foundation/ansi_string.h"

namespace database {

struct ExportCell {
    std::u16string text;
    bool isNumber = false;
    double number = 0;
};

struct ExportGrid {
    std::u16string header;  // the spreadsheet's page header ("Tabela: NAME")
    std::vector<std::u16string> columns;
    std::vector<std::vector<ExportCell>> rows;
};

// The file's bytes. Raise foundation::Error when the grid does not fit the format.
std::string BuildXlsFile(const ExportGrid& grid);
std::string BuildRtfFile(const ExportGrid& grid);

} // namespace database
