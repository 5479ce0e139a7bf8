// The program: the start-up sequence lives in the application library (program_start);
// the subsystems above it are put in place here.
#include <QString>

#include "app/ui/main_formx.h"
#include "app/ui/program_start.h"
#include "remote/ui/remote_documents_setup.h"
#include "tools/ui/tool_commands.h"

int main(int argc, char** argv) {
    app::ProgramPlugins plugins;
    plugins.install = [](app::TMainFormx& window) {
        remote::ui::InstallRemoteDocuments(&window, [&window](const QString& text) { window.ShowStatusText(text); });
        tools::ui::InstallToolCommands(window);
    };
    plugins.uninstall = [] { remote::ui::UninstallRemoteDocuments(); };
    return app::RunProgram(argc, argv, plugins);
}
