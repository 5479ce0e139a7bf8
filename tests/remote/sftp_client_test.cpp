// The SFTP client against a real sshd on 127.0.0.1 with its own host key: trust on first
// use, a changed host key, a passphrase-protected key, and the file operations.
#include <atomic>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "fake_peers.h"
#include "foundation/net_status.h"
#include "remote/remote_text.h"
#include "remote/sftp_client.h"
#include "test_servers.h"

using namespace remote;
using namespace remote_test;
namespace fs = std::filesystem;

namespace {

// One server for the whole suite, since its lifetime spans the tests and not a single fixture
// object. It is created and deleted by the two static suite methods below. A test that restarts it
// or changes its key changes it for the tests that follow.
Sshd* gSftpClientSshd = nullptr;

// Each test gets its own log, questions and answer, while the server and the trusted fingerprint
// are shared. The callbacks that MakeClient installs tie these together: the client reports into
// the fixture, and an accepted key goes back into `trusted` for the next client.
class SftpClient : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gSftpClientSshd = new Sshd;
        gSftpClientSshd->Setup();
    }
    static void TearDownTestSuite() {
        // The server is stopped first, because its keys, its log and the served files lie in the
        // folder removed next.
        gSftpClientSshd->process.Stop();
        // With an error code the removal does not throw, so a leftover file cannot break the end
        // of the suite.
        std::error_code ec;
        fs::remove_all(gSftpClientSshd->folder, ec);
        delete gSftpClientSshd;
    }

    // Builds a client that is set up but not connected; without an argument it goes to the shared
    // server. Only `port` and `folder` of the server are read, so an Sshd object that was never
    // started can point a client at a relay. The callbacks hold `this`, so the client must not
    // outlive the fixture.
    std::unique_ptr<TVorClientSftp> MakeClient(Sshd* server = nullptr) {
        if (!server) server = gSftpClientSshd;
        auto c = std::make_unique<TVorClientSftp>(owner);
        c->Host = "127.0.0.1";
        c->Port = server->port;
        // The account that runs the tests is also the one that logs in.
        c->Username = getpwuid(getuid())->pw_name;
        c->AuthMode = 1;
        c->PrivateKeyPath = (server->folder / "userkey").string();
        c->PrivateKeyPassphrase = "pass phrase";
        // Takes the fingerprint as it is now: a later change of `trusted` does not reach this
        // client, so a test must set it before the call.
        c->HostKeyFingerprint = trusted;
        c->OnLog = [this](const AnsiString& line) { log += line + "\n"; };
        // Stands in for the user: keeps the text for the checks and replies with `answer`, which
        // is yes unless a test changes it.
        c->OnHostKeyQuestion = [this](const AnsiString&, const AnsiString& text) {
            questions.push_back(text);
            return answer;
        };
        // Remembers an accepted key, so that the next client made here connects without a
        // question.
        c->OnHostKeyAccepted = [this](const AnsiString& fp) { trusted = fp; };
        return c;
    }

    // The server runs on the same machine, so the remote path is also a local one, and the tests
    // can check a result directly on disk without the client.
    AnsiString Remote(const std::string& name) { return (gSftpClientSshd->folder / "files" / name).string(); }
    fs::path Local(const std::string& name) { return fs::temp_directory_path() / name; }

    DirectOwner owner;
    std::string log;
    std::vector<AnsiString> questions;
    // Back to true for each test, as each one gets a new fixture object.
    bool answer = true;
    // Static, unlike the members above, so a key accepted in one test is still known in the next.
    // Tests that need a first connection, or that leave another key behind, have to clear it.
    static inline AnsiString trusted;
};

} // namespace

// Goes through the three states of a host key: unknown, known and changed. The shared server has a
// new key afterwards, so the old fingerprint must not be left in `trusted`.
TEST_F(SftpClient, FirstConnectionAsksOnceAndAChangedKeyAsksAgain) {
    // An earlier test may have accepted the key already; without this no question would come.
    trusted.clear();
    auto c = MakeClient();
    ASSERT_TRUE(c->Connect()) << c->LastErrorText() << log;
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].rfind("First connection to 127.0.0.1:", 0), 0u);
    // 32 pairs are 64 characters and the 31 separators between them bring the total to 95.
    EXPECT_EQ(trusted.size(), 95u);  // SHA-256: 32 hex pairs
    EXPECT_NE(questions[0].find(trusted), std::string::npos);
    const size_t accepted = log.find("< SSH HOSTKEY accepted");
    ASSERT_NE(accepted, std::string::npos);
    // Searched from the acceptance on, so a connect line that came only before the question does
    // not count.
    EXPECT_NE(log.find("> SSH CONNECT", accepted), std::string::npos);

    // Stored in upper case, the same key is still known.
    questions.clear();
    // The only change is the letter case, so a question now would mean that the fingerprints are
    // compared too strictly.
    trusted = UpperAscii(trusted);
    auto again = MakeClient();
    ASSERT_TRUE(again->Connect()) << again->LastErrorText();
    EXPECT_TRUE(questions.empty());
    again->Disconnect();

    // A regenerated host key: the mismatch question, and No fails the connection.
    gSftpClientSshd->process.Stop();
    // sshd reads its host key at start, so the new key only counts because the server is stopped
    // before and started after this.
    gSftpClientSshd->MakeHostKey();
    gSftpClientSshd->Start();
    answer = false;
    // Made after the restart, because MakeClient copies the port and the fingerprint at that
    // moment. The fingerprint is still the one of the old key, which causes the mismatch.
    auto changed = MakeClient();
    EXPECT_FALSE(changed->Connect());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].rfind("WARNING: Host key fingerprint mismatch for 127.0.0.1:", 0), 0u);
    // The warning shows the stored fingerprint too, so that the user can compare.
    EXPECT_NE(questions[0].find(trusted), std::string::npos);
    EXPECT_EQ(changed->LastErrorText(), "SFTP host key was not accepted.");
    // A refusal is the user's decision, and trying again would only ask the same question.
    EXPECT_FALSE(changed->IsRetryableError());
    EXPECT_FALSE(changed->IsConnected());
    answer = true;
    // This is still the old key's fingerprint. Left in place, it would greet the next test with
    // the mismatch warning instead of a first connection.
    trusted.clear();
}

// Both failures are found on one client object: after a failed Connect the settings may be changed
// and Connect called again.
TEST_F(SftpClient, KeysWithAWrongPassphraseOrNoPathFail) {
    auto c = MakeClient();
    c->PrivateKeyPassphrase = "wrong";
    EXPECT_FALSE(c->Connect());
    // Only the word is looked for, in any letter case, and not the whole sentence.
    EXPECT_NE(LowerAscii(c->LastErrorText()).find("passphrase"), std::string::npos) << c->LastErrorText();
    // Blanks alone count as an empty path, which gives a message of its own instead of an attempt
    // to read such a file.
    c->PrivateKeyPath = "  ";
    EXPECT_FALSE(c->Connect());
    EXPECT_EQ(c->LastErrorText(), "SFTP private key path is empty.");
}

