// The templates panel's tree (TMacroCodeFrame): filling it from the folders, its pages and the
// management of categories, templates and the default template.
#include "tools/ui/templates_panel.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include <QListWidget>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

#include "app/ui/input_boxes.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/question_sets.h"
#include "foundation/ui/replace_file_question.h"
#include "foundation/ui/task_dialog.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"
#include "tools/macro_hot_keys.h"
#include "tools/ui/template_variable_rows.h"
#include "tools/ui/templates_panel_shared.h"

namespace tools::ui {

namespace fs = std::filesystem;

namespace {

// Gives the folder's entries as name and is-a-folder pairs, in whatever order the file system
// lists them; AddFolderItems sorts later by caption. A folder that can't be opened gives an empty
// list, and an error midway ends the loop with what was read so far. The error codes keep the
// calls from throwing.
std::vector<std::pair<AnsiString, bool>> ListFolder(const AnsiString& folder) {
    std::vector<std::pair<AnsiString, bool>> entries;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(platform::AnsiToNativePath(folder)), ec), end; !ec && it != end; it.increment(ec)) {
        const AnsiString name = platform::NativeToAnsiPath(it->path().filename().string());
        std::error_code typeError;
        // Kept apart from ec: an entry whose type can't be read counts as a file and doesn't end
        // the listing.
        entries.emplace_back(name, it->is_directory(typeError));
    }
    return entries;
}

bool EndsWithNoCase(const AnsiString& name, std::string_view ext) {
    // The length test comes first because the subtraction is unsigned and would wrap for a name
    // shorter than the extension. For "x.mcd" and ".mcd" it is 5 - 4 = 1, so the tail from index 1
    // is compared.
    return name.size() >= ext.size() && language::SameText(std::string_view(name).substr(name.size() - ext.size()), ext);
}

} // namespace

// ---- the tree ----

bool TMacroCodeFrame::IsFolderItem(const QTreeWidgetItem* item) const { return item && item->data(0, kKindRole).toInt() == 0; }
// No item gives false here and in IsFolderItem as well, so a false answer alone doesn't mean that
// a template is selected.
bool TMacroCodeFrame::IsPageTemplateItem(const QTreeWidgetItem* item) const {
    return item && item->data(0, kKindRole).toInt() == 2;
}
QTreeWidgetItem* TMacroCodeFrame::SelectedItem() const { return TRE_MacroCode->currentItem(); }
// Empty when nothing is current. A folder's path ends in a slash and a file's doesn't, which the
// callers rely on when they append a name to it.
AnsiString TMacroCodeFrame::SelectedPath() const { return PathOf(SelectedItem()); }

// The folder that new or edited templates belong to: the selected folder itself, the folder of the
// selected file, or the templates root when nothing is selected.
AnsiString TMacroCodeFrame::SelectedFolder() const {
    QTreeWidgetItem* item = SelectedItem();
    if (!item) return foundation::TemplatesRoot();
    if (IsFolderItem(item)) return PathOf(item);
    return foundation::FolderOf(PathOf(item));
}

