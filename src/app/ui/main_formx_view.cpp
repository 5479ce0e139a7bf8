// The View menu's commands: full screen and moving between documents.
#include "app/ui/main_formx.h"
#include "app/ui/main_formx_shared.h"

#include <QAction>
#include <QDockWidget>
#include <QToolBar>

namespace app {

void TMainFormx::InstallViewHandlers() {
    handlers_["MMNU_View_FullScreen"] = [this] {
        if (Action("MMNU_View_FullScreen")->isChecked())
            EnterFullScreen();
        else
            LeaveFullScreen();
    };
    handlers_["BTN_First"] = [] { if (Docs().GetCount() > 0) Docs().SelectDocument(0); };
    handlers_["BTN_Last"] = [] { if (Docs().GetCount() > 0) Docs().SelectDocument(Docs().GetCount() - 1); };
    handlers_["MainMenu_Wyswietl_Nastepny"] = [this] { SelectRelative(1); };
    handlers_["MainMenu_Wyswietl_Poprzedni"] = [this] { SelectRelative(-1); };
}

void TMainFormx::SelectRelative(int step) {
    const int count = Docs().GetCount();
    if (count < 2) return;
    const int current = std::max(Docs().GetActiveIndex(), 0);
    Docs().SelectDocument((current + step + count) % count);
}

bool TMainFormx::IsFullScreenView() const {
    return Action("MMNU_View_FullScreen")->isChecked();
}

void TMainFormx::EnterFullScreen() {
    if (!hiddenByFullScreen_.empty()) return;
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        if (!bar->isHidden()) hiddenByFullScreen_.push_back(bar);
    }
    for (QDockWidget* dock : findChildren<QDockWidget*>()) {
        if (!dock->isHidden()) hiddenByFullScreen_.push_back(dock);
    }
    for (QWidget* w : hiddenByFullScreen_) w->hide();
    Action("MMNU_View_FullScreen")->setChecked(true);
}

void TMainFormx::LeaveFullScreen() {
    for (QWidget* w : hiddenByFullScreen_) w->show();
    hiddenByFullScreen_.clear();
    Action("MMNU_View_FullScreen")->setChecked(false);
}

} // namespace app
