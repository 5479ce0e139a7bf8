// Folder walks and file searches.
#include "foundation/folder_walk.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <new>
#include <unordered_set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QChar>

#include "foundation/file_io.h"
#include "foundation/files.h"
#include "platform/ansi_text.h"

namespace fs = std::filesystem;

namespace foundation {

namespace {

// ---- masks ----------------------------------------------------------------------------

char32_t Fold(char32_t c) {
    // ASCII is folded here without a call into Qt: 'A' (65) becomes 'a' (97). Masks and file names
    // both go through this function, so WildMatch can compare code points with a plain "==".
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

// Appends the folded code points of UTF-16 text (pairs joined, lone surrogates kept).
void AppendFolded(std::u16string_view text, std::u32string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joining the pair first makes a character outside the basic plane count as one "?" in a
        // mask. The bounds test has to come before text[i + 1] is read; a high surrogate at the
        // very end is folded as it stands.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        out += Fold(c);
    }
}

// A native (UTF-8) file name as folded code points; invalid bytes keep their escaped form.
void FoldNativeName(std::string_view name, std::u32string& out) {
    // AppendFolded only appends, so the buffer is emptied here; ListRecursive reuses one buffer
    // for all names of a folder.
    out.clear();
    bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // In an ASCII-only name each byte is already a code point, so the detour through UTF-16 is not
    // needed.
    if (ascii) {
        for (char c : name) out += Fold(static_cast<unsigned char>(c));
        return;
    }
    AppendFolded(platform::Utf8ToUtf16Escaped(name), out);
}

// "*" and "?" over code points; backtracks only to the last star (linear for one star).
bool WildMatch(std::u32string_view name, std::u32string_view mask) {
    // For the name "a.b.c" and the mask "*.c" the star first takes nothing, then "a". The first
    // "." fits, but "b" is not "c", so the match falls back to the star, which grows to "a.b";
    // then ".c" fits and both texts end together.
    std::size_t n = 0, m = 0, starMask = std::u32string_view::npos, starName = 0;
    while (n < name.size()) {
        // The star is tested before the literal comparison because a file name may itself contain
        // "*"; compared as a literal, the mask's star would be used up on that one character.
        if (m < mask.size() && mask[m] == U'*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (starMask != std::u32string_view::npos) {
            // The last star takes one more character and the rest of the mask is tried again from
            // there. Earlier stars need no second try: each one's shortest match leaves the most
            // text for what follows.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == U'*') ++m;
    // With the name used up, only trailing stars may be left of the mask, since they can stand for
    // nothing.
    return m == mask.size();
}

// One Windows mask, compiled once per search.
class FileMask {
public:
    explicit FileMask(std::string_view ansiMask) {
        // References are decoded after CompileMasks has split the list, so a ";" written as a
        // reference arrives here as an ordinary character of the mask.
        AppendFolded(platform::AnsiToUtf16DecodingRefs(ansiMask), mask_);
        std::size_t len = mask_.size();
        if (len >= 2 && mask_[len - 2] == U'.' && mask_[len - 1] == U'*') {
            // "name.*" also finds "name"; so "*.*" finds every name.
            rule_ = Rule::OptionalExtension;
            // "read*.*" gives the stem "read*". The name "readme" fails the full mask for want of
            // a dot and is then found by the stem.
            stem_ = mask_.substr(0, len - 2);
        } else if (len >= 1 && mask_[len - 1] == U'.') {
            rule_ = Rule::NoExtension;
            // "make*." gives the stem "make*", which finds "makefile" but not "make.txt", because
            // Matches first turns away names with a dot.
            stem_ = mask_.substr(0, len - 1);
        }
    }

    bool Matches(std::u32string_view folded) const {
        if (rule_ == Rule::NoExtension)
            return folded.find(U'.') == std::u32string_view::npos && WildMatch(folded, stem_);
        if (WildMatch(folded, mask_)) return true;
        // The dot test keeps the stem from matching too much: for "*b.*" the stem "*b" would
        // accept "x.b", although the full mask asks for a dot after the "b".
        return rule_ == Rule::OptionalExtension && folded.find(U'.') == std::u32string_view::npos &&
               WildMatch(folded, stem_);
    }

private:
    enum class Rule { Plain, OptionalExtension, NoExtension };
    std::u32string mask_;
    std::u32string stem_;
    Rule rule_ = Rule::Plain;
};

// Length of a "&#N;" or "&#xH;" reference starting at `pos`, 0 when there is none.
std::size_t ReferenceLength(const AnsiString& text, std::size_t pos) {
    // `pos` must not lie beyond the end of the text, or compare() throws; CompileMasks passes only
    // valid indexes.
    if (text.compare(pos, 2, "&#") != 0) return 0;
    std::size_t i = pos + 2;
    bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    std::size_t digits = i;
    while (i < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[i]))
                                   : std::isdigit(static_cast<unsigned char>(text[i]))))
        ++i;
    // At least one digit and the closing ";" are required. "&#59;" gives 5 and "&#x3B;" gives 6,
    // both counted with the ";"; "&#;" and "&#59" give 0, so their characters are then treated one
    // by one.
    return (i > digits && i < text.size() && text[i] == ';') ? i + 1 - pos : 0;
}

// Splits at ";", except the ";" that ends a character reference inside a mask.
std::vector<FileMask> CompileMasks(const AnsiString& masks) {
    std::vector<FileMask> result;
    // Adds the piece [from, to) without its outer blanks. In "*.htm; *.css" the second piece runs
    // from 6 to 12; its first non-blank is at 7 and its last at 11, which gives "*.css". When the
    // first non-blank lies at or past `to`, the piece is empty and dropped; after that test `to -
    // 1` cannot wrap below zero.
    auto add = [&](std::size_t from, std::size_t to) {
        std::size_t a = masks.find_first_not_of(' ', from);
        if (a == AnsiString::npos || a >= to) return;
        std::size_t b = masks.find_last_not_of(' ', to - 1);
        result.emplace_back(std::string_view(masks).substr(a, b - a + 1));
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < masks.size(); ++i) {
        if (std::size_t ref = ReferenceLength(masks, i)) {
            // The loop's own ++i adds the last step, so the scan goes on right after the reference
            // and its ";" is not seen as a separator.
            i += ref - 1;
        } else if (masks[i] == ';') {
            add(start, i);
            start = i + 1;
        }
    }
    // The last piece has no ";" behind it and would be lost without this call.
    add(start, masks.size());
    return result;
}

// ---- folder reading -------------------------------------------------------------------

enum class Kind { File, Folder, FolderLink, Other };

struct Entry {
    std::string name;  // native
    Kind kind;
    // Needs a name of at least one character. "." and ".." never get this far, as ReadFolder drops
    // them.
    bool Hidden() const { return name[0] == '.'; }
};

// The entries of a folder other than "." and "..", in name order (letter case ignored for
// ASCII, then exact, so that results do not depend on the file system's order).
// Plain files and links to them are files; links to folders are FolderLink (never walked).
bool ReadFolder(const std::string& nativeFolder, std::vector<Entry>& entries) {
    entries.clear();
    // An empty path stands for the current folder; opendir itself would fail on it.
    DIR* dir = ::opendir(nativeFolder.empty() ? "." : nativeFolder.c_str());
    if (!dir) return false;
    const int dfd = ::dirfd(dir);
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        Kind kind = Kind::Other;
        unsigned char type = e->d_type;
        if (type == DT_REG) {
            kind = Kind::File;
        } else if (type == DT_DIR) {
            kind = Kind::Folder;
        } else if (type == DT_LNK || type == DT_UNKNOWN) {
            // Some file systems report DT_UNKNOWN, so the type has to be asked for. The first
            // fstatat looks at the entry itself and tells whether it is a link; the second follows
            // the link and tells what it leads to. A link whose target is missing fails the second
            // call and stays Kind::Other.
            struct stat st;
            bool link = type == DT_LNK;
            if (type == DT_UNKNOWN && ::fstatat(dfd, n, &st, AT_SYMLINK_NOFOLLOW) == 0) link = S_ISLNK(st.st_mode);
            if (::fstatat(dfd, n, &st, 0) == 0) {
                if (S_ISREG(st.st_mode)) kind = Kind::File;
                else if (S_ISDIR(st.st_mode)) kind = link ? Kind::FolderLink : Kind::Folder;
            }
        }
        entries.push_back(Entry{n, kind});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Compares byte by byte with ASCII letters lowered, then by length, and by exact bytes
        // only as a tie-break: "a.txt", "B.txt", "b.txt". The tie-break gives names that differ
        // only in case a fixed order.
        const std::size_t len = std::min(a.name.size(), b.name.size());
        for (std::size_t i = 0; i < len; ++i) {
            unsigned char x = static_cast<unsigned char>(a.name[i]), y = static_cast<unsigned char>(b.name[i]);
            if (x >= 'A' && x <= 'Z') x += 32;
            if (y >= 'A' && y <= 'Z') y += 32;
            if (x != y) return x < y;
        }
        if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
        return a.name < b.name;
    });
    return true;
}

