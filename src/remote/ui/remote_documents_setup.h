// Remote documents in the program: the transfer engine installed for the document list,
// with the busy window, the password and certificate questions, the status line and the
// sound of a remote save.
#pragma once

#include <functional>

class QString;
class QWidget;

namespace remote::ui {

// The windows it shows belong to `owner`; `statusText` fills the main window's status line.
void InstallRemoteDocuments(QWidget* owner, std::function<void(const QString&)> statusText);
// Removes the engine (before the window goes).
void UninstallRemoteDocuments();

// The sound events of the installed documents read again (after the settings changed them).
void ReloadSoundEvents();

} // namespace remote::ui
