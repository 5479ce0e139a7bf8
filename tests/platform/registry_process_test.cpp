// Tests of the settings tree across processes: a writer killed in the middle of a
// transaction, two writers at once, and several processes starting together on a new
// or a damaged file. The children are this test program itself.
#include "platform/registry.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/isolated_env.h"

namespace {

using platform::RegValue;
using platform::Registry;

// The child's side is told what to do through these variables.
constexpr const char* kChildFile = "VORLAN_REGISTRY_CHILD_FILE";
constexpr const char* kChildPipe = "VORLAN_REGISTRY_CHILD_PIPE";
constexpr const char* kChildMode = "VORLAN_REGISTRY_CHILD_MODE";
constexpr const char* kChildId = "VORLAN_REGISTRY_CHILD_ID";
constexpr const char* kChildReport = "VORLAN_REGISTRY_CHILD_REPORT";
constexpr const char* kChildRounds = "VORLAN_REGISTRY_CHILD_ROUNDS";

constexpr int kBigCount = 1200;                // values written by one transaction,
constexpr size_t kBigSize = 16 * 1024;         // large enough to spill into the log
constexpr int kWriterCount = 400;              // single writes of each concurrent writer

// prefix followed by the decimal number.
std::string RegistryProcessNum(std::string_view prefix, long n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

std::string BigValue(const std::string& tag, int i) {
    std::string v = tag + RegistryProcessNum(":", i) + ":";
    v.resize(kBigSize, tag[0]);
    return v;
}

std::string WriterName(int id, int i) { return RegistryProcessNum("w", id) + RegistryProcessNum("-", i); }

const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// Starts this program running one (disabled) child test with the given variables.
// Pipes are made close-on-exec; only passFds reach the child, so that no child holds
// another pipe's end open.
pid_t StartChild(const char* test, const std::vector<std::pair<const char*, std::string>>& vars,
                 std::initializer_list<int> passFds) {
    const std::string exe = vorlan::test::SelfExecutable().string();
    const std::string filter = std::string("--gtest_filter=RegistryChild.") + test;
    // Killed children cannot clean up: their private folders go below ours.
    const std::string tmpBase = std::filesystem::path(std::getenv("TMPDIR")).string();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("VORLAN_TEST_TMP_BASE", tmpBase.c_str(), 1);
        for (const auto& [name, value] : vars) setenv(name, value.c_str(), 1);
        for (int fd : passFds) fcntl(fd, F_SETFD, 0);
        execl(exe.c_str(), exe.c_str(), filter.c_str(), "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void MakePipe(int fds[2]) { ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0); }

// The child's exit status; a child still running after two minutes is killed.
int WaitExit(pid_t pid) {
    int status = 0;
    for (int waited = 0; waited < 1200; ++waited) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return status;
        if (r < 0 && errno != EINTR) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return status;
}

// Waits (bounded) for one byte from the pipe; false when none came.
bool AwaitByte(int fd) {
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    return poll(&p, 1, 120000) == 1 && read(fd, &c, 1) == 1;
}

// --- the children's side -------------------------------------------------------

// Writes every big value anew in one transaction and reports through the pipe either
// halfway through ("mid") or after the commit ("done"); then waits to be killed.
TEST(RegistryChild, DISABLED_BigTransaction) {
    const char* file = Env(kChildFile);
    const char* pipe = Env(kChildPipe);
    const char* mode = Env(kChildMode);
    if (!file || !pipe || !mode) GTEST_SKIP() << "runs only as a child of the process tests";
    const int fd = std::atoi(pipe);
    const bool mid = std::string(mode) == "mid";
    Registry reg(file);
    reg.Transact([&] {
        for (int i = 0; i < kBigCount; ++i) {
            reg.WriteString("Big", RegistryProcessNum("v", i), BigValue("new", i));
            if (mid && i == kBigCount / 2) {
                ASSERT_EQ(write(fd, "m", 1), 1);
                for (;;) pause();
            }
        }
    });
    ASSERT_EQ(write(fd, "d", 1), 1);
    for (;;) pause();
}

// Waits until the start pipe closes, then writes its values one by one, some in
// small transactions, while erasing a scratch key now and then.
TEST(RegistryChild, DISABLED_Writer) {
    const char* file = Env(kChildFile);
    const char* pipe = Env(kChildPipe);
    const char* idText = Env(kChildId);
    if (!file || !pipe || !idText) GTEST_SKIP() << "runs only as a child of the process tests";
    const int id = std::atoi(idText);
    // Released when the parent closes its end (end of file), or after a bounded wait.
    const int fd = std::atoi(pipe);
    pollfd p{fd, POLLIN, 0};
    char c;
    while (poll(&p, 1, 60000) == 1 && read(fd, &c, 1) > 0) {
    }
    Registry reg(file);
    for (int i = 0; i < kWriterCount; ++i) {
        if (i % 40 == 0) {
            reg.Transact([&] {
                reg.WriteDword("Shared", WriterName(id, i), i);
                reg.WriteDword(RegistryProcessNum("Own", id) + "\\Sub", WriterName(id, i), i);
            });
        } else {
            reg.WriteDword("Shared", WriterName(id, i), i);
            reg.WriteDword(RegistryProcessNum("Own", id) + "\\Sub", WriterName(id, i), i);
        }
        if (i % 50 == 0) {
            // Erasing keys that the other writer may hold in its key cache.
            reg.WriteString(RegistryProcessNum("Scratch\\Of", id), "x", "y");
            reg.DeleteKey("Scratch");
        }
    }
}

// The file of one round of the start races.
std::filesystem::path RoundFile(const std::filesystem::path& folder, int round) {
    return folder / RegistryProcessNum("round", round) / "registry.db";
}

// One report of a starter: its id, 'o' (started and wrote) or 'f', and its notices.
struct StartReport {
    char id, status, notices;
};

// For each round, released by one byte on its own pipe: opens that round's file, writes
// its own value and reports. The registry stays open until the next round, as a running
// program keeps it.
TEST(RegistryChild, DISABLED_Starter) {
    const char* folder = Env(kChildFile);
    const char* pipe = Env(kChildPipe);
    const char* reportText = Env(kChildReport);
    const char* idText = Env(kChildId);
    const char* roundsText = Env(kChildRounds);
    if (!folder || !pipe || !reportText || !idText || !roundsText)
        GTEST_SKIP() << "runs only as a child of the process tests";
    const int go = std::atoi(pipe);
    const int report = std::atoi(reportText);
    const int id = std::atoi(idText);
    int notices = 0;
    platform::SetRegistryNoticeHook([&](const platform::RegistryNotice&) { ++notices; });
    std::unique_ptr<Registry> held;
    for (int round = 0; round < std::atoi(roundsText); ++round) {
        if (!AwaitByte(go)) break;
        notices = 0;
        char status = 'o';
        try {
            held.reset();
            held = std::make_unique<Registry>(RoundFile(folder, round));
            held->WriteDword("Started", RegistryProcessNum("c", id), static_cast<uint32_t>(round));
        } catch (const std::exception& e) {
            status = 'f';
            std::cerr << "starter " << id << ", round " << round << ": " << e.what() << std::endl;
        }
        const StartReport r{static_cast<char>(id), status, static_cast<char>(notices)};
        ASSERT_EQ(write(report, &r, sizeof r), static_cast<ssize_t>(sizeof r));
    }
}

// --- the parent's side ---------------------------------------------------------

class RegistryProcessTest : public vorlan::test::IsolatedTest {};

TEST_F(RegistryProcessTest, WriterKilledInTheMiddleOfATransactionLeavesAllOldOrAllNew) {
    struct Case {
        const char* mode;
        const char* expected;
    };
    for (const Case c : {Case{"mid", "old"}, Case{"done", "new"}}) {
        SCOPED_TRACE(c.mode);
        const auto file = env.Root() / c.mode / "registry.db";
        {
            Registry reg(file);
            reg.Transact([&] {
                for (int i = 0; i < kBigCount; ++i) reg.WriteString("Big", RegistryProcessNum("v", i), BigValue("old", i));
            });
        }
        int fds[2];
        MakePipe(fds);
        const pid_t child = StartChild("DISABLED_BigTransaction", {{kChildFile, file.string()},
                                                                  {kChildPipe, std::to_string(fds[1])},
                                                                  {kChildMode, c.mode}},
                                       {fds[1]});
        ASSERT_GT(child, 0);
        close(fds[1]);
        const bool signalled = AwaitByte(fds[0]);
        kill(child, SIGKILL);
        const int status = WaitExit(child);
        close(fds[0]);
        ASSERT_TRUE(signalled) << "the child ended before it reached the point of the kill";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        std::vector<std::string> notices;
        platform::SetRegistryNoticeHook([&](const platform::RegistryNotice& m) { notices.push_back(m.Text()); });
        Registry reg(file);
        platform::SetRegistryNoticeHook(nullptr);
        EXPECT_TRUE(notices.empty()) << notices.front();
        ASSERT_EQ(reg.ValueNames("Big").size(), size_t(kBigCount));
        int wrong = 0;
        for (int i = 0; i < kBigCount; ++i)
            if (reg.Read("Big", RegistryProcessNum("v", i)) != RegValue::FromString(BigValue(c.expected, i))) ++wrong;
        EXPECT_EQ(wrong, 0) << "values not " << c.expected;
    }
}

TEST_F(RegistryProcessTest, TwoWritersAtOnceLoseNothing) {
    const auto file = env.RegistryFile();
    Registry reg(file);
    reg.WriteString("Main", "before", "1");
    int start[2];
    MakePipe(start);
    std::vector<pid_t> children;
    for (int id = 0; id < 2; ++id)
        children.push_back(StartChild("DISABLED_Writer", {{kChildFile, file.string()},
                                                          {kChildPipe, std::to_string(start[0])},
                                                          {kChildId, std::to_string(id)}},
                                            {start[0]}));
    close(start[0]);
    // Let both open the file before they are released together.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    close(start[1]);
    for (pid_t child : children) {
        const int status = WaitExit(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }

    // Every value is there, and each writer's values keep their order.
    const auto shared = reg.ValueNames("Shared");
    EXPECT_EQ(shared.size(), size_t(2 * kWriterCount));
    for (int id = 0; id < 2; ++id) {
        std::vector<std::string> mine, expected;
        for (const auto& name : shared)
            if (name.rfind(RegistryProcessNum("w", id) + "-", 0) == 0) mine.push_back(name);
        for (int i = 0; i < kWriterCount; ++i) {
            expected.push_back(WriterName(id, i));
            EXPECT_EQ(reg.Read("Shared", WriterName(id, i)), RegValue::FromDword(i));
            EXPECT_EQ(reg.Read(RegistryProcessNum("Own", id) + "\\Sub", WriterName(id, i)), RegValue::FromDword(i));
        }
        EXPECT_EQ(mine, expected);
    }
    EXPECT_EQ(reg.Read("Main", "before"), RegValue::FromString("1"));
    auto keys = reg.SubKeyNames("");
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"Main", "Own0", "Own1", "Shared"}));
}

// Starters released together, round after round, each round on a file of its own that
// is either missing (a new user's first start) or damaged. Every starter must start and
// find its value in the file at the path afterwards; a damaged file is moved aside once,
// with one notice, and kept as it was.
class RegistryStartRace : public vorlan::test::IsolatedTest {
protected:
    static constexpr int kStarters = 4;

    static std::string Lines(const std::vector<std::string>& problems) {
        std::string out;
        for (const auto& p : problems) out += "\n  " + p;
        return out;
    }

    // Problems found, one line each; empty when all went well.
    std::vector<std::string> Race(int rounds, const std::string& damage) {
        std::vector<std::string> problems;
        const auto folder = env.Root() / "race";
        int report[2];
        MakePipe(report);
        std::vector<int> goes;
        std::vector<pid_t> children;
        for (int id = 0; id < kStarters; ++id) {
            int go[2];
            MakePipe(go);
            children.push_back(StartChild("DISABLED_Starter",
                                          {{kChildFile, folder.string()},
                                           {kChildPipe, std::to_string(go[0])},
                                           {kChildReport, std::to_string(report[1])},
                                           {kChildId, std::to_string(id)},
                                           {kChildRounds, std::to_string(rounds)}},
                                          {go[0], report[1]}));
            close(go[0]);
            goes.push_back(go[1]);
        }
        close(report[1]);
        for (int round = 0; round < rounds && problems.size() < 20; ++round) {
            const auto file = RoundFile(folder, round);
            if (!damage.empty()) vorlan::test::WriteFileBytes(file, damage);
            for (int go : goes) EXPECT_EQ(write(go, "g", 1), 1);
            int notices = 0;
            for (int i = 0; i < kStarters; ++i) {
                StartReport r{};
                pollfd p{report[0], POLLIN, 0};
                if (poll(&p, 1, 60000) != 1 || read(report[0], &r, sizeof r) != sizeof r) {
                    problems.push_back(RegistryProcessNum("round ", round) + ": a starter did not report");
                    break;
                }
                if (r.status != 'o') problems.push_back(RegistryProcessNum("round ", round) + RegistryProcessNum(": starter ", r.id) + " failed");
                notices += r.notices;
            }
            const int expectedNotices = damage.empty() ? 0 : 1;
            if (notices != expectedNotices)
                problems.push_back(RegistryProcessNum("round ", round) + RegistryProcessNum(": notices ", notices));
            std::vector<std::filesystem::path> aside;
            for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
                if (e.path().filename().string().find(".damaged-") != std::string::npos &&
                    e.path().filename().string().find("-wal") == std::string::npos)
                    aside.push_back(e.path());
            if (aside.size() != size_t(expectedNotices))
                problems.push_back(RegistryProcessNum("round ", round) + RegistryProcessNum(": files moved aside ", long(aside.size())));
            else if (!aside.empty() && vorlan::test::ReadFileBytes(aside[0]) != damage)
                problems.push_back(RegistryProcessNum("round ", round) + ": the damaged file was not kept as it was");
            Registry reg(file);
            for (int id = 0; id < kStarters; ++id)
                if (reg.Read("Started", RegistryProcessNum("c", id)) != RegValue::FromDword(static_cast<uint32_t>(round)))
                    problems.push_back(RegistryProcessNum("round ", round) + RegistryProcessNum(": the value of starter ", id) + " is lost");
        }
        for (int go : goes) close(go);
        for (pid_t child : children) {
            const int status = WaitExit(child);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) problems.push_back(RegistryProcessNum("child status ", status));
        }
        close(report[0]);
        return problems;
    }
};

TEST_F(RegistryStartRace, NewFileOpenedByManyAtOnce) {
    const auto problems = Race(30, "");
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST_F(RegistryStartRace, DamagedFileIsMovedAsideOnceAndEveryoneStarts) {
    const auto problems = Race(12, "this is not a settings file" + std::string(3000, '!'));
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

} // namespace
