// A project switch in the window built with the program's plug-ins: the file panel takes the
// project's filter, each project keeps its own publishing queue, and the remote panel moves
// to the project's server.
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/explorer_panel.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/remote_commands.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "projects/active_project.h"
#include "projects/project_switch.h"
#include "remote/server_definitions.h"
#include "remote/ui/remote_panel.h"
#include "remote/ui/remote_services.h"

namespace {

namespace fs = std::filesystem;

// Switches between two projects with the same files, in a window with the full set of plug-ins,
// and checks what the explorer, the publishing queue and the remote panel make of it. The
// projects, servers and selected server are stored before the window is built, so the panels find
// them when they open. A test changes a project's fields first and then switches to it, because
// the switch is what carries them to the panels. The explorer's hand-over to the extended search
// reuses the same set-up.
class ProjectSwitchWindow : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        for (const char* name : {"Pierwszy", "Drugi"}) {
            const fs::path root = env.Root() / name;
            vorlan::test::WriteFileBytes(root / "index.html", "<p>i</p>");
            vorlan::test::WriteFileBytes(root / "logo.png", "png");
            vorlan::test::WriteFileBytes(root / "css" / "a.css", "p{}");
            projects::TProject project;
            project.Name = name;
            project.RootDir = root.string() + "/";
            ASSERT_TRUE(projects::ProjectList().AddProject(project));
        }
        remote::TFtpServersList servers;
        for (const char* name : {"Serwer A", "Serwer B"}) {
            remote::TFtpServerSetting s;
            s.Name = name;
            // The tests look at which server is selected and do not connect, so a local address is
            // enough.
            s.Hostname = "127.0.0.1";
            s.Port = 1;
            servers.Add(std::move(s));
        }
        servers.SaveToRegistry();
        // Has to be stored before the remote panel is opened, which is expected to start on this
        // server.
        foundation::WriteSettingString("Main", "FTP_SelectedServerName", "Serwer A");
        // Forms and message boxes alike are answered with a cancel; a box's text is kept so that a
        // test can look for an error. The lambda holds this fixture, so TearDown removes it.
        platform::SetModalRunner([this](QDialog& dialog) {
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) boxes.push_back(box->Content().toStdString());
            return static_cast<int>(QDialog::Rejected);
        });
        // The whole set is taken, panel registration included, because the tests open the explorer
        // and the remote panel.
        plugins = app::program::MakeProgramPlugins();
        window = app::CreateMainWindow(plugins);
        window->show();
    }
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        // The plug-ins leave while their window still exists. The registered panels and remote
        // command hooks are global and outlive the window, so they are cleared after it.
        plugins.uninstall();
        window.reset();
        app::UnregisterAllPanels();
        app::SetRemoteCommandHooks({});
        platform::SetModalRunner({});
        projects::ProjectList().ActiveName.clear();
        for (const char* name : {"Pierwszy", "Drugi"}) projects::ProjectList().DeleteProject(name);
        foundation::ResetGlobalOptionsToDefaults();
    }
    // Looks the project up by name at each call, so no pointer is kept across a switch. Callers
    // use the result unchecked, which holds for the two names added in SetUp.
    projects::TProject* Project(const char* name) { return projects::ProjectList().FindProject(name); }
    app::ProgramPlugins plugins;
    std::unique_ptr<app::TMainFormx> window;
    std::vector<std::string> boxes;
};

// The file panel shows the project's filter; a value outside 1-7 leaves the filter alone.
TEST_F(ProjectSwitchWindow, TheFilePanelTakesTheProjectsFilter) {
    window->Action("MMNU_Show_MyDocuments2")->trigger();
    // The panel may come up after the command returns, so events are run for about half a second
    // at most, 50 rounds of 10 ms.
    for (int i = 0; i < 50 && !app::ExplorerFrame(); ++i) QTest::qWait(10);
    app::TExplorer_Frame* explorer = app::ExplorerFrame();
    ASSERT_NE(explorer, nullptr);
    // The order matters, as a value out of range shows the filter of the row before: 0 keeps the 3
    // and -1 keeps the 5. The last row tries the lower bound, 1.
    const struct {
        const char* project;
        int stored;
        int shown;
    } cases[] = {{"Pierwszy", 3, 3}, {"Drugi", 0, 3}, {"Pierwszy", 5, 5}, {"Drugi", -1, 5}, {"Pierwszy", 1, 1}};
    for (const auto& c : cases) {
        Project(c.project)->UsedFileFilterIndex = c.stored;
        projects::SwitchToProject(projects::ProjectList(), c.project);
        EXPECT_EQ(projects::ProjectList().ActiveName, c.project);
        EXPECT_EQ(explorer->FilterTag, c.shown) << c.project << " " << c.stored;
    }
}

