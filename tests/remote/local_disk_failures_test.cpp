// Downloads onto a local disk that cannot take them, from real FTPS, SFTP and WebDAV servers on
// 127.0.0.1: a safe download keeps the old file whole (the disk is a small tmpfs of its own,
// another file system than the temporary folder), nothing of ours is left beside it, and the
// failure is reported as a local one, never retried.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <csignal>
#include <fcntl.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/file_io.h"
#include "foundation/settings_store.h"
#include "remote/dav_client.h"
#include "remote/ftp_client.h"
#include "remote/job_runner.h"
#include "remote/remote_text.h"
#include "remote/sftp_client.h"
#include "test_servers.h"

using namespace remote;
using namespace remote_test;
namespace fs = std::filesystem;

namespace local_disk_test {

enum class Peer { Ftps, Sftp, Dav };

const char* Name(Peer p) { return p == Peer::Ftps ? "FTPS" : p == Peer::Sftp ? "SFTP" : "WebDAV"; }

struct Peers {
    Vsftpd ftps;
    Sshd sshd;
    Apache dav;
    AnsiString hostKey;
};
Peers* gDiskPeers = nullptr;

constexpr size_t kBigSize = 8u << 20;  // more than the small disk holds

// The remote path of a file in the folder "dl" of each server.
AnsiString RemotePath(Peer p, const std::string& name) {
    switch (p) {
    case Peer::Ftps: return "/pub/dl/" + name;
    case Peer::Sftp: return (gDiskPeers->sshd.folder / "files/dl" / name).string();
    case Peer::Dav: return "/dl/" + name;
    }
    return {};
}

// Puts the same bytes on the three servers.
void PutEverywhere(const std::string& name, const std::string& bytes) {
    const fs::path ftp = gDiskPeers->ftps.pub / "dl" / name;
    fs::create_directories(ftp.parent_path());
    WriteText(ftp, bytes);
    fs::permissions(ftp, fs::perms(0644));
    const fs::path sftp = gDiskPeers->sshd.folder / "files/dl" / name;
    fs::create_directories(sftp.parent_path());
    WriteText(sftp, bytes);
    gDiskPeers->dav.Put("dl/" + name, bytes);
}

class RecordingSupplier : public TFtpRunningItemSupplier {
public:
    std::vector<TFtpRunningItem> jobs;
    std::vector<int> done;
    std::vector<std::pair<AnsiString, AnsiString>> failed;  // message, description
    bool synchronization = false;  // the queue of a synchronisation (safe transfers by default)
    bool IsSynchronization() override { return synchronization; }
    bool GetNextItem(std::unique_ptr<TFtpRunningItem>& job, int& id) override {
        if (next_ >= jobs.size()) return false;
        id = static_cast<int>(next_);
        job = std::make_unique<TFtpRunningItem>(jobs[next_++]);
        return true;
    }
    void ItemDone(int id) override { done.push_back(id); }
    void ItemFailed(int, const AnsiString& message, const AnsiString& description) override {
        failed.emplace_back(message, description);
    }
    void ItemSkipped(int) override {}
    void InsertSubItems(int, const std::vector<TFtpRunningItem>& items) override {
        jobs.insert(jobs.end(), items.begin(), items.end());
    }
    void SetProgress(const AnsiString& text, int) override { progress.push_back(text); }
    std::vector<AnsiString> progress;
    size_t next_ = 0;
};

class LocalDisk : public vorlan::test::IsolatedTest {
protected:
    static void SetUpTestSuite() {
        gDiskPeers = new Peers;
        gDiskPeers->ftps.Start(true);
        gDiskPeers->sshd.Setup();
        gDiskPeers->dav.Start();
        std::string big(kBigSize, '\0');
        for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 2654435761u) >> 13);
        PutEverywhere("big.bin", big);
        PutEverywhere("small.txt", "the new small file");
        PutEverywhere("medium.bin", big.substr(0, 2u << 20));
    }
    static void TearDownTestSuite() {
        gDiskPeers->ftps.Stop();
        gDiskPeers->sshd.Stop();
        gDiskPeers->dav.Stop();
        delete gDiskPeers;
        gDiskPeers = nullptr;
    }

    void SetUp() override {
        disk = env.Home() / "small-disk";
        fs::create_directories(disk);
        ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4m,mode=0755"), 0)
            << "these tests mount a small tmpfs and must run as root: " << std::strerror(errno);
        mounted = true;
        old = std::string(1u << 20, 'o');
        vorlan::test::WriteFileBytes(disk / "page.bin", old);
        ::chmod((disk / "page.bin").c_str(), 0640);
    }
    void TearDown() override {
        if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
        foundation::SetTempFileStepHook(nullptr);
        foundation::SetUnnamedTempFilesAllowed(true);
        foundation::SetStaleTempAge(std::chrono::minutes(10));
    }

    // A safe download of medium.bin into `target`, where the file system has no unnamed files,
    // in a child process that the file size limit `size` kills inside a write; its wait status.
    int DownloadKilledMidWrite(Peer p, const fs::path& target, rlim_t size) {
        const pid_t pid = fork();
        if (pid == 0) {
            foundation::SetUnnamedTempFilesAllowed(false);
            ::signal(SIGXFSZ, SIG_DFL);
            const struct rlimit none {0, 0}, limit {size, size};
            ::setrlimit(RLIMIT_CORE, &none);
            ::setrlimit(RLIMIT_FSIZE, &limit);
            auto c = Client(p);
            c->DownloadFileSafe(RemotePath(p, "medium.bin"), target.string());
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }

    std::unique_ptr<TVorClient> Client(Peer p) {
        if (p == Peer::Ftps) {
            auto c = std::make_unique<TVorClientFtp>(owner);
            c->Host = "127.0.0.1";
            c->Port = gDiskPeers->ftps.port;
            c->Username = "anonymous";
            c->SecurityMode = kFtpExplicitTls | kFtpProtectData;
            c->ExtraCaFile = gDiskPeers->ftps.certs.caFile.string();
            return c;
        }
        if (p == Peer::Sftp) {
            auto c = std::make_unique<TVorClientSftp>(owner);
            c->Host = "127.0.0.1";
            c->Port = gDiskPeers->sshd.port;
            c->Username = getpwuid(getuid())->pw_name;
            c->AuthMode = 1;
            c->PrivateKeyPath = (gDiskPeers->sshd.folder / "plainkey").string();
            c->HostKeyFingerprint = gDiskPeers->hostKey;
            c->OnHostKeyQuestion = [](const AnsiString&, const AnsiString&) { return true; };
            c->OnHostKeyAccepted = [](const AnsiString& fp) { gDiskPeers->hostKey = fp; };
            return c;
        }
        auto c = std::make_unique<TVorClientDav>(owner);
        c->Host = "127.0.0.1";
        c->Port = gDiskPeers->dav.port;
        c->Username = "alice";
        c->Password = "alice secret";
        return c;
    }

    TFtpRunningItem Job(Peer p, const std::string& name, const fs::path& local) {
        TFtpRunningItem job;
        job.Kind = TransferJobKind::Download;
        job.Host = "127.0.0.1";
        job.RemotePath = RemotePath(p, name);
        job.LocalPath = local.string();
        if (p == Peer::Ftps) {
            job.Port = gDiskPeers->ftps.port;
            job.User = "anonymous";
            job.Password = "x@example.com";
            job.SecurityMode = kFtpExplicitTls | kFtpProtectData;
        } else if (p == Peer::Sftp) {
            job.IsSftp = true;
            job.Port = gDiskPeers->sshd.port;
            job.User = getpwuid(getuid())->pw_name;
            job.SftpAuthMode = 1;
            job.SftpPrivateKeyPath = (gDiskPeers->sshd.folder / "plainkey").string();
            job.SftpHostKeyFingerprint = gDiskPeers->hostKey;
        } else {
            job.IsDav = true;
            job.Port = gDiskPeers->dav.port;
            job.User = "alice";
            job.Password = "alice secret";
        }
        return job;
    }

    void Run(RecordingSupplier& supplier) {
        TFtpRunning runner(supplier, "Kolejka", "test");
        runner.RetryDelayMs = 10;
        runner.OnLogLine = [this](const AnsiString& line, const AnsiString&) { runLog += line + "\n"; };
        runner.Questions.Ask = [](const AnsiString&, const AnsiString& text, int) {
            ADD_FAILURE() << "unexpected question: " << text;
            return 0;
        };
        runner.Questions.Overwrite = [](const AnsiString&, const AnsiString&, const AnsiString&, bool, bool&) {
            return 20;
        };
        runner.Questions.Certificate = [](const CertificateQuestion&) { return true; };
        runner.Questions.HostKey = [](const AnsiString&, const AnsiString&) { return true; };
        runner.Start();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!runner.Finished() && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(runner.Finished());
    }

    // The names in the small disk's folder.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(disk)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    DirectOwner owner;
    fs::path disk;
    bool mounted = false;
    std::string old;
    std::string runLog;
};

} // namespace local_disk_test

