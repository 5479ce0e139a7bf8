// The job runner's local jobs, which need no server: a local delete of a synchronisation
// goes to the user's trash, never away for good.
#include <arpa/inet.h>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <thread>

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "remote/job_runner.h"
#include "remote/server_definitions.h"
#include "remote/remote_text.h"
#include "fake_peers.h"

using namespace remote;
namespace fs = std::filesystem;

namespace {

// Hands out its jobs in order and records what became of each.
class ListSupplier : public TFtpRunningItemSupplier {
public:
    std::vector<TFtpRunningItem> jobs;
    std::vector<int> done, skipped;
    std::vector<std::pair<int, AnsiString>> failed;

    bool sync = true;
    bool IsSynchronization() override { return sync; }
    bool GetNextItem(std::unique_ptr<TFtpRunningItem>& job, int& id) override {
        if (next_ >= jobs.size()) return false;
        id = static_cast<int>(next_);
        job = std::make_unique<TFtpRunningItem>(jobs[next_++]);
        return true;
    }
    void ItemDone(int id) override { done.push_back(id); }
    void ItemFailed(int id, const AnsiString& message, const AnsiString&) override { failed.emplace_back(id, message); }
    void ItemSkipped(int id) override { skipped.push_back(id); }
    void SetProgress(const AnsiString&, int) override {}

private:
    size_t next_ = 0;
};

class JobRunnerLocal : public vorlan::test::IsolatedTest {
protected:
    // Questions are answered from `answers` in order (a question beyond them fails the test).
    void Run(ListSupplier& supplier) {
        TFtpRunning runner(supplier, "Synchronizacja", "test");
        runner.Questions.Ask = [this](const AnsiString&, const AnsiString& text, int) {
            asked.push_back(text);
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected question: " << text;
                return 0;
            }
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
        runner.Start();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!runner.Finished() && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(runner.Finished());
    }
    std::vector<int> answers;
    std::vector<AnsiString> asked;
    static TFtpRunningItem DeleteJob(const fs::path& path, bool folder) {
        TFtpRunningItem job;
        job.Kind = TransferJobKind::DeleteLocal;
        job.LocalPath = path.string();
        job.IsFolder = folder;
        return job;
    }
};

} // namespace

TEST_F(JobRunnerLocal, DeleteLocalMovesFilesAndFoldersIntoTheTrash) {
    const fs::path site = env.Home() / "site";
    vorlan::test::WriteFileBytes(site / "old.html", "old page");
    vorlan::test::WriteFileBytes(site / "gone/a.css", "a{}");
    vorlan::test::WriteFileBytes(site / "keep.html", "kept");
    ListSupplier supplier;
    supplier.jobs = {DeleteJob(site / "old.html", false), DeleteJob(site / "gone", true),
                     DeleteJob(site / "never-there.html", false)};
    Run(supplier);

    EXPECT_EQ(supplier.done, (std::vector<int>{0, 1, 2}));  // an item already gone is no failure
    EXPECT_TRUE(supplier.failed.empty());
    EXPECT_FALSE(fs::exists(site / "old.html"));
    EXPECT_FALSE(fs::exists(site / "gone"));
    EXPECT_TRUE(fs::exists(site / "keep.html"));
    // The freedesktop trash of the (private) home holds both, with their contents.
    const fs::path trash = env.DataHome() / "Trash";
    EXPECT_EQ(vorlan::test::ReadFileBytes(trash / "files/old.html"), "old page");
    EXPECT_EQ(vorlan::test::ReadFileBytes(trash / "files/gone/a.css"), "a{}");
    EXPECT_TRUE(fs::exists(trash / "info/old.html.trashinfo"));
    EXPECT_TRUE(fs::exists(trash / "info/gone.trashinfo"));
}

TEST_F(JobRunnerLocal, AFreshHomeGetsItsTrashAndABlockedTrashKeepsTheItem) {
    // No data folder yet (a new account): the trash is made there.
    fs::remove_all(env.Home() / ".local");
    vorlan::test::WriteFileBytes(env.Home() / "site/page.html", "page");
    ListSupplier fresh;
    fresh.jobs = {DeleteJob(env.Home() / "site/page.html", false)};
    Run(fresh);
    EXPECT_EQ(fresh.done, std::vector<int>{0});
    EXPECT_EQ(vorlan::test::ReadFileBytes(env.DataHome() / "Trash/files/page.html"), "page");

    // A file in the trash's place: the item stays where it was and the job fails.
    fs::remove_all(env.DataHome() / "Trash");
    vorlan::test::WriteFileBytes(env.DataHome() / "Trash", "not a folder");
    vorlan::test::WriteFileBytes(env.Home() / "site/other.html", "other");
    ListSupplier blocked;
    blocked.jobs = {DeleteJob(env.Home() / "site/other.html", false)};
    Run(blocked);
    ASSERT_EQ(blocked.failed.size(), 1u);
    EXPECT_TRUE(blocked.done.empty());
    EXPECT_EQ(vorlan::test::ReadFileBytes(env.Home() / "site/other.html"), "other");
    EXPECT_FALSE(fs::exists(fs::current_path() / "files/other.html"));  // nothing strayed elsewhere
}

