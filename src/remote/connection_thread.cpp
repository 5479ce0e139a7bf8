// The connection thread: commands on a worker, the caller's live wait, abort.
#include "remote/connection_thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include "remote/remote_text.h"

namespace remote {

// Shared by the connection objects and true while Run waits. After an abort it falls at once, even
// if the worker is still inside the command.
std::atomic<bool> RemoteCommandRunning{false};

TVorClientFtpThread::TVorClientFtpThread(const AnsiString& logSource, WaitEvent onWait)
    : logSource_(logSource), onWait_(std::move(onWait)) {
    // The client must exist before the worker starts, since jobs use it without a null test.
    CreateClient();
    worker_ = std::thread([this] { WorkerLoop(); });
}

TVorClientFtpThread::~TVorClientFtpThread() {
    // Calls already posted to the main thread may arrive after this object is gone; they find the
    // token expired and leave the members alone.
    alive_.reset();
    // Makes a command in progress return early, so that the wait below is short.
    client_->Abort();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    cv_.notify_all();
    // The worker may still wait for a call on this (main) thread: keep serving them.
    while (workerBusy_) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Joined only once the worker is idle. Joining earlier would block this thread while a command
    // waits for a call on it, and neither would ever go on.
    worker_.join();
}

// An empty call is enough: it ends the event wait in Run, which then tests its condition again.
void TVorClientFtpThread::Wake() { PostToMainThread([] {}); }

void TVorClientFtpThread::WorkerLoop() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate covers spurious wake-ups and a notification sent before the worker
            // began to wait.
            cv_.wait(lock, [&] { return stop_ || pending_; });
            // A job handed over before the stop is still run; the thread ends only when the slot
            // is empty.
            if (stop_ && !pending_) break;
            job = std::move(pending_);
            // A moved-from std::function has an unspecified content, so the slot is cleared
            // explicitly; otherwise the predicate could see a job that was already taken.
            pending_ = nullptr;
        }
        // An exception leaving the thread function would end the whole program through
        // std::terminate.
        try {
            job();
        } catch (...) {
            // An error inside a command ends that command only.
        }
        // Cleared before the count rises, so when Run sees its target reached, the worker already
        // counts as idle and the next command need not wait.
        workerBusy_ = false;
        ++finished_;
        Wake();
    }
}

// Handles events instead of blocking, because the worker may need a call on this thread to finish.
// Whatever replaces or changes the client waits here first, as an aborted command may still be
// using it.
void TVorClientFtpThread::WaitIdle() {
    while (workerBusy_) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Hands the command to the worker and handles events until it ends or is aborted. False covers a
// refused, failed, throwing or aborted command alike. Since events run meanwhile, a handler may
// call in again; that call gets false at once.
bool TVorClientFtpThread::Run(const std::function<bool(TVorClient&)>& command) {
    if (busy_) return false;  // commands are never queued
    // An aborted command may still be finishing in the background.
    WaitIdle();
    busy_ = true;
    // Reset only after the wait above: the previous job reads this flag when it ends, and clearing
    // it sooner would make it skip its clean-up.
    aborted_ = false;
    RemoteCommandRunning = true;
    if (OnBusyChange) OnBusyChange(*this);
    // Shared with the job, because after an abort this function returns while the worker may still
    // write the result.
    auto result = std::make_shared<std::atomic<bool>>(false);
    // The worker is idle here, so the count stands still: after 4 finished jobs this waits for 5.
    // A job that throws is counted too.
    const std::uint64_t target = finished_ + 1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set here and not by the worker; otherwise WaitIdle could see an idle worker between the
        // hand-over and the moment the job is taken.
        workerBusy_ = true;
        pending_ = [this, command, result] {
            bool ok = false;
            // An exception becomes a plain failure, and the abort clean-up below still runs.
            try {
                ok = command(*client_);
            } catch (...) {
                ok = false;
            }
            // Tested after the command has returned, on the worker, as Run may have left long
            // before. With WebDAV connected_ keeps its value.
            if (aborted_ && !isDav_) {
                // An aborted FTP or SFTP command leaves no session; the worker cleans up.
                if (auto* ftp = dynamic_cast<TVorClientFtp*>(client_.get())) ftp->Disconnect();
                if (auto* sftp = dynamic_cast<TVorClientSftp*>(client_.get())) sftp->Disconnect();
                connected_ = false;
            }
            *result = ok && !aborted_;
        };
    }
    cv_.notify_all();
    QEventLoop loop;
    // An abort ends the wait without waiting for the worker; the next Run or setter does that
    // through WaitIdle.
    while (finished_ < target && !aborted_) {
        // Sleeps until some event arrives; Wake supplies one when the job ends or is aborted.
        // onWait_ is therefore called after each round of events, not at fixed intervals.
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        if (onWait_) {
            bool abort = false;
            onWait_(*this, abort);
            if (abort) AbortCommand();
        }
    }
    // The abort wins even if the worker finished successfully just before it.
    const bool ok = !aborted_ && result->load();
    // Cleared before the event, so a handler of OnBusyChange can already start another command.
    busy_ = false;
    RemoteCommandRunning = false;
    if (OnBusyChange) OnBusyChange(*this);
    return ok;
}

