/*
 * Checks that customised toolbars and menus survive a trip through the settings store. A
 * definition is a section with one numbered key per item; saving writes them and loading rebuilds
 * the list in number order. Loading gives no value when nothing is stored, which differs from a
 * stored but empty list. The isolated fixture keeps these writes apart from real settings.
 */
#include <gtest/gtest.h>

#include "app/toolbar_store.h"
#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"

namespace {

using app::TStoredItem;
using app::TStoredItemType;

class ToolbarStore : public vorlan::test::IsolatedTest {};

TEST_F(ToolbarStore, TwelveItemsComeBackInOrder) {
    std::vector<TStoredItem> items;
    for (int i = 0; i < 12; ++i) {
        TStoredItem item;
        // Indexes 3, 7 and 11 become separators, so the twelve entries mix both types before the
        // submenu is added.
        item.type = i % 4 == 3 ? TStoredItemType::Separator : TStoredItemType::Item;
        if (item.type == TStoredItemType::Item) {
            item.action = "ACT_" + std::to_string(i);
            item.alternativeCaption = "";
            item.alternativeHint = "";
        }
        items.push_back(item);
    }
    TStoredItem sub;
    sub.type = TStoredItemType::Submenu;
    sub.linkedMenu = "MainMenu_Wyswietl";
    sub.alternativeCaption = "Widok";
    sub.alternativeHint = "Menu widoku";
    sub.alternativeImageIndex = 7;
    items.push_back(sub);
    app::SaveStoredItems(app::kToolbarsDefinition, "TTB_Frequently", items, true);
    // The number is padded with blanks to three places, so sorting by name keeps number order;
    // unpadded, 10 would come before 2.
    EXPECT_TRUE(foundation::SettingValueExists("ToolbarsDefinition\\TTB_Frequently\\Item_ 11", "Type"));

    const auto loaded = app::LoadStoredItems(app::kToolbarsDefinition, "TTB_Frequently");
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ((*loaded)[i].type, items[i].type) << i;
        EXPECT_EQ((*loaded)[i].action, items[i].action) << i;
    }
    // The loop compares type and action only, so the submenu, which fills the other fields, is
    // compared whole.
    EXPECT_EQ(loaded->back(), sub);
    EXPECT_EQ(app::StoredDefinitionNames(app::kToolbarsDefinition), std::vector<std::string>{"TTB_Frequently"});
}

TEST_F(ToolbarStore, KeysWithoutOrWithAnUnknownTypeAreSkipped) {
    const char* base = "MenusDefinition\\PopupMenu_Edytor\\";
    foundation::WriteSettingInteger(std::string(base) + "Item_  0", "Type", 1);
    foundation::WriteSettingString(std::string(base) + "Item_  0", "Action", "MMNU_Kopiuj");
    foundation::WriteSettingString(std::string(base) + "Item_  1", "Action", "MMNU_Wytnij");  // no Type
    // Type 0 is a separator and 1 an item, while 5 is unknown. Keys 1 and 2 drop out, so keys 0, 3
    // and 4 load as entries 0, 1 and 2 without gaps.
    foundation::WriteSettingInteger(std::string(base) + "Item_  2", "Type", 5);
    foundation::WriteSettingInteger(std::string(base) + "Item_  3", "Type", 0);
    foundation::WriteSettingInteger(std::string(base) + "Item_  4", "Type", 1);
    foundation::WriteSettingString(std::string(base) + "Item_  4", "Action", "MMNU_Wklej");
    const auto loaded = app::LoadStoredItems(app::kMenusDefinition, "PopupMenu_Edytor");
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), 3u);
    EXPECT_EQ((*loaded)[0].action, "MMNU_Kopiuj");
    EXPECT_EQ((*loaded)[1].type, TStoredItemType::Separator);
    EXPECT_EQ((*loaded)[2].action, "MMNU_Wklej");
    EXPECT_FALSE(app::LoadStoredItems(app::kMenusDefinition, "Other").has_value());
}

TEST_F(ToolbarStore, AnEmptyCustomisedToolbarStaysStored) {
    app::SaveStoredItems(app::kToolbarsDefinition, "TTB_User1", {}, true);
    const auto loaded = app::LoadStoredItems(app::kToolbarsDefinition, "TTB_User1");
    // A toolbar the user has emptied must stay empty, so it loads as a list without entries; only
    // erasing it brings back no value.
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->empty());
    app::EraseStoredItems(app::kToolbarsDefinition, "TTB_User1");
    EXPECT_FALSE(app::LoadStoredItems(app::kToolbarsDefinition, "TTB_User1").has_value());
}

TEST_F(ToolbarStore, CaptionsOnlyFromAnExistingSection) {
    // Asked before the first save, when the store holds no caption yet.
    EXPECT_FALSE(app::LoadToolbarCaption("TTB_MainBar").has_value());
    app::SaveToolbarCaption("TTB_User2", "Moje");
    EXPECT_EQ(app::LoadToolbarCaption("TTB_User2"), "Moje");
    EXPECT_EQ(app::LoadToolbarCaption("TTB_Gfx"), platform::Utf8ToAnsi("Grafika i multimedia"));
}

} // namespace
