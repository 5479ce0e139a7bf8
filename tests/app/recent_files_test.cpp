#include <gtest/gtest.h>

#include "app/recent_files.h"
#include "common/isolated_env.h"
#include "documents/document_ui.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"

namespace {

namespace fs = std::filesystem;
using app::TMruList;

class Recent : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        documents::SetDocumentUiHooks({});
        app::RecentFiles().Load();
        app::InstallRecentFilesHooks();
        documents::SetMessageHook([this](documents::TMessageKind, const std::string&, const std::string& text) {
            messages.push_back(text);
        });
    }
    void TearDown() override {
        documents::SetDocumentUiHooks({});
        documents::SetMessageHook({});
    }
    std::string Page(const std::string& name) {
        const fs::path file = env.Root() / "site" / name;
        vorlan::test::WriteFileBytes(file, "<p>" + name + "</p>");
        return file.string();
    }
    std::vector<std::string> messages;
};

TEST_F(Recent, OrderAndLimitSurviveARestart) {
    foundation::WriteSettingInteger("History", "How_many_MRU", 3);
    TMruList list(app::kRecentFilesSection);
    list.Load();
    for (const char* p : {"/a", "/b", "/c", "/d", "/b"}) list.Add(p);
    const std::vector<std::string> expected = {"/b", "/d", "/c"};
    EXPECT_EQ(list.Items(), expected);
    TMruList again(app::kRecentFilesSection);
    again.Load();
    EXPECT_EQ(again.Items(), expected);
    // Nothing is left above the list's length in the store.
    EXPECT_FALSE(foundation::SettingValueExists(app::kRecentFilesSection, "MRU4"));
    EXPECT_EQ(foundation::ReadSettingString(app::kRecentFilesSection, "MRU1", ""), "/b");
    // A smaller maximum at the next start cuts the list.
    foundation::WriteSettingInteger("History", "How_many_MRU", 2);
    TMruList smaller(app::kRecentFilesSection);
    smaller.Load();
    EXPECT_EQ(smaller.Items(), (std::vector<std::string>{"/b", "/d"}));
}

TEST_F(Recent, AClosedDocumentEntersAndOpeningItTakesItOff) {
    documents::TFileObjects docs;
    const std::string a = Page("a.html"), b = Page("b.html");
    ASSERT_TRUE(docs.OpenDocument(a, true));
    ASSERT_TRUE(docs.OpenDocument(b, true));
    ASSERT_TRUE(docs.CloseDocument(1, false));
    ASSERT_TRUE(docs.CloseDocument(0, false));
    EXPECT_EQ(app::RecentFiles().Items(), (std::vector<std::string>{a, b}));
    EXPECT_TRUE(app::OpenRecentFile(docs, b));
    EXPECT_EQ(app::RecentFiles().Items(), (std::vector<std::string>{a}));
    EXPECT_EQ(docs.GetFileName(docs.GetActiveIndex()), b);
    // A failed open leaves the entry.
    fs::remove(a);
    EXPECT_FALSE(app::OpenRecentFile(docs, a));
    EXPECT_TRUE(app::RecentFiles().Contains(a));
}

TEST_F(Recent, PruningAndOpenAllDropMissingLocalFilesOnly) {
    const std::string a = Page("a.html"), b = Page("b.html");
    const std::string gone = (env.Root() / "site/gone.html").string();
    app::RecentFiles().SetItems({a, gone, "ftp://user@host/x.html", b});
    EXPECT_EQ(app::PruneRecentFilesList(app::RecentFiles().Items()),
              (std::vector<std::string>{a, "ftp://user@host/x.html", b}));
    app::RecentFiles().SetItems({a, gone, b});
    documents::TFileObjects docs;
    app::OpenAllRecentFiles(docs);
    ASSERT_EQ(docs.GetCount(), 2);
    EXPECT_EQ(docs.GetFileName(0), a);
    EXPECT_EQ(docs.GetFileName(1), b);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(Recent, CaptionsHideThePathWhenAsked) {
    EXPECT_EQ(app::RecentFileCaption("/site/dir/page.html", false), "/site/dir/page.html");
    EXPECT_EQ(app::RecentFileCaption("/site/dir/page.html", true), "page");
}

} // namespace

namespace {

class Favorites : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::FavoriteFolders().Load();
        documents::SetQuestionHook([this](const std::string&, const std::string& text, int) {
            asked.push_back(text);
            return answer;
        });
        app::FavoriteFolderHooks hooks;
        hooks.activeProjectRoot = [this] { return projectRoot; };
        hooks.leaveProject = [this] { projectRoot.clear(); };
        hooks.showFolder = [this](const std::string& folder) { shown.push_back(folder); };
        app::SetFavoriteFolderHooks(hooks);
    }
    void TearDown() override {
        documents::SetQuestionHook({});
        app::SetFavoriteFolderHooks({});
    }
    std::string projectRoot;
    std::vector<std::string> asked, shown;
    int answer = documents::mrNo;
};

TEST_F(Favorites, ClicksShowRemoveOrAsk) {
    const std::string inside = (env.Root() / "proj/sub").string(), outside = (env.Root() / "other").string();
    std::filesystem::create_directories(inside);
    std::filesystem::create_directories(outside);
    const std::string gone = (env.Root() / "gone").string();
    for (const std::string& f : {inside, outside, gone}) app::FavoriteFolders().Add(f);
    projectRoot = (env.Root() / "PROJ").string();  // compared ignoring letter case
    app::FavoriteFolderClick(inside, false);
    EXPECT_EQ(shown, (std::vector<std::string>{inside}));
    EXPECT_TRUE(asked.empty());
    // Outside the project: No stays in the project and shows nothing.
    app::FavoriteFolderClick(outside, false);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(shown.size(), 1u);
    answer = documents::mrYes;
    app::FavoriteFolderClick(outside, false);
    EXPECT_TRUE(projectRoot.empty());
    EXPECT_EQ(shown.back(), outside);
    // A folder that is gone: Yes removes it.
    app::FavoriteFolderClick(gone, false);
    EXPECT_FALSE(app::FavoriteFolders().Contains(gone));
    // Through the removal submenu: removed without a question.
    asked.clear();
    app::FavoriteFolderClick(inside, true);
    EXPECT_FALSE(app::FavoriteFolders().Contains(inside));
    EXPECT_TRUE(asked.empty());
    app::TMruList stored(app::kFavoriteFoldersSection);
    stored.Load();
    EXPECT_EQ(stored.Items(), (std::vector<std::string>{outside}));
}

} // namespace
