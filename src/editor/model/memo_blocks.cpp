// Block operations of the text model: deleting the selection, inserting text and line
// lists as a stream or a column block, transforming the selected lines, moving and
// copying blocks, and the plain-text clipboard.
#include <algorithm>
#include <istream>
#include <ostream>
#include <sstream>
#include <utility>

#include <QUuid>

#include "editor/model/column_index.h"
#include "editor/model/letter_case.h"
#include "editor/model/memo_source.h"
#include "editor/model/whole_text.h"
#include "platform/clipboard.h"
#include "platform/code_pages.h"

namespace editor {

namespace {

bool clipboardBlock = false;

// Split at CR LF, CR or LF; a text ending with a line break gives an empty last line.
TStrings SplitLines(std::string_view text) {
    TStrings lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    if (!text.empty() && (text.back() == '\r' || text.back() == '\n')) lines.emplace_back();
    return lines;
}

struct DeferLongest {
    bool& deferred;
    bool& pending;
    TCustomMemoSource& model;
    bool outer;
    DeferLongest(bool& d, bool& p, TCustomMemoSource& m) : deferred(d), pending(p), model(m), outer(!d) { deferred = true; }
    ~DeferLongest() {
        if (!outer) return;
        deferred = false;
        if (pending) {
            pending = false;
            model.RecalcLongestLine();
        }
    }
};

} // namespace

void TCustomMemoSource::SetClipboardBlockFlag(bool value) { clipboardBlock = value; }

// ---- DeleteSelection

void TCustomMemoSource::DeleteSelection() {
    if (!HasSelection()) return;
    TMemoTransaction t(*this, ckDeleteSelection);
    const TRect r = GetSelectionRect();
    const int last = selKind_ == stBlockSel ? r.Bottom : r.Top;
    {
        DeferLongest defer(longestDeferred_, longestPending_, *this);
        DeleteSelectionInner();
    }
    // What the deletion brought together, on each line it took text from.
    for (int line = r.Top; line <= last && line < GetLineCount(); ++line)
        KeepReferenceMadeAt(line, DisplayToStoredColumn(store_.RawRef(line), r.Left));
}

void TCustomMemoSource::DeleteSelectionInner() {
    TRect r = GetSelectionRect();
    const bool block = selKind_ == stBlockSel;
    // A caret inside the selection or at its end stands where the selection started
    // once it is gone, also when the selection ended past a line end or inside a tab.
    const TPoint caretAt = GetCaretPoint();
    const bool caretInside = block ? caretAt.Y >= r.Top && caretAt.Y <= r.Bottom && caretAt.X >= r.Left &&
                                         caretAt.X <= r.Right + 1
                                   : std::pair(caretAt.Y, caretAt.X) >= std::pair(r.Top, r.Left) &&
                                         std::pair(caretAt.Y, caretAt.X) <= std::pair(r.Bottom, r.Right);
    // Gone before the steps run: Delete must not take the selection away a second time.
    selKind_ = stNotSelected;
    // The selection may reach below the text (a block kept over lines an undo took
    // away): lines that do not exist hold nothing to delete, and the primitives would
    // clamp the caret to the last line and delete there instead.
    const int lastLine = GetLineCount() - 1;
    struct CaretToStart {
        TCustomMemoSource& m;
        bool inside;
        TPoint start;
        ~CaretToStart() {
            if (inside) m.SetCaretPos(start.X, start.Y);
        }
    } caretToStart{*this, caretInside,
                   block ? TPoint{r.Left, std::min(caretAt.Y, std::max(r.Bottom, r.Top))} : TPoint{r.Left, r.Top}};
    // Wholly below the text (an empty text has no lines): nothing to delete, but the
    // caret still goes to the start, so that typed text does not pad up to the end.
    if (r.Top > lastLine) return;
    if (r.Bottom > lastLine) {
        r.Bottom = lastLine;
        if (!block) r.Right = std::max(DisplayLength(store_.RawRef(lastLine)), r.Top == r.Bottom ? r.Left : 0);
        caretToStart.start.Y = std::min(caretToStart.start.Y, std::max(r.Bottom, r.Top));
    }
    if (block || r.Top == r.Bottom) {
        TPosition* caret = CopyCaret();
        for (int line = r.Top; line <= r.Bottom; ++line) {
            SetCaretPos(r.Left, line);
            const int width = block ? r.Right - r.Left + 1 : r.Right - r.Left;
            const std::string& text = store_.RawRef(line);
            if (text.find('\t') == std::string::npos) {
                DeleteAtCaret(width);
                continue;
            }
            // Start on a tab boundary, the nearer one; delete by stored positions.
            int start = r.Left;
            const int endColumn = r.Left + width;
            int d = 0;
            for (char c : text) {
                const int next = c == '\t' ? NextTabStop(d) : d + 1;
                if (start < next) {
                    if (c == '\t' && start > d) start = (start - d < next - start) ? d : next;
                    break;
                }
                d = next;
            }
            SetCaretPos(start, line);
            const int count = DisplayToStoredColumn(text, endColumn) - DisplayToStoredColumn(text, start);
            if (count > 0) DeleteAtCaret(count);
        }
        RestoreCaret(caret);
        return;
    }
    SetCaretPos(r.Right, r.Bottom);
    TPosition* caret = CopyCaret();
    try {
        DeleteToLineStart();
        SetCaretPos(0, r.Top + 1);
        // The lines between go whole, in one edit; one by one only where some may not be
        // written (those stay, as a line-by-line delete leaves them).
        if (!DeleteWholeLines(r.Top + 1, r.Bottom - r.Top - 1))
            for (int i = 0; i < r.Bottom - r.Top - 1; ++i) DeleteLine();
        SetCaretPos(r.Left, r.Top);
        DeleteToLineEnd();
        DeleteChar();
    } catch (...) {
        // The text keeps what was deleted so far; the transaction still closes.
    }
    RestoreCaret(caret);
}

// ---- insertion

void TCustomMemoSource::InsertText(const std::string& text) {
    const TSelectionType kind = selKind_;
    const TRect rect = GetSelectionRect();
    TMemoTransaction t(*this, ckInsertText);
    // The lines are made once and moved into the text: a page-sized text is not copied
    // line by line twice more on its way in.
    TStrings lines = SplitLines(text);
    for (auto& line : lines)
        if (line.find('\t') != std::string::npos) line = StoreForm(line);
    if (lines.size() > 1) InsertLinesAsStream(std::move(lines));
    else InsertLines(lines, nullptr, false);
    selKind_ = kind;
    selStart_.Column = rect.Left;
    selStart_.Line = rect.Top;
    selEnd_.Column = rect.Right;
    selEnd_.Line = rect.Bottom;
}

void TCustomMemoSource::InsertStrings(const TStrings& strings, bool asBlock) {
    TStrings lines;
    lines.reserve(strings.size());
    for (const auto& s : strings) lines.push_back(StoreForm(s));
    InsertLines(lines, nullptr, asBlock);
}

void TCustomMemoSource::InsertLines(const TStrings& lines, const TStrings*, bool asBlock) {
    if (lines.empty()) return;
    if (!asBlock && lines.size() > 1) InsertLinesAsStream(lines);
    else InsertLinesAsBlock(lines, asBlock);
}

void TCustomMemoSource::InsertLinesAsBlock(const TStrings& lines, bool asBlock) {
    TMemoTransaction t(*this, ckPaste);
    DeferLongest defer(longestDeferred_, longestPending_, *this);
    const int C = caret_.Column;
    const int L = caret_.Line;
    if (lines.size() == 1) {
        InsertAtCaret(lines[0]);
        const int A = lastInsertLength_;
        SetSelection(stStreamSel, C, L, C + A, L);
        if (asBlock) MoveCaret(1, 0);
        else MoveCaret(0, A);
        return;
    }
    int A = 0;
    const int n = static_cast<int>(lines.size());
    for (int i = 0; i < n; ++i) {
        InsertAtCaret(lines[static_cast<size_t>(i)]);
        if (i == 0) A = lastInsertLength_;
        if (i == n - 1) break;
        if (caret_.Line >= GetLineCount() - 1) {
            // The block reaches past the text: extend it by a line.
            SetCaretPos(DisplayLength(store_.RawRef(caret_.Line)), caret_.Line);
            const bool keep = KeepTrailingBlanks;
            BreakLine();
            KeepTrailingBlanks = keep;
            SetCaretPos(C, caret_.Line + 1);
        } else {
            SetCaretPos(C, caret_.Line + 1);
        }
    }
    SetSelection(stBlockSel, C, L, C + A - 1, L + n - 1);
}

void TCustomMemoSource::InsertLinesAsStream(TStrings lines) {
    TMemoTransaction t(*this, ckPaste);
    DeferLongest defer(longestDeferred_, longestPending_, *this);
    const int C = caret_.Column;
    const int L = caret_.Line;
    const int n = static_cast<int>(lines.size());
    {
        const bool keep = KeepTrailingBlanks;
        KeepTrailingBlanks = true;
        BreakLine();
        KeepTrailingBlanks = keep;
    }
    InsertAtCaret(lines.front());
    SetCaretPos(0, L + 1);
    InsertAtCaret(lines.back());
    const int lastLength = lastInsertLength_;
    if (n > 2 && !GetReadOnly()) {
        // The lines between go in whole, in one edit.
        std::vector<TStringItem> middle(static_cast<size_t>(n - 2));
        const int preset = ContinueAttribute();
        for (int d = 1; d <= n - 2; ++d) {
            TStringItem& item = middle[static_cast<size_t>(d - 1)];
            item.Text = std::move(lines[static_cast<size_t>(d)]);
            // Attribute data: the inserted characters take the preset for typed text.
            if (ParserKeepsAttributes()) item.Attributes.assign(item.Text.size(), static_cast<char>(preset >= 0 ? preset : 0));
        }
        InsertWholeLines(L + 1, std::move(middle));
    }
    SetSelection(stStreamSel, C, L, lastLength, L + n - 1);
    SetCaretPos(lastLength, L + n - 1);
}

// ---- transforming the selected lines

void TCustomMemoSource::TransformBlock(int kind, bool keepCaret, const std::function<void(std::string&)>& lineProc) {
    if (!HasSelection()) return;
    TMemoTransaction t(*this, kind);
    const TPoint caret = GetCaretPoint();
    selectionView_.Raw = true;
    TStrings lines = selectionView_.All();
    selectionView_.Raw = false;
    for (auto& line : lines) lineProc(line);
    const TRect r = GetSelectionRect();
    const bool block = selKind_ == stBlockSel;
    DeleteSelection();
    SetCaretPos(r.Left, r.Top);
    InsertLines(lines, nullptr, block);
    if (keepCaret) SetCaretPos(caret.X, caret.Y);
}

void TCustomMemoSource::SelectAndDo(int kind, bool keepCaret, void (TCustomMemoSource::*select)(),
                                    void (TCustomMemoSource::*action)()) {
    TMemoTransaction t(*this, kind);
    const TSelectionType oldKind = selKind_;
    struct Copies {
        TCustomMemoSource& m;
        TPosition* start;
        TPosition* end;
        ~Copies() {
            m.FreePosition(start);
            m.FreePosition(end);
        }
    } copies{*this, CopyPosition(selStart_), CopyPosition(selEnd_)};
    const TPoint caret = GetCaretPoint();
    (this->*select)();
    (this->*action)();
    if (keepCaret) SetCaretPos(caret.X, caret.Y);
    selKind_ = oldKind;
    selStart_.Assign(*copies.start);
    selEnd_.Assign(*copies.end);
}

namespace {

// The selected characters put into the case `form` where they stand: only the letters that
// change are rewritten, so that the references the document holds as text, the line breaks
// and the marks of the text stay as they were. One undo step.
void ChangeSelectionCase(TCustomMemoSource& model, int kind, TLetterCase form, const std::function<bool(char)>& isBreak = {}) {
    if (!model.HasSelection()) return;
    const TSelectionType selection = model.SelectionType();
    const TRect r = model.GetSelectionRect();
    const TPoint caret = model.GetCaretPoint();
    // The runs of characters that change, each as (line, offset in the line, old length, new text).
    struct Run {
        int line;
        size_t at, length;
        std::string text;
    };
    std::vector<Run> runs;
    for (int line = r.Top; line <= r.Bottom && line < model.GetLineCount(); ++line) {
        int first = 0, last = 0;
        model.GetSelectionColumns(line, first, last);
        const std::string& raw = model.LineStore().RawRef(line);
        const auto stored = [&](int column) {
            return static_cast<size_t>(std::clamp(model.DisplayToStoredColumn(raw, column), 0, static_cast<int>(raw.size())));
        };
        size_t a = stored(first);
        size_t b = last == MaxInt ? raw.size() : stored(last);
        // A character is taken by its first byte: a reference cut by an edge goes whole to
        // the side it starts on.
        for (size_t k = a > 10 ? a - 10 : 0; k < a; ++k)
            if (const int n = CharacterReferenceAt(raw, k); n > 0 && k + static_cast<size_t>(n) > a) a = k + static_cast<size_t>(n);
        for (size_t k = std::max(a, b > 10 ? b - 10 : 0); k < b; ++k)
            if (const int n = CharacterReferenceAt(raw, k); n > 0 && k + static_cast<size_t>(n) > b) b = k + static_cast<size_t>(n);
        if (b <= a) continue;
        const std::string_view piece = std::string_view(raw).substr(a, b - a);
        const TColumnIndex columns(model, raw);
        const TLiteralTest literal = [&](size_t at) {
            return model.IsLiteralReferenceAt(line, columns.Display(static_cast<int>(a + at)));
        };
        const std::string changed = TextInCase(piece, form, literal, isBreak);
        if (changed == piece) continue;
        // Character by character: a stand-in may have become a byte of the page.
        bool joined = false;
        for (size_t i = 0, j = 0; i < piece.size() && j < changed.size();) {
            const int oldRef = piece[i] == '&' ? CharacterReferenceAt(piece, i) : 0;
            const size_t n = oldRef > 0 ? static_cast<size_t>(oldRef) : 1;
            const int newRef = changed[j] == '&' && oldRef > 0 ? CharacterReferenceAt(changed, j) : 0;
            const size_t m = newRef > 0 ? static_cast<size_t>(newRef) : 1;
            if (piece.compare(i, n, changed, j, m) != 0) {
                if (joined) {
                    runs.back().length += n;
                    runs.back().text.append(changed, j, m);
                } else {
                    runs.push_back({line, a + i, n, changed.substr(j, m)});
                }
                joined = true;
            } else {
                joined = false;
            }
            i += n;
            j += m;
        }
    }
    if (runs.empty()) return;
    struct KeepSelection {
        TCustomMemoSource& m;
        explicit KeepSelection(TCustomMemoSource& model) : m(model) { ++m.SelectionKeeping; }
        ~KeepSelection() { --m.SelectionKeeping; }
    } keep{model};
    TMemoTransaction t(model, kind);
    model.BeginUndoGroup();
    struct EndGroup {
        TCustomMemoSource& m;
        ~EndGroup() { m.EndUndoGroup(); }
    } endGroup{model};
    int endShift = 0;  // how far the stream selection's end moved on its line
    // From the last run back: the runs before one keep their places.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        model.SetCaretPos(model.StoredToDisplayColumn(model.LineStore().RawRef(run->line), static_cast<int>(run->at)), run->line);
        model.DeleteAtCaret(static_cast<int>(run->length));
        model.InsertAtCaret(run->text);
        if (run->line == r.Bottom) endShift += static_cast<int>(run->text.size()) - static_cast<int>(run->length);
    }
    const TPoint end{selection == stStreamSel ? r.Right + endShift : r.Right, r.Bottom};
    model.SetSelection(selection, r.Left, r.Top, end.X, end.Y);
    model.SetCaretPos(caret == TPoint{r.Right, r.Bottom} ? end.X : caret.X, caret.Y);
}

} // namespace

