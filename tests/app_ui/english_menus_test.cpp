// Every menu of the window read in English: the walk opens each menu and submenu as a user
// does, twice (a menu filled as it opens is filled again), with the lists the menus are
// built from not empty: bookmarks and to-do items of the page, recent files, projects,
// templates and formatting presets of the user data a first start copies.
#include <filesystem>
#include <string>

#include <QAction>
#include <gtest/gtest.h>

#include "app/recent_files.h"
#include "documents/file_objects.h"
#include "english_walk.h"
#include "foundation/user_data_folder.h"
#include "platform/locations.h"
#include "program_window_fixture.h"
#include "projects/project_switch.h"

namespace {

using vorlan::test::TFindings;
using vorlan::test::TProgramWindow;
using vorlan::test::TWalk;

class EnglishMenus : public vorlan::test::IsolatedTest, public TFindings {
protected:
    void SetUp() override {
        Begin();
        const std::filesystem::path shipped = platform::ShippedDataFolder();
        for (const char* folder : {"Settings", "Templates"})
            std::filesystem::copy(shipped / folder, env.UserDataDir() / folder, std::filesystem::copy_options::recursive);
        savedUserData_ = foundation::UserDataFolder;
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        root_ = env.Root() / "witryna";
        vorlan::test::WriteFileBytes(root_ / "index.html",
                                     "<html><head><title>t</title></head><body>\n<p>i</p>\n<p>j</p>\n</body></html>");
        vorlan::test::WriteFileBytes(root_ / "stara.html", "<p>s</p>");
        app::RecentFiles().SetItems({(root_ / "stara.html").string()});
    }
    void TearDown() override {
        app::RecentFiles().SetItems({});
        foundation::UserDataFolder = savedUserData_;
        End();
    }

    // The page open with a numbered and a named bookmark and a to-do item at the caret.
    void OpenMarkedPage() {
        auto& docs = documents::FileObjects();
        ASSERT_TRUE(docs.OpenDocument((root_ / "index.html").string(), true));
        documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
        ASSERT_NE(doc, nullptr);
        doc->AddCustomBookmark("naglowek", 0, 1);
        documents::TFileObjectTodoItem todo;
        todo.Name = "poprawic";
        todo.Description = "opis";
        doc->AddTodoItem(todo, 0, 0);
    }

    std::filesystem::path root_;

private:
    foundation::AnsiString savedUserData_;
};

TEST_F(EnglishMenus, EveryMenuWithAPageOpenShowsNoPolishText) {
    {
        const TProgramWindow window;
        OpenMarkedPage();
        window->Action("ACT_SetBookMarka1")->trigger();
        TWalk walk(*this, *window);
        walk.Menus();
        // The window itself: the page's tab with its tip, the panels' titles.
        command = QStringLiteral("the window");
        Read(&*window);
    }
    // The walk reached the menu bar's menus and the ones built as they open.
    EXPECT_GE(menus.size(), 60u);
    EXPECT_TRUE(polish.empty()) << Report();
}

TEST_F(EnglishMenus, EveryMenuWithAProjectShowsNoPolishText) {
    projects::TProject project;
    project.Name = "Witryna";
    project.RootDir = root_.string() + "/";
    ASSERT_TRUE(projects::ProjectList().AddProject(project));
    {
        const TProgramWindow window;
        projects::SwitchToProject(projects::ProjectList(), "Witryna");
        OpenMarkedPage();
        TWalk walk(*this, *window);
        walk.Menus();
    }
    projects::ProjectList().ActiveName.clear();
    projects::ProjectList().DeleteProject("Witryna");
    EXPECT_TRUE(polish.empty()) << Report();
}

} // namespace
