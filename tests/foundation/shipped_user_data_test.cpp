// The user-data tree shipped in data/ is complete for the first-start check, both where it
// lies and as a fresh install copies it into a new user data folder.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/user_data_folder.h"
#include "platform/locations.h"

namespace {

namespace fs = std::filesystem;

class ShippedUserData : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        savedFolder_ = foundation::UserDataFolder;
        savedFirstStart_ = foundation::FirstStart;
    }
    void TearDown() override {
        foundation::UserDataFolder = savedFolder_;
        foundation::FirstStart = savedFirstStart_;
        foundation::SetFirstTimeFormFactory(nullptr);
    }

private:
    foundation::AnsiString savedFolder_;
    bool savedFirstStart_ = false;
};

struct CountingForm : foundation::FirstTimeForm {
    explicit CountingForm(int& shown) : shown_(shown) {}
    void ShowModal() override { ++shown_; }
    int& shown_;
};

TEST_F(ShippedUserData, FreshCopyPassesTheFirstStartCheck) {
    const fs::path shipped = platform::ShippedDataFolder();
    const auto missing = foundation::FirstMissingUserDataItem(shipped.string() + "/");
    EXPECT_FALSE(missing.has_value()) << *missing;

    // What the first-start form copies: Settings and Templates.
    const fs::path fresh = env.UserDataDir() / "fresh";
    fs::create_directories(fresh);
    for (const char* part : {"Settings", "Templates"})
        fs::copy(shipped / part, fresh / part, fs::copy_options::recursive);
    foundation::UserDataFolder = fresh.string() + "/";
    EXPECT_FALSE(foundation::FirstMissingUserDataItem(foundation::UserDataFolder).has_value());

    int shown = 0;
    foundation::SetFirstTimeFormFactory([&] { return std::make_unique<CountingForm>(shown); });
    foundation::FirstStart = false;
    foundation::CheckUserDataFolder();
    EXPECT_FALSE(foundation::FirstStart);
    EXPECT_EQ(shown, 0);

    // The check does notice a copy that lost one of the placeholder files.
    fs::remove(fresh / "Settings/zen-coding/vorlan_zencoding.js");
    EXPECT_EQ(foundation::FirstMissingUserDataItem(foundation::UserDataFolder).value_or("-"),
              "Settings/zen-coding/vorlan_zencoding.js");
    foundation::CheckUserDataFolder();
    EXPECT_TRUE(foundation::FirstStart);
    EXPECT_EQ(shown, 1);
}

} // namespace
