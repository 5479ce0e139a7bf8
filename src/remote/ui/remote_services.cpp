/*
 * Holds the one shared set of remote services and ties it to the rest of the program while it is
 * installed. Installation loads the servers and the queue, points the queue's questions at message
 * boxes and hands the runner, the offline cache and the URL routines pointers or references into
 * the set. Removal first takes those hooks back, then stops the queue and saves the cache, and
 * destroys the set last, because the hooks refer straight into it. In between, other code reaches
 * the set through an accessor that may return null.
 */
#include "remote/ui/remote_services.h"

#include <filesystem>

#include <QInputDialog>
#include <QLineEdit>
#include <QCheckBox>
#include <QWidget>

#include "foundation/question_sets.h"
#include "foundation/remote_url.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "remote/job_runner.h"
#include "remote/notifiable_thread.h"
#include "remote/remote_text.h"
#include "remote/server_log.h"
#include "remote/ui/remote_helper_dialogs.h"
#include "remote/ui/server_properties_dialog.h"

namespace remote::ui {

namespace {

// Owner of the services; the static is made on the first call and is empty until installation
// fills it.
std::unique_ptr<TRemoteServices>& Slot() {
    static std::unique_ptr<TRemoteServices> services;
    return services;
}

std::string Utf8(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text).toStdString(); }

// The definitions as the URL and link routines read them.
class Directory : public foundation::ServerDirectory {
public:
    // Keeps a reference to the list, so the list must outlive this object; UninstallRemoteServices
    // withdraws the directory before the services go.
    explicit Directory(const TFtpServersList& list) : list_(list) {}
    std::optional<foundation::ServerDefinition> FindServer(const AnsiString& name) const override {
        return Copy(list_.FindServer(name));
    }
    std::optional<foundation::ServerDefinition> FindServerForAccount(const AnsiString& host, int port,
                                                                     const AnsiString& user,
                                                                     const AnsiString& password) const override {
        return Copy(list_.FindServerByAccount(host, port, user, password));
    }
    std::optional<foundation::ServerDefinition> FindServerForConnection(const AnsiString& host, int port,
                                                                        const AnsiString& user, bool dav,
                                                                        bool sftp) const override {
        return Copy(list_.FindServerForConnection(host, port, user, dav, sftp));
    }

private:
    // Returns a filled copy, so callers hold no pointer into the list; a null search result
    // becomes nullopt.
    static std::optional<foundation::ServerDefinition> Copy(const TFtpServerSetting* s) {
        if (!s) return std::nullopt;
        foundation::ServerDefinition d;
        d.Name = s->Name;
        d.Hostname = s->Hostname;
        d.Port = s->Port;
        d.Username = s->Username;
        d.Password = s->Password;
        d.IsSftp = s->IsSftp;
        d.IsDav = s->IsDav;
        d.PreviewMappings = s->PreviewMappings;
        return d;
    }
    const TFtpServersList& list_;
};

} // namespace

// The pointer is borrowed and dangles after UninstallRemoteServices, so ask again rather than keep
// it.
TRemoteServices* RemoteServices() { return Slot().get(); }

bool EditServerDefinition(TRemoteServices& services, TFtpServerSetting& s, QWidget* owner) {
    TFRM_FtpServer dialog(owner, &services.servers);
    dialog.Queue = &services.queue;
    dialog.Offline = &services.offline;
    dialog.LoadFromServerSetting(s);
    // Copied by value because SaveToServerSetting overwrites s.Name; keeping the old name must not
    // count as a clash with itself.
    const AnsiString oldName = s.Name;
    dialog.OnNameExists = [&services, oldName](const AnsiString& name) {
        return name != oldName && services.servers.FindServer(name) != nullptr;
    };
    // On cancel, neither the definition nor the registry has been written.
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    dialog.SaveToServerSetting(s);
    services.servers.SaveToRegistry();
    return true;
}

