#include "remote/ui/remote_documents_setup.h"

#include <memory>

#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <QWidget>

#include "documents/message_hooks.h"
#include "foundation/ui/progress_window.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "remote/document_transfer.h"
#include "remote/server_definitions.h"
#include "remote/sound_events.h"
#include "remote/ui/remote_helper_dialogs.h"
#include "remote/ui/remote_services.h"

namespace remote::ui {

namespace {

struct Installed {
    TFtpServersList servers;
    TAppSoundEvents sounds;
    QPointer<QWidget> owner;
    std::unique_ptr<foundation::TBusyDlg> busy;
};

std::unique_ptr<Installed>& State() {
    static std::unique_ptr<Installed> state;
    return state;
}

QString RemoteDocumentsSetupQ(const AnsiString& text) {
    return platform::AnsiToQStringDecodingRefs(text);
}

} // namespace

void InstallRemoteDocuments(QWidget* owner, std::function<void(const QString&)> statusText) {
    auto state = std::make_unique<Installed>();
    if (!RemoteServices()) state->servers.LoadFromRegistry();
    state->owner = owner;
    Installed* s = state.get();

    TRemoteDocumentUi ui;
    ui.ShowBusy = [s](const AnsiString& caption, const AnsiString& line, bool progressBar) {
        s->busy = std::make_unique<foundation::TBusyDlg>(s->owner);
        s->busy->setWindowTitle(RemoteDocumentsSetupQ(caption));
        s->busy->SetLine1(RemoteDocumentsSetupQ(line));
        s->busy->ProgressBar()->setVisible(progressBar);
        s->busy->show();
    };
    ui.BusySecondLine = [s](const AnsiString& line) {
        if (s->busy) s->busy->SetLine2(RemoteDocumentsSetupQ(line));
    };
    ui.BusyProgress = [s](const AnsiString& text, int percent) {
        if (!s->busy) return;
        s->busy->SetLine2(RemoteDocumentsSetupQ(text));
        s->busy->SetProgress(percent);
    };
    ui.HideBusy = [s] { s->busy.reset(); };
    ui.StopRequested = [s] { return s->busy && s->busy->StopRequested(); };
    ui.StatusText = [statusText](const AnsiString& text) {
        if (statusText) statusText(RemoteDocumentsSetupQ(text));
    };
    ui.AskPassword = [s](const AnsiString& caption, const AnsiString& label, bool secret, AnsiString& answer) {
        return AskConnectionAnswer(s->owner, caption, label, secret, answer);
    };
    // An unverified certificate is accepted only when the user says so after seeing its
    // fingerprint; a pinned one that changed is shown as a warning with both fingerprints.
    ui.CertificateQuestion = [](const CertificateQuestion& q) {
        return documents::AskQuestion(documents::Txt("Uwaga!"), CertificateQuestionText(q), documents::kAskYesNo) ==
               documents::mrYes;
    };
    ui.HostKeyQuestion = [](const AnsiString& caption, const AnsiString& text) {
        return documents::AskQuestion(caption, text, documents::kAskYesNo) == documents::mrYes;
    };
    ui.RemoteFileSaved = [s] { s->sounds.Play(aseRemoteFileSaved); };

    // With the program's shared services the documents use the one list of definitions and
    // the offline cache the panel shows.
    TRemoteServices* shared = RemoteServices();
    documents::SetRemoteDocuments(std::make_shared<TRemoteDocumentTransfer>(
        shared ? &shared->servers : &s->servers, shared ? &shared->offline : nullptr, std::move(ui)));
    State() = std::move(state);
}

void UninstallRemoteDocuments() {
    documents::SetRemoteDocuments(nullptr);
    State().reset();
}

void ReloadSoundEvents() {
    if (State()) State()->sounds.Load();
}

} // namespace remote::ui
