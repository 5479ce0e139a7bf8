/*
 * Ties the remote publishing services to the main window in two steps. Registration supplies the
 * factory of the server panel and the command hooks, which look up the window, panel and services
 * when they run. Installation then records the window, makes it the owner of the services and
 * connects the queue, the project synchronisation and the views of the bottom panel. Uninstalling
 * ends a running synchronisation, deletes the widgets and removes the services last.
 */
#include "program/remote_plugin.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>

#include "app/exit_questions.h"
#include "app/interface_language.h"
#include "app/ui/main_window.h"
#include "panels/ui/bottom_panel.h"
#include <QAction>
#include "app/ui/remote_commands.h"
#include "app/ui/tool_windows.h"
#include "documents/document_ui.h"
#include "foundation/question_sets.h"
#include "foundation/ui/task_dialog.h"
#include "projects/active_project.h"
#include "remote/project_sync.h"
#include "remote/ui/project_publishing_dialog.h"
#include "remote/ui/remote_panel.h"
#include "remote/ui/remote_services.h"
#include "remote/ui/publishing_page.h"
#include "remote/ui/settings_net_ftp.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace app::program {

namespace {

// Null before installation, after uninstalling and once the window is destroyed, so code that
// calls into the window tests it first.
QPointer<TMainFormx>& Window() {
    static QPointer<TMainFormx> window;
    return window;
}

// Makes the services at the first call and returns the existing ones afterwards. The owner passed
// in matters only for that first call.
remote::ui::TRemoteServices& Services(QWidget* owner) {
    if (remote::ui::TRemoteServices* s = remote::ui::RemoteServices()) return *s;
    return remote::ui::InstallRemoteServices(owner);
}

// The panel, made by showing its tool window when it does not exist yet.
remote::ui::TFTP_Frame* ShownPanel() {
    if (!remote::ui::RemotePanel() && Window())
        if (QDockWidget* dock = Window()->ToolWindow("TBT_FTP")) {
            dock->show();
            dock->raise();
        }
    // Still null when there is no window or no such tool window, so the publishing commands test
    // it.
    return remote::ui::RemotePanel();
}

// The network settings on the page asked for; the panel follows what changed.
void ShowNetworkSettings(int page) {
    // The dialog runs modally on the stack, so this returns after it has closed. The menu command
    // opens page 0, the services' own request page 1.
    remote::ui::TFRM_SettingsNetFTP dialog(Window(), Services(Window()), page);
    platform::RunModal(dialog);
}

// The member pointer lets one function serve several buttons. A command does nothing when its
// button is disabled, so it keeps to the same conditions as the button. Unlike the publishing
// commands, it does not bring up a missing panel.
void Press(QToolButton* (remote::ui::TFTP_Frame::*button)) {
    remote::ui::TFTP_Frame* panel = remote::ui::RemotePanel();
    if (panel && (panel->*button)->isEnabled()) (panel->*button)->click();
}

} // namespace

