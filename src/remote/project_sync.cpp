/*
 * Compares a local project tree with its copy on an FTP, SFTP or WebDAV server, lists the actions
 * that would bring the target side in line with the source, and later hands the ticked entries to
 * a transfer runner. A comparison connects, measures the server's clock offset, walks the folder
 * pairs in the chosen direction and sorts the result; the offset has to be known before dates are
 * compared. A run is a separate step that refers to entries by their index in Items, so the list
 * stays frozen while running_ is set. Two report builders render the same list as HTML and as
 * plain text.
 */
#include "remote/project_sync.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QEventLoop>

#include "documents/file_info.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/folder_walk.h"
#include "foundation/settings_store.h"
#include "projects/project_paths.h"
#include "remote/connection_thread.h"
#include "remote/notifiable_thread.h"
#include "remote/remote_text.h"

namespace remote {

namespace fs = std::filesystem;
using foundation::DateTime;

namespace {

// Name of the folder made on the server to read its clock. FilterRemoteListing drops entries of
// this name, so one left behind is not offered for download or removal.
constexpr const char* kProbeName = "vrlsncdtcl";
// Date-times count days, so a minute is 1/1440 of one.
constexpr double kMinute = 1.0 / 1440;
constexpr double kUnixEpoch = 25569.0;  // 1 January 1970 as a date-time

// Unix seconds become days by dividing by 86400: 43200 s gives 25569.5, noon UTC on 1 January
// 1970, which is then moved to local time.
DateTime NowLocal() {
    return foundation::UniversalToLocal(kUnixEpoch + static_cast<double>(std::time(nullptr)) / 86400.0);
}

// Seconds and milliseconds set to 0.
DateTime CutToMinute(DateTime t) {
    foundation::DateTimeParts p = foundation::DecodeDateTime(t);
    p.second = p.millisecond = 0;
    try {
        return foundation::EncodeDateTime(p);
    } catch (const foundation::ConvertError&) {
        // A time that cannot be put together again comes back uncut, so the comparison of dates
        // does not have to deal with the exception.
        return t;
    }
}

// Strips the trailing slashes but keeps a lone "/", so "/a//" becomes "/a". The local folders in
// rootPairs_ and selectedFiles_ are stored in this form, and code that compares a folder with them
// must bring it to the same form first.
AnsiString NoTrailingSlash(AnsiString path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// An empty path becomes "/", not an empty string.
AnsiString WithSlash(const AnsiString& path) { return !path.empty() && path.back() == '/' ? path : path + "/"; }

AnsiString Slashes(AnsiString path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Erases one slash at a time until no pair is left: "a///b", then "a//b", then "a/b". A leading
// "//" is reduced too, so this suits paths but not URLs.
AnsiString CollapseSlashes(AnsiString path) {
    size_t at;
    while ((at = path.find("//")) != AnsiString::npos) path.erase(at, 1);
    return path;
}

// The trailing slash goes first, otherwise "/a/b/" would give an empty name instead of "b". The
// root "/" does give an empty name.
AnsiString NameOf(const AnsiString& path) {
    const AnsiString p = NoTrailingSlash(path);
    const size_t slash = p.rfind('/');
    return slash == AnsiString::npos ? p : p.substr(slash + 1);
}

// The result includes the dot and starts at the last one: "a.tar.gz" gives ".gz", and ".htaccess"
// gives the whole name. Pass a bare name, since a dot in a folder part would be taken for the
// extension.
AnsiString ExtensionOf(const AnsiString& name) {
    const size_t dot = name.rfind('.');
    return dot == AnsiString::npos ? AnsiString() : name.substr(dot);
}

// Entries this program writes for itself and never synchronises. Its local temporary files
// are told from a user's by the record, not by their names (see foundation::WhoseTempFile).
bool IsOwnWorkName(const AnsiString& name) {
    return EqualsNoCase(ExtensionOf(name), ".lck") || StartsWithNoCase(name, "~vrltmp") ||
           IsSafeUploadTempName(name);
}

bool IsBackupName(const AnsiString& name) { return StartsWithNoCase(name, "bak.") || ExtensionOf(name) == ".bak"; }

// The weights are octal digits written in decimal, so the result reads like a chmod value:
// "rwxr-xr--" gives 400+200+100+40+10+4 = 754. Any letter other than "-" counts as a set right,
// which covers "s" and "t" in the execute places. Rights that are not nine letters long give 0.
int PermissionsOf(const TVorListItem& e) {
    const AnsiString letters = e.OwnerRights + e.GroupRights + e.OtherRights;
    if (letters.size() != 9) return 0;
    static const int kWeights[9] = {400, 200, 100, 40, 20, 10, 4, 2, 1};
    int value = 0;
    for (size_t i = 0; i < 9; ++i)
        if (letters[i] != '-') value += kWeights[i];
    return value;
}

AnsiString Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Works in two passes. The first replaces the angle brackets and quotes but lets "&" through; the
// second escapes the ampersands that start no reference, leaving alone the ones the first pass has
// just written. "a<b & c" becomes "a&lt;b & c" and then "a&lt;b &amp; c".
AnsiString EscapeHtml(const AnsiString& text) {
    AnsiString out;
    for (char c : text) {
        switch (c) {
        case '&':
            // A character reference of the program's text stays one.
            out += '&';
            break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    // Bare ampersands that start no reference are escaped.
    AnsiString fixed;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '&') {
            const size_t semi = out.find(';', i);
            // A reference has one to nine characters between "&" and ";", all of them letters,
            // digits or "#". So "&#260;" is kept, "&;" is escaped, and so is an ampersand followed
            // by a space even if a ";" comes soon after.
            const bool reference = semi != AnsiString::npos && semi - i <= 10 && semi > i + 1 &&
                                   std::all_of(out.begin() + static_cast<long>(i) + 1,
                                               out.begin() + static_cast<long>(semi),
                                               [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '#'; });
            fixed += reference ? "&" : "&amp;";
        } else {
            fixed += out[i];
        }
    }
    return fixed;
}

// A file URL for a local path: everything outside the unreserved set and "/" is escaped.
AnsiString FileUrl(const AnsiString& path) {
    static const char* kHex = "0123456789ABCDEF";
    // The escapes are made from the UTF-8 bytes, so one letter can give several: "ą" becomes
    // "%C4%85" and a space "%20".
    const std::string bytes = AnsiToUtf8(path);
    AnsiString out = "file://";
    // The byte must be unsigned: with a signed char the shift and the mask below would not give
    // two indexes from 0 to 15 for bytes above 127.
    for (unsigned char c : bytes) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

// Drops one trailing slash before joining, so "/www" and "/www/" both give "/www/a" for "a". The
// root and an empty folder both give "/a".
AnsiString JoinRemotePath(const AnsiString& folder, const AnsiString& name) {
    AnsiString f = folder;
    if (!f.empty() && f.back() == '/') f.pop_back();
    return f + "/" + name;
}

// On failure the outputs keep their values, so callers initialise them. A symbolic link reports
// the time and size of its target, because stat follows links. The time returned is local time.
bool LocalFileTime(const AnsiString& path, DateTime& time, std::int64_t& size) {
    struct stat st {};
    if (::stat(NativePath(path).c_str(), &st) != 0) return false;
    // Two-second steps, as the times of the server listings and archives.
    const std::time_t seconds = st.st_mtime - (st.st_mtime % 2);
    time = foundation::UniversalToLocal(kUnixEpoch + static_cast<double>(seconds) / 86400.0);
    size = st.st_size;
    return true;
}

// Created on the first call and shared by the callers from then on.
TProjectSync& ProjectSync() {
    static TProjectSync sync;
    return sync;
}

// OnTerminate captures this object and releases ownedRunner_. It is unhooked first so that nothing
// the runner does while being destroyed can call back into a synchroniser that is going away.
TProjectSync::~TProjectSync() {
    if (ownedRunner_) {
        ownedRunner_->OnTerminate = nullptr;
        ownedRunner_.reset();
    }
}

// The offset is server time minus local time in minutes: with an offset of 60, a server time of
// 15:00 becomes 14:00 here. The value -1 yields the current time instead of a converted one.
DateTime TProjectSync::ServerToLocalTime(DateTime t) const {
    if (t == -1) return NowLocal();
    return t - ServerTimeOffset * kMinute;
}

// Returns 1 when the local file is newer, -1 when the remote one is, and 0 when they count as
// equal. The local time is moved to the server's clock and cut to the minute, since listings often
// lack seconds.
int TProjectSync::CompareDates(DateTime localTime, DateTime remoteTime, bool remoteDateOnly) const {
    // The 999 ms tip an exact one-minute lead towards the local file. With no offset and no
    // additional difference, local 10:05:40 becomes 10:05:00.999: against 10:04 the gap is 60.999
    // s, so the result is 1; against 10:06 it is 59.001 s, so the result is 0; against 10:07 it is
    // -1.
    DateTime l = CutToMinute(localTime + ServerTimeOffset * kMinute) + 999.0 / 86400000.0;
    if (remoteDateOnly) {
        // A listing with only the day: whole days count.
        l = std::floor(l);
        remoteTime = std::floor(remoteTime);
    }
    // The extra minute allows for what cutting to the minute loses. For day-only listings both
    // sides are whole days by now, so a tolerance below 1440 minutes lets any difference of day
    // decide.
    const double tol = (AdditionalTimeSyncDifference + 1) * kMinute;
    if (l - remoteTime > tol) return 1;
    if (remoteTime - l > tol) return -1;
    return 0;
}

// The comparison occupies the calling thread, so events are processed here for up to 5 ms to keep
// the progress window alive. Event handlers may therefore run in the middle of a comparison.
void TProjectSync::ShowProgress(const AnsiString& line2) {
    if (Ui.Progress) Ui.Progress(progressLine1_, line2);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// An abort is the user's own wish and is not reported as an error. The text of the last failure is
// added while there is a connection object to ask.
void TProjectSync::RemoteError(const AnsiString& text) {
    if (thread_ && thread_->Aborted()) return;
    if (Ui.Error) Ui.Error(text + "\r\n\r\n" + (thread_ ? thread_->GetLastErrorText() : AnsiString()));
}

AnsiString TProjectSync::RemoteNameFor(const AnsiString& localName) const {
    // Only the name sent is lower-cased; the local path keeps its letters.
    return LowercaseFiles ? AnsiString(LowerAscii(localName)) : localName;
}

// Rebuilds Items and carries out none of the actions. False because a run is active leaves the old
// list alone; later failures come after the list was cleared. Folders compared before a failure
// keep their entries, so false does not mean an empty list.
bool TProjectSync::StartProjectSync() {
    if (running_) return false;
    Items.clear();
    // Stored back with its slash, because the selected entries below are appended to it directly.
    if (RemoteRoot.empty() || RemoteRoot.back() != '/') RemoteRoot += "/";
    rootPairs_.clear();
    selectedFiles_.clear();
    const AnsiString localRoot = WithSlash(Slashes(LocalRoot));
    const auto addPair = [this](const AnsiString& local, const AnsiString& remote) {
        const std::pair<AnsiString, AnsiString> pair{NoTrailingSlash(local), remote};
        // Two files selected in the same folder produce the same pair, which is kept once so that
        // the folder is not listed and compared twice.
        if (std::find(rootPairs_.begin(), rootPairs_.end(), pair) == rootPairs_.end()) rootPairs_.push_back(pair);
    };
    if (SelectedItems.empty()) {
        addPair(localRoot, RemoteRoot);
    } else {
        for (const AnsiString& raw : SelectedItems) {
            const AnsiString entry = Slashes(raw);
            if (entry.empty()) continue;
            // The trailing slash tells a folder from a file. With the remote root "/www/", the
            // entry "img/a.png" pairs the local "img" folder with "/www/img/" and records the file
            // in selectedFiles_, which later narrows the comparison to it. The entry "img/" pairs
            // the folder with "/www/img" and takes in all of its contents.
            if (entry.back() != '/') {
                const size_t slash = entry.rfind('/');
                const AnsiString folderPart = slash == AnsiString::npos ? AnsiString() : entry.substr(0, slash + 1);
                const AnsiString localFolder = NoTrailingSlash(localRoot + folderPart);
                selectedFiles_.emplace_back(localFolder, localRoot + entry);
                addPair(localFolder, RemoteRoot + folderPart);
            } else {
                addPair(localRoot + entry, NoTrailingSlash(RemoteRoot + entry));
            }
        }
    }
    // Ordered by local path, which puts a parent before its subfolders.
    std::sort(rootPairs_.begin(), rootPairs_.end());
    // When sending, the local side is the source, so a missing folder ends the attempt before any
    // connection is made. When downloading it is no error: CompareRemoteFolder lists the folder
    // for creation.
    if (Direction == 0) {
        for (const auto& [local, remote] : rootPairs_) {
            std::error_code ec;
            if (!fs::is_directory(NativePath(local), ec)) {
                if (Ui.Error) Ui.Error(FormatOne(Txt("Lokalny folder \"%s\" nie istnieje!"), local));
                return false;
            }
        }
    }

    // The callback lets a press of Stop interrupt the remote work. It captures this object, which
    // outlives thread_ because the guard below resets it before the function returns.
    thread_ = std::make_unique<TVorClientFtpThread>(Txt("(synchronizacja)"), [this](TVorClientFtpThread&, bool& abort) {
        if (Ui.StopPressed && Ui.StopPressed()) abort = true;
    });
    thread_->OnLogLine = OnLogLine;
    thread_->ServerList = Servers;
    thread_->AskPassword = AskPassword;
    thread_->OnCertificateQuestion = Questions.Certificate;
    thread_->OnHostKeyQuestion = Questions.HostKey;
    thread_->SetIsDav(IsDav);
    thread_->SetIsSftp(IsSftp);
    thread_->SetServerName(ServerName);
    thread_->SetHost(Hostname);
    thread_->SetPort(Port);
    thread_->SetUsername(Username);
    thread_->SetPassword(Password);
    thread_->SetSecurityMode(SecurityMode);
    if (IsSftp && Servers) {
        // Only an SFTP definition lends its keys: never one of another kind.
        const TFtpServerSetting* def = !Trim(ServerName).empty() ? Servers->FindServer(ServerName) : nullptr;
        // A missing definition, or one of another kind, falls back to a match on host, port and
        // user. The kind is tested once more before any key data is copied.
        if (!def || !def->IsSftp) def = Servers->FindServerForConnection(Hostname, Port, Username, false, true);
        if (def && def->IsSftp) {
            thread_->SetSftpAuthMode(def->SftpAuthMode);
            thread_->SetSftpPrivateKeyPath(def->SftpPrivateKeyPath);
            thread_->SetSftpPrivateKeyPassphrase(def->SftpPrivateKeyPassphrase);
            thread_->SetSftpHostKeyFingerprint(def->SftpHostKeyFingerprint);
        }
    }
    // The hook runs after the settings are in place and before anything is connected, so what it
    // changes on the thread takes effect for this comparison.
    if (OnThreadCreated) OnThreadCreated(*thread_);
    // Cleans up on every way out from here on, early returns and exceptions included. Exceptions
    // from Disconnect are swallowed, because one leaving a destructor would end the program.
    // Afterwards thread_ is null, so the comparison methods that use it cannot be called outside
    // this function.
    struct Close {
        TProjectSync& s;
        ~Close() {
            try {
                if (s.thread_) s.thread_->Disconnect();
            } catch (...) {
            }
            s.thread_.reset();
            if (s.Ui.CloseProgress) s.Ui.CloseProgress();
        }
    } close{*this};
    if (!thread_->AskMissingCredentials()) return false;

    progressLine1_ = Txt("Porównywanie lokalnej i zdalnej kopii projektu...");
    ShowProgress(Txt("Łączenie z serwerem..."));
    if (!thread_->Connect()) {
        if (!thread_->Aborted() && Ui.Error)
            Ui.Error(FormatOne(Txt("Próba połączenia z serwerem \"%s\" nie powiodła się!"), Hostname) + "\r\n\r\n" +
                     thread_->GetLastErrorText());
        return false;
    }
    ShowProgress(Txt("Wyznaczanie daty i czasu na serwerze..."));
    try {
        if (!DetermineServerTimeOffset()) return false;
    } catch (const std::exception&) {
        return false;
    }

    bool result = true;
    try {
        // When sending, the first folder that cannot be compared ends the walk, and its failure
        // becomes the result.
        if (Direction == 0) {
            for (const auto& [local, remote] : rootPairs_) {
                if (!CompareFolder(local, remote)) {
                    result = false;
                    break;
                }
            }
        } else {
            bool exists = false;
            // What counts here is whether the server answers at all. Whether a folder is there is
            // decided for each pair below.
            if (!thread_->FolderExists(RemoteRoot, exists)) {
                if (!thread_->Aborted() && Ui.Error)
                    Ui.Error(Txt("Próba rozpoczęcia synchronizacji projektu nie powiodła się!") + "\r\n\r\n" +
                             thread_->GetLastErrorText());
                result = false;
            } else {
                for (const auto& [local, remote] : rootPairs_) {
                    bool there = false;
                    // A pair whose remote folder is missing or cannot be checked is passed over,
                    // so none of its local files is proposed for removal on that ground.
                    if (!thread_->FolderExists(remote, there) || !there) continue;
                    CompareRemoteFolder(local, remote);
                }
            }
        }
    } catch (const std::exception&) {
        // The list keeps what was found until then.
    }
    // The run follows list order, and sorting by path puts a folder to be created before the files
    // inside it: "site/img" comes before "site/img/a.png". The stable sort keeps the order of
    // discovery for equal paths.
    std::stable_sort(Items.begin(), Items.end(), [](const TProjectSyncItem& a, const TProjectSyncItem& b) {
        return a.LocalPath < b.LocalPath;
    });
    return result;
}

// Stores server time minus local time, in whole minutes, in ServerTimeOffset. For WebDAV the
// server time comes back from CheckDavOptions; for FTP and SFTP a probe folder is made and the
// date the listing gives it is read. CompareDates and ServerToLocalTime depend on the result.
bool TProjectSync::DetermineServerTimeOffset() {
    DateTime local = 0, server = 0;
    if (IsDav) {
        bool hasDav = false;
        if (!thread_->CheckDavOptions(RemoteRoot, hasDav, server)) {
            RemoteError(Txt("Próba połączenia z serwerem WebDAV nie powiodła się!"));
            return false;
        }
        // Read straight after the reply, so that both clocks are sampled at nearly the same
        // moment.
        local = NowLocal();
        if (!hasDav) {
            if (Ui.Error)
                Ui.Error(FormatOne(FormatOne(Txt("Serwer \"%s\" nie obsługuje publikacji w folderze \"%s\" przy pomocy "
                                                 "protokołu WebDAV.\r\n\r\nSkontaktuj się z administratorem serwera "
                                                 "WWW w celu uzyskania dodatkowych wyjaśnień."),
                                             Hostname),
                                   RemoteRoot));
            return false;
        }
        // Without a time from the server the two clocks are taken as equal, which gives an offset
        // of 0.
        if (server == 0) server = local;
    } else {
        const AnsiString probe = JoinRemotePath(RemoteRoot, kProbeName);
        const AnsiString note = Txt("\r\n\r\nKatalog ten jest używany przez Vorlan do wyznaczenia czasu na serwerze FTP.");
        bool exists = false;
        if (!thread_->FolderExists(probe, exists)) {
            RemoteError(Txt("Błąd podczas próby wyznaczenia czasu na serwerze FTP."));
            return false;
        }
        // A probe folder left behind is removed only while empty: a folder of that name
        // holding anything is the user's, never ours to delete.
        if (exists && !thread_->RemoveFolder(probe, true, {})) {
            RemoteError(FormatOne(Txt("Próba usunięcia katalogu \"%s\" nie powiodła się!"), probe) + note);
            return false;
        }
        if (!thread_->MakeFolder(probe, {})) {
            RemoteError(FormatOne(Txt("Próba utworzenia katalogu \"%s\" nie powiodła się!"), probe) + note);
            return false;
        }
        // Taken right after the probe folder is made, because the listing shows its creation time.
        // Reading the clock after ListFolder would add the duration of the listing to the offset.
        local = NowLocal();
        std::unique_ptr<TVorListItems> listing = thread_->ListFolder(RemoteRoot);
        if (!listing) {
            // Shown before the probe folder is removed, while the last error text still belongs to
            // the failed listing.
            RemoteError(FormatOne(Txt("Próba pobrania zawartośći katalogu \"%s\" nie powiodła się.\r\n\r\nUstalenie "
                                      "czasu na serwerze nie powiodło się!"),
                                  RemoteRoot));
            thread_->RemoveFolder(probe, true, {});
            return false;
        }
        const TVorListItem* found = nullptr;
        for (int i = 0; i < listing->Count() && !found; ++i)
            if (EqualsNoCase(listing->GetItem(i)->Name, kProbeName)) found = listing->GetItem(i);
        if (found) server = found->Modified;
        // Copied out here, as the server time is above, so that the checks after the removal work
        // on plain values.
        const bool dateOnly = found && found->DateOnly;
        if (!thread_->RemoveFolder(probe, true, {})) {
            if (Ui.Error)
                Ui.Error(Txt("Błąd podczas próby wyznaczenia czasu na serwerze FTP.") + "\r\n\r\n" +
                         thread_->GetLastErrorText());
            return false;
        }
        // A listing that shows just the day cannot give an offset in minutes, so it fails in the
        // same way as a probe folder that was not found.
        if (!found || dateOnly || server == 0) {
            if (Ui.Error)
                Ui.Error(FormatOne(Txt("Pomimo założenia na serwerze katalogu \"%s\", folder ten nadal nie istnieje!"
                                       "\r\n\r\nUstalenie czasu na serwerze nie powiodło się!"),
                                   probe) +
                         "\r\n\r\n" + thread_->GetLastErrorText());
            return false;
        }
    }
    // Both times are cut to the minute, because a listing may carry no seconds: server 15:02:10
    // and local 14:02:50 give 15:02 - 14:02 = 60. The product of fractions of a day can come out
    // as 59.9999999, hence rounding and not truncation.
    const double minutes = (CutToMinute(server) - CutToMinute(local)) * 1440.0;
    ServerTimeOffset = static_cast<int>(std::nearbyint(minutes));  // halves to the even number
    return true;
}

// Fills the lists with full paths. False means the folder could not be read to the end and the
// lists may be incomplete; callers must not treat that as an empty folder, since missing entries
// can turn into removals.
bool TProjectSync::ReadLocalFolder(const AnsiString& folder, std::vector<AnsiString>& files,
                                   std::vector<AnsiString>& folders) {
    std::error_code ec;
    fs::directory_iterator it(NativePath(folder), ec);
    if (ec) return false;
    const AnsiString base = WithSlash(folder);
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return false;
        const AnsiString name = WireToName(it->path().filename().string());
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            // Folders whose name starts with a dot are left out, while files such as ".htaccess"
            // are kept. Entries that are neither folder nor regular file are not collected.
            if (!name.empty() && name[0] != '.') folders.push_back(base + name);
        } else if (it->is_regular_file(typeError)) {
            files.push_back(base + name);
        }
    }
    // Catches an increment that failed and ended the walk early, which the test inside the loop
    // would not see.
    if (ec) return false;
    // The file system returns entries in no particular order; sorting makes the walk repeatable.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    return true;
}

// Matches an entry itself, without regard to letter case, and not what lies below it: "img/"
// matches "img" under the root but not "img/a.png". The contents of a forbidden folder stay out
// because the walks do not enter it.
bool TProjectSync::IsForbiddenLocal(const AnsiString& path) const {
    const AnsiString root = WithSlash(Slashes(LocalRoot));
    const AnsiString p = NoTrailingSlash(Slashes(path));
    for (const AnsiString& entry : ForbiddenItems)
        if (EqualsNoCase(NoTrailingSlash(root + Slashes(entry)), p)) return true;
    return false;
}

// Used for files and for folders, so the masks and the reserved names apply to both. The surviving
// paths come back with single forward slashes. FilterRemoteListing applies matching rules to the
// server side, and the two have to be changed together.
void TProjectSync::FilterLocalList(std::vector<AnsiString>& list) const {
    std::vector<AnsiString> kept;
    for (const AnsiString& raw : list) {
        const AnsiString name = NameOf(raw);
        // The mask list is tested for being blank first, so a blank setting filters nothing out.
        if (!Trim(IgnoredExtList).empty() && foundation::MatchesFileMask(name, IgnoredExtList)) continue;
        if (IsOwnWorkName(name) || foundation::IsHeldBackTempFile(NativePath(raw))) continue;
        std::error_code ec;
        // Just files count as backups: a folder called "bak.old" is still synchronised.
        if (IgnoreBAKFiles && IsBackupName(name) && !fs::is_directory(NativePath(raw), ec)) continue;
        AnsiString p = CollapseSlashes(Slashes(raw));
        if (IsForbiddenLocal(p)) continue;
        kept.push_back(p);
    }
    list.swap(kept);
}

// Without a project no folder counts as excluded.
bool TProjectSync::IsExcluded(const AnsiString& localFolder) const {
    return Project && projects::IsExcludedFolder(*Project, NoTrailingSlash(localFolder));
}

// Removes excluded folders and leaves files in the list untouched.
void TProjectSync::DropExcludedFolders(std::vector<AnsiString>& list) const {
    if (!Project) return;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const AnsiString& p) {
                                  std::error_code ec;
                                  return fs::is_directory(NativePath(p), ec) && IsExcluded(p);
                              }),
               list.end());
}

// Counterpart of FilterLocalList. A rule applied on one side alone would make an ignored item look
// missing on the other, and it would then be transferred or proposed for removal. The local folder
// is needed because project exclusions are expressed as local paths.
void TProjectSync::FilterRemoteListing(TVorListItems& listing, const AnsiString& remoteFolder,
                                       const AnsiString& localFolder) const {
    std::vector<AnsiString> forbidden;
    // The full remote paths are built once, before the loop. RemoteRoot already ends in a slash,
    // so "/www/" and "img/" first give "/www//img/", which is reduced to "/www/img".
    for (const AnsiString& entry : ForbiddenItems)
        forbidden.push_back(NoTrailingSlash(CollapseSlashes(RemoteRoot + "/" + Slashes(entry))));
    // Runs from the end, so that deleting an entry does not shift the ones still to be looked at.
    for (int i = listing.Count() - 1; i >= 0; --i) {
        const TVorListItem& e = *listing.GetItem(i);
        bool drop = (!Trim(IgnoredExtList).empty() && foundation::MatchesFileMask(e.Name, IgnoredExtList)) ||
                    IsOwnWorkName(e.Name) || (IgnoreBAKFiles && !e.IsFolder() && IsBackupName(e.Name)) ||
                    EqualsNoCase(e.Name, kProbeName);
        if (!drop) {
            const AnsiString path = NoTrailingSlash(CollapseSlashes(remoteFolder + "/" + e.Name));
            for (const AnsiString& f : forbidden)
                if (EqualsNoCase(f, path)) drop = true;
        }
        // The folder that stands for an excluded project folder is left alone on the server too.
        if (!drop && e.IsFolder() && IsExcluded(WithSlash(localFolder) + e.Name)) drop = true;
        if (drop) listing.Delete(i);
    }
}

// Narrows a list to the files selected in this folder. With none selected here the list stays as
// it is, which means everything counts. Otherwise anything not chosen goes, and a list of
// subfolders usually ends up empty.
void TProjectSync::KeepSelectedLocal(const AnsiString& folder, std::vector<AnsiString>& list) const {
    std::vector<AnsiString> chosen;
    for (const auto& [f, path] : selectedFiles_)
        if (f == NoTrailingSlash(folder)) chosen.push_back(path);
    if (chosen.empty()) return;
    std::vector<AnsiString> kept;
    for (const AnsiString& p : list)
        for (const AnsiString& c : chosen)
            if (p == c) {
                kept.push_back(p);
                // Stops at the first match, so a file selected twice is still listed once.
                break;
            }
    list.swap(kept);
}

// Does the same for the server listing, using the names as they would be sent. Without it the
// unselected files of the folder would have no local partner left and could be proposed for
// removal from the server.
void TProjectSync::KeepSelectedRemote(const AnsiString& folder, TVorListItems& listing) const {
    std::vector<AnsiString> names;
    for (const auto& [f, path] : selectedFiles_)
        if (f == NoTrailingSlash(folder)) names.push_back(RemoteNameFor(NameOf(path)));
    if (names.empty()) return;
    for (int i = listing.Count() - 1; i >= 0; --i) {
        const AnsiString& n = listing.GetItem(i)->Name;
        if (std::none_of(names.begin(), names.end(), [&](const AnsiString& x) { return EqualsNoCase(x, n); }))
            listing.Delete(i);
    }
}

// Returns an index that is valid until the listing changes, or -1. A null listing stands for a
// folder not yet on the server, so everything in it counts as new. In case-sensitive mode the name
// is compared as it would be sent: with LowercaseFiles on, "Index.HTML" finds "index.html".
int TProjectSync::FindRemoteEntry(const AnsiString& name, const TVorListItems* listing) const {
    if (!listing) return -1;
    for (int i = 0; i < listing->Count(); ++i) {
        const AnsiString& n = listing->GetItem(i)->Name;
        if (!CaseSensitive ? EqualsNoCase(n, name) : n == RemoteNameFor(name)) return i;
    }
    return -1;
}

// A newer local file is sent, and an older one just with ForceOverwrite2. When the dates count as
// equal, ForceOverwrite0 sends regardless and ForceOverwrite1 sends if the sizes differ, for
// example 1200 against 1180 bytes. A file whose time cannot be read is not sent.
bool TProjectSync::NeedsUpload(const AnsiString& localPath, const TVorListItem& entry) const {
    DateTime t = 0;
    std::int64_t size = 0;
    if (!LocalFileTime(localPath, t, size)) return false;
    switch (CompareDates(t, entry.Modified, entry.DateOnly)) {
    case 1: return true;
    case -1: return ForceOverwrite2;
    default: return ForceOverwrite0 || (ForceOverwrite1 && size != entry.Size);
    }
}

// Mirror image of NeedsUpload: here -1, a newer server copy, triggers the transfer, and
// ForceOverwrite2 covers a newer local file. The rules for equal dates are the same.
bool TProjectSync::NeedsDownload(const AnsiString& localPath, const TVorListItem& entry) const {
    DateTime t = 0;
    std::int64_t size = 0;
    if (!LocalFileTime(localPath, t, size)) return false;
    switch (CompareDates(t, entry.Modified, entry.DateOnly)) {
    case -1: return true;
    case 1: return ForceOverwrite2;
    default: return ForceOverwrite0 || (ForceOverwrite1 && size != entry.Size);
    }
}

// Appends one action to the list. The dates 0 and 1 are markers, not times: 0 means the item does
// not exist on that side and 1 that it exists without a date worth showing. The values of the
// listing entry are copied, so the entry may be deleted afterwards. A forbidden local path adds
// nothing.
void TProjectSync::AddItem(std::uint8_t action, const AnsiString& localPath, std::int64_t localSize,
                           DateTime localTime, const AnsiString& remotePath, const TVorListItem* entry,
                           DateTime remoteTime, bool checked) {
    if (IsForbiddenLocal(localPath)) return;
    TProjectSyncItem item;
    item.Action = action;
    item.LocalPath = localPath;
    item.LocalSize = localSize;
    item.LocalDate = localTime;
    item.RemotePath = remotePath;
    item.RemoteDate = remoteTime;
    if (entry) {
        item.RemoteSize = entry->Size;
        item.RemoteDateOnly = entry->DateOnly;
        item.Permissions = PermissionsOf(*entry);
    }
    item.Checked = checked;
    item.StatusText = Txt("do wykonania");
    std::error_code addError;
    // The status comes from a companion file, "index.html.add" for "index.html". An item below the
    // required status stays visible but unchecked; if the companion cannot be read or parsed, the
    // item is left as it was.
    if (MinimalStatus > 0 && fs::is_regular_file(NativePath(localPath + ".add"), addError)) {
        try {
            documents::TFileInfo info;
            info.Parse(foundation::ReadWholeFile(localPath + ".add"), localPath);
            // The status only ever unchecks: a locked item stays unchecked.
            if (info.Status < MinimalStatus) {
                item.Checked = false;
                item.StatusText = Txt("ignorowany - nie wystarczający status");
            }
        } catch (const std::exception&) {
        }
    }
    Items.push_back(std::move(item));
}

// Compares one folder for sending, then its subfolders by recursion. Local items that find a
// partner have it deleted from the listing, so what is left at the end exists on the server alone
// and may be removed there. False ends the whole walk, because each caller passes it on.
bool TProjectSync::CompareFolder(const AnsiString& localFolder, const AnsiString& remoteFolder) {
    ShowProgress(Txt("Folder:") + " " + remoteFolder);
    std::vector<AnsiString> files, folders;
    if (!ReadLocalFolder(localFolder, files, folders)) {
        // Never "empty, so delete on the server": the pair is not compared.
        if (Ui.Error) Ui.Error(FormatOne(Txt("Nie można odczytać zawartości lokalnego folderu \"%s\"."), localFolder));
        return false;
    }
    FilterLocalList(files);
    KeepSelectedLocal(localFolder, files);

    bool exists = false;
    if (!thread_->FolderExists(remoteFolder, exists)) {
        RemoteError(FormatOne(Txt("Wystąpił błąd podczas próby synchronizacji folderu \"%s\"."), remoteFolder));
        return false;
    }
    std::unique_ptr<TVorListItems> listing;
    if (exists) {
        listing = thread_->ListFolder(remoteFolder);
        if (!listing) {
            RemoteError(FormatOne(Txt("Próba pobrania zawartości katalogu \"%s\" nie powiodła się!"), remoteFolder));
            return false;
        }
        FilterRemoteListing(*listing, remoteFolder, localFolder);
        KeepSelectedRemote(localFolder, *listing);
    } else {
        // The markers say: exists locally, missing on the server. The listing stays null, so the
        // files and subfolders below are all treated as new.
        AddItem(kSyncCreateRemoteFolder, localFolder, 0, 1, remoteFolder, nullptr, 0, true);
    }

    for (const AnsiString& file : files) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        try {
            const AnsiString name = NameOf(file);
            DateTime t = 0;
            std::int64_t size = 0;
            if (!LocalFileTime(file, t, size)) continue;
            const int index = FindRemoteEntry(name, listing.get());
            if (index < 0) {
                AddItem(kSyncSend, file, size, t, JoinRemotePath(remoteFolder, RemoteNameFor(name)), nullptr, 0, true);
                continue;
            }
            // A copy is needed, since the next line deletes the original while its date, size and
            // name are still in use.
            const TVorListItem entry = *listing->GetItem(index);
            // A matched entry leaves the listing whether or not the file needs sending; otherwise
            // the removal step would offer to delete an up-to-date file.
            listing->Delete(index);
            // A server folder that bears the name of a local file is neither overwritten nor
            // proposed for removal.
            if (entry.IsFolder()) continue;
            // The file goes to the name as the server spells it, so a match that differs in letter
            // case replaces the existing file instead of adding a second one. Locked entries start
            // unchecked.
            if (NeedsUpload(file, entry))
                AddItem(kSyncSend, file, size, t, JoinRemotePath(remoteFolder, entry.Name), &entry,
                        ServerToLocalTime(entry.Modified), !entry.Locked);
        } catch (const std::exception&) {
        }
    }

