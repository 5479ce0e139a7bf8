// The offline listing cache.
#include "remote/offline_cache.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

#include <QTimer>

#include "foundation/escaping.h"
#include "foundation/file_io.h"
#include "foundation/remote_url.h"
#include "foundation/user_data_folder.h"
#include "platform/ansi_text.h"
#include "remote/connection_thread.h"
#include "remote/remote_text.h"

namespace remote {

namespace {

// IndexOf compares stored folder names byte for byte with this normalised form, so a folder must
// pass through here before it is stored or used as a prefix.
AnsiString Folder(const AnsiString& path) {
    AnsiString f = path;
    foundation::NormalizeRemoteFolder(f);
    return f;
}

// Folder and name of a path, trailing "/" removed first from paths longer than one character.
void Split(const AnsiString& pathIn, AnsiString& folder, AnsiString& name) {
    AnsiString path = pathIn;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // "/www/img/" has become "/www/img" by now and gives the folder of "/www/" and the name "img".
    // A path without any slash counts as an entry of the root, and the root itself gives an empty
    // name.
    const size_t slash = path.rfind('/');
    folder = slash == AnsiString::npos ? AnsiString("/") : Folder(path.substr(0, slash + 1));
    name = slash == AnsiString::npos ? path : path.substr(slash + 1);
}

// Writes one field so that SplitFields gets the same text back: a value with a blank, control
// character, comma or quote is quoted and its inner quotes doubled, so a b"c becomes "a b""c". An
// empty value stays empty between its commas.
std::string Field(const std::string& value) {
    // A line that began with ";" would read as a comment: such a name goes in quotes.
    bool quote = !value.empty() && value[0] == ';';
    for (unsigned char c : value)
        if (c <= ' ' || c == ',' || c == '"') quote = true;
    if (!quote) return value;
    std::string out = "\"";
    for (char c : value) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Fifteen significant digits leave a day count such as 45000.5 ten decimals, far finer than a
// second. The separator snprintf writes depends on the C locale, and a decimal comma would split
// the field in two, hence the replacement.
std::string Number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    for (char* c = buf; *c; ++c)
        if (*c == ',') *c = '.';
    return buf;
}

// Comma- (and, outside quotes, blank-) separated fields with doubled quotes inside quotes.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    // The test includes the end of the line so that a trailing separator still yields a last,
    // empty field: "a,b," gives three fields, and an empty line gives one.
    while (i <= line.size()) {
        std::string field;
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (i < line.size()) {
                if (line[i] == '"') {
                    // Two quotes in a row stand for one literal quote and reading goes on; a lone
                    // one closes the quoted part. Without a closing quote the field runs to the
                    // end of the line.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        }
        while (i < line.size() && line[i] != ',' && line[i] != ' ') field += line[i++];
        out.push_back(field);
        if (i >= line.size()) break;
        // Steps over exactly one separator, so a blank after a comma counts as another one: "a, b"
        // gives "a", an empty field and "b".
        ++i;
    }
    return out;
}

// Turns one octal digit of a mode into its letters by testing the bits 4, 2 and 1: 5 gives "r-x",
// 6 gives "rw-". The empty string in front makes each "+" join text; without it the characters
// would be added as numbers.
AnsiString Triple(int digit) {
    return AnsiString() + ((digit & 4) ? 'r' : '-') + ((digit & 2) ? 'w' : '-') + ((digit & 1) ? 'x' : '-');
}

// Date values count days, so the seconds since 1970 are divided by 86400 (43200 seconds are half a
// day) and added to the day of 1970-01-01 before the change to local time.
foundation::DateTime Now() {
    return foundation::UniversalToLocal(foundation::EncodeDateTime({1970, 1, 1}) +
                                        static_cast<double>(std::time(nullptr)) / 86400.0);
}

} // namespace

int TVorOfflineServer::IndexOf(const AnsiString& folder) const {
    const AnsiString f = Folder(folder);
    for (size_t i = 0; i < folders_.size(); ++i)
        if (folders_[i].first == f) return static_cast<int>(i);
    return -1;
}

// The listing stays owned by this store. The pointer survives the adding of other folders, but
// ends when its own folder is removed or received again.
TVorListItems* TVorOfflineServer::GetListing(const AnsiString& folder) const {
    const int i = IndexOf(folder);
    return i < 0 ? nullptr : folders_[static_cast<size_t>(i)].second.get();
}

std::vector<AnsiString> TVorOfflineServer::FolderNames() const {
    std::vector<AnsiString> out;
    for (const auto& f : folders_) out.push_back(f.first);
    return out;
}

// Setting Modified matters: the next save then finds no folders and deletes the cache file.
void TVorOfflineServer::Clear() {
    folders_.clear();
    Modified = true;
}

// Leaves Modified alone, so callers that change the stored content this way set it themselves.
void TVorOfflineServer::RemoveFolder(const AnsiString& folder) {
    const int i = IndexOf(folder);
    if (i >= 0) folders_.erase(folders_.begin() + i);
}

// Moves a folder's own listing and those below it to a new beginning: from "/old/" to "/new/",
// "/old/img/" becomes "/new/img/". The match is a plain text prefix, so both arguments must come
// normalised.
void TVorOfflineServer::ReplaceFolderBeginnings(const AnsiString& oldFolder, const AnsiString& newFolder) {
    for (auto& f : folders_)
        if (f.first.compare(0, oldFolder.size(), oldFolder) == 0) f.first = newFolder + f.first.substr(oldFolder.size());
}

void TVorOfflineServer::LoadServerCache(const AnsiString& fileName, const AnsiString& host) {
    folders_.clear();
    struct stat st {};
    // The size is checked before anything is read, and a file of exactly the limit is still
    // accepted. A larger one is deleted and the store stays empty, to be filled again by new
    // listings.
    if (::stat(NativePath(fileName).c_str(), &st) == 0 && st.st_size > kMaxFileSize) {
        if (OnInformation)
            OnInformation(FormatOne(
                FormatOne(foundation::SelectPluralForm(
                              kMaxFileSize,
                              Txt("Rozmiar pliku tymczasowego zawartości serwera FTP o nazwie \"%s\" przekroczył "
                                  "dopuszczalny rozmiar %d bajt. Ze względu na optymalizację działania programu, plik "
                                  "został usunięty. Zostanie on utworzony na nowo po połączeniu z serwerem."),
                              Txt("Rozmiar pliku tymczasowego zawartości serwera FTP o nazwie \"%s\" przekroczył "
                                  "dopuszczalny rozmiar %d bajty. Ze względu na optymalizację działania programu, plik "
                                  "został usunięty. Zostanie on utworzony na nowo po połączeniu z serwerem."),
                              Txt("Rozmiar pliku tymczasowego zawartości serwera FTP o nazwie \"%s\" przekroczył "
                                  "dopuszczalny rozmiar %d bajtów. Ze względu na optymalizację działania programu, plik "
                                  "został usunięty. Zostanie on utworzony na nowo po połączeniu z serwerem.")),
                          host),
                std::to_string(kMaxFileSize)));
        std::error_code ec;
        std::filesystem::remove(NativePath(fileName), ec);
        return;
    }
    try {
        const std::string text = foundation::ReadWholeFile(fileName);
        TVorListItems* current = nullptr;
        size_t start = 0;
        while (start < text.size()) {
            // The last line may lack its line break. Lines are cut at "\n" alone, although the
            // writer ends them with "\r\n"; the rest is left to Trim.
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string line = Trim(text.substr(start, end - start));
            start = end + 1;
            if (line.empty()) continue;
            // Outside a section a ";" line is a comment; inside one it may be an entry that
            // older versions wrote without quotes, read when it has an entry's fields.
            if (line[0] == ';' && !current) continue;
            // A saved entry ends in 0 or 1, its lock flag, so a file whose name begins with "[" is
            // not taken for a section header.
            if (line.front() == '[' && line.back() == ']') {
                const std::string name = Trim(line.substr(1, line.size() - 2));
                current = nullptr;
                // With no current section, the entries after a nameless header are skipped until
                // the next usable one.
                if (name.empty()) continue;
                // Sections differing only in letter case merge.
                for (auto& f : folders_)
                    if (EqualsNoCase(f.first, name)) current = f.second.get();
                if (!current) {
                    folders_.emplace_back(name, std::make_unique<TVorListItems>());
                    current = folders_.back().second.get();
                }
                continue;
            }
            if (!current) continue;
            const std::vector<std::string> f = SplitFields(line);
            // The writer produces eleven fields; a shorter line is dropped and further fields are
            // ignored.
            if (f.size() < 11) continue;
            char* stop = nullptr;
            const long fileFlag = std::strtol(f[8].c_str(), &stop, 10);
            // The flag must be a whole number, or the entry could not be told as file or folder
            // and is dropped. The empty field needs its own test, because strtol then also stops
            // at the terminating zero.
            if (f[8].empty() || *stop) continue;
            TVorListItem item;
            item.Name = f[0];
            item.Created = std::strtod(f[1].c_str(), nullptr);
            item.Modified = std::strtod(f[2].c_str(), nullptr);
            item.Size = std::strtoll(f[3].c_str(), &stop, 10);
            // An unreadable size costs just the size, not the entry: "12k" is stored as 0.
            if (f[3].empty() || *stop) item.Size = 0;
            item.OwnerRights = f[4];
            item.GroupRights = f[5];
            item.OtherRights = f[6];
            item.LinkTarget = f[7];
            item.Kind = fileFlag ? kKindFile : kKindFolder;
            item.Incomplete = f[9] == "1";
            item.Locked = f[10] == "1";
            current->Add(std::move(item));
        }
    } catch (...) {
        // Whatever was read before the failure is discarded too, and Clear marks the store
        // modified, so the next save removes the unreadable file.
        Clear();
    }
}

// Writes one section per folder in the form LoadServerCache reads. An empty store is expressed by
// having no file at all.
void TVorOfflineServer::SaveServerCache(const AnsiString& fileName) const {
    const std::filesystem::path native(NativePath(fileName));
    std::error_code ec;
    if (folders_.empty()) {
        std::filesystem::remove(native, ec);
        return;
    }
    if (!std::filesystem::is_directory(native.parent_path(), ec)) return;  // the cache never makes its folder
    std::string text;
    for (size_t i = 0; i < folders_.size(); ++i) {
        if (i) text += "\r\n";
        text += "[" + folders_[i].first + "]\r\n";
        const TVorListItems& items = *folders_[i].second;
        for (int n = 0; n < items.Count(); ++n) {
            const TVorListItem& e = *items.GetItem(n);
            // The order must match the indexes 0 to 10 in LoadServerCache. A plain file reads like
            // index.html,0,45000.5,120,rw-,r--,r--,,1,0,0: the empty field is the link target,
            // then come the file, incomplete and locked flags.
            text += Field(e.Name) + "," + Number(e.Created) + "," + Number(e.Modified) + "," + std::to_string(e.Size) +
                    "," + Field(e.OwnerRights) + "," + Field(e.GroupRights) + "," + Field(e.OtherRights) + "," +
                    Field(e.LinkTarget) + "," + (e.Kind == kKindFolder ? "0" : "1") + "," +
                    (e.Incomplete ? "1" : "0") + "," + (e.Locked ? "1" : "0") + "\r\n";
        }
    }
    try {
        foundation::WriteWholeFile(text, fileName);
    } catch (const foundation::Error&) {
        // After a failed write the file is removed, so that a partial one is not loaded later as a
        // full listing.
        std::filesystem::remove(native, ec);
    }
}

// The new listing replaces the old one as a whole. It is cloned because the caller's list is
// passed by reference and remains the caller's.
void TVorOfflineServer::ListingReceived(int, const AnsiString&, const TVorListItems& items, const AnsiString& folder,
                                        const AnsiString&, int) {
    RemoveFolder(folder);
    folders_.emplace_back(Folder(folder), items.Clone());
    Modified = true;
}

// A folder that could not be listed loses its stored listing, since that may no longer be true. If
// none was stored, nothing changes and no save is caused.
void TVorOfflineServer::ListingFailed(int, const AnsiString&, const AnsiString& folder, const AnsiString&, int) {
    if (IndexOf(folder) < 0) return;
    RemoveFolder(folder);
    Modified = true;
}

// Updates the entry in its parent's listing, or adds it. When the parent was never listed nothing
// is recorded, as a listing holding one entry would pass for the complete folder.
void TVorOfflineServer::ItemWritten(int, const AnsiString&, bool complete, std::int64_t size, bool isFolder,
                                    const AnsiString& path, const AnsiString&, int) {
    AnsiString folder, name;
    Split(path, folder, name);
    TVorListItems* list = GetListing(folder);
    if (!list) return;
    TVorListItem item;
    item.Name = name;
    item.Modified = Now();
    // An incomplete transfer gets -1 because its real size is unknown; a complete folder gets 0.
    // The rights below are unknown as well and show "?".
    item.Size = !complete ? -1 : isFolder ? 0 : size;
    item.OwnerRights = item.GroupRights = item.OtherRights = "?";
    item.Kind = isFolder ? kKindFolder : kKindFile;
    item.Incomplete = !isFolder && !complete;
    const int at = list->IndexOfName(name);
    if (at >= 0) {
        // The notice says nothing about locks, so the old entry's lock is carried into the new one
        // before it is overwritten.
        item.Locked = list->GetItem(at)->Locked;
        list->GetItem(at)->Assign(item);
    } else {
        list->Add(item);
    }
    Modified = true;
}

void TVorOfflineServer::ItemDeleted(int, const AnsiString&, bool, const AnsiString& path, const AnsiString&, int) {
    AnsiString folder, name;
    Split(path, folder, name);
    TVorListItems* list = GetListing(folder);
    if (!list) return;
    const int at = list->IndexOfName(name);
    if (at < 0) return;
    // Read before the deletion, after which the entry is gone. Its kind decides whether stored
    // listings have to go too.
    const bool wasFolder = list->GetItem(at)->IsFolder();
    list->Delete(at);
    if (wasFolder) {
        // Removes the deleted folder's own listing and those below it, which would otherwise still
        // be found for paths that no longer exist.
        const AnsiString prefix = Folder(folder + name);
        std::erase_if(folders_, [&](const auto& f) { return f.first.compare(0, prefix.size(), prefix) == 0; });
    }
    Modified = true;
}

void TVorOfflineServer::ItemRenamed(int, const AnsiString&, const AnsiString& newPath, const AnsiString& oldPath,
                                    const AnsiString&, int) {
    // The root cannot be renamed or replaced: as a prefix "/" matches every stored folder, and the
    // replacement at the end would rewrite them all.
    if (Folder(oldPath) == "/" || Folder(newPath) == "/") return;
    AnsiString oldFolder, oldName, newFolder, newName;
    Split(oldPath, oldFolder, oldName);
    Split(newPath, newFolder, newName);
    TVorListItems* oldList = GetListing(oldFolder);
    if (!oldList) return;
    const int at = oldList->IndexOfName(oldName);
    if (oldFolder == newFolder) {
        if (at >= 0) oldList->GetItem(at)->Name = newName;
    } else {
        TVorListItems* newList = GetListing(newFolder);
        if (!newList || at < 0) return;
        // A copy, because deleting the entry from the old list ends the pointer to it. An entry of
        // the same name in the target folder is replaced, so the name does not appear twice.
        TVorListItem moved = *oldList->GetItem(at);
        moved.Name = newName;
        oldList->Delete(at);
        const int there = newList->IndexOfName(newName);
        if (there >= 0) newList->Delete(there);
        newList->Add(moved);
    }
    // When a folder was renamed, its listing and those below it follow to the new path.
    ReplaceFolderBeginnings(Folder(oldPath), Folder(newPath));
    Modified = true;
}

void TVorOfflineServer::ModeChanged(int, const AnsiString&, const AnsiString& mode, const AnsiString& path,
                                    const AnsiString&, int) {
    // Anything but three digits is ignored, since each digit becomes one group of rights: "755"
    // gives "rwx", "r-x" and "r-x".
    if (mode.size() != 3 || mode.find_first_not_of("0123456789") != AnsiString::npos) return;
    AnsiString folder, name;
    Split(path, folder, name);
    TVorListItems* list = GetListing(folder);
    const int at = list ? list->IndexOfName(name) : -1;
    if (at < 0) return;
    TVorListItem& e = *list->GetItem(at);
    e.OwnerRights = Triple(mode[0] - '0');
    e.GroupRights = Triple(mode[1] - '0');
    e.OtherRights = Triple(mode[2] - '0');
    Modified = true;
}

void TVorOfflineServer::ItemLocked(int, const AnsiString&, bool recursive, const AnsiString& path, const AnsiString&,
                                   int) {
    AnsiString folder, name;
    Split(path, folder, name);
    TVorListItems* list = GetListing(folder);
    if (!list) return;
    const int at = list->IndexOfName(name);
    if (at >= 0) list->GetItem(at)->Locked = true;
    // A recursive lock also marks the entries of every stored folder at or below the path; folders
    // without a stored listing are not touched.
    if (recursive) {
        const AnsiString prefix = Folder(path);
        for (auto& f : folders_)
            if (f.first.compare(0, prefix.size(), prefix) == 0)
                for (int i = 0; i < f.second->Count(); ++i) f.second->GetItem(i)->Locked = true;
    }
    Modified = true;
}

// Unlike the lock notice this one carries no recursive flag, so the marks on the entry and on
// everything stored below it are cleared together.
void TVorOfflineServer::ItemUnlocked(int, const AnsiString&, const AnsiString& path, const AnsiString&, int) {
    AnsiString folder, name;
    Split(path, folder, name);
    TVorListItems* list = GetListing(folder);
    if (!list) return;
    const int at = list->IndexOfName(name);
    if (at >= 0) list->GetItem(at)->Locked = false;
    const AnsiString prefix = Folder(path);
    for (auto& f : folders_)
        if (f.first.compare(0, prefix.size(), prefix) == 0)
            for (int i = 0; i < f.second->Count(); ++i) f.second->GetItem(i)->Locked = false;
    Modified = true;
}

// Changes are gathered in memory and written every ten seconds if there are any. The timer needs a
// running Qt event loop in its thread; the callback may hold "this" because the timer is owned by
// this object and goes with it.
TVorOffline::TVorOffline() : timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(10000);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { SaveModified(); });
    timer_->start();
}

