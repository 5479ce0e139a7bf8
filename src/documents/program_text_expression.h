// Regular expressions as they read the program's text: a typed expression rewritten so that
// the stand-in of a character outside the code page ("&#N;") is one character to each part of
// it (a literal, a class, \w, \W, \b, the dot, letter case), and the test the match makes of
// every stand-in it takes through a callout.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace documents {

// The characters outside the code page that one part of an expression takes: a class, or
// one character with its other letter case.
struct TStandInClass {
    enum TKind { Word, Space, Digit, Alpha, Alnum, Upper, Lower, Punct, Graph, Print, Blank, Other, HorizontalSpace, VerticalSpace, Cntrl };
    bool Negated = false;
    bool Caseless = false;
    std::vector<std::pair<char32_t, char32_t>> Ranges;
    std::vector<std::pair<TKind, bool>> Kinds;  // \w, [:alpha:] ...; true: negated (\W, [:^alpha:])

    bool Contains(char32_t character) const;
};

// Whether a character belongs to a class of the expressions (\w, \s, [:punct:] ...) as
// PCRE2 with Unicode properties reads it: the same rule for a byte of the page (read as the
// character it is) and for a stand-in. `caseless`: [:upper:] and [:lower:] take either case.
bool CharacterHasKind(char32_t c, TStandInClass::TKind kind, bool caseless = false);

// The expression handed to PCRE2. Each stand-in the expression may take is followed by a
// string callout: "{1}" any stand-in, "{2}" one of a word's letters, "{3}" any other, "{N}"
// from 10 on the class Classes[N - 10]; "{4}" follows a run of any bytes (".*") and takes no
// place inside a stand-in. Origin gives, for each byte of Pattern, the offset
// of the typed expression it came from (for the place of an error).
struct TProgramExpression {
    std::string Pattern;
    std::vector<size_t> Origin;
    std::vector<TStandInClass> Classes;
};

// `extended`: blanks and "#" comments are the syntax's (PCRE2_EXTENDED). With `wholeWords`
// no letter or digit may stand on either side of a match.
TProgramExpression TranslateProgramExpression(std::string_view expression, bool ignoreCase, bool extended,
                                              bool wholeWords = false);

// Whether a plain search text holds the stand-in of a character outside the code page: it is
// then found through PlainTextExpression, so that the letter case, the words and the
// references a text holds as written follow the rule of the expressions.
bool HoldsStandIn(std::string_view text);

// The plain text typed as an expression that finds exactly it.
std::string PlainTextExpression(std::string_view text);

} // namespace documents
