// The text formats of the result exporter and the hand-over to the file writers.
#include "database/db_exporter.h"

#include <cctype>
#include <cstdlib>

#include "database/export_files.h"
#include "database/sql_text.h"
#include "foundation/dates.h"
#include "foundation/encodings.h"
#include "foundation/files.h"
#include "platform/ansi_text.h"
#include "platform/clipboard.h"

namespace database {

namespace {

const char* const kCrLf = "\r\n";

// Program text as UTF-8: references to characters outside the code page become the
// characters, so that the escape that follows applies once.
std::string ToUtf8(std::string_view text) {
    return foundation::EncodeToEncoding(text, foundation::kEncUtf8, foundation::ConversionSettings{});
}

bool IsNumericKind(TFieldType t) {
    switch (t) {
        case TFieldType::ftSmallint: case TFieldType::ftInteger: case TFieldType::ftWord:
        case TFieldType::ftFloat: case TFieldType::ftCurrency: case TFieldType::ftBCD:
        case TFieldType::ftAutoInc: case TFieldType::ftLargeint: case TFieldType::ftFMTBcd:
            return true;
        default: return false;
    }
}

bool IsTextKind(TFieldType t) {
    switch (t) {
        case TFieldType::ftString: case TFieldType::ftFixedChar: case TFieldType::ftWideString:
        case TFieldType::ftDate: case TFieldType::ftTime: case TFieldType::ftDateTime:
        case TFieldType::ftBlob: case TFieldType::ftMemo: case TFieldType::ftGraphic:
        case TFieldType::ftFmtMemo: case TFieldType::ftVariant:
            return true;
        default: return false;
    }
}

bool CommaToPoint(TFieldType t) {
    switch (t) {
        case TFieldType::ftSmallint: case TFieldType::ftInteger: case TFieldType::ftWord:
        case TFieldType::ftFloat: case TFieldType::ftBCD: case TFieldType::ftLargeint:
            return true;
        default: return false;
    }
}

AnsiString CsvItem(const AnsiString& s) {
    bool quote = false;
    for (char c : s)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',') quote = true;
    if (!quote) return s;
    AnsiString r = "\"";
    for (char c : s) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

AnsiString HexLiteral(std::string_view bytes) {
    if (bytes.empty()) return "''";
    static const char* digits = "0123456789ABCDEF";
    AnsiString r = "0x";
    for (unsigned char c : bytes) {
        r += digits[c >> 4];
        r += digits[c & 15];
    }
    return r;
}

AnsiString UpperText(std::string_view s) {
    return platform::QStringToAnsi(platform::AnsiToQString(s).toUpper());
}

} // namespace

AnsiString EscapeXml(std::string_view text) {
    AnsiString r;
    r.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            default: r += c;
        }
    }
    return r;
}

AnsiString XmlTagName(std::string_view text) {
    // Blanks, and every other character an XML name cannot hold (a column named COUNT(*)
    // would otherwise break the document), become "_"; bytes of UTF-8 characters stay.
    AnsiString s;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool ok = u >= 0x80 || std::isalnum(u) || c == '_' || c == '-' || c == '.';
        s += ok ? c : '_';
    }
    const unsigned char first = s.empty() ? 0 : static_cast<unsigned char>(s[0]);
    if (s.empty() || !(first >= 0x80 || std::isalpha(first) || first == '_')) s = "_" + s;
    return EscapeXml(s);
}

static AnsiString EscapeAttribute(std::string_view text) {
    AnsiString r;
    for (char c : EscapeXml(text)) {
        if (c == '"') r += "&quot;";
        else r += c;
    }
    return r;
}

static AnsiString EscapeWithBreaks(std::string_view text, bool keepReferences, const char* lineBreak) {
    AnsiString r;
    r.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&' && keepReferences && i + 2 < text.size() && text[i + 1] == '#') {
            size_t j = i + 2;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            if (j > i + 2 && j < text.size() && text[j] == ';') {
                r.append(text.substr(i, j - i + 1));
                i = j;
                continue;
            }
        }
        switch (c) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                r += lineBreak;
                break;
            case '\n': r += lineBreak; break;
            default: r += c;
        }
    }
    return r;
}

AnsiString TextToHtmlKeepEntities(std::string_view text) { return EscapeWithBreaks(text, true, "<BR>"); }
AnsiString TextToXhtml(std::string_view text) { return EscapeWithBreaks(text, false, "<br/>"); }

AnsiString MakeTableExportFileName(std::string_view folder, std::string_view nameTemplate, std::string_view table) {
    AnsiString safe;
    for (char c : table) safe += (c == '/' || c == '\\' || c == '\0' || c == ':') ? '_' : c;
    if (safe.empty() || safe == "." || safe == "..") safe = "_" + safe;
    AnsiString name;
    for (char c : nameTemplate) {
        if (c == '*') name += safe;
        else name += c;
    }
    // A template is the user's own choice, but a name from it stays a name.
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    if (name == "." || name == "..") name = "_" + name;
    AnsiString dir(folder);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + name;
}

AnsiString TDbExporter::GeneratorUrl() {
    return "https://www.orbel.software/rd.php?p=page&bid=vorlan6&os=win&lang=pl";
}

