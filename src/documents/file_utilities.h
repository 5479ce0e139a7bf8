// Bookmark menus' data, name checks, the Internet question, the program's path, the
// extension-list test and the readable file size.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace editor {
class TCustomMemoSource;
}

namespace documents {

using foundation::AnsiString;

class TFileObject;

// The bookmark menus of the main window as data: checks of the ten numbered items
// (index 0 is bookmark 1) and the items of the named-bookmark submenus.
struct TBookmarkMenuItem {
    AnsiString Name;
    AnsiString Caption;
    AnsiString Hint;
    bool Enabled = true;
    int BookmarkIndex = -1;  // index in the document's named bookmarks; -1 for "(brak)"
};
struct TBookmarkMenus {
    bool SetChecked[10] = {};
    bool GoChecked[10] = {};
    std::vector<TBookmarkMenuItem> CustomGo;
    std::vector<TBookmarkMenuItem> CustomDel;
};
// For the current document (nullptr: everything unchecked and empty).
TBookmarkMenus RebuildBookmarkMenus(const TFileObject* current);

bool IsValidFileName(std::string_view name);
bool IsValidTableName(std::string_view name);

// Ask_internet_connected: 0 always ask, 1 ask only without a connection, else never.
// True when the caller must not go on.
bool InternetConnectionMissing();
// Whether the system reports a connection; replaceable for tests.
void SetConnectionQuery(std::function<bool()> query);

AnsiString GetExeName();
bool MatchesExtensionList(std::string_view ext, std::string_view maskList);
// Whether the editor knows the file's type: its extension is one of the syntax schemes'
// masks, the HTML file list or "*.txt", or the file is ".htaccess".
bool HasEditableExtension(std::string_view path);
AnsiString FormatFileSize(std::int64_t bytes, bool decimals);
inline AnsiString FormatFileSizeDec(std::int64_t bytes) { return FormatFileSize(bytes, true); }

} // namespace documents
