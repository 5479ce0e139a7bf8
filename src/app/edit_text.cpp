// Text conversions of the Edit menu's commands (see edit_text.h).
#include "app/edit_text.h"

#include <algorithm>
#include <numeric>

#include <QChar>
#include <QCollator>
#include <QLocale>
#include <QString>

#include "documents/general_routines.h"
#include "editor/model/letter_case.h"
#include "editor/model/memo_source.h"
#include "foundation/str_edit.h"
#include "foundation/str_search.h"
#include "platform/ansi_literals.h"
#include "platform/ansi_text.h"

namespace app {

using namespace foundation;

namespace {

// Scans left to right and never looks again at what it has inserted, so a replacement that
// contains `from` cannot loop. `from` must not be empty: the search would then match at the same
// offset forever.
AnsiString ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    AnsiString out;
    out.reserve(text.size());
    size_t at = 0;
    for (;;) {
        const size_t found = text.find(from, at);
        if (found == std::string_view::npos) break;
        out.append(text.substr(at, found - at));
        out.append(to);
        at = found + from.size();
    }
    out.append(text.substr(at));
    return out;
}

bool IsLetter(char c) {
    return UpCaseChar(c) != LowCaseChar(c);
}

// Touches only A to Z; bytes above 127 stay as they are whatever the code page, which suffices for
// the tag literals passed in.
AnsiString LowerAscii(std::string_view text) {
    AnsiString out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Callers write tags in upper case, and attribute names follow the same switch: <TABLE BORDER="1">
// becomes <table border="1">.
AnsiString TagText(std::string_view upperForm, bool upperTags) {
    return upperTags ? AnsiString(upperForm) : LowerAscii(upperForm);
}

// Trailing empty lines are not part of what is pasted as a list or a prefixed comment.
std::vector<AnsiString> LinesWithoutTrailingEmpty(std::string_view text) {
    // Only lines of length zero are dropped, and only at the end; a last line of blanks stays, and
    // so do empty lines in the middle.
    std::vector<AnsiString> lines = SplitTextLines(text).lines;
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

} // namespace

// Accepts CRLF, a lone CR and a lone LF as breaks, even mixed. "a\r\n\r\nb\n" gives the lines "a",
// "", "b" with finalBreak set; the final break adds no empty line after it. Empty text gives no
// lines and no final break, while "\n" alone gives one empty line and a final break.
TTextLines SplitTextLines(std::string_view text) {
    TTextLines result;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        result.lines.emplace_back(text.substr(start, i - start));
        // Steps over the LF of a CRLF pair; otherwise the pair would count as two breaks and yield
        // an extra empty line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) result.lines.emplace_back(text.substr(start));
    else result.finalBreak = !text.empty();
    return result;
}

// Writes CRLF between lines whatever break the text had before, so splitting and joining also
// unifies the breaks. Without lines the result is empty even when finalBreak is set.
AnsiString JoinTextLines(const std::vector<AnsiString>& lines, bool finalBreak) {
    AnsiString out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += "\r\n";
        out += lines[i];
    }
    if (finalBreak && !lines.empty()) out += "\r\n";
    return out;
}

// Answers indexes, not text: entry k is the original number of the line that belongs at place k,
// so "b\na\nc" sorted by text gives 1, 0, 2. The numbers count lines as SplitTextLines does.
// `literals` are offsets into the whole text.
std::vector<size_t> SortedLineOrder(std::string_view text, TLineOrder order, bool descending,
                                    const std::vector<size_t>& literals) {
    const std::vector<AnsiString> lines = SplitTextLines(text).lines;
    // Each line as the screen shows it: a stand-in is the one character it names, a
    // reference held as text stays as written.
    std::vector<QString> keys;
    keys.reserve(lines.size());
    size_t start = 0;
    for (const AnsiString& line : lines) {
        // Offsets into the whole text become offsets into this line, as the key is built from the
        // line alone.
        std::vector<size_t> own;
        for (const size_t at : literals)
            if (at >= start && at < start + line.size()) own.push_back(at - start);
        keys.push_back(platform::AnsiToQStringKeepingLiterals(line, own));
        start += line.size();
        // This walk must follow the break rules of SplitTextLines, two characters for CRLF and one
        // otherwise. If it drifted, the literals would be assigned to the wrong lines.
        if (start < text.size() && text[start] == '\r' && start + 1 < text.size() && text[start + 1] == '\n') ++start;
        ++start;
    }
    std::vector<size_t> sorted(lines.size());
    std::iota(sorted.begin(), sorted.end(), size_t{0});
    if (order == TLineOrder::ByLength) {
        std::vector<size_t> lengths;
        for (const QString& key : keys) lengths.push_back(static_cast<size_t>(key.toUcs4().size()));
        // The stable sort keeps lines of equal length in their original order.
        std::stable_sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) { return lengths[a] < lengths[b]; });
    } else {
        // Compares by the rules of the default locale without regard to case; lines that compare
        // equal keep their order.
        QCollator collator{QLocale()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](size_t a, size_t b) { return collator.compare(keys[a], keys[b]) < 0; });
    }
    // Reverses the finished ascending order, so lines that compare equal come out in the opposite
    // of their original order.
    if (descending) std::reverse(sorted.begin(), sorted.end());
    return sorted;
}