TEST_F(JobRunnerLocal, WhatStandsInTheWayOfATransferIsAskedAboutFirst) {
    const fs::path site = env.Home() / "site";
    vorlan::test::WriteFileBytes(site / "page.html/inside.txt", "a folder where the page goes");
    vorlan::test::WriteFileBytes(site / "images", "a file where the folder goes");
    vorlan::test::WriteFileBytes(site / "open.html", "<p>local</p>");
    // A document of the editor with the name of the upload's remote file.
    documents::TFileObjects& list = documents::FileObjects();
    ASSERT_TRUE(list.OpenDocumentX("ftp://jan@127.0.0.1:1/pub/open.html", (site / "open.html").string(), 0, true));

    const auto job = [](TransferJobKind kind, const fs::path& local, const char* remote, bool folder) {
        TFtpRunningItem j;
        j.Kind = kind;
        j.LocalPath = local.string();
        j.RemotePath = remote;
        j.IsFolder = folder;
        j.Host = "127.0.0.1";
        j.Port = 1;  // nothing listens: a job that goes on fails at its connection
        j.User = "jan";
        j.Password = "tajne";
        return j;
    };
    ListSupplier supplier;
    supplier.sync = false;
    supplier.jobs = {job(TransferJobKind::Download, site / "page.html", "/pub/page.html", false),
                     job(TransferJobKind::Download, site / "images", "/pub/images", true),
                     job(TransferJobKind::Upload, site / "open.html", "/pub/open.html", false)};
    answers = {0, 1, 0};  // keep the folder; trash the file; do not overwrite the open document
    Run(supplier);
    list.RemoveDocument(list.GetCount() - 1);

    ASSERT_EQ(asked.size(), 3u);
    EXPECT_NE(asked[0].find(Txt("istnieje już katalog o nazwie \"") + (site / "page.html").string()), AnsiString::npos);
    EXPECT_NE(asked[1].find(Txt("istnieje już plik o nazwie")), AnsiString::npos);
    EXPECT_NE(asked[2].find(Txt("Plik \"open.html\" z serwera 127.0.0.1 jest otwarty")), AnsiString::npos);
    EXPECT_TRUE(fs::is_directory(site / "page.html"));  // "no" keeps it
    EXPECT_FALSE(fs::exists(site / "images"));          // "yes" sends it to the trash
    EXPECT_TRUE(fs::exists(env.Home() / ".local/share/Trash/files/images"));
    EXPECT_EQ(supplier.done, (std::vector<int>{0, 2}));  // a job the user declined is passed over
    ASSERT_EQ(supplier.failed.size(), 1u);  // the folder download went on to its connection
    EXPECT_EQ(supplier.failed[0].first, 1);
}

namespace {

// Accepts one FTP login and records the password it was sent.
class PasswordCatcher {
public:
    PasswordCatcher() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        ::listen(fd_, 4);
        thread_ = std::thread([this] {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            const auto send = [c](const std::string& line) { ::write(c, line.data(), line.size()); };
            send("220 catcher\r\n");
            std::string buffer;
            char chunk[256];
            for (ssize_t n; (n = ::read(c, chunk, sizeof chunk)) > 0;) {
                buffer.append(chunk, static_cast<size_t>(n));
                size_t end;
                while ((end = buffer.find("\r\n")) != std::string::npos) {
                    const std::string line = buffer.substr(0, end);
                    buffer.erase(0, end + 2);
                    if (line.rfind("USER ", 0) == 0) send("331 password\r\n");
                    else if (line.rfind("PASS ", 0) == 0) {
                        std::lock_guard<std::mutex> lock(mutex_);
                        password_ = line.substr(5);
                        send("530 no\r\n");
                    } else send("500 no\r\n");
                }
            }
            ::close(c);
        });
    }
    ~PasswordCatcher() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        if (thread_.joinable()) thread_.join();
    }
    std::string Password() {
        std::lock_guard<std::mutex> lock(mutex_);
        return password_;
    }
    int port = 0;

