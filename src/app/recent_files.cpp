#include "app/recent_files.h"

#include <algorithm>

#include "documents/document_ui.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"

namespace app {

int MaxRecentEntries() {
    return std::max(1, foundation::ReadSettingInteger("History", "How_many_MRU", 25));
}

void TMruList::Load() {
    items_ = foundation::ReadSettingRecentList(section_, MaxRecentEntries());
}

void TMruList::SetItems(std::vector<AnsiString> items) {
    items.erase(std::remove(items.begin(), items.end(), AnsiString()), items.end());
    if (static_cast<int>(items.size()) > MaxRecentEntries()) items.resize(static_cast<size_t>(MaxRecentEntries()));
    items_ = std::move(items);
    Store();
}

void TMruList::Add(const AnsiString& entry) {
    if (entry.empty()) return;
    std::vector<AnsiString> items = items_;
    items.erase(std::remove(items.begin(), items.end(), entry), items.end());
    items.insert(items.begin(), entry);
    SetItems(std::move(items));
}

void TMruList::Remove(const AnsiString& entry) {
    std::vector<AnsiString> items = items_;
    items.erase(std::remove(items.begin(), items.end(), entry), items.end());
    if (items.size() != items_.size()) SetItems(std::move(items));
}

bool TMruList::Contains(const AnsiString& entry) const {
    return std::find(items_.begin(), items_.end(), entry) != items_.end();
}

void TMruList::Store() {
    foundation::WriteSettingsAtomically([&] { foundation::WriteSettingRecentList(section_, items_); });
}

TMruList& RecentFiles() {
    static TMruList list = [] {
        TMruList l(kRecentFilesSection);
        l.Load();
        return l;
    }();
    return list;
}

TMruList& FavoriteFolders() {
    static TMruList list = [] {
        TMruList l(kFavoriteFoldersSection);
        l.Load();
        return l;
    }();
    return list;
}

void InstallRecentFilesHooks() {
    documents::DocumentUiHooks ui = documents::UiHooks();
    ui.recentFiles = [] { return RecentFiles().Items(); };
    ui.setRecentFiles = [](const std::vector<AnsiString>& items) { RecentFiles().SetItems(items); };
    ui.addRecentFile = [](const AnsiString& path) { RecentFiles().Add(path); };
    documents::SetDocumentUiHooks(std::move(ui));
}

std::vector<AnsiString> PruneRecentFilesList(const std::vector<AnsiString>& items) {
    std::vector<AnsiString> kept;
    for (const AnsiString& item : items) {
        if (foundation::IsRemotePath(item) || foundation::IsNetworkPath(item) || foundation::FileExistsSafe(item))
            kept.push_back(item);
    }
    return kept;
}

void OpenAllRecentFiles(documents::TFileObjects& list) {
    std::vector<AnsiString> items = RecentFiles().Items();
    for (size_t i = items.size(); i-- > 0;) {
        if (!foundation::IsRemotePath(items[i]) && !foundation::FileExistsSafe(items[i]))
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!items.empty()) list.OpenDocuments(items);
}

bool OpenRecentFile(documents::TFileObjects& list, const AnsiString& path) {
    documents::RefreshDocumentUi(list);
    if (!list.OpenDocument(path, true)) return false;
    RecentFiles().Remove(path);
    return true;
}

namespace {
FavoriteFolderHooks& FolderHooks() {
    static FavoriteFolderHooks hooks;
    return hooks;
}

bool StartsWithNoCase(const AnsiString& text, const AnsiString& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}
} // namespace

void SetFavoriteFolderHooks(FavoriteFolderHooks hooks) {
    FolderHooks() = std::move(hooks);
}

void FavoriteFolderClick(const AnsiString& folder, bool fromRemovalMenu) {
    using documents::Txt;
    if (fromRemovalMenu) {
        FavoriteFolders().Remove(folder);
        return;
    }
    const FavoriteFolderHooks& hooks = FolderHooks();
    if (!foundation::DirExistsSafe(folder)) {
        if (documents::AskQuestion(Txt("Uwaga!"), Txt("Wybrany folder nie istnieje!\r\nCzy chcesz usunąć ten ulubiony?"),
                                   documents::kAskYesNo) == documents::mrYes)
            FavoriteFolders().Remove(folder);
        return;
    }
    const AnsiString root = hooks.activeProjectRoot ? hooks.activeProjectRoot() : AnsiString();
    if (!root.empty() && !StartsWithNoCase(folder, root)) {
        if (documents::AskQuestion(Txt("Uwaga!"),
                                   Txt("Ten folder znajduje się poza strukturą aktualnego projektu.\r\n\r\nCzy chcesz "
                                       "opuścić aktualny projekt i przejść do wybranego folderu?"),
                                   documents::kAskYesNo) != documents::mrYes)
            return;
        if (hooks.leaveProject) hooks.leaveProject();
    }
    if (hooks.showFolder) hooks.showFolder(folder);
}

AnsiString RecentFileCaption(const AnsiString& entry, bool hidePath) {
    if (!hidePath) return entry;
    return foundation::ExtractFileNameNoExt(entry);
}

} // namespace app
