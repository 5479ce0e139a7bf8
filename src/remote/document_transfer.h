// Remote documents for the document list: opening a document from a server into a
// private working copy, downloading it again for a reload, and putting a saved working
// copy back on the server (lock check, server backup, safe upload keeping the
// permissions, the companion state file). Each transfer runs on a connection thread of
// its own while the caller's event loop runs; the window parts it needs (busy window,
// password question, status label) come in as hooks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "documents/remote_documents.h"
#include "remote/connection_thread.h"

namespace remote {

class TFtpServersList;
class TVorOffline;

struct TRemoteDocumentUi {
    // The busy window with its caption and first line; the progress bar only when asked.
    std::function<void(const AnsiString& caption, const AnsiString& line, bool progressBar)> ShowBusy;
    std::function<void(const AnsiString& line)> BusySecondLine;
    std::function<void(const AnsiString& text, int percent)> BusyProgress;
    std::function<void()> HideBusy;
    // Polled while a command runs: true when the user pressed Stop.
    std::function<bool()> StopRequested;
    // The main window's status label.
    std::function<void(const AnsiString& text)> StatusText;
    // A password or key passphrase the server definition lacks; false: cancelled.
    std::function<bool(const AnsiString& caption, const AnsiString& label, bool secret, AnsiString& answer)>
        AskPassword;
    std::function<bool(const CertificateQuestion&)> CertificateQuestion;
    std::function<bool(const AnsiString& caption, const AnsiString& text)> HostKeyQuestion;
    // After every remote save (the sound event and the remote panel's transfer state).
    std::function<void()> RemoteFileSaved;
};

class TRemoteDocumentTransfer : public documents::IRemoteDocuments {
public:
    // Both lists may be null (no definitions, no cached listings).
    TRemoteDocumentTransfer(TFtpServersList* servers, TVorOffline* offline, TRemoteDocumentUi ui);
    ~TRemoteDocumentTransfer() override;

    bool OpenRemoteDocument(documents::TFileObjects& list, const AnsiString& url, bool activate,
                            bool asNewCopy) override;
    bool DownloadDocument(const AnsiString& url, const AnsiString& localFile) override;
    bool UploadDocument(const AnsiString& workingCopy, const AnsiString& url, AnsiString& permissions,
                        int securityMode) override;

    // The name an opened remote document carries: scheme://user@host:port/path, never
    // with a password.
    static AnsiString DocumentNameFor(const AnsiString& url);
    // Forgets the passwords typed in this session.
    void ForgetPasswords() { passwords_.clear(); }
    // Extra CA file for TLS servers (tests use a private CA); empty: the system store only.
    AnsiString ExtraCaFile;

private:
    struct Target {
        AnsiString scheme, host, user, password, path;
        int port = 0;
        bool isDav = false, isSftp = false;
    };
    enum class Purpose { Open, Reload, Upload };

    std::unique_ptr<TVorClientFtpThread> PrepareThread(const Target& target, const char* logSource, Purpose purpose,
                                                       int uploadSecurityMode);
    // Parses the URL, asks for what is missing, shows the busy window and connects; runs
    // `work` on the connected thread and disconnects. False when nothing ran.
    bool WithOpeningSession(const AnsiString& url, Purpose purpose,
                            const std::function<bool(TVorClientFtpThread&, const Target&)>& work);
    int SecurityModeFor(const Target& target, Purpose purpose, int uploadSecurityMode) const;
    AnsiString KnownPassword(const Target& target) const;
    void RememberPassword(const TVorClientFtpThread& thread, const Target& target);
    bool OpenOnThread(TVorClientFtpThread& thread, documents::TFileObjects& list, const Target& target,
                      const AnsiString& url, bool activate, bool asNewCopy);
    bool UploadOnThread(TVorClientFtpThread& thread, const Target& target, const AnsiString& workingCopy,
                        AnsiString& permissions);
    AnsiString LookUpPermissions(TVorClientFtpThread& thread, const Target& target);
    void KeepOrFreeThread(std::unique_ptr<TVorClientFtpThread> thread);
    void FreeKeptThread();
    void Error(const TVorClientFtpThread& thread, const AnsiString& text) const;

    TFtpServersList* servers_;
    TVorOffline* offline_;
    TRemoteDocumentUi ui_;
    std::unique_ptr<TVorClientFtpThread> kept_;
    // Passwords typed this session, by kind, host, port and user; never written anywhere.
    std::map<std::tuple<AnsiString, AnsiString, int, AnsiString>, AnsiString> passwords_;
    // FTPS certificates accepted this session for servers without a definition, by host and port.
    std::map<std::pair<AnsiString, int>, AnsiString> pins_;
};

} // namespace remote