void TVorClientFtpThread::AbortCommand() {
    if (!busy_) return;
    // Set before the client is interrupted, so that the job sees the flag when its command returns
    // and drops the session.
    aborted_ = true;
    // An exception from Abort must not keep Wake from being reached, or Run could go on sleeping.
    try {
        client_->Abort();
    } catch (...) {
    }
    Wake();
}

// The callbacks live in the client, so each new client has to be hooked again. Status, progress
// and log lines are posted and the worker goes on; storing an accepted certificate or host key
// goes through RunOnMainThread.
void TVorClientFtpThread::HookClient() {
    client_->OnStatusText = [this](const AnsiString& text) {
        // The text is copied, and the token is tested before any member is touched, because the
        // call may run after the destructor.
        PostToMainThread([this, alive = aliveWeak_, text] {
            if (!alive.expired() && OnStatusText) OnStatusText(*this, text);
        });
    };
    client_->OnProgress = [this](const AnsiString& text, int percent) {
        PostToMainThread([this, alive = aliveWeak_, text, percent] {
            if (!alive.expired() && OnProgress) OnProgress(*this, text, percent);
        });
    };
    client_->OnLog = [this](const AnsiString& line) {
        // Without a log source, lines are dropped on the worker before anything is posted.
        if (logSource_.empty()) return;
        PostToMainThread([this, alive = aliveWeak_, line] {
            if (!alive.expired() && OnLogLine) OnLogLine(line, logSource_);
        });
    };
    if (auto* ftp = dynamic_cast<TVorClientFtp*>(client_.get())) {
        ftp->SecurityMode = securityMode_;
        ftp->Behaviour = FtpBehaviour::FromSettings();
        ftp->OnCertificateQuestion = [this](const CertificateQuestion& q) {
            // With no handler installed the answer is no.
            return OnCertificateQuestion ? OnCertificateQuestion(q) : false;
        };
        ftp->OnCertificatePinned = [this, ftp](const AnsiString& fingerprint) {
            // Capturing by reference relies on the call having run before RunOnMainThread returns.
            // This is the kind of call the destructor and WaitIdle keep serving.
            RunOnMainThread([&] {
                if (ServerList)
                    SaveTlsPinnedCertificate(*ServerList, serverName_, ftp->Host, ftp->Port, ftp->Username,
                                             fingerprint);
                if (OnCertificateAccepted) OnCertificateAccepted(fingerprint);
            });
        };
    } else if (auto* sftp = dynamic_cast<TVorClientSftp*>(client_.get())) {
        sftp->ServerName = serverName_;
        sftp->Behaviour = FtpBehaviour::FromSettings();
        sftp->OnHostKeyQuestion = [this](const AnsiString& caption, const AnsiString& text) {
            return OnHostKeyQuestion ? OnHostKeyQuestion(caption, text) : false;
        };
        sftp->OnHostKeyAccepted = [this, sftp](const AnsiString& fingerprint) {
            RunOnMainThread([&] {
                if (ServerList)
                    SaveHostKeyFingerprint(*ServerList, serverName_, sftp->Host, sftp->Port, sftp->Username,
                                           fingerprint);
            });
        };
    } else if (auto* dav = dynamic_cast<TVorClientDav*>(client_.get())) {
        // WebDAV knows only on and off, so any mode other than 0 turns Secure on.
        dav->Secure = securityMode_ != 0;
    }
}

