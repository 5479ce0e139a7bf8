#include "program/web_open_plugin.h"

#include "app/ui/open_html_dialog.h"
#include "remote/server_definitions.h"

namespace app::program {

void InstallWebOpenPlugin() {
    // Read when the list opens, so that servers defined meanwhile are there.
    SetFtpServerChoices([] {
        remote::TFtpServersList servers;
        servers.LoadFromRegistry();
        std::vector<TFtpServerChoice> choices;
        for (int i = 0; i < servers.Count(); ++i) {
            const remote::TFtpServerSetting* s = servers.GetServer(i);
            choices.push_back({s->Name, s->Hostname, s->Port, s->Username, s->Password});
        }
        return choices;
    });
}

void UninstallWebOpenPlugin() {
    SetFtpServerChoices({});
}

} // namespace app::program
