// Small helpers of the scanners: one search with a compiled pattern, names put into
// patterns literally, and the text operations the scanners repeat.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace panels {

using foundation::AnsiString;

struct TPatternMatch {
    int start = 0;   // 0-based
    int length = 0;  // 0: no match
    bool found() const { return length > 0; }
    int end() const { return start + length; }
};

// A compiled pattern (empty when the pattern is invalid).
AnsiString Compiled(std::string_view pattern);
// The first match at or after the 0-based `from`; no match when from lies past the end.
TPatternMatch FindFrom(std::string_view text, const AnsiString& compiled, int from, bool ignoreCase);
// Every match, each next search starting right after the previous match.
std::vector<TPatternMatch> AllMatches(std::string_view text, std::string_view pattern, bool ignoreCase);
// The same, each next search one character after the previous match's start.
std::vector<TPatternMatch> AllMatchesStepOne(std::string_view text, std::string_view pattern, bool ignoreCase);
// Text taken from the document (a name, a statement's caption) made into a pattern that
// matches exactly that text: every character the pattern language reads is escaped.
AnsiString EscapePattern(std::string_view text);
// `pattern` with every "%s" replaced by `name` escaped.
AnsiString PatternWith(std::string_view pattern, std::string_view name);
// The letters, digits and "_" of a name, the Polish letters included, as bracket sets.
const AnsiString& PolishLetters();  // those the code page holds as single bytes
const AnsiString& NameStart();  // "[a-zA-Z_ąś...]"
const AnsiString& NameRest();   // "[a-zA-Z0-9_ąś...]"
const AnsiString& Identifier(); // NameStart then NameRest "*"
// Replaces `{id}` in a pattern by Identifier(), `{start}` by NameStart(), `{rest}` by NameRest().
AnsiString Expand(std::string_view pattern);
// The position past the brace that closes the block whose "{" lies before `from` (0-based):
// "{" counts up, "}" down; the index of the "}" that brings the count below zero, or npos.
size_t ClosingBrace(std::string_view text, size_t from);
// Every CR LF as one CR.
AnsiString CrLfToCr(std::string_view text);
// The text of `s` replacing every `from` by `to`.
AnsiString Replaced(std::string_view s, std::string_view from, std::string_view to);
// Repeats removed (the first stays), compared exactly.
void RemoveRepeats(std::vector<AnsiString>& list);
// "00042" style: at least five digits.
AnsiString Pad5(int value);

} // namespace panels
