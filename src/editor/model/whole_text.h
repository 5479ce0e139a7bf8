// ReplaceWholeText: a whole new text put into the model by changing only the lines that differ.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "editor/model/memo_source.h"

namespace editor {

// Replaces the text of `model` by `text` (lines split at CR LF, CR or LF) as one undo
// step that changes only the runs of lines that differ, and inside those only the runs
// of characters that differ: every other line keeps its break, marks and state, every
// untouched character its tracked positions (a reference the file held as text stays
// where it stands). The text keeps the model's last-line state: a final line break is
// added or taken away to match the text it replaces. The caret and selection are left
// where the edits put them. Characters changed for as many others (and away from tabs,
// breaks and references) change in place as one edit; OneByOne edits them as the rest.
enum class TSameLengthChanges { InPlace, OneByOne };
void ReplaceWholeText(TCustomMemoSource& model, std::string_view text,
                      TSameLengthChanges sameLength = TSameLengthChanges::InPlace);

// Replaces the text between `from` and `to` (display points, `from` first) by `text` in
// the same way: only the characters that differ are edited. The caret ends after the
// new text, with nothing selected.
void ReplaceTextRange(TCustomMemoSource& model, TPoint from, TPoint to, std::string_view text);

// The offsets in `text` (the model's text from display point `from` on, lines joined by
// any break) of the references the model holds as text rather than as stand-ins.
std::vector<size_t> LiteralReferencesIn(const TCustomMemoSource& model, TPoint from, std::string_view text);

// After `text` was put in at stored column `column` of `line`: the references at the
// offsets `literals` of it are told to the document as text (ReferenceTypedHook), so that
// a copy or a move keeps what the original was.
void KeepInsertedLiterals(TCustomMemoSource& model, int line, size_t column, std::string_view text,
                          const std::vector<size_t>& literals);

// InsertText at the caret, the references at `literals` of `text` kept as text.
void InsertTextKeepingLiterals(TCustomMemoSource& model, const std::string& text, const std::vector<size_t>& literals);

// One change of a character diff: old [OldFrom, OldTo) becomes new [NewFrom, NewTo).
struct TTextEdit {
    size_t OldFrom, OldTo, NewFrom, NewTo;
};

// The changes that turn `before` into `after`, ascending and apart: a short diff that
// keeps unchanged characters unchanged (a changed character, a tag taken away, blanks
// put in), near linear in the texts. Two changes are never separated by an unchanged
// run without a line break or '&' shorter than a few characters.
std::vector<TTextEdit> CharacterEdits(std::string_view before, std::string_view after);

} // namespace editor