// Changes made since the last tick are written here, while the store still exists.
TVorOffline::~TVorOffline() {
    timer_->stop();
    SaveModified();
}

// Names one server account: kind, host, port and user, as in "ftp_host_21_user". Host and user are
// lowered, so spellings that differ in letter case share one cache. A kind other than the first
// two counts as FTP.
AnsiString TVorOffline::ServerKey(int kind, const AnsiString& host, int port, const AnsiString& user) {
    auto lower = [](const AnsiString& t) { return platform::QStringToAnsi(platform::AnsiToQString(t).toLower()); };
    const char* word = kind == kServerDav ? "http" : kind == kServerSftp ? "sftp" : "ftp";
    return std::string(word) + "_" + lower(host) + "_" + std::to_string(port) + "_" + lower(user);
}

AnsiString TVorOffline::CacheFileName(const AnsiString& key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    AnsiString name;
    for (unsigned char c : key) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.') {
            name += static_cast<char>(c);
        } else {
            // Other bytes become "%" and two hex digits, a blank "%20" and a slash "%2F", so the
            // key stays a single file name. "%" itself is escaped too, which keeps different keys
            // from meeting in one name.
            name += '%';
            name += kHex[c >> 4];
            name += kHex[c & 15];
        }
    }
    AnsiString folder = foundation::UserDataFolder.empty() ? foundation::DefaultUserDataFolderPath()
                                                           : foundation::UserDataFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "Settings/NetCache/" + name + ".ftp";
}

