// What the subsystems above the window ask before the program ends: a command still running
// in the terminal tab, a transfer queue still running. Each hook asks its own question and
// answers false when the program is to stay open; an empty hook has nothing to ask.
#pragma once

#include <functional>

namespace app {

struct ExitQuestionHooks {
    std::function<bool()> terminalProcess;  // asked first, before the quit question
    std::function<bool()> transferQueue;    // asked after the panels' own questions
};

ExitQuestionHooks& ExitQuestions();

} // namespace app
