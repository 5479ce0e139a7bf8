// Quoting of SQL identifiers and literals.
#include "database/sql_text.h"

#include <cctype>

namespace database {

AnsiString QuoteSqlIdentifier(std::string_view name) {
    AnsiString r;
    r.reserve(name.size() + 2);
    r += '`';
    for (char c : name) {
        // a`b becomes `a``b`; an empty name gives just the two enclosing backquotes.
        if (c == '`') r += '`';
        r += c;
    }
    r += '`';
    return r;
}

AnsiString QuoteSqlString(std::string_view text) {
    AnsiString r;
    r.reserve(text.size() + 2);
    r += '\'';
    for (char c : text) {
        // The extra copy goes in before the character itself, so O'B\x gives 'O''B\\x'.
        if (c == '\'') r += '\'';
        else if (c == '\\') r += '\\';
        r += c;
    }
    r += '\'';
    return r;
}

AnsiString QuoteSqlStringBackslash(std::string_view text) {
    AnsiString r;
    r.reserve(text.size() + 2);
    r += '\'';
    for (char c : text) {
        // The escapes a dump uses: the mariadb client refuses a raw NUL (the rest of the
        // file is then lost), and a raw CR, LF or Ctrl+Z would not survive line-based or
        // text-mode handling of the file.
        switch (c) {
            case '\0': r += "\\0"; break;
            case '\n': r += "\\n"; break;
            case '\r': r += "\\r"; break;
            case '\x1A': r += "\\Z"; break;
            case '\\': r += "\\\\"; break;
            case '\'': r += "\\'"; break;
            case '"': r += "\\\""; break;
            default: r += c;
        }
    }
    r += '\'';
    return r;
}

// Walks the text between the outer apostrophes and builds the result in a local string; `value` is
// assigned only on success, so a false return leaves the caller's text as it was.
bool UnquoteSqlString(std::string_view sql, AnsiString& value) {
    if (sql.size() < 2 || sql.front() != '\'' || sql.back() != '\'') return false;
    AnsiString r;
    for (size_t i = 1; i + 1 < sql.size(); ++i) {
        char c = sql[i];
        if (c == '\'') {
            // i + 2 reaching the size means that the next character is the closing apostrophe: in
            // 'a'' (four characters) the inner one at index 2 has no partner.
            if (i + 2 >= sql.size() || sql[i + 1] != '\'') return false;  // a lone apostrophe ends the text early
            ++i;
        } else if (c == '\\') {
            // The same bound for a backslash: in 'a\' it would take the closing apostrophe as its
            // escaped character.
            if (i + 2 >= sql.size()) return false;
            c = sql[++i];
            switch (c) {
                case '0': c = '\0'; break;
                case 'b': c = '\b'; break;
                case 'n': c = '\n'; break;
                case 'r': c = '\r'; break;
                case 't': c = '\t'; break;
                case 'Z': c = '\x1A'; break;
                case '%': case '_': r += '\\'; break;  // kept with their backslash, as the server does
                default: break;
            }
        }
        r += c;
    }
    value = std::move(r);
    return true;
}

AnsiString UpperAscii(std::string_view s) {
    AnsiString r(s);
    // toupper is undefined for negative values other than EOF, hence the cast for bytes above 7F.
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Control characters count as blanks too. The unsigned comparison keeps bytes above 7F, and text
// made of blanks alone gives an empty result.
AnsiString TrimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return AnsiString(s.substr(b, e - b));
}

bool IsCurrentTimestampExpression(std::string_view value) {
    const AnsiString v = UpperAscii(TrimBlanks(value));
    for (std::string_view name : {"CURRENT_TIMESTAMP", "NOW", "LOCALTIME", "LOCALTIMESTAMP"}) {
        // A prefix match does not decide yet: LOCALTIMESTAMP first matches LOCALTIME with STAMP
        // left over, goes on and then matches its own entry.
        if (v.compare(0, name.size(), name) != 0) continue;
        std::string_view rest = std::string_view(v).substr(name.size());
        if (rest.empty()) return name != "NOW";  // NOW needs its parentheses
        if (rest.front() != '(' || rest.back() != ')') continue;
        rest = rest.substr(1, rest.size() - 2);
        // Empty parentheses pass as well as a precision: NOW() and NOW(6) are true, NOW(x) is not.
        bool digits = true;
        for (char c : rest) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (digits) return true;
    }
    return false;
}

AnsiString BuildEnumType(std::string_view kind, const std::vector<AnsiString>& items) {
    AnsiString r(kind);
    r += '(';
    for (size_t i = 0; i < items.size(); ++i) {
        // ENUM with the items a and b gives ENUM('a','b'); an empty list gives ENUM().
        if (i) r += ',';
        r += QuoteSqlString(items[i]);
    }
    r += ')';
    return r;
}

} // namespace database

#include <QString>

#include "platform/ansi_text.h"

namespace database {
AnsiString FromUtf8(std::string_view utf8) {
    return platform::Utf8ToAnsi(utf8);
}
} // namespace database
