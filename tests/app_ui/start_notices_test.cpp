// What the program tells in a message box rather than on the standard error: a damaged
// settings file moved aside while starting (shown once the window is up, then each as it
// comes) and a colouring scheme that cannot be read again after it was saved.
#include <filesystem>

#include <QApplication>
#include <gtest/gtest.h>

#include "foundation/ui/task_dialog.h"
#include "foundation/user_data_folder.h"
#include "language/parsers.h"
#include "platform/locations.h"
#include "platform/registry.h"
#include "program_window_fixture.h"

namespace {

namespace fs = std::filesystem;

class StartNotices : public vorlan::test::ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        platform::SetModalRunner([this](QDialog& dialog) {
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) shown.push_back(box->Content().toStdString());
            return static_cast<int>(QDialog::Accepted);
        });
    }
    void TearDown() override {
        app::StopSettingsNotices();
        ProgramWindowTest::TearDown();
    }
    // A settings file of garbage opened as the store: it is moved aside with a notice.
    void OpenDamagedStore(const std::string& name) {
        const fs::path file = env.Root() / name / "registry.db";
        vorlan::test::WriteFileBytes(file, "this is not a database\n");
        platform::Registry store(file);
    }
    std::vector<std::string> shown;
};

TEST_F(StartNotices, ADamagedSettingsFileIsToldInAMessageBoxOnceTheWindowIsUp) {
    app::CollectSettingsNotices();
    OpenDamagedStore("first");
    EXPECT_TRUE(shown.empty());  // the window is not up yet
    app::ShowSettingsNotices();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Plik ustawień programu był uszkodzony.", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find((env.Root() / "first" / "registry.db").string()), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find(".damaged-"), std::string::npos) << shown[0];
    // Every paragraph in the interface's language: the file and where it went, no English.
    EXPECT_NE(shown[0].find("Uszkodzony plik: " + (env.Root() / "first" / "registry.db").string()), std::string::npos)
        << shown[0];
    EXPECT_NE(shown[0].find("Odłożony jako: "), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find("The settings file"), std::string::npos) << shown[0];
    // Later ones are told as they come, by the main thread.
    OpenDamagedStore("second");
    QApplication::processEvents();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find((env.Root() / "second" / "registry.db").string()), std::string::npos) << shown[1];
}

TEST_F(StartNotices, ASchemeThatCannotBeReadAgainIsReported) {
    const fs::path schemes = env.UserDataDir() / "Settings" / "SyntaxScripts";
    fs::create_directories(schemes);
    fs::copy_file(platform::ShippedDataFolder() / "Settings" / "SyntaxScripts" / "CSS.sch", schemes / "CSS.sch");
    const std::string kept = foundation::UserDataFolder;
    foundation::UserDataFolder = env.UserDataDir().string() + "/";
    {
        language::TParsers parsers;
        ASSERT_NE(parsers.GetParser("CSS"), nullptr);
        EXPECT_TRUE(parsers.ReloadParser("CSS"));
        EXPECT_TRUE(shown.empty());
        vorlan::test::WriteFileBytes(schemes / "CSS.sch", "this is no scheme");
        EXPECT_FALSE(parsers.ReloadParser("CSS"));
    }
    foundation::UserDataFolder = kept;
    EXPECT_EQ(shown, std::vector<std::string>{"Próba ponownego załadowania skryptu kolorowania nie powiodła się!"});
}

} // namespace
