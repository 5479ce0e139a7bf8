// Bookmark menus' data, name checks and file utilities.
#include "documents/file_utilities.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include <QLocale>
#include <QString>

#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/net_status.h"
#include "foundation/str_search.h"
#include "language/lang_text.h"
#include "language/parsers.h"
#include "platform/ansi_text.h"

namespace documents {

namespace {

// Guards gConnectionQuery, which SetConnectionQuery may replace while another thread is asking for
// the connection state.
std::mutex gQueryMutex;
std::function<bool()> gConnectionQuery;

bool SystemReportsConnection()
{
    std::function<bool()> query;
    {
        // The query is copied under the lock and called after its release, so a slow query holds
        // up no one and one that calls SetConnectionQuery does not deadlock.
        std::lock_guard lock(gQueryMutex);
        query = gConnectionQuery;
    }
    return query ? query() : foundation::IsInternetConnected();
}

} // namespace

// Takes a snapshot of the document's bookmarks; without a document the menus keep their default
// state. Numbered keys 1 to 10 land in slots 0 to 9.
TBookmarkMenus RebuildBookmarkMenus(const TFileObject* current)
{
    TBookmarkMenus menus;
    if (!current)
        return menus;
    for (int key = 1; key <= 10; ++key) {
        editor::TPoint at{};
        if (current->MemoSource->GetBookmark(key, at))
            menus.SetChecked[key - 1] = menus.GoChecked[key - 1] = true;
    }
    const auto& bookmarks = current->CustomBookmarks;
    for (size_t i = 0; i < bookmarks.size(); ++i) {
        const AnsiString& name = bookmarks[i]->Name;
        // The item carries the bookmark's position in CustomBookmarks, so adding or removing a
        // bookmark makes earlier menus stale until they are rebuilt.
        TBookmarkMenuItem go{"PMNU_Bookmark_Custom_Go_" + std::to_string(i), name,
                             Txt("Przejście do zakładki") + " \"" + name + "\"", true, static_cast<int>(i)};
        TBookmarkMenuItem del{"PMNU_Bookmark_Custom_Del_" + std::to_string(i), name,
                              Txt("Usunięcie zakładki") + " \"" + name + "\"", true, static_cast<int>(i)};
        menus.CustomGo.push_back(go);
        menus.CustomDel.push_back(del);
    }
    // Placeholders keep both lists from being empty; their index -1 matches no bookmark.
    if (bookmarks.empty()) {
        menus.CustomGo.push_back({"PMNU_Bookmark_Custom_Go_None", "(brak)", "", false, -1});
        menus.CustomDel.push_back({"PMNU_Bookmark_Custom_Del_None", "(brak)", "", false, -1});
    }
    return menus;
}

// Checks a bare name, not a path, since both slashes and the colon are refused. An empty name
// passes.
bool IsValidFileName(std::string_view name) { return name.find_first_of("\"*/\\:?<>|") == std::string_view::npos; }

bool IsValidTableName(std::string_view name) { return name.find_first_of("\"*/\\:?<>|.`") == std::string_view::npos; }

void SetConnectionQuery(std::function<bool()> query)
{
    std::lock_guard lock(gQueryMutex);
    gConnectionQuery = std::move(query);
}

// True means the caller should give up, the user having already been told. Mode 0 always asks,
// mode 1 asks only when no connection is reported, and other values skip the check.
bool InternetConnectionMissing()
{
    const int mode = foundation::Ask_internet_connected;
    if (mode != 0 && mode != 1)
        return false;
    if (mode == 1 && SystemReportsConnection())
        return false;
    if (AskQuestion(Txt("Zapytanie"), Txt("Czy masz połączenie z siecią Internet?"), kAskYesNo) == mrYes)
        return false;
    ShowMessage(TMessageKind::Warning, Txt("Informacja"),
                Txt("Ta funkcja wymaga aktywnego połączenia z siecią Internet.\r\n\r\nPołącz się z siecią i "
                    "spróbuj ponownie!"));
    return true;
}

AnsiString GetExeName()
{
    // The error code overload keeps a failed link read from throwing; the result is then empty.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? AnsiString() : platform::NativeToAnsiPath(exe.string());
}

// `ext` comes with its dot: ".htm" matches the items "*.htm" and ".HTM" in a list split at
// semicolons. Items are compared whole, so blanks around them count and "*.*" is no wildcard.
bool MatchesExtensionList(std::string_view ext, std::string_view maskList)
{
    const AnsiString upperExt = language::UpperText(ext);
    size_t from = 0;
    while (from <= maskList.size()) {
        size_t at = maskList.find(';', from);
        if (at == std::string_view::npos)
            at = maskList.size();
        const AnsiString item = language::UpperText(maskList.substr(from, at - from));
        if (!item.empty() && (item == "*" + upperExt || item == upperExt))
            return true;
        // After the last item this passes the list's size, which ends the loop.
        from = at + 1;
    }
    return false;
}

bool HasEditableExtension(std::string_view path)
{
    const AnsiString ext = ExtractFileExtOf(path);
    if (language::UpperText(ext) == ".HTACCESS")
        return true;
    return MatchesExtensionList(ext, language::GetSchemeFileMasks()) || MatchesExtensionList(ext, foundation::HTML_Files_Filter) ||
           MatchesExtensionList(ext, "*.txt");
}

// Units change at half of the next one: 512 gives "512 B", 513 with decimals 0.50 KB, and 524289
// with decimals 0.50 MB. The decimal sign follows the system locale.
AnsiString FormatFileSize(std::int64_t bytes, bool decimals)
{
    if (bytes <= 512)
        return std::to_string(bytes) + " B";
    const bool mega = bytes > 524288;
    const double value = static_cast<double>(bytes) / (mega ? 1048576.0 : 1024.0);
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString number = locale.toString(value, 'f', decimals ? 2 : 0);
    return number.toStdString() + (mega ? " MB" : " KB");
}

} // namespace documents
