// The Edit menu's commands on one open document (see edit_commands.h).
#include "app/edit_commands.h"

#include <algorithm>

#include "documents/file_objects.h"
#include "documents/general_routines.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "platform/clipboard.h"
#include "editor/model/edit_step.h"
#include "editor/model/kept_lines.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/whole_text.h"

namespace app {

namespace {

using editor::TCustomMemoSource;
using editor::TPoint;

using editor::PlainLength;
using editor::TEditStep;
using editor::TTextPiece;

std::string LineText(const TCustomMemoSource& model, int line) {
    std::string text;
    editor::GetLineText(model, line, text);
    return text;
}

// The lines a line command works on: the selected lines (a selection ending at the start
// of a line leaves that line out) or the caret line.
std::pair<int, int> CommandLines(const TCustomMemoSource& model) {
    if (!model.HasSelection()) return {model.GetCaretLine(), model.GetCaretLine()};
    const editor::TRect r = model.GetSelectionRect();
    int last = r.Bottom;
    if (model.SelectionType() != editor::stBlockSel && r.Right == 0 && last > r.Top) --last;
    return {r.Top, std::min(last, model.GetLineCount() - 1)};
}

} // namespace

namespace {

// A column block changes line by line in place: the conversion sees the block's lines and
// must give back as many (a change that adds or drops lines would tear the block).
bool ChangeSelectedBlock(TFileObject& doc, const std::function<AnsiString(const AnsiString&)>& change) {
    TCustomMemoSource& model = *doc.MemoSource;
    // Raw is set on a view that the model hands out, so it is turned off again right after the
    // read.
    model.SelectionView().Raw = true;
    const std::vector<AnsiString> lines = model.SelectionView().All();
    model.SelectionView().Raw = false;
    const std::vector<AnsiString> changed = SplitTextLines(change(JoinTextLines(lines, false))).lines;
    // A different number of lines or an unchanged result returns here, before an edit step is
    // opened or a bookmark stored.
    if (changed.size() != lines.size() || changed == lines) return false;
    TEditStep step(model);
    doc.StoreBookmarkLines();
    size_t i = 0;
    // The rows come one at a time, and i pairs them with the converted lines in the order in which
    // All() gave them; the bound stops it from reading past the last one.
    model.TransformBlock(editor::ckReplaceKeepMarks, true, [&](std::string& line) {
        if (i < changed.size()) line = changed[i++];
    });
    doc.RestoreBookmarkLines();
    return true;
}

} // namespace

// Runs a conversion on the selected text and puts the result in its place; a column block takes
// the line-by-line path instead. False means that there was no selection or that nothing changed.
// The bookmark lines are stored before the edit and restored after it, a pairing that many of the
// commands below share.
bool ChangeSelectedText(TFileObject& doc, const std::function<AnsiString(const AnsiString&)>& change,
                        TAfterReplace after) {
    TCustomMemoSource& model = *doc.MemoSource;
    if (!model.HasSelection()) return false;
    if (model.SelectionType() == editor::stBlockSel) return ChangeSelectedBlock(doc, change);
    const int64_t start = editor::GetSelStart(model);
    // Each reference held as text stays text wherever the command puts it.
    const editor::TChangedText changed = editor::ChangeSelectionOf(model, change);
    if (!changed.Changed) return false;
    TEditStep step(model);
    doc.StoreBookmarkLines();
    editor::PutChangedSelection(model, changed);
    doc.RestoreBookmarkLines();
    editor::SetSelStart(model, start);
    // The old selection length no longer fits if the conversion made the text longer or shorter,
    // so the length is taken from the new text.
    if (after == TAfterReplace::SelectResult) editor::SetSelLength(model, PlainLength(changed.Text));
    return true;
}

void ChangeWholeText(TFileObject& doc, const std::function<AnsiString(const AnsiString&)>& change) {
    TCustomMemoSource& model = *doc.MemoSource;
    // The lines joined by CR LF; a reference the page holds as text stays text where
    // `change` puts it.
    const editor::TChangedText changed = editor::ChangeWholeTextOf(model, change);
    if (!changed.Changed) return;
    TEditStep step(model);
    const TPoint caret = model.GetCaretPoint();
    doc.StoreBookmarkLines();
    editor::PutChangedText(model, changed);
    doc.RestoreBookmarkLines();
    model.ClearSelection();
    const int lastLine = std::max(model.GetLineCount() - 1, 0);
    model.SetCaretPos(caret.X, std::min(caret.Y, lastLine));
}

namespace {

// Replaces the selection by pieces of its own text (see editor::ReplaceRangeByPieces), so
// that what moves keeps its references and breaks; the result is selected. `pieces`
// gets the selected text with each break one "\n".
bool RearrangeSelection(TFileObject& doc, const std::function<std::vector<TTextPiece>(const std::string&)>& pieces) {
    TCustomMemoSource& model = *doc.MemoSource;
    if (!model.HasSelection() || model.SelectionType() == editor::stBlockSel) return false;
    const int64_t start = editor::GetSelStart(model);
    const editor::TRect r = model.GetSelectionRect();
    const TPoint from{r.Left, r.Top}, to{r.Right, r.Bottom};
    const std::string selected = editor::RangeText(model, from, to);
    const std::vector<TTextPiece> parts = pieces(selected);
    std::string result;
    // The result is also put together here as plain text, because its length is needed to select
    // it afterwards. Own pieces are cut from the selected text, From up to but not including To;
    // the others bring their own Text.
    for (const TTextPiece& piece : parts)
        result += piece.Own ? selected.substr(piece.From, piece.To - piece.From) : piece.Text;
    TEditStep step(model);
    doc.StoreBookmarkLines();
    editor::ReplaceRangeByPieces(model, from, to, parts);
    doc.RestoreBookmarkLines();
    editor::SetSelStart(model, start);
    editor::SetSelLength(model, PlainLength(result));
    return true;
}

} // namespace

// The sort yields an order of line indexes, not a new text, so that each line can move together
// with its references and break. A column block is no continuous range and goes through
// ChangeSelectedText instead.
bool SortSelectedLines(TFileObject& doc, TLineOrder order, bool descending) {
    TCustomMemoSource& model = *doc.MemoSource;
    if (model.SelectionType() == editor::stBlockSel)
        return ChangeSelectedText(doc, [&](const AnsiString& s) { return SortTextLines(s, order, descending); });
    if (!model.HasSelection()) return false;
    const int64_t start = editor::GetSelStart(model);
    const editor::TRect r = model.GetSelectionRect();
    const std::string text = editor::RangeText(model, TPoint{r.Left, r.Top}, TPoint{r.Right, r.Bottom});
    // The references the page holds as text (the range counts a break as one, as the model).
    std::vector<size_t> literals;
    // Without the hook the scan is skipped and the sort gets an empty list. With it, each
    // ampersand that starts a reference is looked up in the model, and the offsets are collected
    // in ascending order.
    if (model.LiteralReferenceHook)
        for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1))
            if (editor::CharacterReferenceAt(text, at) > 0) {
                const TPoint p = editor::OffsetToPoint(model, start + static_cast<int64_t>(at));
                if (model.IsLiteralReferenceAt(p.Y, p.X)) literals.push_back(at);
            }
    const std::vector<size_t> sorted = SortedLineOrder(text, order, descending, literals);
    // Ascending indexes mean that the lines already stand in order, so no edit is made.
    if (std::is_sorted(sorted.begin(), sorted.end())) return false;
    return RearrangeSelection(doc, [&](const std::string& range) { return editor::LinePieces(range, sorted); });
}

