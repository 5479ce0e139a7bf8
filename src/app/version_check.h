// Where the new-version check learns the latest version number: the maker's update
// service, installed as a source. Without one the check command stays disabled.
#pragma once

#include <functional>
#include <optional>

namespace app {

// The latest version number (major * 1000000 + minor * 10000 + release * 100 + build);
// nullopt when it could not be learned (the source reports why itself).
using LatestVersionSource = std::function<std::optional<int>()>;
void SetLatestVersionSource(LatestVersionSource source);
const LatestVersionSource& GetLatestVersionSource();

} // namespace app
