/*
 * Runs browser and tool detection against shell scripts written into a temporary folder, so the
 * outcome depends on these stubs and not on what the machine has installed. Detection returns one
 * string in which records end with \r and fields are split by %. The menu functions turn such a
 * string into items, and a chosen tool becomes a program with an argument list. The expected
 * strings are compared byte for byte, so record order and blank fields count.
 */
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/browser_detection.h"
#include "common/isolated_env.h"
#include "platform/ansi_text.h"

namespace {

namespace fs = std::filesystem;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

// A folder of stub programs standing for the machine's PATH.
class BrowserDetection : public vorlan::test::IsolatedTest {
protected:
    fs::path bin = env.Root() / "bin";
    fs::path share = env.Root() / "share";

    void Program(const std::string& name, const std::string& script = "exit 0\n") {
        WriteFileBytes(bin / name, "#!/bin/sh\n" + script);
        ::chmod((bin / name).c_str(), 0755);
    }
    // Starts from the system environment and replaces just the two folder lists, so programs and
    // desktop entries are looked up among the stubs.
    app::TDetectionEnvironment Env() {
        app::TDetectionEnvironment e = app::SystemDetectionEnvironment();
        e.pathFolders = {bin.string()};
        e.dataFolders = {share.string()};
        return e;
    }
    // The lists carry ANSI text, so expected Polish labels are converted first; the raw UTF-8
    // literals would differ in bytes.
    static std::string A(const char* utf8) { return platform::Utf8ToAnsi(utf8); }
};

TEST_F(BrowserDetection, DefaultBrowserComesFromItsDesktopEntryAndOthersFromPath) {
    Program("xdg-settings", "echo my-browser.desktop\n");
    Program("firefox-esr");
    Program("chromium");
    Program("opera-not-a-browser");
    // The action group comes first with a decoy Exec, so taking the first Exec line in the file
    // would give "wrong". From the right line only the program name is used, without --new-window
    // and %u.
    WriteFileBytes(share / "applications/my-browser.desktop",
                   "[Desktop Action new]\nExec=wrong %u\n[Desktop Entry]\nName=X\nExec=chromium --new-window %u\n");
    const std::string list = app::DetectInstalledBrowsers(Env());
    const std::string chromium = (bin / "chromium").string(), firefox = (bin / "firefox-esr").string();
    // Chromium appears twice, as the default marked PD and again as an ordinary browser marked P.
    // The opera-not-a-browser stub is absent, because a shared prefix is not a match.
    EXPECT_EQ(list, chromium + "%" + A("Domyślna przeglądarka systemowa") + "%PD%Ctrl+F11\r" + chromium + "%Chromium%P% \r" +
                        firefox + "%Firefox%P% \r");
}

TEST_F(BrowserDetection, WithoutADefaultBrowserThereIsNoDefaultItem) {
    // xdg-settings fails, xdg-mime names an entry that does not exist.
    Program("xdg-settings", "exit 2\n");
    Program("xdg-mime", "echo gone.desktop\n");
    Program("firefox");
    const std::string list = app::DetectInstalledBrowsers(Env());
    EXPECT_EQ(list, (bin / "firefox").string() + "%Firefox%P% \r");
    const auto items = app::BrowserMenuItems(list);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0].isDefault);
    EXPECT_TRUE(app::BrowserMenuItems("").empty());
}

TEST_F(BrowserDetection, ToolsFoundOnPathAndMailAlways) {
    Program("apache2ctl");
    Program("inkscape");
    const std::string list = app::DetectInstalledTools(Env());
    const std::string apache = (bin / "apache2ctl").string();
    EXPECT_EQ(list, apache + "%Apache: Start% %start\r" + apache + "%Apache: Stop% %stop\r" + apache +
                        "%Apache: Restart% %restart\r" + (bin / "inkscape").string() + "%InkScape% % \r" + "mailto:%" +
                        A("Wyślij e-mail") + "% % \r");
    // With a default-built environment the mail record is still returned.
    EXPECT_EQ(app::DetectInstalledTools(app::TDetectionEnvironment{}), "mailto:%" + A("Wyślij e-mail") + "% % \r");
}

