// The WebDAV client against a real apache2 with mod_dav on 127.0.0.1: listings, locks
// with 423 and If tokens, MOVE without overwriting, DELETE, UNLOCK, redirect limits,
// resumed downloads and the texts of failures.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include "remote/dav_client.h"
#include "remote/transfer_queue.h"
#include "remote/remote_text.h"
#include "test_servers.h"

using namespace remote;
using namespace remote_test;
namespace fs = std::filesystem;

namespace {

// One server process serves the whole suite, so files put by one test remain visible to later ones
// unless they are deleted.
Apache* gApache = nullptr;

// Gives each test clients for the shared Apache, an owner that passes their notifications to a
// recorder, and paths for local files. A test usually prepares files on the server's disk or
// through a client, makes a request, and then checks the return value, LastErrorText() and the
// bytes on disk.
class DavClient : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gApache = new Apache;
        gApache->Start();
    }
    static void TearDownTestSuite() {
        gApache->Stop();
        delete gApache;
    }

    // Turns two of the notifications into short strings that tests can compare. ItemRenamed
    // receives the new name before the old one; the string puts the old one first.
    struct Recorder : TVorCacheChange {
        std::vector<std::string> events;
        void ListingFailed(int, const AnsiString&, const AnsiString& folder, const AnsiString&, int) override {
            events.push_back("failed " + folder);
        }
        void ItemRenamed(int, const AnsiString&, const AnsiString& n, const AnsiString& o, const AnsiString&,
                         int) override {
            events.push_back("renamed " + o + " " + n);
        }
    };

    // The password follows from the user name: "alice" has "alice secret". Clients made in one
    // test share the owner, and each call sets its observers to the fixture's recorder again.
    std::unique_ptr<TVorClientDav> MakeClient(const char* user = "alice") {
        auto c = std::make_unique<TVorClientDav>(owner);
        c->Host = "127.0.0.1";
        c->Port = gApache->port;
        c->Username = user;
        c->Password = std::string(user) + " secret";
        owner.observers = {&recorder};
        return c;
    }
    // These files sit directly in the system's temporary folder and are not removed by the
    // fixture, so a test that needs a name to be free must delete it first.
    fs::path Local(const std::string& name) { return fs::temp_directory_path() / name; }

    // Clients are built on this owner. Tests keep them in local variables, so they are destroyed
    // before it.
    DirectOwner owner;
    Recorder recorder;
};

} // namespace

TEST_F(DavClient, ListingEntriesAreRelativeToTheFolder) {
    gApache->Put("docs/a.html", "12345");
    gApache->Put("docs/sub/x.css", "x");
    gApache->Put("docs/my page.html", "m");
    auto c = MakeClient();
    auto list = c->ListFolder("/docs");
    ASSERT_TRUE(list) << c->LastErrorText();
    std::map<std::string, int> kinds;
    for (int i = 0; i < list->Count(); ++i) kinds[list->GetItem(i)->Name] = list->GetItem(i)->Kind;
    // Kind 1 is a file and 0 a folder. The listed folder itself does not appear, and the space in
    // "my page.html" comes back as a plain space.
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"a.html", 1}, {"my page.html", 1}, {"sub", 0}}));
    EXPECT_EQ(list->GetItem(list->IndexOfName("a.html"))->Size, 5);
    EXPECT_NE(list->GetItem(list->IndexOfName("a.html"))->Modified, 0);

    EXPECT_FALSE(c->ListFolder("/nothing"));
    // rfind(text, 0) == 0 tests that the message begins with this text; what follows it is left
    // open.
    EXPECT_EQ(c->LastErrorText().rfind(Txt("Zasób nie istnieje") + "\r\n\r\n" + Txt("Odpowiedź: ") + "404", 0), 0u)
        << c->LastErrorText();
    EXPECT_NE(c->LastErrorText().find(Txt("Serwer: ")), std::string::npos);
    EXPECT_FALSE(c->IsRetryableError());
    // The failure is announced once, and the folder gets a final slash: "/nothing" is reported as
    // "/nothing/".
    EXPECT_EQ(recorder.events, std::vector<std::string>{"failed /nothing/"});

    auto stranger = MakeClient();
    stranger->Password = "wrong";
    EXPECT_FALSE(stranger->ListFolder("/docs"));
    EXPECT_EQ(stranger->LastErrorText().rfind(Txt("Odmowa dostępu bez autoryzacji"), 0), 0u);
}

