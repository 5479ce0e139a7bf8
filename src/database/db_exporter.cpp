// The text formats of the result exporter and the hand-over to the file writers.
#include "database/db_exporter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <QString>

#include "database/db_server_setting.h"
#include "database/export_files.h"
#include "database/sql_text.h"
#include "foundation/dates.h"
#include "foundation/encodings.h"
#include "foundation/files.h"
#include "platform/code_pages.h"
#include "platform/ansi_text.h"
#include "platform/clipboard.h"

namespace database {

namespace {

// Used for the line ends of all the text formats, on every platform; line breaks inside CSV values
// are left as they are.
const char* const kCrLf = "\r\n";

// Program text as UTF-8: references to characters outside the code page become the
// characters, so that the escape that follows applies once.
std::string ToUtf8(std::string_view text) {
    return foundation::EncodeToEncoding(text, foundation::kEncUtf8, foundation::ConversionSettings{});
}

// These kinds may stand without quotes in an INSERT and as numbers in a spreadsheet cell, if the
// text itself also passes as a number. Booleans are not here: WriteRow admits them separately for
// SQL.
bool IsNumericKind(TFieldType t) {
    switch (t) {
        case TFieldType::ftSmallint: case TFieldType::ftInteger: case TFieldType::ftWord:
        case TFieldType::ftFloat: case TFieldType::ftCurrency: case TFieldType::ftBCD:
        case TFieldType::ftAutoInc: case TFieldType::ftLargeint: case TFieldType::ftFMTBcd:
            return true;
        default: return false;
    }
}

// Kinds that go into SQL as quoted strings without a look at their content. Blob kinds get this
// far only when the field is not Binary, since WriteRow tests that first.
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

// A narrower list than IsNumericKind: in a currency, auto-increment or FMTBcd value a comma is
// kept, and the value is quoted with it.
bool CommaToPoint(TFieldType t) {
    switch (t) {
        case TFieldType::ftSmallint: case TFieldType::ftInteger: case TFieldType::ftWord:
        case TFieldType::ftFloat: case TFieldType::ftBCD: case TFieldType::ftLargeint:
            return true;
        default: return false;
    }
}

// The bytes 00 FF become 0x00FF, two digits a byte, so leading zeros survive. An empty value needs
// the quoted form, because 0x without digits is no literal in MySQL.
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

// Goes through QString so that accented letters are raised as well, not only A to Z.
AnsiString UpperText(std::string_view s) {
    return platform::QStringToAnsi(platform::AnsiToQString(s).toUpper());
}

} // namespace

// One pass over the input, so the ampersands it adds are not escaped again. Quotes are left alone:
// the result fits element content, while attribute values need EscapeAttribute.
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

// COUNT(*) becomes COUNT___, 2nd becomes _2nd and an empty name becomes a single underscore.
// Different columns can thus end up with the same tag.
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
    // An XML name may hold digits, hyphens and points but not begin with one.
    if (s.empty() || !(first >= 0x80 || std::isalpha(first) || first == '_')) s = "_" + s;
    // The loop has already replaced every markup character, so this changes nothing in the name.
    return EscapeXml(s);
}

// Quotes are replaced after EscapeXml; the other way round, the ampersand of &quot; would be
// escaped a second time.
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
        // Only decimal references are recognised: &#380; passes through whole, while &#x17C; or a
        // bare ampersand has its ampersand escaped.
        if (c == '&' && keepReferences && i + 2 < text.size() && text[i + 1] == '#') {
            size_t j = i + 2;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            // Needs at least one digit and the closing semicolon. For &#380; at position 0, j
            // stops at 5 and six characters are copied; the loop's own step then moves past the
            // semicolon.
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
                // A CR LF pair counts as one break; a lone CR or a lone LF makes one too.
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                r += lineBreak;
                break;
            case '\n': r += lineBreak; break;
            default: r += c;
        }
    }
    return r;
}

// For text in which a reference stands for a character outside the code page and should show as
// that character.
AnsiString TextToHtmlKeepEntities(std::string_view text) { return EscapeWithBreaks(text, true, "<BR>"); }
// For text already turned into UTF-8: whatever still looks like a reference is literal and is
// shown as typed. The break is self-closed, as XHTML requires.
AnsiString TextToXhtml(std::string_view text) { return EscapeWithBreaks(text, false, "<br/>"); }

