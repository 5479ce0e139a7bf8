// Tests of the piped child process and RunAndWait with real programs.
#include "foundation/child_process.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <QTimer>
#include <gtest/gtest.h>

#include "common/isolated_env.h"

namespace {

using namespace foundation;
using Clock = std::chrono::steady_clock;

struct Collected {
    std::string output;
    int exitCode = kStillActive;
    bool timedOut = false;
};

// The callers' protocol: read, check the exit code, drain once it has ended, give up
// at the time-out. `until` ends the wait early once the output holds that text.
Collected Collect(std::chrono::milliseconds timeout, const std::string& until = {}) {
    Collected r;
    std::string buffer(4096, '\0');
    const auto deadline = Clock::now() + timeout;
    while (true) {
        int n = ReadPipedOutput(buffer);
        EXPECT_EQ(buffer.size(), 4096u);
        r.output.append(buffer, 0, static_cast<size_t>(n));
        r.exitCode = PipedProcessExitCode();
        if (r.exitCode != kStillActive) {
            while ((n = ReadPipedOutput(buffer)) > 0) r.output.append(buffer, 0, static_cast<size_t>(n));
            return r;
        }
        if (!until.empty() && r.output.find(until) != std::string::npos) return r;
        if (Clock::now() > deadline) {
            r.timedOut = true;
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A process is gone when it no longer exists or is only a zombie nobody reaped yet.
bool ProcessGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return true;
    std::string line;
    std::getline(stat, line);
    auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

bool IsOurUnreapedChild(pid_t pid) {
    return waitpid(pid, nullptr, WNOHANG) != -1;
}

class ChildProcess : public vorlan::test::IsolatedTest {
protected:
    void TearDown() override { ClosePipedProcess(); }
};

TEST_F(ChildProcess, ReadsOutputAndErrorOfARealProgram) {
    StartPipedProcess({"/bin/echo", "hello world"});
    ClosePipedInput();
    Collected r = Collect(std::chrono::seconds(10));
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.output, "hello world\n");
    EXPECT_EQ(r.exitCode, 0);
    ClosePipedProcess();

    // Standard error arrives through the same pipe, in the order printed.
    StartPipedProcess({"sh", "-c", "echo out; echo err >&2; echo out2; exit 3"});
    r = Collect(std::chrono::seconds(10));
    EXPECT_EQ(r.output, "out\nerr\nout2\n");
    EXPECT_EQ(r.exitCode, 3);
}

TEST_F(ChildProcess, InputIsFedAndEchoedBackWithoutDeadlock) {
    // Far more than the pipes hold: cat cannot take more input until its output is
    // read, so the write must collect output while it waits for room.
    std::string input;
    for (int i = 0; input.size() < 1024 * 1024; ++i) input += "line " + std::to_string(i) + " \xB9\xE6\n";
    StartPipedProcess({"cat"});
    size_t written = 0;
    while (written < input.size()) {
        std::string_view slice = std::string_view(input).substr(written, 4096);
        int n = WritePipedInput(slice);
        ASSERT_GT(n, 0);
        written += static_cast<size_t>(n);
    }
    ClosePipedInput();
    EXPECT_EQ(WritePipedInput("more"), 0) << "input is closed";
    Collected r = Collect(std::chrono::seconds(30));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.output == input) << "got " << r.output.size() << " of " << input.size() << " bytes";
}

TEST_F(ChildProcess, ReadingBeforeAnyOutputAnswersZeroAndKeepsTheBuffer) {
    StartPipedProcess({"sleep", "30"});
    std::string buffer(4096, 'x');
    EXPECT_EQ(ReadPipedOutput(buffer), 0);
    EXPECT_EQ(buffer, std::string(4096, 'x'));
    EXPECT_EQ(PipedProcessExitCode(), kStillActive);

    std::string empty;
    EXPECT_EQ(ReadPipedOutput(empty), 0);
}

TEST_F(ChildProcess, SecondStartIsRefusedAndTheRunningChildIsUntouched) {
    StartPipedProcess({"sleep", "30"});
    const pid_t first = PipedProcessId();
    ASSERT_GT(first, 0);
    try {
        StartPipedProcess({"/bin/echo", "second"});
        FAIL() << "second start accepted";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Pipe unavailable/in use");
    }
    EXPECT_EQ(PipedProcessId(), first);
    EXPECT_EQ(PipedProcessExitCode(), kStillActive);
    EXPECT_FALSE(ProcessGone(first));
}

// A hung child that started a grandchild: at the caller's time-out, closing ends
// both, also when they ignore the polite request to stop.
TEST_F(ChildProcess, TimeOutEndsTheChildWithItsChildren) {
    const char* scripts[] = {
        "sleep 1000 & echo $!; wait",
        "trap '' TERM; sleep 1000 & echo $!; wait",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        StartPipedProcess({"sh", "-c", script});
        const pid_t child = PipedProcessId();
        Collected r = Collect(std::chrono::seconds(10), "\n");
        ASSERT_EQ(r.exitCode, kStillActive);
        const pid_t grandchild = static_cast<pid_t>(std::stol(r.output));
        ASSERT_FALSE(ProcessGone(grandchild));

        ClosePipedProcess();
        EXPECT_FALSE(PipedProcessInUse());
        EXPECT_TRUE(ProcessGone(child));
        EXPECT_FALSE(IsOurUnreapedChild(child)) << "zombie left behind";
        // The grandchild was not ours to reap: it may linger as a zombie of init.
        for (int i = 0; i < 200 && !ProcessGone(grandchild); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(ProcessGone(grandchild));
    }
}

TEST_F(ChildProcess, CloseReleasesAnEndedChildAndIsHarmlessWhenIdle) {
    ClosePipedProcess();  // idle: nothing happens
    StartPipedProcess({"sh", "-c", "exit 0"});
    const pid_t pid = PipedProcessId();
    Collected r = Collect(std::chrono::seconds(10));
    EXPECT_EQ(r.exitCode, 0);
    ClosePipedProcess();
    EXPECT_FALSE(IsOurUnreapedChild(pid));
    EXPECT_FALSE(PipedProcessInUse());
    EXPECT_EQ(PipedProcessId(), 0);
    EXPECT_EQ(PipedProcessExitCode(), -1);
    ClosePipedProcess();

    // Without a child nothing is read or written.
    std::string buffer(16, '\0');
    EXPECT_EQ(ReadPipedOutput(buffer), 0);
    EXPECT_EQ(WritePipedInput("abc"), 0);

    // A child ended by a signal reports 128 + the signal.
    StartPipedProcess({"sh", "-c", "kill -9 $$"});
    EXPECT_EQ(Collect(std::chrono::seconds(10)).exitCode, 128 + SIGKILL);
}

TEST_F(ChildProcess, ProgramThatCannotStartLeavesNothingInUse) {
    try {
        StartPipedProcess({"/nonexistent/program-xyz"});
        FAIL() << "start of a missing program succeeded";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Error 2 creating re-directed process");
    }
    EXPECT_FALSE(PipedProcessInUse());
    EXPECT_THROW(StartPipedProcess({}), Error);
    EXPECT_FALSE(PipedProcessInUse());

    StartPipedProcess({"/bin/echo", "ok"});
    EXPECT_EQ(Collect(std::chrono::seconds(10)).output, "ok\n");
}

TEST_F(ChildProcess, WritingToAChildThatClosedItsInputRaisesInsteadOfEndingUs) {
    // The shell closes its input and tells us so before it sleeps.
    StartPipedProcess({"sh", "-c", "exec 0<&-; echo closed; sleep 30"});
    ASSERT_EQ(Collect(std::chrono::seconds(10), "closed\n").exitCode, kStillActive);
    try {
        WritePipedInput("nobody reads this");
        FAIL() << "write to a closed input succeeded";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Error " + std::to_string(EPIPE) + " writing to pipe");
    }
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "SIGPIPE left pending";
}

TEST_F(ChildProcess, RunAndWaitAnswersTheExitCodeWhileEventsKeepRunning) {
    EXPECT_EQ(RunAndWait({"/nonexistent/program-xyz"}), -1);
    EXPECT_EQ(RunAndWait({}), -1);

    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    EXPECT_EQ(RunAndWait({"sh", "-c", "sleep 0.3; exit 7"}), 7);
    EXPECT_TRUE(timerRan) << "the event loop stood still during the wait";

    // Arguments reach the program as given, with no shell in between.
    const auto out = env.TempDir() / "args.txt";
    EXPECT_EQ(RunAndWait({"sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out.string(), "a b", "$HOME", "*"}), 0);
    EXPECT_EQ(vorlan::test::ReadFileBytes(out), "a b|$HOME|*|");
}

} // namespace
