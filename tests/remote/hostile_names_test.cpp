// Names that hostile servers give in folder listings: a folder download writes only below
// its target, whatever the server answers.
#include <chrono>
#include <filesystem>
#include <thread>

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "fake_peers.h"
#include "remote/dav_client.h"
#include "remote/job_runner.h"
#include "remote/remote_text.h"
#include "remote/remote_listing.h"

using namespace remote;
namespace fs = std::filesystem;

namespace {

// Runs its jobs in order, the sub-jobs of a folder after the others.
class QueueSupplier : public TFtpRunningItemSupplier {
public:
    std::vector<TFtpRunningItem> jobs;
    std::vector<int> done;
    std::vector<AnsiString> failed;
    bool IsSynchronization() override { return false; }
    bool GetNextItem(std::unique_ptr<TFtpRunningItem>& job, int& id) override {
        if (next_ >= jobs.size()) return false;
        id = static_cast<int>(next_);
        job = std::make_unique<TFtpRunningItem>(jobs[next_++]);
        return true;
    }
    void ItemDone(int id) override { done.push_back(id); }
    void ItemFailed(int, const AnsiString& message, const AnsiString& description) override {
        failed.push_back(message);
        descriptions.push_back(description);
    }
    std::vector<AnsiString> descriptions;
    void ItemSkipped(int) override {}
    void InsertSubItems(int, const std::vector<TFtpRunningItem>& items) override {
        jobs.insert(jobs.end(), items.begin(), items.end());
    }
    void SetProgress(const AnsiString&, int) override {}

private:
    size_t next_ = 0;
};

void RunQueue(QueueSupplier& supplier, std::string* log = nullptr) {
    TFtpRunning runner(supplier, "Kolejka", "test");
    if (log) runner.OnLogLine = [log](const AnsiString& line, const AnsiString&) { *log += line + "\n"; };
    runner.Questions.Ask = [](const AnsiString& caption, const AnsiString& text, int) {
        ADD_FAILURE() << "unexpected question: " << caption << ": " << text;
        return 0;
    };
    runner.Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!runner.Finished() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(runner.Finished());
}

TFtpRunningItem FolderDownload(int port, bool dav, const fs::path& target) {
    TFtpRunningItem job;
    job.Kind = TransferJobKind::Download;
    job.IsFolder = true;
    job.IsDav = dav;
    job.Host = "127.0.0.1";
    job.Port = port;
    job.User = "anonymous";
    job.Password = "x@example.com";
    job.RemotePath = "/d";
    job.LocalPath = target.string();
    return job;
}

// Every file below `root` whose name starts with "escape".
std::vector<fs::path> EscapedFiles(const fs::path& root) {
    std::vector<fs::path> found;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().filename().string().rfind("escape", 0) == 0) found.push_back(e.path());
    return found;
}

class HostileNames : public vorlan::test::IsolatedTest {};

} // namespace

TEST(RemoteNames, OnlyOneRealPathComponentIsASafeName) {
    for (const char* good : {"a.txt", "..a", "a..", "...", ".hidden", "z b", "ąę"}) EXPECT_TRUE(IsSafeRemoteName(good)) << good;
    for (const char* bad : {"", ".", "..", "../x", "../../x", "a/b", "/abs", "..\\x", "a\\b", "line\nbreak", "cr\rname",
                            "end\n", "\r"})
        EXPECT_FALSE(IsSafeRemoteName(bad)) << bad;
    EXPECT_FALSE(IsSafeRemoteName(std::string_view("a\0b", 3)));
}

TEST(RemoteNames, FtpListingsLeaveOutNamesThatLeaveTheFolder) {
    TVorListItems list;
    list.LoadFromFtpListing("-rw-r--r--   1 u  g   5 Jan  1  2024 ok.txt\r\n"
                            "-rw-r--r--   1 u  g   5 Jan  1  2024 ../x\r\n"
                            "-rw-r--r--   1 u  g   5 Jan  1  2024 ../../x\r\n"
                            "-rw-r--r--   1 u  g   5 Jan  1  2024 sub/../../x\r\n"
                            "drwxr-xr-x   1 u  g   0 Jan  1  2024 ..\r\n"
                            "drwxr-xr-x   1 u  g   0 Jan  1  2024 sub\r\n");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0)->Name, "ok.txt");
    EXPECT_EQ(list.GetItem(1)->Name, "sub");
}

