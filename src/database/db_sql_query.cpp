// The query model: SELECT text, comparison and the stored ten-line form.
#include "database/db_sql_query.h"

#include "database/sql_text.h"

namespace database {

// Turns a simple one-table query into SELECT text, a caption and a ten-line stored form, and reads
// that form back. GetSqlText is the centre: SameAs and GetCaption work on its result, so two
// queries are equal when their SELECT texts are. SaveToText and LoadFromText share one fixed line
// order, with the column list packed into a single line by ToCommaText and unpacked by
// FromCommaText. The form relies on no field holding a line break, which SetWhere ensures for
// conditions set through it.
AnsiString MakeQueryCaption(std::string_view text) {
    if (text.size() <= 50) return AnsiString(text);
    return AnsiString(text.substr(0, 50)) + "...";
}

void TDbSqlQuery::Assign(const TDbSqlQuery& source) {
    if (&source == this) return;
    *this = source;
}

void TDbSqlQuery::SetWhere(std::string_view text) {
    AnsiString r;
    for (size_t i = 0; i < text.size(); ++i) {
        // CR LF counts as one break, so "a" CR LF "b" becomes "a b" with a single blank.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            r += ' ';
            ++i;
        } else if (text[i] == '\r' || text[i] == '\n') {
            r += ' ';  // a lone break would split the stored line form as well
        } else {
            r += text[i];
        }
    }
    Where = TrimBlanks(r);
}

AnsiString TDbSqlQuery::GetSqlText() const {
    if (TableName.empty() || Fields.empty()) return {};
    AnsiString s = "SELECT ";
    if (Distinct) s += "DISTINCT ";
    for (const auto& f : Fields) {
        // The star must stay bare; in backquotes it would name a column called *.
        s += f == "*" ? AnsiString("*") : QuoteSqlIdentifier(f);
        s += ", ";
    }
    // Cuts the ", " after the last column; the check at the top guarantees there is at least one.
    s.resize(s.size() - 2);
    s += " FROM " + QuoteSqlIdentifier(TableName);
    if (!Where.empty()) s += " WHERE " + Where;
    // The sort columns nest: a third one without a second, or a second without a first, does not
    // reach the text.
    if (!OrderField1.empty()) {
        s += " ORDER BY " + QuoteSqlIdentifier(OrderField1);
        if (OrderDesc1) s += " DESC";
        if (!OrderField2.empty()) {
            s += ", " + QuoteSqlIdentifier(OrderField2);
            if (OrderDesc2) s += " DESC";
            if (!OrderField3.empty()) {
                s += ", " + QuoteSqlIdentifier(OrderField3);
                if (OrderDesc3) s += " DESC";
            }
        }
    }
    return s;
}

bool TDbSqlQuery::SameAs(const TDbSqlQuery& other) const {
    // Letter case is ignored in the whole text, literals in the condition included. Two queries
    // without a table or columns both give empty text and so are equal.
    return SameTextAscii(GetSqlText(), other.GetSqlText());
}

AnsiString TDbSqlQuery::GetCaption() const { return MakeQueryCaption(GetSqlText()); }

AnsiString ToCommaText(const std::vector<AnsiString>& items) {
    AnsiString r;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) r += ',';
        const auto& it = items[i];
        // A list of one empty entry is written as two quotes; as empty text it would read back as
        // a list with no entries.
        bool quote = it.empty() && items.size() == 1;
        for (char c : it)
            if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"') quote = true;
        if (!quote) {
            r += it;
            continue;
        }
        r += '"';
        for (char c : it) {
            if (c == '"') r += '"';
            r += c;
        }
        r += '"';
    }
    return r;
}

std::vector<AnsiString> FromCommaText(std::string_view text) {
    std::vector<AnsiString> out;
    if (text.empty()) return out;
    size_t i = 0;
    for (;;) {
        AnsiString item;
        if (i < text.size() && text[i] == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    // Two quotes inside a quoted entry stand for one; a single quote ends the
                    // entry.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            while (i < text.size() && text[i] != ',') ++i;
        } else {
            while (i < text.size() && text[i] != ',') item += text[i++];
        }
        out.push_back(item);
        if (i >= text.size()) break;
        // After a final comma the loop runs once more and adds an empty entry, so "a," gives "a"
        // and "".
        ++i;  // the comma
    }
    return out;
}

// Splits at CR LF, CR or LF. Empty lines in between are kept, but a break at the very end adds no
// extra line.
static std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

AnsiString TDbSqlQuery::SaveToText() const {
    auto flag = [](bool b) { return AnsiString(b ? "1" : "0"); };
    // The last line is a flag and thus never empty, so SplitLines finds all ten lines even when
    // the sort columns are blank.
    return TableName + "\r\n" + ToCommaText(Fields) + "\r\n" + flag(Distinct) + "\r\n" + Where +
           "\r\n" + OrderField1 + "\r\n" + flag(OrderDesc1) + "\r\n" + OrderField2 + "\r\n" +
           flag(OrderDesc2) + "\r\n" + OrderField3 + "\r\n" + flag(OrderDesc3);
}

void TDbSqlQuery::LoadFromText(std::string_view text) {
    const auto lines = SplitLines(text);
    const size_t n = lines.size();
    // Anything but exactly "1" reads as false.
    auto flag = [](std::string_view l) { return l == "1"; };
    if (n < 1) return;
    TableName = AnsiString(lines[0]);
    if (n < 2) return;
    Fields = FromCommaText(lines[1]);
    if (n < 3) return;
    Distinct = flag(lines[2]);
    if (n < 4) return;
    Where = AnsiString(lines[3]);
    if (n < 5) return;
    OrderField1 = AnsiString(lines[4]);
    if (n < 6) return;
    OrderDesc1 = flag(lines[5]);
    if (n < 7) return;
    OrderField2 = AnsiString(lines[6]);
    if (n < 8) return;
    OrderDesc2 = flag(lines[7]);
    if (n < 9) return;
    OrderField3 = AnsiString(lines[8]);
    if (n < 10) return;
    OrderDesc3 = flag(lines[9]);
}

} // namespace database
