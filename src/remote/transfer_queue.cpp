// The transfer queue: its file, editing, and the supplier side of a run.
#include "remote/transfer_queue.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "app/text_utilities.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/scramble.h"
#include "foundation/settings_store.h"
#include "foundation/user_data_folder.h"
#include "language/lang_text.h"
#include "language/link_extraction.h"
#include "platform/ansi_text.h"
#include "remote/remote_text.h"

namespace remote {

namespace {

// Indexed by TaskKind, this gives the TaskType number written to the queue file. Upload (0) is
// stored as 2 and Download (1) as 1; the remaining kinds are stored as kind + 1. Saving and
// loading both go through this table, so changing it alters the meaning of existing queue files.
constexpr int kTaskTypeOfKind[] = {2, 1, 3, 4, 5, 6};

// Each secret is bound to the name of the field it is stored under.
AnsiString StoreSecret(const AnsiString& plain, std::string_view field) {
    // The spaces are replaced in the scrambled text, not in the plain one, so ReadSecret must undo
    // the two steps in reverse order and with the same field name.
    AnsiString s = plain;
    foundation::ScrambleStoredText(s, field);
    size_t at;
    while ((at = s.find(' ')) != AnsiString::npos) s.replace(at, 1, "%20%");
    return s;
}

AnsiString ReadSecret(AnsiString stored, std::string_view field) {
    size_t at;
    while ((at = stored.find("%20%")) != AnsiString::npos) stored.replace(at, 4, " ");
    foundation::UnscrambleStoredText(stored, field);
    return stored;
}

// "[section]" and "key=value" lines; names compared without letter case.
std::map<std::string, std::map<std::string, AnsiString>> ParseIni(const std::string& text) {
    // Keys that come before the first section are dropped, a section that appears twice is merged,
    // and of two equal keys the later value wins.
    std::map<std::string, std::map<std::string, AnsiString>> out;
    std::string section;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            section = LowerAscii(trimmed.substr(1, trimmed.size() - 2));
            continue;
        }
        const size_t eq = line.find('=');
        // Only the key is trimmed and only the first '=' splits, so "LocalPath=/a=b " gives the
        // key "localpath" and the value "/a=b " with its space.
        if (eq != std::string::npos && !section.empty()) out[section][LowerAscii(Trim(line.substr(0, eq)))] = line.substr(eq + 1);
    }
    return out;
}

// A link that only works on this computer: a drive letter or a backslash path, a "file:"
// address, or a path into the home folder. Other links from the root ("/media/",
// "/css/site.css") are the site's, even where this computer has something at that path.
// A root-relative path as the server resolves it: percent escapes decoded, "." and ".."
// segments and repeated slashes folded ("/srv/../home/jan/" is "/home/jan").
AnsiString NormalizeRootPath(const AnsiString& path) {
    // Escapes are decoded before the path is split, so "/a/%2E%2E/b" becomes "/a/../b" and then
    // "/b"; splitting first would take "%2E%2E" for an ordinary name. A '%' without two hex digits
    // after it stays as it is.
    AnsiString decoded;
    decoded.reserve(path.size());
    auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
            decoded += static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2]));
            i += 2;
        } else {
            decoded += path[i];
        }
    }
    std::vector<AnsiString> segments;
    size_t start = 0;
    while (start <= decoded.size()) {
        size_t slash = decoded.find('/', start);
        if (slash == AnsiString::npos) slash = decoded.size();
        const AnsiString segment = decoded.substr(start, slash - start);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    // The result does not end in a slash unless it is the root itself, which PointsToLocalDisk
    // counts on when it appends "/" to the home path.
    AnsiString out;
    for (const AnsiString& segment : segments) out += "/" + segment;
    return out.empty() ? AnsiString("/") : out;
}