AnsiString SortTextLines(std::string_view text, TLineOrder order, bool descending) {
    const TTextLines split = SplitTextLines(text);
    std::vector<AnsiString> lines;
    lines.reserve(split.lines.size());
    // The indexes fit split.lines because both come from SplitTextLines on the same text.
    for (const size_t i : SortedLineOrder(text, order, descending)) lines.push_back(split.lines[i]);
    return JoinTextLines(lines, split.finalBreak);
}

// A line is blank when it is empty or holds only spaces and tabs. `removed` may be null; otherwise
// the blank lines' original numbers, from 0 and ascending, are appended to what it already holds.
// "a\n \nb" gives "a\r\nb" and appends 1.
AnsiString RemoveBlankLines(std::string_view text, std::vector<int>* removed) {
    const TTextLines split = SplitTextLines(text);
    std::vector<AnsiString> kept;
    for (size_t i = 0; i < split.lines.size(); ++i) {
        const AnsiString& line = split.lines[i];
        if (line.find_first_not_of(" \t") == AnsiString::npos) {
            if (removed) removed->push_back(static_cast<int>(i));
            continue;
        }
        kept.push_back(line);
    }
    return JoinTextLines(kept, split.finalBreak && !kept.empty());
}

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiAlnum(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }

// Named references ("&lt;", "&amp;") are markup, not words: a case form leaves their letters
// as written, as the upper and lower case commands always did. They are masked with bytes
// no form changes while `form` works, then put back in order.
AnsiString KeepingNamedReferences(std::string_view text, const TLiteralTest& literal,
                                  AnsiString (*form)(std::string_view, const TLiteralTest&)) {
    constexpr char kMask = '\x01';
    std::vector<std::pair<size_t, size_t>> named;  // offset, length
    // When the text already contains the mask byte, its own bytes could not be told from masks
    // afterwards, so nothing is masked and `form` gets the text as it stands.
    if (text.find(kMask) == std::string_view::npos)
        for (size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
            size_t end = at + 1;
            while (end < text.size() && end - at <= 32 && IsAsciiAlnum(text[end])) ++end;
            // A name needs at least one character, a letter first, and a closing semicolon within
            // the limit of 32. Numeric references such as "&#233;" fail the letter test and so
            // reach `form`, which treats them as characters.
            if (end > at + 1 && end < text.size() && text[end] == ';' && IsAsciiLetter(text[at + 1]))
                named.emplace_back(at, end + 1 - at);
        }
    if (named.empty()) return form(text, literal);
    AnsiString masked(text);
    // Each mask is as long as its reference, so the offsets of later references, and those
    // `literal` is asked about, stay valid.
    for (const auto& [at, n] : named) masked.replace(at, n, n, kMask);
    AnsiString out = form(masked, literal);
    size_t from = 0;
    for (const auto& [at, n] : named) {
        // Searches for the mask rather than using the stored offset, because `form` may change the
        // length of a numeric reference before it. The order is unchanged, so the next mask
        // belongs to the next reference. Adjacent references such as "&lt;&gt;" form one run of
        // eight mask bytes, which the stored lengths divide again.
        from = out.find(kMask, from);
        if (from == AnsiString::npos) break;
        out.replace(from, n, text.substr(at, n));
        from += n;
    }
    return out;
}

AnsiString LowerCaseForm(std::string_view text, const TLiteralTest& literal) {
    return editor::TextInCase(text, editor::TLetterCase::Lower, literal);
}

AnsiString UpperCaseForm(std::string_view text, const TLiteralTest& literal) {
    return editor::TextInCase(text, editor::TLetterCase::Upper, literal);
}

AnsiString InvertedForm(std::string_view text, const TLiteralTest& literal) {
    return editor::TextInCase(text, editor::TLetterCase::Toggle, literal);
}