using namespace local_disk_test;

TEST_F(LocalDisk, AFailedSafeDownloadKeepsTheOldFileWholeAndLeavesNothingBeside) {
    for (const Peer p : {Peer::Ftps, Peer::Sftp, Peer::Dav}) {
        SCOPED_TRACE(Name(p));
        auto c = Client(p);
        EXPECT_FALSE(c->DownloadFileSafe(RemotePath(p, "big.bin"), (disk / "page.bin").string()));
        EXPECT_TRUE(c->IsLocalError()) << c->LastErrorText();
        EXPECT_FALSE(c->IsRetryableError());
        EXPECT_NE(c->LastErrorText().find(Txt("Brak miejsca na dysku lokalnym") + ": " + (disk / "page.bin").string()),
                  std::string::npos)
            << c->LastErrorText();
        EXPECT_TRUE(vorlan::test::ReadFileBytes(disk / "page.bin") == old);
        EXPECT_EQ(Names(), std::vector<std::string>{"page.bin"});

        // With room enough it replaces the file, which keeps its permissions.
        ASSERT_TRUE(c->DownloadFileSafe(RemotePath(p, "small.txt"), (disk / "page.bin").string()))
            << c->LastErrorText();
        EXPECT_EQ(vorlan::test::ReadFileBytes(disk / "page.bin"), "the new small file");
        EXPECT_EQ(fs::status(disk / "page.bin").permissions() & fs::perms::all, fs::perms(0640));
        EXPECT_EQ(Names(), std::vector<std::string>{"page.bin"});
        vorlan::test::WriteFileBytes(disk / "page.bin", old);
    }
}

