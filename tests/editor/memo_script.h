// Random edit scripts run against the text model and checked against a plain reference
// after every step: the text a command must give (where it is simple to say), and the
// history of texts that undo and redo must walk exactly. Shared by the model's test and
// the long-running soak program under bench/.
#pragma once

#include <cstdint>
#include <string>

namespace editor::test {

struct ScriptSettings {
    uint32_t seed = 1;
    long steps = 1000;
    bool keptTabs = false;
    bool grouping = true;
    bool onlyChanges = false;
    int undoLimit = 0;
};

std::string Describe(const ScriptSettings& settings);

// Runs the script; the empty string when every check held, else what went wrong, with
// the step and the last commands.
std::string RunScript(const ScriptSettings& settings);

} // namespace editor::test