// Reads one folder and calls itself for each subfolder, so an item has all its children before it
// is attached to its own parent. The level is the depth of the folder passed in, 0 for the root,
// and the entries found in it get level + 1. The folder's path must end in a slash, since names
// are appended to it directly.
void TMacroCodeFrame::AddFolderItems(QTreeWidgetItem* parent, const AnsiString& folder, int level, bool underPages) {
    auto entries = ListFolder(folder);
    std::vector<QTreeWidgetItem*> folders, files;
    // One object serves every template in this folder; GetName tells the caption of the file
    // opened last, so OpenCurrent has to come right before it.
    TMacroCode captions;
    const int childLevel = level + 1;
    for (const auto& [name, isDir] : entries) {
        const AnsiString path = folder + name + (isDir ? "/" : "");
        if (isDir) {
            // Folders go down to level 3, which also ends the recursion: inside a level 3 folder
            // childLevel is 4, so its files are still listed but its subfolders are not. The
            // hidden name is looked for in the whole path, not just in the last part.
            if (childLevel > 3 || path.find("hid_mc_gfx") != AnsiString::npos) continue;
            auto* item = new QTreeWidgetItem;
            const AnsiString caption = foundation::TemplateFolderCaption(name);
            item->setText(0, caption.empty() ? Q(name) : QString::fromUtf8(caption.c_str()));
            // The path is kept as raw bytes and not as a QString, so PathOf gives back exactly
            // what was stored and SelectPath can compare by equality.
            item->setData(0, kPathRole, QByteArray::fromStdString(path));
            item->setData(0, kKindRole, 0);
            item->setData(0, kLevelRole, childLevel);
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
            item->setFlags(item->flags() | Qt::ItemIsDropEnabled);
            // Whether a branch lies under "Pages" is settled once, at level 1, and handed down
            // unchanged from there. The comparison is case-sensitive.
            AddFolderItems(item, path, childLevel, childLevel == 1 ? name == "Pages" : underPages);
            folders.push_back(item);
        } else if (EndsWithNoCase(name, ".mcd")) {
            captions.OpenCurrent(path);
            auto* item = new QTreeWidgetItem;
            const AnsiString caption = captions.GetName();
            // A template that has no name of its own is shown under its file name.
            item->setText(0, Q(caption.empty() ? name : caption));
            item->setData(0, kPathRole, QByteArray::fromStdString(path));
            item->setData(0, kKindRole, 1);
            item->setData(0, kLevelRole, childLevel);
            item->setFlags((item->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
            files.push_back(item);
        } else if (childLevel == 4 && underPages && foundation::IsTemplateContentFile(name) && name != "~vrltmp.htm") {
            // Page-template files appear at level 4 only: in Pages/A/B/x.htm the folders have
            // levels 1, 2 and 3, and the file 4. The same file directly in Pages/A would have
            // level 3 and be left out. The label is lowercased, while the stored path keeps its
            // case.
            auto* item = new QTreeWidgetItem;
            item->setText(0, Q(language::LowerText(name)));
            item->setData(0, kPathRole, QByteArray::fromStdString(path));
            item->setData(0, kKindRole, 2);
            item->setData(0, kLevelRole, childLevel);
            item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
            files.push_back(item);
        }
    }
    // Orders by the text the user sees and not by the file name, following the rules of the
    // current locale.
    auto byCaption = [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return QString::localeAwareCompare(a->text(0), b->text(0)) < 0;
    };
    std::sort(folders.begin(), folders.end(), byCaption);
    std::sort(files.begin(), files.end(), byCaption);
    // Folders are attached before files, so they stand first whatever their captions. Until this
    // point the items are held only by the two vectors; the parent owns them from here on.
    for (QTreeWidgetItem* i : folders) parent->addChild(i);
    for (QTreeWidgetItem* i : files) parent->addChild(i);
}

// Reads the default template's path afresh and goes through the whole tree, setting both the icon
// and the flag on everything that isn't a folder. File items get their icon nowhere else, so a
// newly filled tree needs this call.
void TMacroCodeFrame::UpdateDefaultIcons() {
    TMacroDefaultTemplate def;
    def.FileName = DefaultTemplateFilePath();
    const AnsiString defaultPath = def.GetPath();
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        if (!IsFolderItem(item)) {
            // An empty default path means that no template is the default, so nothing is marked.
            const bool isDefault = !defaultPath.empty() && language::SameText(PathOf(item), defaultPath);
            item->setIcon(0, style()->standardIcon(isDefault ? QStyle::SP_DialogApplyButton : QStyle::SP_FileIcon));
            // This flag is what BTN_SetDefTemplateClick reads to decide between setting and
            // clearing the default.
            item->setData(0, Qt::UserRole + 3, isDefault);
        }
        for (int c = 0; c < item->childCount(); ++c) walk(item->child(c));
    };
    for (int i = 0; i < TRE_MacroCode->topLevelItemCount(); ++i) walk(TRE_MacroCode->topLevelItem(i));
}

// Rebuilds the tree from the disk, carrying the expanded folders and the selection over by path.
// Every item pointer obtained before the call is dangling after it, so callers copy the paths they
// need first. A renamed folder comes back collapsed, since its old path is no longer found.
void TMacroCodeFrame::RefreshTree() {
    const AnsiString selected = SelectedPath();
    std::vector<AnsiString> expanded;
    std::function<void(QTreeWidgetItem*)> remember = [&](QTreeWidgetItem* item) {
        if (item->isExpanded()) expanded.push_back(PathOf(item));
        for (int c = 0; c < item->childCount(); ++c) remember(item->child(c));
    };
    for (int i = 0; i < TRE_MacroCode->topLevelItemCount(); ++i) remember(TRE_MacroCode->topLevelItem(i));
    // Keeps the tree widget from emitting its own signals while it is emptied, refilled and given
    // its current item again; it lasts until the method returns.
    const QSignalBlocker block(TRE_MacroCode);
    TRE_MacroCode->clear();
    const AnsiString root = foundation::TemplatesRoot();
    auto* rootItem = new QTreeWidgetItem;
    rootItem->setText(0, U("Szablony"));
    rootItem->setData(0, kPathRole, QByteArray::fromStdString(root));
    rootItem->setData(0, kKindRole, 0);
    rootItem->setData(0, kLevelRole, 0);
    rootItem->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    AddFolderItems(rootItem, root, 0, false);
    TRE_MacroCode->addTopLevelItem(rootItem);
    // Expanding works only on an item that is already in a tree widget, so the root is added first
    // and the remembered folders are restored after that.
    rootItem->setExpanded(true);
    std::function<void(QTreeWidgetItem*)> restore = [&](QTreeWidgetItem* item) {
        if (std::find(expanded.begin(), expanded.end(), PathOf(item)) != expanded.end()) item->setExpanded(true);
        for (int c = 0; c < item->childCount(); ++c) restore(item->child(c));
    };
    restore(rootItem);
    UpdateDefaultIcons();
    // A path that was empty, or whose file is gone, leaves the tree with no current item.
    if (!SelectPath(selected)) TRE_MacroCode->setCurrentItem(nullptr);
}

// Makes the item with exactly this path current and opens the folders above it. The match is byte
// for byte, so a folder has to be given with its trailing slash. When nothing matches it returns
// false and leaves the current item as it was.
bool TMacroCodeFrame::SelectPath(const AnsiString& path) {
    if (path.empty()) return false;
    QTreeWidgetItem* found = nullptr;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        if (found) return;
        if (PathOf(item) == path) found = item;
        for (int c = 0; c < item->childCount() && !found; ++c) walk(item->child(c));
    };
    for (int i = 0; i < TRE_MacroCode->topLevelItemCount(); ++i) walk(TRE_MacroCode->topLevelItem(i));
    if (!found) return false;
    for (QTreeWidgetItem* p = found->parent(); p; p = p->parent()) p->setExpanded(true);
    TRE_MacroCode->setCurrentItem(found);
    return true;
}

