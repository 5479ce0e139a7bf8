// Caret and coordinate mapping of a view (pixel <-> display row and column <-> text line and
// column), keeping the caret in view, the vertical-move hook, and the control's own
// editing commands that the key bindings call.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/view/scrolling.h"

namespace editor {

class TCaretView : public TScrollView {
public:
    // Client point of the top-left corner of the character at a text position.
    TPixelPoint TextPosToPixel(TPoint position);
    // Text position at a client point; with limit the line stays within the text unless
    // the model allows positions beyond its end. Left of the text the column is negative.
    TPoint PixelToTextPos(int x, int y, bool limit);
    TPixelPoint CaretPixelPos() { return TextPosToPixel(Source().GetCaretPoint()); }
    void MakeCaretVisible();
    void MakePosVisible(TPoint position);
    void CenterCaretLine();
    // Centres the caret line when its row is off the page, else makes the caret visible.
    void ShowCaretLine();
    // The caret as it should be shown now, and the one last handed to the host.
    TCaretShape ComputeCaret();
    const TCaretShape& Caret() const { return caret_; }
    bool UpdateCaret();

    // ---- commands of the control
    void CaretUp();
    void CaretDown();
    void CaretLeft();
    void CaretRight();
    void CaretLineStart();
    void CaretLineEnd();
    void CaretPageTop();
    void CaretPageBottom();
    void PageUp();
    void PageDown();
    void ScrollUp() { ScrollVert(-1); }
    void ScrollDown() { ScrollVert(1); }
    void ScrollUpKeepCaret();
    void ScrollDownKeepCaret();
    void SelectLeft();
    void SelectUp();
    void SelectDown();
    void SelectLineStart();
    void SelectLineEnd();
    void SelectPageUp();
    void SelectPageDown();
    void SelectPageTop();
    void SelectPageBottom();
    void BlockSelectPageUp();
    void BlockSelectPageDown();
    void BlockSelectPageTop();
    void BlockSelectPageBottom();
    void MoveLineUp();
    void MoveLineDown();
    void DeleteSelection();
    void CancelMouseSelection();
    void GoToLineDialog();
    void InsertCodeTemplate();
    // Inserts entry `index` of the template list last offered through OnShowTemplateList.
    void InsertTemplateFromList(int index);

    // The number input of GoToLineDialog: caption, prompt, in/out value; true on OK.
    std::function<bool(const std::string& caption, const std::string& prompt, int& value)> OnNumberInput;
    // Offers matching templates below the caret row; the widget answers with
    // InsertTemplateFromList.
    std::function<void(const std::vector<TemplateEntry>& entries, TPixelPoint where)> OnShowTemplateList;
    std::function<void(TStrings& lines)> OnTemplateInsert;
    std::function<void()> OnHideHint;
    // Set by the mouse handling while a mouse selection or drag runs.
    bool MouseSelectionActive = false;

protected:
    void PlaceCaret() override;
    void AfterWrap(bool inWrap) override;
    // The caret moved: current-line rows repainted, caret into view and placed.
    void CaretMoved();
    std::function<void(TCustomMemoSource&, int&, int&)> MakeVerticalMoveHook();
    void EndVerticalSeries() { seriesActive_ = false; }
    int CaretRow() { return TextToDisplay(Source().GetCaretPoint()).Row; }

private:
    enum class TPending { None, Absolute, Rows };
    void VerticalMove(TCustomMemoSource& model, int& lineDelta, int& columnDelta);
    void MoveByRows(TCustomMemoSource& model, int rows, int& lineDelta, int& columnDelta);
    // Runs a caret move through the model (optionally extending a selection of kind)
    // with the deltas replaced by an absolute target or a number of display rows.
    void MoveCaretTo(TPoint target, TSelectionType selectKind);
    void MoveCaretRows(int rows, TSelectionType selectKind);
    int ColumnAtPixel(const TRowSegment& seg, int x, int leftCol, bool wholeOnly);
    int RowEndColumn(const TRowSegment& seg) const;
    TPoint LineStartTarget();
    TPoint LineEndTarget();
    TPoint LeftTarget(bool& own);
    TPoint RightTarget(bool& own);
    int PageRows(bool down);
    void PageMove(bool down, TSelectionType selectKind);
    void KeepCaretInView();
    bool SelectWordBeforeCaret();
    void InsertTemplate(int templateIndex);

    TCaretShape caret_;
    // A series of vertical moves: the pixel x and LeftCol where it began, and the line the
    // last move reached (another line means the caret was moved otherwise).
    bool seriesActive_ = false;
    int seriesX_ = 0;
    int seriesLeftCol_ = 0;
    int seriesLine_ = -1;
    // Set only while MoveCaretTo/MoveCaretRows run the model's move: the next hook call
    // takes these deltas instead of the model's.
    TPending pending_ = TPending::None;
    TPoint pendingDelta_;
    int pendingRows_ = 0;
    int highlightRow_ = -1;
    std::vector<TemplateEntry> templateList_;
};

} // namespace editor
