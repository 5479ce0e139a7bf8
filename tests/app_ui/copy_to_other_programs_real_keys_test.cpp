// A page copied with Ctrl+A, Ctrl+C reaches another program whole, in its screen form: LF
// breaks, the reference written as text still written out, the character as itself. The
// program hands its text over when asked, not at the copy. Pasted back into the program, the
// page comes back byte for byte, its breaks of their kinds.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QClipboard>
#include <QGuiApplication>

#include "real_program.h"

namespace fs = std::filesystem;

namespace {

// Another program on the test's display: writes what the clipboard holds as UTF-8.
TEST(ClipboardReaderChild, DISABLED_WritesTheClipboard) {
    const char* out = std::getenv("VORLAN_CHILD_OUT");
    ASSERT_NE(out, nullptr);
    QString text;
    QElapsedTimer clock;
    clock.start();
    while (text.isEmpty() && clock.elapsed() < 20000) {
        QTest::qWait(100);
        text = QGuiApplication::clipboard()->text();
    }
    vorlan::test::WriteFileBytes(out, text.toStdString());
    std::exit(text.isEmpty() ? 1 : 0);
}

class CopyToOtherPrograms : public vorlan::test::RealProgramTest {};

TEST_F(CopyToOtherPrograms, ACopiedPageReachesAnotherProgramAndPastesBackAsItWas) {
    SetUpProgram("pl");
    StartWindowManager();
    const fs::path page = env.Root() / "page.html";
    const std::string before = "<p>a&#20013; \xE4\xB8\xAD</p>\r\n<b>x</b>\ny\rz\r\n";
    vorlan::test::WriteFileBytes(page, before);
    ASSERT_TRUE(Start({QString::fromStdString(page.string())}, "page\\.html")) << "the main window did not show";
    ToMainWindow({"key", "ctrl+a"});
    ToMainWindow({"key", "ctrl+c"});

    const fs::path read = env.Root() / "read.txt";
    QProcess reader;
    reader.setProgram(QString::fromStdString(vorlan::test::SelfExecutable().string()));
    reader.setArguments({"--gtest_also_run_disabled_tests", "--gtest_filter=ClipboardReaderChild.DISABLED_WritesTheClipboard"});
    auto environment = ProgramEnvironment();
    environment.insert("VORLAN_CHILD_OUT", QString::fromStdString(read.string()));
    reader.setProcessEnvironment(environment);
    reader.start();
    // The program answers the other one from its event loop: the test waits without holding it.
    ASSERT_TRUE(WaitUntil([&] { return reader.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardOutput().toStdString();
    EXPECT_EQ(vorlan::test::ReadFileBytes(read), "<p>a&#20013; \xE4\xB8\xAD</p>\n<b>x</b>\ny\nz\n");

    // Pasted at the end of the page, saved.
    ToMainWindow({"key", "ctrl+End"});
    ToMainWindow({"key", "ctrl+v"});
    EXPECT_EQ(SaveAndRead(page, before), before + before);
}

} // namespace
