// The script formatter.
#include "tools/script_formatter.h"


#include <algorithm>
#include <cctype>
#include <vector>

#include "foundation/settings_store.h"
#include "language/block_scanners.h"
#include "tools/stand_in_mask.h"

namespace tools {

namespace {

// Stands for one hidden character in the working copy. It is no blank, bracket, semicolon or name
// character, so the layout steps carry it along like code. LayOut refuses a text that already
// holds it.
constexpr char kFill = '\x02';

// Bytes from 0x80 up count as name characters, so a name with non-ASCII letters is read as one
// word. The cast is needed because isalnum is undefined for negative values.
bool IsIdent(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Strips blanks and tabs only; line breaks stay. A text of nothing but blanks gives an empty one.
AnsiString Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && IsBlankOrTab(s[a])) ++a;
    while (b > a && IsBlankOrTab(s[b - 1])) --b;
    return AnsiString(s.substr(a, b - a));
}

// Works on a copy used for comparing keywords, so the text being laid out keeps its case.
AnsiString LowerAscii(std::string_view s) {
    AnsiString out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Takes CR LF, a lone CR and a lone LF each as one break. A break at the end gives an empty last
// line ("a\r\nb\r" gives "a", "b" and ""), and an empty text gives one empty line.
std::vector<AnsiString> SplitLines(std::string_view text) {
    std::vector<AnsiString> lines;
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(from, i - from));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            from = i + 1;
        }
    }
    lines.emplace_back(text.substr(from));
    return lines;
}

// Breaks go between the lines only, so splitting the result again gives the same lines.
AnsiString JoinLines(const std::vector<AnsiString>& lines) {
    AnsiString out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\r\n";
        out += lines[i];
    }
    return out;
}

// Where a "/" starts a regular expression rather than a division: after an operator, an
// opening bracket or a keyword that takes an expression.
bool RegexMayStart(const AnsiString& text, size_t slash) {
    // Walks back over blanks and line breaks to the last character before the slash; a slash with
    // nothing before it starts an expression.
    size_t i = slash;
    while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t' || text[i - 1] == '\r' || text[i - 1] == '\n')) --i;
    if (i == 0) return true;
    const char prev = text[i - 1];
    // ")" and "]" are not in the list, so "(a) / 2" stays a division. "}" is, since a new
    // statement may begin behind it.
    if (std::string_view("(,=:[!&|?{};+-*%<>~^").find(prev) != std::string_view::npos) return true;
    if (!IsIdent(prev)) return false;
    // The whole word is taken before it is compared: in "main / 2" the word is "main", not the
    // keyword "in", so the slash divides, while "return /x/" gives a regular expression.
    size_t start = i;
    while (start > 0 && IsIdent(text[start - 1])) --start;
    const std::string_view word(text.data() + start, i - start);
    for (const char* kw : {"return", "typeof", "case", "in", "of", "new", "delete", "void", "throw", "instanceof", "do", "else", "yield", "await"})
        if (word == kw) return true;
    return false;
}

// Walks the text once from left to right and overwrites each literal and comment with the fill
// character. Decisions are read from in_ and fills go to out_ only, so a filled stretch never
// influences how later text is read, and every position means the same in both.
class Blanker {
public:
    Blanker(const AnsiString& text, bool php, char fill) : in_(text), out_(text), php_(php), fill_(fill) {}

    // Step returns a position beyond the one it was given, which is what ends this loop.
    AnsiString Run() {
        size_t i = 0;
        while (i < in_.size()) i = Step(i, false);
        return out_;
    }

private:
    // Line breaks inside the range are filled too. That keeps a literal of several lines in one
    // piece when LayOut later splits the text into lines.
    void Fill(size_t from, size_t to) {
        for (size_t k = from; k < to && k < out_.size(); ++k) out_[k] = fill_;
    }

