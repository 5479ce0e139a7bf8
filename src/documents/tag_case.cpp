// Tag letter-case change and markup scanners.
#include "documents/tag_case.h"

#include <cctype>
#include <vector>

#include "foundation/str_search.h"

namespace documents {

using namespace foundation;

namespace {

// Letters are exchanged one for one, so the result is as long as the input.
AnsiString Convert(std::string_view text, bool upper)
{
    AnsiString out(text);
    for (char& c : out)
        c = upper ? UpCaseChar(c) : LowCaseChar(c);
    return out;
}

// Only the text is folded, so lowerWord has to come in lower case: "</script" matches "</SCRIPT",
// while a word passed as "</Script" could not match.
bool StartsWithIgnoringCase(std::string_view text, size_t at, std::string_view lowerWord)
{
    // This bound lets the loop index text[at + i] without running past the view; a word longer
    // than the rest of the text simply does not match.
    if (at + lowerWord.size() > text.size())
        return false;
    for (size_t i = 0; i < lowerWord.size(); ++i)
        if (LowCaseChar(text[at + i]) != lowerWord[i])
            return false;
    return true;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view lowerWord)
{
    for (size_t i = 0; i + lowerWord.size() <= text.size(); ++i)
        if (StartsWithIgnoringCase(text, i, lowerWord))
            return true;
    return false;
}

// The end (index of ">") of the tag starting at `open` ("<"), quotes of both kinds
// respected; npos when it has none.
size_t TagEnd(std::string_view text, size_t open)
{
    // Holds the quote character that opened the current value, or 0 outside values, so an
    // apostrophe inside a double-quoted value does not end it.
    char quote = 0;
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            // A quote opens a value only after "="; elsewhere it is text of the tag.
            size_t k = i;
            while (k > open && (text[k - 1] == ' ' || text[k - 1] == '\t' || text[k - 1] == '\r' || text[k - 1] == '\n'))
                --k;
            // In <a title = "x>y"> the walk back from the quote passes the blank and meets "=", so
            // the first ">" belongs to the value. In <p don't> no "=" precedes the apostrophe, and
            // the ">" still ends the tag.
            if (k > open && text[k - 1] == '=')
                quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

// Splits the inside of the tag into words and joins them again with single blanks: <A  HREF="X y">
// becomes the words A and HREF="X y", and in lower case gives <a href="X y">. The tag must hold
// both its "<" and its ">", since the first and last characters are cut off unseen.
AnsiString RewriteTag(std::string_view tag, bool upper)
{
    // Words: blanks outside quoted values separate; a CR LF is kept as a word of its own.
    std::vector<AnsiString> words;
    AnsiString word;
    char quote = 0;
    // Empty words are not stored, which is what makes a run of blanks shrink. The clear after the
    // move puts the moved-from string back into a known state before it is filled again.
    auto flush = [&] {
        if (!word.empty())
            words.push_back(std::move(word));
        word.clear();
    };
    const std::string_view inner = tag.substr(1, tag.size() - 2);
    for (size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (quote) {
            word += c;
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\r' && i + 1 < inner.size() && inner[i + 1] == '\n') {
            flush();
            words.push_back("\r\n");
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            flush();
        } else {
            if ((c == '"' || c == '\'') && !word.empty() && word.back() == '=')
                quote = c;
            word += c;
        }
    }
    flush();
    AnsiString out = "<";
    // No blank goes before the first word, so the name stays next to "<", and none after a kept
    // line break, so the indent of a continued line is dropped.
    bool needBlank = false;
    for (const AnsiString& w : words) {
        if (w == "\r\n") {
            out += w;
            needBlank = false;
            continue;
        }
        if (needBlank)
            out += ' ';
        needBlank = true;
        // The cut is at the first "=", so HREF="A=B" becomes href="A=B": the name changes and
        // everything from that "=" on is copied.
        const size_t eq = w.find('=');
        if (eq != AnsiString::npos)
            out += Convert(std::string_view(w).substr(0, eq), upper) + w.substr(eq);
        else if (w.find('"') != AnsiString::npos || w.find('\'') != AnsiString::npos)
            out += w;
        else
            out += Convert(w, upper);
    }
    out += '>';
    return out;
}

} // namespace

// Copies text into out from one "<" to the next; at the top of the loop, out holds the finished
// form of everything before pos. The input stays unchanged until the last line, because rest and
// tag are views into it.
void ChangeTagCase(bool upper, AnsiString& text)
{
    // Carried from one "<" to the next: set by a SCRIPT or STYLE start tag and cleared by an end
    // tag of either.
    bool inRawElement = false;
    size_t pos = 0;
    AnsiString out;
    out.reserve(text.size());
    while (pos < text.size()) {
        const size_t open = text.find('<', pos);
        if (open == AnsiString::npos)
            break;
        out.append(text, pos, open - pos);
        const std::string_view rest = std::string_view(text).substr(open);
        // Blocks are jumped over whole.
        const char* closer = nullptr;
        if (rest.starts_with("<?"))
            closer = "?>";
        else if (rest.starts_with("<%"))
            closer = "%>";
        else if (rest.starts_with("<!--"))
            closer = "-->";
        if (closer) {
            // The search starts behind the two-character opener, so the "?" of "<?>" is not taken
            // for the start of "?>". A block without a closer runs to the end of the text.
            const size_t end = text.find(closer, open + 2);
            const size_t stop = end == AnsiString::npos ? text.size() : end + std::string_view(closer).size();
            out.append(text, open, stop - open);
            pos = stop;
            continue;
        }
        // A "<" not followed by a name ("a <\t%d> b") is text, never a tag to rewrite.
        const unsigned char next = open + 1 < text.size() ? static_cast<unsigned char>(text[open + 1]) : ' ';
        if (!(std::isalpha(next) || next == '/' || next == '!' || next >= 0x80)) {
            out += '<';
            pos = open + 1;
            continue;
        }
        const bool closesRaw = StartsWithIgnoringCase(rest, 0, "</script") || StartsWithIgnoringCase(rest, 0, "</style");
        if (inRawElement && !closesRaw) {
            // Script or style text: a "<" there is not a tag.
            out += '<';
            // The scan goes on right behind this "<" instead of looking for a ">", so a comparison
            // such as a<b cannot swallow the "</script" that ends the element.
            pos = open + 1;
            continue;
        }
        const size_t end = TagEnd(text, open);
        // A tag without an end is copied with the rest of the text as it stands.
        if (end == AnsiString::npos) {
            out.append(text, open, AnsiString::npos);
            pos = text.size();
            break;
        }
        const std::string_view tag = std::string_view(text).substr(open, end - open + 1);
        if (closesRaw)
            inRawElement = false;
        else if (StartsWithIgnoringCase(tag, 0, "<script") || StartsWithIgnoringCase(tag, 0, "<style"))
            inRawElement = true;
        if (ContainsIgnoringCase(tag, "<!doctype "))
            out += tag;
        else
            out += RewriteTag(tag, upper);
        pos = end + 1;
    }
    if (pos < text.size())
        out.append(text, pos, AnsiString::npos);
    text = std::move(out);
}

// The wanted character is tested before the quotes, so ch may itself be a quote, and its opening
// one is then found. In "a;b";c with the quotes part of the text, a search for ";" from 1 passes
// the one at 3 and gives 6.
int FindCharOutsideQuotes(std::string_view text, char ch, int start)
{
    if (start < 1)
        start = 1;
    char quote = 0;
    for (size_t i = static_cast<size_t>(start - 1); i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == ch) {
            return static_cast<int>(i) + 1;
        } else if (c == '"' || c == '\'') {
            quote = c;
        }
    }
    return 0;
}

// With "a;;b" and pos 1 the first call gives "a" and pos 3; the second skips the other separator,
// gives "b" and sets pos to 0. The last token thus arrives together with pos 0, so a caller has to
// use the token before it tests pos.
void NextTokenOutsideQuotes(std::string_view text, char sep, int& pos, AnsiString& token)
{
    token.clear();
    if (pos < 1 || pos > static_cast<int>(text.size())) {
        pos = 0;
        return;
    }
    size_t i = static_cast<size_t>(pos - 1);
    while (i < text.size() && text[i] == sep)
        ++i;
    if (i >= text.size()) {
        pos = 0;
        return;
    }
    const int next = FindCharOutsideQuotes(text, sep, static_cast<int>(i) + 1);
    if (next == 0) {
        token = AnsiString(text.substr(i));
        pos = 0;
    } else {
        token = AnsiString(text.substr(i, static_cast<size_t>(next - 1) - i));
        pos = next + 1 > static_cast<int>(text.size()) ? 0 : next + 1;
    }
}

// When a tag or block is not closed the answer is false, but tagStart already holds the position
// of its "<"; it stays 0 when no "<" was found.
bool FindNextTagOrBlock(std::string_view text, int start, int& tagStart, bool& isSpecial, int& tagEnd)
{
    tagStart = tagEnd = 0;
    isSpecial = false;
    if (start < 1)
        start = 1;
    const size_t open = text.find('<', static_cast<size_t>(start - 1));
    if (open == std::string_view::npos)
        return false;
    tagStart = static_cast<int>(open) + 1;
    const std::string_view rest = text.substr(open);
    const char* closer = rest.starts_with("<?") ? "?>" : rest.starts_with("<%") ? "%>" : rest.starts_with("<!--") ? "-->" : nullptr;
    if (closer) {
        const size_t end = text.find(closer, open + 2);
        if (end == std::string_view::npos)
            return false;
        isSpecial = true;
        // The 0-based index of the closer plus its length is the 1-based position of its last
        // character: in "<?x?>" that is 3 + 2 = 5.
        tagEnd = static_cast<int>(end + std::string_view(closer).size());
        return true;
    }
    // ">" inside quotes or closing a PHP block opened inside the tag does not end it.
    char quote = 0;
    bool inPhp = false;
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (inPhp) {
            if (c == '?' && i + 1 < text.size() && text[i + 1] == '>') {
                inPhp = false;
                ++i;
            }
            continue;
        }
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '<' && i + 1 < text.size() && text[i + 1] == '?') {
            inPhp = true;
            ++i;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            // Declarations such as "<!DOCTYPE html>" end like a tag but are reported as special,
            // as the blocks are.
            isSpecial = rest.starts_with("<!");
            tagEnd = static_cast<int>(i) + 1;
            return true;
        }
    }
    return false;
}

} // namespace documents
