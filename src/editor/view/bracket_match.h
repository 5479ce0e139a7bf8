// Matching-bracket search of the program's editor control: the pair around the caret by
// character offsets, with a chosen set of bracket kinds, optionally ignoring brackets in
// strings and comments.
#pragma once

#include <optional>

#include "editor/model/memo_types.h"

namespace editor {

class TCustomMemoSource;

// Bit set of bracket kinds: bit 0 "{}", bit 1 "()", bit 2 "[]", bit 3 "<>".
inline constexpr int kBracketBraces = 1, kBracketParens = 2, kBracketSquare = 4, kBracketAngle = 8;

struct TBracketMatchOptions {
    int WhatToHighlight = 15;
    bool ExcludeComments = false;  // only with a syntax parser on the model
    bool CaretInScript = false;    // "<>" are left out inside script and server-script code
    // The caret of a view without the focus (its own, kept while another view of the
    // model works); none: the model's caret.
    std::optional<TPoint> Caret;
    // The lines the search may read (a view sets its visible lines and a margin) and the
    // characters it may pass on them; a partner beyond is not looked for.
    int FirstLine = 0;
    int LastLine = MaxInt;
    long long MaxChars = 1LL << 62;
};

// The two points of a highlighted pair: (display column just after the bracket, line);
// (-1, -1) when there is none.
struct TBracketPair {
    TPoint Start{-1, -1};
    TPoint End{-1, -1};
    // No pair because the search reached the end of the lines or characters it may read.
    bool Distant = false;
    bool Found() const { return Start.X >= 0 && End.X >= 0; }
};

// The pair at the caret: a closer right after the caret, else an opener right before it,
// else the nearest enclosing opener; no pair while text is selected. Costs what lies
// between the caret and the partner, within the options' bounds.
TBracketPair MatchBracketsAtCaret(TCustomMemoSource& model, const TBracketMatchOptions& options);

} // namespace editor
