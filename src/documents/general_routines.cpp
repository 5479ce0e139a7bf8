// Text utilities of the general-routines unit.
#include "documents/general_routines.h"



#include "editor/model/letter_case.h"
#include "editor/model/memo_source.h"
#include "foundation/encodings.h"
#include "foundation/folder_walk.h"
#include "foundation/paths.h"
#include "foundation/str_search.h"
#include "foundation/wildcard.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"
#include "platform/code_pages.h"

namespace documents {

using namespace foundation;

namespace {

} // namespace

// The one case table of the program is the editor's.
char ByteInCase(char c, bool upper)
{
    return editor::ByteInCase(c, upper);
}

bool ByteIsLetter(char c)
{
    return editor::ByteIsLetter(c);
}

AnsiString StandInInCase(std::string_view standIn, bool upper)
{
    return editor::StandInInCase(standIn, upper);
}

// Walks from each "&" to the next ";": the text between references goes through ByteInCase, a
// reference is handled whole. In upper case "x&amp;y" splits at 1 and 5 and gives "X&amp;Y".
AnsiString ChangeCaseKeepEntities(std::string_view text, bool upper, const std::function<bool(size_t)>& literal)
{
    auto cased = [&](std::string_view part) {
        AnsiString out(part);
        for (char& c : out)
            c = ByteInCase(c, upper);
        return out;
    };
    if (text.find('&') == std::string_view::npos)
        return cased(text);
    AnsiString out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', from)) {
        const size_t semi = text.find(';', at + 1);
        // With no ";" left there is no further reference; the last append below cases the rest,
        // this "&" included.
        if (semi == std::string_view::npos)
            break;
        out += cased(text.substr(from, at - from));
        const std::string_view reference = text.substr(at, semi - at + 1);
        // A stand-in is a letter of the text; any other reference keeps its letters.
        if (static_cast<size_t>(editor::CharacterReferenceAt(text, at)) == reference.size() && !(literal && literal(at)))
            out += StandInInCase(reference, upper);
        else
            out += reference;
        from = semi + 1;
    }
    out += cased(text.substr(from));
    return out;
}

// Copies the text between comments: for "a<!--b-->c" the comment opens at 1, closes at 6 and
// copying resumes at 9, giving "ac".
AnsiString RemoveHtmlComments(std::string_view text)
{
    AnsiString out;
    size_t from = 0;
    for (;;) {
        const size_t open = text.find("<!--", from);
        if (open == std::string_view::npos) {
            out.append(text.substr(from));
            return out;
        }
        out.append(text.substr(from, open - from));
        // The search starts behind the four opening characters, so their own dashes cannot serve
        // as the closing mark.
        const size_t close = text.find("-->", open + 4);
        // A comment that is never closed swallows the rest of the text.
        if (close == std::string_view::npos)
            return out;
        from = close + 3;
    }
}

// A single flag drops everything from "<" through the next ">". A ">" outside a tag is kept, and
// an unclosed "<" drops all that follows.
AnsiString RemoveTagsFromText(std::string_view text)
{
    AnsiString out;
    bool inTag = false;
    for (char c : text) {
        if (inTag) {
            if (c == '>')
                inTag = false;
        } else if (c == '<') {
            inTag = true;
        } else {
            out += c;
        }
    }
    return out;
}