// One file goes through its whole life in a folder: upload, lock, mode, rename, download and
// removal. Each step needs the state the one before it left.
TEST_F(SftpClient, FileOperationsListingsAndLocks) {
    auto c = MakeClient();
    ASSERT_TRUE(c->Connect()) << c->LastErrorText() << log;
    const AnsiString dir = Remote("site");
    ASSERT_TRUE(c->MakeFolder(dir, {})) << c->LastErrorText();
    WriteRandomFile(Local("page.html"), 300000, 3);
    ASSERT_TRUE(c->UploadFile(dir + "/a.html", Local("page.html").string(), {}, false)) << c->LastErrorText();
    TFtpLock lock;
    lock.Author = "Jan";
    ASSERT_TRUE(c->Lock(dir + "/a.html", lock));
    auto list = c->ListFolder(dir);
    ASSERT_TRUE(list) << c->LastErrorText();
    // The lock is a second file beside a.html, yet the listing has one item: the lock file is left
    // out and turns up as the Locked flag of the file it belongs to.
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetItem(0)->Name, "a.html");
    EXPECT_TRUE(list->GetItem(0)->Locked);
    EXPECT_EQ(list->GetItem(0)->Size, 300000);

    ASSERT_TRUE(c->ChangeMode(dir + "/a.html", "640"));
    // The text is read as octal, so "640" must arrive as 0640.
    EXPECT_EQ(fs::status(dir + "/a.html").permissions() & fs::perms::all, fs::perms(0640));
    // A digit that is not octal, a leading blank and an empty text are all refused with the same
    // message.
    for (const char* bad : {"75a", " 755", ""}) {
        EXPECT_FALSE(c->ChangeMode(dir + "/a.html", bad));
        EXPECT_EQ(c->LastErrorText(), "Bledny format praw dostepu");
    }
    ASSERT_TRUE(c->Rename(dir + "/a.html", dir + "/b.html", {}, false)) << c->LastErrorText();
    EXPECT_TRUE(fs::exists(dir + "/b.html.lck"));  // the lock moved along
    // Starts as true, so the false below must have been written by the call.
    bool exists = true;
    // The result and the answer are separate: the call returns true because the server could be
    // asked, and `exists` says that the old name is gone.
    ASSERT_TRUE(c->FileExists(dir + "/a.html", exists));
    EXPECT_FALSE(exists);
    ASSERT_TRUE(c->FileExists(dir, exists));
    EXPECT_FALSE(exists);  // a folder is no file
    ASSERT_TRUE(c->FolderExists(dir, exists));
    EXPECT_TRUE(exists);
    ASSERT_TRUE(c->DownloadFileSafe(dir + "/b.html", Local("back.html").string())) << c->LastErrorText();
    EXPECT_EQ(FileSha256(Local("back.html").string()), FileSha256(Local("page.html").string()));
    EXPECT_FALSE(c->DownloadFile(dir + "/none.html", Local("none.html").string(), false));
    EXPECT_FALSE(c->IsRetryableError());  // a missing file is no broken connection
    // Raw commands belong to FTP; over SFTP the call just returns false.
    EXPECT_FALSE(c->SendCommand("NOOP"));
    AnsiString home;
    ASSERT_TRUE(c->GetCurrentFolder(home));
    EXPECT_EQ(home, getpwuid(getuid())->pw_dir);
    // The folder still holds b.html and its lock file, so this also covers the removal of a folder
    // with contents.
    ASSERT_TRUE(c->RemoveFolder(dir, false, {})) << c->LastErrorText();
    EXPECT_FALSE(fs::exists(dir));
}

// Checks both the result and the way to it: the new content must be in place, and the log must
// show no removal of the live file in between.
TEST_F(SftpClient, ASafeUploadRenamesOverTheLiveFileWithoutDeletingIt) {
    auto c = MakeClient();
    ASSERT_TRUE(c->Connect()) << c->LastErrorText() << log;
    const fs::path dir = gSftpClientSshd->folder / "files" / "safe";
    // The files are laid out directly on disk, so the log holds nothing of the client's about
    // them.
    fs::create_directories(dir);
    WriteText(dir / "live.html", "live page");
    WriteText(Local("new.html"), "new page");
    // From here on the log covers the upload only, so the search for a removal cannot hit an older
    // line.
    log.clear();
    ASSERT_TRUE(c->UploadFileSafe((dir / "live.html").string(), Local("new.html").string(), {})) << c->LastErrorText();
    EXPECT_EQ(ReadText(dir / "live.html"), "new page");
    // One rename replaced it: at no moment was the live file gone.
    EXPECT_EQ(log.find("> SFTP REMOVE " + (dir / "live.html").string()), std::string::npos) << log;
    // One entry is left in the folder: the temporary name used by the upload is gone as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    WriteText(dir / "other.html", "other");
    // With true as the last argument the rename may replace an existing target; in the test of the
    // file operations the target did not exist and false was enough.
    ASSERT_TRUE(c->Rename((dir / "other.html").string(), (dir / "live.html").string(), {}, true)) << c->LastErrorText();
    EXPECT_EQ(ReadText(dir / "live.html"), "other");
    fs::remove_all(dir);
}

// Covers the way round for servers without posix-rename. The plain SFTP rename does not replace an
// existing file there, so the target is first moved to a .vxold name and comes back if the rename
// fails.
TEST_F(SftpClient, WithoutTheRenameExtensionTheTargetStepsAsideAndComesBack) {
    Sshd refusing;
    // Makes sftp-server refuse this one request and leave the others working.
    refusing.sftpOptions = "-P posix-rename";
    refusing.Setup();
    auto c = MakeClient(&refusing);
    // This is another server, so the shared fingerprint is put aside. Both copies have to be
    // cleared, as MakeClient has already given the client its own; the connection then counts as a
    // first one and overwrites `trusted`.
    const AnsiString keep = trusted;
    trusted.clear();
    c->HostKeyFingerprint.clear();
    ASSERT_TRUE(c->Connect()) << c->LastErrorText() << log;
    const fs::path dir = refusing.folder / "files";
    WriteText(dir / "live.html", "live page");
    WriteText(dir / "new.html", "new page");
    ASSERT_TRUE(c->Rename((dir / "new.html").string(), (dir / "live.html").string(), {}, true)) << c->LastErrorText();
    EXPECT_EQ(ReadText(dir / "live.html"), "new page");
    EXPECT_NE(log.find(".vxold"), std::string::npos) << log;  // the server did refuse the extension
    // A rename that still fails puts the live file back.
    EXPECT_FALSE(c->Rename((dir / "gone.html").string(), (dir / "live.html").string(), {}, true));
    // gone.html does not exist, so the rename had to fail after the target had stepped aside. The
    // content shows that the target was put back.
    EXPECT_EQ(ReadText(dir / "live.html"), "new page");
    // Only live.html is left: neither new.html nor a .vxold file stays behind after the success
    // and the failure.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // The client goes first, while its server can still answer.
    c.reset();
    refusing.Stop();
    // The tests that follow use the shared server, so its fingerprint comes back in place of the
    // one accepted here.
    trusted = keep;
}

