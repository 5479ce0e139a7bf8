// Importing the previous major version's settings tree.
#include "foundation/settings_migration.h"

#include <string>

#include "foundation/settings_store.h"
#include "platform/error.h"
#include "platform/registry.h"
#include "platform/ansi_text.h"

namespace foundation {

namespace {

// Imports the previous version's settings into the current tree, once, on the first start.
// MigrateSettingsOnFirstStart decides by the current "Editor" key whether to act,
// MigrateOldSettings asks the user and replaces key after key through CopySettingsKey, and the
// shortcut reset follows a completed import. The order matters: the reset writes into "Shortcuts",
// which the copy replaces, and "Editor" is created last.
platform::Registry& Tree() { return platform::Registry::Current(); }

std::string Join(std::string_view key, std::string_view sub) {
    std::string path(key);
    path.append("\\").append(sub);
    return path;
}

AnsiString Text(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

} // namespace

// The views point at string literals, so they stay valid for the whole run.
const std::vector<std::string_view>& MigratedSettingsKeys() {
    static const std::vector<std::string_view> keys = {
        "DateTimeTemplates", "DbServers", "DbSQLPasteFormats", "DocumentsSessions", "Editor", "FTPServers",
        "Gallery", "GfxConverter", "History", "Inspector", "InspectorCSS", "Main", "Print", "Projects", "Proxy",
        "RVImporter", "Shortcuts", "Spelling", "Tidy", "Toolbars", "ToolbarsNames", "ToolWindows", "View_Main",
        "Windows"};
    return keys;
}

// An entry with a backslash drops just that subkey, so the rest of "SyntaxScripts" stays. None of
// these names is in the copied list, so the removal does not undo an import.
const std::vector<std::string_view>& SettingsKeysRebuiltAfterMigration() {
    static const std::vector<std::string_view> keys = {"ProgramInfo", "Add_Tools", "SyntaxScripts\\Extensions",
                                                       "SyntaxScripts\\SchemesTypes", "SyntaxScripts\\Types"};
    return keys;
}

// Creates the target before reading the source, so a key without values or subkeys is copied too.
// The target must not lie below the source: the recursion would then find its own copy among the
// subkeys and never end.
void CopySettingsKey(std::string_view fromKey, std::string_view toKey) {
    Tree().CreateKey(toKey);
    for (const std::string& name : Tree().ValueNames(fromKey)) {
        if (auto value = Tree().Read(fromKey, name)) Tree().Write(toKey, name, *value);
    }
    for (const std::string& sub : Tree().SubKeyNames(fromKey)) CopySettingsKey(Join(fromKey, sub), Join(toKey, sub));
}

bool MigrateOldSettings(const MigrationQuestion& ask, const MigrationNotice& tell) {
    try {
        if (!Tree().KeyExists(kPreviousSettingsRoot)) return false;
    } catch (const platform::Error&) {
        return false;
    }
    const AnsiString text = Text("Vorlan V6 znalazł w rejestrze konfigurację wersji 5. Czy chcesz ją zaimportować?\r\n\r\n"
                                 "UWAGA! Importowanie ustawień może na niektórych systemach bezpowrotnie usunąć "
                                 "ustawienia Vorlana 5!");
    // An empty ask counts as a no; calling an empty std::function would throw.
    if (!ask || !ask(Text("Import ustawień programu"), text)) return false;
    const AnsiString root = SettingsKeyPath("");
    for (std::string_view key : MigratedSettingsKeys()) {
        // One key at a time, each in its own transaction: a key that fails is skipped and
        // what was copied before it stays.
        try {
            Tree().Transact([&] {
                // CopySettingsKey only adds, so without this deletion values of the current key
                // would mix with the imported ones.
                Tree().DeleteKey(Join(root, key));
                const std::string from = Join(kPreviousSettingsRoot, key);
                if (Tree().KeyExists(from)) CopySettingsKey(from, Join(root, key));
            });
        } catch (const platform::Error&) {
        }
    }
    for (std::string_view key : SettingsKeysRebuiltAfterMigration()) {
        try {
            Tree().DeleteKey(Join(root, key));
        } catch (const platform::Error&) {
        }
    }
    if (tell) tell(Text("Informacja"), Text("Import ustawień został zakończony pomyślnie!"));
    return true;
}

// Must run after the copy, which replaces the whole "Shortcuts" key. The empty texts are stored as
// values, not deleted.
void WriteShortcutsAfterMigration() {
    WriteSettingsAtomically([] {
        WriteSettingString("Shortcuts", "MMNU_View_HTMLHint_Main", "Shift+Space");
        WriteSettingString("Shortcuts", "MMNU_Indent_Main", "");
        WriteSettingString("Shortcuts", "MMNU_UnIndent_Main", "");
        WriteSettingString("Shortcuts", "MainMenu_Plik_Zamknij_Main", "Ctrl+W");
        WriteSettingString("Shortcuts", "MainMenu_Plik_Zamknij_Add", "Ctrl+F4");
    });
}

bool MigrateSettingsOnFirstStart(const MigrationQuestion& ask, const MigrationNotice& tell) {
    const AnsiString editor = SettingsKeyPath("Editor");
    if (Tree().KeyExists(editor)) return false;
    // "Parsers" goes before the question is asked, so it is dropped even when the user declines.
    Tree().DeleteKey(SettingsKeyPath("Parsers"));
    const bool migrated = MigrateOldSettings(ask, tell);
    if (migrated) WriteShortcutsAfterMigration();
    // The settings writer creates "Editor" at every save; creating it now keeps the
    // question from coming back even when the program ends before any save.
    Tree().CreateKey(editor);
    return migrated;
}

} // namespace foundation