bool RemoveEmptySelectedLines(TFileObject& doc) {
    TCustomMemoSource& model = *doc.MemoSource;
    if (!model.HasSelection() || model.SelectionType() == editor::stBlockSel) return false;
    const int firstLine = model.GetSelectionRect().Top;
    const int64_t start = editor::GetSelStart(model);
    const AnsiString selected = editor::GetSelText(model);
    std::vector<int> removed;
    // The numbers in `removed` count from the first line of the selection, hence the sum with
    // firstLine below.
    const AnsiString result = RemoveBlankLines(selected, &removed);
    if (removed.empty()) return false;
    TEditStep step(model);
    doc.StoreBookmarkLines();
    editor::ReplaceSelText(model, result);
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
        // Bookmarks below a removed line move up with their text; one on the removed line
        // ends on the line that takes its place.
        for (TFileObject::TSavedMark& entry : doc.BookmarkLines)
            if (entry.Line > firstLine + *it) --entry.Line;
    }
    doc.RestoreBookmarkLines();
    editor::SetSelStart(model, start);
    editor::SetSelLength(model, PlainLength(result));
    return true;
}

// Builds a test that takes a byte offset in the selected text and asks the model about that place.
// It has to be made before the edit, because `start` and `breaks` describe the present selection,
// and it must not outlive the model, which it holds by reference. A column block or a model
// without the hook gives an empty test.
static TLiteralTest SelectionLiterals(TCustomMemoSource& model) {
    if (!model.LiteralReferenceHook || model.SelectionType() == editor::stBlockSel) return {};
    const int64_t start = editor::GetSelStart(model);
    // The selected text breaks its lines with CR LF; the model counts a break as one.
    std::vector<size_t> breaks;
    const AnsiString text = editor::GetSelText(model);
    for (size_t at = text.find("\r\n"); at != AnsiString::npos; at = text.find("\r\n", at + 2)) breaks.push_back(at);
    return [&model, start, breaks = std::move(breaks)](size_t offset) {
        // Each CR LF before the offset takes two bytes in the text but one place in the model. In
        // "ab", CR LF, "cd" the c is at byte 4 with one break before it, which makes 3 in the
        // model.
        const auto before = std::lower_bound(breaks.begin(), breaks.end(), offset) - breaks.begin();
        const TPoint p = editor::OffsetToPoint(model, start + static_cast<int64_t>(offset) - before);
        return model.IsLiteralReferenceAt(p.Y, p.X);
    };
}

