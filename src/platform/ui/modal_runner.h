// The one place where modal forms are shown, so that tests can answer them.
#pragma once

#include <functional>

class QDialog;

namespace platform {

// Shows the dialog modally and returns its result (QDialog::Accepted or Rejected).
// Every modal form of the program goes through here.
int RunModal(QDialog& dialog);

// Replaces how modal forms are shown (tests fill the fields and accept or reject);
// an empty function restores QDialog::exec.
using ModalRunner = std::function<int(QDialog& dialog)>;
void SetModalRunner(ModalRunner runner);

} // namespace platform
