// The program: the start-up sequence lives in the application library (program_start);
// the subsystems above it are put in place by the program's plug-ins.
#include "program/program_plugins.h"
#include "app/ui/program_start.h"
#include "platform/heap_tuning.h"

int main(int argc, char** argv) {
    platform::KeepFreedHeapMemory();
    return app::RunProgram(argc, argv, app::program::MakeProgramPlugins());
}
