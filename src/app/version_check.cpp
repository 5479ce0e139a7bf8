#include "app/version_check.h"

namespace app {

namespace {

LatestVersionSource& Source() {
    static LatestVersionSource source;
    return source;
}

} // namespace

void SetLatestVersionSource(LatestVersionSource source) {
    Source() = std::move(source);
}

const LatestVersionSource& GetLatestVersionSource() {
    return Source();
}

} // namespace app