// An empty folder stays empty, since a slash added to it would name the root.
AnsiString WithSlash(const AnsiString& folder) {
    return (folder.empty() || folder.back() == '/') ? folder : folder + "/";
}

// Turns "/www//" into "/www" but leaves the root "/" whole, hence the size test.
AnsiString WithoutSlash(AnsiString path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// ---- event pump -----------------------------------------------------------------------

std::mutex gPumpMutex;
std::function<void()> gPump;

// Hands the user interface its events now and then; a pump per entry would cost more
// than the search itself.
class Pump {
public:
    Pump() {
        std::lock_guard lock(gPumpMutex);
        // The pump is copied under the lock and later called without it. A pump may therefore call
        // SetFolderWalkEventPump or start another search without a deadlock, and a running search
        // keeps the pump it began with.
        pump_ = gPump;
    }
    void Tick() {
        if (!pump_) return;
        auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(15)) return;
        last_ = now;
        pump_();
    }

private:
    std::function<void()> pump_;
    std::chrono::steady_clock::time_point last_{};
};

// ---- mask search ----------------------------------------------------------------------

struct Search {
    // FindFilesEx fills these members by position, so their order matters. `stop` and `result` are
    // references to the caller's objects and must outlive the search.
    std::vector<FileMask> masks;
    bool withSubfolders;
    const StopCallback& stop;
    std::vector<AnsiString> exclusions;
    std::vector<AnsiString>& result;
    std::unordered_set<AnsiString> seen;
    Pump pump;