    FilterLocalList(folders);
    DropExcludedFolders(folders);
    KeepSelectedLocal(localFolder, folders);
    // A folder reduced to selected files visits none of its subfolders.
    if (std::any_of(selectedFiles_.begin(), selectedFiles_.end(),
                    [&](const auto& s) { return s.first == NoTrailingSlash(localFolder); }))
        folders.clear();
    for (const AnsiString& sub : folders) {
        const AnsiString name = NameOf(sub);
        const int index = FindRemoteEntry(name, listing.get());
        // An existing server folder keeps its own spelling; a new one gets the name by the sending
        // rules.
        const AnsiString remoteName = index >= 0 ? listing->GetItem(index)->Name : RemoteNameFor(name);
        if (!CompareFolder(sub, JoinRemotePath(remoteFolder, remoteName))) return false;
        // The visited folder is taken out of the listing, so that the removal step sees just those
        // without a local partner.
        const int again = FindRemoteEntry(name, listing.get());
        if (again >= 0) listing->Delete(again);
    }

    // There is no listing when the remote folder has yet to be created, and then there is nothing
    // to remove either.
    if (AllowFileRemoval && listing) {
        for (int i = 0; i < listing->Count(); ++i) {
            const TVorListItem& e = *listing->GetItem(i);
            // Links on the server are left alone, as are entries that are neither file nor folder.
            if (e.IsLink()) continue;
            if (!e.IsFolder() && !e.IsFile()) continue;
            // A folder is proposed as a single entry and its contents are not listed one by one.
            // The local path names something that does not exist; it serves for sorting and
            // display, with 0 as the date.
            AddItem(e.IsFolder() ? kSyncDeleteRemoteFolder : kSyncDeleteRemoteFile, WithSlash(localFolder) + e.Name, 0,
                    0, JoinRemotePath(remoteFolder, e.Name), &e, ServerToLocalTime(e.Modified), !e.Locked);
        }
    }
    return true;
}