// With a queue per project, switching saves the queue of the project being left and loads
// the new project's; without the setting one queue stays.
TEST_F(ProjectSwitchWindow, EachProjectKeepsItsOwnQueue) {
    // The queue object stays the same across switches and its content is exchanged, so this
    // reference remains good for the whole test.
    remote::TFtpQueue& queue = remote::ui::RemoteServices()->queue;
    foundation::WriteSettingBool("Main", "QueueForProjects", true);
    projects::SwitchToProject(projects::ProjectList(), "Pierwszy");
    // Starts the first project's queue from nothing, so the counts below come from the one item
    // added here.
    queue.ClearQueue();
    remote::TFtpQueueItem item;
    item.ServerFriendlyName = "Serwer A";
    item.ServerName = "127.0.0.1";
    item.LocalPath = (env.Root() / "Pierwszy" / "index.html").string();
    item.RemotePath = "/index.html";
    queue.AddItem(item);
    ASSERT_EQ(queue.GetCount(), 1);
    projects::SwitchToProject(projects::ProjectList(), "Drugi");
    // Zero shows that the item left with its project and was not carried into the second one.
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_NE(queue.QueueFileName().find("Drugi_pubqueue.dat"), std::string::npos);
    projects::SwitchToProject(projects::ProjectList(), "Pierwszy");
    // The item returns after the queue held the other project's empty list, so it must have been
    // saved on leaving and loaded on coming back.
    ASSERT_EQ(queue.GetCount(), 1);
    EXPECT_EQ(queue.GetItem(0)->LocalPath, item.LocalPath);
    // One queue for all: the switch keeps it.
    foundation::WriteSettingBool("Main", "QueueForProjects", false);
    projects::SwitchToProject(projects::ProjectList(), "Drugi");
    // The second project's own queue was empty, so a count of 1 shows that nothing was loaded in
    // place of the current queue.
    EXPECT_EQ(queue.GetCount(), 1);
}

// The remote panel, open and not connected, moves to the server the project names; a
// project naming a server that does not exist loses its automatic switch after an error.
TEST_F(ProjectSwitchWindow, TheRemotePanelMovesToTheProjectsServer) {
    window->Action("MMNU_Show_2FTP")->trigger();
    remote::ui::TFTP_Frame* panel = remote::ui::RemotePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->SelectedServer(), nullptr);
    EXPECT_EQ(panel->SelectedServer()->Name, "Serwer A");
    // Set while the project is not yet active, since the switch reads these fields.
    Project("Drugi")->AutoServer = true;
    Project("Drugi")->AutoServerName = "Serwer B";
    projects::SwitchToProject(projects::ProjectList(), "Drugi");
    ASSERT_NE(panel->SelectedServer(), nullptr);
    EXPECT_EQ(panel->SelectedServer()->Name, "Serwer B");
    EXPECT_EQ(panel->PMNU_FTPServerList->text().toStdString(), "Serwer B");
    // The new choice is also written to the settings, replacing the "Serwer A" stored in SetUp.
    EXPECT_EQ(foundation::ReadSettingString("Main", "FTP_SelectedServerName", ""), "Serwer B");

    Project("Pierwszy")->AutoServer = true;
    Project("Pierwszy")->AutoServerName = "Nieznany";
    projects::SwitchToProject(projects::ProjectList(), "Pierwszy");
    // No server has this name, so the panel stays where the previous switch put it.
    EXPECT_EQ(panel->SelectedServer()->Name, "Serwer B");
    EXPECT_FALSE(Project("Pierwszy")->AutoServer);
    ASSERT_FALSE(boxes.empty());
    // Looks at the last box and just for the server's name in it, so the exact wording of the
    // message is left open.
    EXPECT_NE(boxes.back().find("Nieznany"), std::string::npos);
}

} // namespace