    // One token from i; returns the position after it. Inside a template expression a "}"
    // at depth 0 is left to the caller.
    size_t Step(size_t i, bool /*inTemplate*/) {
        const char c = in_[i];
        const char n = i + 1 < in_.size() ? in_[i + 1] : '\0';
        if (c == '/' && n == '/') return LineComment(i);
        // "#[" opens a PHP attribute, which is code and not a comment.
        if (php_ && c == '#' && n != '[') return LineComment(i);
        if (c == '/' && n == '*') {
            const size_t end = in_.find("*/", i + 2);
            const size_t stop = end == AnsiString::npos ? in_.size() : end + 2;
            Fill(i, stop);
            return stop;
        }
        if (c == '"' || c == '\'') return Quoted(i, c);
        if (c == '`') return Template(i);
        if (php_ && c == '<' && in_.compare(i, 3, "<<<") == 0) {
            // When no heredoc can be read here, all three characters are passed as code, so the
            // next step does not try again in the middle of them.
            const size_t end = Heredoc(i);
            if (end != AnsiString::npos) return end;
            return i + 3;
        }
        // PHP has no regular expression literals, so there a slash that opens no comment is left
        // as code. In JavaScript a slash that Regex cannot close is also passed as a single
        // character.
        if (!php_ && c == '/' && RegexMayStart(in_, i)) {
            const size_t end = Regex(i);
            if (end != AnsiString::npos) return end;
        }
        return i + 1;
    }

    // Stops before the line break, which stays in the working copy and still ends the line for the
    // layout.
    size_t LineComment(size_t i) {
        size_t end = in_.find_first_of("\r\n", i);
        if (end == AnsiString::npos) end = in_.size();
        Fill(i, end);
        return end;
    }

    // Returns the position behind the closing quote. A string left open ends before the line break
    // in JavaScript and at the end of the text in PHP.
    size_t Quoted(size_t i, char quote) {
        size_t k = i + 1;
        while (k < in_.size()) {
            const char c = in_[k];
            if (c == '\\') {
                // A backslash before CR LF continues the string on the next line: both
                // characters of the break belong to it, never half of them.
                k += in_.compare(k + 1, 2, "\r\n") == 0 ? 3 : 2;
                continue;
            }
            if (c == quote) {
                ++k;
                break;
            }
            // A JavaScript string ends with its line; PHP strings may span lines.
            if (!php_ && (c == '\r' || c == '\n')) break;
            ++k;
        }
        // A backslash as the last character of the text has moved k past the end.
        k = std::min(k, in_.size());
        Fill(i, k);
        return k;
    }

    // Hides the template as one piece, its "${...}" expressions included, so code inside them is
    // not laid out. In PHP a text in backquotes is scanned without such expressions.
    size_t Template(size_t i) {
        size_t k = i + 1;
        while (k < in_.size()) {
            const char c = in_[k];
            if (c == '\\') {
                // Two is enough even before CR LF: the LF left over is just another character of
                // the template.
                k += 2;
                continue;
            }
            if (c == '`') {
                ++k;
                break;
            }
            if (!php_ && c == '$' && k + 1 < in_.size() && in_[k + 1] == '{') {
                // The expression inside, with its own strings and nested braces.
                k += 2;
                // Counts the braces opened inside the expression, so only its own "}" ends it. In
                // "${f({a:1})}" the inner "{" raises depth to 1, the first "}" brings it back to 0
                // and the second one stops the loop.
                int depth = 0;
                while (k < in_.size()) {
                    if (in_[k] == '{') ++depth;
                    else if (in_[k] == '}') {
                        if (depth == 0) break;
                        --depth;
                    }
                    // Step passes a nested string, comment or template as one token, so a brace
                    // inside it is not counted. What it fills is filled again by the Fill for the
                    // whole template.
                    k = Step(k, true);
                }
                ++k;
                continue;
            }
            ++k;
        }
        k = std::min(k, in_.size());
        Fill(i, k);
        return k;
    }

    // Returns the position behind the flags, or npos with nothing filled when the line or the text
    // ends before the closing slash. Inside "[...]" a slash does not close: "/[/]+/g" is hidden
    // with all its seven characters.
    size_t Regex(size_t i) {
        size_t k = i + 1;
        bool inClass = false;
        while (k < in_.size()) {
            const char c = in_[k];
            if (c == '\r' || c == '\n') return AnsiString::npos;
            if (c == '\\') {
                k += 2;
                continue;
            }
            if (inClass) {
                if (c == ']') inClass = false;
            } else if (c == '[') {
                inClass = true;
            } else if (c == '/') {
                break;
            }
            ++k;
        }
        if (k >= in_.size() || k == i + 1) return AnsiString::npos;
        ++k;
        while (k < in_.size() && std::isalpha(static_cast<unsigned char>(in_[k]))) ++k;
        Fill(i, k);
        return k;
    }

