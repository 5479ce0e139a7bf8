/*
 * Keeps one preview window in step with the explorer's checkable item and its current row. The
 * hooks make the window at the first need, show it and hand it the current path. The window's
 * callbacks work the other way: closing unchecks the item, and stepping moves the selection in the
 * list.
 */
#include "program/quick_preview_plugin.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

#include "app/preview/quick_preview_window.h"
#include "app/ui/explorer_panel.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"

namespace app::program {

namespace {

// The QPointer turns null when the window is deleted, also by its parent, so the next show makes a
// new one.
QPointer<TQuick_PrevDlg>& QuickPreviewWindowRef() {
    static QPointer<TQuick_PrevDlg> window;
    return window;
}

void ShowQuickPreview(TMainFormx& owner) {
    TExplorer_Frame* frame = ExplorerFrame();
    if (!frame || !frame->QuickPreviewItem()->isChecked()) return;
    // With this option on, nothing is shown or updated while a code editor has the keyboard focus.
    if (foundation::Auto_hide_quick_prev && dynamic_cast<editor::TDcVorMemo*>(QApplication::focusWidget())) return;
    if (!QuickPreviewWindowRef()) {
        auto* window = new TQuick_PrevDlg(&owner);
        window->Closed = [] {
            if (TExplorer_Frame* f = ExplorerFrame()) f->QuickPreviewItem()->setChecked(false);
            foundation::WriteSettingBool("View_Main", "Quick_preview", false);
        };
        window->Step = [](bool forward) {
            TExplorer_Frame* f = ExplorerFrame();
            if (!f) return;
            const int row = NextPreviewableRow(f->ListEntries(), f->CurrentRow(), forward);
            // A negative row leaves the selection as it is.
            if (row >= 0) f->SelectOnlyRow(row);  // the new selection reaches the window
        };
        QuickPreviewWindowRef() = window;
    }
    if (QuickPreviewWindowRef()->isHidden()) QuickPreviewWindowRef()->show();
    QuickPreviewWindowRef()->ShowFile(frame->CurrentPreviewPath());
}

} // namespace

TQuick_PrevDlg* QuickPreviewWindow() { return QuickPreviewWindowRef(); }

void InstallQuickPreviewPlugin(TMainFormx& window) {
    TQuickPreviewHooks hooks;
    hooks.toggled = [&window](bool on) {
        if (on) ShowQuickPreview(window);
        else if (QuickPreviewWindowRef()) QuickPreviewWindowRef()->close();
    };
    hooks.show = [&window] { ShowQuickPreview(window); };
    SetQuickPreviewHooks(std::move(hooks));
}

void UninstallQuickPreviewPlugin() {
    SetQuickPreviewHooks({});
    if (QuickPreviewWindowRef()) {
        // Emptied before the delete, so that removing the window cannot uncheck the item or store
        // false as a normal close does.
        QuickPreviewWindowRef()->Closed = {};
        delete QuickPreviewWindowRef().data();
    }
}

} // namespace app::program
