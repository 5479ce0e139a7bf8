// Keys typed at once after the preview pane is first opened (F11), while the browser engine
// starts: the window that has the keyboard is not replaced under the user's hands, so every
// key reaches the page; the saved bytes are judged.
#include <filesystem>
#include <string>

#include "real_program.h"

namespace fs = std::filesystem;

namespace {

class PreviewFirstViewRealKeys : public vorlan::test::RealProgramTest {};

TEST_F(PreviewFirstViewRealKeys, KeysTypedWhileTheBrowserStartsReachThePage) {
    SetUpProgram("pl");
    StartWindowManager();
    const fs::path page = env.Root() / "page.html";
    const std::string before = "<p>page</p>\r\n";
    vorlan::test::WriteFileBytes(page, before);
    ASSERT_TRUE(Start({QString::fromStdString(page.string())}, "page\\.html")) << "the main window did not show";
    ToMainWindow({"key", "ctrl+End"});
    const QString typed = "abcdefghijklmnopqrstuvwxyz0123456789";
    // F11 and the keys in one go, as a person who does not wait for the pane.
    ToMainWindow({"key", "F11"});
    Xdotool({"type", "--delay", "100", typed});
    // The pane shows; the window is looked up again by its title (whatever its X id now).
    QTest::qWait(3000);
    mainWindow = WaitForWindow("page\\.html", {});
    ASSERT_FALSE(mainWindow.isEmpty());
    const std::string saved = SaveAndRead(page, before);
    EXPECT_EQ(saved, before + typed.toStdString());
    if (saved != before + typed.toStdString()) ReportScreen();
}

// The same keys while the program is busy (held still here, as a loaded machine holds it):
// F11 and every key wait in the X queue together. The pane's command was given on an
// unchanged page, so nothing may ask about saving once the queued keys have changed it.
TEST_F(PreviewFirstViewRealKeys, KeysQueuedBehindTheCommandWhileTheProgramIsBusyReachThePage) {
    SetUpProgram("pl");
    StartWindowManager();
    const fs::path page = env.Root() / "page.html";
    const std::string before = "<p>page</p>\r\n";
    vorlan::test::WriteFileBytes(page, before);
    ASSERT_TRUE(Start({QString::fromStdString(page.string())}, "page\\.html")) << "the main window did not show";
    ToMainWindow({"key", "ctrl+End"});
    const QString typed = "abcdefghijklmnopqrstuvwxyz0123456789";
    Xdotool({"windowfocus", "--sync", mainWindow});
    WhileHeldStill([&] {
        Xdotool({"key", "F11"});
        Xdotool({"type", "--delay", "20", typed});
    });
    QTest::qWait(4000);
    mainWindow = WaitForWindow("page\\.html", {});
    ASSERT_FALSE(mainWindow.isEmpty());
    const std::string saved = SaveAndRead(page, before);
    EXPECT_EQ(saved, before + typed.toStdString());
    if (saved != before + typed.toStdString()) ReportScreen();
}

} // namespace