// The downloading counterpart of CompareFolder. Here the local entries are the ones crossed off as
// the server's items find them, and what remains in the list at the end exists locally alone.
bool TProjectSync::CompareRemoteFolder(const AnsiString& localFolder, const AnsiString& remoteFolder) {
    ShowProgress(Txt("Folder:") + " " + remoteFolder);
    std::unique_ptr<TVorListItems> listing = thread_->ListFolder(remoteFolder);
    if (!listing) {
        RemoteError(FormatOne(Txt("Próba pobrania zawartości katalogu \"%s\" nie powiodła się!"), remoteFolder));
        return false;
    }
    FilterRemoteListing(*listing, remoteFolder, localFolder);
    KeepSelectedRemote(localFolder, *listing);

    std::vector<AnsiString> files, folders;
    std::error_code existsError;
    // A folder that cannot be looked at is not a missing one: reading it reports the failure.
    const bool localExists = fs::exists(NativePath(localFolder), existsError) || existsError;
    if (!localExists) {
        // Markers again: missing here, present on the server. The local lists stay empty, so the
        // files of the server folder are all listed for download.
        AddItem(kSyncCreateLocalFolder, localFolder, 0, 0, {}, nullptr, 1, true);
    } else if (!ReadLocalFolder(localFolder, files, folders)) {
        // An unreadable folder is not an empty one: nothing of it may be replaced or removed.
        if (Ui.Error) Ui.Error(FormatOne(Txt("Nie można odczytać zawartości lokalnego folderu \"%s\"."), localFolder));
        return false;
    }
    FilterLocalList(files);
    FilterLocalList(folders);
    DropExcludedFolders(folders);
    // The folder flag travels with the path, because the removal step has to tell the two kinds
    // apart.
    std::vector<LocalEntry> local;
    for (const AnsiString& f : files) local.push_back({f, false});
    for (const AnsiString& f : folders) local.push_back({f, true});
    {
        // KeepSelectedLocal works on plain paths, so they are copied out, narrowed, and used to
        // erase the entries that did not survive.
        std::vector<AnsiString> all;
        for (const LocalEntry& e : local) all.push_back(e.path);
        KeepSelectedLocal(localFolder, all);
        std::erase_if(local, [&](const LocalEntry& e) { return std::find(all.begin(), all.end(), e.path) == all.end(); });
    }
    const auto findLocal = [&](const AnsiString& name) {
        // Local names are compared exactly: this file system tells letter case apart.
        for (size_t i = 0; i < local.size(); ++i)
            if (NameOf(local[i].path) == name) return static_cast<int>(i);
        return -1;
    };

    for (int i = 0; i < listing->Count(); ++i) {
        const TVorListItem& e = *listing->GetItem(i);
        if (!e.IsFile() || e.IsLink()) continue;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const int index = findLocal(e.Name);
        if (index < 0) {
            AddItem(kSyncDownload, WithSlash(localFolder) + e.Name, 0, 0, JoinRemotePath(remoteFolder, e.Name), &e,
                    ServerToLocalTime(e.Modified), true);
            continue;
        }
        // Copied before the erase, which invalidates the element. As when sending, a matched entry
        // is crossed off even if nothing has to be done.
        const LocalEntry found = local[static_cast<size_t>(index)];
        local.erase(local.begin() + index);
        // A local folder with the name of a server file is left alone: no download over it and no
        // removal.
        if (found.folder) continue;
        if (NeedsDownload(found.path, e)) {
            DateTime t = 0;
            std::int64_t size = 0;
            LocalFileTime(found.path, t, size);
            AddItem(kSyncDownload, found.path, size, t, JoinRemotePath(remoteFolder, e.Name), &e,
                    ServerToLocalTime(e.Modified), true);
        }
    }
    // With single files selected here the subfolders are not visited, just as in CompareFolder.
    const bool selectedHere = std::any_of(selectedFiles_.begin(), selectedFiles_.end(), [&](const auto& s) {
        return s.first == NoTrailingSlash(localFolder);
    });
    for (int i = 0; i < listing->Count() && !selectedHere; ++i) {
        const TVorListItem& e = *listing->GetItem(i);
        if (!e.IsFolder() || e.IsLink()) continue;
        if (!CompareRemoteFolder(WithSlash(localFolder) + e.Name, JoinRemotePath(remoteFolder, e.Name))) return false;
        // Looked up after the recursion, since the index is good only until the next erase.
        const int index = findLocal(e.Name);
        if (index >= 0) local.erase(local.begin() + index);
    }

    if (AllowFileRemoval) {
        for (const LocalEntry& e : local) {
            // For a folder the 1 stays in place as its marker, and GetNextItem later uses it to
            // tell a folder from a file. A file whose time cannot be read is skipped, because no
            // proper date could be recorded for it.
            DateTime t = 1;
            std::int64_t size = 0;
            if (!e.folder && !LocalFileTime(e.path, t, size)) continue;
            AddItem(kSyncDeleteLocal, e.path, size, t, {}, nullptr, 0, true);
        }
    }
    return true;
}

