// The language-data cache: lazy getters, set lookups and set-file management.
#include "language/tag_data_factory.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "language/css_data.h"
#include "language/lang_text.h"
#include "language/php_data.h"
#include "language/script_data.h"
#include "language/script_object_data.h"
#include "language/tag_data.h"
#include "platform/ansi_text.h"

namespace language {

namespace {

// Held through a pointer rather than as a plain static object, so that ResetTagDataFactory can
// destroy the cache and TagDataFactory can build a new one later.
std::unique_ptr<TTagDataFactory>& Instance() {
    static std::unique_ptr<TTagDataFactory> instance;
    return instance;
}

// Linear search that ignores letter case: "html 5" finds an entry kept as "HTML 5". It returns an
// iterator, so a caller can erase or rename the entry, after comparing it with end().
template <class Vec>
auto FindNamed(Vec& list, std::string_view name) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (SameText(it->first, name)) return it;
    return list.end();
}

// Cached or newly made; a data object that did not load is freed and not kept.
template <class T, class Vec>
T* GetNamed(Vec& list, const AnsiString& name) {
    if (name.empty()) return nullptr;
    if (auto it = FindNamed(list, name); it != list.end()) return it->second.get();
    auto made = std::make_unique<T>(name);
    if (!made->Loaded()) return nullptr;
    // The vector owns each object through a unique_ptr, so its growth moves only the pointers and
    // a raw pointer handed out earlier stays valid.
    list.emplace_back(name, std::move(made));
    return list.back().second.get();
}

// What a set was read from: its two files' names, sizes and times (a missing file counts).
struct TagSetFilesStamp {
    AnsiString names;
    std::vector<std::pair<uintmax_t, int64_t>> files;
    bool operator==(const TagSetFilesStamp&) const = default;
};

TagSetFilesStamp TagSetFilesStampOf(const AnsiString& name) {
    TagSetFilesStamp stamp;
    for (const AnsiString& file : {GetTagDataFileName(name), GetTagDataLangFileName(name)}) {
        stamp.names += file + "\n";
        std::error_code ec;
        const std::filesystem::path path(platform::AnsiToNativePath(file));
        // The error_code overloads report a missing file through ec instead of throwing. Such a
        // file is recorded as 0 and 0, so one that appears or vanishes between two stamps makes
        // them differ.
        const uintmax_t size = std::filesystem::file_size(path, ec);
        const auto time = std::filesystem::last_write_time(path, ec);
        stamp.files.emplace_back(ec ? 0 : size, ec ? 0 : static_cast<int64_t>(time.time_since_epoch().count()));
    }
    return stamp;
}

// The sets read in the background, each taken by the cache's first use of its name.
struct PreparedTagSets {
    struct Made {
        AnsiString name;
        TagSetFilesStamp stamp;
        std::unique_ptr<TTagData2> set;
    };
    // Guards pending and made, which the reader thread and Take share. The reader member itself is
    // started and joined without this lock.
    std::mutex mutex;
    std::condition_variable madeOne;
    std::vector<AnsiString> pending;  // still to be read, in order
    std::vector<Made> made;
    std::thread reader;

    ~PreparedTagSets() { Finish(); }
    // Waits for the reader and drops what it made.
    void Finish() {
        // Joined before locking, because the reader needs the same mutex to publish each set;
        // joining while holding it would hang. The wait covers all names still queued, not just
        // the current one.
        if (reader.joinable()) reader.join();
        std::lock_guard lock(mutex);
        pending.clear();
        made.clear();
    }
    // The set read for `name`, after the reader is done with it; null when none was or its
    // files changed since.
    std::unique_ptr<TTagData2> Take(const AnsiString& name) {
        std::unique_lock lock(mutex);
        const auto isName = [&](const AnsiString& other) { return SameText(other, name); };
        // Blocks only while this name is pending, so a finished set is handed over while later
        // ones are still being read. A name that was never queued passes at once and ends in the
        // null return below.
        madeOne.wait(lock, [&] { return std::none_of(pending.begin(), pending.end(), isName); });
        const auto it = std::find_if(made.begin(), made.end(), [&](const Made& m) { return isName(m.name); });
        if (it == made.end()) return nullptr;
        // The entry leaves the list whatever the stamp says, so a stale set is freed on return and
        // each prepared set is handed out at most once.
        Made taken = std::move(*it);
        made.erase(it);
        lock.unlock();
        if (!(taken.stamp == TagSetFilesStampOf(name))) return nullptr;
        return std::move(taken.set);
    }
};

PreparedTagSets& Prepared() {
    static PreparedTagSets prepared;
    return prepared;
}

} // namespace

