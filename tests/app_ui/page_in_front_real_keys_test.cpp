// The visual view and the preview pane follow the page in front, however it came there, with
// real keys in the program's own window. Each page is drawn with a band of its own colour, so
// the shots tell which page a view shows; the saved bytes tell where the typed keys went.
#include <filesystem>
#include <string>

#include "real_program.h"

namespace fs = std::filesystem;

namespace {

const QColor kGreen(0, 255, 0), kBlue(0, 0, 255);

class PageInFrontRealKeys : public vorlan::test::RealProgramTest {
protected:
    // page.html (green band) and second.html (blue band) open, page.html in front.
    void OpenTwoPages() {
        SetUpProgram("pl");
        foundation::WriteSettingString("Shortcuts", "BTN_Mini_WysiwygMode_Main", "Ctrl+Shift+F12");
        StartWindowManager();
        page = env.Root() / "page.html";
        second = env.Root() / "second.html";
        vorlan::test::WriteFileBytes(page, pageBytes);
        vorlan::test::WriteFileBytes(second, secondBytes);
        ASSERT_TRUE(Start({QString::fromStdString(page.string()), QString::fromStdString(second.string())}, "\\.html"));
        // The first page named is brought in front by a tab click's equal: Ctrl+Tab from the last.
        mainWindow = WaitForWindow("second\\.html", {}, 30000);
        ASSERT_FALSE(mainWindow.isEmpty());
        ToMainWindow({"key", "ctrl+Tab"});
        ASSERT_FALSE(WaitForWindow("page\\.html", {}, 10000).isEmpty());
    }
    bool Shows(QColor colour) { return !WaitForBand(mainWindow, colour, 100, 15000).isNull(); }
    bool Hides(QColor colour) {
        return WaitUntil([&] { return WaitForBand(mainWindow, colour, 100, 1).isNull(); }, 15000);
    }
    fs::path page, second;
    const std::string pageBytes = "<html><body><p style=\"background:#00ff00\">page</p></body></html>\r\n";
    const std::string secondBytes = "<html><body><p style=\"background:#0000ff\">second</p></body></html>\r\n";
};

// The visual view on page.html; the keys typed after each way of leaving it, and after
// coming back to it, go to what is shown.
TEST_F(PageInFrontRealKeys, TheVisualViewBelongsToItsPage) {
    ASSERT_NO_FATAL_FAILURE(OpenTwoPages());
    ToMainWindow({"key", "ctrl+shift+F12"});
    ASSERT_TRUE(Shows(kGreen)) << "the visual view never showed page.html";
    QTest::qWait(2000);

    // Ctrl+Tab to second.html: its source shows, with the keys.
    ToMainWindow({"key", "ctrl+Tab"});
    EXPECT_TRUE(Hides(kGreen)) << "page.html's view stayed over second.html";
    ToMainWindow({"key", "ctrl+Home"});
    Type("xyz");
    EXPECT_EQ(SaveAndRead(second, secondBytes), "xyz" + secondBytes);

    // Back to page.html: its view shows again and takes the keys without a click.
    ToMainWindow({"key", "ctrl+Tab"});
    EXPECT_TRUE(Shows(kGreen)) << "page.html came back without its view";
    QTest::qWait(2000);
    Type("qq");
    ToMainWindow({"key", "ctrl+shift+F12"});
    EXPECT_TRUE(Hides(kGreen));
    const std::string saved = SaveAndRead(page, pageBytes);
    EXPECT_NE(saved.find("qq"), std::string::npos) << saved;
    EXPECT_EQ(vorlan::test::ReadFileBytes(second), "xyz" + secondBytes);
}

// The visual view's page closed with Ctrl+F4: the page left in front shows in its source and
// takes the keys.
TEST_F(PageInFrontRealKeys, ClosingTheVisualViewsPageShowsTheNextPage) {
    ASSERT_NO_FATAL_FAILURE(OpenTwoPages());
    ToMainWindow({"key", "ctrl+shift+F12"});
    ASSERT_TRUE(Shows(kGreen)) << "the visual view never showed page.html";
    QTest::qWait(2000);
    ToMainWindow({"key", "ctrl+F4"});
    mainWindow = WaitForWindow("second\\.html", {}, 10000);
    ASSERT_FALSE(mainWindow.isEmpty()) << "page.html did not close";
    EXPECT_TRUE(Hides(kGreen)) << "the closed page's view stayed";
    ToMainWindow({"key", "ctrl+Home"});
    Type("xyz");
    EXPECT_EQ(SaveAndRead(second, secondBytes), "xyz" + secondBytes);
    EXPECT_EQ(vorlan::test::ReadFileBytes(page), pageBytes);
}

// The preview pane (F11) shows the page in front after every key that brings another there.
TEST_F(PageInFrontRealKeys, ThePreviewPaneShowsThePageInFront) {
    ASSERT_NO_FATAL_FAILURE(OpenTwoPages());
    ToMainWindow({"key", "F11"});
    ASSERT_TRUE(Shows(kGreen)) << "the pane never showed page.html";
    struct Case {
        const char* keys;
        QColor shown, gone;
        const char* front;
    };
    const Case cases[] = {
        {"ctrl+Tab", kBlue, kGreen, "second\\.html"},
        {"shift+ctrl+Tab", kGreen, kBlue, "page\\.html"},
        {"ctrl+F4", kBlue, kGreen, "second\\.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ToMainWindow({"key", c.keys});
        mainWindow = WaitForWindow(c.front, {}, 10000);
        ASSERT_FALSE(mainWindow.isEmpty());
        EXPECT_TRUE(Shows(c.shown)) << "the pane does not show the page in front";
        EXPECT_TRUE(Hides(c.gone)) << "the pane still shows the other page";
    }
}

} // namespace