// ---- the list and the run ----

bool TProjectSync::MoveItemUp(int index) {
    // A run refers to entries by index, so the order must not change while one is active. Index 0
    // has nothing above it to swap with.
    if (running_ || index <= 0 || index >= static_cast<int>(Items.size())) return false;
    std::swap(Items[static_cast<size_t>(index)], Items[static_cast<size_t>(index - 1)]);
    return true;
}

bool TProjectSync::MoveItemDown(int index) {
    // The last entry cannot go lower: in a list of three, index 2 is refused.
    if (running_ || index < 0 || index >= static_cast<int>(Items.size()) - 1) return false;
    std::swap(Items[static_cast<size_t>(index)], Items[static_cast<size_t>(index + 1)]);
    return true;
}

bool TProjectSync::ClearItems() {
    if (running_) return false;
    Items.clear();
    return true;
}

bool TProjectSync::DeleteItem(int index) {
    // Refused during a run, because erasing would shift the indexes already handed out.
    if (running_ || index < 0 || index >= static_cast<int>(Items.size())) return false;
    Items.erase(Items.begin() + index);
    return true;
}

// The tick marks are asked for through OnIsItemChecked and not read from the entries' own Checked
// field. Without a handler everything counts as unticked.
bool TProjectSync::HasPendingCheckedItems() {
    for (int i = 0; i < static_cast<int>(Items.size()); ++i) {
        if (Items[static_cast<size_t>(i)].Done) continue;
        bool checked = false;
        if (OnIsItemChecked) OnIsItemChecked(i, checked);
        if (checked) return true;
    }
    return false;
}