// A link that only works on this computer: a drive letter or a backslash path, a "file:"
// address, or a path into the home folder (however it is spelt). Other links from the root
// ("/media/", "/css/site.css") are the site's, even where this computer has something at that path.
bool PointsToLocalDisk(const AnsiString& target) {
    if (target.size() > 1 && target[1] == ':') return true;
    if (target.find('\\') != AnsiString::npos) return true;
    if (StartsWithNoCase(target, "file:")) return true;
    // An address that does not begin with "/", and one that begins with "//", which names a host,
    // are not root-relative paths, so the home folder test does not apply.
    if (target.empty() || target[0] != '/' || (target.size() > 1 && target[1] == '/')) return false;
    const AnsiString path = NormalizeRootPath(target.substr(0, target.find_first_of("?#")));
    // Looked for again because a backslash may be written as "%5C" and appears only after
    // decoding.
    if (path.find('\\') != AnsiString::npos) return true;
    const char* home = std::getenv("HOME");
    if (home && *home) {
        const AnsiString h = NormalizeRootPath(platform::NativeToAnsiPath(home));
        // A home folder of "/" is left out, since every root-relative link would match it. The
        // added "/" stops "/home/jan" from matching "/home/janek/a.html".
        if (h.size() > 1 && (path == h || path.compare(0, h.size() + 1, h + "/") == 0)) return true;
    }
    // Any other root-relative link is a site link, whatever this computer has at that path.
    return false;
}

// A link as a question shows it: a very long one is cut in its middle.
AnsiString ShortenedLink(const AnsiString& link) {
    constexpr size_t kHead = 120, kTail = 40;
    // The longest result is 120 + 3 + 40 = 163, so a link of up to 163 is left whole; one of 200
    // shows its first 120 and last 40 with "..." between.
    if (link.size() <= kHead + kTail + 3) return link;
    return link.substr(0, kHead) + "..." + link.substr(link.size() - kTail);
}

bool HasMixedCase(const AnsiString& target) {
    return target != language::LowerText(target) && target != language::UpperText(target);
}

} // namespace

// One answer is shared by all queues in the process. Ask overwrites it with each question, and
// CheckLinksBeforeQueueing reads it to see whether "yes to all" was the last answer.
int& PublishingDialogLastAnswer() {
    static int answer = 0;
    return answer;
}

TFtpQueue::TFtpQueue() = default;

int TFtpQueue::Ask(const AnsiString& caption, const AnsiString& text, int buttons) {
    // Without a Ui.Ask handler the answer is 0, which none of the callers here takes as a yes.
    const int answer = Ui.Ask ? Ui.Ask(caption, text, buttons) : 0;
    PublishingDialogLastAnswer() = answer;
    return answer;
}

TFtpQueue::~TFtpQueue() {
    // A runner is built with a reference to this queue, so both go first, while the items and
    // callbacks they can reach still exist.
    runner_.reset();
    finishedRunner_.reset();
}

