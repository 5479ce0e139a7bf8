// The editors' selections kept while the busy window disables the program's windows.
#include "tools/ui/busy_selection.h"

#include <QApplication>
#include <QPointer>

#include <vector>

#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "foundation/ui/progress_window.h"

namespace tools::ui {

namespace {

struct TKeptSelection {
    QPointer<editor::TCustomDCMemo> memo;
    const editor::TCustomMemoSource* model;
    editor::TSelectionType kind;
    editor::TRect rect;
};

// Every editor of the program with a selection, taken before its window is disabled. Giving
// back runs while the windows are still disabled, so nothing has changed the text meanwhile.
std::function<void()> TakeSelections() {
    std::vector<TKeptSelection> kept;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* memo = dynamic_cast<editor::TCustomDCMemo*>(w);
        if (!memo || !memo->isEnabled() || !memo->MemoSource() || !memo->MemoSource()->HasSelection()) continue;
        const editor::TCustomMemoSource& model = *memo->MemoSource();
        kept.push_back({memo, &model, model.SelectionType(), model.GetSelectionRect()});
    }
    if (kept.empty()) return {};
    return [kept = std::move(kept)] {
        for (const TKeptSelection& k : kept) {
            editor::TCustomMemoSource* model = k.memo ? k.memo->MemoSource() : nullptr;
            if (model != k.model || model->HasSelection()) continue;
            model->SetSelection(k.kind, k.rect.Left, k.rect.Top, k.rect.Right, k.rect.Bottom);
        }
    };
}

} // namespace

void InstallBusySelectionKeeper() { foundation::SetBusyKeeper(TakeSelections); }

} // namespace tools::ui
