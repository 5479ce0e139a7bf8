#include <gtest/gtest.h>

#include "app/user_data_setup.h"
#include "common/isolated_env.h"

namespace {

namespace fs = std::filesystem;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

class UserDataSetup : public vorlan::test::IsolatedTest {};

TEST_F(UserDataSetup, OnlyMissingFilesAreCopied) {
    const fs::path shipped = env.Root() / "shipped";
    const fs::path user = env.UserDataDir();
    struct Case {
        const char* file;
        const char* shippedText;
        const char* userText;  // nullptr: the user has no such file
        const char* expected;
    };
    const Case cases[] = {
        {"Settings/SyntaxScripts/CSS.sch", "new", nullptr, "new"},
        {"Settings/SyntaxScripts/HTML.sch", "new", "changed by the user", "changed by the user"},
        {"Templates/Pages/a/index.html", "tpl", nullptr, "tpl"},
        {"Settings/empty.txt", "shipped", "", ""},
    };
    for (const auto& c : cases) {
        WriteFileBytes(shipped / c.file, c.shippedText);
        if (c.userText) WriteFileBytes(user / c.file, c.userText);
    }
    EXPECT_EQ(app::CopyMissingUserData(shipped, user), 2);
    for (const auto& c : cases) EXPECT_EQ(ReadFileBytes(user / c.file), c.expected) << c.file;
    // A second run finds nothing to do.
    EXPECT_EQ(app::CopyMissingUserData(shipped, user), 0);
    EXPECT_EQ(app::CopyMissingUserData(env.Root() / "nowhere", user), 0);
}

} // namespace