void TCustomMemoSource::UpperCaseBlock() { ChangeSelectionCase(*this, ckUpperCaseBlock, TLetterCase::Upper); }

void TCustomMemoSource::LowerCaseBlock() { ChangeSelectionCase(*this, ckLowerCaseBlock, TLetterCase::Lower); }

void TCustomMemoSource::ToggleCaseBlock() { ChangeSelectionCase(*this, ckToggleCaseBlock, TLetterCase::Toggle); }

void TCustomMemoSource::CapitaliseBlock() {
    ChangeSelectionCase(*this, ckCapitaliseBlock, TLetterCase::Title,
                        [this](char c) { return delimiterSet_.test(static_cast<unsigned char>(c)); });
}

void TCustomMemoSource::QuoteBlock() {
    // A stream selection that ends at column 0 does not take in the line it ends on.
    const TRect r = GetSelectionRect();
    const bool skipLast = selKind_ == stStreamSel && r.Bottom > r.Top && r.Right == 0;
    int index = 0;
    const int last = r.Bottom - r.Top;
    TransformBlock(ckQuoteBlock, true, [&](std::string& s) {
        if (!(skipLast && index == last)) s.insert(0, ">");
        ++index;
    });
}

void TCustomMemoSource::LowerCaseWord() {
    SelectAndDo(ckLowerCaseWord, true, &TCustomMemoSource::SelectWord, &TCustomMemoSource::LowerCaseBlock);
}