void SplitToStrings(std::string_view text, char separator, std::vector<AnsiString>& strings)
{
    // The old contents go, unlike in CollectAttributeValues and ListFolderFiles, which append to
    // the caller's list.
    strings.clear();
    size_t from = 0;
    while (from < text.size()) {
        size_t at = text.find(separator, from);
        if (at == std::string_view::npos)
            at = text.size();
        // Empty pieces are skipped, so "a,,b," split at "," gives just "a" and "b".
        if (at > from)
            strings.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
}

AnsiString StripLeadingChar(std::string_view text, char ch)
{
    const size_t first = text.find_first_not_of(ch);
    return first == std::string_view::npos ? AnsiString() : AnsiString(text.substr(first));
}

bool IsInsideQuotesAt(std::string_view text, int position)
{
    char open = 0;
    // The position is the number of characters read: a value past the end is cut to the text's
    // length, and zero or less reads nothing and answers false.
    const int end = std::min<int>(position, static_cast<int>(text.size()));
    for (int i = 0; i < end; ++i) {
        const char c = text[static_cast<size_t>(i)];
        const bool escaped = i > 0 && text[static_cast<size_t>(i - 1)] == '\\';
        if (open == 0) {
            // The opening quote is remembered because only the same character closes the string;
            // an apostrophe between double quotes is plain text.
            if ((c == '"' || c == '\'') && !escaped)
                open = c;
        } else if (c == open && !escaped) {
            open = 0;
        }
    }
    return open != 0;
}

// Works in two steps: a pattern such as "<img[^>]* src=[^>]*>" finds candidate tags, then each tag
// is searched for the attribute itself, as the pattern alone would also accept a name inside a
// quoted value.
void CollectAttributeValues(std::string_view text, std::string_view tagName, std::string_view attrName,
                            std::vector<AnsiString>& list)
{
    if (!tagName.empty() && tagName.front() == '<')
        tagName.remove_prefix(1);
    AnsiString pattern(1, '<');
    pattern.append(tagName);
    pattern.append("[^>]* ");
    pattern.append(attrName);
    pattern.append("=[^>]*>");
    const AnsiString compiled = CompileSearchPattern(pattern);
    if (compiled.empty())
        return;
    // Each CR LF shrinks to one CR, so a line break before an attribute is a single character for
    // the blank test below.
    AnsiString flat;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i, flat += '\r';
        else
            flat += text[i];
    }
    const AnsiString needle = language::UpperText(AnsiString(attrName) + "=");
    // Goes into FindPattern negated as the place to start and comes back as the 1-based position
    // of the match.
    int pos = -1;
    for (;;) {
        const int length = FindPattern(flat, compiled, pos);
        if (length <= 0 || pos <= 0)
            return;
        const std::string_view tag = std::string_view(flat).substr(static_cast<size_t>(pos - 1), static_cast<size_t>(length));
        // The upper-cased copy serves only to find the name; values are cut from `tag` at the same
        // offsets and so keep their letter case.
        const AnsiString upperTag = language::UpperText(tag);
        for (size_t at = upperTag.find(needle); at != AnsiString::npos; at = upperTag.find(needle, at + 1)) {
            // Only an attribute of the tag itself: preceded by a blank, outside quotes.
            if (at == 0 || (tag[at - 1] != ' ' && tag[at - 1] != '\r' && tag[at - 1] != '\t') ||
                IsInsideQuotesAt(tag, static_cast<int>(at)))
                continue;
            size_t v = at + needle.size();
            size_t end;
            // In <a href="x y"> the name is at 3 and the quote at 8, so the value runs from 9 up
            // to 12. Without a closing quote it stops before the tag's last character.
            if (v < tag.size() && tag[v] == '"') {
                ++v;
                end = tag.find('"', v);
                if (end == std::string_view::npos)
                    end = tag.size() - 1;
            } else {
                end = tag.find_first_of(" >", v);
                if (end == std::string_view::npos)
                    end = tag.size();
            }
            if (end > v)
                list.emplace_back(tag.substr(v, end - v));
            // The first matching attribute settles the tag, even when its value was empty and
            // nothing was added.
            break;
        }
        pos = -(pos + length);
    }
}

foundation::TEncodingCode CharsetToEncoding(std::string_view charset) { return foundation::CharsetToEncoding(charset); }

std::u16string DecodeNumericEntitiesToWide(std::string_view text) { return foundation::DecodeNumericEntitiesToWide(text); }

AnsiString ConvertIsoPolishToCp1250(std::string_view text)
{
    AnsiString out(text);
    for (char& c : out) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative and match no
        // case. No replacement byte is itself a case here, so converting twice changes nothing
        // more.
        switch (static_cast<unsigned char>(c)) {
        case 0xB1: c = '\xB9'; break;
        case 0xA1: c = '\xA5'; break;
        case 0xB6: c = '\x9C'; break;
        case 0xA6: c = '\x8C'; break;
        case 0xBC: c = '\x9F'; break;
        case 0xAC: c = '\x8F'; break;
        default: break;
        }
    }
    return out;
}

// A negative start counts as its absolute value; a start of 0 or past the end finds nothing.
int FindTextForward(std::string_view text, std::string_view sub, int start)
{
    if (sub.empty())
        return 0;
    const AnsiString upperSub = language::UpperText(sub);
    for (int from = start < 0 ? -start : start; from >= 1 && from <= static_cast<int>(text.size());) {
        int at = FindForward(text, sub, -from);
        if (at <= 0)
            return 0;
        // A hit of FindForward counts only if both sides are equal after UpperText; otherwise the
        // search resumes one character further on.
        if (language::UpperText(text.substr(static_cast<size_t>(at - 1), sub.size())) == upperSub)
            return at;
        from = at + 1;
    }
    return 0;
}

