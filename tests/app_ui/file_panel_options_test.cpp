// The file panel ("Moje projekty") in the window built with the program's plug-ins: when the
// browser follows the documents, as the program settings' "Pliki" options say.
#include <gtest/gtest.h>

#include "documents/ui/file_list_model.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileSystemModel>
#include <QHelpEvent>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolTip>
#include <QTreeView>

#include <filesystem>

#include "app/project_and_folder.h"
#include "app/start_up.h"
#include "app/ui/explorer_panel.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/program_start.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "program/program_plugins.h"

namespace {

namespace fs = std::filesystem;
using vorlan::test::WriteFileBytes;

class FilePanelOptions : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        site = env.Root() / "site";
        WriteFileBytes(site / "a.html", "<p>a</p>");
        WriteFileBytes(site / "other/b.html", "<p>b</p>");
        WriteFileBytes(site / "saved/keep.txt", "k");
        WriteFileBytes(site / "all/keep.txt", "k");
        fs::create_directories(site / "elsewhere");
        fs::create_symlink(site / "a.html", site / "link.html");
    }
    void TearDown() override {
        window.reset();
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        foundation::ResetGlobalOptionsToDefaults();
        app::UnregisterAllPanels();
    }
    void Start() {
        window.reset();
        window = app::CreateMainWindow(plugins_);
        window->show();
    }
    // The explorer of the window, made by its menu item, on the site's folder.
    app::TExplorer_Frame* Explorer() {
        if (!app::ExplorerFrame()) window->Action("MMNU_Show_MyDocuments2")->trigger();
        for (int i = 0; i < 50 && !app::ExplorerFrame(); ++i) QTest::qWait(10);
        app::TExplorer_Frame* frame = app::ExplorerFrame();
        if (!frame) return nullptr;
        frame->ShowFolder(site.string());
        for (int i = 0; i < 100 && frame->ListProxy->rowCount(frame->ShellFileList->rootIndex()) < 6; ++i) QTest::qWait(20);
        return frame;
    }
    static QModelIndex Row(app::TExplorer_Frame& frame, const char* name) {
        const QModelIndex root = frame.ShellFileList->rootIndex();
        for (int row = 0; row < frame.ListProxy->rowCount(root); ++row)
            if (frame.ListProxy->index(row, 0, root).data().toString() == name) return frame.ListProxy->index(row, 0, root);
        return {};
    }
    static QImage Image(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

    fs::path site;
    std::unique_ptr<app::TMainFormx> window;

private:
    app::ProgramPlugins plugins_ = app::program::MakeProgramPlugins();
};

// The browser follows the document made current (Main/ChangeDirChangingDocNew) and a saved
// one (Main/Change_directory_on_file_save), never while everything is saved at once.
TEST_F(FilePanelOptions, TheBrowserFollowsDocumentsAsTheOptionsSay) {
    struct Case {
        bool followCurrent, followSaved;
    };
    for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.followCurrent) + std::to_string(c.followSaved));
        foundation::ChangeDirChangingDocNew = c.followCurrent;
        foundation::Change_directory_on_file_save = c.followSaved;
        foundation::Change_directory_on_file_open = false;
        Start();
        app::FollowCurrentDocumentFolder();  // as the program does once its window is up
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument((site / "a.html").string(), true));
        ASSERT_TRUE(list.OpenDocument((site / "other/b.html").string(), true));
        const std::string elsewhere = (site / "elsewhere").string() + "/";
        const std::string other = (site / "other").string() + "/";

        app::SyncFileBrowserToPath(elsewhere);
        list.SelectDocument(list.IndexOfFile((site / "other/b.html").string()));
        EXPECT_EQ(app::BrowserFolder(), c.followCurrent ? other : elsewhere);

        app::SyncFileBrowserToPath(elsewhere);
        ASSERT_TRUE(list.SaveDocumentTo(list.GetActiveIndex(), (site / "saved/b.html").string()));
        EXPECT_EQ(app::BrowserFolder(), c.followSaved ? (site / "saved").string() + "/" : elsewhere);

        // "Zapisz wszystkie" leaves the browser where it is.
        app::SyncFileBrowserToPath(elsewhere);
        list.SetText(list.GetActiveIndex(), "<p>changed</p>", true);
        ASSERT_TRUE(list.IsModified(list.GetActiveIndex()));
        QAction* saveAll = window->Action("MainMenu_Zachowaj_Wszystkie");
        saveAll->setEnabled(true);
        saveAll->trigger();
        EXPECT_FALSE(list.IsModified(list.GetActiveIndex()));
        EXPECT_EQ(app::BrowserFolder(), elsewhere);

        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
    }
}

