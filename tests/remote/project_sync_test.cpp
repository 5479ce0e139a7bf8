// Project synchronisation against real servers on 127.0.0.1: vsftpd with a server clock three
// hours ahead, proftpd (MLSD), sshd (SFTP) and apache (WebDAV). A compare after a change
// gives exactly the uploads, deletions only when asked; a cut upload is retried to equal
// bytes; a download with removal leaves ignored, forbidden and excluded items alone.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <pwd.h>
#include <sstream>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "projects/project_store.h"
#include "remote/project_sync.h"
#include "remote/remote_text.h"
#include "remote/server_definitions.h"
#include "remote/remote_locks.h"
#include "test_servers.h"

using namespace remote;
using namespace remote_test;
namespace fs = std::filesystem;

namespace {

// The servers are started once for a test suite and shared by its tests, so each test connects to
// a folder name of its own and finds nothing there from another one.
Vsftpd* gAhead = nullptr;  // its clock reads three hours ahead
Proftpd* gMlsd = nullptr;
Sshd* gSshd = nullptr;
Apache* gDav = nullptr;

void SetMtime(const fs::path& p, std::chrono::seconds fromNow) {
    // A positive shift puts the date in the future, a negative one in the past.
    fs::last_write_time(p, fs::file_time_type::clock::now() + fromNow);
}

// Kills the sessions (children) of a forking server: their connections break mid-transfer.
void KillSessions(pid_t listener) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Process folders in /proc have names of digits alone; the rest are other system entries.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The second field of the stat line is the command name in parentheses, which may itself
        // hold blanks and parentheses. Fields can be counted reliably just after the last ")".
        const size_t close = line.rfind(')');
        // A process may end between the listing and the reading, which leaves an empty line.
        if (close == std::string::npos) continue;
        // Two characters are skipped, the ")" and the blank after it, so that the state and then
        // the parent's id come next.
        std::istringstream rest(line.substr(close + 2));
        char state;
        pid_t parent = 0;
        rest >> state >> parent;
        // The listener itself is spared, so that it can accept the connection of the retry.
        if (parent == listener) ::kill(std::stoi(name), SIGKILL);
    }
}

enum class Kind { VsftpdAhead, Proftpd, Sftp, Dav };

// The name serves both as the suffix of the test's name and as part of the folder name on the
// server.
struct ServerCase {
    Kind kind;
    const char* name;
};

// Starts the four servers, points a TProjectSync at one of them through Connect and drives it
// through Run. Errors, warnings and questions are collected in the fixture, so a test can check
// what the user would have seen.
class ProjectSyncTest : public vorlan::test::IsolatedTest {
protected:
    static void SetUpTestSuite() {
        // vsftpd writes listing times in its own zone: a zone three hours east of UTC.
        const char* oldTz = std::getenv("TZ");
        // The value is copied because the pointer from getenv may no longer be valid after setenv.
        const std::string saved = oldTz ? oldTz : "";
        ::setenv("TZ", "XYZ-3", 1);
        gAhead = new Vsftpd;
        // At 1500000 bytes a second the 3 MiB file of the cut upload needs about two seconds,
        // which leaves time to break it half way.
        gAhead->extraConfig = "use_localtime=YES\nanon_max_rate=1500000\n";
        gAhead->Start(false);
        // The server inherited the zone when it started, so the test process can go back to its
        // own before the other servers start. An unset TZ must be unset again, as an empty one
        // would mean UTC and not the system's zone.
        if (oldTz)
            ::setenv("TZ", saved.c_str(), 1);
        else
            ::unsetenv("TZ");
        gMlsd = new Proftpd;
        gMlsd->Start();
        gSshd = new Sshd;
        gSshd->Setup();
        gDav = new Apache;
        gDav->Start();
    }
    static void TearDownTestSuite() {
        gAhead->Stop();
        gMlsd->Stop();
        gSshd->process.Stop();
        // With an error code the removal does not throw, so the remaining servers are still
        // stopped and freed.
        std::error_code ec;
        fs::remove_all(gSshd->folder, ec);
        gDav->Stop();
        delete gAhead;
        delete gMlsd;
        delete gSshd;
        delete gDav;
    }

    // The runner keeps a pointer to a member of this fixture, so TearDown takes it back before the
    // fixture is destroyed.
    void SetUp() override { SetRunnerServerList(&servers); }
    void TearDown() override { SetRunnerServerList(nullptr); }

