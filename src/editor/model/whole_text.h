// ReplaceWholeText: a whole new text put into the model by changing only the lines that differ.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/memo_source.h"
#include "platform/clipboard.h"

namespace editor {

// Replaces the text of `model` by `text` (lines split at CR LF, CR or LF) as one undo
// step that changes only the runs of lines that differ, and inside those only the runs
// of characters that differ: every other line keeps its break, marks and state, every
// untouched character its tracked positions (a reference the file held as text stays
// where it stands). The text keeps the model's last-line state: a final line break is
// added or taken away to match the text it replaces. The caret and selection are left
// where the edits put them. Characters changed for as many others (and away from tabs,
// breaks and references) change in place as one edit; OneByOne edits them as the rest.
// The text's tabs stay tabs whatever the tab setting (the Tab key's).
enum class TSameLengthChanges { InPlace, OneByOne };
void ReplaceWholeText(TCustomMemoSource& model, std::string_view text,
                      TSameLengthChanges sameLength = TSameLengthChanges::InPlace);
// The same where the command knows which references of `text` are text (`literals`, their
// offsets, ascending): afterwards exactly those are, and the diff never pairs a reference
// that is text with a stand-in of the same character, so each keeps its kind. A break the
// command puts into a line takes that line's own kind.
void ReplaceWholeText(TCustomMemoSource& model, std::string_view text, const std::vector<size_t>& literals,
                      TSameLengthChanges sameLength = TSameLengthChanges::InPlace);

// The model's whole text (lines joined by CR LF) changed by `change`, the references the
// model holds as text hidden from it as words of their own (TLiteralMask) and found again
// in its result; PutChangedText puts the result in by ReplaceWholeText, each of them text
// wherever `change` put it.
struct TChangedText {
    std::string Text;
    std::vector<size_t> Literals;  // offsets in Text
    bool LiteralsKnown = false;    // else the diff alone carries them
    bool Changed = false;
};
// Whether `after`, made by a command from `before`, holds no reference `before` did not hold,
// nor any more often: the command moved stand-ins and wrote none of its own, so that none of
// them is text (for a `before` holding no reference as text).
bool ReferencesOnlyMoved(std::string_view before, std::string_view after);
// `text` changed by `change`, the references at `literals` (held as text) hidden from it as
// words of their own (TLiteralMask) and found again in its result; `Changed` is the caller's.
TChangedText ChangeKeepingLiterals(std::string text, const std::vector<size_t>& literals,
                                   const std::function<std::string(const std::string&)>& change);
TChangedText ChangeWholeTextOf(const TCustomMemoSource& model, const std::function<std::string(const std::string&)>& change);
void PutChangedText(TCustomMemoSource& model, const TChangedText& changed);

// Replaces the text between `from` and `to` (display points, `from` first) by `text` in
// the same way: only the characters that differ are edited. The caret ends after the
// new text, with nothing selected.
void ReplaceTextRange(TCustomMemoSource& model, TPoint from, TPoint to, std::string_view text);

// The offsets in `text` (the model's text from display point `from` on, lines joined by
// any break) of the references the model holds as text rather than as stand-ins.
std::vector<size_t> LiteralReferencesIn(const TCustomMemoSource& model, TPoint from, std::string_view text);

// After `text` was put in at stored column `column` of `line`: the references at the
// offsets `literals` of it are told to the document as text (ReferenceTypedHook), so that
// a copy or a move keeps what the original was; one that either end of it completes with
// the text beside it is made text too (KeepReferenceMadeAt).
void KeepInsertedLiterals(TCustomMemoSource& model, int line, size_t column, std::string_view text,
                          const std::vector<size_t>& literals);

// InsertText at the caret, the references at `literals` of `text` kept as text.
void InsertTextKeepingLiterals(TCustomMemoSource& model, const std::string& text, const std::vector<size_t>& literals);

// The same, and each line break put in is of its kind in `marks.breakKinds` (when that
// names one kind per break of `text`).
void InsertMarkedText(TCustomMemoSource& model, const std::string& text, const platform::ClipboardMarks& marks);

// A paste handler (OnPasteFromClipboard) that rewrites the pasted lines gives the marks of
// its lines here: the references that are text as '&' offsets in the lines joined by CR LF,
// and one break kind per break. Without them a rewrite drops the clipboard's marks.
void SetRewrittenPasteMarks(const TCustomMemoSource& model, platform::ClipboardMarks marks);
// The marks given for `model` since the last call, taken once; false when none were.
bool TakeRewrittenPasteMarks(const TCustomMemoSource& model, platform::ClipboardMarks& marks);

// The marks of the text from display point `from` on as the model holds it: its references
// that are text and the kind of each of its line breaks (empty when all are the usual kind).
platform::ClipboardMarks MarksOfText(const TCustomMemoSource& model, TPoint from, std::string_view text);

// A piece of the text a command puts in place of a range: a run [From, To) of the range's
// own text (offsets as the model counts them, each line break one character), or text of
// the command's own (any break in it a new one of the usual kind).
struct TTextPiece {
    size_t From = 0, To = 0;
    std::string Text;
    bool Own = true;  // a run of the range's text rather than Text
    char Mark = 0;    // where not 0, stands in Text for the '&' of each reference that is text
    static TTextPiece Run(size_t from, size_t to) { return {from, to, {}, true, 0}; }
    static TTextPiece New(std::string text) { return {0, 0, std::move(text), false, 0}; }
};

// The text between display points `from` and `to` as the pieces above count it: the
// stored lines joined by "\n".
std::string RangeText(const TCustomMemoSource& model, TPoint from, TPoint to);

// Replaces the text between `from` and `to` by `pieces` in one undo step, the differing
// characters only (as ReplaceTextRange). What the range's runs held goes with them: a
// reference held as text stays text and a stand-in a stand-in wherever its run lands, and
// a break keeps its kind (CR LF, LF, CR); a break of the command's own is of the usual
// kind, or with `TOwnBreaks::OfTheirLine` of the kind of the range's line it stands in: the
// line the run before it ended in, or a later one (before the next run's) whose start or end
// the new line it ends shares, as a line changed or split is. The caret ends after the new
// text, with nothing selected. `stop`, asked while the edits are worked out (nothing
// changed yet) and between them, may end the change half made: false then, and the caller
// takes back what the step did (Undo).
enum class TOwnBreaks { Usual, OfTheirLine };
bool ReplaceRangeByPieces(TCustomMemoSource& model, TPoint from, TPoint to, const std::vector<TTextPiece>& pieces,
                          TOwnBreaks ownBreaks = TOwnBreaks::Usual, const std::function<bool()>& stop = {});

// The pieces that put the lines of `text` (split at '\n'; a final break ends the last
// line, it adds none) in `order`, each with its own break: a line without one gets a new
// one unless it ends up last, and the line that ends up last keeps its break only when
// the text had a final break.
std::vector<TTextPiece> LinePieces(std::string_view text, const std::vector<size_t>& order);

// One change of a character diff: old [OldFrom, OldTo) becomes new [NewFrom, NewTo).
struct TTextEdit {
    size_t OldFrom, OldTo, NewFrom, NewTo;
};

// The changes that turn `before` into `after`, ascending and apart: a short diff that
// keeps unchanged characters unchanged (a changed character, a tag taken away, blanks
// put in), near linear in the texts. Two changes are never separated by an unchanged
// run without a line break, tab or '&' shorter than a few characters.
// `mark`, when given, is one more byte that stands for a reference (a hidden one).
std::vector<TTextEdit> CharacterEdits(std::string_view before, std::string_view after, char mark = '&');
// The same, asking `stop` now and then (a diff of many changes on a long line takes a
// while): nothing once it answered true.
std::optional<std::vector<TTextEdit>> CharacterEditsUnlessStopped(std::string_view before, std::string_view after,
                                                                  char mark, const std::function<bool()>& stop);

// A byte below the blank other than a tab or break that neither text holds; 0 when both
// hold every one.
char UnusedControlByte(std::string_view a, std::string_view b);

} // namespace editor
