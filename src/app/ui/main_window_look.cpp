// The look of the main window (TMainFormx): its start-up look, the built-in toolbar images of both
// looks, and the command that switches the whole program between them.
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "app/action_list.h"
#include "app/ui/whole_look.h"
#include "foundation/settings_store.h"
#include "foundation/theme_colors.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/image_lists.h"
#include "foundation/ui/theme.h"

namespace app {

namespace {
constexpr const char* kLookAction = "ACT_DarkMode";
} // namespace

void TMainFormx::InstallLookHandlers() {
    if (!Action(kLookAction)) {
        auto* action = new QAction(Q("Ciemny wygląd"), this);
        action->setObjectName(kLookAction);
        action->setStatusTip(Q("Przełącz program między jasnym i ciemnym wyglądem"));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this] { RunAction(kLookAction); });
        addAction(action);
        actions_[kLookAction] = action;
    }
    handlers_[kLookAction] = [this] { SwitchWholeLook(*this, Action(kLookAction)->isChecked()); };
}

void TMainFormx::ApplyStartLook() {
    QAction* lookAction = Action(kLookAction);
    if (QMenu* view = findChild<QMenu*>("MainMenu_Wyswietl"); view && lookAction) {
        QAction* before = Action("ACT_ModeSelector");
        if (before && view->actions().contains(before))
            view->insertAction(before, lookAction);
        else
            view->addAction(lookAction);
    }
    foundation::LoadThemeOptions();
    // The scheme registry reads the look from the store: it must find the same one.
    if (!foundation::SettingValueExists("Editor", "isDarkMode")) foundation::SaveThemeOptions();
    foundation::InitUiFont();

    // The built-in images in the table's order, light and dark; the toolbars show them.
    // One refresh of the views per list at the end: each change of a list looks through
    // every widget of the program for the views showing it.
    foundation::TLookImageLists& lists = foundation::LookImageLists();
    const auto builtIn = {&lists.IMG_OtherForms_24x24, &lists.IMG_OtherForms_Dark_24x24, &lists.IMG_MiniTLBLight_16,
                          &lists.IMG_MiniTLBDark_16};
    for (foundation::TImageList* list : builtIn) {
        list->BeginUpdate();
        list->Clear();
    }
    int index = 0;
    for (const TActionDef& def : MainActionList()) {
        QAction* action = Action(def.name);
        if (!action || action->icon().isNull()) continue;
        foundation::AddBuiltInImage(action->icon());
        action->setProperty("imageIndex", index++);
    }
    for (foundation::TImageList* list : builtIn) list->EndUpdate();
    for (const auto& [name, toolbar] : toolbars_) foundation::ShowImageList(toolbar, &lists.IMG_OtherForms_24x24);
    foundation::ApplyIconSets(true);

    if (lookAction) lookAction->setChecked(foundation::isDarkMode);
    ApplyWholeLook(*this);
}

} // namespace app
