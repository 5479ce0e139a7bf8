// Source-text scanning helpers.
#include "foundation/source_scan.h"

#include <bitset>

#include <QChar>
#include <QRegularExpression>
#include <QString>

#include "platform/code_pages.h"

namespace foundation {

namespace {

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }
inline char SourceScanAsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

// Letters and digits of the program's code page, as the system classes its characters.
bool IsCodePageAlphaNum(char c) {
    // The cache is per thread, so it needs no lock, and it belongs to one page number: after a
    // switch of the program's page the next call on a thread rebuilds all 256 bits before
    // answering.
    thread_local int cachedPage = 0;
    thread_local std::bitset<256> alphaNum;
    const platform::CodePage& page = platform::AnsiCodePageTable();
    if (cachedPage != page.Number()) {
        alphaNum.reset();
        for (int b = 0; b < 256; ++b) {
            const QChar ch(page.DecodeByte(static_cast<unsigned char>(b)));
            alphaNum[b] = ch.isLetter() || ch.isDigit();
        }
        cachedPage = page.Number();
    }
    return alphaNum[U(c)];
}

namespace {

// Strips bytes up to and including the blank, so tabs, line breaks and other control characters go
// too; a text of nothing else makes first meet last and gives an empty result.
AnsiString TrimBlanks(std::string_view text) {
    size_t first = 0, last = text.size();
    while (first < last && U(text[first]) <= ' ') ++first;
    while (last > first && U(text[last - 1]) <= ' ') --last;
    return AnsiString(text.substr(first, last - first));
}

// The value of an attribute in double quotes.
AnsiString QuoteAttribute(std::string_view value) {
    // The double quote would end the attribute early, so it is replaced. A web address can hold
    // one, since the query pattern in DecorateUrls excludes only white space, "=" and "&".
    AnsiString out;
    for (char c : value) {
        if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

AnsiString StyleAttribute(std::string_view style) {
    if (style.empty()) return {};
    return " style=\"" + QuoteAttribute(style) + "\"";
}

// Bytes as Latin-1 characters, so that offsets in the string are offsets in the bytes.
QString BytesAsLatin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// An optional group that took no part in the match has start -1 and gives an empty view. The
// result points into text, so it holds the original bytes.
std::string_view Captured(std::string_view text, const QRegularExpressionMatch& m, int group) {
    if (m.capturedStart(group) < 0) return {};
    return text.substr(static_cast<size_t>(m.capturedStart(group)), static_cast<size_t>(m.capturedLength(group)));
}

} // namespace

// pos is 1-based, so the character before the span is text[pos - 2]. For "cat dog" with pos 5 and
// length 3 the neighbours are the blank and index 7, the end of the text, so the word is whole. A
// side beyond the text never refuses.
bool IsWholeWordAt(std::string_view text, int pos, int length) {
    if (pos > 1 && static_cast<size_t>(pos - 1) <= text.size() && IsCodePageAlphaNum(text[pos - 2])) return false;
    const long long after = static_cast<long long>(pos) - 1 + length;  // 0-based index of the character after
    if (after >= 0 && static_cast<size_t>(after) < text.size() && IsCodePageAlphaNum(text[after])) return false;
    return true;
}

// Counts backwards from the character at pos. Of three backslashes ending there, two are a pair
// and the third escapes what follows, hence odd means true. A pos outside the text, 0 included,
// gives false.
bool IsEscapedByBackslash(std::string_view text, int pos) {
    if (pos < 1 || static_cast<size_t>(pos) > text.size()) return false;
    size_t run = 0;
    for (size_t i = static_cast<size_t>(pos); i > 0 && text[i - 1] == '\\'; --i) ++run;
    return run % 2 == 1;
}

// Tries one candidate after another and passes over those whose neighbour is in skipSet. Searching
// "a < b <c" forward for "<" with checkFollowing and a blank in skipSet rejects position 3 and
// returns 7.
int FindDelimiterChar(std::string_view text, char c, int start, bool forward, bool checkFollowing,
                      std::string_view skipSet) {
    const size_t n = text.size();
    if (n == 0) return 0;
    auto inSkip = [&](char ch) { return skipSet.find(ch) != std::string_view::npos; };
    size_t from;  // 0-based index the next search starts at (forward) or ends at (backward)
    if (forward) {
        from = start < 1 ? 0 : static_cast<size_t>(start - 1);
    } else {
        if (start <= 0) return 0;
        from = std::min(static_cast<size_t>(start), n) - 1;
    }
    for (;;) {
        const size_t at = forward ? text.find(c, from) : text.rfind(c, from);
        if (at == std::string_view::npos) return 0;
        bool accept;
        if (checkFollowing) {
            AnsiString next(text.substr(at + 1, 8));
            for (char& ch : next) ch = AsciiUpper(ch);
            accept = at + 1 == n || !inSkip(text[at + 1]) || next == "!DOCTYPE";
        } else {
            accept = at == 0 || !inSkip(text[at - 1]);
        }
        if (accept) return static_cast<int>(at + 1);
        if (forward) {
            from = at + 1;
        } else {
            // Nothing lies before index 0, and at - 1 would wrap to a huge unsigned index and
            // start over from the end.
            if (at == 0) return 0;
            from = at - 1;
        }
    }
}

// Characters 1 and 2 are not looked at: the caller must have found the "<?" itself. The "-" covers
// the xml-stylesheet instruction too.
bool IsXmlDeclarationStart(std::string_view text) {
    if (text.size() < 6) return false;
    if (SourceScanAsciiLower(text[2]) != 'x' || SourceScanAsciiLower(text[3]) != 'm' || SourceScanAsciiLower(text[4]) != 'l') return false;
    const char after = text[5];
    return after == ' ' || after == '\n' || after == '\r' || after == '\t' || after == '-';
}

namespace {

// Expects "<?" at index at. Short forms such as "<?=" are accepted because they are no XML
// declaration.
bool OpensPhp(std::string_view text, size_t at) {
    AnsiString six(text.substr(at, 6));
    for (char& ch : six) ch = SourceScanAsciiLower(ch);
    return six.rfind("<?php", 0) == 0 || !IsXmlDeclarationStart(six);
}

} // namespace

int FindPhpOpenTag(std::string_view text, int start) {
    size_t from = start < 1 ? 0 : static_cast<size_t>(start - 1);
    for (;;) {
        const size_t at = text.find("<?", from);
        if (at == std::string_view::npos) return 0;
        if (OpensPhp(text, at)) return static_cast<int>(at + 1);
        from = at + 1;
    }
}

int FindPhpOpenTagBack(std::string_view text, int pos) {
    // The "<?" must lie wholly within the first `limit` characters.
    size_t limit = (pos <= 0 || static_cast<size_t>(pos) > text.size()) ? text.size() : static_cast<size_t>(pos);
    while (limit >= 2) {
        // limit - 2 is the last index at which both characters still fit: with limit 5 the tag may
        // start at index 3 at the latest. The loop condition keeps the subtraction from wrapping.
        const size_t at = text.rfind("<?", limit - 2);
        if (at == std::string_view::npos) return 0;
        if (OpensPhp(text, at)) return static_cast<int>(at + 1);
        limit = at;
    }
    return 0;
}

// Overwrites in place, so the length and the positions in the text stay the same. Quotes are
// tracked because a "--" inside a string is data.
void BlankSqlLineComments(AnsiString& text, char fill) {
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            // The 0-based index i is also the 1-based position of the character before, where the
            // run of backslashes has to end.
            if (c == quote && !IsEscapedByBackslash(text, static_cast<int>(i))) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            // A comment opens no string; it ends at the line break.
            while (i < text.size() && text[i] != '\r' && text[i] != '\n') text[i++] = fill;
            // The inner loop stops on the line break or at the end; the step back makes the outer
            // ++i land there again.
            --i;
        }
    }
}

// One pass with four states builds current character by character. In "a;--b", a line feed and
// "c", the semicolon stores "a", the comment turns into blanks that the trimming removes, and the
// end of the text stores "c".
void SplitSqlStatements(std::string_view sql, std::vector<AnsiString>& list) {
    list.clear();
    enum class State { Code, Quoted, LineComment, BlockComment } state = State::Code;
    char quote = 0;
    AnsiString current;
    auto endStatement = [&] {
        AnsiString statement = TrimBlanks(current);
        if (!statement.empty()) list.push_back(std::move(statement));
        current.clear();
    };
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
        switch (state) {
        case State::Quoted:
            // Quoted text is kept as written, line breaks included.
            current += c;
            // The character after a backslash is taken along with it, so an escaped quote does not
            // close the string. A doubled quote closes and reopens it, which copies both
            // characters.
            if (c == '\\' && i + 1 < sql.size()) {
                current += next;
                ++i;
            } else if (c == quote) {
                state = State::Code;
            }
            break;
        case State::LineComment:
            if (c == '\r' || c == '\n') {
                state = State::Code;
                current += ' ';
                if (c == '\r' && next == '\n') ++i;
            } else {
                current += ' ';
            }
            break;
        case State::BlockComment:
            // Comments leave blanks rather than nothing, so the words on both sides of one stay
            // apart.
            current += ' ';
            if (c == '*' && next == '/') {
                current += ' ';
                ++i;
                state = State::Code;
            }
            break;
        case State::Code:
            if (c == '"' || c == '\'' || c == '`') {
                quote = c;
                state = State::Quoted;
                current += c;
            } else if (c == '/' && next == '*') {
                current += "  ";
                // The star is consumed with the slash, so it cannot also count as the first half
                // of the closing pair when another slash follows.
                ++i;
                state = State::BlockComment;
            } else if (c == '#' || (c == '-' && next == '-')) {
                current += ' ';
                state = State::LineComment;
            } else if (c == ';') {
                endStatement();
            } else if (c == '\r' || c == '\n') {
                current += ' ';
                if (c == '\r' && next == '\n') ++i;
            } else {
                current += c;
            }
            break;
        }
    }
    endStatement();
}