// "Pasek przycisków plików po prawej stronie listy" (Main/FilesToolbarOnRight): the list's
// buttons stand down the right-hand side of the list, else in a row above it.
TEST_F(FilePanelOptions, TheListsButtonsStandWhereTheOptionSays) {
    for (const bool onRight : {true, false}) {
        SCOPED_TRACE(onRight);
        foundation::FilesToolbarOnRight = onRight;
        Start();
        app::TExplorer_Frame* frame = Explorer();
        ASSERT_NE(frame, nullptr);
        QToolBar* buttons = frame->DOCK_FilesBtns;
        ASSERT_TRUE(buttons->isVisible());
        const QWidget* panel = buttons->parentWidget();
        const QRect bar(buttons->mapTo(panel, QPoint(0, 0)), buttons->size());
        const QRect list(frame->ShellFileList->mapTo(panel, QPoint(0, 0)), frame->ShellFileList->size());
        EXPECT_EQ(buttons->orientation(), onRight ? Qt::Vertical : Qt::Horizontal);
        if (onRight) {
            EXPECT_GE(bar.left(), list.right());
            EXPECT_LT(bar.top(), list.bottom());
        } else {
            EXPECT_LE(bar.bottom(), list.top());
        }
    }
}

// "Pokaż dymki podpowiedzi o pliku" (Main/ShowFileInfoHints): the list's entries and the
// tree's folders tell of their file in a hint; without it they have none.
TEST_F(FilePanelOptions, HintsTellOfTheFileWhenTheOptionIsOn) {
    for (const bool hints : {true, false}) {
        SCOPED_TRACE(hints);
        foundation::ShowFileInfoHints = hints;
        Start();
        app::TExplorer_Frame* frame = Explorer();
        ASSERT_NE(frame, nullptr);
        const QModelIndex page = Row(*frame, "a.html");
        ASSERT_TRUE(page.isValid());
        const QString hint = page.data(Qt::ToolTipRole).toString();
        if (hints) {
            EXPECT_TRUE(hint.contains("a.html")) << hint.toStdString();
            EXPECT_TRUE(hint.contains(documents::ui::FileListSize(8))) << hint.toStdString();  // "<p>a</p>"
        } else {
            EXPECT_TRUE(hint.isEmpty()) << hint.toStdString();
        }

        // The tree: a help event over the site's folder.
        QTreeView* tree = frame->ShellDirFilesTree;
        // The model sorts its rows as they come: the index is taken anew each time.
        const QString sitePath = QString::fromStdString(site.string());
        QRect cell;
        for (int i = 0; i < 250 && cell.isEmpty(); ++i) {
            const QModelIndex folder = frame->TreeModel->index(sitePath);
            ASSERT_TRUE(folder.isValid());
            tree->scrollTo(folder);
            QTest::qWait(20);
            cell = tree->visualRect(frame->TreeModel->index(sitePath));
        }
        ASSERT_FALSE(cell.isEmpty());
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, cell.center(), tree->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(tree->viewport(), &help);
        if (hints) {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_TRUE(QToolTip::text().contains("site")) << QToolTip::text().toStdString();
        } else {
            EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text().contains("site")) << QToolTip::text().toStdString();
        }
        QToolTip::hideText();
    }
}

// "Wyświetlaj ikony overlay na liście plików" (Main/ShowOverlayedIcons): a link bears a mark
// over its icon in the list and the tree; without the overlays it looks like a plain file
// or folder.
TEST_F(FilePanelOptions, LinksBearTheirMarkOnlyWithOverlays) {
    fs::create_directory_symlink(site / "other", site / "linked");
    for (const bool overlays : {true, false}) {
        SCOPED_TRACE(overlays);
        foundation::ShowOverlayedIcons = overlays;
        Start();
        app::TExplorer_Frame* frame = Explorer();
        ASSERT_NE(frame, nullptr);
        QModelIndex link, page, linkedFolder, folder;
        // The icons come with the gatherer's information about each entry.
        for (int i = 0; i < 100; ++i) {
            link = Row(*frame, "link.html");
            page = Row(*frame, "a.html");
            linkedFolder = Row(*frame, "linked");
            folder = Row(*frame, "other");
            if (link.isValid() && linkedFolder.isValid() && !frame->ListModel->type(frame->ListProxy->mapToSource(link)).isEmpty()) break;
            QTest::qWait(20);
        }
        ASSERT_TRUE(link.isValid() && page.isValid() && linkedFolder.isValid() && folder.isValid());
        const auto icon = [](const QModelIndex& index) { return Image(index.data(Qt::DecorationRole).value<QIcon>()); };
        EXPECT_EQ(icon(link) != icon(page), overlays);
        EXPECT_EQ(icon(linkedFolder) != icon(folder), overlays);

        // The tree shows the linked folder the same way.
        const QModelIndex treeLink = frame->TreeModel->index(QString::fromStdString((site / "linked").string()));
        const QModelIndex treeFolder = frame->TreeModel->index(QString::fromStdString((site / "other").string()));
        ASSERT_TRUE(treeLink.isValid() && treeFolder.isValid());
        for (int i = 0; i < 100 && frame->TreeModel->type(treeLink).isEmpty(); ++i) QTest::qWait(20);
        EXPECT_EQ(Image(treeLink.data(Qt::DecorationRole).value<QIcon>()) != Image(treeFolder.data(Qt::DecorationRole).value<QIcon>()), overlays);
    }
}

} // namespace
