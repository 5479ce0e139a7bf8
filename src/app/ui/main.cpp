// The program: the start-up sequence lives in the application library (program_start).
#include "app/ui/program_start.h"

int main(int argc, char** argv) {
    return app::RunProgram(argc, argv);
}