void PrepareTagDataInBackground(std::vector<AnsiString> names) {
    PreparedTagSets& prepared = Prepared();
    // Assigning to a std::thread that is still joinable ends the program, so an earlier read is
    // joined first; its unclaimed sets are dropped.
    prepared.Finish();
    {
        std::lock_guard lock(prepared.mutex);
        // Filled before the thread starts; otherwise a Take that ran before the reader's first
        // step would find the name not pending and the set would be read twice.
        prepared.pending = names;
    }
    prepared.reader = std::thread([&prepared, names = std::move(names)] {
        for (const AnsiString& name : names) {
            // The stamp first: a file written during the read then fails the check.
            PreparedTagSets::Made made{name, TagSetFilesStampOf(name), nullptr};
            // An exception leaving a thread's function ends the program, so a failed read becomes
            // "no set" instead.
            try {
                made.set = std::make_unique<TTagData2>(name);
            } catch (const std::exception&) {
                made.set.reset();  // read again where it is asked for
            }
            std::lock_guard lock(prepared.mutex);
            if (made.set) prepared.made.push_back(std::move(made));
            // The name leaves pending even when no set was made, or Take would wait for ever. One
            // entry goes per read, so a name listed twice stays pending until its second read is
            // over.
            const auto it = std::find_if(prepared.pending.begin(), prepared.pending.end(),
                                         [&](const AnsiString& other) { return SameText(other, name); });
            if (it != prepared.pending.end()) prepared.pending.erase(it);
            prepared.madeOne.notify_all();
        }
    });
}

void WaitForPreparedTagData() {
    PreparedTagSets& prepared = Prepared();
    if (prepared.reader.joinable()) prepared.reader.join();
}

TTagDataFactory& TagDataFactory() {
    auto& p = Instance();
    if (!p) p = std::make_unique<TTagDataFactory>();
    return *p;
}

void ResetTagDataFactory() {
    // Prepared sets go together with the cache. Pointers obtained from the old factory's getters
    // dangle after this call.
    Prepared().Finish();
    Instance().reset();
}

TTagDataFactory::TTagDataFactory() = default;
TTagDataFactory::~TTagDataFactory() = default;

AnsiString TTagDataFactory::GetTagSetFileName(const AnsiString& name) { return GetTagDataFileName(name); }

void TTagDataFactory::GetTagSetNames(std::vector<AnsiString>& list) {
    list.clear();
    std::error_code ec;
    const std::filesystem::path folder(platform::AnsiToNativePath(DefinitionFolder("TagDefs")));
    // A folder that cannot be opened sets ec, which stops the loop before its first step and
    // leaves the list empty; a failed increment keeps the names found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const AnsiString name = platform::NativeToAnsiPath(it->path().filename().string());
        // More than the four characters of ".vtd" are required, so a file called just ".vtd" gives
        // no empty name. "HTML 5.vtd" becomes "HTML 5".
        if (name.size() > 4 && SameText(std::string_view(name).substr(name.size() - 4), ".vtd"))
            list.push_back(name.substr(0, name.size() - 4));
    }
    SortIgnoreCase(list);
}

bool TTagDataFactory::TagSetExists(const AnsiString& name) { return foundation::FileExistsSafe(GetTagSetFileName(name)); }

void TTagDataFactory::CreateTagSet(const AnsiString& name) {
    if (!TagSetExists(name)) foundation::SaveStringToFile(GetTagSetFileName(name), "", true);
}

bool TTagDataFactory::DeleteTagSet(const AnsiString& name) {
    const AnsiString file = GetTagSetFileName(name);
    if (!foundation::FileExistsSafe(file)) return false;
    std::error_code ec;
    if (!std::filesystem::remove(platform::AnsiToNativePath(file), ec) || ec) return false;
    // Reached only once the file is gone, so a failed removal keeps the cached set. Erasing frees
    // the object, and pointers to it from GetTagData become invalid.
    if (auto it = FindNamed(tagSets_, name); it != tagSets_.end()) tagSets_.erase(it);
    return true;
}

