// Welcome screen layouts.
#include "app/welcome_layout.h"

namespace app {

std::optional<TWelcomeLayout> LayoutOfModes(const TWindowModes& m) {
    if (m.fullScreen) return TWelcomeLayout::Full;
    if (m.localFiles && m.remoteFiles && m.bottomPanel) return TWelcomeLayout::All;
    if (m.bottomPanel) return std::nullopt;
    if (m.localFiles && m.remoteFiles) return TWelcomeLayout::Both;
    if (m.localFiles) return TWelcomeLayout::Left;
    if (m.remoteFiles) return TWelcomeLayout::Right;
    return TWelcomeLayout::None;
}

TWindowModes WantedModes(TWelcomeLayout layout, const TWindowModes& current) {
    switch (layout) {
    case TWelcomeLayout::All: return {false, true, true, true};
    case TWelcomeLayout::Both: return {false, true, true, false};
    case TWelcomeLayout::Left: return {false, true, false, false};
    case TWelcomeLayout::Right: return {false, false, true, false};
    case TWelcomeLayout::None: return {false, false, false, false};
    case TWelcomeLayout::Full: {
        TWindowModes wanted = current;
        wanted.fullScreen = true;
        return wanted;
    }
    }
    return current;
}

void ApplyWelcomeLayout(TWelcomeLayout layout, const std::function<bool(const std::string&)>& isOn,
                        const std::function<void(const std::string&)>& toggle) {
    const TWindowModes current{isOn(kFullScreenAction), isOn(kLocalFilesAction), isOn(kRemoteFilesAction),
                               isOn(kBottomPanelAction)};
    const TWindowModes wanted = WantedModes(layout, current);
    const std::pair<bool TWindowModes::*, const char*> order[] = {
        {&TWindowModes::fullScreen, kFullScreenAction},
        {&TWindowModes::localFiles, kLocalFilesAction},
        {&TWindowModes::remoteFiles, kRemoteFilesAction},
        {&TWindowModes::bottomPanel, kBottomPanelAction},
    };
    for (const auto& [member, action] : order) {
        // Read again: leaving full screen can itself bring panels back.
        if (isOn(action) != wanted.*member) toggle(action);
    }
}

} // namespace app
