// The result exporter: the rows of one dataset as CSV, XML, an XHTML page or table, SQL
// INSERT/REPLACE statements, an .xls spreadsheet or an RTF document.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/db_data_set.h"

namespace database {

enum TDbExportFormat : uint8_t { dfCsv = 0, dfXml = 1, dfHtml = 2, dfSql = 3, dfRtf = 4, dfExcel = 5 };

// The server's name of the character set SQL exports are written in (UTF-8, whatever the
// connection's), named by the "SET NAMES" at their top.
inline constexpr const char* kSqlExportCharset = "utf8mb4";
// What an SQL export says after it and at its end: the foreign keys are not checked while
// it is restored (its tables may refer to later ones), then as the session had them.
inline constexpr const char* kForeignKeyChecksOff =
    "SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0;";
inline constexpr const char* kForeignKeyChecksBack = "SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS;";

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

    // The text formats in pieces, for rows that come one by one (the worker's export):
    // the head before any row, one row of the server's bytes, the tail after the last.
    // Each appends UTF-8. A value goes out as the database holds it; binary values (and
    // texts with characters XML cannot hold, in XML and XHTML) as hexadecimal digits.
    void WriteHead(std::string& out, const std::vector<TDbDataField>& fields, bool fullPage) const;
    void WriteRow(std::string& out, const std::vector<TDbDataField>& fields, const std::vector<TDbValue>& values) const;
    void WriteTail(std::string& out, bool fullPage, int64_t rows) const;
    // UTF-8 of the pieces as BuildText gives the format: program text for CSV and SQL.
    AnsiString ToProgramText(std::string utf8) const;

    // The .xls or RTF file's bytes; raises foundation::Error when the data does not fit.
    std::string BuildFile() const;

    // Pieces reach the file or the text in this size.
    static constexpr size_t kExportChunk = 1 << 20;

private:
    AnsiString PageTitle() const;
    // The whole text of the dataset in pieces of about kExportChunk.
    void Produce(const std::function<void(std::string_view)>& write, bool fullPage) const;
    // Made by WriteHead for the rows: the XML names and the SQL statement's start.
    mutable std::vector<std::string> names_;
    mutable std::string rowHead_;
    // WriteHead turned the foreign key checks off: WriteTail turns them back.
    mutable bool foreignKeyChecksOff_ = false;
};

} // namespace database