// The cast to unsigned char matters: where char is signed, bytes above 127 would be negative and
// end a word in the middle of an accented one.
AnsiString TitleForm(std::string_view text, const TLiteralTest& literal) {
    // Blanks, control characters and the punctuation below '0' end a word.
    return editor::TextInCase(text, editor::TLetterCase::Title, literal,
                              [](char c) { return static_cast<unsigned char>(c) < 48; });
}

AnsiString SentenceForm(std::string_view text, const TLiteralTest& literal);

} // namespace

AnsiString LowerCaseText(std::string_view text, const TLiteralTest& literal) {
    return KeepingNamedReferences(text, literal, LowerCaseForm);
}

AnsiString UpperCaseText(std::string_view text, const TLiteralTest& literal) {
    return KeepingNamedReferences(text, literal, UpperCaseForm);
}

AnsiString InvertLetterCase(std::string_view text, const TLiteralTest& literal) {
    return KeepingNamedReferences(text, literal, InvertedForm);
}

AnsiString SentenceCase(std::string_view text, const TLiteralTest& literal) {
    return KeepingNamedReferences(text, literal, SentenceForm);
}

namespace {

// Lowers everything, then raises the character at offset 0 and the first letter after each '.',
// '?' or '!'. "HELLO. WORLD" becomes "hello. world" and then "Hello. World".
AnsiString SentenceForm(std::string_view text, const TLiteralTest& literal) {
    AnsiString out = LowerCaseForm(text, literal);
    // upAt(0) below reads the first byte, so empty text has to leave here.
    if (out.empty()) return out;
    // A stand-in where a letter is to be upper case is that letter.
    auto upAt = [&](size_t i) {
        if (const size_t n = out[i] == '&' ? editor::StandInAt(out, i, literal) : 0) {
            char32_t value = 0;
            platform::ParseCharReference(std::string_view(out).substr(i, n), 0, value);
            if (!QChar::isLetter(value)) return false;
            // The replacement may differ in length, which is why the loop below reads out.size()
            // afresh on each pass.
            out.replace(i, n, editor::StandInInCase(std::string_view(out).substr(i, n), true));
            return true;
        }
        out[i] = editor::ByteInCase(out[i], true);
        return editor::ByteIsLetter(out[i]);
    };
    upAt(0);
    bool pending = false;
    for (size_t i = 1; i < out.size(); ++i) {
        const char c = out[i];
        if (c == '.' || c == '?' || c == '!') {
            pending = true;
        } else if (pending && (editor::ByteIsLetter(c) || (c == '&' && editor::StandInAt(out, i, literal)))) {
            pending = !upAt(i);
        }
    }
    return out;
}

} // namespace

AnsiString LowerCaseText(std::string_view text) { return LowerCaseText(text, {}); }
AnsiString UpperCaseText(std::string_view text) { return UpperCaseText(text, {}); }
AnsiString InvertLetterCase(std::string_view text) { return InvertLetterCase(text, {}); }
AnsiString SentenceCase(std::string_view text) { return SentenceCase(text, {}); }
AnsiString TitleCase(std::string_view text) { return TitleCase(text, {}); }

AnsiString TitleCase(std::string_view text, const TLiteralTest& literal) {
    return KeepingNamedReferences(text, literal, TitleForm);
}

// Applies one form and does not advance the step; any value outside 0 to 3 gives title case.
AnsiString RotatingCaseForm(std::string_view text, int step, const TLiteralTest& literal) {
    switch (step) {
    case 0: return LowerCaseText(text, literal);
    case 1: return UpperCaseText(text, literal);
    case 2: return InvertLetterCase(text, literal);
    case 3: return SentenceCase(text, literal);
    default: return TitleCase(text, literal);
    }
}

// An '&' is left alone, so references already in the text are not escaped a second time. The order
// of the two passes is free, as neither replacement contains the other's character.
AnsiString LtGtToEntities(std::string_view text) {
    return ReplaceAll(ReplaceAll(text, "<", "&lt;"), ">", "&gt;");
}

// Matches the lower-case spelling only; "&LT;" stays as written.
AnsiString EntitiesToLtGt(std::string_view text) {
    return ReplaceAll(ReplaceAll(text, "&lt;", "<"), "&gt;", ">");
}

AnsiString QuotesToEscaped(std::string_view text) {
    return ReplaceAll(text, "\"", "\\\"");
}

AnsiString EscapedToQuotes(std::string_view text) {
    return ReplaceAll(text, "\\\"", "\"");
}

// Every line gets the tag, empty ones and the last included: "a\nb" becomes "a<br>\r\nb<br>" in
// lower case.
AnsiString AppendBrToLines(std::string_view text, bool upperTags, bool xml) {
    const AnsiString br = TagText(xml ? "<BR />" : "<BR>", upperTags);
    TTextLines split = SplitTextLines(text);
    for (AnsiString& line : split.lines) line += br;
    return JoinTextLines(split.lines, split.finalBreak);
}