bool ChangeSelectedCase(TFileObject& doc, bool upper) {
    const TLiteralTest literal = SelectionLiterals(*doc.MemoSource);
    return ChangeSelectedText(doc, [&](const AnsiString& s) { return documents::ChangeCaseKeepEntities(s, upper, literal); });
}

bool ChangeSelectedCaseBy(TFileObject& doc, AnsiString (*form)(std::string_view, const TLiteralTest&)) {
    const TLiteralTest literal = SelectionLiterals(*doc.MemoSource);
    return ChangeSelectedText(doc, [&](const AnsiString& s) { return form(s, literal); });
}

int RotateSelectedCase(TFileObject& doc, int step) {
    // The second remainder brings negative steps into 0 to 4 as well: -1 becomes 4, and 7 becomes
    // 2.
    const int current = ((step % 5) + 5) % 5;
    // Without selected text the cycle stays where it is. Otherwise it moves on, from 4 back to 0,
    // even when the form left the text unchanged, so that the next call tries another form.
    if (!doc.MemoSource->HasSelection() || editor::GetSelLength(*doc.MemoSource) == 0) return current;
    const TLiteralTest literal = SelectionLiterals(*doc.MemoSource);
    ChangeSelectedText(doc, [&](const AnsiString& s) { return RotatingCaseForm(s, current, literal); });
    return (current + 1) % 5;
}

bool RemoveSelectedTags(TFileObject& doc) {
    return ChangeSelectedText(doc, [](const AnsiString& s) { return documents::RemoveTagsFromText(s); },
                              TAfterReplace::CaretAtStart);
}