// Folder /out, template *.csv and table a/b give /out/a_b.csv. Every star in the template is
// replaced, and a template without one gives the same name for all tables.
AnsiString MakeTableExportFileName(std::string_view folder, std::string_view nameTemplate, std::string_view table) {
    AnsiString safe;
    for (char c : table) safe += (c == '/' || c == '\\' || c == '\0' || c == ':') ? '_' : c;
    // An empty name or one made of dots gets an underscore, since a single or double dot would
    // name a directory.
    if (safe.empty() || safe == "." || safe == "..") safe = "_" + safe;
    AnsiString name;
    for (char c : nameTemplate) {
        if (c == '*') name += safe;
        else name += c;
    }
    // A template is the user's own choice, but a name from it stays a name.
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    // Tested again on the finished name, because the template alone can consist of dots.
    if (name == "." || name == "..") name = "_" + name;
    AnsiString dir(folder);
    // An empty folder stays empty, which leaves a bare file name relative to the current
    // directory.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + name;
}

AnsiString TDbExporter::GeneratorUrl() {
    return "https://www.orbel.software/rd.php?p=page&bid=vorlan6&os=win&lang=pl";
}

namespace {

// Writes digits only. Callers that want the 0x prefix add it themselves, and only for a value that
// is not empty.
void AppendHex(std::string& out, std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
}

// A value's bytes as UTF-8, each byte read as its character of the field's character set:
// the text as it is in the database (a "&#380;" stays six characters).
void AppendValueUtf8(std::string& out, std::string_view bytes, int tag) {
    const auto code = GetDbTextEncoding(tag);
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    // ASCII bytes are the same in UTF-8, and a UTF-8 field needs no conversion, so most plain
    // values are copied in one go.
    if (ascii || code == foundation::kEncUtf8) {
        out.append(bytes);
        return;
    }
    const platform::CodePage* page = nullptr;
    if (code >= foundation::kEncIso8859_1 && code <= foundation::kEncIso8859_9)
        page = platform::FindCodePage(platform::kCodePageIso8859_1 + (code - foundation::kEncIso8859_1));
    // Every other encoding, and an ISO page that is not found, is read with the ANSI code page.
    if (!page) page = &platform::AnsiCodePageTable();
    for (unsigned char c : bytes) {
        const char32_t u = c < 0x80 ? c : page->DecodeByte(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // For ł, U+0142, the two bytes are 0xC0 | 5 = C5 and 0x80 | 2 = 82.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Three bytes are the longest form here; the euro sign, U+20AC, becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
}

std::string ValueUtf8(std::string_view bytes, int tag) {
    std::string s;
    s.reserve(bytes.size());
    AppendValueUtf8(s, bytes, tag);
    return s;
}

// Characters XML 1.0 has no form for, not even a reference: the C0 controls other than
// tab and line breaks, and U+FFFE, U+FFFF.
bool HasNonXmlCharacters(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
        // U+FFFE is EF BF BE and U+FFFF is EF BF BF in UTF-8; the mask drops the last bit, so one
        // comparison matches both.
        if (c == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xBE)
            return true;
    }
    return false;
}

// Only a number goes into a statement without quotes (a value edited in the grid may be
// any text).
bool IsNumberText(std::string_view s) {
    // Looks at single characters, not at the form of the number: 1e5 and -2.5 pass, while NaN,
    // 0x1F and the empty text do not and end up quoted.
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return false;
    return !s.empty();
}

// Blanks, control characters and line breaks call for quotes as well as commas and quotes do, so a
// value of several lines stays one item. A quote inside is doubled: a"b becomes "a""b".
void AppendCsvItem(std::string& out, std::string_view s) {
    bool quote = false;
    for (char c : s)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',') {
            quote = true;
            break;
        }
    if (!quote) {
        out.append(s);
        return;
    }
    out += '"';
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// The same replacements as EscapeXml, written straight into the output so that a large export
// makes no temporary string for each cell.
void AppendEscapedXml(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}

} // namespace

// Must run before the rows: it fills names_ and rowHead_, which WriteRow repeats for each record,
// and sets the flag WriteTail reads. These members change although the method is const, so one
// exporter can serve only one export at a time.
void TDbExporter::WriteHead(std::string& out, const std::vector<TDbDataField>& fields, bool fullPage) const {
    // What every row repeats, made once.
    names_.clear();
    for (const auto& f : fields) names_.push_back(XmlTagName(ToUtf8(f.Name)));
    rowHead_ = UseReplace ? "REPLACE" : "INSERT";
    // REPLACE has no IGNORE form, so the option counts for INSERT only.
    if (InsertIgnore && !UseReplace) rowHead_ += " IGNORE";
    rowHead_ += " INTO " + ToUtf8(QuoteSqlIdentifier(TableName));
    // Generated columns take no value, INVISIBLE ones take one only when named: the others
    // are then named, whatever the option says.
    const bool mustName = std::any_of(fields.begin(), fields.end(),
                                      [](const TDbDataField& f) { return f.Generated || f.Invisible; });
    // With columns id, total (generated) and note, the head names id and note only. WriteRow skips
    // the same columns, so names and values stay matched.
    if (!NoFieldNames || mustName) {
        rowHead_ += " (";
        bool first = true;
        for (const auto& field : fields) {
            if (field.Generated) continue;
            // A flag rather than the index decides on the comma, because the first column may be a
            // skipped one.
            if (!first) rowHead_ += ", ";
            first = false;
            rowHead_ += ToUtf8(QuoteSqlIdentifier(field.Name));
        }
        rowHead_ += ')';
    }
    rowHead_ += " VALUES (";
    switch (Format) {
        case dfCsv: {
            // A single column without a name would give a blank line, which a reader may skip; a
            // pair of quotes keeps the line. WriteRow does the same for a lone empty value.
            if (fields.size() == 1 && fields[0].Name.empty()) {
                out += "\"\"";
            } else {
                for (size_t i = 0; i < fields.size(); ++i) {
                    if (i) out += ',';
                    AppendCsvItem(out, ToUtf8(fields[i].Name));
                }
            }
            out += kCrLf;
            break;
        }
        case dfXml: {
            // WriteTail works out the root name again from the same table name, so both places
            // must keep the same rule.
            const AnsiString root = TableName.empty() ? AnsiString("rows") : XmlTagName(ToUtf8(TableName));
            out += "<?xml version=\"1.0\"?>";
            out += kCrLf;
            out += kCrLf;
            out += "<" + root + ">" + kCrLf;
            break;
        }
        case dfHtml: {
            auto line = [&](const std::string& s) { out += s + kCrLf; };
            // Without fullPage only the table itself is written, which is what the clipboard gets.
            if (fullPage) {
                // PageTitle returns escaped UTF-8, so it goes into both the title and the heading
                // without a further escape.
                const AnsiString title = PageTitle();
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
                // The query is shown only when no table name says where the records come from.
                if (TableName.empty() && !SqlText.empty())
                    line("<div><em>" + std::string("Użyte zapytanie:") + " </em><code>" + TextToXhtml(ToUtf8(SqlText)) +
                         "</code></div>");
            }
            line("<table>");
            line("<thead>");
            line("<tr>");
            for (const auto& f : fields) line("<th>" + TextToXhtml(ToUtf8(f.Name)) + "</th>");
            line("</tr>");
            line("</thead>");
            line("<tbody>");
            break;
        }
        case dfSql:
            // Leaves before the checks are switched off; the flag stays clear and WriteTail then
            // writes nothing either.
            if (fields.empty()) return;
            // The text is UTF-8 whatever the connection's character set: said at its top, as
            // the standard dump does, so a client restores it as written under any locale.
            out += "SET NAMES ";
            out += kSqlExportCharset;
            out += ";";
            out += kCrLf;
            // Tables go in name order: one may refer to a later one, or two to each other.
            // The checks are off until the tail puts back what the session had.
            out += kForeignKeyChecksOff;
            out += kCrLf;
            // Tells WriteTail that this output owes the statement that restores the checks.
            foreignKeyChecksOff_ = true;
            // Stands after the charset and key check statements, so those already apply to it, and
            // before the first row.
            if (!Preamble.empty()) {
                out += ToUtf8(Preamble);
                out += kCrLf;
            }
            break;
        default: break;
    }
}

void TDbExporter::WriteRow(std::string& out, const std::vector<TDbDataField>& fields, const std::vector<TDbValue>& values) const {
    // The shorter of the two lists limits the row, so neither is read past its end.
    const size_t n = std::min(fields.size(), values.size());
    switch (Format) {
        case dfCsv: {
            if (n == 1 && (!values[0] || values[0]->empty())) {
                out += "\"\"";
            } else {
                std::string item;
                for (size_t f = 0; f < n; ++f) {
                    if (f) out += ',';
                    const TDbValue& v = values[f];
                    // The comma is already written, so a NULL leaves an empty item: 1, NULL, 3
                    // becomes 1,,3. An empty string looks the same.
                    if (!v) continue;
                    item.clear();
                    if (fields[f].Binary) {
                        // Bytes as hexadecimal digits: no byte becomes a character of some code page.
                        if (!v->empty()) item = "0x";
                        AppendHex(item, *v);
                    } else {
                        AppendValueUtf8(item, *v, fields[f].Tag);
                    }
                    AppendCsvItem(out, item);
                }
            }
            out += kCrLf;
            break;
        }
        case dfXml: {
            out += "\t<row>";
            out += kCrLf;
            std::string text;
            for (size_t f = 0; f < n; ++f) {
                // The name prepared by WriteHead is used when there is one; a column beyond that
                // list has its name made here.
                const std::string& name = f < names_.size() ? names_[f] : XmlTagName(ToUtf8(fields[f].Name));
                const TDbValue& v = values[f];
                text.clear();
                // For a binary field the text stays empty, and the test below goes by the Binary
                // flag alone. NULL leaves it empty too and so gives an empty element.
                if (v && !fields[f].Binary) AppendValueUtf8(text, *v, fields[f].Tag);
                out += "\t\t<" + name;
                if (v && (fields[f].Binary || HasNonXmlCharacters(text))) {
                    // A document with a NUL or a control character is not XML: such a value
                    // goes as the hexadecimal digits of its bytes (UTF-8 for a text).
                    out += " encoding=\"hex\">";
                    AppendHex(out, fields[f].Binary ? std::string_view(*v) : std::string_view(text));
                } else {
                    out += '>';
                    AppendEscapedXml(out, text);
                }
                out += "</" + name + ">" + kCrLf;
            }
            out += "\t</row>";
            out += kCrLf;
            break;
        }
        case dfHtml: {
            out += "<tr>";
            out += kCrLf;
            std::string text;
            for (size_t f = 0; f < n; ++f) {
                const TDbValue& v = values[f];
                out += "<td>";
                text.clear();
                if (v && !fields[f].Binary) AppendValueUtf8(text, *v, fields[f].Tag);
                if (v && (fields[f].Binary || HasNonXmlCharacters(text))) {
                    // A reader of the page sees no encoding attribute, so the prefix marks the
                    // digits as hexadecimal. An empty value leaves the cell blank.
                    if (!v->empty()) out += "0x";
                    AppendHex(out, fields[f].Binary ? std::string_view(*v) : std::string_view(text));
                } else {
                    // The text as it is: a "&#8364;" in the database shows as those characters.
                    out += TextToXhtml(text);
                }
                out += "</td>";
                out += kCrLf;
            }
            out += "</tr>";
            out += kCrLf;
            break;
        }
        case dfSql: {
            // Without data the script holds only what WriteHead and WriteTail write, including the
            // Preamble.
            if (!InsertData || fields.empty()) return;
            out += rowHead_;
            bool first = true;
            for (size_t f = 0; f < n; ++f) {
                const TDbDataField& field = fields[f];
                // Must match the columns skipped in WriteHead, or every later value would move to
                // a wrong column.
                if (field.Generated) continue;
                if (!first) out += ", ";
                first = false;
                const TDbValue& v = values[f];
                if (!v) {
                    out += "NULL";
                } else if (field.Binary) {
                    // Bytes of no character set go as digits, so neither escaping nor the charset
                    // of the script can alter them.
                    out += HexLiteral(*v);
                } else if (IsTextKind(field.DataType)) {
                    out += QuoteSqlStringBackslash(ValueUtf8(*v, field.Tag));
                } else if (field.DataType == TFieldType::ftTimeStamp) {
                    // A time from the server holds no quote; one typed into the grid may.
                    out += QuoteSqlStringBackslash(ValueUtf8(*v, field.Tag));
                } else if (v->empty()) {
                    // An empty value in the remaining kinds is not NULL and has no bare form, so
                    // it goes as an empty string.
                    out += "''";
                } else {
                    std::string text = ValueUtf8(*v, field.Tag);
                    // A comma would split a bare value into two, so this branch always quotes. In
                    // a float column 1,5 goes out as '1.5'; in a currency column it stays '1,5'.
                    if (text.find(',') != std::string::npos) {
                        if (CommaToPoint(field.DataType))
                            for (char& c : text)
                                if (c == ',') c = '.';
                        out += QuoteSqlStringBackslash(text);
                    } else if ((IsNumericKind(field.DataType) || field.DataType == TFieldType::ftBoolean) &&
                               IsNumberText(text)) {
                        // Both the kind of the field and the text itself must allow a bare number:
                        // 42 in an integer column goes as is, abc in the same column is quoted
                        // below.
                        out += text;
                    } else {
                        out += QuoteSqlStringBackslash(text);  // kinds without a safe bare form
                    }
                }
            }
            out += ");";
            out += kCrLf;
            break;
        }
        default: break;
    }
}

// Closes what WriteHead opened and needs the same Format, TableName and fullPage to match it. The
// row count is used only on a full HTML page.
void TDbExporter::WriteTail(std::string& out, bool fullPage, int64_t rows) const {
    switch (Format) {
        case dfSql:
            if (foreignKeyChecksOff_) {
                out += kForeignKeyChecksBack;
                out += kCrLf;
                // Cleared so that a later export with this exporter restores the checks only if
                // its own head has switched them off.
                foreignKeyChecksOff_ = false;
            }
            break;
        case dfXml: {
            const AnsiString root = TableName.empty() ? AnsiString("rows") : XmlTagName(ToUtf8(TableName));
            out += "</" + root + ">" + kCrLf;
            break;
        }
        case dfHtml: {
            auto line = [&](const std::string& s) { out += s + kCrLf; };
            line("</tbody>");
            line("</table>");
            if (fullPage) {
                line("<div class=\"recordcount\">" + std::string("Liczba rekordów:") + " <strong>" + std::to_string(rows) +
                     "</strong></div>");
                line("<hr/>");
                // An address inside an attribute must have its ampersands escaped; the version is
                // element text and needs only EscapeXml.
                line("<address>" + std::string("Wygenerował:") + " <a href=\"" + EscapeAttribute(GeneratorUrl()) +
                     "\">Vorlan V6 (" + EscapeXml(ToUtf8(foundation::GetVersionText())) + ")</a></address>");
                line("</body>");
                line("</html>");
            }
            break;
        }
        default: break;
    }
}

AnsiString TDbExporter::PageTitle() const {
    // The name is raised while still program text, then turned into UTF-8 and escaped last. The
    // two fixed titles are plain ASCII without markup and need neither step.
    if (!TableName.empty()) return ToUtf8(FromUtf8("Tabela: ")) + EscapeXml(ToUtf8(UpperText(TableName)));
    if (!SqlText.empty()) return "Wynik zapytania SQL";
    return "Eksport z bazy danych";
}

// Runs head, rows and tail in the order they depend on, and hands the text to write in pieces.
// DataSet must be set; both callers check it. Exceptions from the data set or from write pass
// through to them.
void TDbExporter::Produce(const std::function<void(std::string_view)>& write, bool fullPage) const {
    const TDbDataSet& ds = *DataSet;
    std::string out;
    out.reserve(kExportChunk + 4096);
    WriteHead(out, ds.Fields, fullPage);
    std::vector<TDbValue> values(ds.Fields.size());
    for (int r = 0; r < ds.RecordCount(); ++r) {
        for (int f = 0; f < ds.FieldCount(); ++f) {
            // Reuses each cell's buffer from record to record.
            TDbValue& to = values[static_cast<size_t>(f)];
            if (const TDbValueView v = ds.ValueView(r, f)) {
                if (!to) to.emplace();
                // The view points into the data set, so the bytes are copied into the row that
                // WriteRow takes.
                to->assign(*v);
            } else {
                to.reset();
            }
        }
        WriteRow(out, ds.Fields, values);
        // Tested after a whole row, so a piece may exceed the chunk size by up to one row and a
        // row is never split between pieces. Clearing keeps the buffer's capacity for the next
        // piece.
        if (out.size() >= kExportChunk) {
            write(out);
            out.clear();
        }
    }
    WriteTail(out, fullPage, ds.RecordCount());
    // The last piece is handed over even when it is empty, so write is called at least once.
    write(out);
}

AnsiString TDbExporter::ToProgramText(std::string utf8) const {
    // CSV and SQL are program text for the editor and the clipboard; XML and HTML are
    // UTF-8 as they declare.
    if (Format == dfCsv || Format == dfSql)
        return foundation::DecodeFromEncoding(utf8, foundation::kEncUtf8, true, foundation::ConversionSettings{});
    return utf8;
}

bool TDbExporter::BuildText(AnsiString& text, bool fullPage) const {
    text.clear();
    if (!DataSet) return false;
    try {
        // These two formats have no text form; the call succeeds with an empty text, and their
        // content comes from BuildFile.
        if (Format == dfRtf || Format == dfExcel) return true;
        std::string out;
        Produce([&](std::string_view piece) { out.append(piece); }, fullPage);
        text = ToProgramText(std::move(out));
        return true;
    } catch (const std::exception&) {
        // No half-built text reaches the caller: on failure it is empty and the result is false.
        text.clear();
        return false;
    }
}

bool TDbExporter::CopyToClipboard() const {
    AnsiString text;
    // Asks for the fragment without page head and foot, ready to be pasted into another document.
    if (!BuildText(text, false)) return false;
    // BuildText leaves these two in UTF-8, while CSV and SQL are already program text; so each
    // format is decoded exactly once before it goes to the clipboard.
    if (Format == dfXml || Format == dfHtml)
        text = foundation::DecodeFromEncoding(text, foundation::kEncUtf8, true, foundation::ConversionSettings{});
    platform::CurrentClipboard().SetText(text);
    return true;
}

// Collects the whole result in memory as a grid, as both file writers take it complete. DataSet
// must be set, which SaveToFile checks.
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
            // Used only for the number test below; the cell's own text is made from the stored
            // bytes, so a reference kept in the database stays as written.
            const AnsiString text = ds.GetText(r, f);
            const TDbValueView v = ds.ValueView(r, f);
            const TDbDataField& field = ds.Fields[static_cast<size_t>(f)];
            if (v && field.Binary) {
                std::string hex = v->empty() ? "" : "0x";
                AppendHex(hex, *v);
                // The digits and the prefix are ASCII, so Latin-1 turns each byte into the right
                // character.
                cell.text = QString::fromLatin1(hex.data(), static_cast<qsizetype>(hex.size())).toStdU16String();
            } else if (v) {
                // NULL gets no text at all, so its cell stays empty like that of an empty string.
                const std::string utf8 = ValueUtf8(*v, field.Tag);
                cell.text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
            }
            if (!ds.IsNull(r, f) && IsNumericKind(ds.Fields[static_cast<size_t>(f)].DataType) && !text.empty()) {
                char* end = nullptr;
                const double d = std::strtod(text.c_str(), &end);
                // The whole text must be consumed, so 12abc stays text. The limit is 2 to the
                // power 53, below which a double holds every whole number exactly; a longer key
                // such as 9007199254740993 would be rounded and is therefore kept as text.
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
    // Excel and RTF are built complete and saved in one go; the other formats are streamed below.
    if (Format == dfExcel || Format == dfRtf) return foundation::SaveStringToFile(fileName, BuildFile(), false);
    try {
        // Written as it is made: the file never waits for the whole text in memory.
        return foundation::SaveStreamToFile(fileName, [&](const foundation::TextPieceSink& write) { Produce(write, true); });
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace database