void TDbExporter::BuildCsv(std::string& out) const {
    const TDbDataSet& ds = *DataSet;
    auto line = [&](const std::vector<AnsiString>& items) {
        if (items.size() == 1 && items[0].empty()) {
            out += "\"\"";
        } else {
            for (size_t i = 0; i < items.size(); ++i) {
                if (i) out += ',';
                out += CsvItem(items[i]);
            }
        }
        out += kCrLf;
    };
    std::vector<AnsiString> items;
    for (const auto& f : ds.Fields) items.push_back(f.Name);
    line(items);
    for (int r = 0; r < ds.RecordCount(); ++r) {
        items.clear();
        for (int f = 0; f < ds.FieldCount(); ++f) items.push_back(ds.GetText(r, f));
        line(items);
    }
}

void TDbExporter::BuildXml(std::string& out) const {
    const TDbDataSet& ds = *DataSet;
    const AnsiString root = TableName.empty() ? AnsiString("rows") : XmlTagName(ToUtf8(TableName));
    out += "<?xml version=\"1.0\"?>";
    out += kCrLf;
    out += kCrLf;
    out += "<" + root + ">" + kCrLf;
    std::vector<AnsiString> names;
    for (const auto& f : ds.Fields) names.push_back(XmlTagName(ToUtf8(f.Name)));
    for (int r = 0; r < ds.RecordCount(); ++r) {
        out += "\t<row>";
        out += kCrLf;
        for (int f = 0; f < ds.FieldCount(); ++f) {
            const auto& n = names[static_cast<size_t>(f)];
            out += "\t\t<" + n + ">" + EscapeXml(ToUtf8(ds.GetText(r, f))) + "</" + n + ">" + kCrLf;
        }
        out += "\t</row>";
        out += kCrLf;
    }
    out += "</" + root + ">" + kCrLf;
}