// Three cases in turn: a selection other than a column block is rebuilt from pieces, a column
// block goes through TransformBlock, and without a selection only the caret line changes. The
// width counts characters: with tabs a width of 2 adds two tabs, and unindenting takes away up to
// two leading blanks or tabs.
void IndentCaretOrBlock(TFileObject& doc, bool unindent) {
    TCustomMemoSource& model = *doc.MemoSource;
    const int width = std::max(model.BlockIndent(), 1);
    const bool tabs = model.HasOption(editor::soUseTabCharacter);
    if (model.HasSelection() && model.SelectionType() != editor::stBlockSel) {
        // The selected lines move by the block-indent width (blanks, or tabs when the
        // document uses them); empty lines stay empty. Each keeps its text and break.
        const editor::TRect r = model.GetSelectionRect();
        const TPoint from{r.Left, r.Top}, caret = model.GetCaretPoint();
        const std::string text = editor::RangeText(model, from, {r.Right, r.Bottom});
        std::vector<TTextPiece> pieces;
        // Each round handles one line with its break. At width 2 the range "a", break, break, "b"
        // gives two blanks, run 0 to 2, run 2 to 3, two blanks and run 3 to 4. A range that ends
        // with a break has a last round with an empty run and no indent.
        for (size_t start = 0; start <= text.size();) {
            const size_t found = text.find('\n', start);
            const size_t end = found == std::string::npos ? text.size() : found + 1;
            // Bounded by the end of this line, so the count of leading blanks cannot run on into
            // the next one.
            const auto blank = [&](size_t at) { return at < end && (text[at] == ' ' || text[at] == '\t'); };
            size_t n = 0;
            if (!unindent && end > start && text[start] != '\n')
                pieces.push_back(TTextPiece::New(std::string(static_cast<size_t>(width), tabs ? '\t' : ' ')));
            while (unindent && n < static_cast<size_t>(width) && blank(start + n)) ++n;
            pieces.push_back(TTextPiece::Run(start + n, end));
            if (found == std::string::npos) break;
            start = end;
        }
        TEditStep step(model);
        doc.StoreBookmarkLines();
        editor::ReplaceRangeByPieces(model, from, {r.Right, r.Bottom}, pieces);
        // Taken right after the replacement, because the caret it leaves serves as the new end of
        // the selection.
        const TPoint end = model.GetCaretPoint();
        doc.RestoreBookmarkLines();
        model.SetSelection(editor::stStreamSel, from.X, from.Y, end.X, end.Y);
        model.SetCaretPos(caret.X, caret.Y);
        return;
    }
    if (model.HasSelection()) {
        TEditStep step(model);
        doc.StoreBookmarkLines();
        const std::string prefix(static_cast<size_t>(width), tabs ? '\t' : ' ');
        model.TransformBlock(unindent ? editor::ckUnindentBlock : editor::ckIndentBlock, true, [&](std::string& line) {
            if (!unindent) {
                if (!line.empty()) line.insert(0, prefix);
                return;
            }
            size_t n = 0;
            while (n < static_cast<size_t>(width) && n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
            line.erase(0, n);
        });
        doc.RestoreBookmarkLines();
        return;
    }
    const int line = model.GetCaretLine();
    // The caret can stand below the last line, where there is no text to indent.
    if (line >= model.GetLineCount()) return;
    const int column = model.GetCaretColumn();
    const std::string before = LineText(model, line);
    std::string after;
    if (!unindent) {
        after = std::string(static_cast<size_t>(width), tabs ? '\t' : ' ') + before;
    } else {
        size_t n = 0;
        while (n < static_cast<size_t>(width) && n < before.size() && (before[n] == ' ' || before[n] == '\t')) ++n;
        // Returns before the edit step is opened, so a line without leading blanks causes no
        // change.
        if (n == 0) return;
        after = before.substr(n);
    }
    // The caret keeps its place in the text: it moves by the change of display width.
    const int shift = model.DisplayLength(after) - model.DisplayLength(before);
    TEditStep step(model);
    model.ClearSelection();
    model.SetCaretPos(0, line);
    // Only the difference at the start of the line is deleted or inserted. The rest of the line is
    // not written again, so references held as text in it are left as they are.
    if (unindent) model.DeleteAtCaret(static_cast<int>(before.size() - after.size()));
    else model.InsertAtCaret(after.substr(0, after.size() - before.size()));
    // With the caret at column 1 and four blanks removed the sum is -3, so it is held at 0.
    model.SetCaretPos(std::max(column + shift, 0), line);
}

void SelectCaretLine(TFileObject& doc) {
    doc.MemoSource->SelectLine();
}

AnsiString CaretLineText(const TFileObject& doc) {
    return LineText(*doc.MemoSource, doc.MemoSource->GetCaretLine());
}

bool DuplicateSelection(TFileObject& doc) {
    TCustomMemoSource& model = *doc.MemoSource;
    if (!model.HasSelection() || model.SelectionType() == editor::stBlockSel) return false;
    const int64_t start = editor::GetSelStart(model);
    const int64_t length = editor::GetSelLength(model);
    // A selection may exist without holding any text, and then there is nothing to copy.
    if (length <= 0) return false;
    // The copy goes right after the selection, which stays on the original text; its
    // references and breaks are what the original's are.
    const editor::TRect r = model.GetSelectionRect();
    // Piece offsets count a break as one character, as RangeText writes it; GetSelText has CR LF
    // there, and its size would be too large by one for each break.
    const size_t size = editor::RangeText(model, {r.Left, r.Top}, {r.Right, r.Bottom}).size();
    TEditStep step(model);
    doc.StoreBookmarkLines();
    editor::ReplaceRangeByPieces(model, {r.Left, r.Top}, {r.Right, r.Bottom},
                                 {TTextPiece::Run(0, size), TTextPiece::Run(0, size)});
    doc.RestoreBookmarkLines();
    // Start and length still fit, since the copy was put behind the original text.
    editor::SetSelStart(model, start);
    editor::SetSelLength(model, length);
    return true;
}

void DuplicateCaretLine(TFileObject& doc) {
    TCustomMemoSource& model = *doc.MemoSource;
    const int line = model.GetCaretLine();
    if (line >= model.GetLineCount()) return;
    const std::string text = LineText(model, line);
    const size_t length = text.size();
    TEditStep step(model);
    // The copy ends with the line's own break; a last line has none to copy.
    if (line + 1 < model.GetLineCount())
        editor::ReplaceRangeByPieces(model, {0, line}, {0, line + 1},
                                     {TTextPiece::Run(0, length + 1), TTextPiece::Run(0, length + 1)});
    else
        editor::ReplaceRangeByPieces(model, {0, line}, {model.DisplayLength(text), line},
                                     {TTextPiece::Run(0, length), TTextPiece::New("\n"), TTextPiece::Run(0, length)});
    model.ClearSelection();
    // The caret goes to the end of the copy, which is one line below the original.
    model.SetCaretPos(model.DisplayLength(text), line + 1);
}

void DeleteCaretLine(TFileObject& doc) {
    TCustomMemoSource& model = *doc.MemoSource;
    TEditStep step(model);
    // The selection is dropped first, so that the deletion goes by the caret alone.
    model.ClearSelection();
    model.DeleteLine();
}

void DeleteToCaretLineStart(TFileObject& doc) {
    TCustomMemoSource& model = *doc.MemoSource;
    TEditStep step(model);
    model.ClearSelection();
    model.DeleteToLineStart();
}

void DeleteToCaretLineEnd(TFileObject& doc) {
    TCustomMemoSource& model = *doc.MemoSource;
    TEditStep step(model);
    model.ClearSelection();
    model.DeleteToLineEnd();
}

void InsertEmptyLine(TFileObject& doc) {
    TCustomMemoSource& model = *doc.MemoSource;
    const int line = model.GetCaretLine();
    TEditStep step(model);
    model.ClearSelection();
    // At the end of the line the inserted break opens an empty line below and does not split the
    // text. Below the last line there is no text to measure, and column 0 is used.
    model.SetCaretPos(line < model.GetLineCount() ? model.DisplayLength(LineText(model, line)) : 0, line);
    model.InsertText("\r\n");
    model.ClearSelection();
}

// Moves the lines by one place by carrying the neighbouring line over to their other side. A
// negative direction means up, any other down. Without a neighbour on that side nothing changes
// and false is returned.
bool MoveLines(TFileObject& doc, int direction) {
    TCustomMemoSource& model = *doc.MemoSource;
    const auto [first, last] = CommandLines(model);
    const int neighbour = direction < 0 ? first - 1 : last + 1;
    if (first < 0 || neighbour < 0 || neighbour >= model.GetLineCount()) return false;
    const int top = std::min(first, neighbour);
    const int bottom = std::max(last, neighbour);
    // Selection and caret are read before the edit, which disturbs both, and are set again
    // afterwards one line further on.
    const bool selected = model.HasSelection();
    const editor::TSelectionType kind = model.SelectionType();
    const editor::TRect sel = model.GetSelectionRect();
    const TPoint caret = model.GetCaretPoint();
    const int shift = direction < 0 ? -1 : 1;

    TEditStep step(model);
    doc.StoreBookmarkLines();
    // The lines go with their breaks: the range takes in the break after the last one.
    const bool breakAfter = bottom + 1 < model.GetLineCount();
    const TPoint end =
        breakAfter ? TPoint{0, bottom + 1} : TPoint{model.DisplayLength(LineText(model, bottom)), bottom};
    std::vector<size_t> order;
    for (int i = first; i <= last; ++i) order.push_back(static_cast<size_t>(i - top));
    if (direction < 0) order.push_back(static_cast<size_t>(neighbour - top));
    else order.insert(order.begin(), static_cast<size_t>(neighbour - top));
    const std::string text = editor::RangeText(model, {0, top}, end);
    editor::ReplaceRangeByPieces(model, {0, top}, end, editor::LinePieces(text, order));
    const int moved = last - first + 1;
    for (TFileObject::TSavedMark& entry : doc.BookmarkLines) {
        if (entry.Line >= first && entry.Line <= last) entry.Line += shift;
        else if (entry.Line == neighbour) entry.Line -= shift * moved;
    }
    doc.RestoreBookmarkLines();
    model.ClearSelection();
    model.SetCaretPos(caret.X, caret.Y + shift);
    if (selected) model.SetSelection(kind, sel.Left, sel.Top + shift, sel.Right, sel.Bottom + shift);
    return true;
}

void DeleteBookmarkedLines(TFileObject& doc) {
    TCustomMemoSource& model = *doc.MemoSource;
    bool any = false;
    TPoint at;
    // Looks for a first bookmark before anything else, so that without one no edit step is opened
    // and the selection stays.
    for (int key = 1; key <= 10 && !any; ++key) any = model.GetBookmark(key, at);
    if (!any) return;
    TEditStep step(model);
    model.ClearSelection();
    for (int key = 1; key <= 10; ++key) {
        // The position is asked for anew in each round, as an earlier deletion may have moved the
        // bookmarks that are left.
        if (!model.GetBookmark(key, at)) continue;
        // Cleared before the deletion, so that the bookmark does not end up on the line that takes
        // this one's place.
        model.ClearBookmark(key);
        const int line = at.Y;
        const int last = model.GetLineCount() - 1;
        // A line with another below it goes with its own break: the selection runs to column 0 of
        // the next line.
        if (line < last) {
            model.SetSelection(editor::stStreamSel, 0, line, 0, line + 1);
        } else if (line > 0) {
            // The last line goes with the line break before it.
            model.SetSelection(editor::stStreamSel, model.DisplayLength(LineText(model, line - 1)), line - 1,
                               model.DisplayLength(LineText(model, line)), line);
        } else {
            model.SetSelection(editor::stStreamSel, 0, 0, model.DisplayLength(LineText(model, 0)), 0);
        }
        model.DeleteSelection();
    }
    model.ClearSelection();
}

void UndoKeepingBookmarks(TFileObject& doc) {
    TCustomMemoSource& model = *doc.MemoSource;
    if (!model.CanUndo()) return;
    const int lines = model.GetLineCount();
    doc.StoreBookmarkLines();
    model.Undo();
    // The stored line numbers are put back only while the number of lines is the same. After an
    // undo that adds or removes lines they could point at other text, so the stored entries are
    // emptied instead.
    if (model.GetLineCount() == lines) doc.RestoreBookmarkLines();
    else doc.BookmarkLines.fill({});
}

void RedoKeepingBookmarks(TFileObject& doc) {
    TCustomMemoSource& model = *doc.MemoSource;
    if (!model.CanRedo()) return;
    doc.StoreBookmarkLines();
    model.Redo();
    doc.RestoreBookmarkLines();
}

std::string PlainText(const TFileObject& doc) {
    const TCustomMemoSource& model = *doc.MemoSource;
    std::string text;
    for (int i = 0; i < model.GetLineCount(); ++i) {
        // The break goes in front of every line but the first, so the text has none after its last
        // line.
        if (i > 0) text += '\n';
        text += LineText(model, i);
    }
    return text;
}

size_t CaretOffset(const TFileObject& doc) {
    const TCustomMemoSource& model = *doc.MemoSource;
    if (model.GetLineCount() == 0) return 0;
    // The caret can stand below the text, so its line is limited to the last one; a model without
    // lines has already returned 0.
    const int line = std::min(model.GetCaretLine(), model.GetLineCount() - 1);
    return static_cast<size_t>(editor::GetLinearOffset(model, {model.GetCaretColumn(), line}));
}

int ContextAtCaret(const TFileObject& doc) {
    return documents::GetCursorLanguageOf(documents::CursorDocumentOf(doc), {}, -1);
}

// Created on first use and shared by the whole program. ConvertedPasteText calls its functions at
// the time of a paste, so whatever they refer to has to live that long.
TRingPasteSource& RingPasteSource() {
    static TRingPasteSource source;
    return source;
}

AnsiString ConvertedPasteText(int tag, const AnsiString& clipboardText) {
    std::vector<size_t> literals;
    return ConvertedPasteText(tag, clipboardText, literals);
}

// The ring's entry is used for tag 1 or when the paste comes from the panel, and only if an entry
// is returned. `literals` is overwritten in that case alone; otherwise it keeps what the caller
// put in, which has to describe the clipboard text.
AnsiString ConvertedPasteText(int tag, const AnsiString& clipboardText, std::vector<size_t>& literals) {
    const TRingPasteSource& ring = RingPasteSource();
    if ((tag == 1 || ring.fromPanel) && ring.selectedEntry)
        if (std::optional<AnsiString> entry = ring.selectedEntry()) {
            literals = ring.selectedEntryLiterals ? ring.selectedEntryLiterals() : std::vector<size_t>{};
            return *entry;
        }
    return clipboardText;
}

namespace {

// A byte put before each reference that is text while a conversion rewrites the text around it.
constexpr char kPasteMark = '\x01';

} // namespace

// Converts the text and inserts it in place of the selection, together with the places of
// references that are text and the kind of each line break. Both are given for the clipboard text
// and have to be carried over to the converted one first. Empty clipboard text returns at once and
// leaves the selection alone.
void PasteConverted(TFileObject& doc, int tag, const AnsiString& clipboardText, bool upperTags,
                    const std::vector<size_t>& literals, const std::string& breakKinds) {
    TCustomMemoSource& model = *doc.MemoSource;
    if (clipboardText.empty()) return;
    // The text around the caret is examined for tag 4 alone; the other tags are converted with the
    // markup context.
    const int context = tag == 4 ? ContextAtCaret(doc) : kCodeMarkup;
    // The conversions leave references alone: marked, they are found again after it.
    const bool mark = !literals.empty() && clipboardText.find(kPasteMark) == AnsiString::npos;
    AnsiString marked = clipboardText;
    // Goes from the last offset to the first, so that an inserted byte shifts only places already
    // dealt with. This needs the offsets in ascending order; one that does not point at an
    // ampersand is passed over.
    if (mark)
        for (auto at = literals.rbegin(); at != literals.rend(); ++at)
            if (*at < marked.size() && marked[*at] == '&') marked.insert(*at, 1, kPasteMark);
    AnsiString text = ConvertPastedText(tag, marked, context, upperTags, editor::CaretCharacterColumn(model));
    std::vector<size_t> kept;
    if (mark) {
        AnsiString plain;
        // Takes the marks out again. The length of the text gathered so far is the reference's
        // offset in the final text; a mark that no longer stands before an ampersand is dropped
        // without an entry.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != kPasteMark) plain += text[i];
            else if (i + 1 < text.size() && text[i + 1] == '&') kept.push_back(plain.size());
        }
        text = std::move(plain);
    }
    TEditStep step(model);
    doc.StoreBookmarkLines();
    if (model.HasSelection()) model.DeleteSelection();
    // A conversion that keeps the clipboard's lines keeps the kind of each break; breaks it
    // puts around them (a PRE block's) are of the usual kind.
    platform::ClipboardMarks marks;
    marks.literals = std::move(kept);
    const auto breaksIn = [](std::string_view t) {
        size_t n = 0;
        // A CR LF pair counts once, at its LF; a CR counts only when no LF follows.
        for (size_t at = 0; at < t.size(); ++at)
            if (t[at] == '\n' || (t[at] == '\r' && (at + 1 == t.size() || t[at + 1] != '\n'))) ++n;
        return n;
    };
    const size_t breaks = breaksIn(text);
    // An equal number of breaks is taken to mean that the conversion kept them all, so the kinds
    // fit one to one.
    if (breaks == breakKinds.size()) {
        marks.breakKinds = breakKinds;
    } else if (!breakKinds.empty() && breaksIn(clipboardText) == breakKinds.size()) {
        const size_t at = text.find(clipboardText);
        const size_t before = at == AnsiString::npos ? 0 : breaksIn(std::string_view(text).substr(0, at));
        // Reached when the conversion added breaks around the clipboard text, which must still be
        // found in the result unchanged. With 2 kinds given, 4 breaks in the result and 1 of them
        // before that text, the list becomes one usual, the 2 given and one usual. If the text is
        // not found, no kinds are passed on.
        if (at != AnsiString::npos && breaks >= before + breakKinds.size()) {
            marks.breakKinds = std::string(before, static_cast<char>(editor::lbUsual)) + breakKinds;
            marks.breakKinds.append(breaks - before - breakKinds.size(), static_cast<char>(editor::lbUsual));
        }
    }
    editor::InsertMarkedText(model, text, marks);
    model.ClearSelection();
    doc.RestoreBookmarkLines();
}

} // namespace app

