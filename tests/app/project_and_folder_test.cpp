#include <filesystem>

#include <gtest/gtest.h>

#include "app/main_settings.h"
#include "app/project_and_folder.h"
#include "app/start_up.h"
#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/settings_store.h"

namespace {

namespace fs = std::filesystem;

// A project list of one project, "Strona", rooted at site/.
class ProjectAndFolder : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        root = (env.Root() / "site").string() + "/";
        fs::create_directories(env.Root() / "site/css");
        fs::create_directories(env.Root() / "elsewhere");
        app::TProjectHooks hooks;
        hooks.switchToProject = [this](const std::string& name) {
            switches.push_back(name);
            active = name == "Strona" ? name : "";
        };
        hooks.activeProjectName = [this] { return active; };
        hooks.activeProjectRoot = [this] { return active.empty() ? std::string() : root; };
        app::SetProjectHooks(std::move(hooks));
    }
    void TearDown() override {
        app::SetProjectHooks({});
        foundation::ResetGlobalOptionsToDefaults();
    }
    std::string root, active;
    std::vector<std::string> switches;
};

TEST_F(ProjectAndFolder, TheLastProjectAndFolderComeBack) {
    foundation::WriteSettingString("Main", "CurrentProject6", "Strona");
    foundation::WriteSettingString("Main", "Last_path", root + "css");
    app::RestoreProjectAndFolder();
    EXPECT_EQ(switches, std::vector<std::string>{"Strona"});
    EXPECT_EQ(app::BrowserFolder(), root + "css/");
    // The open dialog starts there.
    EXPECT_EQ(foundation::GetShellTreeFolder(), root + "css/");

    // At exit both are stored as they stand.
    active.clear();
    app::SyncFileBrowserToPath((env.Root() / "elsewhere").string());
    app::SaveMainSettings();
    EXPECT_EQ(foundation::ReadSettingString("Main", "CurrentProject6", ""), app::kNoProjectMarker);
    EXPECT_EQ(foundation::ReadSettingString("Main", "Last_path", ""), (env.Root() / "elsewhere").string() + "/");
}

TEST_F(ProjectAndFolder, TheOlderValueIsReadOnceAndTheMarkerMeansNoProject) {
    foundation::WriteSettingString("Main", "CurrentProject", "Strona");
    foundation::WriteSettingString("Main", "CurrentProject6", app::kNoProjectMarker);
    app::RestoreProjectAndFolder();
    EXPECT_FALSE(foundation::SettingValueExists("Main", "CurrentProject"));
    app::RestoreProjectAndFolder();
    EXPECT_EQ(switches, (std::vector<std::string>{"Strona", ""}));
}

TEST_F(ProjectAndFolder, StartFolderByTheSetting) {
    struct Case {
        int startupFolder;
        std::string fixed;
        std::string expected;
    };
    const std::string last = root + "css/";
    const std::vector<Case> cases = {
        {0, root, last},
        {1, root, root},
        // A fixed folder that is gone: the last one.
        {1, root + "gone", last},
    };
    for (const Case& c : cases) {
        app::SyncFileBrowserToPath(env.Root().string());
        foundation::WriteSettingString("Main", "Last_path", last);
        foundation::WriteSettingInteger("Main", "Startup_Folder", c.startupFolder);
        foundation::WriteSettingString("Main", "Startup_Folder_Path", c.fixed);
        app::RestoreProjectAndFolder();
        EXPECT_EQ(app::BrowserFolder(), c.expected) << c.startupFolder << " " << c.fixed;
    }
}

// With a project active the browser stays inside its tree; a file moves it to its folder.
TEST_F(ProjectAndFolder, TheBrowserFollowsPathsInsideTheActiveProject) {
    vorlan::test::WriteFileBytes(env.Root() / "site/css/a.css", "p{}");
    active = "Strona";
    app::SyncFileBrowserToPath(root);
    app::SyncFileBrowserToPath((env.Root() / "site/css/a.css").string());
    EXPECT_EQ(app::BrowserFolder(), root + "css/");
    app::SyncFileBrowserToPath((env.Root() / "elsewhere").string());
    EXPECT_EQ(app::BrowserFolder(), root + "css/");
    app::SyncFileBrowserToPath("ftp://user@example.com/x/");
    EXPECT_EQ(app::BrowserFolder(), root + "css/");
}

} // namespace