    bool ShouldStop() {
        pump.Tick();
        return stop && stop();
    }

    // Expects the path without a trailing "/"; FindFilesEx strips the exclusions to the same form.
    bool Excluded(const AnsiString& folder) const {
        return std::find(exclusions.begin(), exclusions.end(), folder) != exclusions.end();
    }

    // false when stopped.
    bool Walk(const AnsiString& ansiFolder, const std::string& nativeFolder) {
        // Two paths to the same folder travel down together, both ending in "/": the ANSI one
        // builds the results, the native one opens the folder. An unreadable folder counts as
        // empty and does not end the search.
        std::vector<Entry> entries;
        if (!ReadFolder(nativeFolder, entries)) return true;
        // Names are folded once per folder and reused for each mask; folded[i] belongs to
        // entries[i].
        std::vector<std::u32string> folded(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) FoldNativeName(entries[i].name, folded[i]);
        for (const FileMask& mask : masks) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const Entry& e = entries[i];
                if (e.kind == Kind::Other || !mask.Matches(folded[i])) continue;
                if (e.kind == Kind::File) {
                    AnsiString path = ansiFolder + platform::NativeToAnsiPath(e.name);
                    // insert() takes a copy for the set, so the path can still be moved into the
                    // result. A file that fits both "*.htm" and "index.*" is added once, at the
                    // place of the earlier mask.
                    if (seen.insert(path).second) result.push_back(std::move(path));
                }
                // Asked after each match, folders included, and not for entries that no mask fits.
                if (ShouldStop()) return false;
            }
        }
        if (!withSubfolders) return true;
        for (const Entry& e : entries) {
            if (e.kind != Kind::Folder || e.Hidden()) continue;
            if (ShouldStop()) return false;
            AnsiString sub = ansiFolder + platform::NativeToAnsiPath(e.name);
            if (Excluded(sub)) continue;
            // A stop deep in the tree has to be passed up, or the outer levels would go on with
            // their next subfolder.
            if (!Walk(sub + "/", nativeFolder + e.name + "/")) return false;
        }
        return true;
    }
};

// ---- recursive lists and copies -------------------------------------------------------

