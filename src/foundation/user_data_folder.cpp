// The user data folder and the first-start check of the settings load.
#include "foundation/user_data_folder.h"

#include <filesystem>
#include <utility>

#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"

namespace foundation {

AnsiString UserDataFolder;
bool FirstStart = false;

namespace {

// A static inside the function exists from its first use, whatever the order of initialisation; it
// is empty until a factory is installed.
FirstTimeFormFactory& Factory() {
    static FirstTimeFormFactory factory;
    return factory;
}

enum class Kind { Folder, File };

// What a working user data folder must hold, in the order it is checked.
constexpr std::pair<Kind, const char*> kRequiredItems[] = {
    {Kind::Folder, "Settings"},
    {Kind::File, "Settings/AutoCorrect/autocorr.dat"},
    {Kind::Folder, "Settings/Formatter/Html"},
    {Kind::Folder, "Settings/Formatter/Css"},
    {Kind::Folder, "Settings/Formatter/Tidy"},
    {Kind::Folder, "Settings/TagDefs"},
    {Kind::Folder, "Settings/LangDefs"},
    {Kind::File, "Settings/zen-coding/vorlan_zencoding.js"},
    {Kind::Folder, "Templates"},
    {Kind::Folder, "Settings/Dictionaries"},
    {Kind::Folder, "Settings/Palette"},
    {Kind::Folder, "Settings/SyntaxScripts"},
};

// The error_code forms do not throw on a failed query, so a path that cannot be examined counts as
// missing, as does a file where a folder is required.
bool Exists(const std::filesystem::path& p, Kind kind) {
    std::error_code ec;
    return kind == Kind::Folder ? std::filesystem::is_directory(p, ec)
                                : std::filesystem::is_regular_file(p, ec);
}

} // namespace

void SetFirstTimeFormFactory(FirstTimeFormFactory factory) { Factory() = std::move(factory); }

AnsiString DefaultUserDataFolderPath() {
    AnsiString path = platform::NativeToAnsiPath(platform::DefaultUserDataFolder().string());
    // Emptiness is tested first because back() needs at least one character.
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// An optional holding "" is still a finding, so callers must test whether there is a value, not
// whether the text is empty. With Settings present but its first file absent, the result is
// "Settings/AutoCorrect/autocorr.dat".
std::optional<AnsiString> FirstMissingUserDataItem(const AnsiString& folder) {
    if (folder.empty()) return AnsiString();
    const std::filesystem::path root = platform::AnsiToNativePath(folder);
    if (!Exists(root, Kind::Folder)) return AnsiString();
    for (const auto& [kind, relative] : kRequiredItems)
        if (!Exists(root / relative, kind)) return AnsiString(relative);
    return std::nullopt;
}

void CheckUserDataFolder() {
    // The disk is checked only if the flag is not already set.
    if (!FirstStart && FirstMissingUserDataItem(UserDataFolder)) FirstStart = true;
    if (!FirstStart || !Factory()) return;
    std::unique_ptr<FirstTimeForm> form = Factory()();
    if (form) form->ShowModal();  // released by form's destructor, also on an exception
}

void RunFirstStartSteps() {
    // Without a stored entry the default true makes this a first start.
    FirstStart = ReadSettingBool("Main", "FirstTimeRun600", true);
    UserDataFolder = ReadSettingString("Main", "MultiUserPathV6", "");
    CheckUserDataFolder();
    // Both values are written only after the check: if showing the form throws, the stored flag
    // stays as it was. The folder is written back because the form may have changed it.
    WriteSettingBool("Main", "FirstTimeRun600", false);
    WriteSettingString("Main", "MultiUserPathV6", UserDataFolder);
}

bool PageTemplatesExist() {
    // Works on a copy, so the added "/" does not alter the global folder.
    AnsiString folder = UserDataFolder;
    if (folder.empty()) return false;
    if (folder.back() != '/') folder += '/';
    return DirExistsSafe(folder + "Templates/Pages");
}

} // namespace foundation
