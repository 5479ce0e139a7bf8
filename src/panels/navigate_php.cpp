/*
 * Finds declarations by narrowing a prepared copy of the code until a plain search can hit only
 * the wanted scope. What lies before or inside the scope but does not belong to it is overwritten
 * with blanks, and only the tail is ever cut off, so offsets stay valid throughout.
 * FindDeclaration narrows by class, then by each function of the path, then drops inner functions
 * and looks for the construct or variable. Position is written only on success.
 */
#include "panels/navigate_php.h"

#include <algorithm>

#include "language/blanking.h"
#include "language/block_scanners.h"
#include "language/lang_text.h"
#include "panels/pattern_passes.h"

namespace panels {

namespace {

constexpr size_t kNavigatePhpNpos = AnsiString::npos;
constexpr char kStringFill = static_cast<char>(252);

// An odd number of backslashes right before the character escapes it; after two, the second is
// itself the escaped one.
bool Escaped(std::string_view text, size_t i) {
    size_t backslashes = 0;
    while (i > backslashes && text[i - backslashes - 1] == '\\') ++backslashes;
    return backslashes % 2 == 1;
}

// Hides strings, quotes included, so that braces and keywords in them are not matched. The fill is
// not a blank, which lets FindDeclaration tell a string inside the scope from code that was
// blanked out. An unclosed string ends the work and stays as it is.
void OverwriteStrings(AnsiString& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char q = text[i];
        if (q != '"' && q != '\'') continue;
        size_t k = i + 1;
        while (k < text.size() && !(text[k] == q && !Escaped(text, k))) ++k;
        if (k >= text.size()) break;
        std::fill(text.begin() + i, text.begin() + k + 1, kStringFill);
        i = k;
    }
}

// The "}" that ends the block opened by the first "{" at or after `from`; npos when none.
size_t BlockEnd(std::string_view text, size_t from) {
    const size_t open = text.find('{', from);
    return open == kNavigatePhpNpos ? kNavigatePhpNpos : ClosingBrace(text, open + 1);
}

void Blank(AnsiString& text, size_t from, size_t toExclusive) {
    toExclusive = std::min(toExclusive, text.size());
    if (from < toExclusive) std::fill(text.begin() + from, text.begin() + toExclusive, ' ');
}

} // namespace

AnsiString TNavigatePhp::PrepareDocumentCode() const {
    AnsiString code = CrLfToCr(DocumentText);
    std::replace(code.begin(), code.end(), '\t', ' ');
    language::TScriptBlockScanner blocks;
    blocks.Language = 2;
    blocks.Scan(code);
    blocks.BlankOutsideBlocks(code);
    // Comments must go before the line breaks do, since a line comment ends at its break.
    int caret = -1;
    language::BlankScriptComments(code, caret, ' ');
    std::replace(code.begin(), code.end(), '\r', ' ');
    std::replace(code.begin(), code.end(), '\n', ' ');
    return code;
}

