// The one place where modal forms are shown, so that tests can answer them.
#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace platform {

// Shows the dialog modally and returns its result (QDialog::Accepted or Rejected).
// Every modal form of the program goes through here. A form not placed yet (no stored
// position moved it) opens centred over its owner. Once shown, the form is raised and holds
// the keyboard, also when the focus was moved to a window it blocks from outside.
int RunModal(QDialog& dialog);

// Moves the form so that its frame stands centred over its owner's (the window it belongs
// to, else the active window, else the program's main window), kept within the owner's
// screen; on no owner, centred on the screen.
void CentreOverOwner(QWidget& form);

// Replaces how modal forms are shown (tests fill the fields and accept or reject);
// an empty function restores QDialog::exec.
using ModalRunner = std::function<int(QDialog& dialog)>;
void SetModalRunner(ModalRunner runner);

} // namespace platform
