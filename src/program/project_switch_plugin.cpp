/*
 * Fills the callbacks that a project switch calls, so that the switch reaches the transfer queue,
 * the explorer's file filter, a message box and the remote panel. Queue, explorer and panel are
 * looked up at the time of each call, because they may come and go between two switches. While
 * there are no remote services, saving and loading the queue do nothing and the running test
 * answers false. Uninstalling empties the same callbacks again.
 */
#include "program/project_switch_plugin.h"

#include <QCoreApplication>
#include <QPointer>

#include "app/ui/explorer_panel.h"
#include "app/ui/main_window.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "projects/active_project.h"
#include "projects/project_switch.h"
#include "remote/connection_thread.h"
#include "remote/ui/remote_panel.h"
#include "remote/ui/remote_services.h"

namespace app::program {

namespace {

QString Tr(const char* utf8) { return QCoreApplication::translate("TProjects", utf8); }
QString Q(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }

// Null while the remote services are not installed; callers test the result before using it.
remote::TFtpQueue* Queue() {
    remote::ui::TRemoteServices* s = remote::ui::RemoteServices();
    return s ? &s->queue : nullptr;
}

// The remote panel moves to the project's server as if the user had picked it; an open
// connection is closed only when the user agrees, a running command is left alone.
void SelectServer(QWidget* owner, const AnsiString& name) {
    remote::ui::TFTP_Frame* panel = remote::ui::RemotePanel();
    // Without a panel only the stored name changes. It is the setting that the question below
    // reads for the name of the current server.
    if (!panel) {
        foundation::WriteSettingString("Main", "FTP_SelectedServerName", name);
        return;
    }
    if (remote::RemoteCommandRunning) return;
    if (panel->Connected()) {
        // The two-argument arg() fills both places in one pass, so a server name that itself
        // contains "%2" is not substituted again.
        const QString text = Tr("Aktualnie posiadasz nawiązane połączenie z serwerem \"%1\".\r\n\r\nCzy chcesz je "
                                "zerwać i przełączyć się na serwer \"%2\"?")
                                 .arg(Q(foundation::ReadSettingString("Main", "FTP_SelectedServerName", "")), Q(name));
        if (foundation::AskQuestionDlg(Tr("Informacja").toStdString(), text.toStdString(), foundation::kAskYesNo, owner) != 1)
            return;
        panel->BTN_FTP_DisconnectClick();
        // If the connection is still open after the disconnect click, the switch is given up and
        // the panel keeps its server.
        if (panel->Connected()) return;
    }
    panel->SelectServer(name);
}

} // namespace

void InstallProjectSwitchPlugin(TMainFormx& window) {
    // The queue file of the active project when each project keeps its own queue.
    if (remote::TFtpQueue* queue = Queue()) queue->ActiveProjectName = [] { return projects::ProjectList().ActiveName; };
    projects::TSwitchHooks& h = projects::SwitchHooks();
    h.queueRunning = [] {
        const remote::TFtpQueue* queue = Queue();
        return queue && queue->Running();
    };
    h.saveQueue = [] {
        if (remote::TFtpQueue* queue = Queue()) queue->SaveQueue();
    };
    h.loadQueue = [] {
        if (remote::TFtpQueue* queue = Queue()) queue->LoadQueue();
    };
    // The message is itself the key for the translation lookup, and translate() gives the same
    // text back when it finds no entry.
    h.showInfo = [owner = QPointer<TMainFormx>(&window)](const AnsiString& text) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, Tr("Informacja").toStdString(),
                                   QCoreApplication::translate("TProjects", Q(text).toUtf8().constData()).toStdString(), owner);
    };
    h.applyFileFilter = [](int tag) {
        if (TExplorer_Frame* explorer = ExplorerFrame()) explorer->ApplyFileListFilter(tag);
    };
    h.selectServer = [owner = QPointer<TMainFormx>(&window)](const AnsiString& name) { SelectServer(owner, name); };
}

void UninstallProjectSwitchPlugin() {
    projects::TSwitchHooks& h = projects::SwitchHooks();
    h.queueRunning = nullptr;
    h.saveQueue = h.loadQueue = nullptr;
    h.showInfo = nullptr;
    h.applyFileFilter = nullptr;
    h.selectServer = nullptr;
    if (remote::TFtpQueue* queue = Queue()) queue->ActiveProjectName = nullptr;
}

} // namespace app::program