void TVorOffline::DropLoaded() {
    store_.reset();
    key_.clear();
}

// Holds one server at a time: asking for another destroys the current store, and with it the
// references and listings handed out before. A server without a cache file gets an empty store.
TVorOfflineServer& TVorOffline::GetServerCache(int kind, const AnsiString& host, int port, const AnsiString& user) {
    const AnsiString key = ServerKey(kind, host, port, user);
    if (store_ && EqualsNoCase(key_, key)) return *store_;
    store_ = std::make_unique<TVorOfflineServer>();
    key_ = key;
    const AnsiString file = CacheFileName(key);
    std::error_code ec;
    if (std::filesystem::exists(NativePath(file), ec)) store_->LoadServerCache(file, host);
    return *store_;
}

// Answers null for a server with neither a loaded store nor a file, instead of creating one. The
// store of another server is dropped even then, so earlier listing pointers end here.
TVorOfflineServer* TVorOffline::GetStoredServerCache(int kind, const AnsiString& host, int port,
                                                     const AnsiString& user) {
    const AnsiString key = ServerKey(kind, host, port, user);
    if (store_ && EqualsNoCase(key_, key)) return store_.get();
    DropLoaded();
    std::error_code ec;
    if (!std::filesystem::exists(NativePath(CacheFileName(key)), ec)) return nullptr;
    return &GetServerCache(kind, host, port, user);
}

