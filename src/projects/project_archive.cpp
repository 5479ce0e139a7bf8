/*
 * Packs a project's files and a generated projinfo.ini into a ZIP file and unpacks such a file as
 * a new project. The archiver queues entries in libzip and nothing is written until zip_close. The
 * dearchiver reads projinfo.ini first, checks the entries, extracts them, then loads the settings
 * and moves their paths to the new root. Both directions pass project settings through a scratch
 * section of the settings store, which they erase before and after use. Server definitions travel
 * through the process-wide hooks, which have to be set before either run.
 */
#include "projects/project_archive.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <climits>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <optional>
#include <sstream>

#include "foundation/escaping.h"
#include "foundation/file_io.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"
#include "projects/project_paths.h"

namespace projects {

namespace fs = std::filesystem;

namespace {

AnsiString ProjectArchiveT(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

// Holds the one set of hooks that ProjectInfo and Restore share. Both test a hook before calling
// it, so until SetArchiveServerHooks has run, archives carry no server sections and a restore
// skips those it finds.
TArchiveServerHooks& ServerHooks() {
    static TArchiveServerHooks hooks;
    return hooks;
}

constexpr const char* kInfoEntry = "projinfo.ini";
// Parent section for the temporary copy of a project's settings. It lets SaveProjectValues and
// LoadProjectValues do the conversion, so the archive carries the same keys as the store.
constexpr const char* kScratch = "ProjectArchiveScratch";

AnsiString ProjectArchiveLower(AnsiString text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool EndsWith(const AnsiString& text, const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

struct ZipCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// "name=value" lines of a section and its two lists, as the store writes them.
void AppendSection(std::string& ini, const std::string& section, const std::string& title) {
    const std::vector<AnsiString> lines = foundation::SettingSectionValues(section);
    // An empty section leaves no header behind. Line breaks inside a value are encoded below
    // because ParseIni reads one entry per line.
    if (lines.empty()) return;
    ini += "[" + title + "]\r\n";
    for (const AnsiString& line : lines) ini += foundation::EncodeCrLf(line) + "\r\n";
    ini += "\r\n";
}

void EraseScratch(const std::string& section) {
    foundation::EraseSettingSection(section + "\\MappingInfo");
    foundation::EraseSettingSection(section + "\\PublishinInfo");
    foundation::EraseSettingSection(section);
}

using TIni = std::vector<std::pair<AnsiString, std::vector<std::pair<AnsiString, AnsiString>>>>;

TIni ParseIni(const std::string& text) {
    // Keeps sections and keys in file order, duplicates included, and returns the values as
    // written, without decoding them. Lines that stand before the first section header have no
    // place to go and are dropped.
    TIni ini;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        // A lone "[" fails this test because its first and last character are the same, so the
        // size is at least 2 here and the subtraction cannot wrap around.
        if (line.front() == '[' && line.back() == ']') {
            ini.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        // Splits at the first "=", so "Key=a=b" gives the key "Key" and the value "a=b".
        const size_t eq = line.find('=');
        if (eq == std::string::npos || ini.empty()) continue;
        ini.back().second.push_back({line.substr(0, eq), line.substr(eq + 1)});
    }
    return ini;
}

AnsiString IniValue(const TIni& ini, const AnsiString& section, const AnsiString& key) {
    // Ignores the case of both names and returns the first match. If a section appears twice, the
    // search goes on into the second one when the first lacks the key. A missing key and an empty
    // value both give an empty text.
    for (const auto& [name, values] : ini)
        if (ProjectArchiveLower(name) == ProjectArchiveLower(section))
            for (const auto& [k, v] : values)
                if (ProjectArchiveLower(k) == ProjectArchiveLower(key)) return v;
    return "";
}

// Days since 30 December 1899 with the time of day as the fraction, local time.
double NowAsDays() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // timegm reads the local clock fields as if they were UTC, which keeps the local time of day
    // in the result. Local noon on 2 January 1970 gives 129600 seconds, that is 1.5 days, and so
    // 25570.5.
    const std::time_t localAsUtc = timegm(&local);
    return 25569.0 + static_cast<double>(localAsUtc) / 86400.0;
}

// An entry name that stays inside the target folder: relative, no "..", no backslash, no drive.
bool SafeEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    std::istringstream parts(name);
    std::string part;
    // Compares whole parts, so "a/../b.txt" is refused while "a..b/c.txt" passes.
    while (std::getline(parts, part, '/'))
        if (part == "..") return false;
    return true;
}

bool IsLinkEntry(zip_t* za, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &system, &attributes) != 0) return false;
    // For entries made on Unix the upper 16 bits of the attributes hold the file mode. A link with
    // mode 0120777 is stored as 0xA1FF0000; the shift gives 0xA1FF and the mask leaves 0xA000,
    // which is S_IFLNK.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

bool ReadEntry(zip_t* za, zip_int64_t index, std::string& data) {
    zip_file_t* file = zip_fopen_index(za, static_cast<zip_uint64_t>(index), 0);
    if (!file) return false;
    data.clear();
    char buffer[65536];
    zip_int64_t n;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) data.append(buffer, static_cast<size_t>(n));
    zip_fclose(file);
    // zip_fread gives 0 at the end of the entry and a negative number on an error. After a failure
    // data may hold the part read so far, which is why OpenInfo clears it.
    return n == 0;
}

// Copies an entry to a new file beside `target` in pieces (an entry may be far larger
// than memory) and links it into place without replacing anything standing there, through
// the shared writer of new files (made, written and linked through one descriptor).
// Returns an empty text or the reason it failed.
AnsiString ExtractEntry(zip_t* za, zip_int64_t index, const fs::path& target) {
    zip_file_t* file = zip_fopen_index(za, static_cast<zip_uint64_t>(index), 0);
    if (!file) return ProjectArchiveT("Błąd podczas próby rozpakowania archiwum!");
    // Shared by two places, since EEXIST can come up both when the writer is made and when it
    // commits.
    const auto exists = [&] { return ProjectArchiveT("Plik już istnieje: ") + platform::NativeToAnsiPath(target.string()); };
    std::unique_ptr<foundation::NewFileWriter> out;
    try {
        out = std::make_unique<foundation::NewFileWriter>(target, 0666);
    } catch (const std::system_error& e) {
        zip_fclose(file);
        return e.code().value() == EEXIST ? exists() : ProjectArchiveT("Błąd podczas próby otwarcia pliku!");
    }
    std::vector<char> buffer(1 << 16);
    // Declared outside the try block because its last value decides the outcome after the loop: 0
    // for a complete entry, negative for a read error. The entry handle is a plain pointer, so
    // each way out after the opening has to close it once.
    zip_int64_t n;
    try {
        while ((n = zip_fread(file, buffer.data(), buffer.size())) > 0)
            out->Write(std::string_view(buffer.data(), static_cast<size_t>(n)));
    } catch (const std::system_error&) {
        zip_fclose(file);
        return ProjectArchiveT("Błąd podczas próby zapisu pliku!");
    }
    zip_fclose(file);
    // Has to stand before Commit, so that an entry which broke off while being read is not put in
    // place under its final name.
    if (n < 0) return ProjectArchiveT("Błąd podczas próby rozpakowania archiwum!");
    try {
        // Never over a file already there, even one that appeared since the check.
        out->Commit();
    } catch (const std::system_error& e) {
        return e.code().value() == EEXIST ? exists() : ProjectArchiveT("Błąd podczas próby zapisu pliku!");
    }
    return {};
}

// A path of the archived project read for its new place: one below the old root moves
// below the new one; a relative one stays as written. nullopt when it leaves the project
// (an absolute path elsewhere, or ".." above the root). URLs stay as they are.
std::optional<AnsiString> Rebased(const AnsiString& path, const AnsiString& oldRoot, const AnsiString& newRoot) {
    // Passing an empty path through keeps unset settings out of RefusedPaths.
    if (path.empty() || path.find("://") != AnsiString::npos) return path;
    AnsiString p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    AnsiString old = oldRoot;
    std::replace(old.begin(), old.end(), '\\', '/');
    while (!old.empty() && old.back() == '/') old.pop_back();
    AnsiString rest;
    bool absolute = false;
    if (!p.empty() && p.front() == '/') {
        // The added "/" keeps sibling folders apart: with the old root "/home/a/site", the path
        // "/home/a/site2/x" is refused although it begins with the same text.
        if (p != old && p.rfind(old + "/", 0) != 0) return std::nullopt;
        rest = p.substr(old.size());
        absolute = true;
    } else {
        rest = p;
    }
    // The leading slash goes first because normalising "/../x" would give "/x" and hide the step
    // upwards, while "../x" keeps it. Steps that stay inside are accepted: "a/../b" becomes "b",
    // but "a/../../b" becomes "../b" and is refused.
    const fs::path normal = fs::path(rest).relative_path().lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") return std::nullopt;
    if (!absolute) return path;
    AnsiString root = newRoot;
    while (!root.empty() && root.back() == '/') root.pop_back();
    // From "/home/a/site" to "/srv/new/", the path "/home/a/site/img/x.png" leaves "/img/x.png"
    // and becomes "/srv/new/img/x.png". The old root itself leaves nothing, and the result is
    // "/srv/new/".
    return root + "/" + rest.substr(rest.find_first_not_of('/') == AnsiString::npos ? rest.size() : rest.find_first_not_of('/'));
}

// A publishing entry's local folder is written below the root ("/sub"); one written as
// a full path below the old root takes that form.
std::optional<AnsiString> RebasedLocalFolder(const AnsiString& folder, const AnsiString& oldRoot) {
    AnsiString f = folder;
    std::replace(f.begin(), f.end(), '\\', '/');
    AnsiString old = oldRoot;
    while (!old.empty() && old.back() == '/') old.pop_back();
    // With the old root "/home/a/site", "/home/a/site/sub" turns into "/sub" and the root itself
    // into an empty text, which becomes "/" below. Unlike in Rebased, another path with a leading
    // slash is not refused, because here the slash stands for the project's root.
    if (!old.empty() && (f == old || f.rfind(old + "/", 0) == 0)) f = f.substr(old.size());
    const fs::path normal = fs::path(f).relative_path().lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") return std::nullopt;
    if (f.empty() || f.front() != '/') f.insert(f.begin(), '/');
    return f == folder ? folder : f;
}

// True when a folder on the way from base to the target is a link: writing through it
// could land anywhere.
bool PassesThroughLink(const fs::path& base, const std::string& entry) {
    fs::path at = base;
    std::error_code ec;
    // The last name of the entry is left to the caller, which tests whether anything stands there.
    // A folder entry such as "a/b/" has the parent "a/b", so its folders are all tested. The base
    // folder itself is not.
    const fs::path parent = fs::path(entry).parent_path();
    for (const fs::path& part : parent) {
        at /= part;
        if (fs::is_symlink(fs::symlink_status(at, ec))) return true;
    }
    return false;
}

} // namespace