    // "<<<ID", "<<<\"ID\"" or "<<<'ID'" up to the line that starts (after indentation)
    // with ID not followed by a name character.
    size_t Heredoc(size_t i) {
        // Returns the position right behind the closing name, so a ";" after it stays code. When
        // the opening is malformed or no closing line is found, it returns npos and fills nothing.
        size_t k = i + 3;
        while (k < in_.size() && IsBlankOrTab(in_[k])) ++k;
        char quote = 0;
        if (k < in_.size() && (in_[k] == '"' || in_[k] == '\'')) quote = in_[k++];
        const size_t idStart = k;
        while (k < in_.size() && IsIdent(in_[k])) ++k;
        if (k == idStart) return AnsiString::npos;
        const std::string id = in_.substr(idStart, k - idStart);
        if (quote) {
            if (k >= in_.size() || in_[k] != quote) return AnsiString::npos;
            ++k;
        }
        // The opening line has to end right behind the name or its closing quote; otherwise this
        // is not a heredoc.
        if (k >= in_.size() || (in_[k] != '\r' && in_[k] != '\n')) return AnsiString::npos;
        size_t line = k;
        while (line < in_.size()) {
            while (line < in_.size() && (in_[line] == '\r' || in_[line] == '\n')) ++line;
            size_t p = line;
            while (p < in_.size() && IsBlankOrTab(in_[p])) ++p;
            // With the name EOT, "  EOT;" closes the heredoc, but a line starting with "EOTX" does
            // not. The name may also be the last thing in the text.
            if (in_.compare(p, id.size(), id) == 0 && (p + id.size() >= in_.size() || !IsIdent(in_[p + id.size()]))) {
                const size_t end = p + id.size();
                Fill(i, end);
                return end;
            }
            line = in_.find_first_of("\r\n", p);
            if (line == AnsiString::npos) break;
        }
        return AnsiString::npos;
    }

    // Only a reference, so the text given must outlive the object.
    const AnsiString& in_;
    AnsiString out_;
    bool php_;
    char fill_;
};

struct HiddenText {
    AnsiString text;
    size_t column = 0;  // the column it stood at in the text given
};

// Whether code written behind the hidden text on its line would be taken into it by the
// next run: a line comment, or a string left open (a JavaScript string ends with its line).
bool EndsLineOpen(const AnsiString& hiddenText, bool php) {
    const AnsiString probe = hiddenText + " x";
    return Blanker(probe, php, kFill).Run().back() == kFill;
}

// The strings, comments and regular expressions a run reads in the text, in order, each
// without its blanks and line breaks (a block comment's later lines move with its first).
std::vector<AnsiString> HiddenTexts(const AnsiString& text, bool php) {
    // Hidden texts that touch each other form one run and so one entry. A comment "// b c" is
    // returned as "//bc".
    const AnsiString blanked = Blanker(text, php, kFill).Run();
    std::vector<AnsiString> texts;
    for (size_t i = 0; i < blanked.size();) {
        if (blanked[i] != kFill) {
            ++i;
            continue;
        }
        AnsiString kept;
        for (; i < blanked.size() && blanked[i] == kFill; ++i)
            if (!IsBlankOrTab(text[i]) && text[i] != '\r' && text[i] != '\n') kept += text[i];
        texts.push_back(std::move(kept));
    }
    return texts;
}

// Counts bytes from 0 behind the last line break before pos, a tab as one. In "ab\r\ncd" the
// position 5 of the "d" gives 5 - 3 - 1 = 1. Without a break the column is pos itself.
size_t ColumnAt(const AnsiString& text, size_t pos) {
    const size_t lineStart = text.find_last_of("\r\n", pos == 0 ? 0 : pos - 1);
    if (pos == 0) return 0;
    return lineStart == AnsiString::npos ? pos : pos - lineStart - 1;
}

} // namespace

