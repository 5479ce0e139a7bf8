/*
 * Records the running program's path and version in the settings and reports whether the settings
 * come from before version 6 or carry no version.
 */
#include "foundation/program_record.h"

#include <charconv>
#include <filesystem>

#include "foundation/dates.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"

namespace foundation {

bool SettingsPredateV6 = false;

namespace {

constexpr const char* kSection = "ProgramInfo";

AnsiString ProgramFilePath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? AnsiString() : platform::NativeToAnsiPath(exe.string());
}

} // namespace

int StoredVersionNumber(const AnsiString& text) {
    AnsiString digits;
    for (char c : text)
        if (c != '.') digits += c;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole text must be a number that fits an int: "5.4.2" gives 542, while "6.0b" or an
    // overflow gives 600 and so does not count as old.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 600;
    return number;
}

bool RecordProgramInfo() {
    const AnsiString current = GetVersionNumberText();
    // Must be read before the write below replaces it with the current version.
    AnsiString stored = ReadSettingString(kSection, "VersionNumber", "");
    const bool noneStored = stored.empty();
    if (noneStored) stored = current;
    const int number = StoredVersionNumber(stored);
    WriteSettingString(kSection, "FullPath", ProgramFilePath());
    WriteSettingString(kSection, "VersionNumber", current);
    return noneStored || number < 600;
}

} // namespace foundation