void SetArchiveServerHooks(TArchiveServerHooks hooks) { ServerHooks() = std::move(hooks); }

AnsiString MakeArchiveName(const AnsiString& projectName, bool underscores, int year, int month, int day, int hour,
                           int minute, int second) {
    const char sep = underscores ? '_' : ' ';
    AnsiString name = projectName;
    std::replace(name.begin(), name.end(), ' ', sep);
    char stamp[64];
    // A stamp with a four-digit year takes 25 characters, well within the buffer.
    std::snprintf(stamp, sizeof stamp, "(%04d-%02d-%02d%c%02d-%02d-%02d).zip", year, month, day, sep, hour, minute, second);
    return name + sep + stamp;
}

AnsiString TProjectArchiver::ProjectInfo(const TProject& project) const {
    const std::string section = std::string(kScratch) + "\\" + project.Name;
    std::string ini;
    // Clears what an interrupted run may have left, since old keys would otherwise mix with those
    // saved next. The section is erased again once its lines are copied.
    EraseScratch(section);
    SaveProjectValues(project, kScratch);
    AppendSection(ini, section, project.Name);
    AppendSection(ini, section + "\\MappingInfo", project.Name + "\\MappingInfo");
    // Restore looks for this section name letter for letter, so the spelling has to stay the same
    // in both places and in EraseScratch.
    AppendSection(ini, section + "\\PublishinInfo", project.Name + "\\PublishinInfo");
    EraseScratch(section);
    char days[64];
    std::snprintf(days, sizeof days, "%.8f", NowAsDays());
    ini += "[ArchiveInformation]\r\nProjectName=" + project.Name + "\r\nAuthor=" + Author + "\r\nDateTime=" + days + "\r\n\r\n";
    std::vector<AnsiString> servers;
    // Collects each server once, ignoring case and keeping the spelling met first, then sorts the
    // names so that the section numbers don't depend on the order of the publishing entries.
    for (const TPublishingInfo& e : project.Publishings)
        if (!e.ServerName.empty() &&
            std::none_of(servers.begin(), servers.end(), [&](const AnsiString& s) { return ProjectArchiveLower(s) == ProjectArchiveLower(e.ServerName); }))
            servers.push_back(e.ServerName);
    std::sort(servers.begin(), servers.end(), [](const AnsiString& a, const AnsiString& b) { return ProjectArchiveLower(a) < ProjectArchiveLower(b); });
    // Without an archive password the hook is told to leave server passwords out, whatever
    // IncludeServerPasswords says.
    const bool withPasswords = IncludeServerPasswords && !Password.empty();
    for (size_t n = 0; n < servers.size(); ++n) {
        if (!ServerHooks().serverValues) break;
        const TServerValues values = ServerHooks().serverValues(servers[n], withPasswords);
        // A server without values still uses up its number, so the sections may run 0, 2, 3.
        // Restore looks only at the section prefix and accepts such gaps.
        if (values.empty()) continue;
        ini += "[RelatedServerNo" + std::to_string(n) + "]\r\n";
        for (const auto& [key, value] : values) ini += key + "=" + foundation::EncodeCrLf(value) + "\r\n";
        ini += "\r\n";
    }
    return ini;
}

