// The "Kod HTML" menu's fixed-markup commands (TMainFormx): each hands its action to the markup
// commands of the application logic, which check the place and insert the texts.
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include "app/markup_commands.h"
#include "documents/message_hooks.h"

namespace app {

void TMainFormx::InstallHtmlHandlers() {
    for (const TMarkupCommand& command : MarkupCommands()) {
        const std::string name = command.Action;
        handlers_[name] = [name] {
            RunMarkupCommand(name, [](const AnsiString& question) {
                return documents::AskQuestion(documents::Txt("Uwaga!"), question, documents::kAskYesNo) == documents::mrYes;
            });
        };
    }
}

} // namespace app