// The part already there is filled with 'x' instead of the real bytes. After a true resume these
// bytes are still there, while a full transfer would have replaced them.
TEST_F(SftpClient, CutTransfersResumeFromTheSizeAlreadyThere) {
    auto c = MakeClient();
    ASSERT_TRUE(c->Connect()) << c->LastErrorText() << log;
    const fs::path dir = gSftpClientSshd->folder / "files" / "resume";
    fs::create_directories(dir);
    WriteRandomFile(dir / "whole.bin", 3000000, 11);
    const std::string whole = ReadText(dir / "whole.bin");
    // A local part (marked, so that a whole new download would show) is continued.
    const std::string mark(1000000, 'x');
    WriteText(Local("part.bin"), mark);
    ASSERT_TRUE(c->DownloadFile((dir / "whole.bin").string(), Local("part.bin").string(), true)) << c->LastErrorText();
    // 1000000 marked bytes stay and the remaining 2000000 come from the server, starting at the
    // same offset. EXPECT_TRUE on the comparison keeps megabytes of binary data out of the message
    // when it fails.
    EXPECT_TRUE(ReadText(Local("part.bin")) == mark + whole.substr(mark.size()));
    // Without resume the file is replaced, read ahead in order.
    ASSERT_TRUE(c->DownloadFile((dir / "whole.bin").string(), Local("part.bin").string(), false));
    EXPECT_TRUE(ReadText(Local("part.bin")) == whole);

    // A remote part is continued the same way, and the server ends with the local size.
    WriteRandomFile(Local("up.bin"), 2500000, 12);
    const std::string up = ReadText(Local("up.bin"));
    WriteText(dir / "up.bin", mark);
    ASSERT_TRUE(c->UploadFile((dir / "up.bin").string(), Local("up.bin").string(), {}, true)) << c->LastErrorText();
    EXPECT_EQ(fs::file_size(dir / "up.bin"), up.size());
    // Here 1000000 bytes are kept and 1500000 are sent.
    EXPECT_TRUE(ReadText(dir / "up.bin") == mark + up.substr(mark.size()));
    std::int64_t size = 0;
    ASSERT_TRUE(c->GetRemoteFileSize((dir / "up.bin").string(), size));
    EXPECT_EQ(size, static_cast<std::int64_t>(up.size()));
    // A missing file is an answer and not an error: the call returns true and the size is -1.
    ASSERT_TRUE(c->GetRemoteFileSize((dir / "none.bin").string(), size));
    EXPECT_EQ(size, -1);
    fs::remove_all(dir);
}