void TProjectSync::RunItems() {
    if (running_ || Items.empty()) return;
    // Without the IsOnline hook the run goes ahead without the check.
    if (IsOnline && !IsOnline()) return;
    // Set before OnStateChange is raised, so that the handler already sees a run in progress.
    running_ = true;
    progressText_.clear();
    progressValue_ = 0;
    if (OnStateChange) OnStateChange();
    // The scan starts from the top again. Finished entries are skipped by their Done flag, so a
    // second run picks up those that failed or were not ticked before.
    nextIndex_ = 0;
    errorCount_ = 0;
    stoppedByUser_ = false;
    auto runner = std::make_unique<TFtpRunning>(*this, Txt("Synchronizacja projektu"), Txt("(synchronizacja)"));
    runner->Questions = Questions;
    runner->OnLogLine = OnLogLine;
    runner->RetryDelayMs = RetryDelayMs;
    runner->MaxRetries = MaxRetries;
    runner->OnTerminate = [this](TFtpRunning& r) {
        if (runner_ == &r) runner_ = nullptr;
        // Cleared before the state change and the messages below, so that handlers find the list
        // editable and a new run possible.
        running_ = false;
        progressText_.clear();
        progressValue_ = 0;
        // The runner is freed once its own callback has returned.
        std::shared_ptr<TFtpRunning> old(ownedRunner_.release());
        // The posted function does nothing but hold a reference to the old runner. ownedRunner_ is
        // already empty by then and can take the runner of a new run.
        PostToMainThread([old] {});
        if (OnStateChange) OnStateChange();
        // After a stop by the user there is neither a beep nor a summary of errors.
        if (stoppedByUser_) return;
        if (Ui.Beep) Ui.Beep();
        if (errorCount_ == 1 && Ui.Warning)
            Ui.Warning(Txt("Na liście synchronizowanych elementów pozostała pozycja, której próba wykonania zakończyła "
                           "się błędem!"));
        else if (errorCount_ > 1 && Ui.Warning)
            Ui.Warning(FormatOne(Txt("Na liście synchronizowanych elementów pozostały pozycje, których próba wykonania "
                                     "zakończyła się błędem!\r\n\r\nLiczba błędów: %d."),
                                 std::to_string(errorCount_)));
    };
    // Both pointers are set before Start, because OnTerminate relies on them and may come at any
    // time after it.
    runner_ = runner.get();
    ownedRunner_ = std::move(runner);
    runner_->Start();
}

