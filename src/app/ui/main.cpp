// The program: the start-up sequence lives in the application library (program_start);
// the subsystems above it are put in place here.
#include <QString>
#include <QTreeWidget>

#include "app/ui/main_formx.h"
#include "app/ui/program_start.h"
#include "app/ui/tool_windows.h"
#include "panels/ui/navigator_frame.h"
#include "panels/ui/service_todo_frame.h"
#include "remote/ui/remote_documents_setup.h"

int main(int argc, char** argv) {
    app::RegisterPanel("TBT_Navigator", {[](QWidget* parent) -> QWidget* {
                                             auto* window = dynamic_cast<app::TMainFormx*>(parent->window());
                                             return new panels::ui::TNavigator_Frame(parent, window);
                                         },
                                         [](QWidget* frame) -> QWidget* {
                                             return static_cast<panels::ui::TNavigator_Frame*>(frame)->Tree_Navigator;
                                         }});
    app::RegisterPanel("TBT_ServiceToDo", {[](QWidget* parent) -> QWidget* {
                                               auto* frame = new panels::ui::TServiceToDo_Frame(parent);
                                               // F2 in either list edits the selected task.
                                               if (auto* window = dynamic_cast<app::TMainFormx*>(parent->window()))
                                                   for (QWidget* list : {static_cast<QWidget*>(frame->LST_Project_Todo),
                                                                         static_cast<QWidget*>(frame->LST_Service_Project_Todo)})
                                                       window->AddF2Route(list, [frame] { frame->EditTask(); });
                                               return frame;
                                           },
                                           [](QWidget* frame) -> QWidget* {
                                               return static_cast<panels::ui::TServiceToDo_Frame*>(frame)->LST_Project_Todo;
                                           }});
    app::ProgramPlugins plugins;
    plugins.install = [](app::TMainFormx& window) {
        remote::ui::InstallRemoteDocuments(&window, [&window](const QString& text) { window.ShowStatusText(text); });
    };
    plugins.uninstall = [] { remote::ui::UninstallRemoteDocuments(); };
    return app::RunProgram(argc, argv, plugins);
}
