// The explorer's list menu in the window built with the program's plug-ins: a file joins the
// active project's forced includes, and the properties of the selection.
#include <filesystem>
#include <map>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/explorer_panel.h"
#include "app/ui/file_properties_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "projects/active_project.h"

namespace {

namespace fs = std::filesystem;

// Each test starts with a small site on disk, a project registered over it, and the main window
// built with its plug-ins and the explorer showing. Tests pick entries through Select, which also
// brings the menu up to date, then read or trigger the action found by Item. A dialog opened on
// the way is handed to script instead of waiting for a user. TearDown takes back the project,
// options and panels, since they are reached through global functions.
class ExplorerProjectItems : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        site = env.Root() / "site";
        // Each file holds one byte, and the sizes expected by the properties test are counted from
        // that.
        for (const char* name : {"lib.php", "czesci/menu.inc", "style.css", "theme.less", "app.js", "index.html"})
            vorlan::test::WriteFileBytes(site / name, "x");
        projects::TProject project;
        project.Name = "Strona";
        project.RootDir = site.string() + "/";
        // The project is only listed here; ActiveName is left alone, so a test can look at the
        // menu before a project is active.
        ASSERT_TRUE(projects::ProjectList().AddProject(project));
        // script is looked up when a dialog is run, so a test may set it long after SetUp. With
        // none set, the dialog simply counts as rejected.
        platform::SetModalRunner([this](QDialog& dialog) {
            if (script) script(dialog);
            return static_cast<int>(QDialog::Rejected);
        });
        plugins = app::program::MakeProgramPlugins();
        window = app::CreateMainWindow(plugins);
        window->show();
        window->Action("MMNU_Show_MyDocuments2")->trigger();
        // Waits at most about half a second (50 times 10 ms) for the panel to appear.
        for (int i = 0; i < 50 && !app::ExplorerFrame(); ++i) QTest::qWait(10);
        explorer = app::ExplorerFrame();
        ASSERT_NE(explorer, nullptr);
    }
    void TearDown() override {
        plugins.uninstall();
        window.reset();
        app::UnregisterAllPanels();
        // The runner captures this fixture, so it must be replaced before the fixture is
        // destroyed.
        platform::SetModalRunner({});
        projects::ProjectList().ActiveName.clear();
        projects::ProjectList().DeleteProject("Strona");
        foundation::ResetGlobalOptionsToDefaults();
    }
    // Shows the folder and selects the named entries (the menu's state follows). The list
    // fills and sorts in the background: the choice is made again until it holds.
    void Select(const fs::path& folder, const std::vector<std::string>& names) {
        if (explorer->CurrentFolder() != folder.string() + "/") explorer->ShowFolder(folder.string());
        // Gives up after 100 rounds of 30 ms without failing, so callers check the size of the
        // selection themselves.
        for (int attempt = 0; attempt < 100; ++attempt) {
            explorer->ShellFileList->clearSelection();
            for (const std::string& name : names)
                explorer->SelectWhere(
                    [name](std::string path, bool) {
                        while (path.size() > 1 && path.back() == '/') path.pop_back();
                        // The leading slash makes the whole last part of the path match: "lib.php"
                        // does not pick "mylib.php". Trailing slashes were cut off first so that a
                        // folder can match too.
                        return path.ends_with("/" + name);
                    },
                    true);
            // With no names the sizes agree at once (0 and 0), so the row count is what makes an
            // empty selection wait for a filled list.
            if (explorer->SelectedPaths().size() == names.size() &&
                explorer->ListProxy->rowCount(explorer->ShellFileList->rootIndex()) > 0)
                break;
            QTest::qWait(30);
        }
        explorer->UpdateFileListMenu();
    }
    QAction* Item(const char* name) const { return explorer->findChild<QAction*>(name); }
    fs::path site;
    app::ProgramPlugins plugins;
    std::unique_ptr<app::TMainFormx> window;
    app::TExplorer_Frame* explorer = nullptr;
    std::function<void(QDialog&)> script;
};

