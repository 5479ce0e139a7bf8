// The FTP and publishing commands (TMainFormx): handlers only for the hooks the remote subsystem
// put in place.
#include "app/ui/main_window.h"
#include "app/ui/remote_commands.h"

namespace app {

void TMainFormx::InstallFtpHandlers() {
    const RemoteCommandHooks& hooks = RemoteCommands();
    const auto bind = [this](const char* name, const std::function<void()>& hook) {
        if (hook) handlers_[name] = hook;
    };
    bind("ACT_FTP_StartQueue", hooks.startQueue);
    bind("ACT_FTP_Connect_Selected_Server", hooks.connectSelectedServer);
    bind("ACT_FTP_Server_Search", hooks.serverSearch);
    bind("ACT_SettingsNetFTP", hooks.networkSettings);
    bind("PMNU_Project_Publish", hooks.projectPublishing);
    if (hooks.publishDocuments) {
        handlers_["ACT_PublishOpenDocument"] = [publish = hooks.publishDocuments] { publish(0); };
        handlers_["ACT_PublishOpenDocuments"] = [publish = hooks.publishDocuments] { publish(2); };
    }
}

} // namespace app
