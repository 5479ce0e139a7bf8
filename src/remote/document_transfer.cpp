/*
 * Moves a document between a server and a local file over FTP, SFTP or WebDAV. Both directions
 * follow one path: drop the kept session, parse the address into a Target, let PrepareThread set
 * up a connection thread, ask for missing credentials, connect, do the work and pass the thread to
 * KeepOrFreeThread. Opening and reloading share WithOpeningSession, while UploadDocument runs
 * these steps itself. Passwords and certificate fingerprints gathered on the way stay in
 * passwords_ and pins_, where the next PrepareThread finds them. The thread's callbacks point back
 * into this object, which therefore has to outlive it.
 */
#include "remote/document_transfer.h"

#include <cctype>

#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "foundation/net_status.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "remote/offline_cache.h"
#include "remote/remote_text.h"
#include "remote/server_definitions.h"
#include "remote/remote_locks.h"

namespace remote {

using documents::AskQuestion;
using documents::ShowMessage;
using documents::TMessageKind;
using documents::Txt;

namespace {

// The host part of the keys of passwords_ and pins_ goes through this, so letter case in an
// address does not matter. The cast is required because tolower is undefined for negative values
// other than EOF.
AnsiString Lower(AnsiString text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The two working-copy files, deleted when the transfer ends whatever happened.
struct WorkingCopy {
    AnsiString file;
    // Clearing both names first means that a file found after the transfer came from this
    // download. A WorkingCopy must not be copied, since the copy's destructor would delete the
    // files too early.
    explicit WorkingCopy(AnsiString path) : file(std::move(path)) { Remove(); }
    ~WorkingCopy() { Remove(); }
    AnsiString State() const { return file + ".add"; }
    void Remove() const {
        foundation::DeleteFileIfExists(file);
        foundation::DeleteFileIfExists(State());
    }
};

// The token of the user's own WebDAV lock, empty for any other lock.
AnsiString OwnToken(const TVorLock* lock) {
    // dynamic_cast of null gives null, so callers may pass the get() of a lock that was never set.
    const auto* dav = dynamic_cast<const TDavLock*>(lock);
    return dav && dav->IsMine() ? dav->LockToken : AnsiString();
}

// The remote engine reads its switches from the store as the clients do.
bool Setting(const char* section, const char* name, bool fallback) {
    return foundation::ReadSettingBool(section, name, fallback);
}

} // namespace

TRemoteDocumentTransfer::TRemoteDocumentTransfer(TFtpServersList* servers, TVorOffline* offline,
                                                 TRemoteDocumentUi ui)
    : servers_(servers), offline_(offline), ui_(std::move(ui)) {}

TRemoteDocumentTransfer::~TRemoteDocumentTransfer() {
    // Runs before the members are destroyed, so the kept thread, whose callbacks use ui_ and
    // pins_, ends while they still exist.
    FreeKeptThread();
}

// The password parsed from the address is not handed to BuildRemoteUrl, which keeps it out of the
// document's name. OpenOnThread looks for open documents under this name as well as under the raw
// address.
AnsiString TRemoteDocumentTransfer::DocumentNameFor(const AnsiString& url) {
    AnsiString scheme, host, user, password, path;
    int port = 0;
    if (!foundation::ParseRemoteUrl(url, scheme, host, port, user, password, path))
        return foundation::NormalizeRemoteUrl(url, true);
    return foundation::BuildRemoteUrl(scheme, host, port, user, "", path);
}

void TRemoteDocumentTransfer::Error(const TVorClientFtpThread& thread, const AnsiString& text) const {
    // What the user broke off is not an error.
    if (thread.Aborted()) return;
    ShowMessage(TMessageKind::Error, Txt("Błąd!"), text + "\r\n\r\n" + thread.GetLastErrorText());
}

// An upload over ftp or ftps starts from the mode the caller hands in, while opening and reloading
// consult the server definitions. For a plain ftp address on a port other than 990 those two get
// 0, and KnownPassword then withholds a password whose definition asks for more.
int TRemoteDocumentTransfer::SecurityModeFor(const Target& t, Purpose purpose, int uploadSecurityMode) const {
    if (t.isSftp) return 0;
    if (t.scheme == "https") return 1;
    if (t.scheme == "http") return 0;
    // An ftps address means TLS on the data connections too, whatever an older definition
    // or an older document says.
    const auto protectedTls = [](int mode) {
        // A mode that already names a TLS kind keeps it: implicit stays implicit and gains
        // kFtpProtectData, while 0 becomes explicit TLS plus kFtpProtectData.
        return ((mode & (kFtpExplicitTls | kFtpImplicitTls)) ? mode : mode | kFtpExplicitTls) | kFtpProtectData;
    };
    if (purpose == Purpose::Upload) return t.scheme == "ftps" ? protectedTls(uploadSecurityMode) : uploadSecurityMode;
    const int defined = servers_ ? servers_->GetServerSecurityMode(t.host, t.user) : -1;
    // A negative value such as the -1 above must not reach protectedTls: as a bit mask it would
    // pass for both TLS kinds at once.
    if (t.scheme == "ftps") return protectedTls(defined > 0 ? defined : 0);
    if (t.port == 990) return defined >= 0 ? defined : kFtpImplicitTls | kFtpProtectData;
    return 0;
}

// Tries the address, then the passwords remembered in this object, then the server definition. An
// empty result is no error, because AskMissingCredentials runs before each connect.
AnsiString TRemoteDocumentTransfer::KnownPassword(const Target& t) const {
    if (!t.password.empty()) return t.password;
    const auto typed = passwords_.find({t.scheme, Lower(t.host), t.port, t.user});
    if (typed != passwords_.end()) return typed->second;
    if (!servers_ || t.user.empty()) return {};
    // A definition lends its password only to a connection of its own kind that is not
    // weaker than the definition's: never a TLS server's password over plain FTP.
    const TFtpServerSetting* def = servers_->FindServerForConnection(t.host, t.port, t.user, t.isDav, t.isSftp);
    if (!def || def->PasswordNotSaved || def->IsDav != t.isDav || def->IsSftp != t.isSftp) return {};
    const bool secureConnection = t.isSftp || t.scheme == "https" || t.scheme == "ftps" || t.port == 990;
    // A definition with explicit TLS thus keeps its password from an ftp address on port 21 but
    // lends it to an ftps one.
    if (def->SecurityMode != 0 && !secureConnection) return {};
    return def->Password;
}

// Called only after Connect has succeeded, so a mistyped password is not kept. The key has the
// same four parts that KnownPassword looks up; a password carried by the address itself needs no
// entry.
void TRemoteDocumentTransfer::RememberPassword(const TVorClientFtpThread& thread, const Target& t) {
    const AnsiString password = thread.GetPassword();
    if (!password.empty() && password != t.password) passwords_[{t.scheme, Lower(t.host), t.port, t.user}] = password;
}

// Sets the thread up without connecting it. The callbacks read ui_ at the time of the call and
// test for an unset function first, so a caller may leave out the progress, status and stop
// handlers.
std::unique_ptr<TVorClientFtpThread> TRemoteDocumentTransfer::PrepareThread(const Target& t, const char* logSource,
                                                                            Purpose purpose,
                                                                            int uploadSecurityMode) {
    auto thread = std::make_unique<TVorClientFtpThread>(Txt(logSource), [this](TVorClientFtpThread&, bool& abort) {
        if (ui_.StopRequested && ui_.StopRequested()) abort = true;
    });
    thread->SetIsDav(t.isDav);
    thread->SetIsSftp(t.isSftp);
    thread->SetHost(t.host);
    thread->SetPort(t.port);
    thread->SetUsername(t.user);
    thread->SetPassword(KnownPassword(t));
    thread->SetSecurityMode(SecurityModeFor(t, purpose, uploadSecurityMode));
    thread->ServerList = servers_;
    thread->AskPassword = ui_.AskPassword;
    thread->OnCertificateQuestion = ui_.CertificateQuestion;
    thread->OnHostKeyQuestion = ui_.HostKeyQuestion;
    const TFtpServerSetting* def =
        servers_ ? servers_->FindServerForConnection(t.host, t.port, t.user, t.isDav, t.isSftp) : nullptr;
    if (def && t.isSftp) {
        thread->SetServerName(def->Name);
        thread->SetSftpAuthMode(def->SftpAuthMode);
        thread->SetSftpPrivateKeyPath(def->SftpPrivateKeyPath);
        thread->SetSftpPrivateKeyPassphrase(def->SftpPrivateKeyPassphrase);
        thread->SetSftpHostKeyFingerprint(def->SftpHostKeyFingerprint);
    }
    if (auto* ftp = dynamic_cast<TVorClientFtp*>(&thread->Client())) {
        ftp->ExtraCaFile = ExtraCaFile;
        // An accepted certificate is kept in the definition; without one, for this session.
        const std::pair<AnsiString, int> where{Lower(t.host), t.port};
        // The definition's certificate comes first; a blank one falls back to what was accepted
        // earlier through this object. pins_ is keyed by host and port alone, so one acceptance
        // serves every user name on that server.
        ftp->PinnedCertificate = def && !def->IsDav && !def->IsSftp ? def->TlsPinnedCertificate : AnsiString();
        if (const auto pin = pins_.find(where); Trim(ftp->PinnedCertificate).empty() && pin != pins_.end())
            ftp->PinnedCertificate = pin->second;
        // where is captured by value because this callback runs after PrepareThread has returned.
        thread->OnCertificateAccepted = [this, where](const AnsiString& fingerprint) { pins_[where] = fingerprint; };
    } else if (auto* dav = dynamic_cast<TVorClientDav*>(&thread->Client())) {
        dav->ExtraCaFile = ExtraCaFile;
    }
    thread->OnStatusText = [this](TVorClientFtpThread&, const AnsiString& text) {
        if (ui_.StatusText) ui_.StatusText(text);
    };
    thread->OnProgress = [this](TVorClientFtpThread&, const AnsiString& text, int percent) {
        if (ui_.BusyProgress) ui_.BusyProgress(text, percent);
    };
    return thread;
}

void TRemoteDocumentTransfer::FreeKeptThread() {
    kept_.reset();
}

// Takes ownership either way: a thread that does not qualify is destroyed together with the
// parameter.
void TRemoteDocumentTransfer::KeepOrFreeThread(std::unique_ptr<TVorClientFtpThread> thread) {
    // A key-authenticated session is kept until the next transfer starts.
    if (thread && thread->IsSftpKeyAuth()) kept_ = std::move(thread);
}

namespace {

bool ParseTarget(const AnsiString& url, AnsiString& scheme, AnsiString& host, int& port, AnsiString& user,
                 AnsiString& password, AnsiString& path) {
    if (!foundation::ParseRemoteUrl(url, scheme, host, port, user, password, path)) {
        ShowMessage(TMessageKind::Error, Txt("Błąd!"), Txt("Nieprawidłowy adres URL!"));
        return false;
    }
    return true;
}

} // namespace

// Runs work between connect and disconnect, and only when the connection stands; its result
// becomes the result of the call. This function reports address and connection failures only, so
// work has to report its own.
bool TRemoteDocumentTransfer::WithOpeningSession(
    const AnsiString& url, Purpose purpose, const std::function<bool(TVorClientFtpThread&, const Target&)>& work) {
    FreeKeptThread();
    Target t;
    if (!ParseTarget(url, t.scheme, t.host, t.port, t.user, t.password, t.path)) return false;
    t.isDav = t.scheme == "http" || t.scheme == "https";
    t.isSftp = t.scheme == "sftp";
    std::unique_ptr<TVorClientFtpThread> thread = PrepareThread(t, "(otwieranie)", purpose, 0);
    // Asked before ShowBusy, so giving up here leaves no busy display to take down.
    if (!thread->AskMissingCredentials()) return false;
    if (ui_.ShowBusy)
        ui_.ShowBusy(Txt("Otwieranie dokumentu z serwera..."), foundation::NormalizeRemoteUrl(url, false), !t.isDav);
    bool result = false;
    if (thread->Connect()) {
        RememberPassword(*thread, t);
        result = work(*thread, t);
        if (ui_.BusySecondLine) ui_.BusySecondLine(Txt("Rozłączanie..."));
        thread->Disconnect();
    } else if (!thread->Aborted()) {
        // Taken down before the message appears. The HideBusy at the end runs again on this path,
        // so the handler has to accept a repeated call.
        if (ui_.HideBusy) ui_.HideBusy();
        ShowMessage(TMessageKind::Error, Txt("Błąd!"),
                    Txt("Próba połączenia z serwerem nie powiodła się! (") + thread->GetLastErrorText() +
                        Txt(")\r\n\r\nSprawdź, czy Twój serwer pozwala na nawiązanie więcej niż jednego połączenia "
                            "z pojedynczego adresu IP."));
    }
    KeepOrFreeThread(std::move(thread));
    if (ui_.HideBusy) ui_.HideBusy();
    return result;
}

bool TRemoteDocumentTransfer::OpenRemoteDocument(documents::TFileObjects& list, const AnsiString& url,
                                                 bool activate, bool asNewCopy) {
    return WithOpeningSession(url, Purpose::Open, [&](TVorClientFtpThread& thread, const Target& t) {
        return OpenOnThread(thread, list, t, url, activate, asNewCopy);
    });
}

// A document that is already open is selected and nothing is downloaded. Otherwise the document
// and, if wanted and present, its .add file land in the working copy before the list gets to see
// them. Both files are deleted on return, so the list must be done with them by then.
bool TRemoteDocumentTransfer::OpenOnThread(TVorClientFtpThread& thread, documents::TFileObjects& list,
                                           const Target& t, const AnsiString& url, bool activate, bool asNewCopy) {
    const AnsiString name = DocumentNameFor(url);
    for (const AnsiString& known : {url, name}) {
        if (const int open = list.IndexOfFile(known); open >= 0) {
            list.SelectDocument(open);
            return true;
        }
    }
    if (Setting("Main", "WarnIfNoExtensionOnFileOpen", true) &&
        !documents::HasEditableExtension(t.path)) {
        const AnsiString question = Txt("Plik \"") + foundation::ExtractUrlFileName(t.path) +
                                    Txt("\" nie znajduje się na liście plików obsługiwanych przez Vorlan.\r\n\r\nCzy "
                                        "na pewno chcesz go otworzyć?");
        if (AskQuestion(Txt("FTP i WebDAV"), question, documents::kAskYesNo) != documents::mrYes) return false;
    }
    // A private working copy of our own: another copy of the program never shares it.
    const WorkingCopy copy(foundation::MakeTempFileName());
    bool lockUnknown = false;
    // The setting is a negative one with default true, so no lock is read unless it has been
    // switched off.
    if (!Setting("Main", "FTP_DoNotCheckForLock", true)) {
        std::unique_ptr<TVorLock> lock;
        if (!thread.ReadLock(t.path, lock)) {
            if (!t.isDav) {
                Error(thread, Txt("Próba pobrania informacji o blokadzie pliku nie powiodła się!"));
                return false;
            }
            // WebDAV goes on without knowing the lock, but the text then opens through
            // NewDocumentFromText instead of under its server name. For the other protocols the
            // same failure ends the opening.
            lockUnknown = true;
        } else if (lock && !lock->IsMine()) {
            const AnsiString question =
                Txt("Próbujesz otworzyć dokument, który został zablokowany przez użytkownika \"") + lock->Author +
                "\" (" + lock->Email +
                Txt("). Nie będziesz mógł zapisać wprowadzonych zmian do momentu odblokowania dokumentu.\r\n\r\nCzy "
                    "na pewno chcesz otworzyć ten dokument?");
            if (AskQuestion(Txt("Uwaga!"), question, documents::kAskYesNo) != documents::mrYes) return false;
        }
    }
    if (!thread.DownloadFile(t.path, copy.file, false)) {
        Error(thread, Txt("Próba pobrania dokumentu nie powiodła się!"));
        return false;
    }
    if (Setting("Main", "FTP_KeepAddFilesOnServer", true)) {
        bool exists = false;
        // A missing .add file is normal and passes; a failed existence check, or a failed download
        // of a file that exists, stops the opening.
        if (!thread.FileExists(t.path + ".add", exists) || (exists && !thread.DownloadFile(t.path + ".add", copy.State(), false))) {
            Error(thread, Txt("Próba pobrania pliku informacji o dokumencie nie powiodła się!"));
            return false;
        }
    }
    // Catches a stop requested during the last transfer and a download that left no file; neither
    // gets a message here.
    if (!foundation::FileExistsSafe(copy.file) || thread.Aborted()) return false;
    if (asNewCopy || lockUnknown)
        return list.NewDocumentFromText(foundation::LoadFileToString(copy.file), false);
    // The document receives the same security mode that the session was prepared with, computed
    // from the same arguments.
    return list.OpenDocumentX(name, copy.file, SecurityModeFor(t, Purpose::Open, 0), activate);
}

bool TRemoteDocumentTransfer::DownloadDocument(const AnsiString& url, const AnsiString& localFile) {
    return WithOpeningSession(url, Purpose::Reload, [&](TVorClientFtpThread& thread, const Target& t) {
        if (thread.DownloadFile(t.path, localFile, false)) return true;
        Error(thread, Txt("Próba pobrania dokumentu nie powiodła się!"));
        return false;
    });
}

// The local file is checked before anything else, so a missing one costs no connection, and it is
// left in place afterwards. permissions goes both ways: an empty one may be filled in by
// UploadOnThread, sparing the lookup if the caller passes it in again.
bool TRemoteDocumentTransfer::UploadDocument(const AnsiString& workingCopy, const AnsiString& url,
                                             AnsiString& permissions, int securityMode) {
    FreeKeptThread();
    if (!foundation::FileExistsSafe(workingCopy)) {
        ShowMessage(TMessageKind::Error, Txt("Błąd!"),
                    Txt("Błąd podczas próby zapisania pliku na serwerze!\r\n\r\nLokalna kopia dokumentu nie istnieje."));
        return false;
    }
    Target t;
    if (!ParseTarget(url, t.scheme, t.host, t.port, t.user, t.password, t.path)) return false;
    t.isDav = t.scheme == "http" || t.scheme == "https";
    t.isSftp = t.scheme == "sftp";
    std::unique_ptr<TVorClientFtpThread> thread = PrepareThread(t, "(zapisywanie)", Purpose::Upload, securityMode);
    if (!thread->AskMissingCredentials()) return false;
    bool result = false;
    if (thread->Connect()) {
        RememberPassword(*thread, t);
        result = UploadOnThread(*thread, t, workingCopy, permissions);
        if (thread->Connected()) thread->Disconnect();
    } else {
        Error(*thread, Txt("Próba połączenia z serwerem FTP nie powiodła się!\r\n\r\nSprawdź, czy Twój serwer FTP "
                           "pozwala na nawiązanie więcej niż jednego połączenia z pojedynczego adresu IP."));
    }
    KeepOrFreeThread(std::move(thread));
    // Both calls run after a failed connection or upload too; result alone tells whether the
    // document was stored.
    if (ui_.StatusText) ui_.StatusText({});
    if (ui_.RemoteFileSaved) ui_.RemoteFileSaved();
    return result;
}

// Asks the offline cache first and lists the folder on the server only when the cache has no
// usable entry. The result is empty when neither gives the rights, a failed listing included, and
// the save then leaves the mode alone.
AnsiString TRemoteDocumentTransfer::LookUpPermissions(TVorClientFtpThread& thread, const Target& t) {
    const AnsiString folder = foundation::GetUrlFolderPart(t.path);
    const AnsiString name = foundation::ExtractUrlFileName(t.path);
    const auto fromListing = [&](const TVorListItems* items) -> AnsiString {
        if (!items) return {};
        const int index = items->IndexOfName(name);
        if (index < 0) return {};
        const TVorListItem* item = items->GetItem(index);
        const AnsiString rights = item->OwnerRights + item->GroupRights + item->OtherRights;
        // Rights of "rw-", "r--" and "r--" join to nine characters and are converted; absent or
        // partial rights give an empty result.
        return rights.size() == 9 ? foundation::PermissionTextToOctal(rights) : AnsiString();
    };
    if (offline_) {
        const int kind = t.isDav ? kServerDav : t.isSftp ? kServerSftp : kServerFtp;
        const AnsiString cached = fromListing(offline_->GetCachedListing(kind, t.host, t.port, t.user, folder));
        if (!cached.empty()) return cached;
    }
    const std::unique_ptr<TVorListItems> listing = thread.ListFolder(folder);
    return fromListing(listing.get());
}

// The order is lock check, backup, document, state file. Up to the document itself a failure
// returns false; after that the document is stored, so trouble with the .add file is reported but
// the result stays true.
bool TRemoteDocumentTransfer::UploadOnThread(TVorClientFtpThread& thread, const Target& t,
                                             const AnsiString& workingCopy, AnsiString& permissions) {
    AnsiString token;
    if (!Setting("Main", "FTP_DoNotCheckForLock", true)) {
        std::unique_ptr<TVorLock> lock;
        // Stricter than opening: a lock that cannot be read stops the save over WebDAV as well.
        if (!thread.ReadLock(t.path, lock)) {
            Error(thread, Txt("Błąd podczas próby pobrania informacji o blokadzie!"));
            return false;
        }
        if (lock && !lock->IsMine()) {
            ShowMessage(TMessageKind::Warning, Txt("Uwaga!"),
                        Txt("Plik \"") + foundation::ExtractUrlFileName(t.path) +
                            Txt("\" jest zablokowany przez użytkownika \"") + lock->Author + "\" (" + lock->Email +
                            Txt(").\r\n\r\nNie możesz zapisać tego dokumentu bez jego wcześniejszego odblokowania!"));
            return false;
        }
        // A WebDAV server accepts changes to a locked file only with the lock's token, so the
        // user's own is carried along to the calls below.
        token = OwnToken(lock.get());
    }
    const auto status = [&](const char* text) {
        if (ui_.StatusText) ui_.StatusText(Txt(text));
    };
    if (Setting("Editor", "CreateBackupOnFtpSave", false)) {
        status("Sprawdzanie obecności pliku...");
        bool exists = false;
        if (!thread.FileExists(t.path, exists)) {
            Error(thread, Txt("Błąd podczas próby sprawdzenia, czy plik istnieje!"));
            return false;
        }
        if (exists) {
            status("Tworzenie kopii zapasowej...");
            const AnsiString backup = foundation::GetRemoteBackupFileName(t.path);
            if (t.isDav) {
                std::unique_ptr<TVorLock> backupLock;
                // The old backup has to go before the rename takes its name, and it may have a
                // lock of its own, so that token is read first. An error text containing 404 is
                // taken to mean that there is no old backup, and the rename goes ahead.
                if (thread.ReadLock(backup, backupLock)) {
                    thread.DeleteFile(backup, OwnToken(backupLock.get()));
                } else if (thread.GetLastErrorText().find("404") == AnsiString::npos) {
                    Error(thread, Txt("Błąd podczas próby odnalezienia istniejącej kopii zapasowej!"));
                    return false;
                }
            } else {
                // The result is not tested: there may be no earlier backup, and the rename that
                // follows decides.
                thread.DeleteFile(backup, {});
            }
            if (!thread.Rename(t.path, backup, token, false)) {
                Error(thread, Txt("Błąd podczas próby sporządzenia kopii zapasowej!"));
                return false;
            }
            token.clear();  // it belonged to the renamed file
        }
    }
    const bool safe = Setting("Main", "FTP_Document_Save_Safe", false);
    // With the setting on, the upload goes to a separate name and PutInPlace moves it to t.path
    // afterwards; otherwise it writes to t.path directly.
    const AnsiString target = safe ? foundation::GetRemoteSafeSaveName(t.path) : t.path;
    // The separately uploaded file does not take over the old one's mode by itself, so the mode is
    // looked up when the caller does not supply it.
    if (safe && permissions.empty()) permissions = LookUpPermissions(thread, t);
    if (!thread.UploadFile(target, workingCopy, token, false)) {
        Error(thread, Txt("Błąd podczas próby zapisania pliku na serwerze!"));
        return false;
    }
    if (safe) {
        // Done before PutInPlace, so the file already has its rights when it arrives at t.path.
        // The result is ignored, and a server that refuses the change does not stop the save.
        if (!permissions.empty()) thread.ChangeMode(target, permissions);
        // The page on the server stays until the new one takes its place.
        if (!thread.PutInPlace(target, t.path, token)) {
            Error(thread, Txt("Błąd podczas próby zapisania pliku zdalnego z wykorzystaniem bezpiecznego przesyłania "
                              "plików!"));
            return false;
        }
    }
    if (Setting("Main", "FTP_KeepAddFilesOnServer", true)) {
        const AnsiString remoteState = t.path + ".add";
        const AnsiString localState = workingCopy + ".add";
        // The local state file decides: when present it is uploaded, when absent the server's one
        // is removed so that no outdated state stays beside the new document.
        if (foundation::FileExistsSafe(localState)) {
            status("Zapisywanie pliku informacji o dokumencie...");
            AnsiString stateToken;
            bool go = true;
            if (t.isDav) {
                std::unique_ptr<TVorLock> stateLock;
                // As with the backup, 404 means that the file is not there yet, which suits an
                // upload. Another failure skips the upload of the state file but leaves the save a
                // success.
                if (thread.ReadLock(remoteState, stateLock)) {
                    stateToken = OwnToken(stateLock.get());
                } else if (thread.GetLastErrorText().find("404") == AnsiString::npos) {
                    Error(thread, Txt("Błąd podczas próby sprawdzenia, czy plik informacji o dokumencie istnieje!"));
                    go = false;
                }
            }
            if (go && !thread.UploadFile(remoteState, localState, stateToken, false) && !thread.Aborted())
                ShowMessage(TMessageKind::Information, Txt("Informacja"),
                            Txt("Dokument został zapisany na serwerze, ale próba zapisania pliku informacji o "
                                "dokumencie nie powiodła się!\r\n\r\n") +
                                thread.GetLastErrorText());
        } else {
            status("Usuwanie pliku informacji o dokumencie...");
            if (t.isDav) {
                std::unique_ptr<TVorLock> stateLock;
                // Over WebDAV a state file whose lock cannot be read, a missing one included, is
                // passed over without a message.
                if (thread.ReadLock(remoteState, stateLock) &&
                    !thread.DeleteFile(remoteState, OwnToken(stateLock.get())) && !thread.Aborted())
                    ShowMessage(TMessageKind::Information, Txt("Informacja"),
                                Txt("Dokument został zapisany na serwerze, ale próba usunięcia ewentualnego pliku "
                                    "informacji o dokumencie nie powiodła się!\r\n\r\n") +
                                    thread.GetLastErrorText());
            } else {
                // There may be no such file, so the result is ignored.
                thread.DeleteFile(remoteState, {});
            }
        }
    }
    return true;
}

} // namespace remote
