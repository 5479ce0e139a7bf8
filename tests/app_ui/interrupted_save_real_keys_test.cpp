// The program started after a write in place was cut off half-way (its page torn, the old
// bytes kept with their record, as a kill leaves them): the start asks before opening the
// page, Return on "Tak" puts the old bytes back, and the page opens whole. Real keys on an X
// server of the test's own; judged by the page's bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/kept_old_bytes.h"
#include "real_program.h"

namespace fs = std::filesystem;

namespace {

class InterruptedSaveRealKeys : public vorlan::test::RealProgramTest {};

TEST_F(InterruptedSaveRealKeys, TheStartOffersTheOldBytesOfATornPageAndReturnPutsThemBack) {
    SetUpProgram("pl");
    StartWindowManager();
    const fs::path page = env.Root() / "site" / "strona.html";
    std::string old;
    for (int i = 0; old.size() < (std::size_t{2} << 20); ++i)
        old += "\t<p>Wiersz " + std::to_string(i) + " &#20013; g\xC4\x99\xC5\x9Bl\xC4\x85</p>" + (i % 3 ? "\r\n" : "\n");
    vorlan::test::WriteFileBytes(page, old);
    fs::create_hard_link(page, env.Root() / "site" / "druga.html");
    {
        // What a kill half-way through a save in place leaves: the copy and its record, and the
        // page's first megabyte new.
        const int fd = ::open(page.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        struct stat st {};
        ASSERT_EQ(::fstat(fd, &st), 0);
        std::optional<foundation::TKeptOldBytes> kept(std::in_place, fd, st, page.string(), old.size() + 5, 0);
        const std::string torn = "slowo" + old.substr(0, 1 << 20);
        ASSERT_EQ(::pwrite(fd, torn.data(), torn.size(), 0), static_cast<ssize_t>(torn.size()));
        ::close(fd);
    }
    program.setProcessEnvironment(ProgramEnvironment());
    program.start(QStringLiteral(VORLAN_PROGRAM_PATH), {QString::fromStdString(page.string())});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString question = WaitForWindow("Uwaga!", {}, 90000);
    if (question.isEmpty()) ReportScreen();
    ASSERT_FALSE(question.isEmpty()) << "the start asked nothing";
    QTest::qWait(500);
    Xdotool({"windowactivate", "--sync", question});
    Xdotool({"key", "Return"});
    mainWindow = WaitForWindow("strona\\.html", {}, 90000);
    ASSERT_FALSE(mainWindow.isEmpty()) << "the page did not open";
    EXPECT_TRUE(vorlan::test::ReadFileBytes(page) == old);
    EXPECT_TRUE(vorlan::test::ReadFileBytes(env.Root() / "site" / "druga.html") == old);
    EXPECT_TRUE(fs::is_empty(foundation::KeptOldBytesFolder()));
    // The page opened is the whole old one: a word typed and saved lands before it.
    ToMainWindow({"key", "ctrl+Home"});
    Type("x");
    EXPECT_TRUE(SaveAndRead(page, old) == "x" + old);
}

} // namespace