void TProjectSync::StopRun() {
    if (!running_ || !runner_) return;
    // Set before Stop, so that OnTerminate finds it even if it is raised during that call.
    stoppedByUser_ = true;
    runner_->Stop();
    // A second call now does nothing. The run is still active until OnTerminate clears running_,
    // and ownedRunner_ keeps the object alive until then.
    runner_ = nullptr;
}

// Finds the next unfinished, ticked entry, turns it into a job and returns its index as the id
// that the result methods expect. Ticks are read at this moment, so changes made during the run
// count for entries not yet reached. False means that there is nothing more to do, or that an
// entry has an unknown action.
bool TProjectSync::GetNextItem(std::unique_ptr<TFtpRunningItem>& job, int& id) {
    for (int i = nextIndex_; i < static_cast<int>(Items.size()); ++i) {
        TProjectSyncItem& item = Items[static_cast<size_t>(i)];
        if (item.Done) continue;
        bool checked = false;
        if (OnIsItemChecked) OnIsItemChecked(i, checked);
        if (!checked) continue;
        auto j = std::make_unique<TFtpRunningItem>();
        switch (item.Action) {
        case kSyncCreateLocalFolder: j->Kind = TransferJobKind::MakeLocalFolder, j->IsFolder = true; break;
        case kSyncCreateRemoteFolder: j->Kind = TransferJobKind::MakeRemoteFolder, j->IsFolder = true; break;
        // Relies on the marker date 1 that CompareRemoteFolder gives to local folders; files carry
        // their real time.
        case kSyncDeleteLocal: j->Kind = TransferJobKind::DeleteLocal, j->IsFolder = item.LocalDate == 1; break;
        case kSyncDeleteRemoteFile: j->Kind = TransferJobKind::DeleteRemote; break;
        case kSyncDeleteRemoteFolder: j->Kind = TransferJobKind::DeleteRemote, j->IsFolder = true; break;
        case kSyncSend: j->Kind = TransferJobKind::Upload; break;
        case kSyncDownload: j->Kind = TransferJobKind::Download; break;
        default: return false;
        }
        j->IsDav = IsDav;
        j->IsSftp = IsSftp;
        j->ServerName = ServerName;
        j->Host = Hostname;
        j->Port = Port;
        j->User = Username;
        j->Password = Password;
        j->SecurityMode = SecurityMode;
        j->TimeDifference = AdditionalTimeSyncDifference;
        if (ChangeLocalDateOnFileCopy && item.Action == kSyncSend) j->LocalTime = kLocalTimeNow;
        if (ChangeLocalDateOnFileCopy && item.Action == kSyncDownload) {
            // RemoteDate was already turned into local time during the comparison, so it goes back
            // to UTC and then to Unix seconds: 25570.5 gives 1.5 * 86400 = 129600. Rounding keeps
            // a product slightly below a whole second from losing that second.
            const DateTime utc = foundation::LocalToUniversal(false, item.RemoteDate);
            j->LocalTime = static_cast<std::int64_t>(std::llround((utc - kUnixEpoch) * 86400.0));
        }
        j->RemotePath = item.RemotePath;
        j->LocalPath = item.LocalPath;
        j->Size = -1;
        j->Permissions = item.Permissions;
        job = std::move(j);
        id = i;
        item.StatusText = Txt("Wykonywanie...");
        if (OnItemStatus) OnItemStatus(i, item.StatusText);
        // Moving past the entry before returning means that it is handed out at most once in a
        // run, even if it fails.
        nextIndex_ = i + 1;
        return true;
    }
    return false;
}