    // Points the synchronisation at a server; answers the folder on the server's disk.
    fs::path Connect(TProjectSync& s, Kind kind, const std::string& folder) {
        // Must equal def.Name below, as the SFTP login data is kept in the server definition under
        // that name.
        s.ServerName = "test";
        s.Hostname = "127.0.0.1";
        s.RemoteRoot = "/" + folder + "/";
        fs::path disk;
        switch (kind) {
        case Kind::VsftpdAhead:
            s.Port = gAhead->port;
            s.Username = "anonymous";
            s.Password = "guest@";
            s.RemoteRoot = "/pub/" + folder + "/";
            disk = gAhead->pub / folder;
            break;
        case Kind::Proftpd:
            s.Port = gMlsd->port;
            s.Username = "anonymous";
            s.Password = "guest@";
            s.RemoteRoot = "/pub/" + folder + "/";
            disk = gMlsd->pub / folder;
            break;
        case Kind::Sftp: {
            s.IsSftp = true;
            s.Port = gSshd->port;
            // The SFTP login uses the account that runs the tests.
            s.Username = getpwuid(getuid())->pw_name;
            disk = gSshd->folder / "files" / folder;
            // SFTP paths here are plain paths on the disk, so the remote root is the full path of
            // the folder and not one relative to a served root.
            s.RemoteRoot = disk.string() + "/";
            // The private key and its passphrase are given in this definition alone; the
            // synchronisation object gets no password for SFTP.
            TFtpServerSetting def;
            def.Name = "test";
            def.IsSftp = true;
            def.Hostname = s.Hostname;
            def.Port = s.Port;
            def.Username = s.Username;
            def.SftpAuthMode = 1;
            def.SftpPrivateKeyPath = (gSshd->folder / "userkey").string();
            def.SftpPrivateKeyPassphrase = "pass phrase";
            servers.Add(def);
            break;
        }
        case Kind::Dav:
            s.IsDav = true;
            s.Port = gDav->port;
            s.Username = "alice";
            s.Password = "alice secret";
            disk = gDav->root / folder;
            // Putting a file and removing it leaves the folder in place and empty, so the first
            // comparison finds no foreign file in it.
            gDav->Put(folder + "/.keep", "");
            fs::remove(disk / ".keep");
            break;
        }
        if (!s.IsDav) fs::create_directories(disk);
        // The FTP and WebDAV servers may write as another account than the one that made the
        // folder. The SFTP session runs as the test's own user and needs no wider rights.
        if (kind != Kind::Sftp) ::chmod(disk.c_str(), 0777);
        s.Servers = &servers;
        s.Ui.Error = [this](const AnsiString& text) { errors.push_back(text); };
        // Warnings go to the same list as errors, so a check that errors is empty covers both.
        s.Ui.Warning = [this](const AnsiString& text) { errors.push_back(text); };
        // Questions are recorded and answered with yes, so a run does not stop at a confirmation.
        s.Ui.Ask = [this](const AnsiString& text) {
            questions.push_back(text);
            return true;
        };
        s.Questions.HostKey = [](const AnsiString&, const AnsiString&) { return true; };
        // Here 1 means going on. The test of a declined lock replaces this with an answer of 0.
        s.Questions.Ask = [](const AnsiString&, const AnsiString&, int) { return 1; };
        // The run asks for the check mark through this callback, so a test can change Checked
        // between the comparison and the run. The lambda refers to s, which must outlive the run.
        s.OnIsItemChecked = [&s](int index, bool& checked) { checked = s.Items[static_cast<size_t>(index)].Checked; };
        // A short delay keeps the test with a retried upload quick.
        s.RetryDelayMs = 50;
        return disk;
    }

