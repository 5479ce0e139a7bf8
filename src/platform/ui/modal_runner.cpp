// The one place where modal forms are shown.
#include "platform/ui/modal_runner.h"

#include <QDialog>

namespace platform {

namespace {
ModalRunner& Runner() {
    static ModalRunner runner;
    return runner;
}
} // namespace

int RunModal(QDialog& dialog) {
    if (const auto& runner = Runner()) return runner(dialog);
    return dialog.exec();
}

void SetModalRunner(ModalRunner runner) { Runner() = std::move(runner); }

} // namespace platform
