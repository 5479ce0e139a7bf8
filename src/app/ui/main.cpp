// The program: the start-up sequence lives in the application library (program_start);
// the subsystems above it are put in place here.
#include <QString>

#include "app/ui/main_formx.h"
#include "app/ui/program_start.h"
#include "panels/ui/down_panels_frame.h"
#include "projects/project_paths.h"
#include "projects/project_store.h"
#include "remote/ui/remote_documents_setup.h"
#include "tools/ext_searcher.h"
#include "tools/ui/ext_search_report.h"
#include "tools/ui/ext_szuk_dlg.h"

namespace {

// The extended search's view of the project list.
void InstallSearchProjects() {
    static projects::TProjects list;
    list.LoadProjectList();
    tools::TExtSearcherHooks& h = tools::ExtSearcher().Hooks;
    h.ListProjectFiles = [](const foundation::AnsiString& name, const foundation::AnsiString& masks,
                            const std::function<bool()>& stop, std::vector<foundation::AnsiString>& files) {
        return projects::ListProjectFiles(list, name, masks, stop, files);
    };
    h.ProjectRoot = [](const foundation::AnsiString& name) {
        const projects::TProject* p = list.FindProject(name);
        return p ? p->RootDir : foundation::AnsiString();
    };
    h.PathBelowRoot = [](const foundation::AnsiString& name, const foundation::AnsiString& path) {
        return projects::GetPathBelowRoot(list, name, path);
    };
    tools::ui::TExtSzukDlg::SetProjectNames([] {
        std::vector<foundation::AnsiString> names;
        for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.GetProjectName(i));
        return names;
    });
}

} // namespace

int main(int argc, char** argv) {
    // The bottom panel and its pages get their tool window when the main window is made.
    panels::ui::RegisterDownPanels();
    tools::ui::RegisterSearchReportPage();
    app::ProgramPlugins plugins;
    plugins.install = [](app::TMainFormx& window) {
        remote::ui::InstallRemoteDocuments(&window, [&window](const QString& text) { window.ShowStatusText(text); });
        tools::ui::InstallExtendedSearch(window);
        InstallSearchProjects();
    };
    plugins.uninstall = [] {
        tools::ui::UninstallExtendedSearch();
        remote::ui::UninstallRemoteDocuments();
    };
    return app::RunProgram(argc, argv, plugins);
}