AnsiString BlankScriptLiterals(const AnsiString& text, bool php, char fill) {
    return Blanker(text, php, fill).Run();
}

// Two options have no JavaScript setting and are fixed to false here. SaveJavaScriptSettings does
// not write them either, so a value set for them on a formatter is not kept.
TScriptFormatter TScriptFormatter::JavaScriptFromSettings() {
    using foundation::ReadSettingBool;
    TScriptFormatter f;
    f.IndentSize = foundation::ReadSettingInteger("Main", "Formatting_JS_IndentSize", 4);
    f.NewLineBlocks = ReadSettingBool("Main", "Formatting_JS_NewLineBlocks", false);
    f.UseTabCharacter = ReadSettingBool("Main", "Formatting_JS_UseTabCharacter", false);
    f.AddEmptyLinesBeforeClass = false;
    f.AddEmptyLinesBeforeFunction = ReadSettingBool("Main", "Formatting_JS_AddEmptyLinesBeforeFunction", true);
    f.DropToNewLineAfterSemicolon = ReadSettingBool("Main", "Formatting_JS_DropToNewLineAfterSemicolon", true);
    f.BlockCloseInSeparateLine = false;
    f.DontIndentBlankRows = ReadSettingBool("Main", "Formatting_JS_DontIndentBlankRows", false);
    return f;
}

// Php is set here and not read from a setting: without it the literals would be hidden by the
// JavaScript rules, and "#" comments and heredocs would be laid out as code.
TScriptFormatter TScriptFormatter::PhpFromSettings() {
    using foundation::ReadSettingBool;
    TScriptFormatter f;
    f.Php = true;
    f.IndentSize = foundation::ReadSettingInteger("Main", "Formatting_PHP_IndentSize", 4);
    f.NewLineBlocks = ReadSettingBool("Main", "Formatting_PHP_NewLineBlocks", false);
    f.UseTabCharacter = ReadSettingBool("Main", "Formatting_PHP_UseTabCharacter", false);
    f.AddEmptyLinesBeforeClass = ReadSettingBool("Main", "Formatting_PHP_AddEmptyLinesBeforeClass", true);
    f.AddEmptyLinesBeforeFunction = ReadSettingBool("Main", "Formatting_PHP_AddEmptyLinesBeforeFunction", true);
    f.DropToNewLineAfterSemicolon = ReadSettingBool("Main", "Formatting_PHP_DropToNewLineAfterSemicolon", true);
    f.BlockCloseInSeparateLine = ReadSettingBool("Main", "Formatting_PHP_BlockCloseInSeparateLine", true);
    f.DontIndentBlankRows = ReadSettingBool("Main", "Formatting_PHP_DontIndentBlankRows", false);
    return f;
}

// The keys must stay those JavaScriptFromSettings reads, or a saved option is not found again. The
// same holds for the PHP pair.
void TScriptFormatter::SaveJavaScriptSettings() const {
    using foundation::WriteSettingBool;
    foundation::WriteSettingInteger("Main", "Formatting_JS_IndentSize", IndentSize);
    WriteSettingBool("Main", "Formatting_JS_NewLineBlocks", NewLineBlocks);
    WriteSettingBool("Main", "Formatting_JS_UseTabCharacter", UseTabCharacter);
    WriteSettingBool("Main", "Formatting_JS_AddEmptyLinesBeforeFunction", AddEmptyLinesBeforeFunction);
    WriteSettingBool("Main", "Formatting_JS_DropToNewLineAfterSemicolon", DropToNewLineAfterSemicolon);
    WriteSettingBool("Main", "Formatting_JS_DontIndentBlankRows", DontIndentBlankRows);
}