void ListRecursive(const AnsiString& ansiFolder, const std::string& nativeFolder, const FileMask* mask,
                   std::vector<AnsiString>& result, bool isStart) {
    // In folder mode a null mask is passed and each folder is added before its own subfolders,
    // even when it then cannot be read. The start folder is left out.
    if (!mask && !isStart) result.push_back(ansiFolder);
    std::vector<Entry> entries;
    if (!ReadFolder(nativeFolder, entries)) return;
    std::u32string folded;
    if (mask) {
        for (const Entry& e : entries) {
            if (e.kind != Kind::File || e.Hidden()) continue;
            FoldNativeName(e.name, folded);
            if (mask->Matches(folded)) result.push_back(ansiFolder + platform::NativeToAnsiPath(e.name));
        }
    }
    for (const Entry& e : entries) {
        // Links to folders have their own kind and are passed over here, so a link back to a
        // parent cannot make the walk endless.
        if (e.kind != Kind::Folder || e.Hidden()) continue;
        ListRecursive(ansiFolder + platform::NativeToAnsiPath(e.name) + "/", nativeFolder + e.name + "/", mask,
                      result, false);
    }
}

void ListDirect(const AnsiString& folder, std::vector<AnsiString>& result, bool pairs) {
    std::vector<Entry> entries;
    const AnsiString base = WithSlash(folder);
    if (!ReadFolder(platform::AnsiToNativePath(base), entries)) return;
    for (const Entry& e : entries) {
        // Links to folders count as subfolders here, unlike in the recursive walks; nothing is
        // descended, so they cannot cause a loop.
        if ((e.kind != Kind::Folder && e.kind != Kind::FolderLink) || e.Hidden()) continue;
        AnsiString name = platform::NativeToAnsiPath(e.name);
        // For the base "/www/" and the subfolder "css" the pair is "css=/www/css", otherwise just
        // "/www/css".
        result.push_back(pairs ? name + "=" + base + name : base + name);
    }
}

