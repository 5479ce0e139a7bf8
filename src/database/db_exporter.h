// The result exporter: the rows of one dataset as CSV, XML, an XHTML page or table, SQL
// INSERT/REPLACE statements, an .xls spreadsheet or an RTF document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "database/db_data_set.h"

namespace database {

enum TDbExportFormat : uint8_t { dfCsv = 0, dfXml = 1, dfHtml = 2, dfSql = 3, dfRtf = 4, dfExcel = 5 };

// "&" "<" ">" escaped once; quotes left alone.
AnsiString EscapeXml(std::string_view text);
// Blanks and other characters no XML name may hold become "_" ("_" also goes in front of
// a name that cannot start one), then EscapeXml.
AnsiString XmlTagName(std::string_view text);
// EscapeXml, except that numeric references "&#N;" stay; line breaks become "<BR>".
AnsiString TextToHtmlKeepEntities(std::string_view text);
// EscapeXml with every line break written as "<br/>".
AnsiString TextToXhtml(std::string_view text);

// The file of one table when many are exported to one folder: "*" in the template is
// the table name made safe as one file name (no folder separators, no "." or ".."), so
// the file stays inside the folder.
AnsiString MakeTableExportFileName(std::string_view folder, std::string_view nameTemplate, std::string_view table);

class TDbExporter {
public:
    const TDbDataSet* DataSet = nullptr;  // not owned
    AnsiString TableName;
    AnsiString SqlText;
    TDbExportFormat Format = dfCsv;
    AnsiString CssFile;
    AnsiString Preamble;
    bool InsertData = false;
    bool NoFieldNames = false;
    bool InsertIgnore = false;
    bool UseReplace = false;

    // False with an empty text when there is no dataset or building fails. CSV and SQL
    // are program text; XML and HTML are UTF-8, as they declare; RTF and .xls give "".
    bool BuildText(AnsiString& text, bool fullPage) const;
    // The text without the full page, as program text, onto the clipboard.
    bool CopyToClipboard() const;
    // True when the file was written. CSV and SQL are written in UTF-8; the .xls and RTF
    // writers raise foundation::Error when the data does not fit the format.
    bool SaveToFile(const AnsiString& fileName) const;

    // The address behind the page's "Wygenerował" link.
    static AnsiString GeneratorUrl();

private:
    void BuildCsv(std::string& out) const;
    void BuildXml(std::string& out) const;
    void BuildHtml(std::string& out, bool fullPage) const;
    void BuildSql(std::string& out) const;
    std::string BuildFile() const;
};

} // namespace database