TEST_F(DavClient, AForeignLockRefusesWritesUntilItsTokenIsSent) {
    gApache->Put("locked/page.html", "old");
    auto owner1 = MakeClient("alice");
    auto other = MakeClient("bob");
    TDavLock lock;
    lock.Exclusive = true;
    // The "&" must be escaped in the XML of the lock request and come back unchanged when the lock
    // is read.
    lock.Author = "Alice & Co";
    lock.Email = "alice@example.com";
    lock.Timeout = 600;
    ASSERT_TRUE(owner1->Lock("/locked/page.html", lock)) << owner1->LastErrorText();
    std::unique_ptr<TVorLock> read;
    // Bob can read a lock he does not hold, with its token. The rest of the test uses the token
    // from this answer.
    ASSERT_TRUE(other->ReadLock("/locked/page.html", read)) << other->LastErrorText();
    ASSERT_TRUE(read);
    auto& dav = dynamic_cast<TDavLock&>(*read);
    EXPECT_EQ(dav.Author, "Alice & Co");
    EXPECT_EQ(dav.Email, "alice@example.com");
    EXPECT_TRUE(dav.Exclusive);
    EXPECT_FALSE(dav.LockToken.empty());

    WriteText(Local("new.html"), "new text");
    // The third argument carries the lock token. With it empty, the server answers 423 and the
    // file keeps its old text.
    EXPECT_FALSE(other->UploadFile("/locked/page.html", Local("new.html").string(), {}, false));
    EXPECT_EQ(other->LastErrorText().rfind(Txt("Zasób jest zablokowany") + "\r\n\r\n" + Txt("Odpowiedź: ") + "423", 0),
              0u)
        << other->LastErrorText();
    // The same request would fail again while the lock stands, so a 423 must not count as worth
    // retrying.
    EXPECT_FALSE(other->IsRetryableError());
    EXPECT_FALSE(other->DeleteFile("/locked/page.html", {}));
    EXPECT_NE(other->LastErrorText().find("423"), std::string::npos) << other->LastErrorText();

    // The same upload passes once the token goes with it. The lock remains afterwards and has to
    // be released separately.
    ASSERT_TRUE(owner1->UploadFile("/locked/page.html", Local("new.html").string(), dav.LockToken, false))
        << owner1->LastErrorText();
    EXPECT_EQ(ReadText(gApache->root / "locked/page.html"), "new text");
    EXPECT_FALSE(owner1->Unlock("/locked/page.html", {}));  // no token: nothing is sent
    ASSERT_TRUE(owner1->Unlock("/locked/page.html", dav.LockToken)) << owner1->LastErrorText();
    // A true result means that the server answered, not that a lock exists; without one, read
    // becomes empty. That also ends the life of the object dav refers to, so dav must not be used
    // from here on.
    ASSERT_TRUE(other->ReadLock("/locked/page.html", read));
    EXPECT_FALSE(read);
    ASSERT_TRUE(other->DeleteFile("/locked/page.html", {})) << other->LastErrorText();
    EXPECT_FALSE(fs::exists(gApache->root / "locked/page.html"));
}

