// Backspace at the start of a line and Delete at the end of one, typed with real keys in both
// interface languages on a page whose breaks are of three kinds: the break that goes is the
// one the key takes, every other keeps its kind; the saved bytes are judged.
#include <filesystem>
#include <string>

#include "real_program.h"

namespace fs = std::filesystem;

namespace {

class BreakKindsRealKeys : public vorlan::test::RealProgramTest {};

TEST_F(BreakKindsRealKeys, TheBreakLeftKeepsItsKind) {
    // Line 1 ("b") ends in LF, line 2 ("c") in CR, the rest in CR LF.
    const std::string before = "a\r\nb\nc\rd\r\n";
    // Backspace at the start of "c" takes b's LF (c keeps its CR); Delete at the end of "a"
    // takes a's CR LF (the line keeps b's kind, then c's).
    const std::string after = "abc\rd\r\n";
    StartWindowManager();
    int n = 0;
    for (const char* language : {"pl", "en"}) {
        SCOPED_TRACE(language);
        SetUpProgram(language);
        const std::string name = "page" + std::to_string(n++) + ".txt";
        const fs::path page = env.Root() / name;
        vorlan::test::WriteFileBytes(page, before);
        ASSERT_TRUE(Start({QString::fromStdString(page.string())}, QString::fromStdString(name).replace(".", "\\.")));
        ToMainWindow({"key", "--delay", "150", "ctrl+Home", "Down", "Down", "Home", "BackSpace"});
        ToMainWindow({"key", "--delay", "150", "ctrl+Home", "End", "Delete"});
        EXPECT_EQ(SaveAndRead(page, before), after);
        Stop();
    }
}

} // namespace
