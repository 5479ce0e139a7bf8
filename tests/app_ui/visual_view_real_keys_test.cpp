// The visual view first turned on (with a shortcut the user gave it), a click at the end of
// the page's paragraph once it shows and keys typed straight after, at a person's pace or
// queued while the program is busy: the view takes the keys through the main window, which
// keeps the keyboard and is not replaced, so every key reaches the page. Back in the source
// the saved bytes hold them.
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
    // The paragraph's band of its own colour shows where the view draws it.
    const std::string before =
        "<html><body><p id=\"p\" style=\"background:#00ff00\">page</p></body></html>\r\n";
    vorlan::test::WriteFileBytes(page, before);
    ASSERT_TRUE(Start({QString::fromStdString(page.string())}, "page\\.html")) << "the main window did not show";
    const QString shown = mainWindow;
    const QString typed = "abcdefghijklmnopqrstuvwxyz0123456789";
    Xdotool({"windowfocus", "--sync", mainWindow});
    Xdotool({"key", "ctrl+shift+F12"});
    // The page shows (a click before it has loaded has no text to put the caret in); then a
    // click on the paragraph's line, right of its text.
    const QPoint line = WaitForBand(mainWindow, QColor(0, 255, 0), 100);
    if (line.isNull()) ReportScreen();
    ASSERT_FALSE(line.isNull()) << "the view never showed the page";
    Xdotool({"mousemove", "--window", mainWindow, QString::number(line.x()), QString::number(line.y()), "click", "1"});
    TypePacedOrQueued(GetParam(), typed);
    QTest::qWait(4000);
    mainWindow = WaitForWindow("page\\.html", {});
    ASSERT_FALSE(mainWindow.isEmpty());
    EXPECT_EQ(mainWindow, shown) << "the main window was replaced";
    // Back to the source, which takes the page from the view, and saved.
    ToMainWindow({"key", "ctrl+shift+F12"});
    // The view hides once it has given the page back.
    EXPECT_TRUE(WaitUntil([&] { return WaitForBand(mainWindow, QColor(0, 255, 0), 100, 1).isNull(); }, 30000))
        << "the view stayed";
    const std::string saved = SaveAndRead(page, before);
    EXPECT_NE(saved.find(typed.toStdString()), std::string::npos) << saved;
    if (saved.find(typed.toStdString()) == std::string::npos) ReportScreen();
}

// The view turned on and keys typed with no click: once the page shows, or at once, before
// the engine has loaded it. The view has the keyboard from the start and loses none of them.
class VisualViewKeysWithoutClick : public vorlan::test::RealProgramTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VisualViewKeysWithoutClick, KeysReachThePage) {
    SetUpProgram("pl");
    foundation::WriteSettingString("Shortcuts", "BTN_Mini_WysiwygMode_Main", "Ctrl+Shift+F12");
    StartWindowManager();
    const fs::path page = env.Root() / "page.html";
    const std::string before =
        "<html><body><p id=\"p\" style=\"background:#00ff00\">page</p></body></html>\r\n";
    vorlan::test::WriteFileBytes(page, before);
    ASSERT_TRUE(Start({QString::fromStdString(page.string())}, "page\\.html")) << "the main window did not show";
    const bool beforeLoad = GetParam();
    Xdotool({"windowfocus", "--sync", mainWindow});
    Xdotool({"key", "ctrl+shift+F12"});
    if (!beforeLoad) {
        const bool shown = !WaitForBand(mainWindow, QColor(0, 255, 0), 100).isNull();
        if (!shown) ReportScreen();
        ASSERT_TRUE(shown) << "the view never showed the page";
        QTest::qWait(2000);
    }
    Type("abc");
    if (beforeLoad) ASSERT_FALSE(WaitForBand(mainWindow, QColor(0, 255, 0), 100).isNull()) << "the view never showed the page";
    QTest::qWait(2000);
    ToMainWindow({"key", "ctrl+shift+F12"});
    EXPECT_TRUE(WaitUntil([&] { return WaitForBand(mainWindow, QColor(0, 255, 0), 100, 1).isNull(); }, 30000))
        << "the view stayed";
    const std::string saved = SaveAndRead(page, before);
    EXPECT_NE(saved.find("abc"), std::string::npos) << saved;
    if (saved.find("abc") == std::string::npos) ReportScreen();
}

INSTANTIATE_TEST_SUITE_P(When, VisualViewKeysWithoutClick, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "BeforeThePageLoaded" : "OnceThePageShows"; });

INSTANTIATE_TEST_SUITE_P(Pace, VisualViewRealKeys, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "QueuedWhileBusy" : "Paced"; });

} // namespace
