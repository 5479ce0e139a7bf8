/*
 * Tests how a second copy of the program gives its command line to the one already running, from
 * single frames up to whole hand-overs. The parent listens on a Unix socket and starts this same
 * test program again with a filter naming one InstanceChild test. Environment variables carry the
 * settings file, runtime folder and argument to the child, and its exit code brings the outcome
 * back. Server callbacks run from the parent's event loop, so waits go through SpinUntil; a
 * blocking wait would leave the child unanswered.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <random>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/single_instance.h"
#include "app/start_up.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "common/isolated_env.h"
#include "foundation/command_line.h"
#include "foundation/settings_store.h"

namespace {

namespace fs = std::filesystem;
using app::TInstanceFrameDecoder;
using app::TInstanceMessage;

// Runs the event loop until the condition holds or the time is up.
bool SpinUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
    // The condition is tested before the clock, so one that came true during the last pass still
    // counts.
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The child's own test main isolates it: it takes the parent's settings file and runtime
// folder from these variables.
QProcessEnvironment ChildEnvironment() {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VORLAN_CHILD_REGISTRY", QString::fromLocal8Bit(std::getenv("VORLAN_REGISTRY")));
    environment.insert("VORLAN_CHILD_RUNTIME", QString::fromLocal8Bit(std::getenv("XDG_RUNTIME_DIR")));
    return environment;
}

// Has to run before the child looks up a setting or the socket path, or it would use its own
// isolated folders, where no server listens.
void TakeParentsPlaces() {
    if (const char* v = std::getenv("VORLAN_CHILD_REGISTRY")) setenv("VORLAN_REGISTRY", v, 1);
    if (const char* v = std::getenv("VORLAN_CHILD_RUNTIME")) setenv("XDG_RUNTIME_DIR", v, 1);
}

TEST(InstanceFrames, DecodedWhateverTheyArriveIn) {
    const std::string big(300000, 'x');
    const std::string stream = app::EncodeInstanceFrame(TInstanceMessage::Activate, "") +
                               app::EncodeInstanceFrame(TInstanceMessage::CommandLine, "/usr/bin/vorlan \"/a b.html|120\"") +
                               app::EncodeInstanceFrame(TInstanceMessage::DdeExecute, big);
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        TInstanceFrameDecoder decoder;
        std::vector<std::pair<TInstanceMessage, std::string>> got;
        size_t pos = 0;
        while (pos < stream.size()) {
            // Round 0 feeds single bytes, which splits the header at each possible point; later
            // rounds take 1 to 5000 bytes, repeatable because the seed is fixed.
            const size_t chunk = round == 0 ? 1 : 1 + rng() % 5000;
            decoder.Feed(std::string_view(stream).substr(pos, chunk));
            pos += chunk;
            TInstanceMessage kind{};
            std::string payload;
            while (decoder.Next(kind, payload)) got.emplace_back(kind, payload);
        }
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0].first, TInstanceMessage::Activate);
        EXPECT_EQ(got[1].second, "/usr/bin/vorlan \"/a b.html|120\"");
        EXPECT_EQ(got[2].second, big);
        EXPECT_FALSE(decoder.Bad());
    }
}

TEST(InstanceFrames, BadStreamsStayBad) {
    struct Case {
        std::string bytes;
        bool bad;
    };
    // The eight length bytes go highest first, so the 0x01 in fourth place weighs 256^4, or 4 GiB.
    // The explicit size is needed because of the zero bytes.
    std::string huge = "C";
    huge += std::string("\x00\x00\x00\x01\x00\x00\x00\x00", 8);  // 4 GiB
    const Case cases[] = {
        {"X", true},
        {huge, true},
        {std::string("C\x00\x00\x00\x00\x00\x00\x00", 8), false},  // incomplete length
        {app::EncodeInstanceFrame(TInstanceMessage::CommandLine, "abc").substr(0, 11), false},
    };
    // Next answers false both for an unfinished frame and for a broken stream; Bad tells them
    // apart. The last case holds 11 of its 12 bytes, so it is merely waiting.
    for (const auto& c : cases) {
        TInstanceFrameDecoder decoder;
        decoder.Feed(c.bytes);
        TInstanceMessage kind{};
        std::string payload;
        EXPECT_FALSE(decoder.Next(kind, payload));
        EXPECT_EQ(decoder.Bad(), c.bad);
        // In a bad stream the start of the next frame is unknown, so even a well-formed one fed
        // later must not come out.
        if (c.bad) {
            decoder.Feed(app::EncodeInstanceFrame(TInstanceMessage::Activate, ""));
            EXPECT_FALSE(decoder.Next(kind, payload));
        }
    }
}

TEST(InstancePeer, OnlyTheSameUserIsAllowed) {
    struct Case {
        uid_t peer, own;
        bool allowed;
    };
    const Case cases[] = {{1000, 1000, true}, {0, 1000, false}, {1001, 1000, false}, {1000, 0, false}, {0, 0, true},
                          {static_cast<uid_t>(-1), 1000, false}};
    for (const auto& c : cases) EXPECT_EQ(app::InstancePeerAllowed(c.peer, c.own), c.allowed) << c.peer << " " << c.own;
}

class InstanceChannel : public vorlan::test::IsolatedTest {};

TEST_F(InstanceChannel, RuntimeFolderIsPrivateAndOurs) {
    const fs::path runtime = env.Root() / "run";
    fs::create_directories(runtime);
    const std::string saved = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    fs::create_directories(runtime / "vorlan");
    fs::permissions(runtime / "vorlan", fs::perms::all);  // opened up by someone
    EXPECT_EQ(app::InstanceRuntimeFolder(), runtime / "vorlan");
    // lstat reads the entry itself and not a link's target. The folder already existed with mode
    // 0777, so 0700 shows that the call narrowed it.
    struct stat st {};
    ASSERT_EQ(::lstat((runtime / "vorlan").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link planted in its place is never followed.
    fs::remove(runtime / "vorlan");
    fs::create_directories(env.Root() / "elsewhere");
    fs::create_directory_symlink(env.Root() / "elsewhere", runtime / "vorlan");
    const fs::path folder = app::InstanceRuntimeFolder();
    EXPECT_NE(folder, runtime / "vorlan");
    EXPECT_FALSE(folder.empty());
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

TEST_F(InstanceChannel, StaleSocketIsReplacedAndALiveOneIsNot) {
    const fs::path path = app::InstanceSocketPath();
    ASSERT_FALSE(path.empty());
    {
        // Taking over the path of a server that still answers would cut off a running copy, so the
        // second Listen must fail.
        app::TInstanceServer first;
        ASSERT_TRUE(first.Listen(path));
        app::TInstanceServer second;
        EXPECT_FALSE(second.Listen(path));
    }
    // A socket file that nobody answers at (left by a crash).
    fs::remove(path);
    // bind creates the socket file and close leaves it on disk. With no process behind it a
    // connection is refused, unlike the live socket above.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    app::TInstanceServer third;
    EXPECT_TRUE(third.Listen(path));
}

TEST_F(InstanceChannel, DdeRequestsArriveOnTheSameSocket) {
    const fs::path path = app::InstanceSocketPath();
    app::TInstanceServer server;
    ASSERT_TRUE(server.Listen(path));
    std::string got;
    server.onDdeExecute = [&](const std::string& request) { got = request; };
    bool sent = false;
    // The sender blocks; the server needs the event loop: send from a child process.
    QProcess child;
    child.setProgram(QString::fromStdString(vorlan::test::SelfExecutable().string()));
    child.setArguments({"--gtest_also_run_disabled_tests", "--gtest_filter=InstanceChild.DISABLED_SendDde"});
    child.setProcessEnvironment(ChildEnvironment());
    // start leaves the NotRunning state at once, so the wait below cannot end early. That wait
    // also runs the loop in which the server reads.
    child.start();
    ASSERT_TRUE(SpinUntil([&] { return child.state() == QProcess::NotRunning; }));
    sent = child.exitCode() == 0;
    EXPECT_TRUE(sent) << child.readAllStandardOutput().toStdString();
    EXPECT_EQ(got, "[OPEN(\"/tmp/x.html\")]");
}

// The second copy's side, run by the tests above in a child process.
TEST(InstanceChild, DISABLED_SendDde) {
    TakeParentsPlaces();
    ASSERT_TRUE(app::SendDdeExecute(app::InstanceSocketPath(), "[OPEN(\"/tmp/x.html\")]", 10000));
}

// The DISABLED_ prefix keeps this out of an ordinary run; the parent asks for it by name.
// std::exit leaves before gtest reports, so 0 cannot merely mean that a test passed.
TEST(InstanceChild, DISABLED_HandOver) {
    const char* args = std::getenv("VORLAN_CHILD_ARGS");
    ASSERT_NE(args, nullptr);
    TakeParentsPlaces();
    std::vector<std::string> native = {"/usr/bin/vorlan", args};
    // Exit code tells the parent what happened: 0 handed over, 1 started normally.
    std::exit(app::HandOverToRunningCopy(native, 10000) ? 0 : 1);
}

class TwoProcesses : public vorlan::test::IsolatedTest {
protected:
    // Starts the second copy in `folder` with one argument; its exit code.
    int RunSecondCopy(const fs::path& folder, const std::string& argument) {
        // A relative argument is resolved against the working folder set here. A timeout gives -1,
        // distinct from the child's own 0 and 1, and the QProcess destructor then kills the child
        // that is still running.
        QProcess child;
        child.setProgram(QString::fromStdString(vorlan::test::SelfExecutable().string()));
        child.setArguments({"--gtest_also_run_disabled_tests", "--gtest_filter=InstanceChild.DISABLED_HandOver"});
        child.setWorkingDirectory(QString::fromStdString(folder.string()));
        auto environment = ChildEnvironment();
        environment.insert("VORLAN_CHILD_ARGS", QString::fromStdString(argument));
        child.setProcessEnvironment(environment);
        child.start();
        if (!SpinUntil([&] { return child.state() == QProcess::NotRunning; })) return -1;
        return child.exitCode();
    }
};

TEST_F(TwoProcesses, SecondCopyHandsItsPageAndLineToTheFirst) {
    const fs::path folder = env.Root() / "site";
    vorlan::test::WriteFileBytes(folder / "page.html", "<p>x</p>");
    foundation::WriteSettingBool("Main", "RunOnlyOnce", true);

    app::TInstanceServer server;
    ASSERT_TRUE(server.Listen(app::InstanceSocketPath()));
    std::string received;
    int activations = 0;
    server.onActivate = [&] { ++activations; };
    server.onCommandLine = [&](const std::string& text) { received = text; };

    EXPECT_EQ(RunSecondCopy(folder, "page.html|120"), 0);
    EXPECT_EQ(activations, 1);
    // The relative page became absolute: the first copy runs elsewhere.
    auto& arguments = foundation::CommandLineArguments();
    // The list is shared, so it is emptied to make the count cover this text alone: the program
    // name, then the page's full path with |120 still attached.
    arguments.clear();
    foundation::SplitCommandLine(received);
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[1], (folder / "page.html").string() + "|120");
    arguments.clear();
}

TEST_F(TwoProcesses, SecondCopyStartsNormallyWhenNobodyTakesTheHandOverOrItIsOff) {
    const fs::path folder = env.Root() / "site";
    fs::create_directories(folder);
    // First run ever: the setting is absent, so no hand-over even with a copy running.
    app::TInstanceServer server;
    ASSERT_TRUE(server.Listen(app::InstanceSocketPath()));
    bool called = false;
    server.onCommandLine = [&](const std::string&) { called = true; };
    EXPECT_EQ(RunSecondCopy(folder, "a.html"), 1);
    EXPECT_FALSE(called);
    // On, but no copy runs.
    foundation::WriteSettingBool("Main", "RunOnlyOnce", true);
    server.Close();
    EXPECT_EQ(RunSecondCopy(folder, "a.html"), 1);
}

TEST_F(TwoProcesses, LongCommandLineArrivesWhole) {
    foundation::WriteSettingBool("Main", "RunOnlyOnce", true);
    app::TInstanceServer server;
    ASSERT_TRUE(server.Listen(app::InstanceSocketPath()));
    std::string received;
    server.onCommandLine = [&](const std::string& text) { received = text; };
    // This makes 1 + 100000 + 5 = 100006 bytes. They travel in an environment variable, and Linux
    // caps one such string at 128 KiB, so a much longer argument would keep the child from
    // starting.
    std::string longArg(1, '/');
    longArg.append(100000, 'p');
    longArg.append(".html");
    EXPECT_EQ(RunSecondCopy(env.Root(), longArg), 0);
    std::string expected("/usr/bin/vorlan ");
    expected.append(longArg);
    EXPECT_EQ(received, expected);
}

TEST_F(InstanceChannel, PeerOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user; the uid rule is tested above";
    // A folder the foreign user can reach (our own private folders are closed to it).
    char pattern[] = "/tmp/vorlan-peer-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    ::chmod(folder.c_str(), 0711);
    // Removes the folder after a failed ASSERT too, which returns from mid-test. Declared before
    // the server, it is destroyed after it, and the error_code overload keeps the destructor from
    // throwing.
    struct Cleanup {
        fs::path p;
        ~Cleanup() { std::error_code ec; fs::remove_all(p, ec); }
    } cleanup{folder};
    const fs::path path = folder / "s.sock";
    app::TInstanceServer server;
    ASSERT_TRUE(server.Listen(path));
    ::chmod(path.c_str(), 0666);  // let the foreign user reach the server itself
    uid_t refused = 0;
    bool opened = false;
    server.onRefused = [&](uid_t uid) { refused = uid; };
    server.onCommandLine = [&](const std::string&) { opened = true; };
    // The child leaves only through _exit: a plain return would run Cleanup on the parent's folder
    // and go on with the other tests. Code 2 means that changing the user failed.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group changes first, because setgid would be denied once the process is no longer
        // root.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        // connect can succeed before the server has looked at the peer, so refusal shows only in a
        // failed write or a read without a byte.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(3);
        const std::string frame = app::EncodeInstanceFrame(TInstanceMessage::CommandLine, "x /etc/passwd");
        if (::write(fd, frame.data(), frame.size()) < 0) ::_exit(0);
        char ack = 0;
        ::_exit(::read(fd, &ack, 1) == 1 ? 1 : 0);
    }
    int status = 0;
    // WNOHANG returns 0 while the child runs, so the loop goes on serving it; a blocking waitpid
    // would stall both sides.
    ASSERT_TRUE(SpinUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the foreign peer got an answer (1) or could not connect (3)";
    EXPECT_EQ(refused, 65534u);
    EXPECT_FALSE(opened);
}

} // namespace

namespace {

// A handed-over file whose opening asks a question: the question runs its own event loop
// (as a modal box does) for as long as the scripted user takes to answer.
class HandOverWithQuestion : public TwoProcesses {
protected:
    void SetUp() override { app::InstallStartUpHooks(); }
    void TearDown() override {
        // The hook refers to locals of the test body, which are gone by now, so it is dropped
        // before the documents are removed.
        documents::SetQuestionHook({});
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
    }
    // The line of 3007 characters is what makes opening the page raise a question, one for each
    // page.
    fs::path LongLinePage(const char* name) {
        const fs::path file = env.Root() / "site" / name;
        vorlan::test::WriteFileBytes(file, "<p>" + std::string(3000, 'x') + "</p>\n");
        return file;
    }
    // Starts a second copy without waiting for it.
    std::unique_ptr<QProcess> StartSecondCopy(const std::string& argument) {
        // Returns while the child still runs. The caller must keep the pointer, since destroying a
        // QProcess kills its process, and run the event loop.
        auto child = std::make_unique<QProcess>();
        child->setProgram(QString::fromStdString(vorlan::test::SelfExecutable().string()));
        child->setArguments({"--gtest_also_run_disabled_tests", "--gtest_filter=InstanceChild.DISABLED_HandOver"});
        child->setWorkingDirectory(QString::fromStdString((env.Root() / "site").string()));
        auto environment = ChildEnvironment();
        environment.insert("VORLAN_CHILD_ARGS", QString::fromStdString(argument));
        child->setProcessEnvironment(environment);
        child->start();
        return child;
    }
};

// The answer comes after the second copy has gone (its socket closed meanwhile), and a
// third copy hands over while the question is still open: its file opens after the
// first one's question, not inside it.
TEST_F(HandOverWithQuestion, QuestionsAreAskedAfterTheSocketIsReadAndOneAtATime) {
    const fs::path first = LongLinePage("first.html");
    const fs::path second = LongLinePage("second.html");
    foundation::WriteSettingBool("Main", "RunOnlyOnce", true);
    app::TInstanceServer server;
    ASSERT_TRUE(server.Listen(app::InstanceSocketPath()));
    server.onCommandLine = [](const std::string& text) { app::ReceiveCommandLine(text); };

    std::unique_ptr<QProcess> secondCopy, thirdCopy;
    int depth = 0, deepest = 0, questions = 0;
    documents::SetQuestionHook([&](const std::string&, const std::string&, int) {
        // depth rises on entry and falls on return, so a question opened inside another's loop
        // would push deepest to 2.
        ++questions;
        deepest = std::max(deepest, ++depth);
        if (questions == 1) thirdCopy = StartSecondCopy("second.html");
        QEventLoop modal;
        QTimer poll;
        QElapsedTimer since;
        since.start();
        QObject::connect(&poll, &QTimer::timeout, &modal, [&] {
            const bool othersDone = secondCopy->state() == QProcess::NotRunning &&
                                    (!thirdCopy || thirdCopy->state() == QProcess::NotRunning);
            // The question stays open until both children are gone and 300 ms have passed, which
            // leaves time for a nested one to show up; 15000 ms is the upper limit. By the second
            // question the children have normally exited already.
            if ((othersDone && since.elapsed() > 300) || since.elapsed() > 15000) modal.quit();
        });
        poll.start(20);
        modal.exec();
        --depth;
        return documents::mrNo;
    });

    // Assigned before the event loop runs, because the hook uses secondCopy without a null test.
    secondCopy = StartSecondCopy("first.html");
    auto& list = documents::FileObjects();
    // The count alone could reach 2 while a question is still open; depth 0 means that the hook
    // has returned.
    ASSERT_TRUE(SpinUntil([&] { return list.GetCount() == 2 && depth == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(secondCopy->exitCode(), 0);
    ASSERT_TRUE(thirdCopy);
    EXPECT_EQ(thirdCopy->exitCode(), 0);
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(list.GetFileName(0), first.string());
    EXPECT_EQ(list.GetFileName(1), second.string());
}

} // namespace
