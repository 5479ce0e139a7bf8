// The editors' selections kept while the busy window disables the program's windows: a
// disabled editor gives up its selection, and a command that shows the busy window works on
// that selection and leaves it to the user afterwards.
#pragma once

namespace tools::ui {

// Installs the busy window's keeper (foundation::SetBusyKeeper) once for the program.
void InstallBusySelectionKeeper();

} // namespace tools::ui