private:
    int fd_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::string password_;
};

} // namespace

TEST_F(JobRunnerLocal, AnUnencryptedJobNeverBorrowsThePasswordOfAServerOfAnotherKind) {
    PasswordCatcher catcher;
    TFtpServersList servers;
    TFtpServerSetting sftp;
    sftp.Name = "serwer";
    sftp.IsSftp = true;
    sftp.Hostname = "127.0.0.1";
    sftp.Port = catcher.port;
    sftp.Username = "jan";
    sftp.Password = "haslo-sftp";
    servers.Add(sftp);
    SetRunnerServerList(&servers);
    TFtpRunningItem job;
    job.Kind = TransferJobKind::MakeRemoteFolder;
    job.ServerName = "serwer";  // the same friendly name, but a plain FTP job
    job.Host = "127.0.0.1";
    job.Port = catcher.port;
    job.User = "jan";
    job.RemotePath = "/nowy";
    job.IsFolder = true;
    ListSupplier supplier;
    supplier.jobs = {job};
    Run(supplier);
    SetRunnerServerList(nullptr);
    EXPECT_NE(catcher.Password(), "haslo-sftp");
    EXPECT_TRUE(supplier.done.empty());
}

namespace {

// Runs the queue until it ends by itself or `stopWhen` says to stop it; false when it did not
// end within `bound`.
bool RunQueue(TFtpRunning& runner, const std::function<bool()>& stopWhen, std::chrono::seconds bound) {
    runner.Start();
    bool stopped = false;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!runner.Finished() && std::chrono::steady_clock::now() < deadline) {
        if (!stopped && stopWhen && stopWhen()) {
            runner.Stop();
            stopped = true;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return runner.Finished();
}

TFtpRunningItem TrickleDownload(const remote_test::FakeFtp& server, const fs::path& local) {
    TFtpRunningItem job;
    job.Kind = TransferJobKind::Download;
    job.LocalPath = local.string();
    job.RemotePath = "/t.bin";
    job.Host = "127.0.0.1";
    job.Port = server.Port();
    job.User = "anonymous";
    job.Password = "x";
    return job;
}

} // namespace

// A server whose line trickles, a byte now and then (never silent, never useful): the queue's
// Stop ends the item at once, whether it waits in the greeting or in the data, and however
// long the line's own limits would hold it.
TEST_F(JobRunnerLocal, StopEndsATricklingItemAtOnce) {
    for (bool greeting : {true, false}) {
        SCOPED_TRACE(greeting ? "greeting" : "data");
        remote_test::FakeFtp server;
        server.files = {{"/t.bin", std::string(4000, 'x')}};
        (greeting ? server.greetingTrickleMs : server.trickleMs) = 700;
        ListSupplier supplier;
        supplier.sync = false;
        supplier.jobs = {TrickleDownload(server, env.Home() / "t.bin")};
        TFtpRunning runner(supplier, "Kolejka", "test");
        runner.InactivityTimeoutMs = 10 * 60 * 1000;
        const auto begun = std::chrono::steady_clock::now();
        const bool ended = RunQueue(
            runner,
            [&] {
                const bool waiting = greeting ? server.Connections() > 0 : !server.Retrieved().empty();
                return waiting && std::chrono::steady_clock::now() - begun > std::chrono::seconds(2);
            },
            std::chrono::seconds(60));
        ASSERT_TRUE(ended) << "the item went on after Stop";
        EXPECT_TRUE(supplier.done.empty());
        EXPECT_EQ(supplier.skipped, std::vector<int>{0});
    }
}

// A line that gives nothing useful within the time limit is not tried MaxRetries times over:
// one more try, then the item fails with the time-out.
TEST_F(JobRunnerLocal, ALineThatGivesNothingUsefulIsNotRetriedOverAndOver) {
    remote_test::FakeFtp server;
    server.files = {{"/t.bin", std::string(4000, 'x')}};
    server.trickleMs = 3000;  // below the low-speed limit of four bytes in four seconds
    ListSupplier supplier;
    supplier.sync = false;
    supplier.jobs = {TrickleDownload(server, env.Home() / "t.bin")};
    TFtpRunning runner(supplier, "Kolejka", "test");
    runner.InactivityTimeoutMs = 4000;
    runner.RetryDelayMs = 10;
    ASSERT_TRUE(RunQueue(runner, {}, std::chrono::seconds(120)));
    ASSERT_EQ(supplier.failed.size(), 1u);
    EXPECT_LE(server.Retrieved().size(), 2u);
    EXPECT_TRUE(supplier.done.empty());
}