AnsiString DecorateUrls(std::string_view text, std::string_view style, int flags) {
    static const QRegularExpression kWebAddress(QStringLiteral(
        "(?i)((FTP|HTTP|FTPS|HTTPS)://|www\\.)([\\w\\d\\-]+(\\.[\\w\\d\\-]+)+)(:\\d\\d?\\d?\\d?\\d?)?"
        "(((/[%+\\w\\d\\-\\\\\\.]*)+)*)(\\?[^\\s=&]+=[^\\s=&]+(&[^\\s=&]+=[^\\s=&]+)*)?(#[\\w\\d\\-%+]+)?"));
    const AnsiString styleAttribute = StyleAttribute(style);
    AnsiString out;
    size_t copied = 0;
    auto matches = kWebAddress.globalMatch(BytesAsLatin1(text));
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        const std::string_view whole = Captured(text, m, 0);
        const std::string_view group1 = Captured(text, m, 1);
        const bool www = group1.size() == 4 && SourceScanAsciiLower(group1[0]) == 'w' && SourceScanAsciiLower(group1[1]) == 'w' &&
                         SourceScanAsciiLower(group1[2]) == 'w' && group1[3] == '.';
        // A "www." address gets the scheme it lacks, and keeps "www." in its host.
        const AnsiString scheme = www ? AnsiString("http://") : AnsiString(group1);
        const AnsiString host = (www ? AnsiString(group1) : AnsiString()) + AnsiString(Captured(text, m, 3));
        const AnsiString address = www ? "http://" + AnsiString(whole) : AnsiString(whole);

        // The parts appear in this order whatever the values of their flags; the href keeps the
        // whole address even when the visible text drops parts of it.
        AnsiString linkText;
        if (flags & kUrlTextScheme) linkText += scheme;
        if (flags & kUrlTextHost) linkText += host;
        if (flags & kUrlTextPort) linkText += Captured(text, m, 5);
        if (flags & kUrlTextPath) linkText += Captured(text, m, 6);
        if (flags & kUrlTextQuery) linkText += Captured(text, m, 9);
        if (flags & kUrlTextFragment) linkText += Captured(text, m, 11);

        const size_t start = static_cast<size_t>(m.capturedStart(0));
        out.append(text.substr(copied, start - copied));
        out += "<a href=\"" + QuoteAttribute(address) + "\"" + styleAttribute + ">" + linkText + "</a>";
        copied = start + whole.size();
    }
    out.append(text.substr(copied));
    return out;
}