bool TTagDataFactory::RenameTagSet(const AnsiString& oldName, const AnsiString& newName) {
    const AnsiString from = GetTagSetFileName(oldName);
    if (!foundation::FileExistsSafe(from)) return false;
    std::error_code ec;
    std::filesystem::rename(platform::AnsiToNativePath(from), platform::AnsiToNativePath(GetTagSetFileName(newName)), ec);
    if (ec) return false;
    // The cached object is kept and only relabelled, so pointers to it stay valid and
    // GetTagData(newName) finds it without reading the file.
    if (auto it = FindNamed(tagSets_, oldName); it != tagSets_.end()) {
        it->first = newName;
        it->second->Name = newName;
    }
    return true;
}

TTagData2* TTagDataFactory::GetTagData(const AnsiString& name) {
    if (name.empty()) return nullptr;
    if (auto it = FindNamed(tagSets_, name); it != tagSets_.end()) return it->second.get();
    std::unique_ptr<TTagData2> made = Prepared().Take(name);
    if (!made) made = std::make_unique<TTagData2>(name);
    // A set that did not load is not cached, so the next request tries again.
    if (!made->Loaded) return nullptr;
    tagSets_.emplace_back(name, std::move(made));
    return tagSets_.back().second.get();
}

TCSSData* TTagDataFactory::GetCSSData() {
    if (!cssData_) {
        auto made = std::make_unique<TCSSData>();
        if (!made->Loaded()) return nullptr;
        cssData_ = std::move(made);
    }
    return cssData_.get();
}

TPhpData* TTagDataFactory::GetPhpData() {
    // Unlike the CSS data, this is kept without asking whether it loaded, so the result is never
    // null.
    if (!phpData_) phpData_ = std::make_unique<TPhpData>();
    return phpData_.get();
}

TScriptData* TTagDataFactory::GetScriptData(const AnsiString& name) {
    return GetNamed<TScriptData>(scriptLanguageSets_, name);
}

TScriptObjectData* TTagDataFactory::GetScriptObjectData(const AnsiString& name) {
    return GetNamed<TScriptObjectData>(scriptObjectSets_, name);
}

AnsiString TTagDataFactory::FindTagSetByDoctype(std::string_view publicId) {
    std::vector<AnsiString> names;
    GetTagSetNames(names);
    // Sets are tried in name order and the first match wins. Each step may have to load a set, so
    // an early lookup can read every set up to the match.
    for (const AnsiString& n : names)
        if (TTagData2* set = GetTagData(n))
            for (const AnsiString& line : SplitLines(set->DocTypes))
                if (SameText(line, publicId)) return n;
    return "";
}

AnsiString TTagDataFactory::FindTagSetByNamespace(std::string_view ns) {
    std::vector<AnsiString> names;
    GetTagSetNames(names);
    // Namespaces are compared exactly, letter case included, unlike the DOCTYPE identifiers above.
    for (const AnsiString& n : names)
        if (TTagData2* set = GetTagData(n))
            for (const AnsiString& line : SplitLines(set->Namespaces))
                if (line == ns) return n;
    return "";
}

AnsiString TTagDataFactory::FindTagSetByRootTag(std::string_view tagName) {
    std::vector<AnsiString> names;
    GetTagSetNames(names);
    // A root tag counts only in sets with BindToRootTag, and each set's own SameName compares the
    // names.
    for (const AnsiString& n : names)
        if (TTagData2* set = GetTagData(n))
            if (set->BindToRootTag && set->SameName(set->RootTag, tagName)) return n;
    return "";
}

void TTagDataFactory::GetAllNamespaces(std::vector<AnsiString>& list) {
    list.clear();
    std::vector<AnsiString> names;
    GetTagSetNames(names);
    for (const AnsiString& n : names)
        if (TTagData2* set = GetTagData(n))
            for (const AnsiString& line : SplitLines(set->Namespaces)) list.push_back(line);
}

} // namespace language