// Replaces the items in memory even when the file cannot be read. Sections item1, item2 and so on
// are read up to the first missing number. Ids are not stored: each item gets a new one from
// nextId_, so ids held from before the load no longer match.
void TFtpQueue::LoadQueueFromFile(const AnsiString& fileName) {
    items_.clear();
    std::string text;
    try {
        text = foundation::ReadWholeFile(fileName);
    } catch (const foundation::Error&) {
        return;  // a missing or unreadable file gives an empty queue
    }
    const auto ini = ParseIni(text);
    for (int n = 1;; ++n) {
        const auto section = ini.find("item" + std::to_string(n));
        if (section == ini.end()) break;
        const auto& v = section->second;
        auto get = [&](const char* key) {
            const auto it = v.find(LowerAscii(key));
            return it == v.end() ? AnsiString() : it->second;
        };
        auto number = [&](const char* key, long long def) {
            const AnsiString t = Trim(get(key));
            char* end = nullptr;
            const long long value = std::strtoll(t.c_str(), &end, 10);
            // The whole trimmed value must be a number: "21" gives 21, while "21x" or an empty
            // value gives the default.
            return (!t.empty() && end && *end == '\0') ? value : def;
        };
        const long long type = number("TaskType", 0);
        // An item with an unknown or missing type is left out, but the counting goes on to the
        // next section.
        if (type < 1 || type > 6) continue;
        auto item = std::make_unique<TFtpQueueItem>();
        item->IsDav = get("ServerDav") == "1";
        item->IsSftp = get("ServerSftp") == "1";
        item->ServerFriendlyName = get("ServerFriendlyName");
        item->ServerName = get("ServerName");
        item->ServerPort = static_cast<int>(number("ServerPort", 21));
        item->ServerUsername = get("ServerUsername");
        item->ServerPassword = ReadSecret(get("ServerPassword"), "ServerPassword");
        item->ServerSecurityMode = static_cast<int>(number("ServerSecurityMode", 0));
        item->ServerSftpAuthMode = static_cast<int>(number("ServerSftpAuthMode", 0));
        item->ServerSftpPrivateKeyPath = get("ServerSftpPrivateKeyPath");
        item->ServerSftpPrivateKeyPassphrase = ReadSecret(get("ServerSftpPrivateKeyPassphrase"), "ServerSftpPrivateKeyPassphrase");
        item->ServerSftpHostKeyFingerprint = get("ServerSftpHostKeyFingerprint");
        item->RemotePath = get("RemotePath");
        item->LocalPath = get("LocalPath");
        // Reverse lookup of the table used by SaveQueueToFile: TaskType 2 is found at k = 0, so
        // the task is an upload.
        for (int k = 0; k < 6; ++k)
            if (kTaskTypeOfKind[k] == type) item->TaskKind = k;
        item->IsDirectory = get("IsDirectory") == "1";
        item->FileSize = number("FileSize", 0);
        item->Id = nextId_++;
        items_.push_back(std::move(item));
    }
}

// Writes the sections numbered from 1 without gaps, as LoadQueueFromFile needs. Id and Status are
// not written, so an error status does not survive a reload.
bool TFtpQueue::SaveQueueToFile(const AnsiString& fileName) {
    const std::filesystem::path native(NativePath(fileName));
    std::error_code ec;
    std::filesystem::create_directories(native.parent_path(), ec);
    const AnsiString folder = platform::NativeToAnsiPath(native.parent_path().string());
    const AnsiString failure =
        FormatOne(Txt("Błąd przy próbie zapisania pliku kolejki! Prawdopodobnie użytkownik nie posiada praw do zapisu "
                      "w katalogu \"%s\""),
                  folder);
    if (!std::filesystem::is_directory(native.parent_path(), ec)) {
        if (Ui.Error) Ui.Error(Txt("Błąd!"), failure);
        return false;
    }
    std::string text;
    int n = 0;
    for (const auto& item : items_) {
        auto line = [&](const char* key, const AnsiString& value) { text += std::string(key) + "=" + value + "\r\n"; };
        text += "[item" + std::to_string(++n) + "]\r\n";
        line("ServerDav", item->IsDav ? "1" : "0");
        line("ServerSftp", item->IsSftp ? "1" : "0");
        line("ServerFriendlyName", item->ServerFriendlyName);
        line("ServerName", item->ServerName);
        line("ServerPort", std::to_string(item->ServerPort));
        line("ServerUsername", item->ServerUsername);
        line("ServerPassword", StoreSecret(item->ServerPassword, "ServerPassword"));
        line("ServerSecurityMode", std::to_string(item->ServerSecurityMode));
        line("ServerSftpAuthMode", std::to_string(item->ServerSftpAuthMode));
        line("ServerSftpPrivateKeyPath", item->ServerSftpPrivateKeyPath);
        line("ServerSftpPrivateKeyPassphrase", StoreSecret(item->ServerSftpPrivateKeyPassphrase, "ServerSftpPrivateKeyPassphrase"));
        line("ServerSftpHostKeyFingerprint", item->ServerSftpHostKeyFingerprint);
        line("RemotePath", item->RemotePath);
        line("LocalPath", item->LocalPath);
        line("TaskType", std::to_string(kTaskTypeOfKind[std::clamp(item->TaskKind, 0, 5)]));
        line("IsDirectory", item->IsDirectory ? "1" : "0");
        line("FileSize", std::to_string(item->FileSize));
    }
    try {
        foundation::ClearReadOnlyAttr(fileName);
        foundation::WriteWholeFile(text, fileName);
    } catch (const foundation::Error&) {
        if (Ui.Error) Ui.Error(Txt("Błąd!"), failure);
        return false;
    }
    return true;
}