TEST_F(LocalDisk, QueuedSafeDownloadsKeepTheOldFileAndSayTheLocalDiskIsFull) {
    foundation::WriteSettingBool("Main", "FTP_QueueSafeTransfers", true);
    for (const Peer p : {Peer::Ftps, Peer::Sftp, Peer::Dav}) {
        SCOPED_TRACE(Name(p));
        RecordingSupplier supplier;
        supplier.jobs = {Job(p, "big.bin", disk / "page.bin")};
        Run(supplier);
        ASSERT_EQ(supplier.failed.size(), 1u);
        const AnsiString& message = supplier.failed[0].first;
        EXPECT_EQ(message.find(Txt("Wystąpił błąd operacji na serwerze")), std::string::npos) << message;
        EXPECT_NE(message.find(Txt("na dysku lokalnym")), std::string::npos) << message;
        EXPECT_NE(message.find(disk.string()), std::string::npos) << message;
        EXPECT_TRUE(vorlan::test::ReadFileBytes(disk / "page.bin") == old);
        EXPECT_EQ(Names(), std::vector<std::string>{"page.bin"});
    }
    foundation::WriteSettingBool("Main", "FTP_QueueSafeTransfers", false);
}

// Without the safe setting the file is written in place: the full disk and a name too long
// for the local file system are local failures, said as such and never retried.
TEST_F(LocalDisk, LocalFailuresOfPlainDownloadsAreReportedAsLocalAndNotRetried) {
    const std::string longName(300, 'n');
    for (const Peer p : {Peer::Ftps, Peer::Sftp, Peer::Dav}) {
        SCOPED_TRACE(Name(p));
        const struct {
            fs::path local;
            const char* reason;
        } cases[] = {{disk / "fresh.bin", "Brak miejsca na dysku lokalnym"},
                     {env.Home() / longName, "Nazwa pliku lokalnego jest za długa"}};
        for (const auto& c : cases) {
            auto client = Client(p);
            EXPECT_FALSE(client->DownloadFile(RemotePath(p, "big.bin"), c.local.string(), false));
            EXPECT_TRUE(client->IsLocalError()) << client->LastErrorText();
            EXPECT_FALSE(client->IsRetryableError()) << client->LastErrorText();
            EXPECT_NE(client->LastErrorText().find(Txt(c.reason)), std::string::npos) << client->LastErrorText();

            RecordingSupplier supplier;
            supplier.jobs = {Job(p, "big.bin", c.local)};
            runLog.clear();
            Run(supplier);
            ASSERT_EQ(supplier.failed.size(), 1u);
            const AnsiString& message = supplier.failed[0].first;
            EXPECT_EQ(message.rfind(Txt("Wystąpił błąd na dysku lokalnym"), 0), 0u) << message;
            EXPECT_NE(message.find(Txt(c.reason)), std::string::npos) << message;
            // One attempt: a retry would find the disk just as full.
            for (const AnsiString& text : supplier.progress)
                EXPECT_EQ(text.find(Txt("ponawianie próby")), std::string::npos) << text;
            std::error_code ec;
            fs::remove(disk / "fresh.bin", ec);
        }
    }
}

namespace local_disk_test {

// A temporary file the program made beside `target` and never finished (a download or save
// killed half-way), last written `age` ago.
fs::path LeftOver(const fs::path& target, std::chrono::hours age) {
    fs::path made;
    std::string key;
    const int fd = foundation::CreateOwnTempFile(target, 0600, made, key);
    EXPECT_GE(fd, 0) << std::strerror(errno);
    EXPECT_FALSE(key.empty());
    fs::last_write_time(made, fs::file_time_type::clock::now() - age);
    // As the program left it then: the record knows its last change.
    if (fd >= 0) {
        EXPECT_FALSE(foundation::RecordOwnTempFile(fd, made).empty());
        ::close(fd);
    }
    return made;
}

// A temporary file the program made and left, that the user wrote his own text into since.
fs::path LeftOverTheUserWrote(const fs::path& target) {
    const fs::path made = LeftOver(target, std::chrono::hours(48));
    vorlan::test::WriteFileBytes(made, "the user's text");
    return made;
}

// A user's own file named in the pattern of the program's temporary files.
fs::path UsersLookalike(const fs::path& folder, std::chrono::hours age) {
    const fs::path path = folder / ".~notes.txt.0123abcd.tmp";
    vorlan::test::WriteFileBytes(path, "the user's notes");
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    return path;
}

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace local_disk_test

// A folder sent through the queue leaves the program's own left-over temporary files behind,
// and those of that shape the record cannot speak for (left before it existed); it sends a
// file the record knew but the user wrote since.
TEST_F(LocalDisk, AQueuedFolderUploadLeavesLeftOverTemporaryFilesOut) {
    const fs::path site = env.Home() / "site";
    vorlan::test::WriteFileBytes(site / "a.html", "a");
    const fs::path ours = LeftOver(site / "a.html", std::chrono::hours(0));
    UsersLookalike(site, std::chrono::hours(48));
    const fs::path users = LeftOverTheUserWrote(site / "b.html");
    TFtpRunningItem job = Job(Peer::Dav, "", site);
    job.Kind = TransferJobKind::Upload;
    job.IsFolder = true;
    job.RemotePath = "/published";
    RecordingSupplier supplier;
    supplier.jobs = {job};
    Run(supplier);
    EXPECT_TRUE(supplier.failed.empty()) << (supplier.failed.empty() ? "" : supplier.failed[0].first);
    EXPECT_EQ(FolderNames(gDiskPeers->dav.root / "published"),
              (std::vector<std::string>{users.filename().string(), "a.html"}));
    EXPECT_TRUE(fs::exists(ours));
}

// A safe download clears what the program itself left in the folder, never a user's file of
// the same shape, whether it runs alone or from the queue.
TEST_F(LocalDisk, ASafeDownloadRemovesOnlyTheProgramsOwnLeftOvers) {
    const fs::path folder = env.Home() / "own-left-overs";
    fs::create_directories(folder);
    for (const bool queued : {false, true}) {
        foundation::WriteSettingBool("Main", "FTP_QueueSafeTransfers", queued);
        for (const Peer p : {Peer::Ftps, Peer::Sftp, Peer::Dav}) {
            SCOPED_TRACE(std::string(Name(p)) + (queued ? " queued" : ""));
            const fs::path users = UsersLookalike(folder, std::chrono::hours(48));
            const fs::path ours = LeftOver(folder / "page.html", std::chrono::hours(48));
            const fs::path young = LeftOver(folder / "page.html", std::chrono::hours(0));  // a save under way
            if (queued) {
                RecordingSupplier supplier;
                supplier.jobs = {Job(p, "small.txt", folder / "page.html")};
                Run(supplier);
                EXPECT_TRUE(supplier.failed.empty()) << (supplier.failed.empty() ? "" : supplier.failed[0].first);
            } else {
                auto c = Client(p);
                ASSERT_TRUE(c->DownloadFileSafe(RemotePath(p, "small.txt"), (folder / "page.html").string()))
                    << c->LastErrorText();
            }
            EXPECT_EQ(vorlan::test::ReadFileBytes(folder / "page.html"), "the new small file");
            EXPECT_EQ(vorlan::test::ReadFileBytes(users), "the user's notes");
            EXPECT_FALSE(fs::exists(ours));
            EXPECT_TRUE(fs::exists(young));
            EXPECT_EQ(FolderNames(folder),
                      (std::vector<std::string>{".~notes.txt.0123abcd.tmp", young.filename().string(), "page.html"}));
            fs::remove(young);
            fs::remove(folder / "page.html");
        }
    }
    foundation::WriteSettingBool("Main", "FTP_QueueSafeTransfers", false);
}

namespace local_disk_test {

// The rights of the temporary files of a write to `name` in `folder` now: named ones in the
// folder, and unnamed ones this process holds open there.
std::vector<int> TemporaryFileRights(const fs::path& folder, const std::string& name) {
    std::vector<int> rights;
    struct stat st {};
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(".~" + name + ".", 0) == 0 && ::stat(e.path().c_str(), &st) == 0)
            rights.push_back(static_cast<int>(st.st_mode & 07777));
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::string to = fs::read_symlink(e.path(), ec).string();
        if (!ec && to.rfind((folder / "#").string(), 0) == 0 && ::stat(e.path().c_str(), &st) == 0)
            rights.push_back(static_cast<int>(st.st_mode & 07777));
    }
    return rights;
}

} // namespace local_disk_test