// Replacing the pointer destroys the old client with its session, so the worker must be idle; the
// setters wait before calling. isDav_ is tested first and FTP is the fallback.
void TVorClientFtpThread::CreateClient() {
    if (isDav_) client_ = std::make_unique<TVorClientDav>(*this);
    else if (isSftp_) client_ = std::make_unique<TVorClientSftp>(*this);
    else client_ = std::make_unique<TVorClientFtp>(*this);
    connected_ = false;
    HookClient();
}

void TVorClientFtpThread::SetIsDav(bool value) {
    // An unchanged value keeps the client and its session; a change loses both.
    if (value == isDav_) return;
    // Waits before the flag changes, since a finishing job reads isDav_ too.
    WaitIdle();
    isDav_ = value;
    if (value) isSftp_ = false;
    CreateClient();
}

void TVorClientFtpThread::SetIsSftp(bool value) {
    if (value == isSftp_) return;
    WaitIdle();
    isSftp_ = value;
    // CreateClient tests isDav_ first, so leaving it set would build a WebDAV client again.
    if (value) isDav_ = false;
    CreateClient();
}

// The mode is kept for clients created later, which get it in HookClient, and is also applied to
// the present one. Mode 2 reaches FTP as 2 and WebDAV as true; SFTP takes no notice.
void TVorClientFtpThread::SetSecurityMode(int value) {
    WaitIdle();
    securityMode_ = value;
    if (auto* ftp = dynamic_cast<TVorClientFtp*>(client_.get())) ftp->SecurityMode = value;
    if (auto* dav = dynamic_cast<TVorClientDav*>(client_.get())) dav->Secure = value != 0;
}

void TVorClientFtpThread::SetServerName(const AnsiString& name) {
    WaitIdle();
    serverName_ = name;
    if (auto* sftp = dynamic_cast<TVorClientSftp*>(client_.get())) sftp->ServerName = name;
}

// This and the next three setters write straight into the SFTP client and keep no copy here. Call
// them after SetIsSftp(true): with another client they do nothing, and a newly created client does
// not inherit the values.
void TVorClientFtpThread::SetSftpAuthMode(int mode) {
    WaitIdle();
    if (auto* sftp = dynamic_cast<TVorClientSftp*>(client_.get())) sftp->AuthMode = mode;
}
void TVorClientFtpThread::SetSftpPrivateKeyPath(const AnsiString& path) {
    WaitIdle();
    if (auto* sftp = dynamic_cast<TVorClientSftp*>(client_.get())) sftp->PrivateKeyPath = path;
}
void TVorClientFtpThread::SetSftpPrivateKeyPassphrase(const AnsiString& phrase) {
    WaitIdle();
    if (auto* sftp = dynamic_cast<TVorClientSftp*>(client_.get())) sftp->PrivateKeyPassphrase = phrase;
}
void TVorClientFtpThread::SetSftpHostKeyFingerprint(const AnsiString& fingerprint) {
    WaitIdle();
    if (auto* sftp = dynamic_cast<TVorClientSftp*>(client_.get())) sftp->HostKeyFingerprint = fingerprint;
}

bool TVorClientFtpThread::IsSftpKeyAuth() const {
    const auto* sftp = dynamic_cast<const TVorClientSftp*>(client_.get());
    return sftp && sftp->AuthMode == 1;
}

bool TVorClientFtpThread::IsConnected() {
    WaitIdle();
    // Stays true for WebDAV, as neither cast below matches it.
    bool result = true;
    if (auto* ftp = dynamic_cast<TVorClientFtp*>(client_.get())) result = ftp->IsConnected();
    else if (auto* sftp = dynamic_cast<TVorClientSftp*>(client_.get())) result = sftp->IsConnected();
    connected_ = result;
    return result;
}

// True means a connection can be tried; false means something needed is missing, the user
// cancelled or no AskPassword handler is set.
bool TVorClientFtpThread::AskMissingCredentials() {
    const AnsiString caption = FormatOne(Txt("Serwer %s"), GetHost());
    if (auto* sftp = dynamic_cast<TVorClientSftp*>(client_.get()); sftp && sftp->AuthMode == 1) {
        // A missing key path cannot be asked for here, so it fails without a question.
        if (Trim(sftp->PrivateKeyPath).empty()) return false;
        if (!Trim(sftp->PrivateKeyPassphrase).empty()) return true;
        AnsiString answer;
        if (!AskPassword || !AskPassword(caption, "Enter private key passphrase", true, answer)) return false;
        // An empty answer is accepted, unlike an empty password below, but then the next call asks
        // again.
        sftp->PrivateKeyPassphrase = answer;
        return true;
    }
    // No user name means there is no password to ask for, and a password already set is used
    // without asking.
    if (GetUsername().empty() || !GetPassword().empty()) return true;
    AnsiString answer;
    if (!AskPassword || !AskPassword(caption, Txt("Podaj hasło dostępu:"), true, answer)) return false;
    answer = Trim(answer);
    if (answer.empty()) return false;
    SetPassword(answer);
    return true;
}

