// The questions before the program ends, from the subsystems above the window.
#include "app/exit_questions.h"

namespace app {

ExitQuestionHooks& ExitQuestions() {
    static ExitQuestionHooks hooks;
    return hooks;
}

} // namespace app