AnsiString FrameText(std::string_view text, bool upperTags) {
    return TagText("<TABLE BORDER=\"1\">", upperTags) + "\r\n" + TagText("<TR><TD>", upperTags) + AnsiString(text) +
           TagText("</TD></TR>", upperTags) + "\r\n" + TagText("</TABLE>", upperTags);
}

// `context` matters only to tag 4 and `caretColumn` only to tag 7. An unknown tag returns the text
// unchanged.
AnsiString ConvertPastedText(int tag, std::string_view text, int context, bool upperTags, int caretColumn) {
    switch (tag) {
    case 1: return LtGtToEntities(text);
    case 2:
    case 3: {
        const bool numbered = tag == 2;
        AnsiString out = TagText(numbered ? "<OL>" : "<UL>", upperTags);
        // With tag 3 and lower-case tags, "a\nb\n" gives <ul>, a tab-indented <li> line each for a
        // and b, and </ul>. An empty line between others becomes an empty item. The text goes in
        // without escaping.
        for (const AnsiString& line : LinesWithoutTrailingEmpty(text))
            out += "\r\n\t" + TagText("<LI>", upperTags) + line + TagText("</LI>", upperTags);
        return out + "\r\n" + TagText(numbered ? "</OL>" : "</UL>", upperTags);
    }
    case 4: {
        // The comment syntax follows the language at the caret: one pair of delimiters around the
        // whole text, or, for the Basic and Perl contexts, a prefix on each line, since such a
        // comment ends with its line.
        switch (context) {
        case kCodeCssFile:
        case kCodeStyle:
        case kCodeClientScript:
        case kCodePhp:
        case kCodeServerScript: return "/* " + AnsiString(text) + " */";
        case kCodeClientVbs:
        case kCodeServerVbs:
        case kCodePerl: {
            const AnsiString prefix = context == kCodePerl ? "# " : "' ";
            std::vector<AnsiString> lines = LinesWithoutTrailingEmpty(text);
            for (AnsiString& line : lines) line.insert(0, prefix);
            return JoinTextLines(lines, false);
        }
        default: return "<!-- " + AnsiString(text) + " -->";
        }
    }
    case 5: return TagText("<PRE>", upperTags) + "\r\n" + AnsiString(text) + "\r\n" + TagText("</PRE>", upperTags);
    case 6: return EntitiesToLtGt(text);
    case 7: {
        const TTextLines split = SplitTextLines(text);
        // A negative column is taken as 0; cast to size_t it would ask for an enormous string.
        const AnsiString indent(static_cast<size_t>(std::max(caretColumn, 0)), ' ');
        AnsiString out;
        for (size_t i = 0; i < split.lines.size(); ++i) {
            // The first line gets no indent because it starts at the caret, already in that
            // column. With column 4, "a\nb" puts four spaces before b.
            if (i > 0) out += "\r\n" + indent;
            out += split.lines[i];
        }
        // The final break is indented too, so whatever follows the caret continues in the same
        // column.
        if (split.finalBreak) out += "\r\n" + indent;
        return out;
    }
    default: return AnsiString(text);
    }
}

// `caret` is an offset between characters, from 0 to the line's length; anything else gives an
// empty word. The search runs both ways, so a caret touching either end of a word finds it, and
// one between two separators finds nothing. The apostrophe separates: in "say don't" with the
// caret at 5 the result is "don". Hyphens and digits belong to the word.
AnsiString WordForSpellCheck(std::string_view line, int caret) {
    if (caret < 0 || static_cast<size_t>(caret) > line.size()) return {};
    constexpr std::string_view kSeparators = " \"';.,:{}[]()?!@#$%^&*+=|\\/<>~";
    const auto separator = [&](char c) { return kSeparators.find(c) != std::string_view::npos; };
    size_t start = static_cast<size_t>(caret);
    while (start > 0 && !separator(line[start - 1])) --start;
    size_t end = static_cast<size_t>(caret);
    while (end < line.size() && !separator(line[end])) ++end;
    return AnsiString(line.substr(start, end - start));
}

namespace {

// `word` must be given in lower case, as only the text's letters are folded.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
    if (at + word.size() > text.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

} // namespace

// Only the beginning of the name counts, in any case. Both tests are needed, since "xhtml" does
// not begin with "xml".
bool IsXmlTagSetName(std::string_view name) {
    return StartsWithNoCase(name, 0, "xhtml") || StartsWithNoCase(name, 0, "xml");
}

} // namespace app