void RegisterRemotePlugin() {
    TPanelFactory factory;
    factory.create = [](QWidget* parent) -> QWidget* {
        return new remote::ui::TFTP_Frame(parent, Services(parent->window()));
    };
    // The cast has no run-time check; it holds because the frame passed in comes from the create
    // function above.
    factory.focusTarget = [](QWidget* frame) -> QWidget* {
        return static_cast<remote::ui::TFTP_Frame*>(frame)->LST_Files;
    };
    RegisterPanel("TBT_FTP", std::move(factory));
    remote::ui::RegisterPublishingPage();

    RemoteCommandHooks hooks;
    hooks.startQueue = [] {
        remote::ui::TRemoteServices& s = Services(Window());
        if (s.queue.GetCount() > 0)
            s.queue.StartQueue();
        else
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Brak plików w kolejce!");
    };
    hooks.connectSelectedServer = [] { Press(&remote::ui::TFTP_Frame::BTN_FTP_Connect); };
    hooks.serverSearch = [] { Press(&remote::ui::TFTP_Frame::BTN_FTP_ServerSearch); };
    hooks.publishDocuments = [](int kind) {
        if (remote::ui::TFTP_Frame* panel = ShownPanel()) panel->PublishDocuments(kind);
    };
    hooks.publishDocumentAt = [](int index) {
        if (remote::ui::TFTP_Frame* panel = ShownPanel()) panel->PublishDocumentAt(index);
    };
    hooks.networkSettings = [] { ShowNetworkSettings(0); };
    hooks.projectPublishing = [] {
        // The dialog is given the one shared synchronisation object, so it is not opened while
        // that object is busy with a run.
        if (remote::ProjectSync().Running()) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Informacja",
                                       "Aktualnie jesteś w trakcie synchronizacji jakiegoś projektu!");
            return;
        }
        const projects::TProject* project = projects::ActiveProject();
        if (!project) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       "Aby wykonać tę operację, należy najpierw uaktywnić wybrany projekt!");
            return;
        }
        remote::ui::TFRM_ProjectPublishing dialog(Window(), Services(Window()), remote::ProjectSync(), project->Name);
        platform::RunModal(dialog);
    };
    hooks.canClose = [] {
        remote::ui::TFTP_Frame* panel = remote::ui::RemotePanel();
        // Without a panel there is nothing to ask, and closing may go on.
        return !panel || panel->CanClose();
    };
    SetRemoteCommandHooks(std::move(hooks));
}

