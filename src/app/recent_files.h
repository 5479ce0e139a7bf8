// The recent-files list and the favourite folders: two lists of paths kept most recent
// first under "History\Last_Open" and "History\Favorite_Folders" (values MRU1, MRU2...),
// both as long as History/How_many_MRU allows.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace documents {
class TFileObjects;
}

namespace app {

using foundation::AnsiString;

inline constexpr const char* kRecentFilesSection = "History\\Last_Open";
inline constexpr const char* kFavoriteFoldersSection = "History\\Favorite_Folders";

class TMruList {
public:
    explicit TMruList(const char* section) : section_(section) {}
    // The stored entries (at most the maximum).
    void Load();
    const std::vector<AnsiString>& Items() const { return items_; }
    // Every change is written to the store at once.
    void SetItems(std::vector<AnsiString> items);
    // Puts the entry on top (moving it when present) and drops what falls off the end.
    void Add(const AnsiString& entry);
    void Remove(const AnsiString& entry);
    bool Contains(const AnsiString& entry) const;

private:
    void Store();
    const char* section_;
    std::vector<AnsiString> items_;
};

// History/How_many_MRU (25).
int MaxRecentEntries();
// The program's two lists (loaded on first use).
TMruList& RecentFiles();
TMruList& FavoriteFolders();
// The document list adds a closed document and a document saved or renamed under a new
// local name through these hooks.
void InstallRecentFilesHooks();

// Entries that are not remote addresses, not on a network path and whose file is gone are
// dropped (before the submenu shows).
std::vector<AnsiString> PruneRecentFilesList(const std::vector<AnsiString>& items);
// Opens every recent file but local ones that no longer exist, in list order.
void OpenAllRecentFiles(documents::TFileObjects& list);
// A click on a recent file: opened and made current; taken off the list once open (it comes
// back when it is closed). False when it could not be opened (the entry stays).
bool OpenRecentFile(documents::TFileObjects& list, const AnsiString& path);
// What a click on a favourite folder needs of the explorer panel and the projects; a
// missing hook means no project is active and nothing is shown.
struct FavoriteFolderHooks {
    std::function<AnsiString()> activeProjectRoot;  // empty without an active project
    std::function<void()> leaveProject;
    std::function<void(const AnsiString& folder)> showFolder;
};
void SetFavoriteFolderHooks(FavoriteFolderHooks hooks);
// A click on a favourite: through the removal submenu it is removed; an existing folder is
// shown (a folder outside the active project's root asks first whether to leave the
// project); a folder that is gone asks whether to remove it.
void FavoriteFolderClick(const AnsiString& folder, bool fromRemovalMenu);

// The menu caption of an entry: the full path, or (History/MRUShowFullPath on) the name
// alone without folder and extension.
AnsiString RecentFileCaption(const AnsiString& entry, bool hidePath);

} // namespace app
