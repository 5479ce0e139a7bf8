// The table editor, opened with a shortcut of the user's and driven with real keys at a
// person's pace: its preview tab starts the browser engine, and the Escape pressed meanwhile
// reaches the editor (which asks before it closes), so the words typed after it go into the
// page (judged by its saved bytes).
#include <filesystem>
#include <string>

#include "real_program.h"

namespace fs = std::filesystem;

namespace {

class TableEditorRealKeys : public vorlan::test::RealProgramTest {};

TEST_F(TableEditorRealKeys, EscapePressedWhileThePreviewStartsClosesTheEditor) {
    SetUpProgram("pl");
    StartWindowManager();
    foundation::WriteSettingString("Shortcuts", "MMNU_Narzedzia_Tabele_TabEd_Main", "Ctrl+Alt+Shift+T");
    const fs::path page = env.Root() / "page.html";
    const std::string before = "<p>page</p>\r\n";
    vorlan::test::WriteFileBytes(page, before);
    ASSERT_TRUE(Start({QString::fromStdString(page.string())}, "page\\.html")) << "the main window did not show";
    ToMainWindow({"key", "ctrl+End"});
    ToMainWindow({"key", "ctrl+alt+shift+t"});
    const QString editor = WaitForWindow("Edytor tabel", {}, 30000);
    ASSERT_FALSE(editor.isEmpty()) << "the table editor did not show";
    Xdotool({"windowfocus", "--sync", editor});
    QTest::qWait(500);

    // On to the preview tab (the fourth), and Escape at once, while the engine starts; the
    // editor asks whether to drop the changes, and Return says yes.
    Keys({"ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "Escape"});
    const QString question = WaitForWindow("Pytanie", {}, 20000);
    ASSERT_FALSE(question.isEmpty()) << "the Escape did not reach the table editor";
    Xdotool({"windowfocus", "--sync", question});
    Keys({"Return"});
    const bool closed = WaitUntil([&] { return WaitForWindow("Edytor tabel", {}, 200).isEmpty(); }, 20000);
    ASSERT_TRUE(closed) << "the table editor stayed";
    QTest::qWait(500);
    const QString typed = "after the table editor";
    ToMainWindow({"type", "--delay", "60", typed});
    EXPECT_EQ(SaveAndRead(page, before), before + typed.toStdString());
}

} // namespace
