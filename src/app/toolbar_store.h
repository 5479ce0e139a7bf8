// Menus and toolbars the user rearranged, kept in the store: the items of each customised
// toolbar under ToolbarsDefinition, of the editor's context menu under MenusDefinition,
// one "Item_%3d" subkey per item, and the toolbars' captions under ToolbarsNames.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

inline constexpr const char* kToolbarsDefinition = "ToolbarsDefinition";
inline constexpr const char* kMenusDefinition = "MenusDefinition";
inline constexpr const char* kToolbarsNames = "ToolbarsNames";

enum class TStoredItemType { Separator = 0, Item = 1, Submenu = 2 };

struct TStoredItem {
    TStoredItemType type = TStoredItemType::Item;
    AnsiString action;      // the action the item runs; empty for none
    AnsiString linkedMenu;  // submenu items: the menu whose items it shows
    AnsiString alternativeCaption;
    AnsiString alternativeHint;
    int alternativeImageIndex = -1;
    int imageIndex = -1;  // toolbars: an image of its own, -1 keeps the action's
    bool operator==(const TStoredItem&) const = default;
};

// The names stored below `root` (ToolbarsDefinition or MenusDefinition).
std::vector<AnsiString> StoredDefinitionNames(std::string_view root);
// The items of one stored menu or toolbar in the order of their key names; a key whose
// Type is missing or unknown is skipped. nullopt when nothing is stored for it.
std::optional<std::vector<TStoredItem>> LoadStoredItems(std::string_view root, std::string_view name);
// Replaces what is stored for it (toolbars also get ImageIndex).
void SaveStoredItems(std::string_view root, std::string_view name, const std::vector<TStoredItem>& items,
                     bool toolbar);
void EraseStoredItems(std::string_view root, std::string_view name);

// The nine named toolbars with their built-in captions (Polish, program text).
struct TToolbarCaption {
    const char* name;
    AnsiString caption;
};
const std::vector<TToolbarCaption>& DefaultToolbarCaptions();
// The stored caption; nullopt when ToolbarsNames does not exist (the form's captions
// stay). Inside an existing section a missing value gives the built-in caption.
std::optional<AnsiString> LoadToolbarCaption(std::string_view toolbar);
void SaveToolbarCaption(std::string_view toolbar, const AnsiString& caption);

// Set by the customisation dialog's restore-defaults commands until the next start: the
// exit-time save then writes no shortcuts, toolbars or editor menu.
struct TCustomisationResets {
    bool shortcuts = false;
    bool toolbars = false;
    bool editorMenu = false;
};
TCustomisationResets& CustomisationResets();

} // namespace app
