// Conversion between (column, line) and linear offsets, and selection by offset.
#include "editor/model/linear_offsets.h"

#include <algorithm>

#include "editor/model/kept_lines.h"
#include "editor/model/whole_text.h"

namespace editor {

namespace {

// Plain offset of the first character of a line (lines beyond the text count 0 + 1).
int64_t LineStart(const TDCStringListEx& store, int line) {
    if (line <= 0) return 0;
    return store.LengthBefore(std::min(line, store.Count())) + line;
}

// Line breaks among the first `chars` characters of the plain text.
int64_t BreaksBefore(const TDCStringListEx& store, int64_t chars) {
    if (store.Count() == 0 || chars <= 0) return 0;
    // The line a position falls in equals the number of breaks before it. For "abc" and "de", 3
    // gives 0 (the end of the first line) and 4 gives 1.
    return store.LineOfPosition(chars, 1);
}

// CR characters among the first `chars` characters of the CR LF text.
int64_t CarriageReturnsBefore(const TDCStringListEx& store, int64_t chars) {
    if (store.Count() == 0 || chars <= 0) return 0;
    // The extra 1 counts a CR as soon as it is passed, even before its LF. In "abc", CR LF, "de",
    // the first 3 characters hold no CR and the first 4 hold one.
    return store.LineOfPosition(chars + 1, 2);
}

TPoint SelectionStart(const TCustomMemoSource& model) {
    if (model.HasSelection()) {
        const TRect r = model.GetSelectionRect();
        return {r.Left, r.Top};
    }
    return model.GetCaretPoint();
}

} // namespace

// Counts the characters up to and including the one that reaches the column, so a column inside a
// tab's width takes in the whole tab. With a stop at 8, column 4 of "a", tab, "b" gives 2. A
// column past the end gives the length plus 1, which is 1 for an empty line.
int CharCountForColumn(const TCustomMemoSource& model, std::string_view lineText, int column) {
    if (column <= 0) return 0;
    if (lineText.empty()) return 1;
    int width = 0;
    for (size_t n = 0; n < lineText.size(); ++n) {
        width = lineText[n] == '\t' ? model.NextTabStop(width) : width + 1;
        if (width >= column) return static_cast<int>(n) + 1;
    }
    return static_cast<int>(lineText.size()) + 1;
}

int CaretCharacterColumn(const TCustomMemoSource& model) {
    const int line = model.GetCaretLine();
    const int caret = model.GetCaretColumn();
    if (caret <= 0) return 0;
    std::string text;
    // Leaves `text` empty for a line outside the text, so the caret column is then counted as
    // blanks alone.
    GetLineText(model, line, text);
    const int stored = std::max(model.DisplayToStoredColumn(text, caret), 0);
    const size_t upto = std::min(static_cast<size_t>(stored), text.size());
    int width = 0;
    for (size_t n = 0; n < upto; ++n) {
        if (text[n] == '\t') {
            width = model.NextTabStop(width);
            continue;
        }
        ++width;
        const int length = text[n] == '&' ? CharacterReferenceAt(text, n) : 0;
        if (length > 0 && n + static_cast<size_t>(length) <= upto && !model.IsLiteralReferenceAt(line, static_cast<int>(n)))
            n += static_cast<size_t>(length) - 1;
    }
    // Beyond the end of the line the caret stands in blanks of its own.
    return width + (stored - static_cast<int>(upto));
}

int64_t GetLinearOffset(const TCustomMemoSource& model, TPoint point) {
    const TDCStringListEx& store = model.LineStore();
    const std::string& text = store.RawRef(point.Y);
    int64_t inLine = 0;
    if (text.find('\t') != std::string::npos) inLine = CharCountForColumn(model, text, point.X);
    else inLine = std::clamp<int64_t>(point.X, 0, static_cast<int64_t>(text.size()));
    return LineStart(store, point.Y) + inLine;
}

TPoint OffsetToPoint(const TCustomMemoSource& model, int64_t offset) {
    const TDCStringListEx& store = model.LineStore();
    if (store.Count() == 0) return {0, 0};
    offset = std::max<int64_t>(offset, 0);
    const int line = store.LineOfPosition(offset, 1);
    const int64_t rest = offset - LineStart(store, line);
    const std::string& text = store.RawRef(line);
    // Only possible on the last line, since on an earlier one the position after its break already
    // belongs to the next. For "abc" and "de", offset 6 is the end of the text and 7 gives {0, 2},
    // a line below the last that callers must expect.
    if (rest > static_cast<int64_t>(text.size())) return {0, store.Count()};
    // Callers ask for offset after offset of one line (each reference of a selection).
    return {model.LineColumns(line).Display(static_cast<int>(rest)), line};
}

void GetLineText(const TCustomMemoSource& model, int index, std::string& out) {
    // `out` is left untouched for a line outside the text, so a caller has to start with the value
    // it wants then.
    if (index < 0 || index >= model.GetLineCount()) return;
    out = model.LineStore().RawRef(index);
}

int64_t GetSelStart(TCustomMemoSource& model) {
    try {
        return GetLinearOffset(model, SelectionStart(model));
    } catch (...) {
        // A failure is answered like a selection at the start of the text.
        return 0;
    }
}

void SetSelStart(TCustomMemoSource& model, int64_t offset) {
    // Opened first, so that it spans both the clearing of the selection and the caret move.
    TMemoTransaction t(model, ckCaretMove);
    model.ClearSelection();
    TPoint p = OffsetToPoint(model, offset);
    // An offset past the end puts the caret at column 0 of the last line; max keeps the line at 0
    // when there are none.
    if (p.Y > model.GetLineCount() - 1) p = {0, std::max(model.GetLineCount() - 1, 0)};
    model.SetCaretPos(p.X, p.Y);
}

int64_t GetSelLength(TCustomMemoSource& model) {
    if (!model.HasSelection()) return 0;
    const TRect r = model.GetSelectionRect();
    // Both corners are measured in the plain text, so a break between them counts one, and a block
    // counts as the text between its corners.
    return GetLinearOffset(model, {r.Right, r.Bottom}) - GetLinearOffset(model, {r.Left, r.Top});
}

void SetSelLength(TCustomMemoSource& model, int64_t length) {
    const TPoint start = SelectionStart(model);
    const TPoint end = OffsetToPoint(model, GetLinearOffset(model, start) + length);
    // The result is a stream selection, even if the start was taken from a block.
    model.SetSelection(stStreamSel, start.X, start.Y, end.X, end.Y);
}

std::string GetSelText(TCustomMemoSource& model) {
    if (!model.HasSelection()) return {};
    const TDCStringListEx& store = model.LineStore();
    int64_t remaining = GetSelLength(model);
    const int64_t start = GetSelStart(model);
    if (remaining <= 0 || store.Count() == 0) return {};
    int line = store.LineOfPosition(start, 1);
    size_t from = static_cast<size_t>(start - LineStart(store, line));
    std::string out;
    while (remaining > 0 && line < store.Count()) {
        const std::string& text = store.RawRef(line);
        // False when the selection starts at the end of a line or the line is empty; then only its
        // break is added.
        if (from < text.size()) {
            const size_t take = static_cast<size_t>(std::min<int64_t>(remaining, static_cast<int64_t>(text.size() - from)));
            out.append(text, from, take);
            remaining -= static_cast<int64_t>(take);
        }
        if (remaining <= 0 || line == store.Count() - 1) break;
        out += "\r\n";  // one character of the plain text
        // One is taken off though two characters were written. For "abc" and "de", a start of 2
        // and a length of 3 give "c", CR LF, "d".
        --remaining;
        ++line;
        from = 0;
    }
    return out;
}

void ReplaceSelText(TCustomMemoSource& model, const std::string& text, const std::vector<size_t>* literals) {
    TMemoTransaction t(model, ckPaste);
    if (model.SelectionType() == stStreamSel) {
        // The selection's lines the text holds unchanged, and the characters it keeps of the
        // others, carry what they carried (references held as text, breaks).
        const TRect r = model.GetSelectionRect();
        ReplaceRangeKeepingLines(model, {r.Left, r.Top}, {r.Right, r.Bottom}, text, literals);
        return;
    }
    if (model.HasSelection()) {
        // A block is read as the text between its corners (GetSelText): that text is what
        // the result replaces, keeping what it leaves unchanged as a stream does.
        const int64_t start = GetSelStart(model);
        // Both ends go through offsets, so that they enclose the same characters GetSelText reads.
        const TPoint from = OffsetToPoint(model, start);
        const TPoint to = OffsetToPoint(model, start + GetSelLength(model));
        ReplaceRangeKeepingLines(model, from, to, text, literals);
        return;
    }
    model.DeleteSelection();
    model.InsertText(text);
}

int64_t GetSelStartCRLF(TCustomMemoSource& model) {
    try {
        const int64_t p = GetSelStart(model);
        // One more for each break before: in "abc" and "de" the plain offset 4 becomes 5.
        return p + BreaksBefore(model.LineStore(), p);
    } catch (...) {
        return 0;
    }
}

void SetSelStartCRLF(TCustomMemoSource& model, int64_t offset) {
    // The way back: 5 has one CR before it and becomes 4. An offset between CR and LF, here 4,
    // becomes 3, the end of the line.
    SetSelStart(model, offset - CarriageReturnsBefore(model.LineStore(), offset));
}

int64_t GetSelLengthCRLF(TCustomMemoSource& model) {
    const int64_t length = GetSelLength(model);
    if (length == 0) return 0;
    const int64_t start = GetSelStart(model);
    const TDCStringListEx& store = model.LineStore();
    // Only breaks inside the selection add to the length: from 2 with plain length 3 there is one,
    // so the answer is 4.
    return length + BreaksBefore(store, start + length) - BreaksBefore(store, start);
}

void SetSelLengthCRLF(TCustomMemoSource& model, int64_t length) {
    const TDCStringListEx& store = model.LineStore();
    const TPoint start = SelectionStart(model);
    const int64_t plain = GetLinearOffset(model, start);
    const int64_t crlf = plain + BreaksBefore(store, plain);
    // The CRs within the wanted length, counted from the start's own CR LF offset. With start 2
    // and length 4 in "abc" and "de" there is one, so the plain end is 2 + 4 - 1 = 5, after the
    // "d".
    const int64_t k = CarriageReturnsBefore(store, crlf + length) - CarriageReturnsBefore(store, crlf);
    const TPoint end = OffsetToPoint(model, plain + length - k);
    model.SetSelection(stStreamSel, start.X, start.Y, end.X, end.Y);
}

} // namespace editor