void TCustomMemoSource::UpperCaseWord() {
    SelectAndDo(ckUpperCaseWord, true, &TCustomMemoSource::SelectWord, &TCustomMemoSource::UpperCaseBlock);
}

void TCustomMemoSource::CapitaliseWord() {
    SelectAndDo(ckCapitaliseWord, true, &TCustomMemoSource::SelectWord, &TCustomMemoSource::CapitaliseBlock);
}

void TCustomMemoSource::InsertGuid() {
    const QByteArray guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toLatin1();
    InsertText("['" + guid.toStdString() + "']");
}

// ---- moving and copying blocks

void TCustomMemoSource::CopyBlockToCaret() {
    if (!HasSelection()) return;
    TMemoTransaction t(*this, ckCopyBlockToCaret);
    selectionView_.Raw = true;
    const TStrings lines = selectionView_.All();
    selectionView_.Raw = false;
    const bool block = selKind_ == stBlockSel;
    selKind_ = stNotSelected;
    InsertStrings(lines, block);
}

bool TCustomMemoSource::MoveOrCopyBlock(bool move) {
    if (!HasSelection() || IsInSelection(caret_.Column, caret_.Line)) return false;
    TMemoTransaction t(*this, ckMoveBlock);
    const bool block = selKind_ == stBlockSel;
    selectionView_.Raw = true;
    const TStrings lines = selectionView_.All();
    selectionView_.Raw = false;
    // The text goes with its references that are text and its breaks' kinds.
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\r\n" : "") + lines[i];
    const TRect r = GetSelectionRect();
    const platform::ClipboardMarks marks = block ? platform::ClipboardMarks{} : MarksOfText(*this, {r.Left, r.Top}, text);
    TPosition* caret = CopyCaret();
    if (move) DeleteSelection();
    RestoreCaret(caret);
    const int line = caret_.Line;
    const size_t column = static_cast<size_t>(std::max(
        DisplayToStoredColumn(line < GetLineCount() ? std::string_view(store_.RawRef(line)) : std::string_view(), caret_.Column),
        0));
    InsertStrings(lines, block);
    if (!block) KeepInsertedLiterals(*this, line, column, text, marks.literals);
    for (size_t i = 0; i < marks.breakKinds.size() && line + static_cast<int>(i) < GetLineCount() - 1; ++i)
        SetLineBreakKind(line + static_cast<int>(i), static_cast<uint8_t>(marks.breakKinds[i]));
    return true;
}

