#include <gtest/gtest.h>

#include "app/start_up.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "foundation/settings_store.h"

namespace {

namespace fs = std::filesystem;

class LastSession : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override { app::InstallStartUpHooks(); }
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        app::SetActiveProjectDocumentsHook({});
    }
    std::string Page(const char* name) {
        const fs::path file = env.Root() / name;
        vorlan::test::WriteFileBytes(file, "<p>x</p>");
        return file.string();
    }
    static std::string Lines(std::initializer_list<std::string> names) {
        return foundation::JoinSettingLines(std::vector<std::string>(names), foundation::kLinesJoinerCrLf);
    }
};

TEST_F(LastSession, ReopensTheListAndRecordsItOnce) {
    const std::string a = Page("a.html"), b = Page("b.html"), c = Page("c.html");
    foundation::WriteSettingString("Main", "LastOpenedFiles", Lines({a, b, c, env.Root().string() + "/gone.html"}));
    foundation::WriteSettingString("Main", "LastOpenedFilesActive", b);
    app::ReopenLastDocuments();
    auto& list = documents::FileObjects();
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetFileName(list.GetActiveIndex()), b);
    // Recorded again as it now stands: the missing page is gone from the list.
    EXPECT_EQ(foundation::ReadSettingString("Main", "LastOpenedFiles", ""), Lines({a, b, c}));
    EXPECT_EQ(foundation::ReadSettingString("Main", "LastOpenedFilesActive", ""), b);
}

TEST_F(LastSession, RememberOpenedPicksTheList) {
    const std::string a = Page("a.html"), p = Page("p.html");
    foundation::WriteSettingString("Main", "LastOpenedFiles", Lines({a}));
    foundation::WriteSettingString("Main", "LastOpenedFilesActive", a);
    app::SetActiveProjectDocumentsHook([&] { return app::TRememberedDocuments{{p}, p}; });
    struct Case {
        int mode;
        std::vector<std::string> expected;
    };
    const Case cases[] = {{0, {}}, {1, {a}}, {2, {p}}, {3, {}}};
    auto& list = documents::FileObjects();
    for (const Case& c : cases) {
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        foundation::WriteSettingInteger("Main", "RememberOpened", c.mode);
        foundation::WriteSettingString("Main", "LastOpenedFiles", Lines({a}));
        app::ReopenLastDocuments();
        std::vector<std::string> open;
        for (int i = 0; i < list.GetCount(); ++i) open.push_back(list.GetFileName(i));
        EXPECT_EQ(open, c.expected) << c.mode;
    }
    // Without an active project, mode 2 takes the store's list.
    app::SetActiveProjectDocumentsHook([] { return std::optional<app::TRememberedDocuments>(); });
    while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
    foundation::WriteSettingInteger("Main", "RememberOpened", 2);
    app::ReopenLastDocuments();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetFileName(0), a);
}

TEST_F(LastSession, RememberOpenedZeroRecordsNothing) {
    const std::string a = Page("a.html");
    ASSERT_TRUE(documents::FileObjects().OpenDocument(a, true));
    app::SaveOpenDocumentsList();
    EXPECT_EQ(foundation::ReadSettingString("Main", "LastOpenedFiles", ""), a);
    foundation::WriteSettingInteger("Main", "RememberOpened", 0);
    app::SaveOpenDocumentsList();
    EXPECT_TRUE(foundation::SettingValueExists("Main", "LastOpenedFiles"));
    EXPECT_EQ(foundation::ReadSettingString("Main", "LastOpenedFiles", "x"), "");
    EXPECT_EQ(foundation::ReadSettingString("Main", "LastOpenedFilesActive", "x"), "");
}

TEST(LastSessionNames, RemoteAddressesLoseTheirPassword) {
    struct Case {
        const char* name;
        const char* remembered;
    };
    const Case cases[] = {
        {"/home/u/a b.html", "/home/u/a b.html"},
        {"ftp://jan:tajne@example.org/www/a.html", "ftp://jan:@example.org/www/a.html"},
        {"sftp://jan:tajne@example.org:2222/a.html", "sftp://jan:@example.org:2222/a.html"},
        {"ftp://example.org/a.html", "ftp://example.org/a.html"},
    };
    for (const Case& c : cases) {
        const std::string remembered = app::RememberedDocumentName(c.name);
        EXPECT_EQ(remembered, c.remembered) << c.name;
        EXPECT_EQ(remembered.find("tajne"), std::string::npos) << c.name;
    }
}

} // namespace