int FindTextBackward(std::string_view text, std::string_view sub, int limit)
{
    if (sub.empty())
        return 0;
    const AnsiString upperSub = language::UpperText(sub);
    for (int from = limit; from >= 1;) {
        const int at = FindBackward(text, sub, -from);
        if (at <= 0)
            return 0;
        // The length is tested first because substr throws when its start lies beyond the text.
        if (static_cast<size_t>(at - 1) + sub.size() <= text.size() &&
            language::UpperText(text.substr(static_cast<size_t>(at - 1), sub.size())) == upperSub)
            return at;
        // The limit drops below the rejected hit each round, which guarantees that the loop ends.
        from = at - 1;
    }
    return 0;
}

// Made for repeated calls: `position` comes back just behind the end mark, or 0 when nothing more
// is found. In "[a][b]" from 1 it yields "a" and 4, then "b" and 7, then 0.
void GetTextBetween(std::string_view text, std::string_view startMark, std::string_view endMark,
                    AnsiString& between, int& position)
{
    between.clear();
    if (position <= 0 || position >= static_cast<int>(text.size()) || startMark.empty() || endMark.empty()) {
        position = 0;
        return;
    }
    const size_t start = text.find(startMark, static_cast<size_t>(position - 1));
    if (start == std::string_view::npos) {
        position = 0;
        return;
    }
    const size_t inner = start + startMark.size();
    const size_t end = text.find(endMark, inner);
    if (end == std::string_view::npos) {
        position = 0;
        return;
    }
    // Adjacent marks give an empty text with a position above 0, so success shows in `position`,
    // not in `between`.
    between = AnsiString(text.substr(inner, end - inner));
    position = static_cast<int>(end + endMark.size()) + 1;
}

void ReplaceFileExt(std::string_view fileName, std::string_view newExt, AnsiString& result)
{
    if (newExt.empty())
        return;
    AnsiString ext(newExt);
    if (ext.front() != '.')
        ext.insert(ext.begin(), '.');
    const size_t slash = fileName.find_last_of('/');
    const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    // The last dot of the whole path may belong to a folder, hence the comparison with nameStart:
    // "a.b/c" with "txt" becomes "a.b/c.txt", and ".htaccess" becomes ".htaccess.txt".
    const size_t dot = fileName.find_last_of('.');
    // Only the suffix of the name part is the extension; a leading dot names a hidden file.
    if (dot != std::string_view::npos && dot > nameStart)
        result = AnsiString(fileName.substr(0, dot)) + ext;
    else
        result = AnsiString(fileName) + ext;
}

AnsiString RemoveTextIgnoringCase(std::string_view text, std::string_view sub)
{
    if (sub.empty())
        return AnsiString(text);
    // Offsets found in the upper-cased copy are applied to the original, so UpperText must keep
    // the length.
    const AnsiString upper = language::UpperText(text), upperSub = language::UpperText(sub);
    AnsiString out;
    size_t from = 0;
    for (size_t at = upper.find(upperSub); at != AnsiString::npos; at = upper.find(upperSub, from)) {
        out.append(text.substr(from, at - from));
        // The search goes on behind the removed piece, so text joined by a removal is not looked
        // at again: "aabb" without "ab" leaves "ab".
        from = at + upperSub.size();
    }
    out.append(text.substr(from));
    return out;
}

void ListFolderFiles(const AnsiString& folder, const AnsiString& masks, std::vector<AnsiString>& list)
{
    std::vector<AnsiString> paths;
    FindFiles(folder, masks, false, paths);
    for (const AnsiString& path : paths)
        list.push_back(ExtractUrlFileName(path));
}

// Keeps the brackets and drops what they hold; a "[" inside is dropped too, so "a[b[c]d" becomes
// "a[]d".
AnsiString ClearBracketContents(std::string_view text)
{
    AnsiString out;
    bool inside = false;
    for (char c : text) {
        if (inside) {
            if (c == ']') {
                inside = false;
                out += c;
            }
        } else {
            out += c;
            if (c == '[')
                inside = true;
        }
    }
    // An unclosed bracket is closed here: "a[b" gives "a[]".
    if (inside)
        out += ']';
    return out;
}

// Undoes value = block * 65536 + offset: 70000 gives block 1 and offset 4464. Division truncates
// toward zero, so a negative value gives a negative or zero offset.
void SplitBlockOffset(int value, int& block, int& offset)
{
    block = value / 65536;
    offset = value % 65536;
}

} // namespace documents