void CopyTree(const AnsiString& source, const AnsiString& target, const AnsiString& skip,
              const ReplaceExistingFile& replaceExisting) {
    const std::string nativeSource = platform::AnsiToNativePath(source);
    const std::string nativeTarget = platform::AnsiToNativePath(target);
    if (::mkdir(nativeTarget.c_str(), 0777) != 0) {
        struct stat st;
        // A target that exists is accepted when it is a folder or a link to one. mkdir makes a
        // single level, so a missing parent ends in the exception.
        if (errno != EEXIST || ::stat(nativeTarget.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            throw FileWriteError("Error writing to " + target);
    }
    std::vector<Entry> entries;
    if (!ReadFolder(nativeSource, entries)) throw FileReadError("Error reading from " + source);
    const AnsiString src = WithSlash(source);
    const AnsiString dst = WithSlash(target);
    for (const Entry& e : entries) {
        if (e.Hidden() || (e.kind != Kind::Folder && e.kind != Kind::FolderLink)) continue;
        const AnsiString name = platform::NativeToAnsiPath(e.name);
        // The link itself is copied with its stored target text. The error code is not looked at:
        // a link that cannot be made, for example because the name is taken, is left out.
        if (e.kind == Kind::FolderLink) {
            std::error_code ec;
            fs::copy_symlink(nativeSource + "/" + e.name, nativeTarget + "/" + e.name, ec);
            continue;
        }
        // The empty `skip` limits that rule to the top folder. Exceptions from a subfolder are not
        // caught here and end the whole copy, unlike those of a single file below.
        CopyTree(src + name, dst + name, AnsiString(), replaceExisting);
    }
    for (const Entry& e : entries) {
        // No Hidden() test here: dot files are copied, whereas dot folders were passed over above.
        if (e.kind != Kind::File || e.name == "~vrltmp.htm") continue;
        const AnsiString name = platform::NativeToAnsiPath(e.name);
        if (!skip.empty() && (src + name).find(skip) != AnsiString::npos) continue;
        // The order saves questions: the contents are compared only when the target exists, and
        // the callback is asked only when they differ. Without a callback the whole test is
        // skipped and the file is copied over.
        if (replaceExisting && FileExistsSafe(dst + name) &&
            (SameFileContents(src + name, dst + name) || !replaceExisting(dst + name)))
            continue;
        try {
            CopyFileAtomically(src + name, dst + name);
        } catch (const std::exception&) {
            // One file that cannot be copied does not stop the copy.
        }
    }
}

} // namespace

bool MatchesFileMask(const AnsiString& name, const AnsiString& mask) {
    // `name` should be a bare file name: "/" has no special meaning, so "*" would run across it. A
    // mask list with no usable piece matches nothing.
    std::u32string folded;
    FoldNativeName(platform::AnsiToNativePath(name), folded);
    for (const FileMask& m : CompileMasks(mask))
        if (m.Matches(folded)) return true;
    return false;
}

bool FindFilesEx(const AnsiString& folder, const AnsiString& masks, bool withSubfolders,
                 std::vector<AnsiString>& result, const StopCallback& stop,
                 const std::vector<AnsiString>* exclusions) {
    Search search{CompileMasks(masks), withSubfolders, stop, {}, result, {}, {}};
    if (exclusions)
        for (const AnsiString& x : *exclusions) search.exclusions.push_back(WithoutSlash(x));
    // Paths already in the list count as found, so several searches can fill one list without
    // repeats.
    search.seen.insert(result.begin(), result.end());
    const AnsiString start = WithSlash(folder);
    return search.Walk(start, platform::AnsiToNativePath(start));
}

bool FindFiles(const AnsiString& folder, const AnsiString& masks, bool withSubfolders,
               std::vector<AnsiString>& result) {
    // The temporary empty callback lives until FindFilesEx returns, which is as long as Search
    // refers to it.
    return FindFilesEx(folder, masks, withSubfolders, result, StopCallback(), nullptr);
}

bool FindFilesAbortable(const AnsiString& folder, const AnsiString& masks, bool withSubfolders,
                        std::vector<AnsiString>& result, const StopCallback& stop) {
    return FindFilesEx(folder, masks, withSubfolders, result, stop, nullptr);
}

void ListFilesRecursive(const AnsiString& folder, const AnsiString& mask,
                        std::vector<AnsiString>& result, bool folders) {
    result.clear();
    const AnsiString start = WithSlash(ResolveShellPath(WithoutSlash(folder)));
    const std::string nativeStart = platform::AnsiToNativePath(start);
    // ListRecursive passes over unreadable folders without a word, so the start folder is tried
    // here first to be able to raise the error. `result` is already empty by then.
    DIR* probe = ::opendir(nativeStart.c_str());
    if (!probe) throw FileReadError("Error reading from " + folder);
    ::closedir(probe);
    // The text is compiled as one mask: a ";" in it is an ordinary character and does not split
    // it.
    const FileMask fileMask(mask);
    try {
        ListRecursive(start, nativeStart, folders ? nullptr : &fileMask, result, true);
    } catch (const std::bad_alloc&) {
        // Out of memory ends the walk quietly with what was found so far.
    }
}

void ListSubfolders(const AnsiString& folder, std::vector<AnsiString>& result) {
    ListDirect(folder, result, false);
}

void ListSubfolderPairs(const AnsiString& folder, std::vector<AnsiString>& result) {
    ListDirect(folder, result, true);
}

void CopyFolderTree(const AnsiString& source, const AnsiString& target, const AnsiString& skip,
                    const ReplaceExistingFile& replaceExisting) {
    // Has to run before the first mkdir. Copying "/a" to "/a/b" would create "b", find it while
    // reading "/a", copy it to "/a/b/b", and so on without end.
    if (IsPathInsideFolder(platform::AnsiToNativePath(target), platform::AnsiToNativePath(source)))
        throw Error("Cannot copy the folder " + source + " into itself (" + target + ")");
    CopyTree(WithoutSlash(source), WithoutSlash(target), skip, replaceExisting);
}

bool SameFileContents(const AnsiString& first, const AnsiString& second) {
    std::error_code ec;
    const fs::path a(platform::AnsiToNativePath(first)), b(platform::AnsiToNativePath(second));
    // Sizes are compared first, so files of different length are never loaded.
    const auto size = fs::file_size(a, ec);
    if (ec || fs::file_size(b, ec) != size || ec) return false;
    try {
        return LoadFileToString(first) == LoadFileToString(second);
    } catch (const std::exception&) {
        return false;
    }
}

// Hidden entries are counted too. With "." and ".." reported by the file system, a folder with
// three files gives 5 and an empty one gives 2, which sets it apart from the 0 of an unreadable
// folder.
int CountFolderEntries(const AnsiString& folder) {
    DIR* dir = ::opendir(platform::AnsiToNativePath(WithSlash(folder)).c_str());
    if (!dir) return 0;
    int count = 0;
    while (::readdir(dir)) ++count;
    ::closedir(dir);
    return count;
}

// Takes effect for searches started afterwards; those already running hold their own copy.
void SetFolderWalkEventPump(std::function<void()> pump) {
    std::lock_guard lock(gPumpMutex);
    gPump = std::move(pump);
}

} // namespace foundation