namespace app {

// Asks only where a tag looks out of place: in CSS, in a file of a type without markup, or inside
// another tag. Without an `ask` function such a place counts as a No. The visual view and the
// global option skip the tests altogether.
bool CanInsertHtmlTag(const TFileObject& doc, const std::function<bool(const AnsiString& question)>& ask) {
    if (doc.IsVisualMode() || foundation::Dont_Ask_Bad_Tag_Place) return true;
    const documents::TCursorDocument place = documents::CursorDocumentOf(doc);
    const int context = documents::GetCursorLanguageOf(place, {}, -1);
    const auto yes = [&](const char* question) { return ask && ask(documents::Txt(question)); };
    if (context == kCodeCssFile || context == kCodeStyle)
        return yes("Nie można wstawiać znaczników HTML wewnątrz arkuszy CSS!\r\n\r\nCzy mimo to chcesz kontynuować?");
    // Contexts other than markup and the two CSS ones raise no question.
    if (context != kCodeMarkup) return true;
    const AnsiString ext = documents::ExtractFileExtOf(doc.FileName);
    AnsiString lower = ext;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == ".js" || lower == ".txt" || lower == ".sql" || lower == ".ini")
        return yes("Znaczniki HTML można wstawiać jedynie wewnątrz dokumentów HTML!\r\n\r\nCzy mimo to chcesz kontynuować?");
    if (documents::IsCaretInsideTagOf(place))
        return yes("Kursor znajduje się aktualnie w obrębie innego znacznika! Nie można wstawiać znaczników wewnątrz "
                   "innych znaczników!\r\n\r\nCzy mimo to chcesz kontynuować?");
    return true;
}

bool FrameSelection(TFileObject& doc, bool upperTags) {
    if (doc.MemoSource->SelectionType() == editor::stBlockSel)
        return ChangeSelectedText(doc, [&](const AnsiString& s) { return FrameText(s, upperTags); });
    // The frame's own text around the selection, taken from FrameText itself.
    const AnsiString framed = FrameText("\x01", upperTags);
    // The byte stands for the selection: what FrameText put before and after it becomes two new
    // pieces, and the selection between them stays a run of its own text. This needs FrameText to
    // pass the byte through.
    const size_t at = framed.find('\x01');
    return RearrangeSelection(doc, [&](const std::string& text) {
        return std::vector<TTextPiece>{TTextPiece::New(framed.substr(0, at)), TTextPiece::Run(0, text.size()),
                                       TTextPiece::New(framed.substr(at + 1))};
    });
}

} // namespace app