// The new content is never readable by more people than the file it replaces, from its first
// byte: the temporary file has the target's rights, or the owner's alone for a new file, which
// gets the usual rights of a new file once complete.
TEST_F(LocalDisk, ASafeDownloadsTemporaryFileIsAsPrivateAsItsTarget) {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const fs::path folder = env.Home() / "private";
    fs::create_directories(folder);
    const struct {
        const char* what;
        int before;  // -1: no file yet
        int during, after;
    } cases[] = {
        {"a private file", 0600, 0600, 0600},
        {"a group-readable file", 0640, 0640, 0640},
        {"a new file", -1, 0600, static_cast<int>(0666 & ~mask)},
    };
    for (const Peer p : {Peer::Ftps, Peer::Sftp, Peer::Dav}) {
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(Name(p)) + ", " + k.what);
            const fs::path target = folder / "secret.bin";
            std::error_code ec;
            fs::remove(target, ec);
            if (k.before >= 0) {
                vorlan::test::WriteFileBytes(target, "old secret");
                ::chmod(target.c_str(), static_cast<mode_t>(k.before));
            }
            std::vector<int> seen;  // the temporary file's rights while bytes arrive
            auto c = Client(p);
            c->OnProgress = [&](const AnsiString&, int) {
                for (const int mode : TemporaryFileRights(folder, "secret.bin")) seen.push_back(mode);
            };
            ASSERT_TRUE(c->DownloadFileSafe(RemotePath(p, "medium.bin"), target.string())) << c->LastErrorText();
            ASSERT_FALSE(seen.empty());
            for (const int mode : seen) EXPECT_EQ(mode, k.during);
            struct stat st {};
            ASSERT_EQ(::stat(target.c_str(), &st), 0);
            EXPECT_EQ(static_cast<int>(st.st_mode & 07777), k.after);
            EXPECT_EQ(fs::file_size(target), 2u << 20);
        }
    }
}

// The queue's question about a failed folder names the folder, also when its path ends in "/"
// (as WebDAV folder paths do). vsftpd lists a missing folder as an empty one: no failure there.
TEST_F(LocalDisk, AFailedFolderIsNamedWhateverItsPathEndsWith) {
    for (const Peer p : {Peer::Sftp, Peer::Dav}) {
        for (const char* ending : {"/", ""}) {
            SCOPED_TRACE(std::string(Name(p)) + " '" + ending + "'");
            TFtpRunningItem job = Job(p, "missing", env.Home() / "missing");
            job.IsFolder = true;
            job.RemotePath += ending;
            RecordingSupplier supplier;
            supplier.jobs = {job};
            Run(supplier);
            ASSERT_EQ(supplier.failed.size(), 1u);
            EXPECT_EQ(supplier.failed[0].second, Txt("Próba pobrania folderu \"missing\" nie powiodła się."));
        }
    }
}

namespace local_disk_test {

// The temporary files of our pattern in a folder.
std::vector<fs::path> TempFilesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder))
        if (foundation::IsOwnTempFileName(e.path().filename().string())) found.push_back(e.path());
    return found;
}