TVorListItems* TVorOffline::GetCachedListing(int kind, const AnsiString& host, int port, const AnsiString& user,
                                             const AnsiString& folder) {
    TVorOfflineServer* store = GetStoredServerCache(kind, host, port, user);
    return store ? store->GetListing(folder) : nullptr;
}

// Loads the server's store if needed, because saving works on the loaded one; saving it empty
// deletes the file.
void TVorOffline::ClearServerCache(int kind, const AnsiString& host, int port, const AnsiString& user) {
    GetServerCache(kind, host, port, user).Clear();
    SaveModified();
}

void TVorOffline::ClearAllCaches() {
    if (store_) store_->Clear();
    SaveModified();
    // The key "x" is a dummy; just the folder part of the resulting path is used.
    const std::filesystem::path folder =
        std::filesystem::path(NativePath(CacheFileName("x"))).parent_path();
    std::error_code ec;
    // A missing folder sets ec and ends the loop at once. Each file has its own error code, so one
    // that cannot be removed does not stop the others; subfolders are left alone.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (it->is_regular_file(fileError)) std::filesystem::remove(it->path(), fileError);
    }
}

bool TVorOffline::RenameServerCache(int kind, const AnsiString& oldHost, int oldPort, const AnsiString& oldUser,
                                    const AnsiString& newHost, int newPort, const AnsiString& newUser) {
    const AnsiString from = CacheFileName(ServerKey(kind, oldHost, oldPort, oldUser));
    const AnsiString to = CacheFileName(ServerKey(kind, newHost, newPort, newUser));
    if (from == to) return true;
    std::error_code ec;
    // An existing cache under the new name is not overwritten: the call answers false, as it does
    // when there is no file to rename.
    if (!std::filesystem::exists(NativePath(from), ec) || std::filesystem::exists(NativePath(to), ec) || ec) return false;
    std::filesystem::rename(NativePath(from), NativePath(to), ec);
    return !ec;
}

void TVorOffline::SaveModified() {
    if (RemoteCommandRunning) return;  // written only between commands
    // The Modified flag spares the file a rewrite on every timer tick when nothing has changed.
    if (store_ && store_->Modified) {
        store_->SaveServerCache(CacheFileName(key_));
        store_->Modified = false;
    }
}

} // namespace remote