bool TVorClientFtpThread::Connect() {
    const bool ok = Run([this](TVorClient& c) {
        if (auto* ftp = dynamic_cast<TVorClientFtp*>(&c)) return ftp->Connect();
        if (auto* sftp = dynamic_cast<TVorClientSftp*>(&c)) return sftp->Connect();
        (void)this;
        // WebDAV opens no session here, so connecting succeeds without any request from this
        // command.
        return true;
    });
    connected_ = ok;
    return ok;
}

void TVorClientFtpThread::Disconnect() {
    Run([](TVorClient& c) {
        if (auto* ftp = dynamic_cast<TVorClientFtp*>(&c)) ftp->Disconnect();
        if (auto* sftp = dynamic_cast<TVorClientSftp*>(&c)) sftp->Disconnect();
        return true;
    });
    // The result of Run is not used: the state falls and OnDisconnect fires even if the command
    // failed.
    connected_ = false;
    if (OnDisconnect) OnDisconnect(*this);
}

// Commands capture copies: after an abort the caller returns while the worker may still
// be inside the command.
bool TVorClientFtpThread::MakeFolder(const AnsiString& path, const AnsiString& lockToken) {
    return Run([path, lockToken](TVorClient& c) { return c.MakeFolder(path, lockToken); });
}
bool TVorClientFtpThread::DeleteFile(const AnsiString& path, const AnsiString& lockToken) {
    return Run([path, lockToken](TVorClient& c) { return c.DeleteFile(path, lockToken); });
}
bool TVorClientFtpThread::RemoveFolder(const AnsiString& path, bool emptyOnly, const AnsiString& lockToken) {
    return Run([path, emptyOnly, lockToken](TVorClient& c) { return c.RemoveFolder(path, emptyOnly, lockToken); });
}
bool TVorClientFtpThread::Rename(const AnsiString& o, const AnsiString& n, const AnsiString& token, bool skip) {
    return Run([o, n, token, skip](TVorClient& c) { return c.Rename(o, n, token, skip); });
}
bool TVorClientFtpThread::PutInPlace(const AnsiString& temporary, const AnsiString& target, const AnsiString& token) {
    return Run([temporary, target, token](TVorClient& c) { return c.PutInPlace(temporary, target, token); });
}
bool TVorClientFtpThread::ChangeMode(const AnsiString& path, const AnsiString& digits) {
    return Run([path, digits](TVorClient& c) { return c.ChangeMode(path, digits); });
}
bool TVorClientFtpThread::GetHomeFolder(AnsiString& folder) {
    auto found = std::make_shared<AnsiString>();
    const bool ok = Run([found](TVorClient& c) {
        if (auto* ftp = dynamic_cast<TVorClientFtp*>(&c)) return ftp->GetCurrentFolder(*found);
        if (auto* sftp = dynamic_cast<TVorClientSftp*>(&c)) return sftp->GetCurrentFolder(*found);
        return false;
    });
    // The caller's folder is left unchanged on failure, which includes WebDAV, where the command
    // answers false.
    if (ok) folder = *found;
    return ok;
}

std::unique_ptr<TVorListItems> TVorClientFtpThread::ListFolder(const AnsiString& path) {
    // The listing is handed over only when the caller still waits for it.
    auto holder = std::make_shared<std::unique_ptr<TVorListItems>>();
    const AnsiString p = path;
    const bool ok = Run([holder, p](TVorClient& c) {
        *holder = c.ListFolder(p);
        return *holder != nullptr;
    });
    // After an abort the worker may still be filling the holder, so it is not touched; the listing
    // is freed with the last reference to it.
    if (!ok) return nullptr;
    return std::move(*holder);
}