// ---- clipboard

bool TCustomMemoSource::ClipboardHasText() { return platform::CurrentClipboard().HasText(); }

void TCustomMemoSource::ReadClipboardLines(TStrings& strings) {
    strings = SplitLines(platform::CurrentClipboard().Text());
}

void TCustomMemoSource::CopyToClipboard() {
    if (!HasSelection()) {
        if (HasOption(soForceCutCopy)) platform::CurrentClipboard().Clear();
        return;
    }
    // The selection's lines joined with CR LF, gathered straight into one string: but for a
    // block, the middle lines are whole stored lines (a page's copy is that many lines).
    const TRect r = GetSelectionRect();
    const int count = selectionView_.Count();
    const bool stream = selKind_ != stBlockSel;  // middle lines whole, as TSelectionStrings gives them
    selectionView_.Raw = true;
    const std::string first = selectionView_.Get(0);
    const std::string last = count > 1 ? selectionView_.Get(count - 1) : std::string();
    size_t size = first.size() + last.size() + (count > 1 ? 2 * static_cast<size_t>(count - 1) : 0);
    std::vector<std::string> blockLines;  // a block selection's middle lines, cut to its columns
    for (int i = 1; i + 1 < count; ++i) {
        if (stream) {
            size += store_.RawRef(r.Top + i).size();
        } else {
            blockLines.push_back(selectionView_.Get(i));
            size += blockLines.back().size();
        }
    }
    selectionView_.Raw = false;
    std::string text;
    text.reserve(size);
    text += first;
    for (int i = 1; i + 1 < count; ++i) {
        text += "\r\n";
        text += stream ? store_.RawRef(r.Top + i) : blockLines[static_cast<size_t>(i - 1)];
    }
    if (count > 1) {
        text += "\r\n";
        text += last;
    }
    try {
        // References that are text go out as text, to come back as text; the breaks go
        // with their kinds.
        platform::ClipboardMarks marks;
        if (selKind_ == stStreamSel) {
            marks.literals = LiteralReferencesIn(*this, {r.Left, r.Top}, text);
            for (size_t i = 0; i + 1 < static_cast<size_t>(count); ++i) {
                const int line = r.Top + static_cast<int>(i);
                marks.breakKinds += static_cast<char>(line < GetLineCount() ? Item(line).BreakKind : uint8_t{lbUsual});
            }
            if (marks.breakKinds.find_first_not_of(static_cast<char>(lbUsual)) == std::string::npos) marks.breakKinds.clear();
        }
        platform::CurrentClipboard().SetMarkedText(std::move(text), marks);
    } catch (...) {
    }
    clipboardBlock = selKind_ == stBlockSel;
}