void TScriptFormatter::SavePhpSettings() const {
    using foundation::WriteSettingBool;
    foundation::WriteSettingInteger("Main", "Formatting_PHP_IndentSize", IndentSize);
    WriteSettingBool("Main", "Formatting_PHP_NewLineBlocks", NewLineBlocks);
    WriteSettingBool("Main", "Formatting_PHP_UseTabCharacter", UseTabCharacter);
    WriteSettingBool("Main", "Formatting_PHP_AddEmptyLinesBeforeClass", AddEmptyLinesBeforeClass);
    WriteSettingBool("Main", "Formatting_PHP_AddEmptyLinesBeforeFunction", AddEmptyLinesBeforeFunction);
    WriteSettingBool("Main", "Formatting_PHP_DropToNewLineAfterSemicolon", DropToNewLineAfterSemicolon);
    WriteSettingBool("Main", "Formatting_PHP_BlockCloseInSeparateLine", BlockCloseInSeparateLine);
    WriteSettingBool("Main", "Formatting_PHP_DontIndentBlankRows", DontIndentBlankRows);
}

// LayOut does the work, on the text that WithStandInsMasked hands it.
bool TScriptFormatter::FormatCode(AnsiString& text) const {
    return WithStandInsMasked(text, [this](AnsiString& masked) { return LayOut(masked); });
}