// Cuts an upload from a second thread at about half its size, then checks that the reported
// progress is not higher than what is on disk, and that a new client goes on from there.
TEST_F(SftpClient, AnUploadCutHalfWayReportsWhatArrivedAndContinuesFromThere) {
    auto c = MakeClient();
    ASSERT_TRUE(c->Connect()) << c->LastErrorText() << log;
    const fs::path dir = gSftpClientSshd->folder / "files" / "cut";
    fs::create_directories(dir);
    // 40 << 20 is 41943040 bytes, so the abort comes once 20971520 of them are on disk and a good
    // half is still to be sent.
    const size_t size = 40u << 20;
    WriteRandomFile(Local("cut.bin"), size, 31);
    // Keeps just the two values that matter here: whether the file was complete and how many bytes
    // were reported.
    struct Written : TVorCacheChange {
        std::vector<std::pair<bool, std::int64_t>> events;
        void ItemWritten(int, const AnsiString&, bool complete, std::int64_t bytes, bool, const AnsiString&,
                         const AnsiString&, int) override {
            events.emplace_back(complete, bytes);
        }
    } written;
    // The owner now points to a local object, so the list is emptied again at the end of the test.
    owner.observers = {&written};
    // Ends the wait of the second thread if the upload is over before half the size is reached;
    // otherwise the join below would hang.
    std::atomic<bool> ended{false};
    std::thread aborter([&] {
        auto arrived = [&] {
            std::error_code ec;
            const auto n = fs::file_size(dir / "cut.bin", ec);
            // Until the upload has created the file its size cannot be read, and that counts as 0.
            return ec ? 0 : n;
        };
        while (!ended && arrived() < size / 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        c->Abort();  // from another thread, as the panel's Stop does
    });
    const bool finished = c->UploadFile((dir / "cut.bin").string(), Local("cut.bin").string(), {}, false);
    ended = true;
    aborter.join();
    // A cut that came too late would make the remaining checks meaningless, so the test stops
    // here.
    ASSERT_FALSE(finished) << "the upload was not cut";
    // An interrupted transfer may be tried again, unlike a missing file or a refused key.
    EXPECT_TRUE(c->IsRetryableError());
    const auto kept = static_cast<std::int64_t>(fs::file_size(dir / "cut.bin"));
    ASSERT_EQ(written.events.size(), 1u);
    EXPECT_FALSE(written.events[0].first);
    EXPECT_GT(written.events[0].second, 0);
    // The report may lag behind what reached the disk but must not exceed it, or a resume that
    // relied on it would leave a gap.
    EXPECT_LE(written.events[0].second, kept);

    // The next attempt (a new session, as the queue's retry makes) sends only the rest.
    written.events.clear();
    // The new client is not connected first: UploadFile opens the session itself.
    auto again = MakeClient();
    // Makes sure that the first " from " found below belongs to the second attempt.
    log.clear();
    ASSERT_TRUE(again->UploadFile((dir / "cut.bin").string(), Local("cut.bin").string(), {}, true))
        << again->LastErrorText();
    // From what the server holds (it may still have taken in a little after the cut).
    const size_t from = log.find(" from ");
    ASSERT_NE(from, std::string::npos) << log;
    // Skips the six characters of " from " and reads the digits up to the first other character.
    const long long offset = std::atoll(log.c_str() + from + 6);
    EXPECT_GE(offset, kept);
    // An offset equal to the size would mean that there was nothing left to send.
    EXPECT_LT(offset, static_cast<long long>(size));
    // Equal hashes prove that the two parts meet without a gap or an overlap of wrong bytes.
    EXPECT_EQ(FileSha256((dir / "cut.bin").string()), FileSha256(Local("cut.bin").string()));
    owner.observers.clear();
    fs::remove_all(dir);
}

// A queue run over the SFTP server: every kind of task in order, a failing one kept with
// its error, and the end message counting it.
#include <QCoreApplication>
#include <QEventLoop>

#include "foundation/settings_store.h"
#include "remote/transfer_queue.h"

// Six tasks run against the real server, and the third must fail. The others still have to run,
// and the failed one must be the only one left, with its error text.
TEST_F(SftpClient, QueueRunsTasksInOrderAndKeepsTheFailedOne) {
    // Trust the current host key first.
    trusted.clear();
    // The client is a temporary object, and what remains is the fingerprint that its callback
    // stored in `trusted`. The tasks below carry it.
    ASSERT_TRUE(MakeClient()->Connect());
    // Lets the run go on past a failed task. The setting outlives the queue, so the test switches
    // it off again at the end.
    foundation::WriteSettingBool("Main", "FTP_AutoMoveToQueueEndOnError", true);
    const fs::path remote = gSftpClientSshd->folder / "files" / "queue";
    WriteText(Local("q.html"), "queued page");
    // Builds a task with the complete login data, since the queue connects from the item alone.
    // The local field has other uses for some kinds: for a rename (3) it is the new remote name,
    // and for a mode change (5) the octal mode.
    auto task = [&](int kind, const std::string& remotePath, const std::string& local) {
        TFtpQueueItem item;
        item.IsSftp = true;
        item.ServerName = "127.0.0.1";
        item.ServerPort = gSftpClientSshd->port;
        item.ServerUsername = getpwuid(getuid())->pw_name;
        item.ServerSftpAuthMode = 1;
        item.ServerSftpPrivateKeyPath = (gSftpClientSshd->folder / "userkey").string();
        item.ServerSftpPrivateKeyPassphrase = "pass phrase";
        item.ServerSftpHostKeyFingerprint = trusted;
        item.TaskKind = kind;
        item.RemotePath = remotePath;
        item.LocalPath = local;
        item.IsDirectory = kind == 4;
        return item;
    };
    TFtpQueue queue;
    std::vector<AnsiString> warnings;
    std::vector<int> sounds;
    queue.Ui.Warning = [&](const AnsiString&, const AnsiString& text) { warnings.push_back(text); };
    queue.Ui.PlaySound = [&](int event) { sounds.push_back(event); };
    queue.Ui.Error = [](const AnsiString&, const AnsiString& text) { ADD_FAILURE() << text; };
    // The tasks bring a fingerprint that fits, so this should not be asked; if it is, the refusal
    // makes the tasks fail and the test shows it.
    queue.Questions.HostKey = [](const AnsiString&, const AnsiString&) { return false; };
    // The order matters: the folder must exist before the upload, the uploaded file before its
    // download and rename, and the new name before the mode change.
    queue.AddItem(task(4, remote.string(), ""));
    queue.AddItem(task(0, (remote / "a.html").string(), Local("q.html").string()));
    queue.AddItem(task(1, (remote / "missing.html").string(), Local("missing.html").string()));
    queue.AddItem(task(1, (remote / "a.html").string(), Local("back.html").string()));
    queue.AddItem(task(3, (remote / "a.html").string(), (remote / "b.html").string()));
    queue.AddItem(task(5, (remote / "b.html").string(), "600"));
    std::vector<std::string> statuses;
    queue.OnItemStatus = [&](int, const AnsiString& text) { statuses.push_back(text); };
    // Returns while the run is still under way. The loop below has to process Qt events, because
    // the queue needs them to get on with its work.
    queue.StartQueue();
    EXPECT_TRUE(queue.Running());
    while (queue.Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    ASSERT_EQ(queue.GetCount(), 1);  // only the failed download stays
    EXPECT_EQ(queue.GetItem(0)->RemotePath, (remote / "missing.html").string());
    EXPECT_EQ(queue.GetItem(0)->Status.rfind(Txt("BŁĄD: Nie znaleziono pliku"), 0), 0u) << queue.GetItem(0)->Status;
    EXPECT_EQ(queue.ErrorCount(), 1);
    // A single warning at the end, in its singular form, as one task was left.
    EXPECT_EQ(warnings,
              std::vector<AnsiString>{Txt("W kolejce plików pozostała pozycja, której próba wykonania zakończyła się "
                                          "błędem!")});
    EXPECT_EQ(sounds, std::vector<int>{1});
    EXPECT_EQ(ReadText(Local("back.html")), "queued page");
    // The rename and the mode change were queued behind the failed download, so these checks show
    // that the run went on after it.
    EXPECT_FALSE(fs::exists(remote / "a.html"));
    EXPECT_EQ(fs::status(remote / "b.html").permissions() & fs::perms::all, fs::perms(0600));
    foundation::WriteSettingBool("Main", "FTP_AutoMoveToQueueEndOnError", false);
    trusted.clear();
}

// Two runs with the same kind of task but different keys: one must get by without any password
// question, and the other must ask once and cope with a cancelled prompt.
TEST_F(SftpClient, QueueResumesAsAnsweredAndAsksOnlyForAKeyThatNeedsAPassphrase) {
    trusted.clear();
    ASSERT_TRUE(MakeClient()->Connect());
    foundation::WriteSettingBool("Main", "FTP_AutoMoveToQueueEndOnError", true);
    const fs::path dir = gSftpClientSshd->folder / "files" / "keys";
    fs::create_directories(dir);
    WriteRandomFile(Local("resume.bin"), 400000, 21);
    const std::string local = ReadText(Local("resume.bin"));
    // 150000 marked bytes of 400000: after a resume they must still be there, followed by the last
    // 250000 bytes of the local file.
    const std::string mark(150000, 'x');
    WriteText(dir / "resume.bin", mark);  // what a cut upload left behind
    // No passphrase is set on the item, so the queue has to find out for itself whether the key
    // needs one.
    auto task = [&](const char* key, const std::string& remoteName, const fs::path& localPath) {
        TFtpQueueItem item;
        item.IsSftp = true;
        item.ServerName = "127.0.0.1";
        item.ServerPort = gSftpClientSshd->port;
        item.ServerUsername = getpwuid(getuid())->pw_name;
        item.ServerSftpAuthMode = 1;
        item.ServerSftpPrivateKeyPath = (gSftpClientSshd->folder / key).string();
        item.ServerSftpHostKeyFingerprint = trusted;
        item.TaskKind = 0;
        item.RemotePath = (dir / remoteName).string();
        item.LocalPath = localPath.string();
        return item;
    };
    int passphraseQuestions = 0;
    std::vector<bool> resumeOffered;
    // Installs the answers and drives the queue to its end, so the results can be checked as soon
    // as it returns. The counters are captured by reference and add up over both runs.
    auto run = [&](TFtpQueue& queue) {
        queue.Ui.Error = [](const AnsiString&, const AnsiString& text) { ADD_FAILURE() << text; };
        queue.Ui.Warning = [](const AnsiString&, const AnsiString&) {};
        queue.Questions.HostKey = [](const AnsiString&, const AnsiString&) { return false; };
        queue.Questions.AskPassword = [&](const AnsiString&, const AnsiString&, AnsiString&) {
            ++passphraseQuestions;
            return false;  // cancelled
        };
        // The file is already on the server, so the queue asks what to do with it. The test notes
        // whether resuming was offered and chooses it.
        queue.Questions.Overwrite = [&](const AnsiString&, const AnsiString&, const AnsiString&, bool resumeAllowed,
                                        bool&) {
            resumeOffered.push_back(resumeAllowed);
            return 40;  // resume
        };
        queue.StartQueue();
        while (queue.Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };

    // A key without a passphrase: no question; the cut upload is continued from its size.
    TFtpQueue plain;
    plain.AddItem(task("plainkey", "resume.bin", Local("resume.bin")));
    run(plain);
    EXPECT_EQ(plain.GetCount(), 0);
    EXPECT_EQ(passphraseQuestions, 0);
    // One question for the one file, and with resuming allowed, as the remote part is smaller than
    // the local file.
    EXPECT_EQ(resumeOffered, std::vector<bool>{true});
    EXPECT_EQ(fs::file_size(dir / "resume.bin"), local.size());
    EXPECT_TRUE(ReadText(dir / "resume.bin") == mark + local.substr(mark.size()));

    // A protected key whose prompt is cancelled: the task fails with a reason, asked once
    // for two tasks with that key.
    TFtpQueue locked;
    locked.AddItem(task("userkey", "a.bin", Local("resume.bin")));
    locked.AddItem(task("userkey", "b.bin", Local("resume.bin")));
    run(locked);
    // The first run added nothing, so this single question belongs to the two locked tasks: the
    // cancelled prompt is remembered for the second.
    EXPECT_EQ(passphraseQuestions, 1);
    ASSERT_EQ(locked.GetCount(), 2);
    EXPECT_EQ(locked.ErrorCount(), 2);
    EXPECT_EQ(locked.GetItem(0)->Status.rfind(Txt("BŁĄD:"), 0), 0u) << locked.GetItem(0)->Status;
    // The login failed before any transfer, so not even an empty file was made.
    EXPECT_FALSE(fs::exists(dir / "a.bin"));
    foundation::WriteSettingBool("Main", "FTP_AutoMoveToQueueEndOnError", false);
    fs::remove_all(dir);
    trusted.clear();
}

// Files queued one by one for two accounts in turn (a key without a passphrase, and one
// whose passphrase is asked once and kept for the run): each account logs in once for the
// whole run, and every file goes up and comes back whole.
TEST_F(SftpClient, AQueueRunLogsInOncePerServerAndEveryFileArrivesWhole) {
    // Starts from an unknown key, so that the tasks below get the fingerprint of the server as it
    // is now.
    trusted.clear();
    ASSERT_TRUE(MakeClient()->Connect());
    const fs::path dir = gSftpClientSshd->folder / "files" / "one-session";
    const fs::path source = Local("one-session-src"), back = Local("one-session-back");
    for (const fs::path& p : {dir, source, back}) {
        // Leftovers of an earlier run that was broken off would spoil the comparison.
        fs::remove_all(p);
        fs::create_directories(p);
    }
    constexpr int kFiles = 12;
    // The sizes go from 0 over 7000 up to 77000 bytes, so the first file is empty and covers that
    // edge case too.
    for (int i = 0; i < kFiles; ++i) WriteRandomFile(source / ("f" + std::to_string(i)), 7000 * i, 40 + i);
    auto task = [&](int kind, int i) {
        TFtpQueueItem item;
        item.IsSftp = true;
        item.ServerName = "127.0.0.1";
        item.ServerPort = gSftpClientSshd->port;
        item.ServerUsername = getpwuid(getuid())->pw_name;
        item.ServerSftpAuthMode = 1;
        // Even numbers use the plain key and odd ones the protected key, so neighbouring tasks
        // belong to different sessions. A queue that kept only the last session open would log in
        // again for each task.
        item.ServerSftpPrivateKeyPath = (gSftpClientSshd->folder / (i % 2 ? "userkey" : "plainkey")).string();
        item.ServerSftpHostKeyFingerprint = trusted;
        item.TaskKind = kind;
        const std::string name = "f" + std::to_string(i);
        item.RemotePath = (dir / name).string();
        // Uploads read from one folder and downloads write to another, so a download that did
        // nothing cannot be covered up by the source file.
        item.LocalPath = ((kind == 0 ? source : back) / name).string();
        return item;
    };
    // Counts the logins in the server's own log, which does not depend on what the client says.
    // Moving on by one character after a hit keeps the search from finding the same one again.
    auto logins = [] {
        const std::string log = ReadText(gSftpClientSshd->folder / "server.log");
        int n = 0;
        for (size_t at = 0; (at = log.find("Accepted publickey", at)) != std::string::npos; ++at) ++n;
        return n;
    };
    TFtpQueue queue;
    int passphraseQuestions = 0;
    queue.Ui.Error = [](const AnsiString&, const AnsiString& text) { ADD_FAILURE() << text; };
    queue.Ui.Warning = [](const AnsiString&, const AnsiString& text) { ADD_FAILURE() << text; };
    // No question is expected in this run, so asking one is a failure in itself.
    queue.Ui.Ask = [](const AnsiString&, const AnsiString& text, int) {
        ADD_FAILURE() << text;
        return -1;
    };
    queue.Questions.AskPassword = [&](const AnsiString&, const AnsiString&, AnsiString& answer) {
        ++passphraseQuestions;
        answer = "pass phrase";
        return true;
    };
    // All uploads are queued before the first download, so each file is on the server before it is
    // fetched back.
    for (int kind : {0, 1})
        for (int i = 0; i < kFiles; ++i) queue.AddItem(task(kind, i));
    // The log also holds the logins of earlier tests and of the client above, so only the
    // difference counts.
    const int before = logins();
    queue.StartQueue();
    while (queue.Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(passphraseQuestions, 1);
    // 24 tasks over two accounts: one login each, kept through the uploads and the downloads.
    EXPECT_EQ(logins() - before, 2);
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "f" + std::to_string(i), bytes = ReadText(source / name);
        EXPECT_TRUE(ReadText(dir / name) == bytes) << name;
        EXPECT_TRUE(ReadText(back / name) == bytes) << name;
    }
    for (const fs::path& p : {dir, source, back}) fs::remove_all(p);
    trusted.clear();
}

// Through the connection thread, an accepted host key lands in the server definition and
// in the settings tree at once.
#include "remote/connection_thread.h"

TEST_F(SftpClient, ThreadStoresAnAcceptedHostKeyInTheDefinition) {
    TFtpServersList servers;
    // The definition has no fingerprint, which makes this a first connection whatever `trusted`
    // holds.
    TFtpServerSetting def;
    def.Name = "Ssh test";
    def.IsSftp = true;
    def.Hostname = "127.0.0.1";
    def.Port = gSftpClientSshd->port;
    def.Username = getpwuid(getuid())->pw_name;
    servers.Add(def);
    TVorClientFtpThread thread({}, nullptr);
    // The thread gets a pointer to the list, so `servers` is declared before it and lives longer.
    thread.ServerList = &servers;
    thread.SetIsSftp(true);
    // Ties the connection to its definition: this is the name under which the accepted key can be
    // filed.
    thread.SetServerName("Ssh test");
    thread.SetHost("127.0.0.1");
    thread.SetPort(gSftpClientSshd->port);
    thread.SetUsername(def.Username);
    thread.SetSftpAuthMode(1);
    thread.SetSftpPrivateKeyPath((gSftpClientSshd->folder / "userkey").string());
    thread.SetSftpPrivateKeyPassphrase("pass phrase");
    int asked = 0;
    thread.OnHostKeyQuestion = [&](const AnsiString& caption, const AnsiString&) {
        EXPECT_EQ(caption, "SFTP");
        ++asked;
        return true;
    };
    ASSERT_TRUE(thread.Connect()) << thread.GetLastErrorText();
    EXPECT_EQ(asked, 1);
    const AnsiString stored = servers.FindServer("ssh test")->SftpHostKeyFingerprint;
    EXPECT_EQ(stored.size(), 95u);
    // The test itself does not save the list, so the value in the settings tree must have been
    // written when the key was accepted.
    EXPECT_EQ(foundation::ReadSettingString(std::string(kServersSection) + "\\Ssh test", "SftpHostKeyFingerprint", ""),
              stored);
    thread.Disconnect();
    EXPECT_FALSE(thread.Connected());
}

// A server that stops sending in the middle of a download: after the inactivity limit the
// download fails with a timeout (it never hangs), keeps what arrived, and a resume on a new
// connection finishes the file.
TEST_F(SftpClient, AStalledDownloadTimesOutAndKeepsThePartForAResume) {
    const fs::path dir = gSftpClientSshd->folder / "files" / "stall";
    fs::create_directories(dir);
    // 24 << 20 is 25165824 bytes, far more than the 6 MiB after which the relay stops, so the
    // stall hits the middle of the file.
    const size_t size = 24u << 20;
    WriteRandomFile(dir / "big.bin", size, 41);
    StallingRelay relay(gSftpClientSshd->port);
    // Never set up or started; it only carries the relay's port and the shared folder with the
    // keys to MakeClient.
    Sshd viaRelay;
    viaRelay.folder = gSftpClientSshd->folder;
    viaRelay.port = relay.Port();
    auto c = MakeClient(&viaRelay);
    // A loaded machine can take seconds over the key exchange: the short limit is for the stall.
    ASSERT_TRUE(c->Connect()) << c->LastErrorText() << log;
    c->InactivityTimeoutMs = 1500;
    // The login has already sent bytes through the relay, so the 6 MiB are counted from here and
    // not from zero.
    const long long before = relay.ServerBytes();
    std::atomic<bool> ended{false};
    std::thread staller([&] {
        while (!ended && relay.ServerBytes() < before + (6 << 20)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        relay.Stall();
    });
    // On a thread of its own, so that the test can wait for a limited time and cut a download that
    // hangs.
    auto download = std::async(std::launch::async, [&] {
        return c->DownloadFile((dir / "big.bin").string(), Local("stalled.bin").string(), false);
    });
    // 30 seconds are twenty times the limit of 1.5 seconds, which leaves room for a loaded
    // machine.
    const bool answered = download.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!answered) c->Abort();  // the old hang: let the test end
    const bool finished = download.get();
    // Set before the join, so the second thread stops waiting even if the 6 MiB never came
    // through.
    ended = true;
    staller.join();
    EXPECT_TRUE(answered) << "the download hung";
    EXPECT_FALSE(finished);
    EXPECT_TRUE(c->IsRetryableError());
    EXPECT_NE(c->LastErrorText().find(foundation::SocketErrorText(10060)), std::string::npos) << c->LastErrorText();
    const auto part = fs::file_size(Local("stalled.bin"));
    EXPECT_GT(part, 0u);
    // Something arrived, but not everything; only then does the resume below have work to do.
    EXPECT_LT(part, size);

    // Goes straight to the server and not through the stalled relay, and connects on its own when
    // the download starts.
    auto fresh = MakeClient();
    ASSERT_TRUE(fresh->DownloadFile((dir / "big.bin").string(), Local("stalled.bin").string(), true))
        << fresh->LastErrorText();
    EXPECT_TRUE(ReadText(Local("stalled.bin")) == ReadText(dir / "big.bin"));
    fs::remove_all(dir);
}

// A slow line that keeps moving is no silent server: what is under way shrinks until each
// answer (or the server's word on a written block) comes well within the limit.
TEST_F(SftpClient, ASlowButMovingTransferNeverTimesOut) {
    const fs::path dir = gSftpClientSshd->folder / "files" / "slow";
    fs::create_directories(dir);
    // The rates follow from the ticks: 400 bytes every 100 ms are 4000 a second, so 16384 bytes
    // take about 4.1 seconds against a limit of 2. With 80 bytes it is 800 a second, and 12288
    // bytes take about 15.4 seconds against a limit of 10. A limit on the whole transfer instead
    // of on the silence would fail both.
    const struct {
        const char* line;
        int bytesPerTick;  // every 100 ms, each way
        int limitMs;
        size_t size;
    } lines[] = {
        // Some 4 KB/s: the file alone takes twice the limit.
        {"4 KB/s", 400, 2000, 16u << 10},
        // 800 B/s: the file alone takes half as long again as a limit of ten seconds.
        {"800 B/s", 80, 10000, 12u << 10},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        WriteRandomFile(dir / "down.bin", l.size, 43);
        WriteRandomFile(Local("slow-up.bin"), l.size, 44);
        // Each case names the file it produces and the one it must equal, so both directions share
        // the checks below.
        const struct {
            const char* what;
            std::function<bool(TVorClientSftp&)> run;
            fs::path result, expected;
        } cases[] = {
            {"download", [&](TVorClientSftp& c) { return c.DownloadFile((dir / "down.bin").string(), Local("slow-down.bin").string(), false); },
             Local("slow-down.bin"), dir / "down.bin"},
            {"upload", [&](TVorClientSftp& c) { return c.UploadFile((dir / "up.bin").string(), Local("slow-up.bin").string(), {}, false); },
             dir / "up.bin", Local("slow-up.bin")},
        };
        for (const auto& k : cases) {
            SCOPED_TRACE(k.what);
            StallingRelay relay(gSftpClientSshd->port, true);
            Sshd viaRelay;
            viaRelay.folder = gSftpClientSshd->folder;
            viaRelay.port = relay.Port();
            auto c = MakeClient(&viaRelay);
            ASSERT_TRUE(c->Connect()) << c->LastErrorText() << log;
            c->InactivityTimeoutMs = l.limitMs;
            // Throttled only after the login, as the key exchange at this speed would take a large
            // part of the test.
            relay.Throttle(l.bytesPerTick, 100);
            auto operation = std::async(std::launch::async, [&] { return k.run(*c); });
            // Far above the 15 seconds of the slowest case, so only a real hang gets here.
            const bool answered = operation.wait_for(std::chrono::seconds(120)) == std::future_status::ready;
            if (!answered) c->Abort();
            const bool ok = operation.get();
            EXPECT_TRUE(answered) << "the transfer hung";
            EXPECT_TRUE(ok) << c->LastErrorText();
            EXPECT_TRUE(ReadText(k.result) == ReadText(k.expected));
        }
    }
    fs::remove_all(dir);
}

// A server that stops answering in the middle of any operation, not only a download: with a
// short inactivity limit the operation fails with a time-out that may be retried.
TEST_F(SftpClient, AnyOperationOfAServerThatStopsAnsweringTimesOut) {
    const fs::path dir = gSftpClientSshd->folder / "files" / "silent";
    fs::create_directories(dir);
    // 200 entries give the listing something to send, so it cannot end with an empty folder.
    for (int i = 0; i < 200; ++i) WriteText(dir / ("entry-" + std::to_string(i) + ".txt"), "x");
    WriteRandomFile(Local("upload-stall.bin"), 24u << 20, 43);
    const struct {
        const char* what;
        // Stalls the relay at the right moment and runs the operation.
        std::function<bool(TVorClientSftp&, StallingRelay&)> run;
    } cases[] = {
        {"listing",
         [&](TVorClientSftp& c, StallingRelay& relay) {
             // Stalled before the request is made, so its answer cannot come through.
             relay.Stall();
             return c.ListFolder(dir.string()) != nullptr;
         }},
        {"upload",
         [&](TVorClientSftp& c, StallingRelay& relay) {
             std::atomic<bool> ended{false};
             std::thread staller([&] {
                 std::error_code ec;
                 // Waits until more than 1 MiB has reached the server's disk, so the stall hits a
                 // running upload and not its start. The check for the file comes first because it
                 // does not exist at once.
                 while (!ended && !(fs::exists(dir / "up.bin", ec) && fs::file_size(dir / "up.bin", ec) > (1u << 20)))
                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                 relay.Stall();
             });
             const bool ok = c.UploadFile((dir / "up.bin").string(), Local("upload-stall.bin").string(), {}, false);
             ended = true;
             staller.join();
             return ok;
         }},
        {"file check",
         [&](TVorClientSftp& c, StallingRelay& relay) {
             relay.Stall();
             bool exists = false;
             return c.FileExists((dir / "entry-1.txt").string(), exists);
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        StallingRelay relay(gSftpClientSshd->port);
        Sshd viaRelay;
        viaRelay.folder = gSftpClientSshd->folder;
        viaRelay.port = relay.Port();
        auto c = MakeClient(&viaRelay);
        ASSERT_TRUE(c->Connect()) << c->LastErrorText() << log;
        // Shortened only after Connect, so the login keeps its normal limit.
        c->InactivityTimeoutMs = 1500;
        // The relay goes in too, because each case chooses its own moment to stall it.
        auto operation = std::async(std::launch::async, [&] { return k.run(*c, relay); });
        const bool answered = operation.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        if (!answered) c->Abort();  // the old hang: let the test end
        const bool ok = operation.get();
        EXPECT_TRUE(answered) << "the operation hung";
        EXPECT_FALSE(ok);
        EXPECT_TRUE(c->IsRetryableError());
        EXPECT_NE(c->LastErrorText().find(foundation::SocketErrorText(10060)), std::string::npos) << c->LastErrorText();
    }
    fs::remove_all(dir);
}

// An SFTP process that hangs while sshd lives on and sends its keep-alives every second:
// the keep-alives are no payload, so every operation ends with the time-out.
TEST_F(SftpClient, AHungSftpProcessEndsTheOperationThoughKeepAlivesFlow) {
    // A second sshd on the same keys and files whose sftp subsystem is a process of its own.
    Sshd hanging;
    // The same folder means the same host key and user key, so the fingerprint and the login of
    // the shared server also fit this one.
    hanging.folder = gSftpClientSshd->folder;
    const fs::path pidFile = hanging.folder / "sftp-server.pid";
    const fs::path program = hanging.folder / "sftp-server.sh";
    // The shell writes its own process id and then becomes sftp-server through exec, which keeps
    // the id. The file therefore names the very process that has to be stopped.
    WriteText(program, "#!/bin/sh\necho $$ > '" + pidFile.string() + "'\nexec " +
                           RequireProgram("/usr/lib/openssh/sftp-server") + "\n");
    fs::permissions(program, fs::perms::owner_all);
    // The configuration holds the port, so it is written anew for each port that is tried.
    const bool started = StartOnFreePort(hanging.port, 0, [&](int chosen) {
        WriteText(hanging.folder / "hanging_config",
                  "Port " + std::to_string(chosen) + "\nListenAddress 127.0.0.1\nHostKey " +
                      (hanging.folder / "hostkey").string() + "\nPidFile " + (hanging.folder / "hanging.pid").string() +
                      "\nAuthorizedKeysFile " + (hanging.folder / "authorized_keys").string() +
                      "\nStrictModes no\nPermitRootLogin prohibit-password\nPasswordAuthentication no\n"
                      "KbdInteractiveAuthentication no\nUsePAM no\nSubsystem sftp " + program.string() +
                      "\nClientAliveInterval 1\nClientAliveCountMax 1000\nLogLevel INFO\n");
        return hanging.process.Start({RequireProgram("/usr/sbin/sshd"), "-D", "-e", "-f",
                                      (hanging.folder / "hanging_config").string()},
                                     chosen, hanging.folder / "hanging.log");
    });
    ASSERT_TRUE(started) << ReadText(hanging.folder / "hanging.log");
    const fs::path dir = gSftpClientSshd->folder / "files" / "hung";
    fs::create_directories(dir);
    for (int i = 0; i < 50; ++i) WriteText(dir / ("entry-" + std::to_string(i) + ".txt"), "x");
    // 64 MiB against the 1 MiB after which the process is stopped: most of the transfer is still
    // to come at that moment.
    WriteRandomFile(dir / "big.bin", 64u << 20, 45);
    WriteRandomFile(Local("hung-up.bin"), 64u << 20, 46);
    // Reads the file at each call, because every connection starts a new SFTP process with another
    // id.
    auto sftpPid = [&] { return static_cast<pid_t>(std::stol(ReadText(pidFile))); };
    // Stops the SFTP process once `moved` says the operation is under way.
    auto stopWhen = [&](std::function<bool()> moved, std::atomic<bool>& ended) {
        // The thread keeps its own copy of `moved` but only a reference to `ended`, so the caller
        // must join it before `ended` goes out of scope.
        return std::thread([&, moved] {
            while (!ended && !moved()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ::kill(sftpPid(), SIGSTOP);
        });
    };
    // A file that is not there yet counts as empty, so the wait simply goes on.
    auto sizeOf = [](const fs::path& p) {
        std::error_code ec;
        const auto n = fs::file_size(p, ec);
        return ec ? 0u : n;
    };
    const struct {
        const char* what;
        std::function<bool(TVorClientSftp&)> run;
    } cases[] = {
        {"download",
         [&](TVorClientSftp& c) {
             std::atomic<bool> ended{false};
             std::thread stopper = stopWhen([&] { return sizeOf(Local("hung-down.bin")) > (1u << 20); }, ended);
             const bool ok = c.DownloadFile((dir / "big.bin").string(), Local("hung-down.bin").string(), false);
             ended = true;
             stopper.join();
             return ok;
         }},
        {"upload",
         [&](TVorClientSftp& c) {
             std::atomic<bool> ended{false};
             std::thread stopper = stopWhen([&] { return sizeOf(dir / "up.bin") > (1u << 20); }, ended);
             const bool ok = c.UploadFile((dir / "up.bin").string(), Local("hung-up.bin").string(), {}, false);
             ended = true;
             stopper.join();
             return ok;
         }},
        {"listing",
         [&](TVorClientSftp& c) {
             ::kill(sftpPid(), SIGSTOP);
             return c.ListFolder(dir.string()) != nullptr;
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The id of the previous session must not be used again. With the file gone, the check
        // after Connect proves that the new process has written its own.
        fs::remove(pidFile);
        auto c = MakeClient(&hanging);
        ASSERT_TRUE(c->Connect()) << c->LastErrorText() << log;
        ASSERT_TRUE(fs::exists(pidFile));
        // Three keep-alives and their answers pass within every limit.
        c->InactivityTimeoutMs = 3000;
        auto operation = std::async(std::launch::async, [&] { return k.run(*c); });
        const bool answered = operation.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        if (!answered) c->Abort();  // the old hang: let the test end
        const bool ok = operation.get();
        ::kill(sftpPid(), SIGKILL);
        ::kill(sftpPid(), SIGCONT);
        EXPECT_TRUE(answered) << "the operation hung";
        EXPECT_FALSE(ok);
        EXPECT_TRUE(c->IsRetryableError());
        EXPECT_NE(c->LastErrorText().find(foundation::SocketErrorText(10060)), std::string::npos) << c->LastErrorText();
    }
    // Stopped before the end of the test, as its configuration and keys lie in the folder of the
    // shared server.
    hanging.process.Stop();
    fs::remove_all(dir);
    fs::remove(Local("hung-down.bin"));
    fs::remove(Local("hung-up.bin"));
}

// Links in a folder download: a link to a file brings the file, a link to a folder is left
// out with a line in the log, never made an empty file; so is a name with a line break.
#include "remote/job_runner.h"

namespace {

// A minimal source of jobs for TFtpRunning: it hands out a list in order and collects the error
// messages. Finished and skipped items and progress are ignored, since the test looks at the files
// and the log.
class SftpLinkSupplier : public TFtpRunningItemSupplier {
public:
    std::vector<TFtpRunningItem> jobs;
    std::vector<AnsiString> failed;
    bool IsSynchronization() override { return false; }
    // The index in the list serves as the id. The runner gets a copy, so the list may grow while a
    // job is running.
    bool GetNextItem(std::unique_ptr<TFtpRunningItem>& job, int& id) override {
        if (next_ >= jobs.size()) return false;
        id = static_cast<int>(next_);
        job = std::make_unique<TFtpRunningItem>(jobs[next_++]);
        return true;
    }
    void ItemDone(int) override {}
    void ItemFailed(int, const AnsiString& message, const AnsiString&) override { failed.push_back(message); }
    void ItemSkipped(int) override {}
    // The contents of a folder go to the end of the list, where GetNextItem reaches them later;
    // this is how a single folder job becomes the whole tree.
    void InsertSubItems(int, const std::vector<TFtpRunningItem>& items) override {
        jobs.insert(jobs.end(), items.begin(), items.end());
    }
    void SetProgress(const AnsiString&, int) override {}
    size_t next_ = 0;
};

} // namespace

TEST_F(SftpClient, AFolderDownloadFetchesLinkedFilesAndLeavesLinkedFoldersOut) {
    const fs::path tree = gSftpClientSshd->folder / "files" / "linked";
    fs::create_directories(tree / "sub");
    WriteText(tree / "sub/a.txt", "in the folder");
    fs::create_directory_symlink("sub", tree / "to-sub");
    // Points to the folder that holds the tree itself, so a download that followed it would come
    // back to the same folders again and again.
    fs::create_directory_symlink("..", tree / "to-parent");
    fs::create_symlink("sub/a.txt", tree / "to-a.txt");
    WriteText(tree / "line\nbreak.txt", "a name no local file may have");

    auto c = MakeClient();
    auto list = c->ListFolder(tree.string());
    ASSERT_TRUE(list) << c->LastErrorText();
    const TVorListItem* folderLink = list->GetItem(list->IndexOfName("to-sub"));
    ASSERT_NE(folderLink, nullptr);
    EXPECT_TRUE(folderLink->IsFolder());
    // The target is given as it is written in the link, relative to the link's folder and not
    // resolved.
    EXPECT_EQ(folderLink->LinkTarget, "sub");
    const TVorListItem* fileLink = list->GetItem(list->IndexOfName("to-a.txt"));
    ASSERT_NE(fileLink, nullptr);
    EXPECT_TRUE(fileLink->IsFile());
    // The 13 bytes of "in the folder", thus the size of the file behind the link; the link's own
    // text "sub/a.txt" has only 9.
    EXPECT_EQ(fileLink->Size, 13);

    TFtpRunningItem job;
    job.Kind = TransferJobKind::Download;
    job.IsFolder = true;
    job.IsSftp = true;
    job.Host = "127.0.0.1";
    job.Port = gSftpClientSshd->port;
    job.User = getpwuid(getuid())->pw_name;
    job.SftpAuthMode = 1;
    // The key without a passphrase, as the job sets none and no password question is answered
    // here.
    job.SftpPrivateKeyPath = (gSftpClientSshd->folder / "plainkey").string();
    // Filled in by now: the listing above connected, and the key was either known or accepted
    // then.
    job.SftpHostKeyFingerprint = trusted;
    job.RemotePath = tree.string();
    const fs::path target = Local("linked-download");
    // A link or file from an earlier run would spoil the checks for names that must be missing.
    fs::remove_all(target);
    job.LocalPath = target.string();
    SftpLinkSupplier supplier;
    supplier.jobs = {job};
    std::string runLog;
    {
        // Lives in a block of its own, so the runner is gone before the results and the log are
        // read.
        TFtpRunning runner(supplier, "Kolejka", "test");
        runner.OnLogLine = [&](const AnsiString& line, const AnsiString&) { runLog += line + "\n"; };
        runner.Questions.HostKey = [](const AnsiString&, const AnsiString&) { return true; };
        runner.Start();
        // The runner needs the event loop to get on, so the test keeps it turning, but gives up
        // after 30 seconds instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!runner.Finished() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(runner.Finished());
    }
    EXPECT_TRUE(supplier.failed.empty()) << (supplier.failed.empty() ? "" : supplier.failed[0]);
    EXPECT_EQ(ReadText(target / "sub/a.txt"), "in the folder");
    EXPECT_EQ(ReadText(target / "to-a.txt"), "in the folder");
    // Looks at the name itself without following it, so even a link that leads nowhere would be
    // noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target / "to-sub")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(target / "to-parent")));
    EXPECT_FALSE(fs::exists(target / "line\nbreak.txt"));
    // The count is 1, for the name with the line break alone; the two folder links are reported in
    // lines of their own.
    EXPECT_NE(runLog.find(FormatOne(Txt("Pominięto pozycje o nazwach, których nie można bezpiecznie użyć jako nazw "
                                        "plików lokalnych (nazwa pusta, \".\", \"..\" lub ze znakiem \"/\", \"\\\", "
                                        "NUL albo końcem wiersza): %d"),
                                    "1")),
              std::string::npos)
        << runLog;
    // Each line must give the full remote path of the link and its target, "sub" or "..", so the
    // user can see what was left out.
    for (const char* link : {"to-sub", "to-parent"})
        EXPECT_NE(runLog.find(FormatOne(FormatOne(Txt("Pominięto dowiązanie symboliczne do folderu lub do nieznanego "
                                                      "celu: %s -> %s"),
                                                  (tree / link).string()),
                                        link == std::string("to-sub") ? "sub" : "..")),
                  std::string::npos)
            << runLog;
    fs::remove_all(tree);
    fs::remove_all(target);
}