void TCustomMemoSource::CutToClipboard() {
    if (!HasSelection() && !HasOption(soForceCutCopy)) {
        platform::CurrentClipboard().Clear();
        return;
    }
    TMemoTransaction t(*this, ckCut);
    CopyToClipboard();
    DeleteSelection();
}

void TCustomMemoSource::DoPasteFromClipboard(TStrings& strings) {
    if (OnPasteFromClipboard) OnPasteFromClipboard(*this, strings);
}

void TCustomMemoSource::PasteFromClipboard() {
    TMemoTransaction t(*this, ckPaste);
    DeleteSelectionIfOverwrite();
    if (!platform::CurrentClipboard().IsOwnText()) clipboardBlock = false;
    platform::ClipboardMarks marks;
    std::string text = platform::CurrentClipboard().MarkedText(marks);
    TStrings lines = SplitLines(text);
    const size_t before = lines.size();
    platform::ClipboardMarks rewritten;
    TakeRewrittenPasteMarks(*this, rewritten);  // none left from a paste before
    DoPasteFromClipboard(lines);
    bool same = lines.size() == before && lines == SplitLines(text);
    if (TakeRewrittenPasteMarks(*this, rewritten)) {
        // The handler rewrote the lines and gave their marks.
        marks = std::move(rewritten);
        text.clear();
        for (size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\r\n" : "") + lines[i];
        same = true;
    }
    // Where the text goes in (blanks up to a caret past the line end go in first).
    const int line = caret_.Line;
    const size_t column = static_cast<size_t>(std::max(
        DisplayToStoredColumn(line < GetLineCount() ? std::string_view(store_.RawRef(line)) : std::string_view(), caret_.Column),
        0));
    // A handler that rewrote the lines without their marks took the references' places with it.
    const bool keepLiterals = !marks.literals.empty() && !clipboardBlock && same;
    const bool keepBreaks = !marks.breakKinds.empty() && !clipboardBlock && lines.size() == marks.breakKinds.size() + 1 && same;
    InsertStrings(lines, clipboardBlock);
    if (!clipboardBlock) {
        if (!same) {
            text.clear();
            for (size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\r\n" : "") + lines[i];
        }
        KeepInsertedLiterals(*this, line, column, text, keepLiterals ? marks.literals : std::vector<size_t>{});
    }
    // The breaks put in are of the kinds they were copied with (undone with the paste).
    if (keepBreaks)
        for (size_t i = 0; i < marks.breakKinds.size() && line + static_cast<int>(i) < GetLineCount() - 1; ++i)
            SetLineBreakKind(line + static_cast<int>(i), static_cast<uint8_t>(marks.breakKinds[i]));
    if (!HasOption(soPersistentBlocks)) selKind_ = stNotSelected;
}

void TCustomMemoSource::SaveSelectionToStream(std::ostream& stream) {
    for (const auto& line : selectionView_.All()) stream << line << "\r\n";
}

void TCustomMemoSource::InsertFromStream(std::istream& stream, bool asBlock) {
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    TStrings lines = SplitLines(buffer.str());
    // A stream of lines ends each line with a break; the last one adds no line.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    InsertStrings(lines, asBlock);
}

} // namespace editor