const std::string& MediumBytes() {
    static const std::string bytes = vorlan::test::ReadFileBytes(gDiskPeers->sshd.folder / "files/dl/medium.bin");
    return bytes;
}

} // namespace local_disk_test

// Someone who may write to the download's folder (a shared site folder) swaps its temporary
// file for a link to a file of the user's elsewhere, at whatever step: the download writes
// nothing there and changes nothing of it, and the target never becomes the link. A file that
// lost its name cannot be put in place: the download fails and the old file stays.
TEST_F(LocalDisk, ALinkPutAtASafeDownloadsTemporaryNameGetsNothing) {
    const fs::path folder = env.Home() / "shared-site";
    const fs::path outside = env.Home() / "outside";
    fs::create_directories(folder);
    fs::create_directories(outside);
    const fs::path victim = outside / "victim.txt";
    const fs::path target = folder / "page.bin";
    for (const bool unnamed : {true, false}) {
        foundation::SetUnnamedTempFilesAllowed(unnamed);
        for (const char* step : {"created", "written", "synced", "linked"}) {
            for (const Peer p : {Peer::Ftps, Peer::Sftp, Peer::Dav}) {
                SCOPED_TRACE(std::string(Name(p)) + (unnamed ? ", unnamed, " : ", named, ") + step);
                vorlan::test::WriteFileBytes(target, "old");
                ::chmod(target.c_str(), 0640);
                vorlan::test::WriteFileBytes(victim, "the victim's");
                ::chmod(victim.c_str(), 0600);
                fs::path planted;
                const auto plant = [&](const fs::path& temp) {
                    if (!planted.empty() || temp.empty()) return;
                    planted = temp;
                    ASSERT_EQ(::unlink(temp.c_str()), 0);
                    ASSERT_EQ(::symlink(victim.c_str(), temp.c_str()), 0);
                };
                foundation::SetTempFileStepHook([&](std::string_view at, const fs::path& temp) {
                    if (at == step) plant(temp);
                });
                auto c = Client(p);
                c->OnProgress = [&](const AnsiString&, int) {
                    if (std::string_view(step) == "written" && !TempFilesIn(folder).empty())
                        plant(TempFilesIn(folder).front());
                };
                const bool ok = c->DownloadFileSafe(RemotePath(p, "medium.bin"), target.string());
                foundation::SetTempFileStepHook(nullptr);
                // An unnamed file has a name to take only between its link and the rename.
                const bool named = !unnamed || std::string_view(step) == "linked";
                EXPECT_EQ(!planted.empty(), named);
                EXPECT_EQ(ok, !named) << c->LastErrorText();
                if (!ok) EXPECT_TRUE(c->IsLocalError()) << c->LastErrorText();
                EXPECT_TRUE(vorlan::test::ReadFileBytes(victim) == "the victim's") << "the download wrote into the linked file";
                EXPECT_EQ(fs::status(victim).permissions() & fs::perms::all, fs::perms(0600));
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
                EXPECT_TRUE(vorlan::test::ReadFileBytes(target) == (ok ? MediumBytes() : std::string("old")));
                EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
                std::error_code ec;
                fs::remove(planted, ec);
                EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"page.bin"});
            }
        }
    }
    foundation::SetUnnamedTempFilesAllowed(true);
}

// A download killed half-way leaves its part (named where the file system has no unnamed
// files, or killed between the link and the rename): the next safe download into the folder
// removes it once stale. When the user wrote his own text into that file since (the name, the
// device and the inode all still match), it is his and stays.
TEST_F(LocalDisk, AKilledDownloadsLeftOverGoesButAUsersFileOnItsInodeStays) {
    const fs::path folder = env.Home() / "killed";
    fs::create_directories(folder);
    const fs::path target = folder / "page.bin";
    const struct {
        bool unnamed;
        const char* killedAt;  // "written": while bytes arrive
        bool usersSince;
    } cases[] = {
        {false, "written", false}, {false, "written", true}, {true, "linked", false}, {true, "linked", true}};
    for (const Peer p : {Peer::Ftps, Peer::Sftp, Peer::Dav}) {
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(Name(p)) + (k.unnamed ? ", unnamed" : ", named") + ", killed when " + k.killedAt +
                         (k.usersSince ? ", then the user's" : ""));
            vorlan::test::WriteFileBytes(target, "old");
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            const pid_t pid = fork();
            if (pid == 0) {
                foundation::SetUnnamedTempFilesAllowed(k.unnamed);
                const auto stop = [&] {
                    char ch = 1;
                    [[maybe_unused]] ssize_t n = ::write(ready[1], &ch, 1);
                    for (;;) pause();
                };
                foundation::SetTempFileStepHook([&](std::string_view step, const fs::path&) {
                    if (step == k.killedAt) stop();
                });
                auto c = Client(p);
                c->OnProgress = [&](const AnsiString&, int) {
                    if (std::string_view(k.killedAt) == "written" && !TempFilesIn(folder).empty() &&
                        fs::file_size(TempFilesIn(folder).front()) > 0)
                        stop();
                };
                c->DownloadFileSafe(RemotePath(p, "medium.bin"), target.string());
                _exit(0);
            }
            ::close(ready[1]);
            char ch = 0;
            ASSERT_EQ(::read(ready[0], &ch, 1), 1);
            ::close(ready[0]);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            const std::vector<fs::path> left = TempFilesIn(folder);
            ASSERT_EQ(left.size(), 1u);
            if (k.usersSince) {
                // A person's edit, after the writes' promise ran out (a second).
                std::this_thread::sleep_for(std::chrono::milliseconds(1200));
                const int fd = ::open(left.front().c_str(), O_WRONLY | O_TRUNC);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(::write(fd, "the user's day-old notes", 24), 24);
                ::close(fd);
            }
            foundation::SetStaleTempAge(std::chrono::seconds(0));
            auto c = Client(p);
            const bool ok = c->DownloadFileSafe(RemotePath(p, "small.txt"), target.string());
            foundation::SetStaleTempAge(std::chrono::minutes(10));
            ASSERT_TRUE(ok) << c->LastErrorText();
            EXPECT_EQ(vorlan::test::ReadFileBytes(target), "the new small file");
            EXPECT_EQ(fs::exists(left.front()), k.usersSince);
            if (k.usersSince) {
                EXPECT_EQ(vorlan::test::ReadFileBytes(left.front()), "the user's day-old notes");
                fs::remove(left.front());
            }
            EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"page.bin"});
        }
    }
}