void TMacroCodeFrame::SelectionChanged() {
    DeletePreviewFile();
    // The timer is halted along with the removal of the old preview file, before the rows and
    // blocks of the previous item are cleared and the new preview is made.
    TIM_RefreshPrev->stop();
    INS_Variables->ClearRows();
    LST_Blocks->clear();
    RefreshPreview();
    ApplySourceViewOption();
    const bool pageTemplate = IsPageTemplateItem(SelectedItem());
    // Page-template files can't be edited or added to here. With no selection both buttons stay
    // enabled, and the click handlers deal with that case themselves.
    BTN_EditMacro->setEnabled(!pageTemplate);
    BTN_AddMacro->setEnabled(!pageTemplate);
}

// ---- pages ----

void TMacroCodeFrame::SetPage(int page) {
    // A tab bar without a current tab reports -1.
    if (page < 0) return;
    Tab_Makro->setCurrentIndex(page);
    // The refresh timer runs only while the first page is shown; starting it when it already runs
    // restarts its interval.
    if (page == 0)
        TIM_RefreshPrev->start();
    else
        TIM_RefreshPrev->stop();
}

void TMacroCodeFrame::ShowTemplatesPage() {
    if (TAB_Templates->isVisible() && TAB_Templates->currentIndex() != 0) TAB_Templates->setCurrentIndex(0);
}

// ---- management ----

void TMacroCodeFrame::BTN_AddCategoryClick() {
    ShowTemplatesPage();
    QTreeWidgetItem* item = SelectedItem();
    if (!item) return;
    // With a file selected, the new category goes beside it: the containing folder becomes current
    // and is used from here on. Files are only ever added under a folder, so the parent exists.
    if (!IsFolderItem(item)) {
        TRE_MacroCode->setCurrentItem(item->parent());
        item = item->parent();
    }
    AnsiString name = Ansi("Nowa kategoria");
    if (!app::AskText(Ansi("Nazwa kategorii"), Ansi("Podaj nazwę nowej kategorii"), name, this)) return;
    const AnsiString folder = PathOf(item) + name;
    // A slash would point into another folder, while "." and ".." name folders that exist already,
    // so none of these can be a category's name.
    if (name.empty() || name.find('/') != AnsiString::npos || name == "." || name == "..") {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                   "Nie udało się utworzyć kategori: \"" + platform::AnsiToQString(name).toStdString() + "\"", this);
    } else if (foundation::DirExistsSafe(folder)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                   "Kategoria o takiej nazwie już istnieje!\r\nNie udało się utworzyć nowej!", this);
    } else {
        std::error_code ec;
        // The return value is tested and not ec alone: it is false for an error and also when no
        // new folder was made. The call creates one level only and, given ec, doesn't throw.
        if (!fs::create_directory(fs::path(platform::AnsiToNativePath(folder)), ec))
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                       "Nie udało się utworzyć kategori: \"" + platform::AnsiToQString(name).toStdString() + "\"",
                                       this);
    }
    RefreshTree();
}

