// Re-applying the main window's texts after a language change (TMainFormx).
#include "app/ui/main_window_language.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QToolBar>

#include "app/action_list.h"
#include "app/interface_language.h"
#include "app/ui/main_window.h"

namespace app {

namespace {

// Rewrites the texts of existing actions, menus and toolbars in place: each object is looked up by
// the name in its definition table, and that table's caption or hint is translated again. An event
// filter on the window runs the same routine on every LanguageChange event.
constexpr const char* kContext = "TMainFormx";

class LanguageFollower : public QObject {
public:
    explicit LanguageFollower(TMainFormx& window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::LanguageChange) RetranslateMainWindow(window_);
        // The event is only observed: the base filter returns false, so the window still handles
        // it itself.
        return QObject::eventFilter(watched, event);
    }

private:
    TMainFormx& window_;
};

} // namespace

void RetranslateMainWindow(TMainFormx& window) {
    for (const TActionDef& def : MainActionList()) {
        QAction* action = window.Action(def.name);
        if (!action) continue;
        action->setText(TrText(kContext, def.caption));
        action->setStatusTip(TrText(kContext, def.hint));
        action->setToolTip(TrText(kContext, def.hint));
    }
    for (const TMenuDef& def : MainMenuBarDefs()) {
        if (auto* menu = window.findChild<QMenu*>(def.name)) menu->setTitle(TrText(kContext, def.caption));
    }
    for (const TMenuDef& def : MainToolbarDefs()) {
        if (QToolBar* bar = window.Toolbar(def.name)) bar->setWindowTitle(TrText(kContext, def.caption));
    }
    if (auto* toolbars = window.findChild<QMenu*>("PMNU_Toolbars")) toolbars->setTitle(TrText(kContext, "Paski narzędzi"));
    window.RefreshDocumentNames();
}

void FollowLanguageChanges(TMainFormx& window) {
    // The window is the filter's parent and deletes it. A second call would add a second filter
    // and retranslate twice per change.
    window.installEventFilter(new LanguageFollower(window));
}

} // namespace app
