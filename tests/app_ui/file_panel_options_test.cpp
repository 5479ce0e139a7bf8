// The file panel ("Moje projekty") in the window built with the program's plug-ins: when the
// browser follows the documents, as the program settings' "Pliki" options say.
#include <gtest/gtest.h>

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
        window = std::make_unique<app::TMainFormx>();
        plugins_.install(*window);
        window->show();
    }
    // The explorer of the window, made by showing its tool window, on the site's folder.
    app::TExplorer_Frame* Explorer() {
        auto* dock = window->findChild<QDockWidget*>("TBT_MyDocuments");
        if (!dock) return nullptr;
        dock->show();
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

} // namespace
