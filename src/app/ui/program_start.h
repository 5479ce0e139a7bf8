// The program's start-up sequence: hand-over to a running copy, the splash, the data
// module and the settings (migration, first run), the main window, the last session and
// the command-line files, the welcome screen and the new-page wizard, then the loop.
#pragma once

#include <functional>
#include <memory>

class QMenu;

namespace app {

// The new-page wizard (shown forced); installed by the unit that provides it.
using NewPageWizardHook = std::function<void()>;
void SetNewPageWizardHook(NewPageWizardHook hook);

// The settings steps of the start before the main window: the import of the previous
// version's settings (asked once), the options, and the user data folder (the first-run
// form on a first start, then the shipped files that are missing).
void LoadStartUpSettings();

class TMainFormx;

// What the program's higher subsystems put in place: their panels before the main window
// is made (each registered panel gets its tool window, app::RegisterPanel), then what needs
// the window once it exists, taken away again before it goes (the remote documents of the
// document list, ...).
struct ProgramPlugins {
    std::function<void()> registerPanels;
    std::function<void(TMainFormx& window)> install;
    std::function<void()> uninstall;
};

// The main window with the plug-ins: the panels registered, the window made, the plug-ins
// installed (the uninstall step is the caller's).
std::unique_ptr<TMainFormx> CreateMainWindow(const ProgramPlugins& plugins);

// The tray icon's menu PMNU_SysTray: maximise, minimise and restore, each enabled while it
// would change the window's state (owned by the window).
QMenu* CreateTrayMenu(TMainFormx& window);

// Notices of the settings store (a damaged settings file moved aside) are kept from now on
// until ShowSettingsNotices shows them in a message box; after that each one is shown as
// it comes (on the main thread).
void CollectSettingsNotices();
void ShowSettingsNotices();
// Back to the store's own report on the standard error (a test, the program's end).
void StopSettingsNotices();

// The whole program; returns the exit code. With the environment variable
// VORLAN_QUIT_WHEN_SHOWN set, the program writes "vorlan: shown, N documents, line L" (the
// current document's caret line) to the standard output once the main window is painted
// with its documents open, and ends (start-up timing).
int RunProgram(int argc, char** argv, const ProgramPlugins& plugins = {});

} // namespace app