// Offered for scripts, PHP and style sheets while a project is active; the file joins the
// list of its kind once, by its path below the project's root (a ".less" sheet joins none).
TEST_F(ExplorerProjectItems, AFileJoinsTheForcedIncludesOfTheActiveProject) {
    QAction* item = Item("PMNI_File_VirtualIncludes");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "Dodaj do wymuszonego dołączania");
    Select(site, {"lib.php"});
    EXPECT_FALSE(item->isEnabled());  // no active project yet
    projects::ProjectList().ActiveName = "Strona";

    struct Case {
        fs::path folder;
        std::string name;
        bool offered;
    };
    // "lib.php" comes twice to show that a second joining adds no duplicate.
    const std::vector<Case> cases = {
        {site, "lib.php", true},     {site, "lib.php", true}, {site, "style.css", true},
        {site, "theme.less", true},  {site, "app.js", true},  {site, "index.html", false},
        {site / "czesci", "menu.inc", false},
    };
    for (const Case& c : cases) {
        Select(c.folder, {c.name});
        ASSERT_EQ(explorer->SelectedPaths().size(), 1u) << c.name;
        EXPECT_EQ(item->isEnabled(), c.offered) << c.name;
        // Triggered even where the item is not offered, so the lists compared at the end also
        // prove that a refused file was not added.
        item->trigger();
    }
    // Both files are offered singly, so it is their number that disables the item.
    Select(site, {"lib.php", "app.js"});
    ASSERT_EQ(explorer->SelectedPaths().size(), 2u);
    EXPECT_FALSE(item->isEnabled());
    item->trigger();

    const projects::TProject* project = projects::ActiveProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->VirtualIncludesPhp, std::vector<std::string>{"lib.php"});
    EXPECT_EQ(project->VirtualIncludesCss, std::vector<std::string>{"style.css"});
    EXPECT_EQ(project->VirtualIncludesJs, std::vector<std::string>{"app.js"});
}

// One file and several entries chosen in the list, and a folder with what it holds.
TEST_F(ExplorerProjectItems, ThePropertiesOfTheSelection) {
    vorlan::test::WriteFileBytes(site / "czesci" / "deep" / "big.txt", std::string(1000, 'a'));
    // Octal 0640 is read and write for the owner, read for the group and nothing for others, shown
    // as "rw-r-----".
    fs::permissions(site / "lib.php", fs::perms(0640));
    QAction* item = Item("PMNU_Fil_Propert");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "Właściwości");
    Select(site, {});
    EXPECT_FALSE(item->isEnabled());

    struct Case {
        // Only the rows named in shown are read and compared; the case of three files leaves out
        // the folder and the permissions.
        std::vector<std::string> names;
        std::map<std::string, std::string> shown;
    };
    const std::string folder = site.string() + "/";
    const std::vector<Case> cases = {
        {{"lib.php"},
         {{"LBL_Name", "lib.php"}, {"LBL_Folder", folder}, {"LBL_Kind", "plik"}, {"LBL_Size", "1 bajt"},
          {"LBL_Permissions", "rw-r-----"}, {"LBL_Contents", ""}}},
        {{"lib.php", "app.js", "index.html"},
         {{"LBL_Name", ""}, {"LBL_Kind", "zaznaczone elementy: 3"}, {"LBL_Size", "3 bajty"},
          {"LBL_Contents", "plików: 3, folderów: 0"}}},
    };
    for (const Case& c : cases) {
        Select(site, c.names);
        ASSERT_EQ(explorer->SelectedPaths().size(), c.names.size()) << c.names[0] << " of " << explorer->ListProxy->rowCount(explorer->ShellFileList->rootIndex());
        EXPECT_TRUE(item->isEnabled());
        std::map<std::string, std::string> seen;
        std::string caption;
        script = [&](QDialog& dialog) {
            auto* properties = dynamic_cast<app::TFRM_FileProperties*>(&dialog);
            // A failed ASSERT leaves only this lambda, not the test; seen then stays empty and the
            // comparison after the trigger fails as well.
            ASSERT_NE(properties, nullptr);
            caption = dialog.windowTitle().toStdString();
            for (const auto& [row, value] : c.shown) seen[row] = properties->Value(row.c_str()).toStdString();
        };
        item->trigger();
        // The lambda refers to locals of this round, so it must not outlive them.
        script = nullptr;
        EXPECT_EQ(caption, "Właściwości");
        EXPECT_EQ(seen, c.shown) << c.names[0];
    }
    // A folder: what it holds, walked through.
    const app::TFRM_FileProperties folderInfo({(site / "czesci").string()});
    EXPECT_EQ(folderInfo.Value("LBL_Kind").toStdString(), "folder");
    // 1 byte of "menu.inc" and 1000 of "deep/big.txt".
    EXPECT_EQ(folderInfo.Value("LBL_Size").toStdString(), "1001 bajtów");
    // "deep" is the one folder counted; "czesci" itself is not.
    EXPECT_EQ(folderInfo.Value("LBL_Contents").toStdString(), "plików: 2, folderów: 1");
}

} // namespace