void TMacroCodeFrame::BTN_AddMacroClick() {
    ShowTemplatesPage();
    if (IsPageTemplateItem(SelectedItem())) return;
    // The editor window is reached through a callback that may be unset. The tree is rebuilt
    // whatever it returns, whereas BTN_EditMacroClick does so only after a true result.
    if (editTemplate) editTemplate(this, false, {}, {}, SelectedFolder(), {});
    RefreshTree();
}

void TMacroCodeFrame::BTN_EditMacroClick() {
    ShowTemplatesPage();
    QTreeWidgetItem* item = SelectedItem();
    if (!item || IsPageTemplateItem(item)) return;
    if (!IsFolderItem(item)) {
        if (editTemplate && editTemplate(this, true, PathOf(item), A(item->text(0)), SelectedFolder(), {})) RefreshTree();
        return;
    }
    if (!item->parent()) return;  // the root keeps its name
    AnsiString oldPath = PathOf(item);
    // Without the trailing slash the last part can be split off: "T/Pages/Moje/" becomes
    // "T/Pages/Moje", which gives the name "Moje" and the folder "T/Pages/".
    if (!oldPath.empty() && oldPath.back() == '/') oldPath.pop_back();
    const AnsiString oldName = foundation::ExtractUrlFileName(oldPath);
    AnsiString name = A(item->text(0));
    if (!app::AskText(Ansi("Nazwa kategorii"), Ansi("Podaj nową nazwę kategorii"), name, this)) return;
    if (name.empty() || name.find('/') != AnsiString::npos || name == "." || name == "..") {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Nie udało się zmienić nazwy kategorii!", this);
        return;
    }
    const AnsiString newPath = foundation::FolderOf(oldPath) + name;
    // An unchanged name ends quietly. It has to be caught before the test below, which would find
    // the category itself and report it as a duplicate.
    if (name == oldName) return;
    // Tested beforehand because a rename may replace an existing empty folder on POSIX systems
    // without any error.
    if (foundation::DirExistsSafe(newPath)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                   "Kategoria o takiej nazwie już istnieje! Nie można było zmienić nazwy!", this);
        return;
    }
    std::error_code ec;
    fs::rename(fs::path(platform::AnsiToNativePath(oldPath)), fs::path(platform::AnsiToNativePath(newPath)), ec);
    if (ec) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Nie udało się zmienić nazwy kategorii!", this);
        return;
    }
    // Read before RefreshTree, which deletes the item and its parent.
    const AnsiString parent = PathOf(item->parent());
    RefreshTree();
    SelectPath(parent);
    // Runs after the rename on disk, because it looks for the templates in the new folder. Both
    // paths get their slash back, so that only whole folder names match.
    RenameHotKeyPaths(oldPath + "/", newPath + "/");
}

// Points the hot keys of the templates in a renamed folder at their new paths. The old path is
// rebuilt from the new one: with "T/Old/" and "T/New/", the file "T/New/a/x.mcd" was
// "T/Old/a/x.mcd".
void TMacroCodeFrame::RenameHotKeyPaths(const AnsiString& oldFolder, const AnsiString& newFolder) {
    std::vector<AnsiString> files;
    foundation::FindFiles(newFolder, "*.mcd", true, files);
    TMacroHotKeys keys;
    keys.FileName = HotKeysFilePath();
    for (const AnsiString& file : files) {
        // A starts-with test; it makes sure that the part cut off below really is the new folder.
        if (file.rfind(newFolder, 0) != 0) continue;
        keys.RenameHotKeyPath(oldFolder + file.substr(newFolder.size()), file);
    }
}