void TDbExporter::BuildHtml(std::string& out, bool fullPage) const {
    const TDbDataSet& ds = *DataSet;
    auto line = [&](const std::string& s) { out += s + kCrLf; };
    if (fullPage) {
        AnsiString title;
        if (!TableName.empty()) title = ToUtf8(FromUtf8("Tabela: ")) + EscapeXml(ToUtf8(UpperText(TableName)));
        else if (!SqlText.empty()) title = "Wynik zapytania SQL";
        else title = "Eksport z bazy danych";
        line("<?xml version=\"1.0\"?>");
        line("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
             "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">");
        line("<html xmlns=\"http://www.w3.org/1999/xhtml\">");
        line("<head>");
        line("<meta http-equiv=\"Content-type\" content=\"text/html; charset=utf-8\"/>");
        line("<title>" + title + "</title>");
        if (!CssFile.empty()) {
            line("<link rel=\"stylesheet\" type=\"text/css\" href=\"" + EscapeAttribute(ToUtf8(CssFile)) + "\"/>");
        } else {
            line("<style type=\"text/css\">");
            line("body { background: #DDEEEE; font-family: Verdana, Arial CE, Arial, MS Sans Serif, Helvetica; } "
                 "h1 { font-family: Helvetica, Arial, Times; font-size: 18pt; } table { width: 100%; } "
                 "td, th { font-size: 12; } td { background: #FFFFCC; color: #000000; } "
                 "th { background: #000080; color: #FFFFFF; text-align: left; } "
                 ".recordcount { padding-top: 10px; text-align: left; font-style: italic; } "
                 "address { text-align: right; font-size: smaller; } hr { color: #000080; }");
            line("</style>");
        }
        line("</head>");
        line("<body>");
        line("<h1>" + title + "</h1>");
        if (TableName.empty() && !SqlText.empty())
            line("<div><em>" + std::string("Użyte zapytanie:") + " </em><code>" + TextToXhtml(ToUtf8(SqlText)) +
                 "</code></div>");
    }
    line("<table>");
    line("<thead>");
    line("<tr>");
    for (const auto& f : ds.Fields) line("<th>" + TextToHtmlKeepEntities(ToUtf8(f.Name)) + "</th>");
    line("</tr>");
    line("</thead>");
    line("<tbody>");
    for (int r = 0; r < ds.RecordCount(); ++r) {
        line("<tr>");
        for (int f = 0; f < ds.FieldCount(); ++f) {
            // The page is XHTML: a line break inside a cell is written as an empty element.
            AnsiString cell = TextToHtmlKeepEntities(ToUtf8(ds.GetText(r, f)));
            foundation::AnsiString fixed;
            for (size_t i = 0; i < cell.size(); ++i) {
                if (cell.compare(i, 4, "<BR>") == 0) {
                    fixed += "<br/>";
                    i += 3;
                } else {
                    fixed += cell[i];
                }
            }
            line("<td>" + fixed + "</td>");
        }
        line("</tr>");
    }
    line("</tbody>");
    line("</table>");
    if (fullPage) {
        line("<div class=\"recordcount\">" + std::string("Liczba rekordów:") + " <strong>" +
             std::to_string(ds.RecordCount()) + "</strong></div>");
        line("<hr/>");
        line("<address>" + std::string("Wygenerował:") + " <a href=\"" + EscapeAttribute(GeneratorUrl()) + "\">Vorlan V6 (" +
             EscapeXml(ToUtf8(foundation::GetVersionText())) + ")</a></address>");
        line("</body>");
        line("</html>");
    }
}

void TDbExporter::BuildSql(std::string& out) const {
    const TDbDataSet& ds = *DataSet;
    if (ds.FieldCount() == 0) return;
    if (!Preamble.empty()) out += Preamble + kCrLf;
    if (!InsertData) return;
    AnsiString columns;
    for (int f = 0; f < ds.FieldCount(); ++f) {
        if (f) columns += ", ";
        columns += QuoteSqlIdentifier(ds.Fields[static_cast<size_t>(f)].Name);
    }
    const AnsiString verb = UseReplace ? "REPLACE" : "INSERT";
    const AnsiString ignore = InsertIgnore && !UseReplace ? " IGNORE" : "";
    const AnsiString head = verb + ignore + " INTO " + QuoteSqlIdentifier(TableName) +
                            (NoFieldNames ? AnsiString() : " (" + columns + ")") + " VALUES (";
    for (int r = 0; r < ds.RecordCount(); ++r) {
        out += head;
        for (int f = 0; f < ds.FieldCount(); ++f) {
            if (f) out += ", ";
            const TDbDataField& field = ds.Fields[static_cast<size_t>(f)];
            if (ds.IsNull(r, f)) {
                out += "NULL";
                continue;
            }
            if (field.Binary) {
                out += HexLiteral(*ds.Value(r, f));
                continue;
            }
            AnsiString text = ds.GetText(r, f);
            if (IsTextKind(field.DataType)) {
                out += QuoteSqlStringBackslash(text);
            } else if (field.DataType == TFieldType::ftTimeStamp) {
                out += "'" + text + "'";
            } else if (text.empty()) {
                out += "''";
            } else if (text.find(',') != AnsiString::npos) {
                if (CommaToPoint(field.DataType))
                    for (char& c : text)
                        if (c == ',') c = '.';
                out += "'" + text + "'";
            } else if (IsNumericKind(field.DataType) || field.DataType == TFieldType::ftBoolean) {
                out += text;
            } else {
                out += QuoteSqlStringBackslash(text);  // kinds without a safe bare form
            }
        }
        out += ");";
        out += kCrLf;
    }
}

bool TDbExporter::BuildText(AnsiString& text, bool fullPage) const {
    text.clear();
    if (!DataSet) return false;
    try {
        std::string out;
        switch (Format) {
            case dfCsv: BuildCsv(out); break;
            case dfXml: BuildXml(out); break;
            case dfHtml: BuildHtml(out, fullPage); break;
            case dfSql: BuildSql(out); break;
            default: break;
        }
        text = std::move(out);
        return true;
    } catch (const std::exception&) {
        text.clear();
        return false;
    }
}

bool TDbExporter::CopyToClipboard() const {
    AnsiString text;
    if (!BuildText(text, false)) return false;
    if (Format == dfXml || Format == dfHtml)
        text = foundation::DecodeFromEncoding(text, foundation::kEncUtf8, true, foundation::ConversionSettings{});
    platform::CurrentClipboard().SetText(text);
    return true;
}

std::string TDbExporter::BuildFile() const {
    ExportGrid grid;
    const TDbDataSet& ds = *DataSet;
    auto wide = [](std::string_view s) { return platform::AnsiToUtf16DecodingRefs(s); };
    if (Format == dfExcel)
        grid.header = wide(TableName.empty() ? AnsiString("Wynik zapytania SQL") : FromUtf8("Tabela: ") + UpperText(TableName));
    for (const auto& f : ds.Fields) grid.columns.push_back(wide(f.Name));
    for (int r = 0; r < ds.RecordCount(); ++r) {
        std::vector<ExportCell> row;
        for (int f = 0; f < ds.FieldCount(); ++f) {
            ExportCell cell;
            const AnsiString text = ds.GetText(r, f);
            cell.text = wide(text);
            if (!ds.IsNull(r, f) && IsNumericKind(ds.Fields[static_cast<size_t>(f)].DataType) && !text.empty()) {
                char* end = nullptr;
                const double d = std::strtod(text.c_str(), &end);
                cell.isNumber = end == text.c_str() + text.size() && std::abs(d) < 9007199254740992.0;
                cell.number = d;
            }
            row.push_back(std::move(cell));
        }
        grid.rows.push_back(std::move(row));
    }
    return Format == dfExcel ? BuildXlsFile(grid) : BuildRtfFile(grid);
}

bool TDbExporter::SaveToFile(const AnsiString& fileName) const {
    if (!DataSet) return false;
    if (Format == dfExcel || Format == dfRtf) return foundation::SaveStringToFile(fileName, BuildFile(), false);
    AnsiString text;
    if (!BuildText(text, true)) return false;
    if (Format == dfCsv || Format == dfSql) text = ToUtf8(text);
    return foundation::SaveStringToFile(fileName, text, false);
}

} // namespace database