// A running transfer queue is stopped before the program ends, when the user agrees.
static void InstallQueueExitQuestion(TMainFormx& window) {
    // True lets the program close, false keeps it open. With no services or an idle queue the
    // answer is true without a question.
    ExitQuestions().transferQueue = [&window] {
        remote::ui::TRemoteServices* s = remote::ui::RemoteServices();
        if (!s || !s->queue.Running()) return true;
        const std::string text = TrText("TMainFormx",
                                        "Aktualnie jesteś w trakcie wykonywania kolejki plików.\r\n\r\n"
                                        "Czy na pewno chcesz zamknąć program?")
                                     .toStdString();
        // An answer other than 1 keeps the program open and leaves the queue running.
        if (foundation::AskQuestionDlg("", text, foundation::kAskYesNo, &window) != 1) return false;
        // The queue may still be running when this call returns, so true is given only after the
        // loop below has seen it end.
        s->queue.StopQueue();
        // The worker ends its transfer and reports back through the event loop.
        while (s->queue.Running()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        return true;
    };
}

// The View menu's transfer views of the bottom panel: the view shown already hides the panel.
static void InstallBottomViewCommands(TMainFormx& window) {
    const std::pair<const char*, int> views[] = {{"MMNU_View_Bottom_Ftp_Log", remote::ui::viewServerLog},
                                                 {"MMNU_View_Bottom_Ftp_Queue", remote::ui::viewQueue},
                                                 {"MMNU_View_Bottom_Ftp_Publishing", remote::ui::viewSync}};
    for (const auto& [name, view] : views) {
        // The init capture copies the number out of the structured binding, which refers to an
        // element of the local array and would be gone when the command runs.
        window.SetCommand(name, [&window, view = view] {
            QDockWidget* dock = window.ToolWindow("TBT_DownPanels");
            const panels::ui::TDownPanels_Frame* frame = panels::ui::DownPanels();
            const remote::ui::TPublishingPage* page = remote::ui::PublishingPage();
            // The view counts as shown only if the dock is visible, the transfer tab is active and
            // the page is on this very view. With the log on screen, the queue command therefore
            // switches to the queue instead of hiding the panel.
            const bool shown = dock && dock->isVisible() && frame && frame->ActiveTab == panels::ui::tabFTP && page &&
                               page->View() == view;
            if (shown) {
                dock->hide();
            } else {
                remote::ui::ShowPublishingView(view);
            }
            // The marks use the state from before the click. Going from the log to the queue gives
            // shown = false, so only the queue item is checked; choosing the queue again gives
            // shown = true and clears all three.
            for (const auto& [other, otherView] : {std::pair{"MMNU_View_Bottom_Ftp_Log", remote::ui::viewServerLog},
                                                   std::pair{"MMNU_View_Bottom_Ftp_Queue", remote::ui::viewQueue},
                                                   std::pair{"MMNU_View_Bottom_Ftp_Publishing", remote::ui::viewSync}})
                if (QAction* item = window.Action(other)) item->setChecked(!shown && otherView == view);
        });
    }
}

void InstallRemotePlugin(TMainFormx& window) {
    Window() = &window;
    remote::ui::TRemoteServices& s = Services(&window);
    // Set here in any case, because the services may already have been made for another widget,
    // such as the window around a newly created panel.
    s.owner = &window;
    remote::ui::InstallQueueQuestions(s.queue, &window);
    s.showServerLog = [] { remote::ui::ShowPublishingView(remote::ui::viewServerLog); };
    s.showPublishingView = [](int view) { remote::ui::ShowPublishingView(view); };
    s.queue.ShowQueueView = [] { remote::ui::ShowPublishingView(remote::ui::viewQueue); };
    // A built synchronisation list waits in the bottom panel for the user to act on it.
    remote::ui::TFRM_ProjectPublishing::ShowItems = [](remote::TProjectSync&) {
        if (remote::ui::TPublishingPage* page = remote::ui::ShowPublishingView(remote::ui::viewSync)) page->ShowSyncItems();
    };
    s.showNetworkSettings = [] { ShowNetworkSettings(1); };
    remote::ui::TFRM_ProjectPublishing::CleanupCommands = [] {
        QList<QAction*> commands;
        if (Window()) Window()->UpdateEditorActions();  // they follow the active project
        // Names without an action are skipped, so the list can hold fewer than four commands, and
        // it is empty without a window.
        if (Window())
            for (const char* name : {"PMNU_Project_Cleanup_Add", "PMNU_Project_Cleanup_Bak", "PMNU_Project_Cleanup_Tmp",
                                     "PMNU_Project_Cleanup_All"})
                if (QAction* a = Window()->Action(name)) commands << a;
        return commands;
    };
    // The synchronisation's run asks and reports as the queue's does.
    remote::TProjectSync& sync = remote::ProjectSync();
    // Assigned after InstallQueueQuestions has run on the queue, so that the synchronisation gets
    // what the queue holds by then.
    sync.Questions = s.queue.Questions;
    sync.OnLogLine = s.queue.OnLogLine;
    sync.Ui.Warning = [&window](const remote::AnsiString& text) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Synchronizacja projektu",
                                   platform::AnsiToQStringDecodingRefs(text).toStdString(), &window);
    };
    // Only the answer 1 counts as consent; closing the question in another way gives false.
    sync.Ui.Ask = [&window](const remote::AnsiString& text) {
        return foundation::AskQuestionDlg("Synchronizacja projektu",
                                          platform::AnsiToQStringDecodingRefs(text).toStdString(),
                                          foundation::kAskYesNo, &window) == 1;
    };
    InstallQueueExitQuestion(window);
    InstallBottomViewCommands(window);
}

void UninstallRemotePlugin() {
    // This callback holds a plain reference to the window, so it must not be called after the
    // window is gone.
    ExitQuestions().transferQueue = nullptr;
    // A synchronisation run ends while the event loop still serves its worker's calls.
    remote::TProjectSync& sync = remote::ProjectSync();
    if (sync.Running()) {
        // Stopping is not immediate: the loop goes on serving events until the run reports its
        // end, and only then are the widgets and services taken down.
        sync.StopRun();
        while (sync.Running()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    remote::ui::TFRM_ProjectPublishing::ShowItems = nullptr;
    remote::ui::TFRM_ProjectPublishing::CleanupCommands = nullptr;
    // The panel and the publishing page use the services: they go first.
    delete remote::ui::RemotePanel();
    // Either widget may never have been made; deleting a null pointer does nothing.
    delete remote::ui::PublishingPage();
    Window() = nullptr;
    remote::ui::UninstallRemoteServices();
}

} // namespace app::program