void TMacroCodeFrame::BTN_DelMacroClick() {
    ShowTemplatesPage();
    QTreeWidgetItem* item = SelectedItem();
    if (!item) return;
    // Caption and path are copied out here, and the rest of the method works from the copies.
    const std::string caption = item->text(0).toStdString();
    const AnsiString path = PathOf(item);
    if (IsFolderItem(item)) {
        if (!item->parent()) return;  // the root stays
        if (foundation::AskQuestionDlg("",
                                       "Czy na pewno chcesz usunąć kategorię \"" + caption +
                                           "\" wraz z wszystkimi szablonami znajdującymi się wewnątrz?",
                                       foundation::kAskYesNo, this) != 1)
            return;
        std::vector<AnsiString> files;
        foundation::FindFiles(path, "*.mcd", true, files);
        TMacroHotKeys keys;
        keys.FileName = HotKeysFilePath();
        // Hot keys are removed while the files still exist: DeleteHotKey wants the template's name
        // as well, and that comes from opening the file.
        for (const AnsiString& file : files) {
            TMacroCode t;
            t.OpenCurrent(file);
            keys.DeleteHotKey(file, t.GetName());
        }
        // The question was asked above, so the shell is told not to ask again.
        foundation::ShellFileOperation(path, {}, foundation::kShellDelete, foundation::kFofNoConfirmation | foundation::kFofSilent | foundation::kFofAllowUndo, '\0');
    } else {
        if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć szablon \"" + caption + "\"?", foundation::kAskYesNo,
                                       this) != 1)
            return;
        TMacroCode t;
        t.OpenCurrent(path);
        TMacroHotKeys keys;
        keys.FileName = HotKeysFilePath();
        keys.DeleteHotKey(path, t.GetName());
        foundation::ShellFileOperation(path, {}, foundation::kShellDelete, foundation::kFofNoConfirmation | foundation::kFofSilent | foundation::kFofAllowUndo, '\0');
    }
    RefreshTree();
}

void TMacroCodeFrame::BTN_SetDefTemplateClick() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item || IsFolderItem(item)) return;
    TMacroDefaultTemplate def;
    def.FileName = DefaultTemplateFilePath();
    // Works as a toggle: on the template that is the default already, an empty path is stored,
    // which clears the default. The icons are updated afterwards because UpdateDefaultIcons reads
    // the stored path again.
    def.SetPath(item->data(0, Qt::UserRole + 3).toBool() ? AnsiString() : PathOf(item));
    UpdateDefaultIcons();
}

// Returns false when the drop is refused and true once it was handed to MoveTemplate, even if the
// user then declines there. Folders can't be moved this way.
bool TMacroCodeFrame::DropTemplate(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool copy) {
    if (!dragged || !target || IsFolderItem(dragged)) return false;
    // Within its own category (a template or a subfolder there, or the category's own
    // item) nothing moves; any other item that is not a folder stands for its folder.
    if (target == dragged->parent() || target->parent() == dragged->parent()) return false;
    QTreeWidgetItem* folderItem = IsFolderItem(target) ? target : target->parent();
    if (!folderItem) return false;
    // Both paths are copied out of the items before the call, as MoveTemplate rebuilds the tree
    // and thereby deletes the items.
    MoveTemplate(PathOf(dragged), PathOf(folderItem), copy);
    return true;
}

void TMacroCodeFrame::MoveTemplate(const AnsiString& templatePath, const AnsiString& targetFolder, bool copy) {
    TMacroCode t;
    t.OpenCurrent(templatePath);
    const AnsiString fileName = foundation::ExtractUrlFileName(templatePath);
    const AnsiString target = targetFolder + fileName;
    if (target == templatePath) return;
    // Asked once before anything is touched; any answer but yes leaves both categories as they
    // were.
    if (foundation::FileExistsSafe(target)) {
        if (foundation::AskQuestionDlg("",
                                       "Szablon o nazwie \"" + platform::AnsiToQString(t.GetName()).toStdString() +
                                           "\" znajduje się już w kategorii \"" +
                                           platform::AnsiToQString(foundation::ExtractUrlFileName(
                                                                       targetFolder.substr(0, targetFolder.size() - 1)))
                                               .toStdString() +
                                           "\". Czy chcesz mimo to kontynuować?",
                                       foundation::kAskYesNo, this) != 1)
            return;
    }
    // Passed by reference below, so this one object, with whatever it remembers, answers for all
    // the files of the template.
    foundation::TReplaceFileQuestion replace(this);
    try {
        t.CopyTemplateFiles(targetFolder, !copy, std::ref(replace));
    } catch (const foundation::Error& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", platform::AnsiToQString(e.what()).toStdString(), this);
        // The copying may have stopped partway, so the tree is read again to show what is really
        // on the disk.
        RefreshTree();
        return;
    }
    TMacroHotKeys keys;
    keys.FileName = HotKeysFilePath();
    keys.RenameHotKeyPath(templatePath, target);
    RefreshTree();
    // The item for the new path exists only after the refresh, so the selection has to follow it.
    SelectPath(target);
}

} // namespace tools::ui
