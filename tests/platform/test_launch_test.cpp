// A test forked from its test program kept loaded (common/test_zygote.h, run through
// test_launch) must be the process ctest would have started: the asking process's arguments,
// environment, folder and streams, its exit status handed back, and its end when ctest ends
// the asking process.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include "common/isolated_env.h"

namespace {

namespace fs = std::filesystem;

// Run only as the child of the tests below: says what it sees, then ends as it is told.
TEST(TestLaunchChild, DISABLED_ReportsWhatItSees) {
    const char* mark = std::getenv("VORLAN_LAUNCH_MARK");
    const char* end = std::getenv("VORLAN_LAUNCH_END");
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(end, nullptr);
    std::printf("pid=%d\ncwd=%s\nmark=%s\n", static_cast<int>(getpid()), fs::current_path().c_str(), mark);
    std::fprintf(stderr, "to stderr\n");
    std::fflush(stdout);
    std::fflush(stderr);
    const std::string how = end;
    if (how == "term") raise(SIGTERM);
    if (how == "sleep") {
        vorlan::test::WriteFileBytes(std::getenv("VORLAN_LAUNCH_PID_FILE"), std::to_string(getpid()));
        std::this_thread::sleep_for(std::chrono::seconds(60));
    }
    std::_Exit(std::atoi(end));
}

class TestLaunch : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        // The server of a program under a name of this test's own: the run's own server
        // (PROGRAM.zygote beside the real program) stays untouched.
        program = env.Root() / "program";
        fs::create_symlink(vorlan::test::SelfExecutable(), program);
        server.setProgram(QString::fromStdString(program.string()));
        server.setArguments({QString::fromStdString("--vorlan-test-zygote=" + program.string() + ".zygote")});
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start();
        ASSERT_TRUE(server.waitForStarted(10000));
        QElapsedTimer timer;
        timer.start();
        while (!server.readAll().contains("serving") || !fs::exists(program.string() + ".zygote")) {
            ASSERT_LT(timer.elapsed(), 20000) << "the server did not start";
            server.waitForReadyRead(100);
        }
        fs::create_directories(env.Root() / "work");
    }
    void TearDown() override {
        server.kill();
        server.waitForFinished(10000);
    }

    // Runs the child test through test_launch; its output and the launch process's id.
    QProcess& Launch(const fs::path& asked, const std::string& end) {
        launch.setProgram(VORLAN_TEST_LAUNCH_PATH);
        launch.setArguments({QString::fromStdString(asked.string()), "--gtest_also_run_disabled_tests",
                             "--gtest_filter=TestLaunchChild.DISABLED_ReportsWhatItSees"});
        auto e = QProcessEnvironment::systemEnvironment();
        e.insert("VORLAN_LAUNCH_MARK", "zaż\xC3\xB3\xC5\x82\xC4\x87 " + QString::number(getpid()));
        e.insert("VORLAN_LAUNCH_END", QString::fromStdString(end));
        e.insert("VORLAN_LAUNCH_PID_FILE", QString::fromStdString((env.Root() / "pid").string()));
        e.remove("VORLAN_TEST_NO_ZYGOTE");
        launch.setProcessEnvironment(e);
        launch.setWorkingDirectory(QString::fromStdString((env.Root() / "work").string()));
        launch.start();
        EXPECT_TRUE(launch.waitForStarted(10000));
        launchPid = std::to_string(launch.processId());  // gone once it has finished
        return launch;
    }
    static std::string Line(const std::string& out, const std::string& key) {
        const size_t at = out.find("\n" + key + "=");
        if (at == std::string::npos) return {};
        const size_t from = at + key.size() + 2;
        return out.substr(from, out.find('\n', from) - from);
    }

    fs::path program;
    QProcess server;
    QProcess launch;
    std::string launchPid;
};

TEST_F(TestLaunch, TheForkedTestHasTheAskingProcesssWorldAndStatus) {
    struct Case {
        std::string end;
        QProcess::ExitStatus status;
        int code;
    };
    for (const Case& c : {Case{"0", QProcess::NormalExit, 0}, Case{"3", QProcess::NormalExit, 3},
                          Case{"term", QProcess::CrashExit, 0}}) {
        SCOPED_TRACE(c.end);
        QProcess& p = Launch(program, c.end);
        ASSERT_TRUE(p.waitForFinished(30000));
        const std::string out = "\n" + p.readAllStandardOutput().toStdString();
        const std::string err = p.readAllStandardError().toStdString();
        // Forked from the server: another process than test_launch, which started nothing.
        EXPECT_NE(Line(out, "pid"), launchPid) << out;
        EXPECT_NE(Line(out, "pid"), "") << out << err;
        EXPECT_EQ(Line(out, "cwd"), (env.Root() / "work").string());
        EXPECT_EQ(Line(out, "mark"), "zaż\xC3\xB3\xC5\x82\xC4\x87 " + std::to_string(getpid()));
        EXPECT_NE(err.find("to stderr"), std::string::npos) << err;
        EXPECT_EQ(p.exitStatus(), c.status);
        if (c.status == QProcess::NormalExit) {
            EXPECT_EQ(p.exitCode(), c.code);
        }
    }
}

// A program built again since its server started is started afresh by test_launch, as is one
// without a server.
TEST_F(TestLaunch, AnotherBuildOfTheProgramIsStartedItself) {
    const fs::path rebuilt = env.Root() / "rebuilt";
    fs::copy_file(vorlan::test::SelfExecutable(), rebuilt);
    fs::permissions(rebuilt, fs::perms::owner_all);
    fs::create_symlink(program.string() + ".zygote", rebuilt.string() + ".zygote");
    const fs::path alone = env.Root() / "alone";
    fs::create_symlink(vorlan::test::SelfExecutable(), alone);
    for (const fs::path& asked : {rebuilt, alone}) {
        SCOPED_TRACE(asked.string());
        QProcess& p = Launch(asked, "5");
        ASSERT_TRUE(p.waitForFinished(30000));
        const std::string out = "\n" + p.readAllStandardOutput().toStdString();
        EXPECT_EQ(Line(out, "pid"), launchPid) << out;
        EXPECT_EQ(Line(out, "cwd"), (env.Root() / "work").string());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 5);
    }
}

// ctest ends a test past its time limit by killing the process it started: the forked test
// goes with it.
TEST_F(TestLaunch, TheForkedTestEndsWithTheAskingProcess) {
    QProcess& p = Launch(program, "sleep");
    const fs::path pidFile = env.Root() / "pid";
    QElapsedTimer timer;
    timer.start();
    while (!fs::exists(pidFile) || fs::file_size(pidFile) == 0) {
        ASSERT_LT(timer.elapsed(), 20000) << "the child test did not start";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const pid_t forked = std::atoi(vorlan::test::ReadFileBytes(pidFile).c_str());
    ASSERT_GT(forked, 0);
    ASSERT_NE(std::to_string(forked), launchPid);
    p.kill();
    ASSERT_TRUE(p.waitForFinished(10000));
    timer.restart();
    while (kill(forked, 0) == 0 && timer.elapsed() < 10000) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(kill(forked, 0), 0) << "the forked test outlived the process ctest ended";
    EXPECT_EQ(errno, ESRCH);
}

} // namespace
