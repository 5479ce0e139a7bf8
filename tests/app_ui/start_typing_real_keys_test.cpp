// Keys typed from the moment the main window first shows, at a person's pace or queued while
// the program is busy (held still here, as a loaded machine holds it): the window is made
// once and never replaced under the user's hands, so every key reaches the page. Judged by
// the saved bytes and the window's X id. The window is drawn without GL while no browser view
// shows: the GL driver (and the LLVM of a software one) is not even loaded.
#include <filesystem>
#include <fstream>
#include <string>

#include "real_program.h"

namespace fs = std::filesystem;

namespace {

class StartTypingRealKeys : public vorlan::test::RealProgramTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StartTypingRealKeys, KeysTypedAsTheWindowFirstShowsReachThePageInAWindowDrawnWithoutGl) {
    SetUpProgram("pl");
    StartWindowManager();
    const fs::path page = env.Root() / "page.html";
    const std::string before = "<p>page</p>\r\n";
    vorlan::test::WriteFileBytes(page, before);
    program.setProcessEnvironment(ProgramEnvironment());
    program.start(QStringLiteral(VORLAN_PROGRAM_PATH), {QString::fromStdString(page.string())});
    ASSERT_TRUE(program.waitForStarted(10000));
    // No pause after the window shows: the keys come as soon as it is there.
    QElapsedTimer clock;
    clock.start();
    while (mainWindow.isEmpty() && clock.elapsed() < 90000) {
        mainWindow = Xdotool({"search", "--onlyvisible", "--name", "page\\.html"}).section('\n', 0, 0);
        if (mainWindow.isEmpty()) QTest::qWait(20);
    }
    if (mainWindow.isEmpty()) ReportScreen();
    ASSERT_FALSE(mainWindow.isEmpty()) << "the main window did not show";
    const QString shown = mainWindow;
    const QString typed = "abcdefghijklmnopqrstuvwxyz0123456789";
    TypePacedOrQueued(GetParam(), typed);
    // Long enough for whatever the start does after the window shows.
    QTest::qWait(6000);
    mainWindow = WaitForWindow("page\\.html", {});
    ASSERT_FALSE(mainWindow.isEmpty());
    EXPECT_EQ(mainWindow, shown) << "the main window was replaced";
    // The libraries the program has mapped: Qt's among them, no GL driver.
    std::ifstream maps("/proc/" + std::to_string(program.processId()) + "/maps");
    std::string loaded, gl;
    for (std::string line; std::getline(maps, line);) {
        const std::string file = line.substr(line.rfind(' ') + 1);
        loaded += file + "\n";
        if (file.find("_dri.so") != std::string::npos || file.find("libLLVM") != std::string::npos) gl += file + "\n";
    }
    ASSERT_NE(loaded.find("libQt6Widgets"), std::string::npos) << "the program's libraries could not be read";
    EXPECT_EQ(gl, "") << "the GL driver is loaded for the main window";
    const std::string saved = SaveAndRead(page, before);
    EXPECT_EQ(saved, typed.toStdString() + before);
    if (saved != typed.toStdString() + before) ReportScreen();
}

INSTANTIATE_TEST_SUITE_P(Pace, StartTypingRealKeys, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "QueuedWhileBusy" : "Paced"; });

} // namespace