TEST_F(HostileNames, AnFtpFolderDownloadWritesOnlyBelowItsTarget) {
    remote_test::FakeFtp server;
    server.listing = "-rw-r--r--   1 u  g   2 Jan  1  2024 ok.txt\r\n"
                     "-rw-r--r--   1 u  g   7 Jan  1  2024 ../escape-ftp.txt\r\n"
                     "-rw-r--r--   1 u  g   7 Jan  1  2024 ../../escape-ftp2.txt\r\n";
    server.files = {{"/d/ok.txt", "ok"},
                    {"/d/../escape-ftp.txt", "escaped"},
                    {"/d/../../escape-ftp2.txt", "escaped"}};
    const fs::path target = env.Home() / "site/dl";
    QueueSupplier supplier;
    supplier.jobs = {FolderDownload(server.Port(), false, target)};
    RunQueue(supplier);

    EXPECT_TRUE(supplier.failed.empty()) << (supplier.failed.empty() ? "" : supplier.failed[0]);
    EXPECT_EQ(vorlan::test::ReadFileBytes(target / "ok.txt"), "ok");
    EXPECT_EQ(EscapedFiles(env.Root()), std::vector<fs::path>{});
    EXPECT_EQ(server.Retrieved(), std::vector<std::string>{"/d/ok.txt"});
}

TEST_F(HostileNames, AWebDavFolderDownloadWritesOnlyBelowItsTarget) {
    remote_test::FakeDav server;
    server.hrefs = {"/d/ok.txt", "/d/../escape-dav.txt", "/d/%2e%2e/escape-dav2.txt",
                    "/d/sub%2f..%2f..%2fescape-dav3.txt", "/d/..%5c..%5cescape-dav4.txt",
                    "http://127.0.0.1/d/%2E%2E/escape-dav5.txt"};
    const fs::path target = env.Home() / "site/dl";
    QueueSupplier supplier;
    supplier.jobs = {FolderDownload(server.Port(), true, target)};
    RunQueue(supplier);

    EXPECT_TRUE(supplier.failed.empty()) << (supplier.failed.empty() ? "" : supplier.failed[0]);
    EXPECT_EQ(vorlan::test::ReadFileBytes(target / "ok.txt"), server.body);
    EXPECT_EQ(EscapedFiles(env.Root()), std::vector<fs::path>{});
    EXPECT_EQ(supplier.jobs.size(), 2u);  // the folder and its one real file
}

// Names with line breaks would become local file names holding them; every name left out is
// counted in the log with the reason.
TEST_F(HostileNames, NamesWithLineBreaksAreLeftOutAndTheLogSaysHowMany) {
    remote_test::FakeDav dav;
    dav.hrefs = {"/d/ok.txt", "/d/line%0Abreak.txt", "/d/cr%0Dname.txt", "/d/../escape-dav.txt"};
    remote_test::FakeFtp ftp;
    ftp.listing = "-rw-r--r--   1 u  g   2 Jan  1  2024 ok.txt\r\n"
                  "-rw-r--r--   1 u  g   2 Jan  1  2024 cr\rname.txt\r\n"
                  "-rw-r--r--   1 u  g   7 Jan  1  2024 ../escape-ftp.txt\r\n";
    ftp.files = {{"/d/ok.txt", "ok"}, {"/d/cr\rname.txt", "cr"}};
    for (const bool isDav : {false, true}) {
        SCOPED_TRACE(isDav ? "WebDAV" : "FTP");
        const fs::path target = env.Home() / (isDav ? "dav" : "ftp");
        QueueSupplier supplier;
        supplier.jobs = {FolderDownload(isDav ? dav.Port() : ftp.Port(), isDav, target)};
        std::string log;
        RunQueue(supplier, &log);
        EXPECT_TRUE(supplier.failed.empty()) << (supplier.failed.empty() ? "" : supplier.failed[0]);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(target)) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"ok.txt"});
        const std::string counted = FormatOne(Txt("Pominięto pozycje o nazwach, których nie można bezpiecznie użyć "
                                                  "jako nazw plików lokalnych (nazwa pusta, \".\", \"..\" lub ze "
                                                  "znakiem \"/\", \"\\\", NUL albo końcem wiersza): %d"),
                                              isDav ? "3" : "2");
        EXPECT_NE(log.find(counted), std::string::npos) << log;
    }
}

