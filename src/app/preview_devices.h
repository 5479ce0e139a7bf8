// The screen sizes the preview pane can emulate, and the texts that show the choice.
#pragma once

#include <string>
#include <vector>

namespace app {

struct TResponsiveDevice {
    std::string name;  // UTF-8; empty for the fitted width
    int width = 0;
    int height = 0;  // 0 for the plain desktop widths
};

const std::vector<TResponsiveDevice>& ResponsiveDevices();

// The device a name selects: empty or "dostosowana" clears it; a name of the table takes
// its size; any other name keeps the previous size under the new name.
TResponsiveDevice SelectPreviewDevice(const TResponsiveDevice& current, const std::string& name);

// What the label beside the width button adds to the preset the button names: a device's
// screen size ("  (360x640 px)  "); nothing for a width preset ("1024 px") or the fitted
// width, whose names say it all.
std::string PreviewWidthLabel(const TResponsiveDevice& device);

} // namespace app
