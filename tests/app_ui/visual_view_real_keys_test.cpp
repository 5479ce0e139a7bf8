// The visual view first turned on (with a shortcut the user gave it), a click at the end of
// the page's paragraph once it shows and keys typed straight after, at a person's pace or
// queued while the program is busy: the view takes the keys through the main window, which
// keeps the keyboard and is not replaced, so every key reaches the page. Back in the source
// the saved bytes hold them.
#include <csignal>
#include <filesystem>
#include <string>

#include "real_program.h"

namespace fs = std::filesystem;

namespace {

class VisualViewRealKeys : public vorlan::test::RealProgramTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VisualViewRealKeys, KeysTypedIntoTheViewReachThePage) {
    SetUpProgram("pl");
    foundation::WriteSettingString("Shortcuts", "BTN_Mini_WysiwygMode_Main", "Ctrl+Shift+F12");
    StartWindowManager();
    const fs::path page = env.Root() / "page.html";
    const std::string before = "<html><body><p id=\"p\">page</p></body></html>\r\n";
    vorlan::test::WriteFileBytes(page, before);
    ASSERT_TRUE(Start({QString::fromStdString(page.string())}, "page\\.html")) << "the main window did not show";
    const QString shown = mainWindow;
    const QString typed = "abcdefghijklmnopqrstuvwxyz0123456789";
    Xdotool({"windowfocus", "--sync", mainWindow});
    Xdotool({"key", "ctrl+shift+F12"});
    // The page shows (a click before it has loaded has no text to put the caret in).
    QTest::qWait(5000);
    // The page's one line, right of its text, where the source was.
    Xdotool({"mousemove", "--window", mainWindow, "600", "135", "click", "1"});
    if (GetParam()) {
        ::kill(static_cast<pid_t>(program.processId()), SIGSTOP);
        Xdotool({"type", "--delay", "20", typed});
        ::kill(static_cast<pid_t>(program.processId()), SIGCONT);
    } else {
        Xdotool({"type", "--delay", "100", typed});
    }
    QTest::qWait(4000);
    mainWindow = WaitForWindow("page\\.html", {});
    ASSERT_FALSE(mainWindow.isEmpty());
    EXPECT_EQ(mainWindow, shown) << "the main window was replaced";
    // Back to the source, which takes the page from the view, and saved.
    ToMainWindow({"key", "ctrl+shift+F12"});
    QTest::qWait(1500);
    const std::string saved = SaveAndRead(page, before);
    EXPECT_NE(saved.find(typed.toStdString()), std::string::npos) << saved;
    if (saved.find(typed.toStdString()) == std::string::npos) ReportScreen();
}

INSTANTIATE_TEST_SUITE_P(Pace, VisualViewRealKeys, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "QueuedWhileBusy" : "Paced"; });

} // namespace
