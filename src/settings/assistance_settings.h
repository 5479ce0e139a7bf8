// The typing assistance (TFRM_SettingsUlatw): code insight and dynamic help for tags,
// PHP and scripts, CSS and the navigator, tag completion and the insertion aids, as rows
// of a settings form. Applying writes memory and the store; the code-insight delay
// reaches the data module's timer at once, the rest is read when it is next used.
#pragma once

#include "settings/settings_form.h"

namespace settings {

TSettingsForm AssistanceSettingsForm();

// The label of the delay track ("0,5 s" .. "4,0 s", "??? s" outside).
std::string DelayTrackLabel(int position);

// Why a user construct cannot be taken: no placeholder (%s, %h, %H, %x), or more than one
// kind of them. UTF-8 message; empty when it can.
std::string UserConstructProblem(const std::string& text);

} // namespace settings