TEST_F(DavClient, FoldersMovesNeverOverwriteAndDownloadsResume) {
    auto c = MakeClient();
    ASSERT_TRUE(c->MakeFolder("/work", {})) << c->LastErrorText();
    // FolderExists and FileExists report through exists; their return value tells only whether the
    // request itself worked.
    bool exists = false;
    ASSERT_TRUE(c->FolderExists("/work", exists));
    EXPECT_TRUE(exists);
    WriteRandomFile(Local("data.bin"), 200000, 5);
    ASSERT_TRUE(c->UploadFile("/work/a.bin", Local("data.bin").string(), {}, false)) << c->LastErrorText();
    WriteText(Local("b.bin"), "keep me");
    ASSERT_TRUE(c->UploadFile("/work/b.bin", Local("b.bin").string(), {}, false));

    // The last argument forbids overwriting. The refused move leaves both files in place: b.bin
    // keeps its text, and a.bin is moved successfully below.
    EXPECT_FALSE(c->Rename("/work/a.bin", "/work/b.bin", {}, false));
    EXPECT_EQ(ReadText(gApache->root / "work/b.bin"), "keep me");
    recorder.events.clear();
    // The target has a space, which must be escaped in the request while the observer still gets
    // the plain name.
    ASSERT_TRUE(c->Rename("/work/a.bin", "/work/c d.bin", {}, false)) << c->LastErrorText();
    EXPECT_EQ(recorder.events, std::vector<std::string>{"renamed /work/a.bin /work/c d.bin"});
    ASSERT_TRUE(c->FileExists("/work/c d.bin", exists));
    EXPECT_TRUE(exists);
    ASSERT_TRUE(c->FileExists("/work/a.bin", exists));
    EXPECT_FALSE(exists);

    // A local part is continued with a range request; a whole answer replaces it.
    const std::string full = ReadText(Local("data.bin"));
    // The first 1000 of 200000 bytes are already there. The hashes agree only if the other 199000
    // are joined on at exactly that point.
    WriteText(Local("part.bin"), full.substr(0, 1000));
    ASSERT_TRUE(c->DownloadFile("/work/c d.bin", Local("part.bin").string(), true)) << c->LastErrorText();
    EXPECT_EQ(FileSha256(Local("part.bin").string()), FileSha256(Local("data.bin").string()));
    // This text has 35 characters and "keep me" only 7, so a file that was not cut to length would
    // show leftovers.
    WriteText(Local("part.bin"), "garbage that is longer than nothing");
    ASSERT_TRUE(c->DownloadFile("/work/b.bin", Local("part.bin").string(), false));
    EXPECT_EQ(ReadText(Local("part.bin")), "keep me");

    // An empty file makes an empty local file, and empties one that was there.
    WriteText(Local("empty.bin"), "");
    ASSERT_TRUE(c->UploadFile("/work/empty.bin", Local("empty.bin").string(), {}, false)) << c->LastErrorText();
    // An earlier run may have left this file, and then its existence would prove nothing.
    fs::remove(Local("fresh-empty.bin"));
    ASSERT_TRUE(c->DownloadFile("/work/empty.bin", Local("fresh-empty.bin").string(), false)) << c->LastErrorText();
    EXPECT_TRUE(fs::exists(Local("fresh-empty.bin")));
    // part.bin still holds "keep me" from the download above, so it really has to be emptied.
    ASSERT_TRUE(c->DownloadFile("/work/empty.bin", Local("part.bin").string(), false)) << c->LastErrorText();
    EXPECT_EQ(fs::file_size(Local("part.bin")), 0u);

    EXPECT_FALSE(c->ChangeMode("/work/b.bin", "644"));
    EXPECT_EQ(c->LastErrorText(), Txt("Zmiana uprawnień nie jest obsługiwana na serwerach WebDAV!"));
    // The folder still holds b.bin, "c d.bin" and empty.bin; the call must remove them along with
    // it.
    ASSERT_TRUE(c->RemoveFolder("/work", true, {})) << c->LastErrorText();
    EXPECT_FALSE(fs::exists(gApache->root / "work"));
}

