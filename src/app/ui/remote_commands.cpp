#include "app/ui/remote_commands.h"

namespace app {

namespace {
RemoteCommandHooks& RemoteCommandsHooks() {
    static RemoteCommandHooks hooks;
    return hooks;
}
} // namespace

void SetRemoteCommandHooks(RemoteCommandHooks hooks) { RemoteCommandsHooks() = std::move(hooks); }
const RemoteCommandHooks& RemoteCommands() { return RemoteCommandsHooks(); }

} // namespace app
