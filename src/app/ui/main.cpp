// The program: hands its command line to a running copy when there is one, else starts
// the main window, reopens the last documents and opens those named on the command line.
#include <memory>
#include <string>
#include <vector>

#include <QApplication>

#include "app/single_instance.h"
#include "app/start_up.h"
#include "app/user_data_setup.h"
#include "app/ui/main_formx.h"
#include "app/ui/message_boxes.h"
#include "editor/ui/qt_clipboard.h"
#include "foundation/command_line.h"
#include "foundation/global_options.h"
#include "platform/ansi_text.h"

int main(int argc, char** argv) {
    std::vector<std::string> nativeArguments(argv, argv + argc);
    foundation::CommandLineArguments().clear();
    for (const std::string& arg : nativeArguments)
        foundation::CommandLineArguments().push_back(platform::NativeToAnsiPath(arg));

    QApplication application(argc, argv);
    QApplication::setApplicationName("Vorlan V6");
    QApplication::setOrganizationName("ORBEL.SOFTWARE");

    if (app::HandOverToRunningCopy(nativeArguments)) return 0;

    platform::SetClipboard(std::make_unique<editor::TQtClipboard>());
    app::PrepareUserDataFolder();
    // The Main and Editor options (tag letter case, state files...) from the store, missing
    // values at their defaults; without this they would all be zero.
    foundation::LoadGlobalOptionsFromStore();
    app::InstallStartUpHooks();
    app::InstallMessageBoxHooks();
    app::TMainFormx window;
    app::TInstanceServer server;
    server.onActivate = [&window] { window.BringToFront(); };
    server.onCommandLine = [](const foundation::AnsiString& text) { app::ReceiveCommandLine(text); };
    server.onDdeExecute = [](const foundation::AnsiString& text) { app::ReceiveDdeExecute(text); };
    server.Listen(app::InstanceSocketPath());

    window.show();
    app::ReopenLastDocuments();
    foundation::OpenCommandLineFiles();
    return QApplication::exec();
}
