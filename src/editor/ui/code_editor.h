// The program's editor control (TDcVorMemo): the editor control with matching-bracket
// highlighting on its own timer, the tag records of the script bridge, the fold regions
// of web documents and small reactions to the control's own hooks.
#pragma once

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <QTimer>

#include "editor/folding/folding_worker.h"
#include "editor/folding/web_folding.h"
#include "editor/ui/editor_widget.h"
#include "editor/view/bracket_match.h"

namespace editor {

// One tag record of the script bridge.
struct TTagRecord {
    std::string name;
    std::string full_tag;
    int start = 0;
    int end = 0;
    int unary = 0;
    int has_close = 0;
    std::string type;
    int close_self = 0;
};
using TTagFieldValue = std::variant<std::string, int>;

// Set while the main window is being created (the editors restore their view after
// resizes meanwhile), and once it is being destroyed (the bracket timer stops acting).
extern bool MainWindowCreating;
extern bool MainWindowDestroying;

class TDcVorMemo : public TDCMemo {
public:
    explicit TDcVorMemo(QWidget* parent = nullptr);
    ~TDcVorMemo() override;

    // ---- matching brackets
    // Recomputes the highlighted pair now.
    void UpdateBracketMatch();
    TPoint BracketStart() const { return bracketStart_; }
    TPoint BracketEnd() const { return bracketEnd_; }
    QTimer& BracketTimer() { return bracketTimer_; }
    // What the document list tells the control (none set: highlighting follows the stored
    // setting; the caret is never taken to be in script code).
    std::function<bool()> BracketHighlightOn;
    std::function<bool()> CaretInScript;
    // The colour palette panel, told the first 23 characters of every new selection.
    std::function<void(const std::string&)> OnPaletteSelection;

    // ---- tag records of the script bridge, kept per (document index, entry)
    std::function<int()> CurrentDocumentIndex;
    // field: "name", "full_tag", "start", "end", "unary", "has_close", "type", "close_self";
    // a record never written answers an empty text or 0.
    TTagFieldValue ReadTagRecord(std::string_view field, int entry) const;
    void WriteTagRecord(int entry, const TTagRecord& record);

    // ---- fold regions of web documents
    void RebuildCodeFolding() { RunFolding(TFoldMode::Rebuild); }
    void ToggleFoldAtCaret() { RunFolding(TFoldMode::Toggle); }
    void CollapseAllFolds() { RunFolding(TFoldMode::CollapseAll); }
    void ExpandAllFolds() { RunFolding(TFoldMode::ExpandAll); }
    void DisableCodeFolding();
    // Whether the regions are kept up to date after edits (on after the first rebuild).
    bool WebFoldingActive() const { return webFolding_; }
    // The scheme name the regions are found by (none set: the model's scheme's name).
    std::function<std::string()> SchemeName;
    static constexpr int kWebFoldingDelay = 1000;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void AdjustPaintInput(TMemoPaintInput& in) override;

private:
    bool HighlightOn() const;
    void StateChanged(TMemoStates states);
    void BracketTick();
    void RepaintCell(TPoint point);
    void ClearPair();
    void RunFolding(TFoldMode mode);
    void FoldAfterEdit();
    bool LargeWebPage();
    TFoldingWorker& Worker();
    void FoldingFound();
    std::string CurrentSchemeName() const;

    TPoint bracketStart_{-1, -1};
    TPoint bracketEnd_{-1, -1};
    QTimer bracketTimer_;
    int changeCounter_ = 0;
    int lastSeenCounter_ = 0;
    bool matching_ = false;
    TPoint savedView_{-1, -1};  // (LeftCol, TopLine) before a resize
    std::map<std::pair<int, int>, TTagRecord> tagRecords_;
    bool webFolding_ = false;
    QTimer webFoldingTimer_;
    std::unique_ptr<TFoldingWorker> foldingWorker_;
    bool foldAgain_ = false;  // the page changed while the worker searched
};

} // namespace editor
