// The open-document menus (TMainFormx): the pages being edited (also the tab menu, with commands
// for the tab it was opened on) and the documents of other types.
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QTimer>

#include "app/open_document_menus.h"
#include "app/ui/remote_commands.h"
#include "foundation/remote_url.h"

namespace app {

namespace {

// The close commands that follow the tab the menu was opened on.
constexpr const char* kTabActions[] = {"MainMenu_Plik_Zamknij_WszystkieProczTego", "ACT_CloseAllDocsAtRight",
                                       "ACT_CloseAllDocsAtLeft"};

// Inserts one action per document ahead of before; a null before appends, as insertAction does.
// The object name joins prefix and document index, so "Pop_All_Open_" with index 3 gives
// "Pop_All_Open_3".
void AddDocumentItems(QMenu* menu, QAction* before, const std::vector<TOpenDocumentItem>& items, const char* prefix,
                      QObject* owner) {
    for (const TOpenDocumentItem& doc : items) {
        auto* action = new QAction(platform::PlainCaption(PathToQ(doc.caption)), menu);
        action->setObjectName(QString("%1%2").arg(prefix).arg(doc.index));
        action->setData(doc.index);
        action->setToolTip(PathToQ(doc.hint));
        action->setStatusTip(PathToQ(doc.hint));
        // A modified document gets the save icon even when it is remote; the server icon shows
        // only on unmodified remote ones.
        if (doc.modified)
            action->setIcon(QIcon::fromTheme("document-save"));
        else if (doc.remote)
            action->setIcon(QIcon::fromTheme("network-server"));
        action->setCheckable(true);
        action->setChecked(doc.current);
        // This mark is how RemoveGenerated tells these items from the menu's fixed ones.
        action->setProperty("generated", true);
        // The index is copied at build time, so it fits the document list as it was then; both
        // menus rebuild their items on each opening.
        const int index = doc.index;
        QObject::connect(action, &QAction::triggered, owner, [index] { Docs().SelectDocument(index); });
        menu->insertAction(before, action);
    }
}

// Takes out the items of the last opening. actions() returns a copy of the list, so removing while
// looping is fine, and an item without the property reads as false and stays.
void RemoveGenerated(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->property("generated").toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
}

} // namespace

// The tab index has to be stored before the menu is shown, because the aboutToShow handler reads
// it. An index outside the document list counts as no tab.
QMenu* TMainFormx::OpenDocumentsMenu(int tabIndex) {
    tabMenuIndex_ = tabIndex;
    return submenus_["Pop_All_Open"];
}

// Builds the fixed skeleton once; whatever depends on the documents is filled in by the
// aboutToShow handlers. The named actions are used without a null check, so they must be
// registered before this runs.
void TMainFormx::InstallOpenDocumentMenus() {
    auto* menu = new QMenu(Q("Otwarte dokumenty"), this);
    menu->setObjectName("Pop_All_Open");
    auto* closeDoc = new QMenu(Q("Zamknij ten dokument"), menu);
    closeDoc->setObjectName("Pop_All_Open_CloseDoc");
    // Qt gives a submenu's own item no click: its first command closes the tab's document.
    QAction* closeThis = closeDoc->addAction(Q("Zamknij ten dokument"));
    closeThis->setObjectName("Pop_All_Open_CloseDocItem");
    connect(closeThis, &QAction::triggered, this, [this, closeDoc] {
        // The tab travels in the data of the submenu's own item, written there by the aboutToShow
        // handler of the outer menu.
        const int index = closeDoc->menuAction()->data().toInt();
        try {
            Docs().CloseDocument(index, false);
        } catch (...) {
        }
        // Reached even when closing threw, so the editors show whichever document is active
        // afterwards.
        ShowDocument(Docs().GetActiveIndex());
    });
    closeDoc->addSeparator();
    closeDoc->addAction(Action("MainMenu_Plik_Zamknij_Wszystkie"));
    for (const char* name : kTabActions) closeDoc->addAction(Action(name));
    connect(closeDoc, &QMenu::aboutToShow, this, [this] {
        // All three commands act on other documents, so with a single one open they are disabled.
        for (const char* name : kTabActions) Action(name)->setEnabled(HasHandler(name) && Docs().GetCount() > 1);
    });
    menu->addMenu(closeDoc);
    menu->addAction(Action("MMNU_Zachowaj"));
    menu->addAction(Action("MMNU_Plik_New"));
    // Publishing the tab's document; the submenu's first command does it (Qt gives the
    // submenu's own item no click), the whole set follows.
    auto* publish = new QMenu(Q("Publikuj bieżący w sieci"), menu);
    publish->setObjectName("Pop_All_Publish");
    QAction* publishThis = publish->addAction(Q("Publikuj bieżący w sieci"));
    publishThis->setObjectName("Pop_All_PublishItem");
    publishThis->setStatusTip(Q("Publikuj bieżący dokument w sieci"));
    connect(publishThis, &QAction::triggered, this, [publish] {
        const int index = publish->menuAction()->data().toInt();
        // The stored index is negative when no document was active as the menu opened, and it is
        // checked against the current count again before use.
        if (index < 0 || index >= Docs().GetCount()) return;
        try {
            // Saving a server's document is what publishes it.
            if (foundation::IsRemotePath(Docs().GetFileName(index))) {
                // An unmodified server document needs nothing; a local one goes to the publish
                // hook, if one is set.
                if (Docs().IsModified(index)) Docs().SaveDocument(index);
            } else if (RemoteCommands().publishDocumentAt) {
                RemoteCommands().publishDocumentAt(index);
            }
        } catch (...) {
        }
    });
    publish->addSeparator();
    publish->addAction(Action("ACT_PublishOpenDocuments"));
    menu->addMenu(publish);
    // Pages are inserted before listEnd, so they stay between these two separators on each
    // rebuild.
    QAction* listStart = menu->addSeparator();
    listStart->setObjectName("TBSeparatorItem36");
    QAction* listEnd = menu->addSeparator();
    listEnd->setObjectName("TBSeparatorItem137");
    QAction* othersSeparator = menu->addSeparator();
    othersSeparator->setObjectName("TBSeparatorItem37");
    auto* others = new QMenu(Q("Dokumenty innych typów"), menu);
    others->setObjectName("Pop_AllOther_Open");
    menu->addMenu(others);
    menu->addSeparator();
    menu->addAction(Action("ACT_OpenDocsList"));
    menu->addAction(Action("ACT_SaveDocsList"));

    connect(others, &QMenu::aboutToShow, this, [this, others] {
        // clear deletes the actions this menu owns, so the generated mark is not needed here.
        others->clear();
        AddDocumentItems(others, nullptr, OpenDocumentItems(Docs(), true), "Pop_AllOther_Open_", this);
    });
    connect(menu, &QMenu::aboutToShow, this, [this, menu, closeDoc, publish, listStart, listEnd, others, othersSeparator] {
        RemoveGenerated(menu);
        const int tab = tabMenuIndex_;
        // With 3 documents open, tab 2 counts as a tab, while 3 and -1 fall back to the active
        // document and hide the close submenu.
        const bool onTab = tab >= 0 && tab < Docs().GetCount();
        // Opened on a tab: that document; from the menu bar: the current one.
        const int published = onTab ? tab : Docs().GetActiveIndex();
        publish->menuAction()->setData(published);
        // Without a publish hook the whole submenu is hidden, for server documents too.
        publish->menuAction()->setVisible(static_cast<bool>(RemoteCommands().publishDocumentAt));
        publish->menuAction()->setEnabled(published >= 0);
        publish->menuAction()->setStatusTip(Q("Publikuj bieżący dokument w sieci"));
        closeDoc->menuAction()->setVisible(onTab);
        if (onTab) {
            closeDoc->menuAction()->setData(tab);
            closeDoc->menuAction()->setStatusTip(Q("Zamknięcie dokumentu: ") + PathToQ(Docs().GetDisplayName(tab)));
            // The shared actions carry the clicked tab only while this menu is in use; the
            // aboutToHide handler takes it off again.
            for (const char* name : kTabActions) Action(name)->setProperty("tabIndex", tab);
        }
        const auto pages = OpenDocumentItems(Docs(), false);
        AddDocumentItems(menu, listEnd, pages, "Pop_All_Open_", this);
        listStart->setVisible(!pages.empty());
        const bool haveOthers = !OpenDocumentItems(Docs(), true).empty();
        others->menuAction()->setVisible(haveOthers);
        othersSeparator->setVisible(haveOthers);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
        // After the chosen command has run (it is triggered after the menu hides).
        QTimer::singleShot(0, this, [this] {
            // Back to no tab, so a later opening from the menu bar does not reuse this one.
            tabMenuIndex_ = -1;
            // Setting an invalid QVariant removes the dynamic property altogether.
            for (const char* name : kTabActions) Action(name)->setProperty("tabIndex", QVariant());
        });
    });
    submenus_["Pop_All_Open"] = menu;
}

} // namespace app
