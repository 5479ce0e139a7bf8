// The spell checker's reader of the editor control (TDCMemoParser).
#include "editor/ui/editor_spell_reader.h"

#include <algorithm>

#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"

namespace editor {

// Also serves to detach: with a null control the public methods return early and leave their
// output arguments untouched. Any end limit from an earlier run is dropped, and column 0 stands
// before the first character, so the first StepForward lands on it.
void TDCMemoParser::Attach(TCustomDCMemo* control) {
    memo_ = control;
    limitSet_ = false;
    column_ = 0;
    line_ = 0;
    reload_ = true;
    cachedLine_ = -1;
    cached_.clear();
    lineCount_ = memo_ ? memo_->Source().GetLineCount() : 0;
}

// Brings the cache in step with the position, which it may move to a neighbouring line. False
// means the line lies outside the text; position and cache then stay as they are.
bool TDCMemoParser::LoadCurrentLine() {
    if (!memo_) return false;
    const int length = static_cast<int>(cached_.size());
    if (line_ == cachedLine_) {
        // The cached text ends in an added blank, so "abc" has length 4: column 4 reads the blank
        // as a word end, and column 5 becomes column 0 of the next line.
        if (column_ > length) {
            ++line_;
            column_ = 0;
        } else if (column_ < 0) {
            --line_;
            // -1 marks "end of that line", which can be resolved once its text is loaded.
            column_ = -1;
        }
    }
    bool ok = true;
    if (line_ != cachedLine_ || reload_) {
        TCustomMemoSource& model = memo_->Source();
        if (line_ >= 0 && line_ < model.GetLineCount()) {
            cached_ = model.LineStore().RawRef(line_) + " ";
            cachedLine_ = line_;
            lineCount_ = model.GetLineCount();
            reload_ = false;
        } else {
            ok = false;
        }
    }
    // Lands on the last real character, not the added blank: "abc " has size 4, giving column 3.
    // An empty line gives column 0.
    if (ok && column_ == -1) column_ = static_cast<int>(cached_.size()) - 1;
    return ok;
}

// Column 0 answers '\0' too, so that value alone does not tell a line start from the end of the
// text.
char TDCMemoParser::CharAtPosition() {
    if (!LoadCurrentLine()) return '\0';
    if (column_ < 1 || column_ > static_cast<int>(cached_.size())) return '\0';
    return cached_[static_cast<size_t>(column_ - 1)];
}

// An empty line gives one blank; an empty string means the position is outside the text.
std::string TDCMemoParser::CurrentLineText() { return LoadCurrentLine() ? cached_ : std::string(); }

bool TDCMemoParser::StepForward() {
    ++column_;
    if (!LoadCurrentLine()) return false;
    // The limit is inclusive: with limitX_ 10, column 10 on the limit line still answers true and
    // column 11 false. The position has already moved by then.
    return !(limitSet_ && line_ >= limitY_ && column_ > limitX_);
}

bool TDCMemoParser::StepBack() {
    --column_;
    return LoadCurrentLine();
}

void TDCMemoParser::SetPosition(int x, int y, int kind) {
    if (kind == 0) {
        column_ = std::max(x, 0);
        line_ = std::max(y, 0);
        // The text may have changed since the line was cached, even if the line number is the
        // same.
        reload_ = true;
    } else if (kind == 1) {
        limitX_ = std::max(x, 0);
        limitY_ = std::max(y, 0);
        limitSet_ = true;
    }
}

void TDCMemoParser::GetCurrentPosition(int& x, int& y) const {
    x = column_;
    y = line_;
}

int TDCMemoParser::ToDisplay(int line, int chars) const {
    const TCustomMemoSource& model = memo_->Source();
    if (line < 0 || line >= model.GetLineCount()) return chars;
    const std::string& text = model.LineStore().RawRef(line);
    // Past the end of the text each further character counts as one display column: 7 characters
    // shown 10 wide put position 9 at column 12.
    if (chars > static_cast<int>(text.size())) return model.DisplayLength(text) + chars - static_cast<int>(text.size());
    return model.LineStoredToDisplay(line, std::max(0, chars));
}

int TDCMemoParser::ToChars(int line, int column) const {
    const TCustomMemoSource& model = memo_->Source();
    if (line < 0 || line >= model.GetLineCount()) return column;
    return model.LineDisplayToStored(line, column);
}

void TDCMemoParser::SelectPreviousWord(int length) {
    if (!memo_) return;
    TCustomMemoSource& model = memo_->Source();
    if (column_ > 0) {
        // The current column is 1-based and stands just after the word. In "abc ", column 4 with
        // length 3 selects offsets 0 to 3 and leaves column_ at 1, the word's first character.
        const int from = std::max(column_ - length - 1, 0);
        const int to = column_ - 1;
        model.ClearSelection();
        model.SetCaretPoint({ToDisplay(line_, to), line_});
        ++model.SelectionKeeping;
        model.SetSelection(stStreamSel, ToDisplay(line_, from), line_, ToDisplay(line_, to), line_);
        --model.SelectionKeeping;
        column_ -= length;
    } else if (line_ > 0) {
        // The word ended the previous line.
        const int previous = line_ - 1;
        // The stored line has no added blank, so its size is the offset where the word ends.
        const int size = static_cast<int>(model.LineStore().RawRef(previous).size());
        model.ClearSelection();
        model.SetCaretPoint({0, line_});
        ++model.SelectionKeeping;
        model.SetSelection(stStreamSel, ToDisplay(previous, std::max(0, size - length)), previous,
                           ToDisplay(previous, size), previous);
        --model.SelectionKeeping;
    }
}

void TDCMemoParser::ReplaceSelectedWord(const std::string& text) {
    if (!memo_) return;
    TCustomMemoSource& model = memo_->Source();
    const TRect sel = model.GetSelectionRect();
    // Measured in characters before the edit, since the conversion needs the old line text.
    const int width = model.HasSelection() ? ToChars(sel.Bottom, sel.Right) - ToChars(sel.Top, sel.Left) : 0;
    // Keeps the end limit on the same text: a 3-character word replaced by 5 characters moves
    // limitX_ from 20 to 22.
    if (limitSet_ && line_ == limitY_) limitX_ += static_cast<int>(text.size()) - width;
    {
        TMemoTransaction t(model, ckInsertAtCaret);
        // Groups deletion and insertion, so that one undo brings the old word back.
        model.BeginUndoGroup();
        if (model.HasSelection()) model.DeleteSelection();
        model.InsertText(text);
        model.EndUndoGroup();
    }
    // SelectPreviousWord left the column on the word's first character; adding the new length puts
    // it just after the replacement, so the new word is not read again.
    column_ += static_cast<int>(text.size());
    reload_ = true;
}

// Leaves the text alone and undoes the step back made by SelectPreviousWord: column 1 plus a
// 3-character word is column 4 again.
void TDCMemoParser::SkipSelectedWord() {
    if (!memo_) return;
    TCustomMemoSource& model = memo_->Source();
    if (!model.HasSelection()) return;
    const TRect sel = model.GetSelectionRect();
    column_ += ToChars(sel.Bottom, sel.Right) - ToChars(sel.Top, sel.Left);
}

// Scrolls by moving the caret to the selection's start, then its end, and finally back to where it
// was. SelectionKeeping is a counter and must be lowered as often as it is raised.
void TDCMemoParser::CentreSelection() {
    if (!memo_) return;
    TCustomMemoSource& model = memo_->Source();
    TMemoTransaction t(model, ckCaretMove);
    const TPoint caret = model.GetCaretPoint();
    const TRect sel = model.HasSelection() ? model.GetSelectionRect() : TRect{caret.X, caret.Y, caret.X, caret.Y};
    ++model.SelectionKeeping;
    model.SetCaretPoint({sel.Left, sel.Top});
    memo_->View().CenterCaretLine();
    memo_->View().MakeCaretVisible();
    model.SetCaretPoint({sel.Right, sel.Bottom});
    memo_->View().MakeCaretVisible();
    model.SetCaretPoint(caret);
    --model.SelectionKeeping;
    memo_->viewport()->update();
}

// Needs an attached control; GetSelectionStart checks for one first. Without a selection the caret
// stands in.
TPoint TDCMemoParser::SelectionStartChars() {
    TCustomMemoSource& model = memo_->Source();
    const TPoint p = model.HasSelection() ? TPoint{model.GetSelectionRect().Left, model.GetSelectionRect().Top}
                                          : model.GetCaretPoint();
    return {ToChars(p.Y, p.X), p.Y};
}

void TDCMemoParser::GetSelectionStart(int& x, int& y) {
    if (!memo_) return;
    const TPoint p = SelectionStartChars();
    x = p.X;
    y = p.Y;
}

// Without a selection both ends are the caret. The columns are character offsets, as SetPosition
// takes them.
void TDCMemoParser::GetSelectionBounds(int& x1, int& y1, int& x2, int& y2) {
    if (!memo_) return;
    TCustomMemoSource& model = memo_->Source();
    if (!model.HasSelection()) {
        const TPoint c = model.GetCaretPoint();
        x1 = x2 = ToChars(c.Y, c.X);
        y1 = y2 = c.Y;
        return;
    }
    const TRect r = model.GetSelectionRect();
    x1 = ToChars(r.Top, r.Left);
    y1 = r.Top;
    x2 = ToChars(r.Bottom, r.Right);
    y2 = r.Bottom;
}

// Covers the viewport, so the scroll bars and frame are left out.
QRect TDCMemoParser::GetEditorScreenRect() const {
    if (!memo_) return {};
    const QWidget* area = memo_->viewport();
    return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
}

// Works on display columns directly, without ToChars. The corners are the start and end of the
// selection, not a box around all its lines; one line height is added so that the last line is
// covered.
QRect TDCMemoParser::GetSelectionScreenRect() {
    if (!memo_) return {};
    TCustomMemoSource& model = memo_->Source();
    const TPoint c = model.GetCaretPoint();
    const TRect r = model.HasSelection() ? model.GetSelectionRect() : TRect{c.X, c.Y, c.X, c.Y};
    const TPixelPoint a = memo_->View().TextPosToPixel({r.Left, r.Top});
    const TPixelPoint b = memo_->View().TextPosToPixel({r.Right, r.Bottom});
    const QWidget* area = memo_->viewport();
    return QRect(area->mapToGlobal(QPoint(a.X, a.Y)), area->mapToGlobal(QPoint(b.X, b.Y + memo_->LineHeight())));
}

} // namespace editor