// Worked out anew on each load and save from the settings and the active project, so a project
// change can point both at another file. With QueueForProjects off, or no project name, the shared
// ftpqueue.dat is used.
AnsiString TFtpQueue::QueueFileName() const {
    AnsiString folder = foundation::UserDataFolder.empty() ? foundation::DefaultUserDataFolderPath()
                                                           : foundation::UserDataFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const AnsiString settings = folder + "Settings/";
    const AnsiString project = ActiveProjectName ? ActiveProjectName() : AnsiString();
    if (foundation::ReadSettingBool("Main", "QueueForProjects", false) && !project.empty())
        return settings + "PublishingQueue/" + foundation::MakeSafeFileName(project) + "_pubqueue.dat";
    return settings + "ftpqueue.dat";
}

void TFtpQueue::LoadQueue() {
    LoadQueueFromFile(QueueFileName());
    if (OnChange) OnChange();
}

bool TFtpQueue::SaveQueue() { return SaveQueueToFile(QueueFileName()); }

// Servers are compared by friendly name when both items have one, and otherwise by protocol flags,
// address, port and user. Friendly names and addresses ignore letter case; user names, passwords
// and remote paths do not. Because the password takes part, the same task with a different
// password is not a duplicate.
bool TFtpQueue::FindDuplicate(const TFtpQueueItem& item) const {
    for (const auto& q : items_) {
        const bool sameServer =
            (!q->ServerFriendlyName.empty() && !item.ServerFriendlyName.empty())
                ? EqualsNoCase(q->ServerFriendlyName, item.ServerFriendlyName)
                : q->IsDav == item.IsDav && q->IsSftp == item.IsSftp && EqualsNoCase(q->ServerName, item.ServerName) &&
                      q->ServerPort == item.ServerPort && q->ServerUsername == item.ServerUsername;
        if (!sameServer || q->ServerPassword != item.ServerPassword || q->RemotePath != item.RemotePath ||
            q->TaskKind != item.TaskKind || q->IsDirectory != item.IsDirectory)
            continue;
        // The local path counts for uploads and downloads only: two different local files sent to
        // one remote path are two tasks, while the other kinds are told apart by the remote path.
        if ((item.TaskKind == 0 || item.TaskKind == 1) && !EqualsNoCase(q->LocalPath, item.LocalPath)) continue;
        return true;
    }
    return false;
}

// Does not look for duplicates, save or call OnChange; that is left to FindDuplicate and
// SaveAndOfferStart. The result is false only when the link check refuses the file, and then the
// queue is unchanged.
bool TFtpQueue::AddItem(TFtpQueueItem item) {
    if (item.TaskKind == 0 && !item.IsDirectory &&
        foundation::ReadSettingBool("Main", "FTP_CheckURLCharCaseWhenAddingToQueue", false) &&
        !CheckLinksBeforeQueueing(item.LocalPath))
        return false;
    item.Id = nextId_++;
    items_.push_back(std::make_unique<TFtpQueueItem>(std::move(item)));
    return true;
}