#include <QItemSelectionModel>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeView>

#include "tools/ui/extended_search_dialog.h"

namespace {

// The explorer's selection opens the extended search: a folder and two files give both
// lists with the folder choice; one current file alone gives the file choice, in the
// conversion mode for "Konwertuj znaki narodowe na...".
using ExplorerHandOver = ProjectSwitchWindow;

TEST_F(ExplorerHandOver, TheSelectionOpensTheExtendedSearch) {
    const fs::path folder = env.Root() / "Pierwszy";
    // Folders have to be listed beside the files, as the first selection includes "css".
    foundation::Folders_visible = true;
    window->Action("MMNU_Show_MyDocuments2")->trigger();
    for (int i = 0; i < 50 && !app::ExplorerFrame(); ++i) QTest::qWait(10);
    app::TExplorer_Frame* explorer = app::ExplorerFrame();
    ASSERT_NE(explorer, nullptr);
    explorer->ShowFolder(folder.string());
    QTreeView* list = explorer->ShellFileList;
    // Selects the named entries, trying again until they are all there: up to 100 rounds of 20 ms,
    // about two seconds. Each round clears the selection first, so one made from a half-read
    // folder or by an earlier call does not remain.
    const auto select = [&](const std::vector<std::string>& names) {
        QModelIndexList rows;
        // The folder's entries come in as the model reads them.
        for (int i = 0; i < 100 && rows.size() < static_cast<int>(names.size()); ++i) {
            QTest::qWait(20);
            list->clearSelection();
            // The slash in front of the name makes the match cover a whole last path part, so
            // "index.html" does not also pick "myindex.html".
            explorer->SelectWhere([&](const std::string& path, bool) {
                for (const std::string& n : names)
                    if (path.ends_with("/" + n)) return true;
                return false;
            }, true);
            rows = list->selectionModel()->selectedRows(0);
        }
        ASSERT_EQ(rows.size(), static_cast<int>(names.size()));
        // The current entry is set apart from the selection, and NoUpdate leaves the selected rows
        // as they are. The single-file case needs this, as it works on the current file.
        list->selectionModel()->setCurrentIndex(rows.first(), QItemSelectionModel::NoUpdate);
    };
    // Sorted because the order in the dialog's lists is not under test; the expected lists are
    // written in sorted order.
    const auto items = [](QListWidget* w) {
        std::vector<std::string> out;
        for (int i = 0; i < w->count(); ++i) out.push_back(w->item(i)->text().toStdString());
        std::sort(out.begin(), out.end());
        return out;
    };
    QAction* search = explorer->findChild<QAction*>("PMNU_Fil_ExtSearch");
    QAction* convert = explorer->findChild<QAction*>("PMNU_Fil_ExtConvert");
    ASSERT_NE(search, nullptr);
    ASSERT_NE(convert, nullptr);
    select({"index.html", "logo.png", "css"});
    search->trigger();
    tools::ui::TExtSzukDlg* dialog = tools::ui::ExtSzukDlg();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->RAD_Szuk->isChecked());
    // One folder among the selected entries is enough for the folder choice, while the two files
    // still go to their own list.
    EXPECT_TRUE(dialog->RAD_Folder->isChecked());
    EXPECT_EQ(items(dialog->LST_Folders), std::vector<std::string>{(folder / "css").string()});
    EXPECT_EQ(items(dialog->LST_Files), (std::vector<std::string>{(folder / "index.html").string(), (folder / "logo.png").string()}));
    dialog->close();

    // The earlier three entries are dropped by the helper, so the command sees one file and no
    // folder, which is what leads to the file choice below.
    select({"index.html"});
    convert->trigger();
    // A closed dialog deletes itself; the command shows the one open now.
    dialog = tools::ui::ExtSzukDlg();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->RAD_Polskie->isChecked());
    EXPECT_TRUE(dialog->RAD_Files->isChecked());
    EXPECT_EQ(items(dialog->LST_Files), std::vector<std::string>{(folder / "index.html").string()});
    dialog->close();
}

} // namespace
