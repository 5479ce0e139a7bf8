#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/action_list.h"
#include "app/start_up.h"
#include "app/ui/action_icons.h"
#include "app/ui/main_window.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"

namespace {

using app::TMainFormx;

class ActionTableWindow : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override { app::InstallStartUpHooks(); }
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
    }
};

// Every command on a toolbar shows an image, never its caption: its icon name is one the
// installed theme has, looked up as the window does.
TEST_F(ActionTableWindow, EveryToolbarButtonShowsAnImage) {
    for (const app::TActionDef& def : app::MainActionList()) {
        if (*def.icon) EXPECT_FALSE(app::ActionIcon(def.icon).isNull()) << def.name << ": " << def.icon;
    }
    TMainFormx window;
    window.show();
    for (const app::TMenuDef& bar : app::MainToolbarDefs()) {
        QToolBar* toolbar = window.Toolbar(bar.name);
        ASSERT_NE(toolbar, nullptr) << bar.name;
        for (const char* item : bar.items) {
            if (std::string_view(item) == "-") continue;
            const app::TActionDef* def = app::FindActionDef(item);
            ASSERT_NE(def, nullptr) << item;
            EXPECT_FALSE(app::ActionIcon(def->icon).isNull()) << bar.name << ": " << item << " has no image";
            QAction* action = window.Action(item);
            ASSERT_NE(action, nullptr) << item;
            auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
            ASSERT_NE(button, nullptr) << bar.name << ": " << item;
            EXPECT_FALSE(button->icon().isNull()) << bar.name << ": " << item << " shows its caption";
        }
    }
}

TEST_F(ActionTableWindow, TheMenuBarShowsTheNineMenusAndEveryKeyIsOneQtUnderstands) {
    TMainFormx window;
    QStringList menus;
    for (QAction* top : window.menuBar()->actions())
        if (top->menu()) menus << top->menu()->objectName();
    const QStringList expected = {"MainMenu_PLIK", "MainMenu_Plik_Projects", "MainMenu_Edycja", "MainMenu_Szukaj",
                                  "MainMenu_HTML", "MMNU_Pisownia", "MainMenu_Narzedzia", "MainMenu_Wyswietl",
                                  "MainMenu_Pomoc"};
    EXPECT_EQ(menus, expected);
    // The HTML menu's submenus are filled from the table.
    auto* html = window.findChild<QMenu*>("MainMenu_HTML");
    ASSERT_NE(html, nullptr);
    auto* headings = html->findChild<QMenu*>("MMNU_HTML_Naglowki");
    ASSERT_NE(headings, nullptr);
    EXPECT_EQ(headings->actions().size(), 6);
    for (const app::TActionDef& def : app::MainActionList()) {
        for (const char* key : {def.shortcut, def.shortcut2}) {
            if (!*key) continue;
            const QKeySequence keys(QString::fromUtf8(key), QKeySequence::PortableText);
            EXPECT_EQ(keys.count(), 1) << def.name << ": " << key;
            EXPECT_NE(keys[0].key(), Qt::Key_unknown) << def.name << ": " << key;
        }
    }
    // A command whose subsystem is not there is shown, but disabled.
    EXPECT_FALSE(window.Action("MainMenu_Narzedzia_Grafika")->isEnabled());
    EXPECT_FALSE(window.Action("ACT_ExpandAbbrev")->isEnabled());
}

} // namespace
