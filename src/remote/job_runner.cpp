// The transfer job runner.
#include "remote/job_runner.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>

#include "documents/file_objects.h"
#include "foundation/remote_url.h"
#include "foundation/file_io.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"
#include "remote/dav_client.h"
#include "remote/ftp_client.h"
#include "remote/remote_text.h"
#include "remote/sftp_client.h"

namespace remote {

namespace {

// Runs a supplier's jobs one after another on a worker thread. Execute fetches a job, RunJob makes
// the local checks, gets a client from EnsureClient and carries the job out, and Execute reports
// the outcome or tries again. Queue changes, server definitions and the runner's own questions go
// through RunOnMainThread, which waits; progress and log lines are posted without waiting. Stop
// may come from another thread, so client_ is exchanged under clientMutex_ and posted text is kept
// under postMutex_. The failure flags are cleared before each attempt and tell Execute what a
// false result means.
TFtpServersList* gServers = nullptr;

// Gives -1 for a missing path and for anything but a regular file. An empty file gives 0, so
// callers test for >= 0 to learn whether a file is there. Links are followed.
std::int64_t LocalSize(const AnsiString& path) {
    struct stat st {};
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : -1;
}

// Follows links, so a link to a folder counts as a folder.
bool LocalIsFolder(const AnsiString& path) {
    struct stat st {};
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The definition of the job's server: by its friendly name, but only one of the job's own
// kind (a password never moves to a server of another kind, least of all to an unencrypted
// one), else by the connection. Main thread only.
TFtpServerSetting* FindDefinition(const TFtpRunningItem& job) {
    if (!gServers) return nullptr;
    if (!Trim(job.ServerName).empty())
        if (TFtpServerSetting* s = gServers->FindServer(job.ServerName); s && s->IsDav == job.IsDav && s->IsSftp == job.IsSftp)
            return s;
    // A name that finds nothing, or a server of another kind, does not end the search: the
    // connection is tried next and has to pass the same test of kind.
    TFtpServerSetting* s = gServers->FindServerForConnection(job.Host, job.Port, job.User, job.IsDav, job.IsSftp);
    return s && s->IsDav == job.IsDav && s->IsSftp == job.IsSftp ? s : nullptr;
}

// The definitions belong to the main thread: the worker reads a copy taken there.
std::optional<TFtpServerSetting> DefinitionFor(const TFtpRunningItem& job) {
    if (!gServers) return std::nullopt;
    // Filled inside the call and returned after it, which works because RunOnMainThread comes back
    // only when the function has run. It stays empty when no definition fits.
    std::optional<TFtpServerSetting> copy;
    RunOnMainThread([&] {
        if (const TFtpServerSetting* s = FindDefinition(job)) copy = *s;
    });
    return copy;
}

// ... and changes it there.
void UpdateDefinition(const TFtpRunningItem& job, const std::function<void(TFtpServerSetting&)>& change) {
    if (!gServers) return;
    // The definition is looked up again here, not held as a pointer from an earlier call, because
    // the main thread may have changed the list since.
    RunOnMainThread([&] {
        if (TFtpServerSetting* s = FindDefinition(job)) change(*s);
    });
}

// Returns the folder part and puts the last component into name.
AnsiString SplitFolder(const AnsiString& path, AnsiString& name) {
    AnsiString folder;
    SplitRemotePath(path, folder, name);
    return folder;
}

// Gives a transfer's local file the job's LocalTime when it is done. Opened before the
// transfer, then used by descriptor alone: the file itself (sent files), or the folder of one
// yet to be made (downloads), dated by its name there without following a link. A failure
// is of no consequence.
class TransferredFileDate {
public:
    TransferredFileDate(const TFtpRunningItem& job, bool byFolder) : time_(job.LocalTime) {
        // Without a LocalTime nothing is opened, and the negative descriptor makes Set do nothing.
        if (!time_) return;
        const std::filesystem::path path = NativePath(job.LocalPath);
        if (byFolder) {
            const std::filesystem::path folder = path.parent_path();
            name_ = path.filename().string();
            // A path without a folder part has an empty parent, which stands for the current
            // folder.
            fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        } else {
            // O_NONBLOCK keeps the open from waiting for a writer if the path names a pipe.
            fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        }
    }
    ~TransferredFileDate() {
        if (fd_ >= 0) ::close(fd_);
    }
    TransferredFileDate(const TransferredFileDate&) = delete;
    TransferredFileDate& operator=(const TransferredFileDate&) = delete;
    void Set() const {
        if (fd_ < 0) return;
        // Reading time_ is allowed here because a descriptor is open only when the job gave a
        // time. The kLocalTimeNow marker is resolved now, at the end of the transfer, not when the
        // job was made.
        const time_t when = *time_ == kLocalTimeNow ? std::time(nullptr) : static_cast<time_t>(*time_);
        // The first element is the access time, left as it is; the second is the modification
        // time.
        const timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
        if (name_.empty()) ::futimens(fd_, times);
        else ::utimensat(fd_, name_.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }

private:
    std::optional<std::int64_t> time_;
    // Empty for a sent file, where fd_ is the file itself; otherwise the name inside the folder
    // that fd_ has open.
    std::string name_;
    int fd_ = -1;
};

} // namespace

// The list is not owned. Worker threads test this pointer without a lock, so it should be set
// before a runner starts and stay valid while one runs. With null, jobs run without definitions.
void SetRunnerServerList(TFtpServersList* list) { gServers = list; }

// Keeps a reference to the supplier, which must therefore outlive the runner. No thread exists
// until Start.
TFtpRunning::TFtpRunning(TFtpRunningItemSupplier& supplier, const AnsiString& caption, const AnsiString& logSource)
    : supplier_(supplier), caption_(caption), logSource_(logSource) {}

TFtpRunning::~TFtpRunning() {
    // Goes first: deliveries already posted then find their weak pointer expired and return
    // without touching the runner.
    alive_.reset();
    // The worker may be waiting for the main thread at this moment. The loop below therefore keeps
    // handling events until finished_ is set; a plain join would leave both threads waiting for
    // each other.
    Stop();
    while (thread_.joinable() && !finished_) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (thread_.joinable()) thread_.join();
}

void TFtpRunning::Start() {
    // To be called once: assigning to a std::thread that is still joinable ends the program.
    thread_ = std::thread([this] { Execute(); });
}

void TFtpRunning::Stop() {
    // Set before the lock is taken, so a worker that has no client just now still sees it at its
    // next check.
    terminated_ = true;
    // Held during Abort, because CloseClient needs the same lock to take the client away and so
    // can't destroy it in the middle of the call.
    std::lock_guard<std::mutex> lock(clientMutex_);
    if (client_) {
        try {
            client_->Abort();
        } catch (...) {
        }
    }
}

// Passes on the latest state, not each step: while a delivery is queued, a call just replaces the
// text and value. Three calls before the main thread gets to it lead to one SetProgress with the
// third.
void TFtpRunning::Progress(const AnsiString& text, int value) {
    if (terminated_) return;
    AnsiString shown = text;
    std::replace(shown.begin(), shown.end(), '|', ' ');
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        postedText_ = std::move(shown);
        postedValue_ = value;
        if (progressPending_) return;  // the pending delivery shows this one
        progressPending_ = true;
    }
    // The worker never waits for the window to draw a progress step; the queued delivery
    // comes before whatever the worker asks of the main thread next.
    PostToMainThread([this, alive = aliveWeak_] {
        if (alive.expired()) return;
        AnsiString text;
        int value = 0;
        {
            // The values are copied and the flag cleared under one lock, so a step that comes
            // later queues a delivery of its own. SetProgress runs after the lock is released and
            // doesn't hold up the worker.
            std::lock_guard<std::mutex> lock(postMutex_);
            text = postedText_;
            value = postedValue_;
            progressPending_ = false;
        }
        supplier_.SetProgress(text, value);
    });
}

// Waits for the user's answer. Callers pass it to answerFlow in RunJob, where 1 goes on, 0 skips
// the job and a negative number stops the run. Without a question handler the answer is 1.
int TFtpRunning::AskMain(const AnsiString& caption, const AnsiString& text, int buttons) {
    int answer = 1;
    RunOnMainThread([&] { answer = Questions.Ask ? Questions.Ask(caption, text, buttons) : 1; });
    return answer;
}

// Names the server under which an overwrite answer is remembered, for example
// "sftp#friendly#Backup" or "ftp#example#21#ann". With a friendly name the host is left out, so
// jobs of that name share one answer.
std::string TFtpRunning::ServerKey(const TFtpRunningItem& job) const {
    std::string key = job.IsDav ? "dav" : job.IsSftp ? "sftp" : "ftp";
    if (!job.ServerName.empty()) return key + "#friendly#" + job.ServerName;
    return key + "#" + job.Host + "#" + std::to_string(job.Port) + "#" + job.User;
}

// Decides about a target that already exists. RunJob takes 2 as stop, 30 as skip, 40 as resume and
// goes on to overwrite with 20.
int TFtpRunning::Overwrite(const AnsiString& message, const TFtpRunningItem& job, const AnsiString& localPath,
                           const AnsiString& remotePath, bool resumeAllowed) {
    if (EndsWithNoCase(localPath, ".add")) return 20;
    std::map<std::string, int>* values = supplier_.GetServerValues();
    const std::string key = ServerKey(job);
    // Zero means no decision yet. The answer remembered for this server comes first, then the one
    // given for all, and only then the question.
    int answer = 0;
    if (values && values->count(key)) answer = (*values)[key];
    if (!answer) answer = answerForAll_;
    if (!answer) {
        bool remember = false;
        RunOnMainThread([&] {
            answer = Questions.Overwrite ? Questions.Overwrite(message, localPath, remotePath, resumeAllowed, remember)
                                         : 20;
        });
        // The two answers "for all" are turned into the plain 20 or 30 at once, so what is
        // remembered for the server below is also the plain code.
        if (answer == 10) answer = answerForAll_ = 20;
        if (answer == 35) answer = answerForAll_ = 30;
        if (remember && values) (*values)[key] = answer;
    }
    // A remembered resume may meet a file that can't be continued; it is then overwritten.
    if (!resumeAllowed && answer == 40) answer = 20;
    return answer;
}

// Records why the job failed and returns false, so that a caller can leave with "return
// Fail(...)". A local failure is not retryable, whatever the caller passed.
bool TFtpRunning::Fail(const AnsiString& text, bool retryable, bool local) {
    failed_ = true;
    retryable_ = retryable && !local;
    local_ = local;
    errorText_ = text;
    return false;
}

bool TFtpRunning::FailWithClient() {
    Fail(client_->LastErrorText(), client_->IsRetryableError(), client_->IsLocalError());
    // Set after Fail, for Execute, which counts time-outs apart from other failures. The client
    // must still be in place, as the reason is read from it.
    timedOut_ = client_->IsTimeOutError();
    return false;
}

// Takes the current client out of use. With keep, an SFTP or WebDAV client is parked for later
// jobs; an FTP client is closed in either case. Execute passes false before a retry so that a
// broken connection is not found again.
void TFtpRunning::CloseClient(bool keep) {
    std::unique_ptr<TVorClient> old;
    {
        std::lock_guard<std::mutex> lock(clientMutex_);
        // Only the move happens under the lock. Closing a connection can take time, and Stop would
        // have to wait for it.
        old = std::move(client_);
    }
    if (!old) return;
    // The handlers refer to this runner. A parked client works without them until AttachClient
    // sets them again.
    old->OnProgress = nullptr;
    old->OnStatusText = nullptr;
    old->OnLog = nullptr;
    // Kept, connected, until the runner ends: a later job to the same server goes on over
    // it (key-authenticated sessions are expensive, and so is a connection per request).
    if (keep && (dynamic_cast<TVorClientSftp*>(old.get()) || dynamic_cast<TVorClientDav*>(old.get())))
        parked_.push_back({std::move(old), clientAsked_, clientJob_});
}

namespace {

// The same server and account.
bool SameConnection(const TFtpRunningItem& a, const TFtpRunningItem& b) {
    // The security mode is part of the comparison, so a job that asks for TLS is not served by a
    // plain connection.
    bool same = a.IsDav == b.IsDav && a.IsSftp == b.IsSftp && EqualsNoCase(a.Host, b.Host) &&
                EqualsNoCase(a.User, b.User) && a.Port == b.Port && a.Password == b.Password &&
                a.SecurityMode == b.SecurityMode;
    // The key settings are compared for SFTP alone; in other jobs a difference there doesn't
    // matter.
    if (same && a.IsSftp)
        same = a.SftpAuthMode == b.SftpAuthMode && a.SftpPrivateKeyPath == b.SftpPrivateKeyPath &&
               a.SftpPrivateKeyPassphrase == b.SftpPrivateKeyPassphrase &&
               a.SftpHostKeyFingerprint == b.SftpHostKeyFingerprint;
    return same;
}

// A job serves itself of a client made for an earlier one when it names the same connection
// as that job came (both left the password to the definition or to the question) or as it
// was completed; it then carries the completed credentials, as a job that made the client does.
bool ServesJob(const TFtpRunningItem& asked, const TFtpRunningItem& made, TFtpRunningItem& job) {
    if (!SameConnection(job, asked) && !SameConnection(job, made)) return false;
    // Example: the first job came without a password and the user typed one. A second job without
    // a password matches the first as asked and receives the typed one here. Jobs for a folder's
    // contents are copies of this job and carry it on.
    job.Password = made.Password;
    job.SftpAuthMode = made.SftpAuthMode;
    job.SftpPrivateKeyPath = made.SftpPrivateKeyPath;
    job.SftpPrivateKeyPassphrase = made.SftpPrivateKeyPassphrase;
    job.SftpHostKeyFingerprint = made.SftpHostKeyFingerprint;
    return true;
}

bool ClientConnected(TVorClient& c) {
    if (auto* sftp = dynamic_cast<TVorClientSftp*>(&c)) return sftp->IsConnected();
    if (auto* ftp = dynamic_cast<TVorClientFtp*>(&c)) return ftp->IsConnected();
    return true;  // WebDAV connects again by itself when the server closed the line
}

} // namespace

// Connects the client's progress and log to this runner. Needed for a new client and again for a
// parked one, since CloseClient removes the handlers.
void TFtpRunning::AttachClient(TVorClient& client) {
    client.OnProgress = [this](const AnsiString& text, int value) { Progress(text, value); };
    client.OnLog = [this](const AnsiString& line) {
        if (!OnLogLine) return;
        {
            std::lock_guard<std::mutex> lock(postMutex_);
            // Lines are collected in order, and one queued delivery shows them all, so a talkative
            // transfer doesn't flood the main thread with events.
            postedLines_.push_back(logSource_ + " " + line);
            if (linesPending_) return;
            linesPending_ = true;
        }
        PostToMainThread([this, alive = aliveWeak_] {
            if (alive.expired()) return;
            std::vector<AnsiString> lines;
            {
                std::lock_guard<std::mutex> lock(postMutex_);
                // Takes the whole batch at once and frees the lock before the handler runs; a line
                // logged meanwhile starts a new batch.
                lines.swap(postedLines_);
                linesPending_ = false;
            }
            for (const AnsiString& shown : lines)
                if (OnLogLine) OnLogLine(shown, logSource_);
        });
    };
}

// Puts a client for the job into client_. False means that the run has to stop, as when the user
// refuses a password. True may still leave failed_ set, when just this job fails, so the caller
// must test that flag as well.
bool TFtpRunning::EnsureClient(TFtpRunningItem& job, bool retry) {
    // A retry doesn't look for an existing client: its attempt failed over one, so it gets a new
    // connection.
    if (!retry) {
        if (client_ && ClientConnected(*client_) && ServesJob(clientAsked_, clientJob_, job)) return true;
        for (auto kept = parked_.begin(); kept != parked_.end(); ++kept) {
            if (!ClientConnected(*kept->client) || !ServesJob(kept->asked, kept->made, job)) continue;
            // Moved out and erased before CloseClient, which may add the current client to parked_
            // and so make the iterator invalid.
            KeptClient back = std::move(*kept);
            parked_.erase(kept);
            CloseClient();
            AttachClient(*back.client);
            clientAsked_ = back.asked;
            clientJob_ = back.made;
            std::lock_guard<std::mutex> lock(clientMutex_);
            client_ = std::move(back.client);
            return true;
        }
    }
    CloseClient();
    // The job as it came, before anything is filled in. ServesJob compares later jobs with it, so
    // one that leaves out the same details finds this client.
    const TFtpRunningItem asked = job;
    // The definition supplies what the job leaves out.
    if (const std::optional<TFtpServerSetting> def = DefinitionFor(job)) {
        // Never a TLS server's password over a plain connection.
        const bool weaker = !job.IsSftp && def->SecurityMode != 0 && job.SecurityMode == 0;
        // What the job states itself takes precedence; the definition fills gaps only.
        if (job.Password.empty() && !weaker) job.Password = def->Password;
        if (job.IsSftp) {
            if (job.SftpAuthMode == 0) job.SftpAuthMode = def->SftpAuthMode;
            if (Trim(job.SftpPrivateKeyPath).empty()) job.SftpPrivateKeyPath = def->SftpPrivateKeyPath;
            if (Trim(job.SftpPrivateKeyPassphrase).empty()) job.SftpPrivateKeyPassphrase = def->SftpPrivateKeyPassphrase;
            if (Trim(job.SftpHostKeyFingerprint).empty()) job.SftpHostKeyFingerprint = def->SftpHostKeyFingerprint;
        }
    }
    // Missing credentials are asked for; a typed secret is kept for the run, not saved.
    const AnsiString caption = FormatOne(Txt("Serwer %s"), job.Host);
    // False when the user cancels or when there is no handler for the question.
    auto ask = [&](const AnsiString& label, AnsiString& answer) {
        bool ok = false;
        RunOnMainThread([&] { ok = Questions.AskPassword && Questions.AskPassword(caption, label, answer); });
        return ok;
    };
    // Mode 1 is log-in by private key. Without a key path there is nothing to try, and the run
    // stops.
    if (job.IsSftp && job.SftpAuthMode == 1) {
        if (Trim(job.SftpPrivateKeyPath).empty()) return false;
        // Only a key that cannot be read without one needs a passphrase.
        if (Trim(job.SftpPrivateKeyPassphrase).empty() && TVorClientSftp::KeyNeedsPassphrase(job.SftpPrivateKeyPath)) {
            if (declinedKeys_.count(job.SftpPrivateKeyPath)) {
                Fail(Txt("SFTP private key passphrase was not given."), false);
                return true;
            }
            AnsiString answer;
            if (!ask(Txt("Wprowadź passphrase dla klucza prywatnego:"), answer)) {
                // The job fails (and stays in the queue with that reason); later jobs with
                // the same key fail the same way without asking again in this run.
                declinedKeys_.insert(job.SftpPrivateKeyPath);
                Fail(Txt("SFTP private key passphrase was not given."), false);
                return true;
            }
            job.SftpPrivateKeyPassphrase = answer;
            // Stored in the definition too, so DefinitionFor supplies it to the next job without a
            // question. The flag marks it as not saved.
            UpdateDefinition(job, [&](TFtpServerSetting& def) {
                def.SftpPrivateKeyPassphrase = answer;
                def.PasswordNotSaved = true;
            });
        }
    } else if (!job.User.empty() && job.Password.empty()) {
        AnsiString answer;
        // Cancelling or giving a blank password stops the run, unlike a refused passphrase, which
        // fails just the job. A job without a user name is not asked at all.
        if (!ask(Txt("Podaj hasło dostępu:"), answer) || Trim(answer).empty()) return false;
        job.Password = Trim(answer);
        UpdateDefinition(job, [&](TFtpServerSetting& def) {
            def.Password = job.Password;
            def.PasswordNotSaved = true;
        });
    }
    std::unique_ptr<TVorClient> client;
    if (job.IsDav) {
        auto dav = std::make_unique<TVorClientDav>(*this);
        dav->Secure = job.SecurityMode != 0;
        client = std::move(dav);
    } else if (job.IsSftp) {
        auto sftp = std::make_unique<TVorClientSftp>(*this);
        sftp->ServerName = job.ServerName;
        sftp->Behaviour = FtpBehaviour::FromSettings();
        sftp->AuthMode = job.SftpAuthMode;
        sftp->PrivateKeyPath = job.SftpPrivateKeyPath;
        sftp->PrivateKeyPassphrase = job.SftpPrivateKeyPassphrase;
        sftp->HostKeyFingerprint = job.SftpHostKeyFingerprint;
        sftp->OnHostKeyQuestion = Questions.HostKey;
        // Captured by value: the client may be parked and outlive the job, and a reference to the
        // job would then dangle.
        const TFtpRunningItem keyJob = job;
        sftp->OnHostKeyAccepted = [keyJob](const AnsiString& fingerprint) {
            // Definitions are changed on the main thread.
            RunOnMainThread([&] {
                if (gServers)
                    SaveHostKeyFingerprint(*gServers, keyJob.ServerName, keyJob.Host, keyJob.Port, keyJob.User,
                                           fingerprint);
            });
        };
        client = std::move(sftp);
    } else {
        auto ftp = std::make_unique<TVorClientFtp>(*this);
        ftp->SecurityMode = job.SecurityMode;
        ftp->Behaviour = FtpBehaviour::FromSettings();
        ftp->OnCertificateQuestion = Questions.Certificate;
        // A copy for the same reason as with the SFTP host key: the handler may run after this job
        // is gone.
        const TFtpRunningItem pinJob = job;
        ftp->OnCertificatePinned = [pinJob](const AnsiString& fingerprint) {
            RunOnMainThread([&] {
                if (gServers)
                    SaveTlsPinnedCertificate(*gServers, pinJob.ServerName, pinJob.Host, pinJob.Port, pinJob.User,
                                             fingerprint);
            });
        };
        // Looked up again for the FTP options and the pinned certificate. Without a definition the
        // client keeps its own defaults.
        if (const std::optional<TFtpServerSetting> def = DefinitionFor(job)) {
            ftp->Options = {def->CanResumeTransfers, def->PassiveMode, def->ListCommand, def->UseBinModeForList};
            ftp->PinnedCertificate = def->TlsPinnedCertificate;
        }
        client = std::move(ftp);
    }
    if (auto* ftp = dynamic_cast<TVorClientFtp*>(client.get())) ftp->InactivityTimeoutMs = InactivityTimeoutMs;
    else if (auto* sftp = dynamic_cast<TVorClientSftp*>(client.get())) sftp->InactivityTimeoutMs = InactivityTimeoutMs;
    client->Host = job.Host;
    client->Port = job.Port;
    client->Username = job.User;
    client->Password = job.Password;
    // Before Connect, so that the log also shows the log-in.
    AttachClient(*client);
    {
        // The client is published before it connects; Stop can then abort a connection attempt
        // that hangs.
        std::lock_guard<std::mutex> lock(clientMutex_);
        client_ = std::move(client);
    }
    clientAsked_ = asked;
    clientJob_ = job;
    // WebDAV has no connect step here, so its first request is what shows whether the server
    // answers.
    bool ok = true;
    if (auto* ftp = dynamic_cast<TVorClientFtp*>(client_.get())) ok = ftp->Connect();
    else if (auto* sftp = dynamic_cast<TVorClientSftp*>(client_.get())) ok = sftp->Connect();
    if (!ok) Fail(client_->LastErrorText(), false);  // a failed log-in is never retried
    return true;
}

// Asks before a locked resource is changed. Returns an answer for answerFlow, and 1 where there is
// nothing to ask.
int TFtpRunning::LockCheck(const AnsiString& path, const AnsiString& question, AnsiString& token) {
    token.clear();
    if (foundation::ReadSettingBool("Main", "FTP_DoNotCheckForLock", true)) return 1;
    std::unique_ptr<TVorLock> lock;
    if (!client_->ReadLock(path, lock)) {
        // The failure is kept in failed_ while the return value says go on, so callers have to
        // test failed_ beside the answer.
        FailWithClient();
        return 1;
    }
    if (!lock) return 1;
    // Filled in before the settings that suppress the question are read: the operation needs the
    // token of a WebDAV lock even when nobody is asked.
    if (auto* dav = dynamic_cast<TDavLock*>(lock.get())) token = dav->LockToken;
    if (!foundation::ReadSettingBool("Main", "FTP_AskWhenOperatingOnLockedFiles", true)) return 1;
    const bool mine = lock->IsMine();
    if (mine && foundation::ReadSettingBool("Main", "FTP_DoNotAskOnOverwritingFileLockedByMe", false)) return 1;
    const AnsiString message =
        mine ? FormatOne(Txt("Zasób \"%s\" jest zablokowany przez Ciebie."), path)
             : FormatOne(FormatOne(FormatOne(Txt("Zasób \"%s\" jest zablokowany przez użytkownika \"%s\" (%s)."), path),
                                   lock->Author),
                         lock->Email);
    return AskMain(caption_, message + "\r\n\r\n" + question, mine ? 3 : 13579);
}

// Names a remote path for this run's records. Trailing slashes are cut, so "/www/" and "/www" are
// the same folder, while "/" stays. Host and port are added because ServerKey leaves them out for
// a friendly name.
std::string TFtpRunning::RunPathKey(const TFtpRunningItem& job, const AnsiString& path) const {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return ServerKey(job) + "\n" + job.Host + "\n" + std::to_string(job.Port) + "\n" + p;
}

// True when this run made the folder and has not yet begun to write the file there, which saves a
// question to the server for each file of a new folder.
bool TFtpRunning::KnownMissing(const TFtpRunningItem& job) {
    AnsiString name;
    const AnsiString folder = SplitFolder(job.RemotePath, name);
    return madeFolders_.count(RunPathKey(job, folder)) && !writtenFiles_.count(RunPathKey(job, job.RemotePath));
}

// Looks for the job's remote address among the open documents. The list is read on the main
// thread.
bool TFtpRunning::IsOpenInEditor(const TFtpRunningItem& job) {
    const char* scheme = job.IsDav ? (job.SecurityMode ? "https" : "http")
                                   : job.IsSftp ? "sftp" : (job.SecurityMode ? "ftps" : "ftp");
    // Documents are named without the password; older names may still carry it.
    const AnsiString plain = foundation::BuildRemoteUrl(scheme, job.Host, job.Port, job.User, "", job.RemotePath);
    const AnsiString withPassword =
        foundation::BuildRemoteUrl(scheme, job.Host, job.Port, job.User, job.Password, job.RemotePath);
    bool open = false;
    RunOnMainThread([&] {  // directly when called there
        const documents::TFileObjects& list = documents::FileObjects();
        open = list.IndexOfFile(plain) >= 0 || list.IndexOfFile(withPassword) >= 0;
    });
    return open;
}

// Carries out one attempt at a job. True means done. On false, stopRun ends the run, skipJob
// passes over the job, and failed_ with its text tells of an error. On a retry the questions about
// existing files are not repeated.
bool TFtpRunning::RunJob(TFtpRunningItem& job, bool retry, bool& stopRun, bool& skipJob) {
    const bool sync = supplier_.IsSynchronization();
    // Turns a user's answer into the two flags: 1 goes on, 0 skips this job, a negative number
    // stops the run.
    auto answerFlow = [&](int answer) {
        if (answer < 0) stopRun = true;
        if (answer == 0) skipJob = true;
        return answer == 1;
    };
    // Local checks before any connection.
    if (job.Kind == TransferJobKind::Upload && !sync && !retry && openInEditor_) {
        const size_t slash = job.LocalPath.rfind('/');
        const AnsiString question =
            FormatOne(FormatOne(Txt("Plik \"%s\" z serwera %s jest otwarty w Vorlan.\r\n\r\nCzy na pewno chcesz "
                                    "nadpisać ten plik?"),
                                job.LocalPath.substr(slash == AnsiString::npos ? 0 : slash + 1)),
                      job.Host);
        if (!answerFlow(AskMain(caption_, question, 3))) return false;
    }
    // What stands in the way on the local disk goes to the trash, once the user agrees.
    const auto clearLocal = [&](const char* question, const char* failure) {
        if (!answerFlow(AskMain(caption_, FormatOne(Txt(question), job.LocalPath), 3))) return false;
        foundation::ShellFileOperation(job.LocalPath, "", foundation::kShellDelete,
                                       foundation::kFofSilent | foundation::kFofNoConfirmation |
                                           foundation::kFofAllowUndo | foundation::kFofNoErrorUi,
                                       '\0');
        std::error_code ec;
        // The result is judged by whether the entry is gone. symlink_status looks at the entry
        // itself, so a link with a missing target still counts as being there.
        return !std::filesystem::exists(std::filesystem::symlink_status(NativePath(job.LocalPath), ec)) ||
               Fail(Txt(failure), false, true);
    };
    if (job.Kind == TransferJobKind::Download && job.IsFolder && !sync && !retry) {
        Progress(Txt("Sprawdzanie stanu katalogu..."), 0);
        if (LocalSize(job.LocalPath) >= 0 &&
            !clearLocal("Na dysku lokalnym istnieje już plik o nazwie \"%s\". Kontynuowanie operacji spowoduje jego "
                        "usunięcie.\r\n\r\nCzy na pewno chcesz pobrać ten folder?",
                        "Nie można usunąć pliku"))
            return false;
        std::map<std::string, int>* values = supplier_.GetServerValues();
        // An overwrite answer already given for this server or for all files also covers merging
        // into an existing folder.
        const int remembered = values && values->count(ServerKey(job)) ? (*values)[ServerKey(job)] : 0;
        if (LocalIsFolder(job.LocalPath) && remembered != 20 && answerForAll_ != 20 &&
            !answerFlow(AskMain(Txt("Konieczne potwierdzenie!"),
                                FormatOne(Txt("Lokalny folder \"%s\" już istnieje.\r\n\r\nJeśli pliki znajdujące się w "
                                              "istniejącym folderze mają takie same nazwy, jak pliki w folderze, który "
                                              "kopiujesz, zostaną one zastąpione. Czy na pewno chcesz skopiować ten "
                                              "folder?"),
                                          job.LocalPath),
                                3)))
            return false;
    }
    bool resumeDownload = false;
    if (job.Kind == TransferJobKind::Download && !job.IsFolder && !sync && !retry) {
        Progress(Txt("Sprawdzanie stanu pliku..."), 0);
        if (LocalIsFolder(job.LocalPath) &&
            !clearLocal("Na dysku lokalnym istnieje już katalog o nazwie \"%s\". Kontynuowanie operacji spowoduje jego "
                        "usunięcie.\r\n\r\nCzy na pewno chcesz pobrać ten plik?",
                        "Nie można usunąć katalogu"))
            return false;
        if (LocalSize(job.LocalPath) >= 0) {
            AnsiString name;
            const size_t slash = job.LocalPath.rfind('/');
            name = job.LocalPath.substr(slash + 1);
            // The last argument allows resuming: a local file can be continued from the part that
            // is there.
            const int answer = Overwrite(FormatOne(FormatOne(Txt("Folder %s zawiera już plik o nazwie %s"),
                                                             job.LocalPath.substr(0, slash)),
                                                   name),
                                         job, job.LocalPath, job.RemotePath, true);
            if (answer == 2) return stopRun = true, false;
            if (answer == 30) return skipJob = true, false;
            resumeDownload = answer == 40;
        }
    }
    if (job.Kind == TransferJobKind::Upload) {
        // Checked before EnsureClient, so a job whose source has gone fails without opening a
        // connection or asking for a password.
        if (!job.IsFolder && LocalSize(job.LocalPath) < 0) return Fail(Txt("Lokalny plik nie istnieje"), false, true);
        if (job.IsFolder && !LocalIsFolder(job.LocalPath)) return Fail(Txt("Lokalny katalog nie istnieje"), false, true);
    }
    if (job.Kind == TransferJobKind::MakeLocalFolder) {
        std::error_code ec;
        std::filesystem::create_directories(NativePath(job.LocalPath), ec);
        // The error code is not consulted: a folder that was there already is a success, and
        // whether it exists now decides.
        return LocalIsFolder(job.LocalPath) || Fail(Txt("Nie można utworzyć folderu"), false, true);
    }
    if (job.Kind == TransferJobKind::DeleteLocal) {
        // Into the trash, as every delete of a user's file: a synchronisation may be wrong.
        foundation::ShellFileOperation(job.LocalPath, "", foundation::kShellDelete,
                                       foundation::kFofSilent | foundation::kFofNoConfirmation |
                                           foundation::kFofAllowUndo | foundation::kFofNoErrorUi,
                                       '\0');
        std::error_code ec;
        // An item that was missing from the start counts as deleted.
        return !std::filesystem::exists(std::filesystem::symlink_status(NativePath(job.LocalPath), ec)) ||
               Fail(Txt("Nie można usunąć elementu"), false, true);
    }
    if (!EnsureClient(job, retry)) return stopRun = true, false;
    // EnsureClient returns true after a failed log-in too, and Stop may have come while it
    // connected.
    if (failed_ || terminated_) return false;
    TVorClient& c = *client_;
    AnsiString token;
    switch (job.Kind) {
    case TransferJobKind::Upload: {
        if (job.IsFolder) {
            bool exists = false;
            if (!c.FolderExists(job.RemotePath, exists)) return FailWithClient();
            if (!exists) {
                if (!c.MakeFolder(job.RemotePath, {})) return FailWithClient();
                // Recorded only when this run made the folder. KnownMissing relies on that to
                // treat its files as not yet there.
                madeFolders_.insert(RunPathKey(job, job.RemotePath));
            }
            std::vector<std::filesystem::path> paths;
            const bool keepAdd = foundation::ReadSettingBool("Main", "FTP_KeepAddFilesOnServer", true);
            std::error_code listError;
            // The error_code forms keep an unreadable folder from throwing. The error ends the
            // loop and is tested after it, so a folder read halfway is not sent as if it were
            // complete.
            for (std::filesystem::directory_iterator it(NativePath(job.LocalPath), listError), end; !listError && it != end;
                 it.increment(listError)) {
                const std::filesystem::directory_entry& entry = *it;
                const std::string name = LowerAscii(entry.path().filename().string());
                // The program's own temporary files (a download or save under way or killed
                // half-way) are never published, nor one of that shape that the record cannot
                // tell for the user's (a part left before the record, or without it).
                if (foundation::IsHeldBackTempFile(entry.path())) continue;
                std::error_code typeError;
                const bool file = entry.is_regular_file(typeError);
                // Backup names are left out for files alone; a folder with such a name is still
                // sent. "bak." counts anywhere in the name, as in "notes.bak.txt".
                if (file && (name.find("bak.") != std::string::npos ||
                             EndsWithNoCase(name, ".bak") || (!keepAdd && EndsWithNoCase(name, ".add"))))
                    continue;
                // Sockets, pipes and devices are neither files nor folders and are left out.
                if (file || entry.is_directory(typeError)) paths.push_back(entry.path());
            }
            if (listError)
                return Fail(FormatOne(Txt("Nie można odczytać zawartości lokalnego folderu \"%s\"."), job.LocalPath), false, true);
            std::sort(paths.begin(), paths.end(),
                      [](const auto& a, const auto& b) { return LowerAscii(a.string()) < LowerAscii(b.string()); });
            const std::optional<TFtpServerSetting> def = DefinitionFor(job);
            std::vector<TFtpRunningItem> jobs;
            for (const auto& p : paths) {
                TFtpRunningItem sub = job;
                // Lower case is applied to the remote name alone; the local path keeps its
                // spelling, or the file would not be found.
                AnsiString name = platform::NativeToAnsiPath(p.filename().string());
                if (def && def->LowercaseFiles) name = LowerAscii(name);
                sub.RemotePath = job.RemotePath + (job.RemotePath.empty() || job.RemotePath.back() != '/' ? "/" : "") + name;
                sub.LocalPath = platform::NativeToAnsiPath(p.string());
                std::error_code typeError;
                sub.IsFolder = std::filesystem::is_directory(p, typeError);
                sub.Size = sub.IsFolder ? -1 : LocalSize(sub.LocalPath);
                // The folder's permissions are not meant for its contents.
                sub.Permissions = 0;
                sub.LocalTime.reset();  // the folder's own, not its files'
                jobs.push_back(sub);
            }
            // The contents are not sent here. They become jobs of their own in the supplier, and
            // this job is done once they are handed over.
            RunOnMainThread([&] { supplier_.InsertSubItems(-1, jobs); });
            return true;
        }
        Progress(Txt("Sprawdzanie stanu pliku..."), 0);
        AnsiString name;
        const AnsiString folder = SplitFolder(job.RemotePath, name);
        bool resume = false;
        auto* ftp = dynamic_cast<TVorClientFtp*>(&c);
        auto* sftp = dynamic_cast<TVorClientSftp*>(&c);
        // Must come before the insert below, after which KnownMissing would say false for this
        // file.
        const bool missing = !retry && KnownMissing(job);
        // Noted even if the upload fails later, since a part of the file may then be on the
        // server.
        writtenFiles_.insert(RunPathKey(job, job.RemotePath));
        if (missing && (sftp || job.IsDav)) {
            // Nothing to ask about: the folder is this run's own and the file not yet in it.
        } else if (ftp || sftp) {
            // FTP and SFTP continue a file from the size on the server.
            std::int64_t size = -1;
            if (!(ftp ? ftp->GetRemoteFileSize(job.RemotePath, size) : sftp->GetRemoteFileSize(job.RemotePath, size))) {
                if (c.IsRetryableError()) return FailWithClient();
                // A size that can't be had, with no error worth a retry, is taken as no file. For
                // FTP that is 0, for SFTP -1, matching the test below.
                size = ftp ? 0 : -1;
            }
            // A retry resumes only what the broken attempt itself sent: a file that was
            // there before the job began is never continued.
            resume = retry && began_ && size > 0;
            // SFTP tells an empty file (0) from a missing one (-1) and asks about both kinds of
            // existing file. For FTP a size of 0 raises no question. Resuming is offered only when
            // there are bytes to continue from.
            if ((ftp ? size > 0 : size >= 0) && !retry && !sync) {
                const int answer = Overwrite(FormatOne(FormatOne(Txt("Folder \"%s\" zawiera już plik o nazwie \"%s\""),
                                                                 folder),
                                                       name),
                                             job, job.LocalPath, job.RemotePath, size > 0);
                if (answer == 2) return stopRun = true, false;
                if (answer == 30) return skipJob = true, false;
                resume = answer == 40;
            }
        } else if (!retry && !sync) {
            // The remaining case is WebDAV, where the file is replaced as a whole and the question
            // is a plain yes or no.
            bool exists = false;
            if (!c.FileExists(job.RemotePath, exists)) return FailWithClient();
            if (exists &&
                !answerFlow(AskMain(caption_,
                                    FormatOne(FormatOne(Txt("Folder \"%s\" zawiera już plik o nazwie \"%s\".\r\n\r\n"
                                                            "Czy na pewno chcesz nadgrać ten plik?"),
                                                        folder),
                                              name),
                                    13579)))
                return false;
        }
        if (!answerFlow(LockCheck(job.RemotePath, Txt("Czy na pewno chcesz go nadgrać?"), token)) || failed_)
            return false;
        const bool safe = sync ? foundation::ReadSettingBool("Main", "ServiceSync_SafeTransfers", true)
                               : foundation::ReadSettingBool("Main", "FTP_QueueSafeTransfers", false);
        // Cleared only after resume was worked out from it above; from here it describes this
        // attempt.
        began_ = false;
        // The file sent is the one dated afterwards, not what its path may name by then.
        const TransferredFileDate sentTime(job, false);
        // For Execute: a run stopped during a direct upload is reported as cut short if part of
        // the file was written.
        directUpload_ = !safe;
        const bool ok = safe ? c.UploadFileSafe(job.RemotePath, job.LocalPath, token)
                             : c.UploadFile(job.RemotePath, job.LocalPath, token, resume);
        if (!ok) {
            // RaiseChange sets partialWritten_ during the transfer. Kept in began_, it allows the
            // next attempt to resume.
            began_ = began_ || partialWritten_;
            return FailWithClient();
        }
        sentTime.Set();
        // The digits are passed as they read, so 644 becomes "644". The result is not tested: the
        // file has arrived, and the job counts as done either way.
        if (safe && job.Permissions && !job.IsDav) c.ChangeMode(job.RemotePath, std::to_string(job.Permissions));
        return true;
    }
    case TransferJobKind::Download: {
        if (job.IsFolder) {
            std::unique_ptr<TVorListItems> list = c.ListFolder(job.RemotePath);
            if (!list) return FailWithClient();
            // Created only after the listing succeeded, so a failed listing leaves no empty folder
            // behind.
            if (!LocalIsFolder(job.LocalPath)) {
                Progress(Txt("Tworzenie katalogu..."), 0);
                std::error_code ec;
                std::filesystem::create_directories(NativePath(job.LocalPath), ec);
                if (!LocalIsFolder(job.LocalPath)) return Fail(Txt("Nie można utworzyć katalogu"), false, true);
            }
            std::vector<TFtpRunningItem> jobs;
            for (int i = 0; i < list->Count(); ++i) {
                const TVorListItem* e = list->GetItem(i);
                // A name that is not one plain component would write outside the target.
                if (!IsSafeRemoteName(e->Name)) continue;
                // A link to a file is fetched as the file; a link to a folder (or to what
                // cannot be told) is left out, said in the log: followed, it may lead round
                // in a loop, and fetched as a file it would be an empty one.
                if (e->IsLink() && !e->IsFile()) {
                    if (c.OnLog)
                        c.OnLog(FormatOne(FormatOne(Txt("Pominięto dowiązanie symboliczne do folderu lub do nieznanego celu: %s -> %s"),
                                                    job.RemotePath + (job.RemotePath.back() == '/' ? "" : "/") +
                                                        e->Name),
                                          e->LinkTarget));
                    continue;
                }
                // Starts as a copy, so connection and credentials carry over; paths, kind, size
                // and time are then set for the entry.
                TFtpRunningItem sub = job;
                sub.RemotePath = job.RemotePath + (job.RemotePath.back() == '/' ? "" : "/") + e->Name;
                sub.LocalPath = job.LocalPath + "/" + e->Name;
                sub.IsFolder = e->IsFolder();
                sub.Size = sub.IsFolder ? -1 : e->Size;
                sub.LocalTime.reset();  // the folder's own, not its files'
                jobs.push_back(sub);
            }
            RunOnMainThread([&] { supplier_.InsertSubItems(-1, jobs); });
            return true;
        }
        const bool safe = sync ? foundation::ReadSettingBool("Main", "ServiceSync_SafeTransfers", true)
                               : foundation::ReadSettingBool("Main", "FTP_QueueSafeTransfers", false);
        // The safe download receives the time itself, so it needs no TransferredFileDate.
        if (safe) return c.DownloadFileSafe(job.RemotePath, job.LocalPath, job.LocalTime) || FailWithClient();
        // Dated by its name in the folder opened before the transfer, never through a link.
        const TransferredFileDate fetchedTime(job, true);
        // A retry skips the question above and leaves resumeDownload false, so retry itself asks
        // to continue the part already fetched.
        if (!c.DownloadFile(job.RemotePath, job.LocalPath, resumeDownload || retry)) return FailWithClient();
        fetchedTime.Set();
        return true;
    }
    case TransferJobKind::DeleteRemote:
        madeFolders_.clear();  // what is known of the folders no longer holds
        if (!answerFlow(LockCheck(job.RemotePath, Txt("Czy na pewno chcesz go usunąć?"), token)) || failed_) return false;
        if (job.IsFolder) return c.RemoveFolder(job.RemotePath, false, {}) || FailWithClient();
        return c.DeleteFile(job.RemotePath, token) || FailWithClient();
    case TransferJobKind::RenameRemote:
        // A rename can put a file into a folder this run made, so KnownMissing must not rely on
        // the record any more.
        madeFolders_.clear();
        if (!answerFlow(LockCheck(job.RemotePath, Txt("Czy na pewno chcesz zmienić jego nazwę?"), token)) || failed_)
            return false;
        // For this kind of job LocalPath holds the new remote path.
        return c.Rename(job.RemotePath, job.LocalPath, {}, false) || FailWithClient();
    case TransferJobKind::MakeRemoteFolder:
        // A new folder changes its parent, so on WebDAV it is the parent's lock that matters.
        if (job.IsDav) {
            AnsiString name;
            const AnsiString parent = SplitFolder(job.RemotePath, name);
            if (!answerFlow(LockCheck(parent, FormatOne(Txt("Czy na pewno chcesz utworzyć w nim folder \"%s\"?"), name),
                                      token)) ||
                failed_)
                return false;
        }
        return c.MakeFolder(job.RemotePath, token) || FailWithClient();
    case TransferJobKind::ChangeRemoteMode:
        if (!answerFlow(LockCheck(job.RemotePath, Txt("Czy na pewno chcesz zmienić jego uprawnienia?"), token)) ||
            failed_)
            return false;
        // For this kind of job LocalPath holds the mode text.
        return c.ChangeMode(job.RemotePath, job.LocalPath) || FailWithClient();
    default: return true;
    }
}

// The worker's main loop. Each pass either repeats the job in hand after a retryable failure or
// fetches the next one, and ends with one report for the job or with another attempt.
void TFtpRunning::Execute() {
    std::unique_ptr<TFtpRunningItem> job;
    int id = -1;
    bool retry = false;
    int attempts = 0;
    int timeOuts = 0;  // attempts of the job that ended by the line's time limit
    // A job done is reported together with the fetch of the next one: one wait for the
    // main thread per job.
    int doneId = -1;
    auto reportDone = [&] {
        if (doneId < 0) return;
        const int done = doneId;
        // Cleared before the call, so a second reportDone, as in the handler at the end, can't
        // report the same job twice.
        doneId = -1;
        RunOnMainThread([&] { supplier_.ItemDone(done); });
    };
    try {
        while (true) {
            if (terminated_) {
                reportDone();
                // A job is in hand here only when Stop came during the wait for a retry; it is
                // given back as skipped.
                if (job) RunOnMainThread([&] { supplier_.ItemSkipped(id); });
                job.reset();
                break;
            }
            if (retry) {
                retry = false;
            } else {
                job.reset();
                bool got = false;
                openInEditor_ = false;
                // The finished job is reported before the next is fetched, so the supplier's queue
                // is up to date when it chooses.
                RunOnMainThread([&] {
                    if (doneId >= 0) {
                        const int done = doneId;
                        doneId = -1;
                        supplier_.ItemDone(done);
                    }
                    if (terminated_) return;
                    got = supplier_.GetNextItem(job, id);
                    // Asked here, before any connection, as the upload's first check.
                    if (got && job && job->Kind == TransferJobKind::Upload && !supplier_.IsSynchronization() &&
                        foundation::ReadSettingBool("Main", "FTP_WarnOnOpenedFileUpload", true))
                        openInEditor_ = IsOpenInEditor(*job);
                });
                // Stop came after the supplier had handed out the job. It must be reported, or the
                // supplier would go on taking it for running.
                if (terminated_ && got && job) {
                    RunOnMainThread([&] { supplier_.ItemSkipped(id); });
                    job.reset();
                    break;
                }
                if (!got || !job) {
                    job.reset();
                    break;
                }
                attempts = 0;
                timeOuts = 0;
                began_ = false;
            }
            const bool isRetry = attempts > 0;
            // These describe one attempt. began_ is not among them: it has to carry over from a
            // failed attempt to its retry.
            failed_ = retryable_ = local_ = timedOut_ = false;
            errorText_.clear();
            partialWritten_ = false;
            directUpload_ = false;
            bool stopRun = false, skipJob = false;
            // A failure that was recorded on the way outweighs a true result.
            const bool ok = RunJob(*job, isRetry, stopRun, skipJob) && !failed_;
            // Tested before the failure, since aborting the client normally makes its operation
            // fail, and that is not an error to show or retry.
            if (terminated_ || stopRun) {
                const bool cutShort = directUpload_ && partialWritten_;
                RunOnMainThread([&] {
                    if (cutShort) supplier_.ItemCutShort(id);
                    else supplier_.ItemSkipped(id);
                });
                job.reset();
                break;
            }
            if (skipJob) {
                Progress({}, 0);
                // The queue lets a declined task go; a synchronisation keeps its action,
                // reported as not done.
                const bool sync = supplier_.IsSynchronization();
                RunOnMainThread([&] {
                    if (sync) supplier_.ItemSkipped(id);
                    else supplier_.ItemDone(id);
                });
                job.reset();
                continue;
            }
            // A line that gave nothing useful for a whole time limit gets one more try, not
            // MaxRetries: each try would wait that limit out again.
            if (!ok && failed_ && timedOut_) ++timeOuts;
            // The first attempt counts: with MaxRetries at 3, attempts may be 0 or 1 here, which
            // gives three tries in all.
            if (!ok && failed_ && retryable_ && timeOuts < 2 &&
                foundation::ReadSettingBool("Main", "FTP_AutoRetryQueue", true) && attempts + 1 < MaxRetries) {
                // Bounded retries with a growing wait.
                Progress(RetryNoticeText(errorText_), 0);
                // Doubles each time: a RetryDelayMs of 1000 gives 1000, 2000 and then 4000 ms.
                const int wait = RetryDelayMs << attempts;
                // Waits in steps of 10 ms so that Stop takes effect at once and not after the
                // whole delay.
                for (int waited = 0; waited < wait && !terminated_; waited += 10)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                Progress({}, 0);
                ++attempts;
                retry = true;
                CloseClient(false);
                continue;
            }
            if (!ok && failed_) {
                // The protocol and the way of logging in shape the text, since the same server
                // error calls for different advice.
                const AnsiString protocol = job->IsSftp ? "SFTP" : job->IsDav ? "WebDAV" : "FTP";
                const AnsiString message =
                    local_ ? DescribeLocalError(errorText_)
                           : DescribeServerError(errorText_, protocol, job->IsSftp && job->SftpAuthMode == 1);
                const AnsiString description =
                    DescribeJobFailure(job->Kind, job->IsFolder, job->LocalPath, job->RemotePath);
                RunOnMainThread([&] { supplier_.ItemFailed(id, message, description); });
            } else {
                Progress({}, 0);
                // Not reported yet; the next fetch does it in the same call to the main thread.
                doneId = id;
            }
            job.reset();
        }
        reportDone();
    } catch (...) {
        // An exception that left the thread would end the program. The job done before is still
        // reported, and the one in hand is given back as skipped; a further exception from these
        // reports is swallowed.
        try {
            reportDone();
        } catch (...) {
        }
        if (job) {
            try {
                RunOnMainThread([&] { supplier_.ItemSkipped(id); });
            } catch (...) {
            }
        }
    }
    // May park the client once more, so parked_ is emptied after it.
    CloseClient();
    {
        std::lock_guard<std::mutex> lock(clientMutex_);
        parked_.clear();
    }
    try {
        Progress({}, 0);
    } catch (...) {
    }
    std::weak_ptr<bool> alive = aliveWeak_;
    // From here on nothing may wait for the main thread, which may already have left the
    // destructor's loop and be joining this one. The last message is therefore posted, and its
    // weak pointer covers a runner that is gone by then.
    finished_ = true;
    PostToMainThread([this, alive] {
        if (alive.lock() && OnTerminate) OnTerminate(*this);
    });
}

// Runs the event twice, first on a probe that only notes whether a file was written incompletely,
// then through the base class. The event must therefore bear being called again.
void TFtpRunning::RaiseChange(const std::function<void(TVorCacheChange&)>& event) {
    struct Probe : TVorCacheChange {
        bool partial = false;
        void ItemWritten(int, const AnsiString&, bool complete, std::int64_t, bool folder, const AnsiString&,
                         const AnsiString&, int) override {
            // Folders don't count: just a file cut off halfway can be resumed or has to be
            // reported as cut short.
            partial = !complete && !folder;
        }
    } probe;
    event(probe);
    // Set and not cleared here; Execute resets it before the next attempt.
    if (probe.partial) partialWritten_ = true;
    TNotifiableThread::RaiseChange(event);
}

} // namespace remote
