#include "projects/active_project.h"

namespace projects {

TProjects& ProjectList() {
    static TProjects list;
    return list;
}

void ActivateProject(const AnsiString& name) {
    TProjects& list = ProjectList();
    const AnsiString known = list.ProjectExists(name) ? list.GetProject(list.IndexOfProject(name))->Name : AnsiString();
    if (list.SwitchToProject)
        list.SwitchToProject(known);
    else
        list.ActiveName = known;
}

TProject* ActiveProject() {
    TProjects& list = ProjectList();
    return list.ActiveName.empty() ? nullptr : list.FindProject(list.ActiveName);
}

} // namespace projects