// Returns true when the file may be queued. The links are looked at in sorted order up to the
// first suspicious one; that one is put in a question and the answer decides for the whole file,
// so later links are not examined.
bool TFtpQueue::CheckLinksBeforeQueueing(const AnsiString& localPath) {
    if (PublishingDialogLastAnswer() == 22) return true;  // "Tak na wszystkie" stands
    const AnsiString ext = documents::ExtractFileExtOf(localPath);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(NativePath(localPath)), ec) ||
        !documents::MatchesExtensionList(ext, foundation::HTML_Files_Filter))
        return true;
    const AnsiString text = app::LoadTextDecoded(localPath);
    std::vector<AnsiString> links, remote;
    if (language::UpperText(ext) == ".CSS") language::ExtractCssLinks(text, links, remote, &links);
    else language::ExtractDocumentLinks(text, links, remote, &links);
    std::sort(links.begin(), links.end());
    for (const AnsiString& entry : links) {
        const size_t end = entry.find("@|@");
        // An entry is one leading character, the target, then optionally "@|@" and more. For
        // "xa.css@|@1" end is 6, so 5 characters from index 1 give "a.css".
        const AnsiString target = entry.substr(1, end == AnsiString::npos ? AnsiString::npos : end - 1);
        if (!language::IsFollowableLink(target) || target.size() <= 2) continue;
        const bool disk = PointsToLocalDisk(target);
        if (!disk && !HasMixedCase(target)) continue;
        const AnsiString question =
            FormatOne(disk ? Txt("Plik, który chcesz dodać do kolejki zawiera odsyłacze, które odnoszą się do lokalnego "
                                 "dysku. Oto przykład: \"%s\".\r\nCzy mimo to chcesz kontynuować?")
                           : Txt("Plik, który chcesz dodać do kolejki zawiera odsyłacze o zmiennej wielkości liter. Oto "
                                 "przykład: \"%s\".\r\nCzy mimo to chcesz kontynuować?"),
                      ShortenedLink(target));
        const int answer = Ask(Txt("Ostrzeżenie! Kolejka plików"), question, 254321);
        return answer == 1 || answer == 22;
    }
    return true;
}