TEST_F(BrowserDetection, MenuItemsKeepTheirLineIndexAndTheLastDefaultGoesOnTop) {
    // A default goes to the front when it is read, others to the end: A, then B A, then B A C,
    // then D B A C. B loses its default mark to D but keeps its place near the top.
    const auto items = app::BrowserMenuItems("/a%A%P% \r/b%B%PD%Ctrl+F11\r/c%C%P%Shift+F5\r/d%D%PD% \r");
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].caption, "D");
    EXPECT_TRUE(items[0].isDefault);
    // The tag is the zero-based record number in the list, not the position in the menu, so D on
    // top still has 3.
    EXPECT_EQ(items[0].tag, 3);
    EXPECT_EQ(items[1].caption, "B");
    EXPECT_FALSE(items[1].isDefault);  // only one item is drawn as the default
    EXPECT_EQ(items[1].shortcut, "Ctrl+F11");
    EXPECT_EQ(items[2].tag, 0);
    EXPECT_EQ(items[2].shortcut, "");
    EXPECT_EQ(items[3].shortcut, "Shift+F5");
    EXPECT_EQ(items[3].hint, A("Przeglądarka: C"));

    // Tool records hold the shortcut third and the parameters fourth; a field of one blank becomes
    // empty.
    const auto tools = app::ToolMenuItems("/x%X% % \r/y%Y%Ctrl+1%-v $aktualdok\r");
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0].shortcut, "");
    EXPECT_EQ(tools[0].parameters, "");
    EXPECT_EQ(tools[1].shortcut, "Ctrl+1");
    EXPECT_EQ(tools[1].parameters, "-v $aktualdok");
    EXPECT_EQ(tools[1].tag, 1);
}

// A document name with blanks, quotes and shell characters reaches the tool as one
// argument, unchanged: nothing goes through a shell.
TEST_F(BrowserDetection, ToolsStartWithAnArgumentListNeverAShell) {
    const fs::path log = env.Root() / "args.txt";
    // Brackets around each argument make the boundaries visible in the log.
    Program("tool", "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + log.string() + "'\n");
    Program("xdg-open", "printf '[%s]' \"$@\" > '" + log.string() + "'\n");
    app::TLaunchItem tool;
    tool.path = (bin / "tool").string();
    // Quotes group "a b" into one argument and are dropped, and the document fills $aktualdok
    // without being split at its blanks, which gives three arguments.
    tool.parameters = "--check \"a b\" $aktualdok";
    const std::string document = "/site/my page;$(touch pwned) `x`.html";
    const app::TLaunch launch = app::ToolLaunch(Env(), tool, document);
    EXPECT_EQ(launch.program, tool.path);
    ASSERT_EQ(launch.arguments.size(), 3u);
    EXPECT_EQ(launch.arguments[2], document);
    ASSERT_TRUE(app::StartDetached(launch));
    // The tool runs on its own, so the log is polled for up to 100 x 20 ms. The shell creates the
    // file before the loop has written to it, hence the extra 50 ms.
    for (int i = 0; i < 100 && !fs::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadFileBytes(log), "[--check][a b][" + document + "]");
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));

    // A scheme or a document goes to xdg-open.
    app::TLaunchItem mail;
    mail.path = "mailto:";
    // The path itself becomes the single argument of xdg-open, and the document is not passed on.
    const app::TLaunch mailLaunch = app::ToolLaunch(Env(), mail, document);
    EXPECT_EQ(mailLaunch.program, (bin / "xdg-open").string());
    EXPECT_EQ(mailLaunch.arguments, std::vector<std::string>{"mailto:"});
}

} // namespace
