// The view object of one editor control: binds to a text model as its notifier, keeps
// its own caret, scroll position and wrap rows, reacts to every change of the model, and
// answers the renderer's questions. The widget feeds settings, size and focus in.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/view/caret_mapping.h"

namespace editor {

class TMemoView;

// One model's remembered view position.
struct TStoredPosition {
    const TCustomMemoSource* Source = nullptr;
    int TopLine = 0;
    int LeftCol = 0;
    TPoint Caret;
};

// The positions a view had on each model it showed. An entry goes when its model is
// destroyed, so a new model at a reused address never gets another document's view.
// Invariant: entries_ is sorted by Source and holds at most one entry per model; every
// entry has one watch registered with its model.
class TMemoPostionStore {
public:
    TMemoPostionStore() = default;
    ~TMemoPostionStore();
    TMemoPostionStore(const TMemoPostionStore&) = delete;
    TMemoPostionStore& operator=(const TMemoPostionStore&) = delete;
    void SavePosition(TMemoView& view);
    // True when an entry for the view's model existed and was applied.
    bool RestorePosition(TMemoView& view);
    const TStoredPosition* Find(const TCustomMemoSource* source) const;
    void Forget(const TCustomMemoSource* source);
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    // Tells the store when a model with an entry goes away.
    class TFreeWatch : public TMemoNotifier {
    public:
        TFreeWatch(TMemoPostionStore& store, TCustomMemoSource& model) : store_(store), model_(&model) {}
        void SourceChanged(TCustomMemoSource&, int, int) override {}
        void SourceFreed(TCustomMemoSource& source) override;
        TCustomMemoSource* Model() const { return model_; }
        void Detach() { model_ = nullptr; }

    private:
        TMemoPostionStore& store_;
        TCustomMemoSource* model_;
    };
    std::vector<TStoredPosition> entries_;
    std::vector<std::unique_ptr<TFreeWatch>> watches_;
};

// Selected display columns of one row: [From, To) in row cells (indent included);
// PastEnd when the selection goes on beyond the end of the line's text.
struct TRowSelection {
    int From = 0;
    int To = 0;
    bool PastEnd = false;
    bool Empty() const { return From >= To && !PastEnd; }
    bool operator==(const TRowSelection&) const = default;
};

class TMemoView : public TCaretView, public TMemoNotifier {
public:
    TMemoView();
    ~TMemoView() override;

    // Binds the view to a model (nullptr: back to the internal model).
    void SetSource(TCustomMemoSource* source);
    void SetSettings(const TViewSettings& settings);
    void SetClientSize(int width, int height);
    void SetFocused(bool focused);

    void SourceChanged(TCustomMemoSource& source, int firstLine, int lastLine) override;
    void SourceFreed(TCustomMemoSource& source) override;

    // Text access on the effective model.
    std::string GetText() const;
    void SetText(std::string_view text);
    std::string GetSelText() const;
    int GetSelLength() const { return static_cast<int>(GetSelText().size()); }
    // Replaces the selection in one undoable change (kind 38).
    void SetSelText(const std::string& text);
    TPoint GetCaretPos() const { return Source().GetCaretPoint(); }
    void SetCaretPos(TPoint position) { Source().SetCaretPos(position.X, position.Y); }
    // The caret this view last showed (follows edits made through other views).
    TPoint RememberedCaret() const;

    // For the renderer: the first row touching client y, and a row's selected cells.
    int RowAtY(int y) const;
    TRowSelection RowSelection(const TRowSegment& segment) const;

    TMemoPostionStore& PositionStore() { return positionStore_; }
    // The effective model of the view that last got the focus.
    static TCustomMemoSource* CurrentMemoSource() { return currentSource_; }

    std::function<void(TMemoStates states)> OnStateChange;
    std::function<void()> OnSelectionChange;
    std::function<void()> OnChange;
    // Reports a failure while reacting to a change ("Error, please restart the app").
    std::function<void(const std::string& message)> OnError;
    // Around a change of WordWrap or of the wrap width by a resize.
    std::function<void()> OnBeforeWrap;
    std::function<void()> OnAfterWrap;

private:
    friend class TMemoPostionStore;
    void Leave(TCustomMemoSource& model);
    void Enter(TCustomMemoSource& model, bool notify);
    void RememberCaret();
    void ApplyBlockRestriction();
    void MakeFoundVisible(const TRect& found);
    // Repaints a line from a display column to the right edge (an edit inside the line
    // leaves what stands left of it as it was); false when it cannot tell and did nothing.
    bool InvalidateLineFrom(int line, int column);
    void ReactToChange(TCustomMemoSource& model, TMemoStates states, int first, int last, bool active,
                       bool singleLine, bool rowsChanged, bool repainted, int oldTop, int oldLeft);

    // Lays out the rows anew from the top (a page shown, the wrap or its width changed), with
    // the vertical bar shown first where the text surely needs it.
    void LayOutAllRows();
    // Rows the model's text needs at the least at the present width, counted until they
    // pass the page (folded lines counted too: a wrong guess costs a second layout only).
    long long RowsAtLeast() const;

    int sourceLock_ = 0;
    TPosition* remembered_ = nullptr;  // tracked by the effective model, which owns it
    TMemoPostionStore positionStore_;
    bool blockRestricted_ = false;
    TBlockOption savedBlockOption_ = bkBoth;
    static inline TCustomMemoSource* currentSource_ = nullptr;
};

} // namespace editor