void TProjectSync::ItemDone(int id) {
    // An id outside the list is ignored.
    if (id < 0 || id >= static_cast<int>(Items.size())) return;
    TProjectSyncItem& item = Items[static_cast<size_t>(id)];
    item.Done = true;  // the runner gave the local file its time (LocalTime)
    item.StatusText = Txt("wykonano");
    if (OnItemStatus) OnItemStatus(id, item.StatusText);
}

// The entry is not marked Done, so a later run tries it again. Unless the setting suppresses the
// question, the user decides whether the rest goes on.
void TProjectSync::ItemFailed(int id, const AnsiString& message, const AnsiString& description) {
    if (id < 0 || id >= static_cast<int>(Items.size())) return;
    TProjectSyncItem& item = Items[static_cast<size_t>(id)];
    // The list shows the first line of the message: "550 Denied\r\nDetails" gives "550 Denied".
    // With no line break the whole message is used.
    AnsiString first = message.substr(0, message.find_first_of("\r\n"));
    if (first.empty()) first = Txt("(nieznany błąd)");
    item.StatusText = Txt("BŁĄD:") + " " + first;
    if (OnItemStatus) OnItemStatus(id, item.StatusText);
    ++errorCount_;
    if (foundation::ReadSettingBool("Main", "ServiceSync_NeverStop", false)) return;
    const AnsiString question = Txt("Czy chcesz kontynuować synchronizację?");
    const AnsiString text = message.empty() ? description + "\r\n\r\n" + question
                                            : description + " " + question + "\r\n\r\n" + message;
    // With a refusal, or without an Ask handler, the position jumps past the end, so GetNextItem
    // finds nothing more and no further entries are started.
    if (!(Ui.Ask && Ui.Ask(text))) nextIndex_ = static_cast<int>(Items.size());
}

void TProjectSync::ItemSkipped(int id) {
    if (id < 0 || id >= static_cast<int>(Items.size())) return;
    // A skipped entry is not counted as an error and stays unfinished, so it can be run later.
    Items[static_cast<size_t>(id)].StatusText = Txt("nie wykonano");
    if (OnItemStatus) OnItemStatus(id, Items[static_cast<size_t>(id)].StatusText);
}

void TProjectSync::SetProgress(const AnsiString& text, int value) {
    progressText_ = text;
    progressValue_ = value;
    if (OnStateChange) OnStateChange();
}

// ---- texts ----

AnsiString TProjectSync::ActionText(std::uint8_t action) {
    switch (action) {
    case kSyncCreateLocalFolder: return Txt("utwórz lokalnie");
    case kSyncCreateRemoteFolder: return Txt("utwórz na serwerze");
    case kSyncDeleteLocal: return Txt("usuń lokalną kopię");
    case kSyncDeleteRemoteFile:
    case kSyncDeleteRemoteFolder: return Txt("usuń z serwera");
    case kSyncSend: return Txt("wyślij");
    case kSyncDownload: return Txt("pobierz");
    default: return {};
    }
}

// The layout is fixed, independent of the system's regional settings: "05.03.2024 09:07:00", or
// just the day when the server gave no time.
AnsiString TProjectSync::FormatSyncDate(DateTime t, bool dateOnly) {
    const foundation::DateTimeParts p = foundation::DecodeDateTime(t);
    AnsiString text = Two(p.day) + "." + Two(p.month) + "." + std::to_string(p.year);
    if (!dateOnly) text += " " + Two(p.hour) + ":" + Two(p.minute) + ":" + Two(p.second);
    return text;
}

AnsiString TProjectSync::LocalDescription(const TProjectSyncItem& item) {
    // The markers are tested before any formatting; printed as dates they would show days at the
    // end of 1899.
    if (item.LocalDate == 0) return Txt("(nie istnieje)");
    if (item.LocalDate == 1) return Txt("(istnieje)");
    return FormatSyncDate(item.LocalDate, false) + " (" + std::to_string(item.LocalSize) + " b)";
}

AnsiString TProjectSync::RemoteDescription(const TProjectSyncItem& item) {
    if (item.RemoteDate == 0) return Txt("(nie istnieje)");
    if (item.RemoteDate == 1) return Txt("(istnieje)");
    // The size is left out for a folder.
    if (item.Action == kSyncDeleteRemoteFolder) return FormatSyncDate(item.RemoteDate, item.RemoteDateOnly);
    return FormatSyncDate(item.RemoteDate, item.RemoteDateOnly) + " (" + std::to_string(item.RemoteSize) + " b)";
}

namespace {

// The parts common to both reports, gathered in one place so that the HTML and the text version
// state the same facts.
struct ReportValues {
    AnsiString date, server, direction, scope;
    std::vector<AnsiString> options;
};

ReportValues Values(const TProjectSync& s, bool html) {
    ReportValues v;
    v.date = TProjectSync::FormatSyncDate(NowLocal(), false);
    // The port appears when it differs from 21, as in "host:2121".
    v.server = s.ServerName + " (" + s.Hostname + (s.Port != 21 ? ":" + std::to_string(s.Port) : AnsiString()) + ", " +
               Txt("użytkownik:") + " " + s.Username + ")";
    // The direction goes into the HTML table without further escaping, so its arrow is escaped
    // here.
    const AnsiString arrow = html ? " -&gt; " : " -> ";
    v.direction = s.Direction == 0 ? Txt("lokalny") + arrow + Txt("zdalny") : Txt("zdalny") + arrow + Txt("lokalny");
    v.scope = Txt("całość") + " (" + Txt("katalog") + " " + (s.Direction == 0 ? s.LocalRoot : s.RemoteRoot) + ")";
    if (s.AllowFileRemoval) v.options.push_back(Txt("usuwaj pliki i foldery nie istniejące w synchronizowanej kopii,"));
    if (s.ForceOverwrite0)
        v.options.push_back(Txt("zastępuj pliki zawsze, gdy data modyfikacji wygląda na tę samą,"));
    // Left out when ForceOverwrite0 is on, because that option already replaces files of equal
    // date whatever their size.
    if (s.ForceOverwrite1 && !s.ForceOverwrite0)
        v.options.push_back(Txt("zastępuj pliki, gdy różnią się rozmiarami, zaś data modyfikacji wygląda na tę samą,"));
    if (s.ForceOverwrite2)
        v.options.push_back(
            Txt("zastępuj pliki, gdy data modyfikacji wskazuje na to, że plik docelowy jest plikiem nowszym,"));
    if (s.ChangeLocalDateOnFileCopy)
        v.options.push_back(Txt("zmieniaj lokalną datę modyfikacji na zdalną podczas synchronizacji,"));
    if (!Trim(s.IgnoredExtList).empty())
        v.options.push_back(Txt("pomijaj pliki o rozszerzeniach") + " " + s.IgnoredExtList + ",");
    return v;
}

// Shortens a path for display: with the root "/p/site", "/p/site/img/a.png" becomes "/img/a.png"
// and the root itself "/". Paths that do not begin with the root are shown whole.
AnsiString BelowRoot(const AnsiString& path, const AnsiString& root) {
    const AnsiString p = NoTrailingSlash(path);
    if (!root.empty() && p.compare(0, root.size(), root) == 0) {
        const AnsiString rest = p.substr(root.size());
        return rest.empty() ? AnsiString("/") : rest;
    }
    return p;
}

} // namespace