// The queue keeps ownership. The pointer lasts until the item is removed or the queue is reloaded;
// moving items up or down does not change it.
TFtpQueueItem* TFtpQueue::GetItem(int index) const {
    return index >= 0 && index < GetCount() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

int TFtpQueue::IndexOfId(int id) const {
    for (int i = 0; i < GetCount(); ++i)
        if (items_[static_cast<size_t>(i)]->Id == id) return i;
    return -1;
}

// Items are addressed by id because positions shift as a run removes and inserts items. While a
// run is on, the first item is refused.
void TFtpQueue::RemoveItem(int id, bool doNotSave) {
    const int index = IndexOfId(id);
    if (index < 0) return;
    if (running_ && index == 0) {
        if (Ui.Warning) Ui.Warning(Txt("Uwaga!"), Txt("Nie możesz usunąć aktualnie wykonywanego zadania!"));
        return;
    }
    items_.erase(items_.begin() + index);
    if (!doNotSave) SaveQueue();
}

void TFtpQueue::ClearQueue() {
    if (items_.empty()) return;
    // During a run the first item stays and the file is not written here; RunFinished saves what
    // is left.
    items_.erase(items_.begin() + (running_ ? 1 : 0), items_.end());
    if (running_) {
        if (Ui.Warning) Ui.Warning(Txt("Uwaga!"), Txt("Usunięcie aktualnie wykonywanego zadania nie było możliwe!"));
        return;
    }
    SaveQueue();
}

void TFtpQueue::MoveItemUp(int id) {
    const int index = IndexOfId(id);
    if (index <= 0 || (running_ && index == 1)) return;
    std::swap(items_[static_cast<size_t>(index)], items_[static_cast<size_t>(index - 1)]);
    SaveQueue();
}

void TFtpQueue::MoveItemDown(int id) {
    const int index = IndexOfId(id);
    if (index < 0 || index == GetCount() - 1 || (running_ && index == 0)) return;
    std::swap(items_[static_cast<size_t>(index)], items_[static_cast<size_t>(index + 1)]);
    SaveQueue();
}

bool TFtpQueue::HasQueuedDownload(const AnsiString& host, int port, const AnsiString& user,
                                  const AnsiString& remotePath) const {
    for (const auto& q : items_)
        if (q->TaskKind == 1 && q->RemotePath == remotePath && EqualsNoCase(q->ServerName, host) &&
            EqualsNoCase(q->ServerUsername, user) && q->ServerPort == port)
            return true;
    return false;
}

// Changes the items in memory only; the file keeps the old password until the next save, and a job
// already handed out by GetNextItem is a separate copy.
void TFtpQueue::UpdateQueuedPassword(bool isDav, bool isSftp, const AnsiString& host, int port, const AnsiString& user,
                                     const AnsiString& newPassword) {
    for (const auto& q : items_)
        if (q->IsDav == isDav && q->IsSftp == isSftp && q->ServerPort == port && EqualsNoCase(q->ServerName, host) &&
            EqualsNoCase(q->ServerUsername, user))
            q->ServerPassword = newPassword;
}

// The names shift between the two types: ServerFriendlyName becomes ServerName, and ServerName
// becomes Host. The kind is a plain cast, so TaskKind values 0 to 5 must keep the order of
// TransferJobKind. FromJob is the mirror of this, so a new field needs a line in both.
TFtpRunningItem TFtpQueue::ToJob(const TFtpQueueItem& q) {
    TFtpRunningItem j;
    j.IsDav = q.IsDav;
    j.IsSftp = q.IsSftp;
    j.ServerName = q.ServerFriendlyName;
    j.Host = q.ServerName;
    j.Port = q.ServerPort;
    j.User = q.ServerUsername;
    j.Password = q.ServerPassword;
    j.SecurityMode = q.ServerSecurityMode;
    j.SftpAuthMode = q.ServerSftpAuthMode;
    j.SftpPrivateKeyPath = q.ServerSftpPrivateKeyPath;
    j.SftpPrivateKeyPassphrase = q.ServerSftpPrivateKeyPassphrase;
    j.SftpHostKeyFingerprint = q.ServerSftpHostKeyFingerprint;
    j.RemotePath = q.RemotePath;
    j.LocalPath = q.LocalPath;
    j.Kind = static_cast<TransferJobKind>(q.TaskKind);
    j.IsFolder = q.IsDirectory;
    j.Size = q.FileSize;
    return j;
}

TFtpQueueItem TFtpQueue::FromJob(const TFtpRunningItem& j) {
    TFtpQueueItem q;
    q.IsDav = j.IsDav;
    q.IsSftp = j.IsSftp;
    q.ServerFriendlyName = j.ServerName;
    q.ServerName = j.Host;
    q.ServerPort = j.Port;
    q.ServerUsername = j.User;
    q.ServerPassword = j.Password;
    q.ServerSecurityMode = j.SecurityMode;
    q.ServerSftpAuthMode = j.SftpAuthMode;
    q.ServerSftpPrivateKeyPath = j.SftpPrivateKeyPath;
    q.ServerSftpPrivateKeyPassphrase = j.SftpPrivateKeyPassphrase;
    q.ServerSftpHostKeyFingerprint = j.SftpHostKeyFingerprint;
    q.RemotePath = j.RemotePath;
    q.LocalPath = j.LocalPath;
    q.TaskKind = static_cast<int>(j.Kind);
    q.IsDirectory = j.IsFolder;
    q.FileSize = j.Size;
    return q;
}

void TFtpQueue::StartQueue() {
    // RunFinished parks the last runner here because it is called from that runner; by the next
    // start it can be destroyed.
    finishedRunner_.reset();
    if (running_ || items_.empty()) return;
    // The flag goes up before the first callback, so a second StartQueue made from one returns at
    // the check above.
    running_ = true;
    progressText_.clear();
    progressValue_ = 0;
    if (OnRunStateChange) OnRunStateChange();
    // The run starts at the first item; GetNextItem takes this id, and the report on each item
    // sets the following one.
    nextItemId_ = items_.front()->Id;
    errorCount_ = 0;
    stoppedByUser_ = false;
    runner_ = std::make_unique<TFtpRunning>(*this, Txt("Kolejka plików"), Txt("(kolejka)"));
    runner_->Questions = Questions;
    runner_->OnLogLine = OnLogLine;
    runner_->OnTerminate = [this](TFtpRunning& r) { RunFinished(r); };
    runner_->Start();
}

void TFtpQueue::SaveAndOfferStart(bool offerStart) {
    SaveQueue();
    if (OnChange) OnChange();
    if (items_.empty()) return;
    if (foundation::ReadSettingBool("Main", "FTP_BringDownpanelToFontOnQueueAdd", true) && ShowQueueView)
        ShowQueueView();
    if (!offerStart || running_) return;
    // FTP_AutoQueueStart takes precedence over the question. Ui.Ask is tested before Ask is
    // called, because Ask without a handler would still replace the last answer with 0.
    if (foundation::ReadSettingBool("Main", "FTP_AutoQueueStart", false)) {
        StartQueue();
    } else if (foundation::ReadSettingBool("Main", "FTP_AskQueueStart", true) && Ui.Ask &&
               Ask(Txt("Kolejka plików"),
                      Txt("Zadania zostały dodane do kolejki plików.\r\n\r\nCzy chcesz rozpocząć jej wykonywanie "
                          "teraz?"),
                      4) == 1) {
        StartQueue();
    }
}

void TFtpQueue::StopQueue() {
    if (!running_) return;
    // Tells RunFinished to leave out the finishing sound and the error count. running_ is cleared
    // there too, not here.
    stoppedByUser_ = true;
    if (runner_) runner_->Stop();
}

void TFtpQueue::RunFinished(TFtpRunning& runner) {
    // This runs inside the runner's own OnTerminate call, so destroying the runner here would pull
    // it away while its code is still on the stack; it is moved to finishedRunner_ instead.
    if (runner_.get() == &runner) finishedRunner_ = std::move(runner_);
    running_ = false;
    progressText_.clear();
    progressValue_ = 0;
    if (OnRunStateChange) OnRunStateChange();
    if (!cutShortPath_.empty() && Ui.Warning) {
        const AnsiString path = std::exchange(cutShortPath_, AnsiString());
        Ui.Warning(Txt("Kolejka plików"),
                   FormatOne(Txt("Wysyłanie pliku \"%s\" zostało przerwane, a jego kopia na serwerze jest teraz "
                                 "niekompletna.\r\n\r\nZadanie pozostało w kolejce: wykonaj je ponownie, aby wysłać "
                                 "cały plik."),
                             path));
    }
    cutShortPath_.clear();
    if (!stoppedByUser_) {
        if (Ui.PlaySound) Ui.PlaySound(1);  // the queue finished
        if (errorCount_ > 0 && Ui.Warning)
            Ui.Warning(Txt("Kolejka plików"),
                       errorCount_ == 1
                           ? Txt("W kolejce plików pozostała pozycja, której próba wykonania zakończyła się błędem!")
                           : FormatOne(Txt("W kolejce plików pozostały pozycje, których próba wykonania zakończyła się "
                                           "błędem!\r\n\r\nLiczba błędów: %d."),
                                       std::to_string(errorCount_)));
    }
    // Also writes the removals made by ItemDone, which does not save by itself.
    SaveQueue();
}

// Must be called before the item is erased, since it finds the neighbour through the item's own
// position. -1 means an unknown id or no following item, and ends the run in GetNextItem.
int TFtpQueue::NextIdAfter(int id) const {
    const int index = IndexOfId(id);
    return index >= 0 && index + 1 < GetCount() ? items_[static_cast<size_t>(index + 1)]->Id : -1;
}

// The next id is used once: it is set to -1 here, and ItemDone, ItemFailed, ItemSkipped or
// ItemCutShort must set it again before the next call, otherwise the run ends. The job is a copy,
// so editing the queue does not change a task under way.
bool TFtpQueue::GetNextItem(std::unique_ptr<TFtpRunningItem>& job, int& id) {
    if (items_.empty() || nextItemId_ == -1) return false;
    const int index = IndexOfId(nextItemId_);
    nextItemId_ = -1;
    if (index < 0) return false;
    TFtpQueueItem& item = *items_[static_cast<size_t>(index)];
    job = std::make_unique<TFtpRunningItem>(ToJob(item));
    id = currentId_ = item.Id;
    item.Status = Txt("Wykonywanie...");
    if (OnItemStatus) OnItemStatus(id, item.Status);
    return true;
}

void TFtpQueue::ItemDone(int id) {
    nextItemId_ = NextIdAfter(id);
    const int index = IndexOfId(id);
    if (index >= 0) items_.erase(items_.begin() + index);
    if (OnItemRemoved) OnItemRemoved(id);
}

void TFtpQueue::ItemFailed(int id, const AnsiString& message, const AnsiString& description) {
    nextItemId_ = NextIdAfter(id);
    const int index = IndexOfId(id);
    const size_t cr = message.find('\r');
    const AnsiString status =
        Txt("BŁĄD:") + " " + (message.empty() ? Txt("(nieznany błąd)") : message.substr(0, cr));
    if (index >= 0) items_[static_cast<size_t>(index)]->Status = status;
    if (OnItemStatus) OnItemStatus(id, status);
    if (foundation::ReadSettingBool("Main", "FTP_AutoMoveToQueueEndOnError", false)) {
        // With this setting on no question is asked; the item stays with its error status and
        // RunFinished reports the count.
        ++errorCount_;
        return;
    }
    const AnsiString question =
        message.empty() ? description + "\r\n\r\n" + Txt("Czy chcesz usunąć to zadanie z kolejki?")
                        : description + " " +
                              Txt("Czy chcesz usunąć to zadanie z kolejki (TAK), zostawić i wykonać kolejne (NIE), czy "
                                  "przerwać wykonywanie kolejki (ANULUJ)?") +
                              "\r\n\r\n" + message;
    const int answer = Ask(Txt("Kolejka plików"), question, 3);
    // A negative answer stops the run by leaving GetNextItem without an id. 1 removes the item,
    // and any other answer keeps it and goes on with the next.
    if (answer < 0) {
        nextItemId_ = -1;
    } else if (answer == 1 && index >= 0) {
        items_.erase(items_.begin() + index);
        SaveQueue();
        if (OnItemRemoved) OnItemRemoved(id);
    }
}

void TFtpQueue::ItemSkipped(int id) {
    nextItemId_ = NextIdAfter(id);
    const int index = IndexOfId(id);
    if (index >= 0) items_[static_cast<size_t>(index)]->Status.clear();
    if (OnItemStatus) OnItemStatus(id, {});
}

void TFtpQueue::ItemCutShort(int id) {
    nextItemId_ = NextIdAfter(id);
    const int index = IndexOfId(id);
    const AnsiString status = Txt("PRZERWANO: plik na serwerze jest niekompletny");
    if (index >= 0) {
        items_[static_cast<size_t>(index)]->Status = status;
        // RunFinished shows this path after the run; a later item that is cut short replaces it.
        cutShortPath_ = items_[static_cast<size_t>(index)]->RemotePath;
    }
    if (OnItemStatus) OnItemStatus(id, status);
}

// Puts the files of a folder task right behind it in the order given: with the folder at index 0,
// two uploads land at 1 and 2. When the folder is then done, NextIdAfter finds the first of them,
// so they run next. Jobs other than uploads and downloads are passed over.
void TFtpQueue::InsertSubItems(int, const std::vector<TFtpRunningItem>& jobs) {
    // The folder task being run is the current one.
    int index = IndexOfId(currentId_);
    if (index < 0) return;
    for (const TFtpRunningItem& job : jobs) {
        if (job.Kind != TransferJobKind::Upload && job.Kind != TransferJobKind::Download) continue;
        TFtpQueueItem item = FromJob(job);
        item.Id = nextId_++;
        items_.insert(items_.begin() + ++index, std::make_unique<TFtpQueueItem>(std::move(item)));
    }
    if (OnChange) OnChange();
}

void TFtpQueue::SetProgress(const AnsiString& text, int value) {
    progressText_ = text;
    progressValue_ = value;
    if (OnRunStateChange) OnRunStateChange();
}

} // namespace remote