// Without a writable record a killed download's part could never be told from a user's file
// (and might be published): the download says so and does not start, alone or queued.
TEST_F(LocalDisk, ASafeDownloadDoesNotStartWhenTheRecordCannotBeWritten) {
    const fs::path records = foundation::OwnTempRecordFolder();
    fs::create_directories(records);
    ASSERT_EQ(::mount("tmpfs", records.c_str(), "tmpfs", MS_RDONLY, "size=64k,mode=0700"), 0) << std::strerror(errno);
    struct Unmount {
        fs::path at;
        ~Unmount() {
            ::umount2(at.c_str(), MNT_DETACH);
            foundation::SetUnnamedTempFilesAllowed(true);
            foundation::WriteSettingBool("Main", "FTP_QueueSafeTransfers", false);
        }
    } unmount{records};
    const fs::path folder = env.Home() / "no-record";
    fs::create_directories(folder);
    const fs::path target = folder / "page.bin";
    const AnsiString said = Txt("Nie można zapisać spisu plików tymczasowych programu, więc pobieranie nie zostało "
                                "rozpoczęte");
    foundation::WriteSettingBool("Main", "FTP_QueueSafeTransfers", true);
    for (const bool unnamed : {true, false}) {
        foundation::SetUnnamedTempFilesAllowed(unnamed);
        for (const Peer p : {Peer::Ftps, Peer::Sftp, Peer::Dav}) {
            SCOPED_TRACE(std::string(Name(p)) + (unnamed ? ", unnamed" : ", named"));
            vorlan::test::WriteFileBytes(target, "old");
            auto c = Client(p);
            bool progressed = false;
            c->OnProgress = [&](const AnsiString&, int) { progressed = true; };
            EXPECT_FALSE(c->DownloadFileSafe(RemotePath(p, "medium.bin"), target.string()));
            EXPECT_TRUE(c->IsLocalError());
            EXPECT_EQ(c->LastErrorText().rfind(said, 0), 0u) << c->LastErrorText();
            EXPECT_NE(c->LastErrorText().find(Txt("Dysk lokalny jest tylko do odczytu") + ": " + records.string()),
                      std::string::npos)
                << c->LastErrorText();
            EXPECT_FALSE(progressed);

            RecordingSupplier supplier;
            supplier.jobs = {Job(p, "medium.bin", target)};
            Run(supplier);
            ASSERT_EQ(supplier.failed.size(), 1u);
            EXPECT_NE(supplier.failed[0].first.find(said), std::string::npos) << supplier.failed[0].first;
            EXPECT_EQ(vorlan::test::ReadFileBytes(target), "old");
            EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"page.bin"});
        }
    }
}

namespace local_disk_test {

// This thread without root's power to pass file permissions by, while it lives, so that a
// read-only file is read-only to it as to any user.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, saved_, sizeof reduced);
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        active_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutPermissionOverride() {
        if (active_) ::syscall(SYS_capset, &header_, saved_);
    }
    bool Active() const { return active_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

} // namespace local_disk_test

// A download replaces the file it was asked to replace, safe or not, also when that file of
// the user's is read-only, and the file keeps its rights; another user's read-only file is
// refused by both, and the error says the local file may not be written.
TEST_F(LocalDisk, ADownloadReplacesAReadOnlyFileOfTheUsersAndKeepsItsRights) {
    const fs::path folder = env.Home() / "read-only";
    fs::create_directories(folder);
    const fs::path target = folder / "page.html";
    const struct {
        mode_t mode;
        bool someoneElses;
    } cases[] = {{0444, false}, {0400, false}, {0444, true}};
    for (const Peer p : {Peer::Ftps, Peer::Sftp, Peer::Dav}) {
        for (const bool safe : {true, false}) {
            for (const auto& k : cases) {
                SCOPED_TRACE(std::string(Name(p)) + (safe ? ", safe, " : ", plain, ") + std::to_string(k.mode) +
                             (k.someoneElses ? ", someone else's" : ""));
                std::error_code ec;
                fs::remove(target, ec);
                vorlan::test::WriteFileBytes(target, "old");
                ::chmod(target.c_str(), k.mode);
                if (k.someoneElses) ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
                auto c = Client(p);
                bool ok = false;
                {
                    WithoutPermissionOverride user;
                    ASSERT_TRUE(user.Active());
                    ASSERT_LT(::open(target.c_str(), O_WRONLY), 0);  // read-only to this thread now
                    ok = safe ? c->DownloadFileSafe(RemotePath(p, "small.txt"), target.string())
                              : c->DownloadFile(RemotePath(p, "small.txt"), target.string(), false);
                }
                EXPECT_EQ(ok, !k.someoneElses) << c->LastErrorText();
                struct stat st {};
                ASSERT_EQ(::lstat(target.c_str(), &st), 0);
                EXPECT_TRUE(S_ISREG(st.st_mode));
                EXPECT_EQ(st.st_mode & 07777, k.mode);
                EXPECT_EQ(vorlan::test::ReadFileBytes(target), ok ? "the new small file" : "old");
                if (!ok) {
                    EXPECT_TRUE(c->IsLocalError());
                    EXPECT_NE(c->LastErrorText().find(Txt("Brak uprawnień do zapisu na dysku lokalnym") + ": " +
                                                      target.string()),
                              std::string::npos)
                        << c->LastErrorText();
                }
                EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"page.html"});
            }
        }
    }
}

