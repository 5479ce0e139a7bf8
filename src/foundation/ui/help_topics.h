// Help topics and web addresses opened from the program's forms.
#pragma once

#include <functional>
#include <string>

namespace foundation {

// The help viewer is a higher subsystem: it installs how a topic number is shown.
using HelpTopicHook = std::function<void(int topic)>;
void SetHelpTopicHook(HelpTopicHook hook);
void OpenHelpTopic(int topic);

// Hands an address to the desktop's browser, only when it is http:// or https://;
// false (nothing opened) for any other target. Tests replace the browser.
using BrowserHook = std::function<void(const std::string& url)>;
void SetBrowserHook(BrowserHook hook);
bool OpenWebAddress(const std::string& url);

} // namespace foundation
