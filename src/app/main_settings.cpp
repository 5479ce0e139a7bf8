/*
 * Moves the program's settings between the store and memory at start and on saving, and converts
 * the external tools and browsers between their two forms. LoadMainSettings fills the options and
 * both lists, then sets the flag that allows SaveMainSettings to write them back. Other parts join
 * in through registered savers, which run inside the same atomic write.
 */
#include "app/main_settings.h"

#include <map>
#include <utility>

#include "app/interface_language.h"
#include "app/project_and_folder.h"
#include "editor/view/editor_store_options.h"
#include "foundation/global_options.h"
#include "foundation/program_record.h"
#include "foundation/settings_store.h"
#include "language/parsers.h"
#include "platform/registry.h"

namespace app {

AnsiString ExternalToolsList;
AnsiString BrowsersList;

namespace {

// SaveExternalTools erases this section before writing, so nothing but tools may be kept in it.
constexpr const char* kToolsSection = "Add_Tools\\Other";
constexpr const char* kAddToolsSection = "Add_Tools";

// Memory holds the settings only after they were read: a save before that would write
// zero values over the store.
bool g_loaded = false;

// Created on first use, so registering works even during static initialisation. The map runs
// through its numbers in ascending order, which is the order of registration.
std::map<int, std::function<void()>>& Savers() {
    static std::map<int, std::function<void()>> savers;
    return savers;
}

// With dropEmpty false, positions are kept: "a%%b" gives a, an empty part and b, and empty text
// gives one empty part. With dropEmpty true the same text gives a and b, and empty text gives
// nothing.
std::vector<AnsiString> Split(const AnsiString& text, char separator, bool dropEmpty) {
    std::vector<AnsiString> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        AnsiString part = text.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
        if (!(dropEmpty && part.empty())) parts.push_back(std::move(part));
        if (end == AnsiString::npos) break;
        start = end + 1;
    }
    return parts;
}

AnsiString Replaced(AnsiString text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

void LoadExternalToolsAndBrowsers() {
    AnsiString tools;
    for (const AnsiString& caption : foundation::SettingValueNames(kToolsSection)) {
        if (caption.empty()) continue;
        tools += ToolLineFromStored(caption, foundation::ReadSettingString(kToolsSection, caption, "")) + '\r';
    }
    ExternalToolsList = tools;
    BrowsersList = Replaced(foundation::ReadSettingString(kAddToolsSection, "Browsers", ""), '\t', '\r');
}

} // namespace

// Missing pieces become a single blank: "a.exe" stored under Notes gives "a.exe%Notes% % ". Empty
// pieces are dropped before counting, so a stored field must hold at least a blank or the ones
// behind it move forward.
AnsiString ToolLineFromStored(const AnsiString& caption, const AnsiString& stored) {
    const std::vector<AnsiString> pieces = Split(stored, '^', true);
    const auto piece = [&](size_t i) { return i < pieces.size() ? pieces[i] : AnsiString(" "); };
    return piece(0) + '%' + caption + '%' + piece(1) + '%' + piece(2);
}

void SaveExternalTools(const AnsiString& toolsList) {
    // Erasing first makes removed and renamed tools disappear from the store.
    foundation::EraseSettingSection(kToolsSection);
    for (const AnsiString& line : Split(toolsList, '\r', true)) {
        // Empty fields are kept here, because the caption and parameters are known by position
        // alone.
        const std::vector<AnsiString> fields = Split(line, '%', false);
        if (fields.size() < 2 || fields[1].empty()) continue;
        // Writes a blank for an empty field, which keeps the field's position when
        // ToolLineFromStored splits the value.
        const auto field = [&](size_t i) { return i < fields.size() && !fields[i].empty() ? fields[i] : AnsiString(" "); };
        foundation::WriteSettingString(kToolsSection, fields[1], field(0) + '^' + field(2) + '^' + field(3));
    }
}

bool LoadMainSettings(const std::function<void()>& migrateOldSettings) {
    platform::Registry& store = platform::Registry::Current();
    // No Editor key: the first start of this version.
    const bool firstStart = !store.KeyExists(foundation::SettingsKeyPath("Editor"));
    // Runs before the options are loaded, so values it puts in the store are read in this same
    // start.
    if (firstStart && migrateOldSettings) migrateOldSettings();
    language::TParsers::InitDefaultExtensions();
    language::TParsers::InitDefaultShortCuts();
    language::TParsers::InitDefaultSchemeTypes();
    foundation::SettingsPredateV6 = foundation::RecordProgramInfo();
    foundation::LoadGlobalOptionsFromStore();
    LoadExternalToolsAndBrowsers();
    // Set only after the reads: if one throws, a later save leaves the stored options and tools
    // untouched.
    g_loaded = true;
    // The options of this version go to the store at once, so the next start is not taken
    // for a first one.
    if (firstStart) foundation::SaveGlobalOptionsToStore();
    return firstStart;
}

void SaveMainSettings() {
    foundation::WriteSettingsAtomically([] {
        if (g_loaded) {
            SaveExternalTools(ExternalToolsList);
            // The 1-based number that ReadInterfaceLanguage expects. It is 1 until
            // SetActiveLanguage has run, so the language must be activated before the first save.
            foundation::WriteSettingString("Main", "ActiveLang", std::to_string(ActiveLanguage()));
            foundation::SaveGlobalOptionsToStore();
            foundation::WriteSettingString(kAddToolsSection, "Browsers", Replaced(BrowsersList, '\r', '\t'));
        }
        // The editor's options likewise, once the main window has read them.
        if (editor::EditorOptionsLoaded()) editor::SaveEditorOptions();
        StoreProjectAndFolder();
        // A saver must not remove itself while running, as erasing the current element invalidates
        // the loop's iterator.
        for (const auto& [id, saver] : Savers())
            if (saver) saver();
    });
}

// Numbers start at 1 and are not reused after a removal.
int AddSettingsSaver(std::function<void()> saver) {
    static int next = 0;
    Savers()[++next] = std::move(saver);
    return next;
}

// An unknown number is ignored. Whoever registered a saver must remove it before the objects it
// captured by reference are gone.
void RemoveSettingsSaver(int id) { Savers().erase(id); }

} // namespace app
