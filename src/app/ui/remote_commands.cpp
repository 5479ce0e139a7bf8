#include "app/ui/remote_commands.h"

namespace app {

namespace {
RemoteCommandHooks& Hooks() {
    static RemoteCommandHooks hooks;
    return hooks;
}
} // namespace

void SetRemoteCommandHooks(RemoteCommandHooks hooks) { Hooks() = std::move(hooks); }
const RemoteCommandHooks& RemoteCommands() { return Hooks(); }

} // namespace app
