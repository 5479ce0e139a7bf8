// The online help submenus of the Help menu.
#include "app/ui/online_help_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QThreadPool>

#include "app/interface_language.h"
#include "app/ui/main_window.h"
#include "app/version_check.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

// Looks for the object name, not the title, so the language of the menu does not matter. Null when
// no top menu has that name.
QMenu* HelpMenu(TMainFormx& window) {
    for (QAction* top : window.menuBar()->actions())
        if (top->menu() && top->menu()->objectName() == "MainMenu_Pomoc") return top->menu();
    return nullptr;
}

// One disabled item in place of the pages, with the reason.
void ShowUnavailable(QMenu* menu, const QString& address, const QString& reason) {
    auto* item = new QAction(TrText("TMainFormx", "Pomoc on-line jest niedostępna"), menu);
    // The address and the reason where the menu shows hints.
    item->setStatusTip(address + ": " + reason);
    item->setToolTip(item->statusTip());
    item->setObjectName("MNU_OnlineHelp_Unavailable");
    item->setEnabled(false);
    menu->addAction(item);
}

// A static inside the function exists from its first use, so the hook can be set at any time.
// There is one hook; setting another replaces it.
std::function<void()>& BuiltHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

void SetOnlineHelpBuiltHook(std::function<void()> hook) { BuiltHook() = std::move(hook); }

// Works in three steps: the address is read in the calling thread, a pool thread downloads the
// index, and a queued call builds the menu in the main thread.
void StartOnlineHelpMenu(TMainFormx& window, std::function<void()> done) {
    const foundation::AnsiString address =
        foundation::ReadSettingString("Main", "OnlineHelpIndexAddress", DefaultOnlineHelpIndexAddress());
    // The window may be closed during the download; the pointer then turns null and the build is
    // skipped.
    QPointer<TMainFormx> target(&window);
    // The download never holds the window; the menu is built back in the main thread.
    QThreadPool::globalInstance()->start([address, target, done = std::move(done)] {
        std::string index;
        foundation::AnsiString error;
        const bool loaded = DownloadMakerText(address, index, error);
        // The results are captured by value, because the worker's locals are gone when the queued
        // call runs.
        QMetaObject::invokeMethod(qApp, [target, address, index, error, loaded, done] {
            if (target) {
                if (QMenu* menu = HelpMenu(*target)) {
                    const QString shownAddress = platform::AnsiToQStringDecodingRefs(address);
                    if (!loaded) {
                        ShowUnavailable(menu, shownAddress, platform::AnsiToQStringDecodingRefs(error));
                    } else {
                        try {
                            foundation::BuildOnlineHelpMenu(menu, index, [] {
                                // The hook is looked up when this runs, so one set during the
                                // download is still called.
                                if (BuiltHook()) BuiltHook()();
                            });
                        } catch (const std::exception& e) {
                            ShowUnavailable(menu, shownAddress, QString::fromUtf8(e.what()));
                        }
                    }
                }
            }
            // Runs also when the window is gone or the download failed.
            if (done) done();
        }, Qt::QueuedConnection);
    });
}

} // namespace app