// Someone who may write to a shared folder moves the download's folder away and puts a link
// to a folder of the user's in its place while the download runs: the download fails and says
// so, nothing lands in the user's folder nor is left in the moved one: alone, queued, or as a
// synchronisation's step.
TEST_F(LocalDisk, AFolderSwappedForALinkDuringADownloadGetsNothing) {
    const fs::path shared = env.Home() / "shared", site = shared / "site", moved = shared / "site.moved";
    const fs::path mine = env.Home() / "mine";
    const AnsiString said = Txt("Folder pliku docelowego został w trakcie pobierania przeniesiony lub zastąpiony "
                                "dowiązaniem; pobrany plik nie został zapisany");
    struct Restore {
        ~Restore() {
            foundation::SetTempFileStepHook(nullptr);
            foundation::SetUnnamedTempFilesAllowed(true);
            foundation::WriteSettingBool("Main", "FTP_QueueSafeTransfers", false);
        }
    } restore;
    foundation::WriteSettingBool("Main", "FTP_QueueSafeTransfers", true);
    for (const bool unnamed : {true, false}) {
        foundation::SetUnnamedTempFilesAllowed(unnamed);
        for (const char* step : {"created", "synced", "linked"}) {
            for (const char* how : {"alone", "queued", "synchronised"}) {
                const bool queued = std::string_view(how) != "alone";
                for (const Peer p : {Peer::Ftps, Peer::Sftp, Peer::Dav}) {
                    SCOPED_TRACE(std::string(Name(p)) + (unnamed ? ", unnamed, " : ", named, ") + step + ", " + how);
                    std::error_code ec;
                    fs::remove_all(shared, ec);
                    fs::remove_all(mine, ec);
                    fs::create_directories(site);
                    fs::create_directories(mine);
                    ::chmod(shared.c_str(), 0777);
                    vorlan::test::WriteFileBytes(site / "page.bin", "old");
                    vorlan::test::WriteFileBytes(mine / "page.bin", "mine's own");
                    bool swapped = false;
                    foundation::SetTempFileStepHook([&](std::string_view at, const fs::path&) {
                        if (at != step || swapped) return;
                        swapped = true;
                        ASSERT_EQ(::rename(site.c_str(), moved.c_str()), 0);
                        ASSERT_EQ(::symlink(mine.c_str(), site.c_str()), 0);
                    });
                    if (queued) {
                        RecordingSupplier supplier;
                        supplier.synchronization = std::string_view(how) == "synchronised";
                        supplier.jobs = {Job(p, "medium.bin", site / "page.bin")};
                        Run(supplier);
                        ASSERT_EQ(supplier.failed.size(), 1u);
                        EXPECT_NE(supplier.failed[0].first.find(said), std::string::npos) << supplier.failed[0].first;
                    } else {
                        auto c = Client(p);
                        EXPECT_FALSE(c->DownloadFileSafe(RemotePath(p, "medium.bin"), (site / "page.bin").string()));
                        EXPECT_TRUE(c->IsLocalError());
                        EXPECT_EQ(c->LastErrorText().rfind(said, 0), 0u) << c->LastErrorText();
                    }
                    foundation::SetTempFileStepHook(nullptr);
                    EXPECT_TRUE(swapped);
                    EXPECT_EQ(vorlan::test::ReadFileBytes(mine / "page.bin"), "mine's own");
                    EXPECT_EQ(FolderNames(mine), std::vector<std::string>{"page.bin"});
                    EXPECT_EQ(vorlan::test::ReadFileBytes(moved / "page.bin"), "old");
                    EXPECT_EQ(FolderNames(moved), std::vector<std::string>{"page.bin"});
                }
            }
        }
    }
}

// A download killed in the middle of a write of its bytes (here by the file size limit, which
// ends the process between a piece's bytes and whatever follows them), where the file system
// has no unnamed files: the part left behind is known as the program's, is never published
// by a folder upload, and the next download into the folder clears it once stale.
TEST_F(LocalDisk, ADownloadKilledMidWriteLeavesAPartThatIsNeverPublished) {
    const fs::path folder = env.Home() / "partial";
    fs::create_directories(folder);
    const fs::path target = folder / "page.bin";
    constexpr rlim_t kLimit = 300001;  // within a piece of every client
    for (const Peer p : {Peer::Ftps, Peer::Sftp, Peer::Dav}) {
        SCOPED_TRACE(Name(p));
        vorlan::test::WriteFileBytes(target, "old");
        const int status = DownloadKilledMidWrite(p, target, kLimit);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        const std::vector<fs::path> left = TempFilesIn(folder);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(fs::file_size(left.front()), kLimit);
        EXPECT_EQ(foundation::WhoseTempFile(left.front()), foundation::TempFileOwner::Program);
        EXPECT_TRUE(foundation::IsHeldBackTempFile(left.front()));

        TFtpRunningItem job = Job(Peer::Dav, "", folder);
        job.Kind = TransferJobKind::Upload;
        job.IsFolder = true;
        job.RemotePath = std::string("/published-") + Name(p);
        RecordingSupplier supplier;
        supplier.jobs = {job};
        Run(supplier);
        EXPECT_TRUE(supplier.failed.empty()) << (supplier.failed.empty() ? "" : supplier.failed[0].first);
        EXPECT_EQ(FolderNames(gDiskPeers->dav.root / job.RemotePath.substr(1)), std::vector<std::string>{"page.bin"});

        foundation::SetStaleTempAge(std::chrono::seconds(0));
        auto c = Client(p);
        const bool ok = c->DownloadFileSafe(RemotePath(p, "small.txt"), target.string());
        foundation::SetStaleTempAge(std::chrono::minutes(10));
        ASSERT_TRUE(ok) << c->LastErrorText();
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"page.bin"});
    }
}

