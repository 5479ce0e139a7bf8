#include <gtest/gtest.h>

#include "app/start_up.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "foundation/settings_store.h"

namespace {

class RememberedDocuments : public vorlan::test::IsolatedTest {
protected:
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
    }
};

TEST_F(RememberedDocuments, PasswordsAreNeverRememberedAndModeZeroForgets) {
    auto& list = documents::FileObjects();
    const std::string page = (env.Root() / "a.html").string();
    vorlan::test::WriteFileBytes(page, "<p>a</p>");
    ASSERT_TRUE(list.OpenDocument(page, true));
    ASSERT_TRUE(list.NewDocument());
    list.RenameDocument(1, "ftp://joe:secret@example.com/site/x.html");
    ASSERT_TRUE(list.NewDocument());  // untitled: not remembered
    list.SelectDocument(1);
    app::SaveOpenDocumentsList();
    const std::string files = foundation::ReadSettingString("Main", "LastOpenedFiles", "");
    const std::string active = foundation::ReadSettingString("Main", "LastOpenedFilesActive", "");
    EXPECT_EQ(files.find("secret"), std::string::npos) << files;
    EXPECT_EQ(active.find("secret"), std::string::npos) << active;
    EXPECT_EQ(files.rfind(page + "\r\nftp://joe", 0), 0u) << files;
    EXPECT_NE(active.find("example.com/site/x.html"), std::string::npos) << active;
    foundation::WriteSettingInteger("Main", "RememberOpened", 0);
    app::SaveOpenDocumentsList();
    EXPECT_EQ(foundation::ReadSettingString("Main", "LastOpenedFiles", "x"), "");
    EXPECT_EQ(foundation::ReadSettingString("Main", "LastOpenedFilesActive", "x"), "");
}

} // namespace
