// The program's basic settings (TSettingsDlg): general behaviour, user, language, project
// map, previews, start-up, histories, the file list and templates, as the rows of a
// settings form. Applying writes memory, then the store (SaveMainSettings), then lets the
// running program follow (the applied hook).
#pragma once

#include <functional>

#include "settings/settings_form.h"

namespace settings {

TSettingsForm ProgramSettingsForm();

// What the running program does once the basic settings were applied (the window's
// title, look, timers, lists); installed by the program's wiring.
void SetProgramSettingsAppliedHook(std::function<void()> hook);
void RunProgramSettingsAppliedHook();

// Masks of the file list as restored by the second question of "Lista plików".
AnsiString DefaultHtmlFilesFilter();
AnsiString DefaultWebFilesFilter();

// Clears the histories of the kinds ("EMAIL", "URL", ...); the recent documents are the
// caller's (they live in the window).
void ClearHistories(const std::vector<std::string>& kinds);

} // namespace settings
