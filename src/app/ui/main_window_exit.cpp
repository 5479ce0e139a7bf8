// The questions asked before the main window closes (TMainFormx): a command running in the
// terminal, the quit question, the transfer queue and the closing of all documents.
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include "app/exit_questions.h"
#include "app/interface_language.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"

namespace app {

namespace {

std::string Tr(const char* utf8) { return TrText("TMainFormx", utf8).toStdString(); }

} // namespace

bool TMainFormx::AskBeforeQuitting() {
    if (ExitQuestions().terminalProcess && !ExitQuestions().terminalProcess()) return false;
    if (foundation::ReadSettingBool("Main", "Ask_before_quit", true) &&
        foundation::AskQuestionDlg("", Tr("Czy na pewno chcesz zakończyć pracę?"), foundation::kAskExitProgram, this) != 1)
        return false;
    return true;
}

bool TMainFormx::AskBeforeClosingAll() {
    if (ExitQuestions().transferQueue && !ExitQuestions().transferQueue()) return false;
    if (Docs().GetCount() > 1 && foundation::ReadSettingBool("Main", "Ask_before_CloseAll", true) &&
        foundation::AskQuestionDlg("", Tr("Czy na pewno chcesz zamknąć wszystkie dokumenty?"), foundation::kAskYesNo, this) !=
            1)
        return false;
    return true;
}

} // namespace app
