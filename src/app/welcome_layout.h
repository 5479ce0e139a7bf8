// The layouts of the welcome screen: which picture matches the main window's state, and
// which toggle commands turn the window into a chosen layout.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace app {

// In the order of the six pictures (1 to 6).
enum class TWelcomeLayout { All = 1, Both, Left, Right, None, Full };

// The four toggles a layout sets: full screen, the local files panel, the remote files
// panel and the bottom panel.
struct TWindowModes {
    bool fullScreen = false;
    bool localFiles = false;
    bool remoteFiles = false;
    bool bottomPanel = false;
    bool operator==(const TWindowModes&) const = default;
};

// The toggle actions, in the order they are applied.
inline constexpr const char* kFullScreenAction = "MMNU_View_FullScreen";
inline constexpr const char* kLocalFilesAction = "MainMenu_PlikiPanel";
inline constexpr const char* kRemoteFilesAction = "MainMenu_PlikiPanelRight";
inline constexpr const char* kBottomPanelAction = "MMNU_View_Bottom";

// The picture for the window's state; none for a combination no layout has.
std::optional<TWelcomeLayout> LayoutOfModes(const TWindowModes& modes);

// The state a layout wants, starting from the current one (full screen leaves the panels
// as they are).
TWindowModes WantedModes(TWelcomeLayout layout, const TWindowModes& current);

// Runs the toggle (by action name) of each mode whose state differs from the wanted one,
// in the order full screen, local, remote, bottom; `isOn` reads a toggle's current state.
void ApplyWelcomeLayout(TWelcomeLayout layout, const std::function<bool(const std::string&)>& isOn,
                        const std::function<void(const std::string&)>& toggle);

} // namespace app