// A 207 answer that cannot be read whole is no listing: neither the client nor a queued
// folder download may take it for a short or empty folder.
TEST_F(HostileNames, AnUnreadableWebDavListingFailsAndSoDoesTheFolderDownload) {
    remote_test::FakeDav server;
    server.hrefs = {"/d/one.txt", "/d/two.txt", "/d/three.txt"};
    const struct {
        const char* what;
        std::function<std::string(const std::string&)> mangle;
    } cases[] = {
        {"cut after the first file", [](const std::string& full) { return full.substr(0, full.find("</D:response>", full.find("one.txt")) + 13); }},
        {"cut inside a tag", [](const std::string& full) { return full.substr(0, full.find("two.txt") + 3); }},
        {"an HTML page", [](const std::string&) { return std::string("<html><head><title>Maintenance</title></head><body><p>Back soon<br></body></html>"); }},
        {"well-formed, but no multistatus", [](const std::string&) { return std::string("<?xml version=\"1.0\"?><error xmlns=\"DAV:\"><response/></error>"); }},
        {"an empty body", [](const std::string&) { return std::string(); }},
        {"blanks only", [](const std::string&) { return std::string("\r\n  \n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.mangleListing = c.mangle;
        DirectOwner owner;
        TVorClientDav client(owner);
        client.Host = "127.0.0.1";
        client.Port = server.Port();
        EXPECT_EQ(client.ListFolder("/d"), nullptr);
        EXPECT_FALSE(client.LastErrorText().empty());

        const fs::path target = env.Home() / "dl" / c.what;
        QueueSupplier supplier;
        supplier.jobs = {FolderDownload(server.Port(), true, target)};
        RunQueue(supplier);
        EXPECT_EQ(supplier.failed.size(), 1u);
        EXPECT_EQ(supplier.jobs.size(), 1u);  // no file of the folder was queued
    }
    // The whole answer still lists the three.
    server.mangleListing = nullptr;
    DirectOwner owner;
    TVorClientDav client(owner);
    client.Host = "127.0.0.1";
    client.Port = server.Port();
    const std::unique_ptr<TVorListItems> list = client.ListFolder("/d");
    ASSERT_NE(list, nullptr) << client.LastErrorText();
    EXPECT_EQ(list->Count(), 3);
}

// A listing the parser cannot read is said in the interface's words, the parser's own
// (English) words only as the detail after them; the queue's question names the folder,
// also when its path ends in "/".
TEST_F(HostileNames, AnUnreadableWebDavListingIsSaidInTheInterfacesWords) {
    remote_test::FakeDav server;
    server.hrefs = {"/d/one.txt", "/d/two.txt"};
    const struct {
        const char* what;
        std::function<std::string(const std::string&)> mangle;
        const char* reason;
        const char* words;
    } cases[] = {
        {"a page after the listing", [](const std::string& full) { return full + "<p>Internal error</p>"; },
         "Za końcem dokumentu jest dodatkowa treść", "Extra content at the end of the document"},
        {"cut after the first file",
         [](const std::string& full) { return full.substr(0, full.find("</D:response>", full.find("one.txt")) + 13); },
         "Odpowiedź urywa się przed końcem dokumentu", "Extra content at the end of the document"},
        {"a closing tag misspelt",
         [](const std::string& full) {
             std::string out = full;
             return out.replace(out.find("</D:href>"), 9, "</D:hre>");
         },
         "Znacznik zamykający nie pasuje do otwierającego", "Opening and ending tag mismatch"},
    };
    const AnsiString label = Txt("Komunikat parsera XML:");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.mangleListing = c.mangle;
        DirectOwner owner;
        TVorClientDav client(owner);
        client.Host = "127.0.0.1";
        client.Port = server.Port();
        EXPECT_EQ(client.ListFolder("/d/"), nullptr);
        const AnsiString error = client.LastErrorText();
        EXPECT_EQ(error.rfind(Txt("Odpowiedź serwera z listą zawartości folderu jest niekompletna lub nie jest "
                                  "poprawnym dokumentem XML.\r\n") + Txt(c.reason) + " (" + Txt("w wierszu") + " ", 0),
                  0u)
            << error;
        const size_t detail = error.find("\r\n" + label + " ");
        ASSERT_NE(detail, std::string::npos) << error;
        EXPECT_EQ(error.find(c.words), detail + 2 + label.size() + 1) << error;  // the parser's words come last

        for (const char* path : {"/d/", "/d"}) {
            SCOPED_TRACE(path);
            TFtpRunningItem job = FolderDownload(server.Port(), true, env.Home() / "dl" / c.what);
            job.RemotePath = path;
            QueueSupplier supplier;
            supplier.jobs = {job};
            RunQueue(supplier);
            ASSERT_EQ(supplier.failed.size(), 1u);
            EXPECT_EQ(supplier.descriptions[0], Txt("Próba pobrania folderu \"d\" nie powiodła się."));
            EXPECT_NE(supplier.failed[0].find(Txt(c.reason)), std::string::npos) << supplier.failed[0];
        }
    }
}