// Hides the literals, rebuilds the lines from braces and semicolons, puts the literals back and
// checks that they still read the same. The text is assigned only at the very end, so each return
// of false leaves it untouched.
bool TScriptFormatter::LayOut(AnsiString& text) const {
    // A fill character in the text itself could not be told from a hidden text.
    if (text.find(kFill) != AnsiString::npos) return false;
    // The line breaks the layout ends with are not part of a string, template or comment
    // left open at the end: a later run must not find them inside it and add more.
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n' || IsBlankOrTab(text[end - 1]))) --end;
    const AnsiString original = text.substr(0, end);
    AnsiString work = BlankScriptLiterals(original, Php, kFill);

    // The hidden texts, one per maximal run of fill characters.
    std::vector<HiddenText> hidden;
    for (size_t i = 0; i < work.size();) {
        if (work[i] != kFill) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < work.size() && work[j] == kFill) ++j;
        // The runs are later matched to these entries by order and length alone, so no step in
        // between may reorder, split, join or drop a run.
        hidden.push_back({original.substr(i, j - i), ColumnAt(original, i)});
        i = j;
    }

    // White space before braces goes: a brace moves up to the code before it.
    {
        AnsiString t;
        t.reserve(work.size());
        for (size_t i = 0; i < work.size(); ++i) {
            const char c = work[i];
            // "if (a)\r\n{" becomes "if (a){", and the brace walk below decides the line for the
            // brace. A brace can land right behind a line comment this way; the step that puts the
            // texts back separates them again.
            if ((c == '{' || c == '}') && i > 0)
                while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) t.pop_back();
            t += c;
        }
        work = std::move(t);
    }

    std::vector<AnsiString> lines = SplitLines(work);
    // The old indentation goes completely; the new one comes from the brace level alone. Blanks
    // inside hidden texts are fill characters here and are not touched.
    for (AnsiString& l : lines) l = Trim(l);

    if (DropToNewLineAfterSemicolon) {
        // Joining makes every break CR LF, so the test behind a semicolon need only look for the
        // CR.
        work = JoinLines(lines);
        AnsiString t;
        t.reserve(work.size() + work.size() / 8);
        // Open brackets inside the header of a "for", 0 outside. In "for (i = 0; i < f(n); i++)"
        // it goes 1, 2, 1, 0, and both semicolons are met at 1, so they do not break the line.
        int forDepth = 0;
        for (size_t i = 0; i < work.size(); ++i) {
            const char c = work[i];
            if (c == '(') {
                if (forDepth > 0) {
                    ++forDepth;
                } else {
                    // Goes back over blanks and hidden texts, so a comment between "for" and its
                    // bracket does not matter.
                    size_t k = i;
                    while (k > 0 && (work[k - 1] == ' ' || work[k - 1] == '\t' || work[k - 1] == kFill)) --k;
                    // The character before the word must not belong to a name, or the call
                    // "wait_for(" would count as a loop.
                    if (k >= 3 && LowerAscii(std::string_view(work).substr(k - 3, 3)) == "for" && (k == 3 || !IsIdent(work[k - 4])))
                        forDepth = 1;
                }
            } else if (c == ')' && forDepth > 0) {
                --forDepth;
            }
            t += c;
            if (c != ';' || forDepth > 0) continue;
            // A semicolon that already ends its line, or the text, needs no new break.
            if (i + 1 >= work.size() || work[i + 1] == '\r') continue;
            size_t k = i + 1;
            while (k < work.size() && IsBlankOrTab(work[k])) ++k;
            // A hidden text behind the semicolon, such as a comment in "a; // why", stays on the
            // line of the statement it follows.
            if (k < work.size() && work[k] == kFill) continue;
            while (k < work.size() && (IsBlankOrTab(work[k]) || work[k] == '\r' || work[k] == '\n')) ++k;
            if (k >= work.size()) {
                i = k - 1;
                continue;
            }
            t += "\r\n";
            // The blanks skipped are replaced by the break, and the loop's own step then lands on
            // the next code: "a; b;" gives the lines "a;" and "b;".
            i = k - 1;
        }
        lines = SplitLines(t);
        for (AnsiString& l : lines) l = Trim(l);
    }

    while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
    while (!lines.empty() && lines.back().empty()) lines.pop_back();

    // Braces and indentation. A line split at a brace gives a rest that is walked next.
    const char indentChar = UseTabCharacter ? '\t' : ' ';
    // The depth of the line being written. More closing than opening braces make it negative; such
    // lines simply get no indentation.
    long level = 0;
    std::vector<AnsiString> laid;
    laid.reserve(lines.size() + lines.size() / 4);
    for (const AnsiString& source : lines) {
        // Each turn writes one line and leaves the remainder in rest. With NewLineBlocks off, "if
        // (a){ b;" gives "if (a) {" and then "b;" one level deeper; with it on, "if (a)", "{" and
        // "b;".
        AnsiString line = source;
        bool more = true;
        while (more) {
            more = false;
            AnsiString rest;
            long raise = 0;
            const size_t pos = line.find_first_of("{}");
            if (pos == 0) {
                // Lowered before the line is written, so the closing brace stands at the depth of
                // the line that opened the block. What follows the brace goes on in the next turn.
                if (line[0] == '}') --level;
                if (line.size() > 1) {
                    rest = Trim(std::string_view(line).substr(1));
                    more = true;
                    line.resize(1);
                }
                if (line[0] == '{') raise = 1;
            } else if (pos != AnsiString::npos) {
                // The brace stays at the head of rest, so the next turn finds it at position 0 and
                // gives it a line of its own.
                if (NewLineBlocks || line[pos] == '}') {
                    rest = Trim(std::string_view(line).substr(pos));
                    more = true;
                    line = Trim(std::string_view(line).substr(0, pos));
                } else {
                    rest = Trim(std::string_view(line).substr(pos + 1));
                    // A brace that ends its line leaves nothing behind, and no empty line is to be
                    // written for it.
                    more = !rest.empty();
                    line = Trim(std::string_view(line).substr(0, pos)) + " {";
                    raise = 1;
                }
            }
            // The product counts indentation characters, blanks or tabs. The lower bound of 0
            // keeps a negative IndentSize from turning into a huge count. Empty lines are indented
            // too unless DontIndentBlankRows is set.
            if (level >= 1 && !(line.empty() && DontIndentBlankRows))
                line.insert(0, static_cast<size_t>(level * std::max(IndentSize, 0)), indentChar);
            laid.push_back(std::move(line));
            // Raised only after the line is stored, so the line with the opening brace keeps the
            // outer depth.
            level += raise;
            line = std::move(rest);
        }
    }
    lines = std::move(laid);

    if (AddEmptyLinesBeforeFunction || AddEmptyLinesBeforeClass) {
        std::vector<AnsiString> spaced;
        spaced.reserve(lines.size() + lines.size() / 8);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                const AnsiString lower = LowerAscii(Trim(lines[i]));
                // Only a line that begins with the word and a blank counts: "var f = function ("
                // gets no empty line before it.
                const bool wanted = (AddEmptyLinesBeforeFunction && lower.starts_with("function ")) ||
                                    (AddEmptyLinesBeforeClass && lower.starts_with("class "));
                // The empty line gets the indentation a later run would give it.
                if (wanted && !Trim(spaced.back()).empty())
                    spaced.push_back(DontIndentBlankRows ? AnsiString() : lines[i].substr(0, lines[i].find_first_not_of(" \t")));
            }
            spaced.push_back(std::move(lines[i]));
        }
        lines = std::move(spaced);
    }

    if (!BlockCloseInSeparateLine && lines.size() >= 2) {
        // A closing brace takes a following "else" or "while" onto its line.
        std::vector<AnsiString> joined;
        joined.reserve(lines.size());
        for (AnsiString& line : lines) {
            if (!joined.empty() && Trim(joined.back()).starts_with("}")) {
                const AnsiString next = Trim(line);
                const AnsiString lower = LowerAscii(next);
                // Only the beginning is compared, so "else if" and PHP's "elseif" are taken up
                // too. "}" followed by "else {" becomes "} else {", with the indentation of the
                // brace.
                if (lower.starts_with("while") || lower.starts_with("else")) {
                    joined.back() += " " + next;
                    continue;
                }
            }
            joined.push_back(std::move(line));
        }
        lines = std::move(joined);
    }

    AnsiString result;
    // A single line gets no break, which lets FormatPhpBlocks keep a short block on one line. With
    // several lines each one ends in CR LF, the last included.
    if (lines.size() == 1) {
        result = lines[0];
    } else {
        for (const AnsiString& l : lines) result += l + "\r\n";
    }

    // The hidden texts back in their runs.
    AnsiString done;
    done.reserve(result.size() + original.size() / 4);
    size_t run = 0;
    for (size_t i = 0; i < result.size();) {
        if (result[i] != kFill) {
            done += result[i++];
            continue;
        }
        size_t j = i;
        while (j < result.size() && result[j] == kFill) ++j;
        // Order and length must both fit; otherwise the texts cannot be assigned to their places
        // and the layout is given up.
        if (run >= hidden.size() || hidden[run].text.size() != j - i) return false;
        const HiddenText& h = hidden[run++];
        const bool severalLines = h.text.find_first_of("\r\n") != AnsiString::npos;
        const size_t startAt = done.size();
        if (severalLines && h.text.starts_with("/*")) {
            // Later lines of a block comment move with its first line.
            const size_t column = ColumnAt(done, done.size());
            std::vector<AnsiString> parts = SplitLines(h.text);
            AnsiString joined = parts[0];
            for (size_t k = 1; k < parts.size(); ++k) {
                AnsiString part = parts[k];
                size_t strip = 0;
                while (strip < part.size() && strip < h.column && IsBlankOrTab(part[strip])) ++strip;
                part.erase(0, strip);
                joined += "\r\n" + AnsiString(column, ' ') + part;
            }
            done += joined;
        } else {
            // Strings, templates and heredocs go back unchanged, since their blanks and breaks are
            // part of the value.
            done += h.text;
        }
        i = j;
        if (i < result.size() && result[i] != '\r' && result[i] != '\n' && EndsLineOpen(h.text, Php)) {
            // Code pulled up behind a line comment or an open string goes back to a line of
            // its own, indented as the line the hidden text starts on.
            const size_t lineStart = done.find_last_of("\r\n", startAt);
            const size_t from = lineStart == AnsiString::npos ? 0 : lineStart + 1;
            // Measures the run of equal blanks or tabs at the start of that line and copies it. A
            // line that starts with code gives no indentation.
            size_t k = from;
            const char first = k < done.size() ? done[k] : ' ';
            while (k < done.size() && (done[k] == first) && IsBlankOrTab(first)) ++k;
            done += "\r\n" + done.substr(from, k - from);
            // The blank the brace walk put before "{" is not wanted at the start of a line.
            if (result.compare(i, 2, " {") == 0) ++i;
        }
    }
    // A hidden text without a run would be lost from the code.
    if (run != hidden.size()) return false;
    // A layout that the next run would read otherwise changes the code (a "/" that opens a
    // regular expression over a line joined to it takes a line comment in): the text stays.
    if (HiddenTexts(done, Php) != HiddenTexts(original, Php)) return false;
    text = std::move(done);
    return true;
}