// Returns the page as a string in the program's own encoding, while the header already announces
// iso-8859-2. The text has to be converted before it is saved, as WriteSyncReportHtml does.
AnsiString TProjectSync::BuildReportHtml(const AnsiString& author, const AnsiString& projectRoot) const {
    const ReportValues v = Values(*this, true);
    AnsiString t;
    const auto line = [&t](const AnsiString& s) { t += s + "\r\n"; };
    for (const char* s : {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">", "<HTML>", "<HEAD>",
                          "<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=iso-8859-2\">"})
        line(s);
    line("<TITLE>" + Txt("Raport z operacji synchronizacji projektu") + "</TITLE>");
    for (const char* s :
         {"<STYLE TYPE=\"text/css\">", "<!--", "H2 {", "        font-family: Helvetica, Arial, Times}", "}", "",
          "BODY {", "        background: #DDEEEE;", "}", "", "TD, TH {",
          "        font-family: Verdana, Arial CE, Arial, MS Sans Serif, Helvetica;", "        font-size: 12;", "}", "",
          "TD {", "        background: #FFFFCC;", "        color: #000000;", "}", "", "TH {",
          "        background: #000080;", "        color: #FFFFFF;", "        text-align: left;", "}", "-->",
          "</STYLE>", "</HEAD>", "<BODY>", ""})
        line(s);
    line("<H2 ALIGN=\"center\">" + Txt("Raport z synchronizacji projektu") + "</H2>");
    line("");
    line("<TABLE BORDER=\"0\" WIDTH=\"100%\">");
    bool first = true;
    // Inserts the value as it stands, so callers escape whatever comes from names, paths or
    // settings. Just the first row sets the column width, which holds for the whole table.
    const auto row = [&](const char* label, const AnsiString& value) {
        line("<TR>");
        line(AnsiString(first ? "<TH WIDTH=\"25%\"><B>" : "<TH><B>") + Txt(label) + "</B></TH>");
        line("<TD>" + value + "</TD>");
        line("</TR>");
        first = false;
    };
    // Escapes the entries and puts <BR> between them but not after the last. The replacement for
    // an empty list is inserted unescaped and must be ready for HTML.
    const auto joined = [](const std::vector<AnsiString>& list, const AnsiString& none) {
        AnsiString out;
        for (size_t i = 0; i < list.size(); ++i) out += EscapeHtml(list[i]) + (i + 1 < list.size() ? "<BR>" : "");
        return list.empty() ? none : out;
    };
    row("Data i czas utworzenia raportu:", v.date);
    row("Publikowany projekt:", EscapeHtml(ProjectName));
    row("Lokalny folder:", EscapeHtml(LocalRoot));
    row("Serwer:", EscapeHtml(v.server));
    row("Folder na serwerze:", EscapeHtml(RemoteRoot));
    row("Kierunek synchronizacji:", v.direction);
    row("Synchronizowane elementy:", joined(SelectedItems, EscapeHtml(v.scope)));
    row("Ignorowane elementy:", joined(ForbiddenItems, Txt("(brak)")));
    AnsiString options;
    for (const AnsiString& o : v.options) options += EscapeHtml(o) + "<BR>";
    // Two options first give "a,<BR>b,<BR>"; cutting the last five characters leaves "a,<BR>b".
    if (options.size() >= 5) options.erase(options.size() - 5);  // the last ",<BR>"
    row("Dodatkowe opcje:", v.options.empty() ? Txt("(brak)") : options);
    row("Liczba elementów raportu:", std::to_string(Items.size()));
    row("Raport wykonany przez:", EscapeHtml(author));
    for (const char* s : {"</TABLE>", "", "<BR>", "", "<TABLE BORDER=\"0\" WIDTH=\"100%\">", "<TR>"}) line(s);
    for (const char* h : {"Nazwa pliku", "Kopia lokalna", "Kopia zdalna", "Czynność", "wykonano"})
        line("<TH><B>" + Txt(h) + "</B></TH>");
    line("</TR>");
    for (const TProjectSyncItem& item : Items) {
        line("<TR>");
        // The path appears twice and is treated differently: percent-escaped in full for the link,
        // and HTML-escaped and shortened for the visible text.
        line("<TD><A HREF=\"" + FileUrl(NoTrailingSlash(item.LocalPath)) + "\">" +
             EscapeHtml(BelowRoot(item.LocalPath, projectRoot)) + "</A></TD>");
        line("<TD>" + LocalDescription(item) + "</TD>");
        line("<TD>" + RemoteDescription(item) + "</TD>");
        line("<TD>" + ActionText(item.Action) + "</TD>");
        line("<TD ALIGN=\"CENTER\">" + AnsiString(item.Done ? "TAK" : "NIE") + "</TD>");
        line("</TR>");
    }
    line("</TABLE>");
    line("");
    line("</BODY>");
    t += "</HTML>";
    return t;
}

AnsiString TProjectSync::BuildReportText(const AnsiString& author, const AnsiString& projectRoot) const {
    const ReportValues v = Values(*this, false);
    // Further list lines are indented by 26 characters, so that they start under the first value:
    // "Synchronizowane elementy:" is 25 characters long and one space follows. The other labels
    // are padded to the same column, and a changed label needs its padding adjusted.
    const AnsiString cont = "\r\n" + AnsiString(26, ' ');
    const auto joined = [&](const std::vector<AnsiString>& list, const AnsiString& none) {
        AnsiString out;
        for (size_t i = 0; i < list.size(); ++i) out += (i ? cont : AnsiString()) + list[i];
        return list.empty() ? none : out;
    };
    AnsiString t;
    const auto line = [&t](const AnsiString& s) { t += s + "\r\n"; };
    const AnsiString bar(39, '=');
    line(bar);
    line("*** " + Txt("Raport z synchronizacji projektu") + " ***");
    line(bar);
    line("");
    line(Txt("INFORMACJE OGÓLNE O RAPORCIE"));
    line("");
    line(Txt("Data i czas utworzenia") + "  : " + v.date);
    line(Txt("Lokalny folder") + "          : " + LocalRoot);
    line(Txt("Serwer") + "                  : " + v.server);
    line(Txt("Folder na serwerze") + "      : " + RemoteRoot);
    line(Txt("Kierunek synchronizacji:") + " " + v.direction);
    line(Txt("Synchronizowane elementy:") + " " + joined(SelectedItems, v.scope));
    line(Txt("Ignorowane elementy:") + "      " + joined(ForbiddenItems, Txt("(brak)")));
    std::vector<AnsiString> options = v.options;
    // The option texts end in a comma meant for the next one, so the last option loses it. This
    // works on a copy, as v is constant.
    if (!options.empty() && !options.back().empty() && options.back().back() == ',') options.back().pop_back();
    line(Txt("Dodatkowe ustawienia:") + "     " + joined(options, Txt("(brak)")));
    line(Txt("Liczba elementów:") + "         " + std::to_string(Items.size()));
    line(Txt("Raport wykonany przez:") + "    " + author);
    line("");
    line(Txt("LISTA PLIKÓW"));
    line("");
    for (const TProjectSyncItem& item : Items) {
        line(Txt("Nazwa pliku:") + "    " + BelowRoot(item.LocalPath, projectRoot));
        line(Txt("Kopia lokalna:") + "  " + LocalDescription(item));
        line(Txt("Kopia zdalna:") + "   " + RemoteDescription(item));
        line(Txt("Czynność:") + "       " + ActionText(item.Action));
        line(Txt("Wykonano:") + "       " + (item.Done ? "TAK" : "NIE"));
        line("");
    }
    return t;
}

void TProjectSync::WriteSyncReportHtml(const AnsiString& fileName, const AnsiString& author,
                                       const AnsiString& projectRoot) const {
    // The encoding chosen here has to agree with the charset named in the META line of
    // BuildReportHtml, otherwise a browser shows the Polish letters wrongly.
    foundation::WriteWholeFile(foundation::EncodeToEncoding(BuildReportHtml(author, projectRoot),
                                                            foundation::kEncIso8859_1 + 1),
                               fileName);
}

void TProjectSync::WriteSyncReportText(const AnsiString& fileName, const AnsiString& author,
                                       const AnsiString& projectRoot) const {
    // Written exactly as built, with no conversion of the encoding.
    foundation::WriteWholeFile(BuildReportText(author, projectRoot), fileName);
}

} // namespace remote
