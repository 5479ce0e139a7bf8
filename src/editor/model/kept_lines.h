// ReplaceRangeKeepingLines: a command's new text put in place of a range, the range's lines
// that the new text holds unchanged kept as they were (their references held as text and
// their breaks), through ReplaceRangeByPieces.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/whole_text.h"

namespace editor {

// The pieces that make `after` (lines split at CR LF, CR or LF) out of `before` (lines
// joined by '\n', as RangeText gives them): each line of `before` found whole in `after`,
// in order, is a run of `before` (its blanks at the start may be the command's own), and so
// is its break, given to the first break of `after` after the line unless the next line
// comes first; between those the characters a short diff (CharacterEdits) finds unchanged
// are runs too (their breaks apart: those stay the command's own), and the rest is the
// command's own text.
// The pieces always spell `after` exactly.
// Where the references held as text are known on both sides (`oldLiterals`, offsets in
// `before`; `newLiterals`, in `after`), one never pairs with a stand-in of the same
// character, and those of the command's own text are told in its pieces' Literals.
std::vector<TTextPiece> PiecesKeepingLines(std::string_view before, std::string_view after,
                                           const std::vector<size_t>& oldLiterals = {},
                                           const std::vector<size_t>& newLiterals = {});

// Replaces the text between display points `from` and `to` by `text` in one undo step with
// the pieces above; a break of the command's own takes the kind of the line it stands in
// (a page of LF lines stays one). The caret ends after the new text, with nothing selected.
// With `literals` (offsets in `text`, ascending) exactly those references are text after it.
void ReplaceRangeKeepingLines(TCustomMemoSource& model, TPoint from, TPoint to, std::string_view text,
                              const std::vector<size_t>* literals = nullptr);

// The selected text (lines joined by CR LF, as GetSelText gives it) and the ascending
// offsets in it of the references the model holds as text (none for a block selection).
std::string SelectedTextAndLiterals(TCustomMemoSource& model, std::vector<size_t>& literals);

// The selected text changed by `change` as ChangeWholeTextOf changes the whole text, each
// reference held as text staying text wherever `change` puts it; PutChangedSelection puts the
// result in place of the selection (ReplaceSelText).
TChangedText ChangeSelectionOf(TCustomMemoSource& model, const std::function<std::string(const std::string&)>& change);
void PutChangedSelection(TCustomMemoSource& model, const TChangedText& changed);

} // namespace editor
