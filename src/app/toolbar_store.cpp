/*
 * Reads and writes customised menus, toolbars and toolbar captions through the settings store. A
 * definition is a section below its root with one subkey per item; saving erases the section and
 * writes it anew, and loading walks its subkeys in sorted order. What saving leaves out must
 * therefore match the fallback values that loading uses. Captions live in a section of their own,
 * with built-in ones as fallback, and the reset flags are one object shared by the whole program.
 */
#include "app/toolbar_store.h"

#include <cctype>

#include "foundation/settings_store.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

// Gives root\name for a whole definition, or root\name\key for one item. The 2 in the reserve is
// for the two separators.
AnsiString ItemSection(std::string_view root, std::string_view name, std::string_view key = {}) {
    AnsiString section;
    section.reserve(root.size() + name.size() + key.size() + 2);
    section.append(root).append(1, '\\').append(name);
    if (!key.empty()) section.append(1, '\\').append(key);
    return section;
}

// Key names compare without letter case, as the store does.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

} // namespace

std::vector<AnsiString> StoredDefinitionNames(std::string_view root) {
    return foundation::SettingSubKeyNames(root);
}

// Whether something is stored is decided by the definition's own key below root, not by its items.
// A toolbar emptied by the user thus gives an empty list, and one never saved gives nullopt.
std::optional<std::vector<TStoredItem>> LoadStoredItems(std::string_view root, std::string_view name) {
    const AnsiString section = ItemSection(root, name);
    const std::vector<AnsiString> keys = foundation::SortedSettingSubKeyNames(section);
    bool stored = false;
    for (const AnsiString& known : foundation::SettingSubKeyNames(root))
        stored = stored || SameName(known, name);
    if (!stored) return std::nullopt;
    std::vector<TStoredItem> items;
    for (const AnsiString& key : keys) {
        const AnsiString itemSection = section + "\\" + key;
        // The fallback -1 sends an item without a Type into the same skip as an unknown one.
        const int type = foundation::ReadSettingInteger(itemSection, "Type", -1);
        if (type < 0 || type > 2) continue;
        TStoredItem item;
        item.type = static_cast<TStoredItemType>(type);
        // A separator keeps the struct's defaults, as saving writes only its Type.
        if (item.type != TStoredItemType::Separator) {
            item.action = foundation::ReadSettingString(itemSection, "Action", "");
            item.linkedMenu = foundation::ReadSettingString(itemSection, "LinkedMenu", "");
            item.alternativeCaption = foundation::ReadSettingString(itemSection, "AlternativeCaption", "Item");
            item.alternativeHint = foundation::ReadSettingString(itemSection, "AlternativeHint", "ItemHint");
            item.alternativeImageIndex = foundation::ReadSettingInteger(itemSection, "AlternativeImageIndex", -1);
            item.imageIndex = foundation::ReadSettingInteger(itemSection, "ImageIndex", -1);
        }
        items.push_back(std::move(item));
    }
    return items;
}

void EraseStoredItems(std::string_view root, std::string_view name) {
    foundation::EraseSettingSection(ItemSection(root, name));
}

void SaveStoredItems(std::string_view root, std::string_view name, const std::vector<TStoredItem>& items,
                     bool toolbar) {
    // Clears the old items first. After going from five items to three, the last two old subkeys
    // would otherwise remain and be loaded again.
    EraseStoredItems(root, name);
    // An empty toolbar is still a customised one: its key stays.
    if (items.empty()) foundation::WriteSettingInteger(ItemSection(root, name), "Count", 0);
    for (size_t i = 0; i < items.size(); ++i) {
        const TStoredItem& item = items[i];
        // Loading sorts by key name, so the order survives only while the key names sort in the
        // order of their indexes.
        const AnsiString section = ItemSection(root, name, foundation::ItemKeyName(static_cast<int>(i)));
        foundation::WriteSettingInteger(section, "Type", static_cast<int>(item.type));
        if (item.type == TStoredItemType::Separator) continue;
        if (item.type == TStoredItemType::Submenu) foundation::WriteSettingString(section, "LinkedMenu", item.linkedMenu);
        foundation::WriteSettingString(section, "Action", item.action);
        const bool submenu = item.type == TStoredItemType::Submenu;
        // Plain items get empty texts here on purpose: with the values absent, loading would fill
        // in "Item" and "ItemHint".
        foundation::WriteSettingString(section, "AlternativeCaption", submenu ? item.alternativeCaption : "");
        foundation::WriteSettingString(section, "AlternativeHint", submenu ? item.alternativeHint : "");
        foundation::WriteSettingInteger(section, "AlternativeImageIndex", submenu ? item.alternativeImageIndex : -1);
        // Left out at -1, which is also the value loading falls back to.
        if (toolbar && item.imageIndex != -1) foundation::WriteSettingInteger(section, "ImageIndex", item.imageIndex);
    }
}

// Converted to ANSI once, on the first call. The names serve as value names below ToolbarsNames
// and must stay as they are for stored captions to be found.
const std::vector<TToolbarCaption>& DefaultToolbarCaptions() {
    static const std::vector<TToolbarCaption> captions = {
        {"TTB_MainBar", platform::Utf8ToAnsi("Główny pasek")},
        {"TTB_Frequently", platform::Utf8ToAnsi("Często używane")},
        {"TTB_Text", platform::Utf8ToAnsi("Odsyłacze, tekst i formatowanie")},
        {"TTB_Tables", platform::Utf8ToAnsi("Tabele i formularze")},
        {"TTB_Gfx", platform::Utf8ToAnsi("Grafika i multimedia")},
        {"TTB_Java", platform::Utf8ToAnsi("Java, ActiveX, SSI i inne")},
        {"TTB_User1", platform::Utf8ToAnsi("Użytkownika 1")},
        {"TTB_User2", platform::Utf8ToAnsi("Użytkownika 2")},
        {"TTB_User3", platform::Utf8ToAnsi("Użytkownika 3")},
    };
    return captions;
}

std::optional<AnsiString> LoadToolbarCaption(std::string_view toolbar) {
    if (foundation::SettingValueNames(kToolbarsNames).empty()) return std::nullopt;
    // Stays empty for a toolbar outside the table, so such a toolbar without a stored caption gets
    // an empty one.
    AnsiString def;
    for (const TToolbarCaption& c : DefaultToolbarCaptions())
        if (toolbar == c.name) def = c.caption;
    return foundation::ReadSettingString(kToolbarsNames, toolbar, def);
}

void SaveToolbarCaption(std::string_view toolbar, const AnsiString& caption) {
    foundation::WriteSettingString(kToolbarsNames, toolbar, caption);
}

// Returns the one shared object by reference, so a flag set by one caller is seen by the others.
TCustomisationResets& CustomisationResets() {
    static TCustomisationResets resets;
    return resets;
}

} // namespace app