bool TVorClientFtpThread::FileExists(const AnsiString& path, bool& exists) {
    // Starts from the caller's value, so a query that sets nothing leaves it as it was. The return
    // value tells whether the query worked, exists what it found.
    auto out = std::make_shared<bool>(exists);
    const AnsiString p = path;
    const bool ok = Run([out, p](TVorClient& c) { return c.FileExists(p, *out); });
    exists = *out;
    return ok;
}
bool TVorClientFtpThread::FolderExists(const AnsiString& path, bool& exists) {
    auto out = std::make_shared<bool>(exists);
    const AnsiString p = path;
    const bool ok = Run([out, p](TVorClient& c) { return c.FolderExists(p, *out); });
    exists = *out;
    return ok;
}
bool TVorClientFtpThread::ReadLock(const AnsiString& path, std::unique_ptr<TVorLock>& lock) {
    auto out = std::make_shared<std::unique_ptr<TVorLock>>();
    const AnsiString p = path;
    const bool ok = Run([out, p](TVorClient& c) { return c.ReadLock(p, *out); });
    // On failure the caller's lock becomes null, and the shared one is left to the worker.
    lock = ok ? std::move(*out) : nullptr;
    return ok;
}
bool TVorClientFtpThread::Lock(const AnsiString& path, const TVorLock& lock) {
    std::shared_ptr<TVorLock> copy;
    // Copied by its actual type: copying through the base class would slice off the fields of a
    // WebDAV or FTP lock. The base copy comes last, as the fallback.
    if (const auto* dav = dynamic_cast<const TDavLock*>(&lock)) copy = std::make_shared<TDavLock>(*dav);
    else if (const auto* ftp = dynamic_cast<const TFtpLock*>(&lock)) copy = std::make_shared<TFtpLock>(*ftp);
    else copy = std::make_shared<TVorLock>(lock);
    return Run([path, copy](TVorClient& c) { return c.Lock(path, *copy); });
}
bool TVorClientFtpThread::Unlock(const AnsiString& path, const AnsiString& lockToken) {
    return Run([path, lockToken](TVorClient& c) { return c.Unlock(path, lockToken); });
}
bool TVorClientFtpThread::DownloadFile(const AnsiString& remotePath, const AnsiString& localPath, bool resume) {
    const AnsiString r = remotePath, l = localPath;
    return Run([r, l, resume](TVorClient& c) { return c.DownloadFile(r, l, resume); });
}
bool TVorClientFtpThread::UploadFile(const AnsiString& remotePath, const AnsiString& localPath,
                                     const AnsiString& lockToken, bool resume) {
    const AnsiString r = remotePath, l = localPath, t = lockToken;
    return Run([r, l, t, resume](TVorClient& c) { return c.UploadFile(r, l, t, resume); });
}
bool TVorClientFtpThread::HeadRequest(const AnsiString& path, int& value) {
    auto out = std::make_shared<int>(value);
    const AnsiString p = path;
    const bool ok = Run([out, p](TVorClient& c) {
        auto* dav = dynamic_cast<TVorClientDav*>(&c);
        // Only the WebDAV client has this request; with the others the result is false and value
        // stays unchanged.
        return dav && dav->HeadRequest(p, *out);
    });
    value = *out;
    return ok;
}
bool TVorClientFtpThread::CheckDavOptions(const AnsiString& path, bool& hasDav, foundation::DateTime& serverDate) {
    // Unlike HeadRequest, this starts from false and 0, so the caller's old values are overwritten
    // even when the check fails.
    auto flag = std::make_shared<bool>(false);
    auto date = std::make_shared<foundation::DateTime>(0);
    const AnsiString p = path;
    const bool ok = Run([flag, date, p](TVorClient& c) {
        auto* dav = dynamic_cast<TVorClientDav*>(&c);
        return dav && dav->CheckDavOptions(p, *flag, *date);
    });
    hasDav = *flag;
    serverDate = *date;
    return ok;
}
bool TVorClientFtpThread::SendKeepAlive(int kind) {
    return Run([kind](TVorClient& c) {
        if (auto* ftp = dynamic_cast<TVorClientFtp*>(&c)) return ftp->SendKeepAlive(kind);
        // Other clients send nothing and report success. The call still passes through Run, so it
        // returns false while another command is running.
        return true;
    });
}
bool TVorClientFtpThread::SendCommand(const AnsiString& command) {
    const AnsiString text = command;
    return Run([text](TVorClient& c) { return c.SendCommand(text); });
}

} // namespace remote