// A queue download of an empty file answered "overwrite" empties the local file.
TEST_F(DavClient, QueueOverwritesALocalFileWithAnEmptyOne) {
    gApache->Put("queue/empty.txt", "");
    // The local file needs some content, both to raise the overwrite question and to show that it
    // was emptied.
    WriteText(Local("queued-empty.txt"), "old local text");
    TFtpQueueItem item;
    item.IsDav = true;
    item.ServerName = "127.0.0.1";
    item.ServerPort = gApache->port;
    item.ServerUsername = "alice";
    item.ServerPassword = "alice secret";
    // Kind 1 brings the remote file down to LocalPath; kind 0, used in the next test, sends it up.
    item.TaskKind = 1;
    item.RemotePath = "/queue/empty.txt";
    item.LocalPath = Local("queued-empty.txt").string();
    TFtpQueue queue;
    std::vector<AnsiString> asked;
    // An error or a warning fails the test with its own text, which tells more than a wrong file
    // size at the end.
    queue.Ui.Error = [](const AnsiString&, const AnsiString& text) { ADD_FAILURE() << text; };
    queue.Ui.Warning = [](const AnsiString&, const AnsiString& text) { ADD_FAILURE() << text; };
    queue.Questions.Overwrite = [&](const AnsiString& message, const AnsiString&, const AnsiString&, bool, bool&) {
        asked.push_back(message);
        return 20;  // overwrite
    };
    queue.AddItem(item);
    // The run goes on while the loop below handles Qt events; results may be read once Running()
    // is false.
    queue.StartQueue();
    while (queue.Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(fs::file_size(Local("queued-empty.txt")), 0u);
}

// A folder sent up and fetched back through the queue: every request of the run goes over
// one connection (the server's log counts the requests each connection served), and every
// file arrives whole.
TEST_F(DavClient, AQueueRunKeepsOneConnectionAndEveryFileArrivesWhole) {
    const fs::path source = Local("dav-kept-src"), back = Local("dav-kept-back");
    // Leftovers of an interrupted run could hide a file that never arrived.
    for (const fs::path& p : {source, back}) fs::remove_all(p);
    fs::create_directories(source / "sub");
    constexpr int kFiles = 15;
    std::vector<std::string> names;
    for (int i = 0; i < kFiles; ++i) {
        // Every third file goes into "sub": 0, 3, 6, 9 and 12. Sizes grow by 5000 bytes, so page0
        // is empty and page14 has 70000 bytes.
        names.push_back((i % 3 == 0 ? "sub/" : "") + std::string("page") + std::to_string(i) + ".html");
        WriteRandomFile(source / names.back(), 5000 * i, 70 + i);
    }
    // Both tasks name the same remote folder: kind 0 fills it from source, kind 1 copies it into
    // back.
    auto task = [&](int kind) {
        TFtpQueueItem item;
        item.IsDav = true;
        item.ServerName = "127.0.0.1";
        item.ServerPort = gApache->port;
        item.ServerUsername = "alice";
        item.ServerPassword = "alice secret";
        item.TaskKind = kind;
        item.IsDirectory = true;
        item.RemotePath = "/kept";
        item.LocalPath = (kind == 0 ? source : back).string();
        return item;
    };
    auto requests = [] {
        std::vector<std::string> lines;
        std::ifstream in(gApache->folder / "access.log");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    TFtpQueue queue;
    queue.Ui.Error = [](const AnsiString&, const AnsiString& text) { ADD_FAILURE() << text; };
    queue.Ui.Warning = [](const AnsiString&, const AnsiString& text) { ADD_FAILURE() << text; };
    // The upload must be queued first, because the download reads what it has created.
    queue.AddItem(task(0));
    queue.AddItem(task(1));
    // The log already holds the requests of earlier tests; counting them now lets the check skip
    // them.
    const size_t before = requests().size();
    queue.StartQueue();
    while (queue.Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    EXPECT_EQ(queue.GetCount(), 0);
    const std::vector<std::string> all = requests();
    // min keeps the start inside the vector should the log have become shorter than before.
    const std::vector<std::string> run(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
    // Each of the 15 files needs at least one request up and one down, which makes 30.
    EXPECT_GE(run.size(), static_cast<size_t>(2 * kFiles));
    std::string connections;
    // A line starting with "0 " is the first request on its connection, so counting such lines
    // counts the connections opened.
    for (const std::string& line : run)
        if (line.rfind("0 ", 0) == 0) connections += line + "\n";
    EXPECT_EQ(std::count(connections.begin(), connections.end(), '\n'), 1) << connections;
    for (const std::string& name : names) {
        const std::string bytes = ReadText(source / name);
        // Comparing inside EXPECT_TRUE keeps up to 70000 random bytes out of the failure message,
        // which names the file instead.
        EXPECT_TRUE(ReadText(gApache->root / "kept" / name) == bytes) << name;
        EXPECT_TRUE(ReadText(back / name) == bytes) << name;
    }
    for (const fs::path& p : {source, back}) fs::remove_all(p);
}

TEST_F(DavClient, RedirectsAreFollowedAndEndlessOnesStopAfterFive) {
    gApache->Put("docs/r.html", "r");
    auto c = MakeClient();
    std::unique_ptr<TVorLock> lock;
    // The limit must hold for a lock query as well as for a download, so both are sent to the
    // looping address.
    EXPECT_FALSE(c->ReadLock("/loop", lock));
    EXPECT_EQ(c->LastErrorText(), Txt("Zbyt wiele przekierowań adresu"));
    EXPECT_FALSE(c->DownloadFile("/loop", Local("loop.bin").string(), false));
    EXPECT_EQ(c->LastErrorText(), Txt("Zbyt wiele przekierowań adresu"));
    // The file was put at docs/r.html, so its text can arrive from "/moved" only by following the
    // redirect.
    ASSERT_TRUE(c->DownloadFile("/moved/r.html", Local("r.html").string(), false)) << c->LastErrorText();
    EXPECT_EQ(ReadText(Local("r.html")), "r");
    bool dav = false;
    foundation::DateTime date = 0;
    ASSERT_TRUE(c->CheckDavOptions("/docs", dav, date)) << c->LastErrorText();
    EXPECT_TRUE(dav);
    EXPECT_GT(date, 0);
    int status = 0;
    // A 404 is a valid answer here: the call succeeds and hands the code back in status.
    ASSERT_TRUE(c->HeadRequest("/docs/none.html", status));
    EXPECT_EQ(status, 404);
}

TEST(DavTexts, MultiStatusListsFailedMembersButNotDependencies) {
    // The first member carries its own 423 and is reported. The folder's 424 says only that
    // something it depended on failed, so listing it would blame the wrong item.
    const auto failed = ParseMultiStatus(
        "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\">"
        "<D:response><D:href>/a/locked.html</D:href><D:status>HTTP/1.1 423 Locked</D:status></D:response>"
        "<D:response><D:href>/a/</D:href><D:propstat><D:status>HTTP/1.1 424 Failed Dependency</D:status>"
        "</D:propstat></D:response></D:multistatus>");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].Href, "/a/locked.html");
    EXPECT_EQ(failed[0].Status, 423);
    EXPECT_EQ(failed[0].Reason, "Locked");
    // A code without a text of its own still shows its number. The partial answer 206, which a
    // resumed download receives, counts as success.
    EXPECT_EQ(StatusCodeText(599), Txt("Nieznany kod błędu: 599"));
    EXPECT_EQ(StatusCodeText(206), Txt("Operacja zakończona sukcesem"));
}

// A folder of 100,000 entries: its multistatus answer (tens of megabytes, arriving in many
// pieces) is read whole.
TEST_F(DavClient, AHugeFolderIsListedWhole) {
    const fs::path folder = gApache->root / "huge";
    // The files are written straight to the server's disk, which avoids 100000 uploads.
    fs::create_directories(folder);
    for (int i = 0; i < 100000; ++i) {
        char name[64];
        // Six digits keep the names equally long, 38 characters each, which fits the buffer of 64.
        std::snprintf(name, sizeof name, "plik-o-dosc-dlugiej-nazwie-%06d.html", i);
        std::ofstream(folder / name).put('x');
    }
    auto c = MakeClient();
    auto list = c->ListFolder("/huge");
    // The listing is already in memory, so the files can go before the ASSERT, which would
    // otherwise leave them behind on failure.
    fs::remove_all(folder);
    ASSERT_TRUE(list) << c->LastErrorText();
    EXPECT_EQ(list->Count(), 100000);
    EXPECT_GE(list->IndexOfName("plik-o-dosc-dlugiej-nazwie-099999.html"), 0);
}
