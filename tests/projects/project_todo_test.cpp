// The project to-do list file.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "projects/project_todo.h"

using namespace projects;
namespace fs = std::filesystem;

class ProjectTodo : public vorlan::test::IsolatedTest {
protected:
    AnsiString Root() { return (env.TempDir() / "site").string(); }
    void SetUp() override { fs::create_directories(env.TempDir() / "site"); }
};

TEST_F(ProjectTodo, ItemsRoundTripAndTheLastDeletionRemovesTheFile) {
    TProjectTodoItem a;
    a.Name = "Fix \"menu\"";
    a.Description = "line 1\r\nit's a/b";
    a.Author = "Jan";
    a.Priority = 2;
    a.InFileName = "/site/index.html";
    a.Date = 45000;
    {
        TProjectTodoItems list([&] { return Root(); });
        ASSERT_TRUE(list.Add(a));
        EXPECT_FALSE(list.Add(a));  // the same task
        TProjectTodoItem other = a;
        other.InFileName = "/site/other.html";
        EXPECT_TRUE(list.Add(other));
    }
    TProjectTodoItems back([&] { return Root(); });
    ASSERT_TRUE(back.LoadProjectTodoFile());
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.GetItem(0)->Name, a.Name);
    EXPECT_EQ(back.GetItem(0)->Description, a.Description);
    EXPECT_EQ(back.GetItem(0)->Priority, 2);
    EXPECT_EQ(back.GetItem(0)->Date, 45000);
    ASSERT_TRUE(back.Update(1, a));
    EXPECT_EQ(back.GetItem(1)->Date, TProjectTodoItems::Today());
    ASSERT_TRUE(back.Delete(0));
    ASSERT_TRUE(back.Delete(0));
    EXPECT_FALSE(back.Delete(0));
    EXPECT_FALSE(fs::exists(env.TempDir() / "site/project.tdo"));
}

TEST_F(ProjectTodo, AnyNamedSectionLoadsAndAnUnreadableFileIsNeverOverwritten) {
    foundation::WriteSettingString("Main", "AuthorName", "Default Author");
    vorlan::test::WriteFileBytes(env.TempDir() / "site/project.tdo",
                                 "[whatever]\r\nName=A\r\nDate=oops\r\nPriority=x\r\n[empty]\r\nName=\r\n");
    {
        TProjectTodoItems list([&] { return Root(); });
        ASSERT_TRUE(list.LoadProjectTodoFile());
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.GetItem(0)->Author, "Default Author");
        EXPECT_EQ(list.GetItem(0)->Priority, 5);
        EXPECT_EQ(list.GetItem(0)->Date, TProjectTodoItems::Today());
    }
    EXPECT_NE(vorlan::test::ReadFileBytes(env.TempDir() / "site/project.tdo").find("[projecttodoitem_0]"),
              std::string::npos);

    // A to-do file that cannot be read (here a folder in its place) is left alone when the
    // list goes away.
    fs::remove(env.TempDir() / "site/project.tdo");
    fs::create_directories(env.TempDir() / "site/project.tdo/keep");
    {
        TProjectTodoItems list([&] { return Root(); });
        EXPECT_FALSE(list.LoadProjectTodoFile());
    }
    EXPECT_TRUE(fs::exists(env.TempDir() / "site/project.tdo/keep"));
    // Without a root folder nothing is read or written.
    TProjectTodoItems none([] { return AnsiString("/no/such/folder"); });
    EXPECT_FALSE(none.LoadProjectTodoFile());
    EXPECT_FALSE(none.SaveProjectTodoFile());
}
