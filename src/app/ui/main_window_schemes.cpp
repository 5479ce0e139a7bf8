// The scheme submenu (TMainFormx): the colouring schemes listed by the scheme registry each time
// the menu opens; choosing one colours the current document with it at once.
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMenu>

#include "app/action_list.h"
#include "app/interface_language.h"
#include "foundation/theme_colors.h"
#include "language/parsers.h"

namespace app {

namespace {

// Keeps one submenu whose contents are thrown away and rebuilt from the parser registry at every
// opening, for the scheme of the active document. The menu is created empty and tied to the
// command action of this name, whose enabled state it copies. Its aboutToShow signal starts the
// rebuild, and a click on a leaf item hands its tag and scheme name to the click method, which
// stores the choice in the document and repaints the editors.
constexpr const char* kHolder = "PMNU_SyntaxScript";

documents::TFileObject* ActiveDocument() { return Docs().GetDocument(Docs().GetActiveIndex()); }

} // namespace

void TMainFormx::InstallSchemeMenu() {
    const TActionDef* def = FindActionDef(kHolder);
    SyntaxScripts_SubMenus = new QMenu(TrText("TMainFormx", def ? def->caption : "Schemat kolorowania"), this);
    SyntaxScripts_SubMenus->setObjectName("SyntaxScripts_SubMenus");
    connect(SyntaxScripts_SubMenus, &QMenu::aboutToShow, this, [this] { SyntaxScripts_SubMenusPopup(); });
    submenus_[kHolder] = SyntaxScripts_SubMenus;
    if (QAction* holder = Action(kHolder)) {
        // The holder carries the submenu's state; run as a command it opens the submenu.
        QAction* item = SyntaxScripts_SubMenus->menuAction();
        item->setStatusTip(holder->statusTip());
        // Runs on every change of the holder, not only of its enabled state. With item as the
        // context object, the connection ends when the item is deleted.
        connect(holder, &QAction::changed, item, [holder, item] { item->setEnabled(holder->isEnabled()); });
        handlers_[kHolder] = [this] {
            if (ActiveDocument()) SyntaxScripts_SubMenus->popup(QCursor::pos());
        };
    }
}

void TMainFormx::SyntaxScripts_SubMenusPopup() {
    QMenu* menu = SyntaxScripts_SubMenus;
    for (QAction* action : menu->actions()) {
        menu->removeAction(action);
        // The item of a nested group belongs to that group's menu and goes with it below, so only
        // plain items are deleted here.
        if (!action->menu()) action->deleteLater();
    }
    // Direct children are enough: deeper groups are children of these and are deleted along with
    // them.
    for (QMenu* group : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) group->deleteLater();
    for (QActionGroup* group : menu->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly))
        group->deleteLater();
    const documents::TFileObject* doc = ActiveDocument();
    std::vector<language::TSchemeMenuItem> items;
    try {
        items = language::Parsers().BuildSchemeMenu(doc ? doc->GetSchemeName() : documents::AnsiString());
    } catch (const std::exception&) {
        // The old items are already gone, so after a failure the menu stays empty until the next
        // opening.
        return;
    }
    auto* radio = new QActionGroup(menu);
    radio->setExclusive(true);
    // A std::function, because the lambda calls itself for nested items. It captures by reference,
    // which holds since it is used only within this call.
    std::function<void(QMenu*, const language::TSchemeMenuItem&)> add = [&](QMenu* into,
                                                                           const language::TSchemeMenuItem& item) {
        if (item.Separator) {
            into->addSeparator()->setObjectName(QString::fromStdString(item.Name));
            return;
        }
        const QString caption = platform::AnsiToQString(item.Caption);
        if (!item.Items.empty()) {
            QMenu* group = into->addMenu(caption);
            group->setObjectName(platform::AnsiToQString(item.Name));
            group->menuAction()->setStatusTip(platform::AnsiToQString(item.Hint));
            for (const language::TSchemeMenuItem& sub : item.Items) add(group, sub);
            return;
        }
        QAction* action = into->addAction(caption);
        action->setObjectName(platform::AnsiToQString(item.Name));
        action->setStatusTip(platform::AnsiToQString(item.Hint));
        action->setData(item.Tag);
        action->setCheckable(true);
        action->setChecked(item.Checked);
        // One exclusive group serves the whole tree, so items in different submenus also uncheck
        // one another.
        if (item.RadioGroup == 1) radio->addAction(action);
        // The Alt keys work while the menu is open: elsewhere Alt and a digit stay the
        // editor's bookmark keys.
        if (item.ShortCutKey != 0) {
            // A key of '1' becomes Alt+1; zero means no shortcut.
            action->setShortcut(QKeySequence(QString("Alt+") + QChar::fromLatin1(item.ShortCutKey)));
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        // Tag and name are copied because items is local and gone by the time of a click.
        const int tag = item.Tag;
        const std::string scheme = item.SchemeName;
        connect(action, &QAction::triggered, this, [this, tag, scheme] { PMNU_SyntaxScripts_ScriptClick(tag, scheme); });
    };
    for (const language::TSchemeMenuItem& item : items) add(menu, item);
}

void TMainFormx::PMNU_SyntaxScripts_ScriptClick(int tag, const std::string& schemeName) {
    documents::TFileObject* doc = ActiveDocument();
    if (!doc || !doc->MemoSource) return;
    // Tag -1 clears the document's own scheme name. Otherwise the dark look adds a suffix: "X" is
    // stored as "X - dark".
    if (tag == -1)
        doc->SetSchemeName({});
    else
        doc->SetSchemeName(foundation::isDarkMode ? schemeName + " - dark" : schemeName);
    RepaintEditors();
    UpdateStatusBar();
}

} // namespace app