// The handlers that open a dialog hold owner as a plain pointer, so that window must outlive their
// use.
void InstallQueueQuestions(TFtpQueue& queue, QWidget* owner) {
    queue.Ui.Warning = [owner](const AnsiString& caption, const AnsiString& text) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, Utf8(caption), Utf8(text), owner);
    };
    queue.Ui.Error = [owner](const AnsiString& caption, const AnsiString& text) {
        foundation::ShowMessageDlg(foundation::kMsgError, Utf8(caption), Utf8(text), owner);
    };
    // A buttons value of 4 becomes kAskYesNo; other values pass through unchanged.
    queue.Ui.Ask = [owner](const AnsiString& caption, const AnsiString& text, int buttons) {
        return foundation::AskQuestionDlg(Utf8(caption), Utf8(text), buttons == 4 ? foundation::kAskYesNo : buttons,
                                          owner);
    };
    // Takes its own copy of Ui.Ask, so Ui.Ask must be set first and replacing it later has no
    // effect here. The answer is also left in PublishingDialogLastAnswer.
    queue.Questions.Ask = [ask = queue.Ui.Ask](const AnsiString& caption, const AnsiString& text, int buttons) {
        const int answer = ask(caption, text, buttons);
        PublishingDialogLastAnswer() = answer;
        return answer;
    };
    // On cancel, answer stays as the caller passed it and false is returned.
    queue.Questions.AskPassword = [owner](const AnsiString& caption, const AnsiString& label, AnsiString& answer) {
        QInputDialog dialog(owner);
        dialog.setWindowTitle(platform::AnsiToQStringDecodingRefs(caption));
        dialog.setLabelText(platform::AnsiToQStringDecodingRefs(label));
        dialog.setTextEchoMode(QLineEdit::Password);
        if (platform::RunModal(dialog) != QDialog::Accepted) return false;
        answer = platform::QStringToAnsi(dialog.textValue());
        return true;
    };
    // Accepts the key on answer 1; any other result refuses it.
    queue.Questions.HostKey = [owner](const AnsiString& caption, const AnsiString& text) {
        return foundation::AskQuestionDlg(Utf8(caption), Utf8(text), foundation::kAskYesNo, owner) == 1;
    };
    queue.Questions.Overwrite = [owner](const AnsiString& message, const AnsiString& localPath,
                                        const AnsiString& remotePath, bool resumeAllowed, bool& remember) {
        TFTPConfirmDlg dialog(owner, message, localPath, remotePath, resumeAllowed);
        const int answer = platform::RunModal(dialog);
        remember = dialog.CHK_RememberAction->isChecked();
        // Closing the dialog gives Rejected, which is reported as 2; remember is filled in either
        // way.
        return answer == QDialog::Rejected ? 2 : answer;
    };
    queue.OnLogLine = [](const AnsiString& line, const AnsiString& source) { ServerLog().Add(line, source); };
}

TRemoteServices& InstallRemoteServices(QWidget* owner) {
    auto services = std::make_unique<TRemoteServices>();
    services->owner = owner;
    services->servers.LoadFromRegistry();
    services->queue.LoadQueue();
    // The offline cache writes only into an existing folder; the program provides it, or
    // remembered listings would never outlive the session.
    std::error_code ec;
    // "x" merely serves to obtain a path whose parent is the cache folder. With the error_code, a
    // failed creation does not throw and installation goes on.
    std::filesystem::create_directories(
        std::filesystem::path(NativePath(TVorOffline::CacheFileName("x"))).parent_path(), ec);
    InstallQueueQuestions(services->queue, owner);
    // The handlers below capture this reference; it stays good after the move into Slot, since
    // only the pointer moves, not the object.
    TRemoteServices& s = *services;
    s.queue.Ui.PlaySound = [&s](int event) { s.sounds.Play(static_cast<TAppSoundEvent>(event)); };
    SetRunnerServerList(&s.servers);
    SetOfflineCacheRecipient(&s.offline);
    foundation::SetServerDirectory(std::make_shared<Directory>(s.servers));
    // A server's web mapping set up where a check or a link needs it.
    foundation::SetServerMappingEditor([&s](const std::optional<foundation::ServerDefinition>& server) {
        if (server)
            if (TFtpServerSetting* profile = s.servers.FindServer(server->Name))
                return EditServerDefinition(s, *profile, s.owner);
        if (!s.showNetworkSettings) return false;
        s.showNetworkSettings();
        return true;
    });
    Slot() = std::move(services);
    return s;
}

// Does nothing when no services are installed, so a second call is harmless.
void UninstallRemoteServices() {
    if (!Slot()) return;
    foundation::SetServerDirectory(nullptr);
    foundation::SetServerMappingEditor(nullptr);
    SetOfflineCacheRecipient(nullptr);
    SetRunnerServerList(nullptr);
    Slot()->queue.StopQueue();
    Slot()->offline.SaveModified();
    Slot().reset();
}

} // namespace remote::ui