bool TProjectArchiver::Execute(const TProjects& list) {
    ErrorText.clear();
    const TProject* project = list.FindProject(ProjectName);
    if (!project) {
        ErrorText = ProjectArchiveT("Projekt o nazwie \"") + ProjectName + ProjectArchiveT("\" nie istnieje!");
        return false;
    }
    int error = 0;
    // ZIP_TRUNCATE ignores the content of an existing archive, but libzip leaves the file on disk
    // alone until zip_close. Each early return below discards the queued entries through ZipCloser
    // and so keeps the earlier archive.
    ZipPtr za(zip_open(platform::AnsiToNativePath(ArchiveFile).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!za) {
        ErrorText = ProjectArchiveT("Błąd podczas próby otwarcia archiwum!");
        return false;
    }
    // AES support depends on how libzip was built, so it is checked before the folder is walked.
    if (!Password.empty() && !zip_encryption_method_supported(ZIP_EM_AES_256, 1)) {
        ErrorText = ProjectArchiveT("Błąd podczas dodawania plików do archiwum!");
        return false;
    }
    const fs::path root(platform::AnsiToNativePath(project->RootDir));
    const zip_int32_t method = StoreOnly ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    // Maps the levels 1, 2, 3 and 4 to the deflate levels 1, 3, 6 and 9. Values out of range go to
    // the nearest end: 7 is clamped to 4 and gives 9, while 0 matches none of the tests and gives
    // 1.
    const zip_uint32_t level = StoreOnly ? 0 : static_cast<zip_uint32_t>(std::clamp(CompressionLevel, 1, 4) == 4 ? 9
                                                                              : CompressionLevel == 3 ? 6
                                                                              : CompressionLevel == 2 ? 3 : 1);
    // On success the archive takes over the source; if zip_file_add fails, the source still
    // belongs to the caller and is freed here. Overwriting lets the generated projinfo.ini, added
    // last, replace a project file of that name in the root.
    auto add = [&](zip_source_t* source, const std::string& name) {
        const zip_int64_t index = zip_file_add(za.get(), name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        zip_set_file_compression(za.get(), static_cast<zip_uint64_t>(index), method, level);
        if (!Password.empty() &&
            zip_file_set_encryption(za.get(), static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, Password.c_str()) != 0)
            return false;
        return true;
    };
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        // A stop returns false with ErrorText empty, which lets the caller tell it from a failure.
        if (Stop && Stop()) return false;
        // Links are not followed nor stored: the archive holds the project's own files.
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
        // Lowered so that the tests below also match names such as "Index.BAK" or
        // "Bak.index.html". It serves these tests only; the entry keeps the name it has on disk.
        const AnsiString fileName = ProjectArchiveLower(platform::NativeToAnsiPath(it->path().filename().string()));
        if (NoBackups && (fileName.rfind("bak.", 0) == 0 || EndsWith(fileName, ".bak"))) continue;
        if (NoCompanionFiles && EndsWith(fileName, ".add")) continue;
        const AnsiString ansiPath = platform::NativeToAnsiPath(it->path().string());
        if (NoExcludedFolders && IsInExcludedFolder(*project, ansiPath)) continue;
        // Only registers the file, from its start to its end. The content is read during
        // zip_close, so a file that cannot be read is reported there and not at this point.
        zip_source_t* source = zip_source_file(za.get(), it->path().c_str(), 0, -1);
        // Names are stored relative to the root with forward slashes, the form SafeEntryName asks
        // for on restore: "/home/a/site/img/x.png" below "/home/a/site" becomes "img/x.png".
        if (!source || !add(source, it->path().lexically_relative(root).generic_string())) {
            ErrorText = ProjectArchiveT("Błąd podczas dodawania plików do archiwum!");
            return false;
        }
    }
    if (!NoProjectSettings) {
        // libzip keeps a pointer to this text without copying it, so this branch has its own
        // zip_close, inside the scope of info.
        auto info = std::make_shared<std::string>(ProjectInfo(*project));
        // The buffer must live until the archive is written.
        zip_source_t* source = zip_source_buffer(za.get(), info->data(), info->size(), 0);
        if (!source || !add(source, kInfoEntry)) {
            ErrorText = ProjectArchiveT("Błąd podczas dodawania plików do archiwum!");
            return false;
        }
        if (!Comment.empty()) zip_set_archive_comment(za.get(), Comment.c_str(), static_cast<zip_uint16_t>(Comment.size()));
        // zip_close writes a temporary file and renames it over the target.
        if (zip_close(za.get()) != 0) {
            ErrorText = ProjectArchiveT("Błąd podczas próby odczytu pliku! \r\nSprawdź, czy któryś z plików należących do Projektu nie "
                          "jest obecnie otwarty w innym programie.");
            return false;
        }
        // A successful zip_close has already freed the archive, so the pointer is let go to avoid
        // a second release. After a failed one the archive is still open and ZipCloser discards
        // it.
        za.release();
        return true;
    }
    if (!Comment.empty()) zip_set_archive_comment(za.get(), Comment.c_str(), static_cast<zip_uint16_t>(Comment.size()));
    if (zip_close(za.get()) != 0) {
        ErrorText = ProjectArchiveT("Błąd podczas próby odczytu pliku! \r\nSprawdź, czy któryś z plików należących do Projektu nie jest "
                      "obecnie otwarty w innym programie.");
        return false;
    }
    za.release();
    return true;
}

namespace {

// Opens the archive and reads projinfo.ini with the dearchiver's password (asked for once
// when needed). Empty text when there is none or it cannot be read.
bool OpenInfo(TProjectDearchiver& d, ZipPtr& za, std::string& info) {
    int error = 0;
    za.reset(zip_open(platform::AnsiToNativePath(d.ArchiveFile).c_str(), ZIP_RDONLY, &error));
    if (!za) {
        d.ErrorText = ProjectArchiveT("Wystąpił błąd podczas próby otwarcia archiwum!\r\n\r\nSprawdź, czy masz do czynienia z prawidłowym "
                        "plikiem ZIP.");
        return false;
    }
    zip_int64_t index = zip_name_locate(za.get(), kInfoEntry, 0);
    // Without projinfo.ini the last entry decides whether to ask for a password. An empty archive
    // gives -1 here, which the next test skips.
    if (index < 0) index = zip_get_num_entries(za.get(), 0) - 1;
    zip_stat_t st;
    zip_stat_init(&st);
    if (index >= 0 && zip_stat_index(za.get(), static_cast<zip_uint64_t>(index), 0, &st) == 0 &&
        (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE && d.Password.empty() &&
        d.OnNeedPassword)
        d.OnNeedPassword(d, d.Password);
    // Stays set for as long as the archive is open, so ExtractEntry opens encrypted entries
    // without being given the password.
    if (!d.Password.empty()) zip_set_default_password(za.get(), d.Password.c_str());
    d.PasswordFailed = false;
    const zip_int64_t infoIndex = zip_name_locate(za.get(), kInfoEntry, 0);
    if (infoIndex >= 0 && !ReadEntry(za.get(), infoIndex, info)) {
        // Read right after the failure, before another libzip call can change the stored error. It
        // separates a wrong or missing password from a damaged entry.
        const zip_error_t* e = zip_get_error(za.get());
        d.PasswordFailed = zip_error_code_zip(e) == ZIP_ER_WRONGPASSWD || zip_error_code_zip(e) == ZIP_ER_NOPASSWD;
        info.clear();
    }
    // A missing, unreadable or empty projinfo.ini ends here, so an archive without project
    // settings is not restored.
    if (info.empty()) {
        d.ErrorText = d.PasswordFailed
                          ? ProjectArchiveT("Błędne hasło!\r\n\r\nWskazane archiwum ZIP jest zabezpieczone hasłem, ale to, które podałeś, "
                              "jest nieprawidłowe.")
                          : ProjectArchiveT("Plik ten jest poprawnym archiwum ZIP, ale nie został utworzony przy pomocy narzędzia "
                              "\"Archiwizacja projektu\" Vorlan.");
        return false;
    }
    return true;
}

} // namespace

bool TProjectDearchiver::ReadArchiveInfo() {
    ErrorText.clear();
    ZipPtr za;
    std::string info;
    if (!OpenInfo(*this, za, info)) return false;
    const TIni ini = ParseIni(info);
    ProjectName = IniValue(ini, "ArchiveInformation", "ProjectName");
    Author = IniValue(ini, "ArchiveInformation", "Author");
    AnsiString days = IniValue(ini, "ArchiveInformation", "DateTime");
    // The decimal mark follows the locale of the program that wrote the number, so "45356,5" is
    // read as 45356.5. An empty text, or one std::stod cannot read, gives 0.
    std::replace(days.begin(), days.end(), ',', '.');
    try {
        DateTime = days.empty() ? 0 : std::stod(days);
    } catch (const std::exception&) {
        DateTime = 0;
    }
    int length = 0;
    const char* comment = zip_get_archive_comment(za.get(), &length, 0);
    Comment = comment ? AnsiString(comment, static_cast<size_t>(length)) : AnsiString();
    return true;
}

bool TProjectDearchiver::Restore(TProjects& list, const AnsiString& targetFolder, const AnsiString& newName) {
    ErrorText.clear();
    ZipPtr za;
    std::string info;
    if (!OpenInfo(*this, za, info)) return false;
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    // Every entry is checked before anything is written.
    for (zip_int64_t i = 0; i < count; ++i) {
        // The raw name is fetched the same way in all three loops, so the text checked here is the
        // text later used as a path. Null and empty names are refused here, which lets the later
        // loops build a string and call back() without testing.
        const char* name = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name || !SafeEntryName(name) || IsLinkEntry(za.get(), static_cast<zip_uint64_t>(i))) {
            ErrorText = ProjectArchiveT("Archiwum zawiera pozycję, która wychodzi poza folder docelowy: ") + AnsiString(name ? name : "") +
                        ProjectArchiveT(". Przywracanie przerwane.");
            return false;
        }
    }
    const fs::path base(platform::AnsiToNativePath(targetFolder));
    std::error_code ec;
    // Nothing already in the target is replaced: a file standing where an entry goes
    // stops the restore before anything is written.
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::string name = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (name == kInfoEntry) continue;
        const fs::path target = base / fs::path(name);
        if (PassesThroughLink(base, name)) {
            ErrorText = ProjectArchiveT("Archiwum zawiera pozycję, która wychodzi poza folder docelowy: ") + AnsiString(name) +
                        ProjectArchiveT(". Przywracanie przerwane.");
            return false;
        }
        // Folders may already exist in the target; only files are tested for a clash.
        if (name.back() == '/') continue;
        // symlink_status looks at the link itself, so a link whose target is missing still counts
        // as something standing there.
        if (fs::exists(fs::symlink_status(target, ec))) {
            ErrorText = ProjectArchiveT("W folderze docelowym istnieje już plik: ") + platform::NativeToAnsiPath(target.string()) +
                        ProjectArchiveT(". Przywracanie przerwane, żaden plik nie został zastąpiony.");
            return false;
        }
    }
    fs::create_directories(base, ec);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Files extracted before a stop or a failed entry stay in the target folder, so another
        // run into the same folder is refused at the first of them.
        if (Stop && Stop()) return false;
        const std::string name = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (name == kInfoEntry) continue;
        const fs::path target = base / fs::path(name);
        if (name.back() == '/') {
            fs::create_directories(target, ec);
            continue;
        }
        // An error here is not reported by itself; it shows when ExtractEntry cannot make its file
        // in the missing folder.
        fs::create_directories(target.parent_path(), ec);
        if (const AnsiString error = ExtractEntry(za.get(), i, target); !error.empty()) {
            ErrorText = error;
            return false;
        }
    }
    TProject project;
    const TIni ini = ParseIni(info);
    const AnsiString archived = IniValue(ini, "ArchiveInformation", "ProjectName");
    // Without an archived name no settings are loaded, and the project is added with its defaults,
    // the new name and the new root.
    if (!archived.empty()) {
        const std::string scratch = std::string(kScratch) + "\\" + archived;
        EraseScratch(scratch);
        for (const auto& [section, values] : ini) {
            std::string into;
            // Section names are compared exactly here, while IniValue ignores case. Sections other
            // than the project's three are not copied to the store.
            if (section == archived) into = scratch;
            else if (section == archived + "\\MappingInfo") into = scratch + "\\MappingInfo";
            else if (section == archived + "\\PublishinInfo") into = scratch + "\\PublishinInfo";
            else continue;
            for (const auto& [key, value] : values) foundation::WriteSettingString(into, key, value);
        }
        project.Name = archived;
        LoadProjectValues(project, kScratch, archived);
        EraseScratch(scratch);
    }
    for (const auto& [section, values] : ini) {
        // Runs after the settings are loaded, because the loop below renames servers in the
        // project's publishing entries. The hook may return another name than the archived one;
        // entries that used the old name then follow it.
        if (section.rfind("RelatedServerNo", 0) != 0 || !ServerHooks().restoreServer) continue;
        TServerValues server;
        for (const auto& [key, value] : values) server[key] = foundation::DecodeCrLf(value);
        const AnsiString original = server["FriendlyName"];
        const AnsiString used = ServerHooks().restoreServer(server);
        if (!used.empty() && used != original)
            for (TPublishingInfo& e : project.Publishings)
                if (e.ServerName == original) e.ServerName = used;
    }
    AnsiString root = targetFolder;
    if (!root.empty() && root.back() != '/') root += '/';
    // Paths of the project follow it to its new place; one that would point outside it
    // (a hostile archive aiming publishing at any folder) is dropped and reported.
    RefusedPaths.clear();
    // Copied before RootDir is overwritten further down, since the lambdas below measure each path
    // against the old root.
    const AnsiString oldRoot = project.RootDir;
    UnusableRootDir.clear();
    // Judged by the text: the system may stop at a missing folder before it meets the long name.
    for (const fs::path& part : fs::path(platform::AnsiToNativePath(oldRoot)))
        if (part.native().size() > NAME_MAX) UnusableRootDir = oldRoot;
    auto single = [&](AnsiString& value) {
        const std::optional<AnsiString> moved = Rebased(value, oldRoot, root);
        if (!moved) RefusedPaths.push_back(value);
        // A refused single path becomes empty, while a refused list entry is removed and the
        // others keep their order.
        value = moved.value_or(AnsiString());
    };
    auto several = [&](std::vector<AnsiString>& values) {
        std::vector<AnsiString> kept;
        for (const AnsiString& value : values) {
            if (const std::optional<AnsiString> moved = Rebased(value, oldRoot, root)) kept.push_back(*moved);
            else RefusedPaths.push_back(value);
        }
        values = std::move(kept);
    };
    for (AnsiString* value : {&project.StartDir, &project.RootFile, &project.PreviewDoc, &project.HHPFileName,
                              &project.OpenedFiles_ActiveFile, &project.ProjectArchivePath})
        single(*value);
    for (std::vector<AnsiString>* values : {&project.ExcludedFolders, &project.OftenUsedFiles, &project.OpenedFiles,
                                            &project.VirtualIncludesJs, &project.VirtualIncludesPhp,
                                            &project.VirtualIncludesCss})
        several(*values);
    std::vector<TPublishingInfo> publishings;
    for (TPublishingInfo& e : project.Publishings) {
        // A refused local folder removes the whole publishing entry, server name included, not
        // just the folder.
        if (const std::optional<AnsiString> folder = RebasedLocalFolder(e.LocalFolder, oldRoot)) {
            e.LocalFolder = *folder;
            publishings.push_back(e);
        } else {
            RefusedPaths.push_back(e.LocalFolder);
        }
    }
    project.Publishings = std::move(publishings);
    project.Name = newName;
    project.RootDir = root;
    // The callback holds its own copy of root because it outlives this call. Loading comes after
    // the extraction, when the project's files are already in the new folder.
    project.TodoItems = std::make_shared<TProjectTodoItems>([root] { return root; });
    project.TodoItems->LoadProjectTodoFile();
    // Comes last, so the list receives the project only once its files and paths are in place. If
    // it is refused, the extracted files remain.
    if (!list.AddProject(project)) {
        ErrorText = ProjectArchiveT("Próba dodania projektu do listy projektów nie powiodła się!");
        return false;
    }
    return true;
}

} // namespace projects