// The settings are read anew on each call.
bool FormatJavaScriptText(AnsiString& text, int documentKind) {
    return FormatJavaScriptText(text, documentKind, TScriptFormatter::JavaScriptFromSettings());
}

namespace {

// For kind 3 the result is true even when the layout was given up. For kind 0 it says whether
// blocks were found, not whether they changed. Other kinds are left alone.
bool FormatScriptBlocks(AnsiString& text, int documentKind, const TScriptFormatter& formatter) {
    if (documentKind == 3) {
        formatter.FormatCode(text);
        return true;
    }
    if (documentKind != 0) return false;
    language::TScriptBlockScanner scanner;
    scanner.Language = 0;
    scanner.ServerSide = false;
    scanner.Scan(text);
    // From the last block to the first: a replacement changes the length of the text, and the
    // positions of the blocks before it stay valid.
    for (size_t b = scanner.Blocks.size(); b-- > 0;) {
        const int start = scanner.GetBlockStart(static_cast<int>(b));
        const int end = scanner.GetBlockEnd(static_cast<int>(b));
        // Positions count from 1 and the end is included: start 11 and end 15 take 5 characters
        // from offset 10. An end one below the start is an empty block.
        if (start < 1 || end < start - 1) continue;
        AnsiString block = text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(end - start + 1));
        if (!formatter.FormatCode(block)) continue;
        // Puts the code on the line below the opening tag. LayOut drops leading empty lines, so
        // the breaks do not pile up when the text is formatted again.
        if (!block.empty()) block.insert(0, "\r\n");
        text.replace(static_cast<size_t>(start - 1), static_cast<size_t>(end - start + 1), block);
    }
    return !scanner.Blocks.empty();
}

