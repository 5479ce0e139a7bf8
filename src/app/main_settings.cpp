#include "app/main_settings.h"

#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "language/parsers.h"
#include "platform/registry.h"

namespace app {

bool LoadMainSettings(const std::function<void()>& migrateOldSettings) {
    platform::Registry& store = platform::Registry::Current();
    // No Editor key: the first start of this version.
    const bool firstStart = !store.KeyExists(foundation::SettingsKeyPath("Editor"));
    if (firstStart && migrateOldSettings) migrateOldSettings();
    language::TParsers::InitDefaultExtensions();
    language::TParsers::InitDefaultShortCuts();
    language::TParsers::InitDefaultSchemeTypes();
    foundation::LoadGlobalOptionsFromStore();
    // The options of this version go to the store at once, so the next start is not taken
    // for a first one.
    if (firstStart) foundation::SaveGlobalOptionsToStore();
    return firstStart;
}

} // namespace app
