// The Replace dialog driven with real keys in both interface languages: Alt with a letter
// the dialog underlines works its button while the dialog has the keyboard, never the main
// window's menu of that letter; the saved bytes are judged.
#include <filesystem>
#include <string>

#include "real_program.h"

namespace fs = std::filesystem;

namespace {

class ReplaceDialogRealKeys : public vorlan::test::RealProgramTest {};

TEST_F(ReplaceDialogRealKeys, TheDialogsAltLettersWorkItsButtons) {
    const struct {
        const char* language;
        QStringList keys;   // after the two fields were filled
        const char* saved;
    } cases[] = {
        {"pl", {"alt+w"}, "<p>x b x b x</p>"},
        {"pl", {"alt+n", "alt+e"}, "<p>x b a b a</p>"},
        {"en", {"alt+a"}, "<p>x b x b x</p>"},
        {"en", {"alt+n", "alt+e"}, "<p>x b a b a</p>"},
    };
    StartWindowManager();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.keys.join(' ').toStdString());
        SetUpProgram(c.language);
        const std::string before = "<p>a b a b a</p>";
        const std::string name = "page" + std::to_string(n++) + ".html";
        const fs::path page = env.Root() / name;
        vorlan::test::WriteFileBytes(page, before);
        const QString title = QString::fromStdString(name).replace(".", "\\.");
        ASSERT_TRUE(Start({QString::fromStdString(page.string())}, title)) << "the main window did not show";
        ToMainWindow({"key", "ctrl+Home", "Right", "Right", "Right", "ctrl+r"});
        const QString dialog = WaitForWindow("zamiana|replace|Wyszukiwanie|Search", mainWindow);
        ASSERT_FALSE(dialog.isEmpty()) << "the Replace dialog did not open";
        Xdotool({"windowfocus", "--sync", dialog});
        // What to find, then what to put in its place.
        Keys({"ctrl+a"});
        Type("a");
        // Past the find button to the second field.
        Keys({"Tab", "Tab"});
        Keys({"ctrl+a"});
        Type("x");
        for (const QString& key : c.keys) {
            Keys({key});
            QTest::qWait(500);
        }
        // Any report of the replacement is closed, then the dialog.
        QTest::qWait(500);
        for (int i = 0; i < 3; ++i) {
            QStringList others = Xdotool({"search", "--onlyvisible", "--name", "."}).split('\n', Qt::SkipEmptyParts);
            others.removeAll(mainWindow);
            if (others.isEmpty()) break;
            Xdotool({"windowfocus", "--sync", others.last()});
            Keys({"Escape"});
        }
        EXPECT_EQ(SaveAndRead(page, before), c.saved);
        Stop();
    }
}

} // namespace
