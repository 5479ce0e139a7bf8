// What the program puts in place of the hooks the application shell leaves for the higher
// subsystems: the remote documents, the project list and the last project, the database
// server lists, the help compiler's path. Only the program (and its tests) link this.
#pragma once

#include "app/ui/program_start.h"

namespace app::program {

ProgramPlugins MakeProgramPlugins();

} // namespace app::program
