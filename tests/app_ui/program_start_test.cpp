// The real program started as a process: the whole start-up runs and reports its window.
#include <QProcess>
#include <gtest/gtest.h>

#include "app/user_data_setup.h"
#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "platform/locations.h"

namespace {

namespace fs = std::filesystem;

class ProgramStart : public vorlan::test::IsolatedTest {};

TEST_F(ProgramStart, StartsWithTheLastSessionAndTheCommandLineAndReportsItsWindow) {
    const fs::path data = env.UserDataDir();
    for (const char* part : {"Settings", "Templates"})
        app::CopyMissingUserData(platform::ShippedDataFolder() / part, data / part);
    foundation::WriteSettingBool("Main", "FirstTimeRun600", false);
    foundation::WriteSettingString("Main", "MultiUserPathV6", data.string() + "/");
    const fs::path a = env.Root() / "a.html", b = env.Root() / "b.html";
    vorlan::test::WriteFileBytes(a, "<p>a</p>");
    vorlan::test::WriteFileBytes(b, "<p>b</p>\r\n<p>b2</p>\r\n");
    foundation::WriteSettingString("Main", "LastOpenedFiles", a.string());
    foundation::WriteSettingString("Main", "LastOpenedFilesActive", a.string());

    QProcess program;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VORLAN_QUIT_WHEN_SHOWN", "1");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VORLAN_PROGRAM_PATH), {QString::fromStdString(b.string() + "|2")});
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end (a modal form is waiting?)";
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // The remembered page and the command-line page, the latter current at its line.
    EXPECT_TRUE(program.readAllStandardOutput().contains("vorlan: shown, 2 documents, line 2"));
    // The reopened session was recorded once; the import question's key exists; no
    // first-run form was needed.
    EXPECT_EQ(foundation::ReadSettingString("Main", "LastOpenedFiles", ""), a.string());
    EXPECT_FALSE(foundation::ReadSettingBool("Main", "FirstTimeRun600", true));
    EXPECT_EQ(foundation::ReadSettingString("Main", "MultiUserPathV6", ""), data.string() + "/");
}

} // namespace
