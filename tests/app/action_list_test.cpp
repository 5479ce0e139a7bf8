#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/action_list.h"
#include "app/command_states.h"
#include "app/shortcut_store.h"
#include "common/isolated_env.h"
#include "foundation/settings_store.h"

namespace {

using app::TEditingState;

TEST(ActionList, NamesAreUniqueAndEveryEntryIsComplete) {
    std::set<std::string> names;
    std::set<std::string> keys;
    for (const auto& def : app::MainActionList()) {
        EXPECT_TRUE(names.insert(def.name).second) << "twice: " << def.name;
        EXPECT_NE(std::string(def.caption), "") << def.name;
        EXPECT_NE(std::string(def.category), "") << def.name;
        for (const char* key : {def.shortcut, def.shortcut2}) {
            if (*key) {
                EXPECT_TRUE(keys.insert(key).second) << "shortcut used twice: " << key << " (" << def.name << ")";
            }
        }
    }
}

TEST(ActionList, MenusAndToolbarsNameOnlyKnownActions) {
    std::set<std::string> menuNames;
    for (const auto* defs : {&app::MainMenuBarDefs(), &app::MainToolbarDefs()}) {
        for (const auto& menu : *defs) {
            EXPECT_TRUE(menuNames.insert(menu.name).second) << menu.name;
            for (const char* item : menu.items) {
                const std::string name = item;
                if (name == "-" || name.starts_with(">")) continue;
                EXPECT_NE(app::FindActionDef(name), nullptr) << menu.name << ": " << name;
            }
        }
    }
    EXPECT_EQ(app::FindActionDef("NoSuchAction"), nullptr);
}

TEST(CommandStates, EditingStateDecidesTheGroups) {
    struct Case {
        const char* action;
        TEditingState state;
        bool folding;
        std::optional<bool> enabled;
    };
    const Case cases[] = {
        {"MMNU_Zachowaj", TEditingState::None, true, false},
        {"MMNU_Zachowaj", TEditingState::Source, true, true},
        {"MMNU_Zachowaj", TEditingState::Visual, true, true},
        {"MMNU_Undo", TEditingState::None, true, false},
        {"MMNU_Undo", TEditingState::Visual, true, true},
        {"MainMenu_Plik_Drukuj", TEditingState::Source, true, true},
        {"MainMenu_Plik_Drukuj", TEditingState::Visual, true, false},
        {"MainMenu_Plik_Drukuj", TEditingState::None, true, false},
        {"MMNU_CodeInsight", TEditingState::Visual, true, false},
        {"ACT_Fold_CollapseAll", TEditingState::Source, true, true},
        {"ACT_Fold_CollapseAll", TEditingState::Source, false, false},
        {"ACT_Fold_CollapseAll", TEditingState::Visual, true, false},
        {"ACT_Fold_ExpandAll", TEditingState::None, true, false},
        // Not governed by the editing state.
        {"MMNU_Plik_New", TEditingState::None, true, std::nullopt},
        {"MainMenu_Wczytaj", TEditingState::None, true, std::nullopt},
        {"MainMenu_Zamknij", TEditingState::None, true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::CommandEnabledInState(c.action, c.state, c.folding), c.enabled)
            << c.action << " in state " << static_cast<int>(c.state);
}

TEST(CommandStates, TabNavigation) {
    struct Case {
        const char* action;
        int tabs, selected;
        std::optional<bool> enabled;
    };
    const Case cases[] = {
        {"MainMenu_Wyswietl_Nastepny", 1, 0, false}, {"MainMenu_Wyswietl_Poprzedni", 1, 0, false},
        {"MainMenu_Wyswietl_Nastepny", 2, 1, true},  {"BTN_First", 3, 1, true},
        {"BTN_Last", 3, 1, true},                    {"BTN_First", 3, 0, false},
        {"BTN_Last", 3, 2, false},                   {"BTN_Last", 1, 0, false},
        {"BTN_First", 0, -1, false},                 {"MMNU_Zachowaj", 3, 1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::TabNavigationEnabled(c.action, c.tabs, c.selected), c.enabled) << c.action << " " << c.tabs << " " << c.selected;
}

TEST(CommandStates, ClipboardAndUndoFollowTheDocument) {
    using F = app::TEditFacts;
    struct Case {
        const char* action;
        TEditingState state;
        F facts;
        std::optional<bool> enabled;
    };
    const F all{true, true, true, true, true};
    const Case cases[] = {
        {"MMNU_Undo", TEditingState::None, all, false},
        {"MMNU_Undo", TEditingState::Source, F{true, false, false, false, false}, true},
        {"MMNU_Undo", TEditingState::Source, F{false, true, true, true, true}, false},
        {"MMNU_REDO", TEditingState::Source, F{false, true, false, false, false}, true},
        {"MMNU_Kopiuj", TEditingState::Source, F{false, false, true, false, true}, false},   // nothing selected
        {"MMNU_Kopiuj", TEditingState::Source, F{false, false, false, true, true}, false},   // editor not focused
        {"MMNU_Wytnij", TEditingState::Source, F{false, false, true, true, false}, true},
        {"MMNU_Wklej", TEditingState::Source, F{false, false, true, false, false}, false},   // no text to paste
        {"MMNU_Wklej", TEditingState::Source, F{false, false, true, false, true}, true},
        {"MMNU_Wklej", TEditingState::Visual, all, false},
        {"MMNU_SelectAll", TEditingState::Source, all, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(app::EditCommandEnabled(c.action, c.state, c.facts), c.enabled) << c.action;
}

class ShortcutStore : public vorlan::test::IsolatedTest {};

TEST_F(ShortcutStore, ChangesAndRemovalsSurviveARestart) {
    struct Case {
        app::TShortcutPair builtIn, changed;
    };
    const Case cases[] = {
        {{"Ctrl+W", "Ctrl+F4"}, {"", ""}},            // both removed
        {{"Ctrl+W", "Ctrl+F4"}, {"Ctrl+W", ""}},      // additional removed
        {{"Ctrl+S", ""}, {"F2", "Ctrl+Alt+S"}},       // replaced and added
        {{"Ctrl+S", ""}, {"Ctrl+S", ""}},             // unchanged
        {{"", ""}, {"Ctrl+Q", ""}},                   // given to an action without one
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string action = "Act" + std::to_string(n++);
        app::SaveActionShortcuts(action, c.changed, c.builtIn);
        EXPECT_EQ(app::LoadActionShortcuts(action, c.builtIn), c.changed) << action;
    }
}

TEST_F(ShortcutStore, StoredValuesAreRead) {
    struct Case {
        const char* main;
        const char* add;
        app::TShortcutPair expected;
    };
    const app::TShortcutPair builtIn{"Ctrl+W", "Ctrl+F4"};
    const Case cases[] = {
        {"", "", builtIn},
        {"Ctrl+E", "", {"Ctrl+E", "Ctrl+F4"}},
        {"[---]", "1", {"", ""}},
        {"", "Alt+X", {"Ctrl+W", "Alt+X"}},
    };
    for (const auto& c : cases) {
        foundation::WriteSettingString("Shortcuts", "MainMenu_Plik_Zamknij_Main", c.main);
        foundation::WriteSettingString("Shortcuts", "MainMenu_Plik_Zamknij_Add", c.add);
        EXPECT_EQ(app::LoadActionShortcuts("MainMenu_Plik_Zamknij", builtIn), c.expected) << c.main << "/" << c.add;
    }
}

} // namespace