// Where the file system has no unnamed temporary files, a safe download killed inside a write
// leaves a part the record knows; a user who later adds a line to it (once the write's promise
// has run out) has made it his: the next safe download into that folder keeps it, and it is
// no longer held back from publishing. Left as it was, it goes.
TEST_F(LocalDisk, ALeftOverTheUserWroteIntoAfterAKilledDownloadStays) {
    const fs::path folder = env.Home() / "appended";
    fs::create_directories(folder);
    const fs::path target = folder / "page.bin";
    constexpr rlim_t kLimit = 300001;  // within a piece of every client
    for (const Peer p : {Peer::Ftps, Peer::Sftp, Peer::Dav}) {
        for (const bool appended : {false, true}) {
            SCOPED_TRACE(std::string(Name(p)) + (appended ? ", a line added" : ", left as it was"));
            vorlan::test::WriteFileBytes(target, "old");
            const int status = DownloadKilledMidWrite(p, target, kLimit);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
            const std::vector<fs::path> left = TempFilesIn(folder);
            ASSERT_EQ(left.size(), 1u);
            std::string part = vorlan::test::ReadFileBytes(left.front());
            ASSERT_EQ(part.size(), kLimit);
            if (appended) {
                // A person's edit, well after the kill (a write promises a second ahead).
                std::this_thread::sleep_for(std::chrono::milliseconds(1200));
                const int fd = ::open(left.front().c_str(), O_WRONLY | O_APPEND);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(::write(fd, "my note\n", 8), 8);
                ::close(fd);
                part += "my note\n";
            }
            EXPECT_EQ(foundation::WhoseTempFile(left.front()),
                      appended ? foundation::TempFileOwner::User : foundation::TempFileOwner::Program);
            foundation::SetStaleTempAge(std::chrono::seconds(0));
            auto c = Client(p);
            const bool ok = c->DownloadFileSafe(RemotePath(p, "small.txt"), target.string());
            foundation::SetStaleTempAge(std::chrono::minutes(10));
            ASSERT_TRUE(ok) << c->LastErrorText();
            EXPECT_EQ(vorlan::test::ReadFileBytes(target), "the new small file");
            EXPECT_EQ(fs::exists(left.front()), appended);
            if (appended) {
                EXPECT_EQ(vorlan::test::ReadFileBytes(left.front()), part);
                EXPECT_FALSE(foundation::IsHeldBackTempFile(left.front()));
                fs::remove(left.front());
            }
            EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"page.bin"});
        }
    }
}

// A record folder that is a link is never written through nor has the folder it names made
// private: a safe download that needs the record does not start, and that folder stays as it was.
TEST_F(LocalDisk, ARecordFolderThatIsALinkStopsASafeDownloadAndIsLeftAlone) {
    const fs::path elsewhere = env.Home() / "elsewhere";
    fs::create_directories(elsewhere);
    ::chmod(elsewhere.c_str(), 0755);
    const fs::path records = foundation::OwnTempRecordFolder();
    std::error_code ec;
    fs::remove_all(records, ec);
    fs::create_directories(records.parent_path());
    ASSERT_EQ(::symlink(elsewhere.c_str(), records.c_str()), 0);
    const fs::path folder = env.Home() / "linked-record";
    fs::create_directories(folder);
    const fs::path target = folder / "page.bin";
    const AnsiString said = Txt("Nie można zapisać spisu plików tymczasowych programu, więc pobieranie nie zostało "
                                "rozpoczęte");
    for (const bool unnamed : {true, false}) {
        foundation::SetUnnamedTempFilesAllowed(unnamed);
        for (const Peer p : {Peer::Ftps, Peer::Sftp, Peer::Dav}) {
            SCOPED_TRACE(std::string(Name(p)) + (unnamed ? ", unnamed" : ", named"));
            vorlan::test::WriteFileBytes(target, "old");
            auto c = Client(p);
            EXPECT_FALSE(c->DownloadFileSafe(RemotePath(p, "medium.bin"), target.string()));
            EXPECT_TRUE(c->IsLocalError());
            EXPECT_EQ(c->LastErrorText().rfind(said, 0), 0u) << c->LastErrorText();
            EXPECT_EQ(vorlan::test::ReadFileBytes(target), "old");
            EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"page.bin"});
            EXPECT_EQ(fs::status(elsewhere).permissions() & fs::perms::all, fs::perms(0755));
            EXPECT_TRUE(FolderNames(elsewhere).empty());
        }
    }
    foundation::SetUnnamedTempFilesAllowed(true);
}
