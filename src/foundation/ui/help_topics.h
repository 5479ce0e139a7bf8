// Help topics and web addresses opened from the program's forms.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QMenu;

namespace foundation {

// How a topic number is shown; without a hook the documentation redirect page opens in
// the browser.
using HelpTopicHook = std::function<void(int topic)>;
void SetHelpTopicHook(HelpTopicHook hook);
void OpenHelpTopic(int topic);

// Hands an address to the desktop's browser, only when it is http:// or https://;
// false (nothing opened) for any other target. Without a program to hand it to (xdg-open, or
// the browser xdg-open would start) a warning names what is missing. Tests replace the
// browser.
using BrowserHook = std::function<void(const std::string& url)>;
void SetBrowserHook(BrowserHook hook);
bool OpenWebAddress(const std::string& url);

// Hands a target no program of the editor's own opens (a page to preview, a "mailto:"
// address) to the desktop's opener. Without xdg-open, or when it finds no program for the
// target, a warning names what is missing; false when xdg-open is missing or cannot start.
enum class TDesktopTarget { WebPage, Mail };
bool OpenWithDesktop(const std::string& target, TDesktopTarget kind);

// The documentation redirect address of a help context number.
std::string HelpTopicAddress(int topic, std::string_view languageCode);

// Text of `count` random capital letters A to Z.
std::string RandomCapitals(int count);

// Adds one submenu per category of the online help index (JSON text) to the Help menu,
// right after its separator action "SEP_OnlineHelpBuilder" (at the end without one), in
// index order. A clicked page opens its address (only http and https). A malformed
// index raises foundation::Error; submenus built before it stay. `afterBuild` lets the
// bottom panel rebuild its own help menu.
void BuildOnlineHelpMenu(QMenu* helpMenu, const std::string& indexJson,
                         const std::function<void()>& afterBuild = {});

} // namespace foundation
