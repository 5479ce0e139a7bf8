// The user data folder (definition files, schemes, templates) and the first-start check.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "foundation/ansi_string.h"

namespace foundation {

// Main/MultiUserPathV6: the folder holding Settings/ and Templates/, normally with a
// trailing "/" so that callers append relative paths directly. Empty until chosen.
extern AnsiString UserDataFolder;

// The first-start flag: set by Main/FirstTimeRun600 or an incomplete user data folder.
// It stays set after RunFirstStartSteps; the settings load clears it once the browser
// and tool lists have been detected afresh.
extern bool FirstStart;

// The first-start form as the main window provides it: shown modally, it lets the user
// pick the folder, copies Settings and Templates there and sets UserDataFolder. It
// reports its own failures; destroying it releases it.
class FirstTimeForm {
public:
    virtual ~FirstTimeForm() = default;
    virtual void ShowModal() = 0;
};
using FirstTimeFormFactory = std::function<std::unique_ptr<FirstTimeForm>()>;
// Installed by the main window; without one the form is not shown.
void SetFirstTimeFormFactory(FirstTimeFormFactory factory);

// The default user data folder as program text with a trailing "/".
AnsiString DefaultUserDataFolderPath();

// The first required item missing from a user data folder, checked in a fixed order
// ("" for the folder itself, else a path relative to it such as "Settings/Palette");
// nothing when the folder is complete. An empty folder name counts as missing.
std::optional<AnsiString> FirstMissingUserDataItem(const AnsiString& folder);

// Sets FirstStart when the user data folder is incomplete, and then shows the first-start
// form. The form is released also when showing it fails; that failure propagates.
void CheckUserDataFolder();

// The whole start-up check: reads FirstTimeRun600 and MultiUserPathV6, runs
// CheckUserDataFolder, then writes FirstTimeRun600 = "0" and MultiUserPathV6.
void RunFirstStartSteps();

// Whether the user data folder holds page templates (Templates/Pages).
bool PageTemplatesExist();

} // namespace foundation