AnsiString DecorateEmails(std::string_view text, std::string_view style) {
    // The pattern admits only letters, digits, "_", "-", "." and the "@", so the address goes into
    // the attribute without QuoteAttribute.
    static const QRegularExpression kEmail(
        QStringLiteral("[_a-zA-Z\\d\\-\\.]+@[_a-zA-Z\\d\\-]+(\\.[_a-zA-Z\\d\\-]+)+"));
    const AnsiString styleAttribute = StyleAttribute(style);
    AnsiString out;
    size_t copied = 0;
    auto matches = kEmail.globalMatch(BytesAsLatin1(text));
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        const std::string_view address = Captured(text, m, 0);
        const size_t start = static_cast<size_t>(m.capturedStart(0));
        out.append(text.substr(copied, start - copied));
        out += "<a href=\"mailto:" + AnsiString(address) + "\"" + styleAttribute + ">" + AnsiString(address) + "</a>";
        copied = start + address.size();
    }
    out.append(text.substr(copied));
    return out;
}

bool LooksLikeEmailAddress(std::string_view text) {
    // The search for "@" comes first because front() and back() need a text that is not empty.
    return text.find('@') != std::string_view::npos && text.front() != '@' && text.back() != '@' &&
           text.find('?') == std::string_view::npos && text.find(' ') == std::string_view::npos;
}

} // namespace foundation