// Works on a copy in which every line break is a single CR. The block positions refer to that
// copy, so the text is rebuilt from it at the end.
bool FormatPhpBlocks(AnsiString& text, const TScriptFormatter& formatter) {
    AnsiString work;
    work.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The CR of a pair is skipped and its LF then becomes the CR; a lone CR passes as it is.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        work += text[i] == '\n' ? '\r' : text[i];
    }
    language::TScriptBlockScanner scanner;
    scanner.Language = 2;
    scanner.Scan(work);
    // Backwards for the same reason as in FormatScriptBlocks.
    for (size_t b = scanner.Blocks.size(); b-- > 0;) {
        const int start = scanner.GetBlockStart(static_cast<int>(b));
        const int end = scanner.GetBlockEnd(static_cast<int>(b));
        if (start < 1 || end < start - 1) continue;
        AnsiString block = work.substr(static_cast<size_t>(start - 1), static_cast<size_t>(end - start + 1));
        if (!formatter.FormatCode(block)) continue;
        // LayOut writes CR LF, so the block is brought back to single CRs before it goes into the
        // copy.
        AnsiString single;
        for (size_t i = 0; i < block.size(); ++i) {
            if (block[i] == '\r' && i + 1 < block.size() && block[i + 1] == '\n') continue;
            single += block[i] == '\n' ? '\r' : block[i];
        }
        // Keeps the code apart from what stands around the block: an empty result becomes one
        // blank, a single line is set between blanks, several lines between breaks. LayOut removes
        // these again on the next run.
        if (single.empty()) single = " ";
        else if (single.find('\r') != AnsiString::npos) single = "\r" + single + "\r";
        else single = " " + single + " ";
        work.replace(static_cast<size_t>(start - 1), static_cast<size_t>(end - start + 1), single);
    }
    text.clear();
    // Every break leaves as CR LF, whatever it was before, also outside the blocks and when no
    // block was found.
    for (char c : work) {
        if (c == '\r') text += "\r\n";
        else text += c;
    }
    return !scanner.Blocks.empty();
}

} // namespace

// The whole text goes through WithStandInsMasked before the blocks are looked for, and each block
// once more in FormatCode.
bool FormatJavaScriptText(AnsiString& text, int documentKind, const TScriptFormatter& formatter) {
    return WithStandInsMasked(text, [&](AnsiString& masked) { return FormatScriptBlocks(masked, documentKind, formatter); });
}

bool FormatPhpText(AnsiString& text) { return FormatPhpText(text, TScriptFormatter::PhpFromSettings()); }

bool FormatPhpText(AnsiString& text, const TScriptFormatter& formatter) {
    return WithStandInsMasked(text, [&](AnsiString& masked) { return FormatPhpBlocks(masked, formatter); });
}

} // namespace tools
