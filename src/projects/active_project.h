// The program's one project list and its active project.
#pragma once

#include "projects/project_store.h"

namespace projects {

// Created on first use; the program loads it at start.
TProjects& ProjectList();

// Makes the named project active; an empty name, or one no project has, leaves none
// active. The list's SwitchToProject does the switch when it is installed.
void ActivateProject(const AnsiString& name);
// The active project, nullptr when none.
TProject* ActiveProject();

} // namespace projects
