// The text model's random edit scripts for as long as one likes: every combination of
// kept tabs, grouping, undo-only-changes and an undo limit, seed after seed, each
// checked against the plain reference after every step (tests/editor/memo_script.h).
//   memo_soak [steps per script (default 100000)] [first seed (default 1)] [scripts (default 16)]
// Prints the first failure and exits 1, or a summary and exits 0.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "memo_script.h"

int main(int argc, char** argv) {
    const long steps = argc > 1 ? std::atol(argv[1]) : 100000;
    const long firstSeed = argc > 2 ? std::atol(argv[2]) : 1;
    const long scripts = argc > 3 ? std::atol(argv[3]) : 16;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < scripts; ++i) {
        editor::test::ScriptSettings s;
        s.seed = static_cast<uint32_t>(firstSeed + i);
        s.steps = steps;
        s.keptTabs = i & 1;
        s.grouping = i & 2;
        s.onlyChanges = i & 4;
        s.undoLimit = (i & 8) ? 5 + static_cast<int>(i % 7) : 0;
        const std::string failure = editor::test::RunScript(s);
        if (!failure.empty()) {
            std::printf("FAILED %s\n", failure.c_str());
            return 1;
        }
        std::printf("ok  %s, %ld steps\n", editor::test::Describe(s).c_str(), steps);
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld scripts of %ld steps agreed with the reference (%.1f s)\n", scripts, steps, seconds);
    return 0;
}
