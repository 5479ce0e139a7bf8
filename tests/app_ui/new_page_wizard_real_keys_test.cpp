// The new-page wizard at the program's start, driven with real keys at a person's pace: the
// first template's preview starts the browser engine, and the keys pressed meanwhile (on to
// another template, Return) all reach the wizard. Judged by the page that was made.
#include <filesystem>
#include <string>

#include "real_program.h"

namespace fs = std::filesystem;

namespace {

// The keys at a person's pace, or all at once while the program is busy (held still here,
// as a loaded machine holds it), so that they wait in the X queue behind the first.
class NewPageWizardRealKeys : public vorlan::test::RealProgramTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NewPageWizardRealKeys, KeysPressedWhileTheFirstPreviewStartsChooseTheTemplate) {
    SetUpProgram("pl");
    StartWindowManager();
    foundation::WriteSettingBool("Main", "ShowNewPageWizard", true);
    const fs::path site = env.Root() / "site";
    fs::create_directories(site);
    const fs::path page = site / "index.html";
    ASSERT_TRUE(Start({}, "Kreator strony lub aplikacji")) << "the wizard did not show";
    const QString wizard = mainWindow;

    // The tree: Basic (HTML5), Bootstrap (Starter), the new application; the first category
    // is the current item. Down shows HTML5, whose preview starts the engine; the next keys
    // come at once: Down to the Bootstrap category, Down to its Starter, Return to make it.
    if (GetParam()) {
        Xdotool({"windowfocus", "--sync", mainWindow});
        WhileHeldStill([&] { Xdotool({"key", "--delay", "20", "Down", "Down", "Down", "Return"}); });
    } else {
        ToMainWindow({"key", "--delay", "250", "Down", "Down", "Down", "Return"});
    }
    QString saveDialog;
    WaitUntil([&] {
        const QString focused = Xdotool({"getwindowfocus"});
        if (focused != wizard && Xdotool({"getwindowname", focused}) == "Vorlan V6") saveDialog = focused;
        return !saveDialog.isEmpty();
    }, 30000);
    ASSERT_FALSE(saveDialog.isEmpty()) << "no save dialog: the Return did not reach the wizard";
    QTest::qWait(500);
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", "--delay", "40", QString::fromStdString(page.string())});
    Xdotool({"key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(page) && fs::file_size(page) > 0; }, 20000)) << "no page was made";
    QTest::qWait(500);
    const fs::path starter = env.UserDataDir() / "Templates" / "Pages" / "Bootstrap" / "Starter" / "index.html";
    EXPECT_EQ(vorlan::test::ReadFileBytes(page), vorlan::test::ReadFileBytes(starter));
}

INSTANTIATE_TEST_SUITE_P(Pace, NewPageWizardRealKeys, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "QueuedWhileBusy" : "Paced"; });

} // namespace