    void Run(TProjectSync& s) {
        s.RunItems();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The event loop has to be turned here for the run to make progress and finish. The
        // deadline turns a run that hangs into a failure instead of a test that does not end.
        while (s.Running() && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A failed ASSERT leaves Run but not the calling test, which goes on to its own checks.
        ASSERT_FALSE(s.Running());
        // Let the finished runner be freed.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // "action name" per item, names below the local root.
    static std::vector<std::string> Actions(const TProjectSync& s) {
        // The numbers as the tests use them: 5 sends a file, 1 makes a folder on the server and 3
        // deletes there; 6 fetches a file, 0 makes a local folder and 2 deletes locally. LocalRoot
        // is set without a closing slash, so the names left after cutting it begin with one.
        std::vector<std::string> out;
        for (const TProjectSyncItem& i : s.Items)
            out.push_back(std::to_string(i.Action) + " " + i.LocalPath.substr(s.LocalRoot.size()));
        return out;
    }

    TFtpServersList servers;
    std::vector<AnsiString> errors, questions;
};

class ProjectSyncServers : public ProjectSyncTest, public ::testing::WithParamInterface<ServerCase> {};

} // namespace

TEST_P(ProjectSyncServers, ChangedNewAndDeletedFilesGiveExactlyTheirActions) {
    const Kind kind = GetParam().kind;
    const fs::path site = env.Home() / "site";
    vorlan::test::WriteFileBytes(site / "a.html", "<p>a</p>");
    vorlan::test::WriteFileBytes(site / "same.html", "<p>same</p>");
    vorlan::test::WriteFileBytes(site / "gone.html", "<p>gone</p>");
    vorlan::test::WriteFileBytes(site / "sub/c.css", "c{}");
    // Left out because of its extension; the test sets no list of ignored extensions itself.
    vorlan::test::WriteFileBytes(site / "draft.tmp", "ignored");
    TProjectSync s;
    const fs::path disk = Connect(s, kind, std::string("sync-") + GetParam().name);
    s.LocalRoot = site.string();

    // The first comparison sends everything but the ignored file; the run sends it.
    ASSERT_TRUE(s.StartProjectSync()) << (errors.empty() ? "" : errors[0]);
    // The items are ordered by path, so the folder "/sub" comes before the file in it and exists
    // by the time that file is sent.
    EXPECT_EQ(Actions(s), (std::vector<std::string>{"5 /a.html", "5 /gone.html", "5 /same.html", "1 /sub",
                                                    "5 /sub/c.css"}));
    // The offset is in minutes: three hours ahead is 180. The comparison measures it by itself, as
    // nothing in the test tells it about the server's clock.
    if (kind == Kind::VsftpdAhead) EXPECT_EQ(s.ServerTimeOffset, 180);
    else EXPECT_EQ(s.ServerTimeOffset, 0);
    Run(s);
    // The message is streamed on failure alone, when the list has at least one element, so
    // errors[0] is not read from an empty list.
    ASSERT_TRUE(errors.empty()) << errors[0];
    for (const TProjectSyncItem& i : s.Items) EXPECT_TRUE(i.Done) << i.LocalPath << " " << i.StatusText;
    EXPECT_EQ(ReadText(disk / "sub/c.css"), "c{}");
    EXPECT_FALSE(fs::exists(disk / "draft.tmp"));

    // Nothing changed: nothing to do.
    ASSERT_TRUE(s.StartProjectSync());
    EXPECT_EQ(Actions(s), std::vector<std::string>{});

    // One changed, one new, one deleted file.
    vorlan::test::WriteFileBytes(site / "a.html", "<p>a, changed</p>");
    // The file was sent just a moment ago, so its natural date would hardly differ from the
    // server's. Ten minutes ahead makes the change clear.
    SetMtime(site / "a.html", std::chrono::minutes(10));
    vorlan::test::WriteFileBytes(site / "new.html", "<p>new</p>");
    fs::remove(site / "gone.html");
    ASSERT_TRUE(s.StartProjectSync());
    // This comparison is not followed by a run, so both uploads come up again in the next one. The
    // deleted file is passed over, because removal has not been allowed yet.
    EXPECT_EQ(Actions(s), (std::vector<std::string>{"5 /a.html", "5 /new.html"}));
    EXPECT_FALSE(fs::exists(disk / "vrlsncdtcl"));  // the clock probe is gone
    EXPECT_TRUE(fs::exists(disk / "gone.html"));

    // Deletions only when asked.
    s.AllowFileRemoval = true;
    ASSERT_TRUE(s.StartProjectSync());
    EXPECT_EQ(Actions(s), (std::vector<std::string>{"5 /a.html", "3 /gone.html", "5 /new.html"}));
    Run(s);
    ASSERT_TRUE(errors.empty()) << errors[0];
    EXPECT_FALSE(fs::exists(disk / "gone.html"));
    EXPECT_EQ(ReadText(disk / "a.html"), "<p>a, changed</p>");
    EXPECT_EQ(ReadText(disk / "new.html"), "<p>new</p>");
    // After the run both sides must agree again, including the file whose local date lay in the
    // future.
    ASSERT_TRUE(s.StartProjectSync());
    EXPECT_EQ(Actions(s), std::vector<std::string>{});
    EXPECT_TRUE(errors.empty());
}

// The lambda names the cases after their servers, so a failure shows which server it happened on.
INSTANTIATE_TEST_SUITE_P(Servers, ProjectSyncServers,
                         ::testing::Values(ServerCase{Kind::VsftpdAhead, "vsftpd"}, ServerCase{Kind::Proftpd, "proftpd"},
                                           ServerCase{Kind::Sftp, "sftp"}, ServerCase{Kind::Dav, "dav"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectSyncTest, AProbeFolderWithContentsIsNeverDeleted) {
    const fs::path site = env.Home() / "site";
    vorlan::test::WriteFileBytes(site / "a.html", "a");
    TProjectSync s;
    const fs::path disk = Connect(s, Kind::Proftpd, "probe");
    s.LocalRoot = site.string();
    // The comparison wants this name for its clock probe. Here it is taken by a folder with a
    // user's file in it, so the comparison must give up with one error and leave the file where it
    // is.
    vorlan::test::WriteFileBytes(disk / "vrlsncdtcl/users-file.txt", "mine");
    ::chmod((disk / "vrlsncdtcl").c_str(), 0777);
    EXPECT_FALSE(s.StartProjectSync());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(Txt("Próba usunięcia katalogu \"/pub/probe/vrlsncdtcl\" nie powiodła się!")),
              AnsiString::npos);
    EXPECT_EQ(ReadText(disk / "vrlsncdtcl/users-file.txt"), "mine");
}

TEST_F(ProjectSyncTest, ACutUploadIsRetriedAndTheServerHoldsTheLocalBytes) {
    // With safe transfers off the data goes straight to big.bin, so the cutter thread can watch
    // the file grow under its final name.
    foundation::WriteSettingBool("Main", "ServiceSync_SafeTransfers", false);
    const fs::path site = env.Home() / "site";
    fs::create_directories(site);
    WriteRandomFile(site / "big.bin", 3 << 20, 5);
    TProjectSync s;
    const fs::path disk = Connect(s, Kind::VsftpdAhead, "cut");
    s.LocalRoot = site.string();
    ASSERT_TRUE(s.StartProjectSync());
    ASSERT_EQ(Actions(s), std::vector<std::string>{"5 /big.bin"});
    // The sessions are killed once part of the file has arrived.
    std::atomic<bool> cut{false}, done{false};
    std::thread cutter([&] {
        std::error_code ec;
        while (!done && !cut) {
            // On an error file_size returns the largest possible number, which would pass the size
            // test. The error code is therefore looked at as well, after the call has set it.
            if (fs::file_size(disk / "big.bin", ec) > 200000 && !ec) {
                KillSessions(gAhead->process.Pid());
                cut = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    Run(s);
    // Must be set before the join, or the thread would loop forever when the upload ended without
    // being cut.
    done = true;
    cutter.join();
    // Without this check the test would also pass when the upload got through undisturbed and no
    // retry took place.
    EXPECT_TRUE(cut);
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_TRUE(s.Items[0].Done) << s.Items[0].StatusText;
    // Hashes are compared because equal sizes would not show a piece written twice or at the wrong
    // place.
    EXPECT_EQ(FileSha256((disk / "big.bin").string()), FileSha256((site / "big.bin").string()));
}

TEST_F(ProjectSyncTest, DownloadWithRemovalLeavesIgnoredForbiddenAndExcludedItemsAlone) {
    const fs::path site = env.Home() / "site";
    TProjectSync s;
    const fs::path disk = Connect(s, Kind::Proftpd, "download");
    // Two of the four server files lie in folders the synchronisation must stay out of, so the
    // rules are tested for fetching as well as for deleting.
    for (const char* f : {"page.html", "sub/x.css", "cache/remote.txt", "private/server.html"})
        vorlan::test::WriteFileBytes(disk / f, std::string("server ") + f);
    vorlan::test::WriteFileBytes(site / "old.html", "local only");
    vorlan::test::WriteFileBytes(site / "note.tmp", "ignored");
    vorlan::test::WriteFileBytes(site / "private/secret.html", "forbidden");
    vorlan::test::WriteFileBytes(site / "cache/keep.txt", "excluded");
    // The server has "page.html". On a file system that tells letter cases apart "Page.html" is a
    // different, local file, so it is deleted while "page.html" is fetched.
    vorlan::test::WriteFileBytes(site / "Page.html", "another name on this file system");
    projects::TProject project;
    project.RootDir = site.string() + "/";
    // Excluded folders are given as full local paths, while the forbidden item below is a name
    // relative to the root.
    project.ExcludedFolders = {(site / "cache").string()};
    s.Project = &project;
    s.LocalRoot = site.string();
    // Turns the direction round: the server is now the source, and files found only locally become
    // candidates for deletion.
    s.Direction = 1;
    s.AllowFileRemoval = true;
    s.ForbiddenItems = {"private/"};
    ASSERT_TRUE(s.StartProjectSync()) << (errors.empty() ? "" : errors[0]);
    // Nothing of cache, private or note.tmp may appear, neither as a deletion nor as a download.
    // Capital letters sort first, so "/Page.html" leads the list.
    EXPECT_EQ(Actions(s), (std::vector<std::string>{"2 /Page.html", "2 /old.html", "6 /page.html", "0 /sub",
                                                    "6 /sub/x.css"}));
    Run(s);
    ASSERT_TRUE(errors.empty()) << errors[0];
    EXPECT_EQ(ReadText(site / "page.html"), "server page.html");
    EXPECT_EQ(ReadText(site / "sub/x.css"), "server sub/x.css");
    EXPECT_EQ(ReadText(site / "note.tmp"), "ignored");
    EXPECT_EQ(ReadText(site / "private/secret.html"), "forbidden");
    EXPECT_FALSE(fs::exists(site / "private/server.html"));
    EXPECT_EQ(ReadText(site / "cache/keep.txt"), "excluded");
    EXPECT_FALSE(fs::exists(site / "cache/remote.txt"));
    // Deleted local items went to the trash.
    EXPECT_FALSE(fs::exists(site / "old.html"));
    // A deleted file can still be brought back: its contents are checked in the user's trash
    // folder and not merely its absence from the site.
    EXPECT_EQ(ReadText(env.DataHome() / "Trash/files/old.html"), "local only");
    EXPECT_EQ(ReadText(env.DataHome() / "Trash/files/Page.html"), "another name on this file system");
}

TEST_F(ProjectSyncTest, LowercaseSendsLowerNamesAndKeepsTheLocalPath) {
    const fs::path site = env.Home() / "site";
    vorlan::test::WriteFileBytes(site / "Index.HTML", "index");
    TProjectSync s;
    const fs::path disk = Connect(s, Kind::Proftpd, "lower");
    s.LocalRoot = site.string();
    // Lowering applies to the remote name. The local path has to keep its letters, as the file is
    // still opened by it on a file system that tells cases apart.
    s.LowercaseFiles = true;
    s.CaseSensitive = true;
    ASSERT_TRUE(s.StartProjectSync());
    ASSERT_EQ(s.Items.size(), 1u);
    EXPECT_EQ(s.Items[0].LocalPath, (site / "Index.HTML").string());
    EXPECT_EQ(s.Items[0].RemotePath, "/pub/lower/index.html");
    Run(s);
    EXPECT_EQ(ReadText(disk / "index.html"), "index");
    ASSERT_TRUE(s.StartProjectSync());
    // The second comparison must pair "Index.HTML" with "index.html" although CaseSensitive is on;
    // otherwise the file would be sent on every synchronisation.
    EXPECT_TRUE(s.Items.empty());
}

TEST(ProjectSyncDates, OffsetToleranceAndDateOnlyListings) {
    TProjectSync s;
    // The server's clock is taken to be 60 minutes ahead, so a remote time is compared after
    // taking off that hour.
    s.ServerTimeOffset = 60;
    s.AdditionalTimeSyncDifference = 2;
    // Dates are counted in days, with the time of day as the fraction, so a minute is 1/1440 and a
    // second 1/86400.
    const double minute = 1.0 / 1440;
    const double local = 46000 + 10.0 / 24 + 30 * minute + 17.0 / 86400;  // 10:30:17
    struct Case {
        double remote;
        bool dateOnly;
        int expected;
    } cases[] = {
        {local + 60 * minute, false, 0},        // the offset alone
        {local + 62 * minute, false, 0},        // within the tolerance of three minutes
        {local + 64 * minute, false, -1},       // the server copy is newer
        {local + 56 * minute, false, 1},        // the local copy is newer
        {46000 + 17.0 / 24, true, 0},           // the same day, whatever the hour
        {46000 - 1 + 17.0 / 24, true, 1},       // an older day
        {46000 + 39.0 / 86400, false, 1},       // a time with 39 seconds is a time
    };
    // With the offset of 60, a remote time of local + 62 minutes leaves a difference of two
    // minutes and counts as equal, while + 64 and + 56 leave four minutes either way and give -1
    // and 1. For a date-only time just the day counts: 17:00 against 10:30 on the same day is 0.
    for (const Case& c : cases) EXPECT_EQ(s.CompareDates(local, c.remote, c.dateOnly), c.expected) << c.remote;

    // A listing line with a year gives a date-only time, one with a clock time does not.
    TVorListItems list;
    // The second line has no year, so the reader needs a reference day, given here as 46000. The
    // first line has a year in place of the clock time, and that is what makes its time unfit for
    // comparing hours.
    list.LoadFromFtpListing("-rw-r--r-- 1 ftp ftp 10 Jan 05 2020 old.html\r\n"
                            "-rw-r--r-- 1 ftp ftp 10 Jan 05 10:39 new.html\r\n",
                            46000);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.GetItem(0)->DateOnly);
    EXPECT_FALSE(list.GetItem(1)->DateOnly);
}

TEST(ProjectSyncList, EditsWaitForTheRunAndSkippedItemsAreNotDone) {
    TProjectSync s;
    s.Items.resize(3);
    s.Items[0].LocalPath = "/a";
    // Moving an item down swaps it with the next one, so "/a" goes from index 0 to 1.
    EXPECT_TRUE(s.MoveItemDown(0));
    EXPECT_EQ(s.Items[1].LocalPath, "/a");
    // A skipped item keeps Done false and gets a status text, so it can be told from one that was
    // carried out.
    s.ItemSkipped(1);
    EXPECT_FALSE(s.Items[1].Done);
    EXPECT_EQ(s.Items[1].StatusText, "nie wykonano");
    s.ItemDone(2);
    EXPECT_TRUE(s.Items[2].Done);
    // A run that hands out nothing: every action done or unchecked.
    s.OnIsItemChecked = [](int index, bool& checked) { checked = index == 2; };
    std::unique_ptr<TFtpRunningItem> job;
    int id = -1;
    EXPECT_FALSE(s.GetNextItem(job, id));
    EXPECT_FALSE(s.HasPendingCheckedItems());
}

TEST(ProjectSyncReports, NamesAreEscapedAndTheOptionsListed) {
    TProjectSync s;
    s.ServerName = "moj";
    s.Hostname = "example.org";
    s.Port = 21;
    s.Username = "jan";
    s.Password = "tajne-haslo";
    s.LocalRoot = "/home/jan/site";
    s.RemoteRoot = "/www/";
    s.IgnoredExtList = "   ";
    s.ForceOverwrite0 = true;
    TProjectSyncItem item;
    item.Action = kSyncSend;
    // The name holds characters that are special in HTML and in an address, so that both kinds of
    // escaping show in the report.
    item.LocalPath = "/home/jan/site/<b>&co \"x\".html";
    item.LocalDate = 46000.5;
    item.LocalSize = 12;
    s.Items.push_back(item);
    const AnsiString html = s.BuildReportHtml("Jan <admin>", "/home/jan/site");
    // The link needs the full path with percent encoding, the visible text the path below the
    // local root with HTML entities. Mixing them up would break either the link or the page.
    EXPECT_NE(html.find("<TD><A HREF=\"file:///home/jan/site/%3Cb%3E%26co%20%22x%22.html\">"
                        "/&lt;b&gt;&amp;co &quot;x&quot;.html</A></TD>"),
              AnsiString::npos)
        << html;
    EXPECT_NE(html.find("Jan &lt;admin&gt;"), AnsiString::npos);
    // The host is followed directly by a comma, as the usual port 21 is not shown. The text report
    // further down has port 2121 and must name it.
    EXPECT_NE(html.find("moj (example.org, "), AnsiString::npos);
    // The password is set above for this check alone: it must not get into a report.
    EXPECT_EQ(html.find("tajne-haslo"), AnsiString::npos);
    EXPECT_EQ(html.find(Txt("gdy różnią się rozmiarami")), AnsiString::npos);  // option 0 wins over option 1
    EXPECT_NE(html.find(Txt("wygląda na tę samą,<BR>zmieniaj lokalną datę modyfikacji na zdalną podczas "
                            "synchronizacji</TD>")),
              AnsiString::npos);
    // With these three options off and an ignored list of mere blanks there is no extra setting to
    // show, so the report must say "(brak)" instead of leaving the place empty.
    s.ForceOverwrite0 = s.ForceOverwrite1 = s.ChangeLocalDateOnFileCopy = false;
    s.Port = 2121;
    const AnsiString text = s.BuildReportText("Jan", "/home/jan/site");
    EXPECT_NE(text.find(Txt("Dodatkowe ustawienia:     (brak)\r\nLiczba elementów:         1\r\n")), AnsiString::npos)
        << text;
    EXPECT_NE(text.find("example.org:2121, "), AnsiString::npos);
}

TEST_F(ProjectSyncTest, AnActionDeclinedAtItsLockIsReportedNotDone) {
    // The setting is phrased as a negative, so false turns the lock check on.
    foundation::WriteSettingBool("Main", "FTP_DoNotCheckForLock", false);
    const fs::path site = env.Home() / "site";
    TProjectSync s;
    const fs::path disk = Connect(s, Kind::Proftpd, "locked");
    vorlan::test::WriteFileBytes(disk / "page.html", "server");
    TFtpLock lock;
    // The lock names somebody other than the user of this test, so it counts as foreign.
    lock.Author = "Obcy";
    lock.Email = "obcy@example.org";
    // The lock lies beside the page under the page's full name plus ".lck", written in the same
    // form that TFtpLock itself reads.
    vorlan::test::WriteFileBytes(disk / "page.html.lck", lock.FileText());
    vorlan::test::WriteFileBytes(site / "page.html", "local, newer");
    SetMtime(site / "page.html", std::chrono::minutes(10));
    s.LocalRoot = site.string();
    ASSERT_TRUE(s.StartProjectSync());
    // Just the page is offered; the lock file beside it does not become an item.
    ASSERT_EQ(Actions(s), std::vector<std::string>{"5 /page.html"});
    EXPECT_FALSE(s.Items[0].Checked);  // locked on the server
    s.Items[0].Checked = true;          // the user checks it anyway
    s.Questions.Ask = [](const AnsiString&, const AnsiString&, int) { return 0; };  // then declines at the lock
    Run(s);
    EXPECT_FALSE(s.Items[0].Done);
    // This is the same text that ItemSkipped sets. Declining is the user's choice, so the item
    // must be neither marked as done nor sent: the server still has its own bytes below.
    EXPECT_EQ(s.Items[0].StatusText, "nie wykonano");
    EXPECT_EQ(ReadText(disk / "page.html"), "server");
}

// What a killed safe download or save left beside a page is the program's own file: never
// sent, whatever the ignored extensions are; nor one of that shape the record cannot speak for
// (left before it existed). A file the record knew that the user wrote since is sent.
TEST_F(ProjectSyncTest, LeftOverTemporaryFilesAreNeverPublished) {
    const fs::path site = env.Home() / "site";
    vorlan::test::WriteFileBytes(site / "a.html", "a");
    fs::path ours, users;
    std::string key;
    // This creates an empty file under a temporary name beside the page and notes it as the
    // program's own. It also returns an open descriptor, which the test has to close.
    const int fd = foundation::CreateOwnTempFile(site / "a.html", 0600, ours, key);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const int fd2 = foundation::CreateOwnTempFile(site / "b.html", 0600, users, key);
    ASSERT_GE(fd2, 0);
    ::close(fd2);
    // The file was created and recorded like the first one, but its contents have changed since.
    // It no longer matches the record and counts as the user's, so it is the one temporary name
    // that must be sent.
    vorlan::test::WriteFileBytes(users, "the user's notes");
    vorlan::test::WriteFileBytes(site / ".~notes.txt.0123abcd.tmp", "half a download from before the record");
    // This name and the one above have the shape of the program's temporary files but no entry in
    // the record. The shape alone is enough to hold them back.
    vorlan::test::WriteFileBytes(site / "vxsafupl1_101010101.tmp", "half an upload");
    TProjectSync s;
    Connect(s, Kind::Proftpd, "leftovers");
    s.LocalRoot = site.string();
    // The list is emptied so that the ".tmp" extension cannot be the reason why the files are left
    // out.
    s.IgnoredExtList = "";
    ASSERT_TRUE(s.StartProjectSync()) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(Actions(s), (std::vector<std::string>{"5 /" + users.filename().string(), "5 /a.html"}));
}

namespace {

// Reports each action done after `beforeDone` ran: right after the transfer put the file in
// place, before the synchronisation hears of it.
class SyncWithHook : public TProjectSync {
public:
    std::function<void()> beforeDone;
    void ItemDone(int id) override {
        // The hook has to run before the base method, as any work on the finished item that the
        // base does would otherwise be over before the folder is swapped.
        if (beforeDone) beforeDone();
        TProjectSync::ItemDone(id);
    }
};

std::int64_t MtimeSeconds(const fs::path& p) {
    struct stat st {};
    // A missing file gives -1. The call follows links, so a path through the swapped folder would
    // show the date of the file it leads to.
    return ::stat(p.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_mtim.tv_sec) : -1;
}

} // namespace

// A file sent or fetched gets its new date through the file the transfer used, never by its
// path: the site's folder (in a folder anyone may write to) swapped for a link to another
// user's folder right after the transfer leaves that user's file of the same name as it was,
// bytes and date, while the file sent or fetched still gets its date.
TEST_F(ProjectSyncTest, ADateGoesToTheTransferredFileNotToAFolderSwappedInAfterIt) {
    const struct {
        Kind kind;
        const char* name;
        bool download;
    } cases[] = {{Kind::Sftp, "sftp", true},      {Kind::Sftp, "sftp", false},
                 {Kind::VsftpdAhead, "ftp", true}, {Kind::VsftpdAhead, "ftp", false},
                 {Kind::Dav, "dav", true},         {Kind::Dav, "dav", false}};
    // The number gives each case its own local and server folders, so one case does not find the
    // swapped link of another.
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.download ? " download" : " send"));
        const fs::path shared = env.Home() / ("shared" + std::to_string(run));
        const fs::path site = shared / "site", moved = shared / "site.moved", mine = env.Home() / ("mine" + std::to_string(run));
        vorlan::test::WriteFileBytes(site / "page.bin", "the site's old page\r\n");
        vorlan::test::WriteFileBytes(mine / "page.bin", "another user's page\n");
        ::chmod(shared.c_str(), 0777);
        const auto y2001 = std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::sys_days(std::chrono::year(2001) / 1 / 1)));
        // The old, fixed date makes any later touch of the file visible, even in whole seconds.
        fs::last_write_time(mine / "page.bin", y2001);
        const std::int64_t mineDate = MtimeSeconds(mine / "page.bin");
        SyncWithHook s;
        // The number is raised here, after the local folder names were built from it, so one case
        // uses the same number for shared, mine and swap.
        const fs::path disk = Connect(s, c.kind, "swap" + std::to_string(run++));
        s.LocalRoot = site.string();
        if (c.download) {
            s.Direction = 1;
            if (c.kind == Kind::Dav) gDav->Put(disk.filename().string() + "/page.bin", "the server's page\n");
            else vorlan::test::WriteFileBytes(disk / "page.bin", "the server's page\n");
            // The site's copy is made three days old, so the server's file is clearly newer and is
            // fetched.
            SetMtime(site / "page.bin", -std::chrono::hours(24 * 3));
        } else {
            // The date in the future differs from any date the sent file can get from the
            // transfer, so the last check can tell that it was changed.
            SetMtime(site / "page.bin", std::chrono::minutes(10));
        }
        const std::int64_t before = MtimeSeconds(site / "page.bin");
        ASSERT_TRUE(s.StartProjectSync()) << (errors.empty() ? "" : errors[0]);
        ASSERT_EQ(Actions(s), std::vector<std::string>{(c.download ? "6" : "5") + std::string(" /page.bin")});
        // From here on the path of the site leads into the other user's folder, while the
        // transferred file lies in the moved one. Setting a date through the old path would hit
        // the wrong page.bin.
        s.beforeDone = [&] {
            fs::rename(site, moved);
            fs::create_directory_symlink(mine, site);
        };
        Run(s);
        ASSERT_TRUE(errors.empty()) << errors[0];
        EXPECT_TRUE(s.Items[0].Done) << s.Items[0].StatusText;
        EXPECT_EQ(vorlan::test::ReadFileBytes(mine / "page.bin"), "another user's page\n");
        // The date is checked besides the bytes, as setting a date leaves the contents untouched
        // and would otherwise go unnoticed.
        EXPECT_EQ(MtimeSeconds(mine / "page.bin"), mineDate);
        EXPECT_EQ(vorlan::test::ReadFileBytes(moved / "page.bin"),
                  c.download ? "the server's page\n" : "the site's old page\r\n");
        // The transferred file itself must have received its new date although its path has
        // changed. Simply giving up on the date after the swap would fail here.
        EXPECT_NE(MtimeSeconds(moved / "page.bin"), before);
    }
}
