// Comment and string blanking: one walk with string tracking marks comment characters,
// then the marks become the fill character.
#include "language/blanking.h"

#include "foundation/source_scan.h"
#include "language/lang_text.h"

namespace language {

namespace {

bool Escaped(const AnsiString& text, size_t i) { return foundation::IsEscapedByBackslash(text, static_cast<int>(i)); }

// Line breaks inside a comment stay, so that line-based scanners and line numbers
// still see every line.
void MarkRange(AnsiString& text, size_t from, size_t toInclusive) {
    for (size_t k = from; k <= toInclusive && k < text.size(); ++k)
        if (text[k] != '\r' && text[k] != '\n') text[k] = kCommentMark;
}

void FinishMarks(AnsiString& text, int& caret, char fill) {
    if (caret != -1 && caret >= 1 && static_cast<size_t>(caret) < text.size() &&
        text[static_cast<size_t>(caret) - 1] == kCommentMark && text[static_cast<size_t>(caret)] == kCommentMark)
        caret = -1;
    if (fill != kCommentMark)
        for (char& c : text)
            if (c == kCommentMark) c = fill;
}

// Marks comments; with lineComments also "//" comments ended by a CR. `stopped` gets
// where a comment that is never closed ended the walk (npos when none did).
void MarkComments(AnsiString& text, bool lineComments, size_t* stopped = nullptr) {
    if (stopped) *stopped = AnsiString::npos;
    char quote = 0;
    const size_t limit = lineComments ? (text.empty() ? 0 : text.size() - 1) : text.size();
    for (size_t i = 0; i < limit; ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote && !Escaped(text, i)) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (c != '/' || i + 1 >= text.size()) continue;
        if (text[i + 1] == '*') {
            const size_t close = text.find("*/", i + 2);
            if (close == AnsiString::npos) {  // never closed: left as it is
                if (stopped) *stopped = i;
                return;
            }
            MarkRange(text, i, close + 1);
            i = close + 1;
        } else if (lineComments && text[i + 1] == '/') {
            const size_t cr = text.find('\r', i + 2);
            if (cr == AnsiString::npos) {
                if (stopped) *stopped = i;
                return;
            }
            MarkRange(text, i, cr - 1);
            i = cr;
        }
    }
}

} // namespace

void BlankBlockComments(AnsiString& text, int& caret, char fill) {
    MarkComments(text, false);
    FinishMarks(text, caret, fill);
}

void BlankScriptComments(AnsiString& text, int& caret, char fill) {
    MarkComments(text, true);
    FinishMarks(text, caret, fill);
}

bool BlankScriptCommentsOfPart(AnsiString& text, int& caret, char fill, size_t exact) {
    // The walk reads no further than the comment ends it looks for: what it marked before
    // it stopped is what the whole text gets there.
    size_t stopped = AnsiString::npos;
    MarkComments(text, true, &stopped);
    if (stopped < exact || (text.size() < exact + 1)) return false;
    FinishMarks(text, caret, fill);
    return true;
}

void BlankHashComments(AnsiString& text, int& caret, char fill) {
    constexpr char kQuoteA = '\x05', kQuoteB = '\x0C', kHash = '\x04';
    // 1. Escaped double quotes out of the way.
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\\' && text[i + 1] == '"') {
            text[i] = kQuoteA;
            text[i + 1] = kQuoteB;
            ++i;
        }
    // 2. "#" inside strings is not a comment.
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote && !Escaped(text, i)) quote = 0;
            else if (c == '#') text[i] = kHash;
        } else if (c == '"' || c == '\'') {
            quote = c;
        }
    }
    // 3. Comments to the end of their lines.
    size_t from = 0;
    while (true) {
        const size_t hash = text.find('#', from);
        if (hash == AnsiString::npos) break;
        const size_t cr = text.find('\r', hash);
        const size_t end = cr == AnsiString::npos ? text.size() : cr;
        for (size_t k = hash; k < end; ++k) text[k] = fill;
        if (cr == AnsiString::npos) {
            if (caret != -1 && static_cast<size_t>(caret) >= hash + 1) caret = -1;
            break;
        }
        if (caret != -1 && static_cast<size_t>(caret) >= hash + 1 && static_cast<size_t>(caret) <= end) {
            caret = -1;
            break;
        }
        from = cr;
    }
    // 4. Placeholders back.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kHash) text[i] = '#';
        else if (text[i] == kQuoteA && i + 1 < text.size() && text[i + 1] == kQuoteB) {
            text[i] = '\\';
            text[i + 1] = '"';
        }
    }
}

void BlankQuotedStringsWithSpaces(AnsiString& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char q = text[i];
        if (q != '"' && q != '\'') continue;
        size_t k = i + 1;
        while (k < text.size() && !(text[k] == q && !Escaped(text, k))) ++k;
        if (k >= text.size()) break;  // an unclosed string stays
        for (size_t j = i; j <= k; ++j)
            if (text[j] != '\r' && text[j] != '\n') text[j] = ' ';
        i = k;
    }
}

bool BlankScriptCommentsAndStrings(AnsiString& text, int caret) {
    for (const std::string_view marker : {std::string_view("<!--"), std::string_view("-->")})
        for (size_t i = text.find(marker); i != AnsiString::npos; i = text.find(marker, i + marker.size()))
            text.replace(i, marker.size(), marker.size(), ' ');
    int copy = caret;
    BlankBlockComments(text, copy, ' ');
    BlankQuotedStringsWithSpaces(text);
    return true;
}

} // namespace language