bool TNavigatePhp::FindDeclaration() {
    AnsiString code = PrepareDocumentCode();
    AnsiString copy = code;
    OverwriteStrings(code);
    int result = -1;
    if (!ClassName.empty()) {
        const TPatternMatch m = FindFrom(code, Compiled(PatternWith(" class  *%s[{ ]", ClassName)), 0, true);
        if (!m.found()) return false;
        // The match may end on the brace itself or on a blank before it, as with "class A extends
        // B {", so the search for the brace starts at the last matched character.
        const size_t end = BlockEnd(code, m.end() - 1);
        Blank(code, 0, m.start);
        if (end != kNavigatePhpNpos) code.erase(end);
        // The match starts at the blank before the keyword: one step to the keyword, one more for
        // counting from 1. A match at 10 gives 12.
        result = m.start + 2;
    } else {
        const AnsiString compiled = Compiled(" class [^{}]*{");
        for (int from = 0;;) {
            const TPatternMatch m = FindFrom(code, compiled, from, true);
            if (!m.found()) break;
            const size_t end = ClosingBrace(code, m.end());
            // With no class asked for, whole classes are blanked so that a method is not taken for
            // a free function of the same name.
            Blank(code, m.start, end == kNavigatePhpNpos ? code.size() : end + 1);
            if (end == kNavigatePhpNpos) break;
            from = static_cast<int>(end);
        }
    }
    for (const AnsiString& entry : FunctionPath) {
        AnsiString name = entry;
        if (name.size() >= 2 && name.compare(name.size() - 2, 2, "()") == 0) name.resize(name.size() - 2);
        const TPatternMatch m = FindFrom(code, Compiled(PatternWith(" function [& ]*%s *([^{}]*) *{", name)), 0, true);
        if (!m.found()) return false;
        const size_t end = ClosingBrace(code, m.end());
        // Nine characters are the blank and the word "function". Without the keyword this function
        // is not found again by the pass over inner functions, while its parameters stay
        // searchable.
        Blank(code, 0, m.start + 9);
        if (end != kNavigatePhpNpos) code.erase(end);
        result = m.start + 2;
    }
    // Kept with the inner functions still in place, because fields used only through $this are
    // looked for inside the methods.
    const AnsiString copy2 = code;
    {
        const AnsiString compiled = Compiled(" function [^{}]*{");
        for (int from = 0;;) {
            const TPatternMatch m = FindFrom(code, compiled, from, true);
            if (!m.found()) break;
            const size_t end = ClosingBrace(code, m.end());
            Blank(code, m.start, end == kNavigatePhpNpos ? code.size() : end);
            if (end == kNavigatePhpNpos) break;
            from = static_cast<int>(end);
        }
    }
    if (!ConstructCaption.empty()) {
        // The scope ends where the code ends: the rest of the copy lies outside it.
        copy.resize(std::min(copy.size(), code.size()));
        // The copy still has its strings readable, so a caption containing one can match; blanks
        // are carried over from the narrowed code to leave out everything outside the scope.
        for (size_t i = 0; i < copy.size(); ++i)
            if (code[i] == ' ') copy[i] = ' ';
        const AnsiString needle = " " + ConstructCaption;
        size_t at = kNavigatePhpNpos;
        size_t from = 0;
        for (int n = 0; n <= ConstructIndex; ++n) {
            at = copy.find(needle, from);
            if (at == kNavigatePhpNpos) return false;
            from = at + 1;
        }
        result = static_cast<int>(at) + 1;
    } else if (!VariableName.empty()) {
        const AnsiString bare = VariableName[0] == '$' ? VariableName.substr(1) : VariableName;
        const AnsiString pattern = "\\$" + EscapePattern(bare) + "[^a-zA-Z0-9_" + PolishLetters() + "]";
        // The pattern needs a character after the name, to keep $ab from matching $abc; the added
        // blank supplies it when the variable ends the scope.
        const TPatternMatch m = FindFrom(code + " ", Compiled(pattern), 0, false);
        if (m.found()) {
            result = m.start + 1;
        } else if (!ClassName.empty() && FunctionPath.empty()) {
            size_t at = copy2.find("$this->" + bare);
            if (at == kNavigatePhpNpos) at = copy2.find("$this::" + bare);
            if (at == kNavigatePhpNpos) return false;
            // Steps over the seven characters of "$this->" to the name: a hit at 40 gives 48.
            result = static_cast<int>(at) + 1 + 7;
        } else {
            return false;
        }
    }
    if (result == -1) return false;
    Position = result;
    return true;
}

bool TNavigatePhp::FindDefine() {
    // Strings are not hidden here, since the constant's name stands in quotes.
    const AnsiString code = PrepareDocumentCode();
    const TPatternMatch m =
        FindFrom(code, Compiled(PatternWith(" define *( *['\"]%s['\"][^)]*)", DefineName)), 0, false);
    if (!m.found()) return false;
    Position = m.start + 2;
    return true;
}

} // namespace panels
