/*
 * Looks up a picked name in a fixed table of sizes and formats the label for the result. Selection
 * returns a new value and leaves the current one untouched; the label depends only on the device
 * passed in.
 */
#include "app/preview_devices.h"

namespace app {

const std::vector<TResponsiveDevice>& ResponsiveDevices() {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<TResponsiveDevice> devices = {
        {"640 px", 640, 0},
        {"800 px", 800, 0},
        {"1024 px", 1024, 0},
        {"1600 px", 1600, 0},
        {"1920 px", 1920, 0},
        {"2560 px (2K)", 2560, 0},
        {"3840 px (4K)", 3840, 0},
        {"Galaxy S5", 360, 640},
        {"Pixel 2", 411, 731},
        {"Pixel 2 XL", 411, 823},
        {"Surface Duo", 540, 720},
        {"Galaxy Fold", 280, 653},
        {"iPhone 4", 320, 480},
        {"iPhone 5/SE", 320, 568},
        {"iPhone 6/7/8", 375, 667},
        {"iPhone 6/7/8+", 414, 736},
        {"iPhone 13 Mini/12 Mini/11 Pro/X/XS", 375, 812},
        {"iPhone 11/11 Pro Max/XR", 414, 896},
        {"iPhone 13/13 Pro/12/12 Pro", 390, 844},
        {"iPhone 13 Pro Max/12 Pro Max", 428, 926},
        {"iPad", 768, 1024},
        {"iPad Pro", 1024, 1366},
    };
    return devices;
}

TResponsiveDevice SelectPreviewDevice(const TResponsiveDevice& current, const std::string& name) {
    if (name.empty() || name == "dostosowana") return {};
    TResponsiveDevice device = current;
    device.name = name;
    // Names must match exactly, including case; otherwise the copied size stays.
    for (const TResponsiveDevice& d : ResponsiveDevices())
        if (d.name == name) {
            device.width = d.width;
            device.height = d.height;
            break;
        }
    return device;
}

std::string PreviewWidthLabel(const TResponsiveDevice& device) {
    // Zero height suppresses the label, so an unlisted name chosen after "1024 px" also gets none,
    // while "iPad" gives "  (768x1024 px)  ".
    if (device.name.empty() || device.height <= 0) return {};
    return "  (" + std::to_string(device.width) + "x" + std::to_string(device.height) + " px)  ";
}

} // namespace app
