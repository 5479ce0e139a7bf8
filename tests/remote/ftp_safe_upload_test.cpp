// Safe uploads against real servers that do not simply rename over a file: one that refuses
// every rename (the live page must stay), one that will not rename onto an existing file
// (the live page steps aside and the new one takes its place), a document saved safely to
// the first, and the temporary files that killed uploads left behind.
#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "documents/documents_fixture.h"
#include "foundation/settings_store.h"
#include "remote/document_transfer.h"
#include "remote/ftp_client.h"
#include "remote/remote_text.h"
#include "test_servers.h"

using namespace remote;
using namespace remote_test;
namespace fs = std::filesystem;

namespace {

Vsftpd* gNoRename = nullptr;    // vsftpd refusing RNFR
Vsftpd* gSafeUploadPlain = nullptr;       // vsftpd as usual
Proftpd* gNoOverwrite = nullptr;  // proftpd that renames, but never onto an existing file

class SafeUpload : public documents::test::DocumentsTest {
protected:
    static void SetUpTestSuite() {
        gNoRename = new Vsftpd;
        gNoRename->extraConfig = "cmds_denied=RNFR\n";
        gNoRename->Start(false);
        gSafeUploadPlain = new Vsftpd;
        gSafeUploadPlain->Start(false);
        gNoOverwrite = new Proftpd;
        gNoOverwrite->extraConfig = "AllowOverwrite off\n";
        gNoOverwrite->Start();
    }
    static void TearDownTestSuite() {
        for (Vsftpd* server : {gNoRename, gSafeUploadPlain}) {
            server->Stop();
            delete server;
        }
        gNoOverwrite->Stop();
        delete gNoOverwrite;
    }

    std::unique_ptr<TVorClientFtp> MakeClient(int port) {
        auto c = std::make_unique<TVorClientFtp>(owner);
        c->Host = "127.0.0.1";
        c->Port = port;
        c->Username = "anonymous";
        c->OnLog = [this](const AnsiString& line) { log += line + "\n"; };
        return c;
    }
    // A file on the server that the anonymous account may replace.
    static void Put(const fs::path& path, const std::string& text) {
        WriteText(path, text);
        fs::permissions(path, fs::perms(0666));
    }
    static std::vector<std::string> Names(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path Local(const std::string& name) { return dir / name; }

    DirectOwner owner;
    std::string log;
};

} // namespace

TEST_F(SafeUpload, AServerThatRefusesRenamesKeepsTheLivePageAndTheErrorNamesTheTemporaryFile) {
    Put(gNoRename->pub / "page.html", "live page");
    Write("page.html", "new page");
    auto c = MakeClient(gNoRename->port);
    EXPECT_FALSE(c->UploadFileSafe("/pub/page.html", Local("page.html").string(), {}));
    EXPECT_EQ(ReadText(gNoRename->pub / "page.html"), "live page");
    EXPECT_EQ(log.find("> DELE /pub/page.html"), std::string::npos) << log;
    // The new content waits on the server under the name the error gives.
    std::smatch m;
    const std::string error = c->LastErrorText();
    ASSERT_TRUE(std::regex_search(error, m, std::regex(Txt("Plik tymczasowy: ") + "/pub/(vxsafupl[0-9]+_[0-9]{9}\\.tmp)")))
        << error;
    EXPECT_EQ(error.rfind("550", 0), 0u) << error;  // the server's refusal comes first
    EXPECT_EQ(ReadText(gNoRename->pub / m[1].str()), "new page");
    fs::remove(gNoRename->pub / m[1].str());
}

TEST_F(SafeUpload, ASafelySavedDocumentKeepsThePageWhenTheServerRefusesRenames) {
    Put(gNoRename->pub / "doc.html", "live document");
    Write("copy.html", "edited document");
    foundation::WriteSettingBool("Main", "FTP_Document_Save_Safe", true);
    TRemoteDocumentTransfer engine(nullptr, nullptr, {});
    AnsiString permissions = "644";
    EXPECT_FALSE(engine.UploadDocument(Path("copy.html"), "ftp://anonymous:gosc@127.0.0.1:" +
                                                             std::to_string(gNoRename->port) + "/pub/doc.html",
                                       permissions, 0));
    EXPECT_EQ(ReadText(gNoRename->pub / "doc.html"), "live document");
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find(Txt("Plik tymczasowy: ") + "/pub/sec.doc.html"), std::string::npos)
        << messages.back();
    EXPECT_EQ(ReadText(gNoRename->pub / "sec.doc.html"), "edited document");
    fs::remove(gNoRename->pub / "sec.doc.html");
}

TEST_F(SafeUpload, AServerThatWillNotRenameOntoAFileGetsTheNewPageInPlace) {
    fs::create_directories(gNoOverwrite->pub / "site");
    fs::permissions(gNoOverwrite->pub / "site", fs::perms(0777));
    Put(gNoOverwrite->pub / "site/page.html", "live page");
    Write("page.html", "new page");
    auto c = MakeClient(gNoOverwrite->port);
    ASSERT_TRUE(c->UploadFileSafe("/pub/site/page.html", Local("page.html").string(), {})) << c->LastErrorText()
                                                                                            << log;
    EXPECT_EQ(ReadText(gNoOverwrite->pub / "site/page.html"), "new page");
    // The refused rename onto the live page was really tried first.
    EXPECT_NE(log.find("> RNTO page.html\n< 550"), std::string::npos) << log;
    EXPECT_EQ(Names(gNoOverwrite->pub / "site"), std::vector<std::string>{"page.html"});
}

TEST_F(SafeUpload, StaleTemporaryFilesOfOurOwnPatternAreRemovedAtTheNextUploadToTheFolder) {
    const fs::path site = gSafeUploadPlain->pub / "stale";
    fs::create_directories(site);
    fs::permissions(site, fs::perms(0777));
    const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const std::vector<std::string> old = {"vxsafupl140234567890_101112123.tmp", "vxsafupl1_235959999.tmp"};
    const std::vector<std::string> kept = {
        "vxsafupl1_10111212.tmp",       // eight digits of time
        "vxsafupl_101112123.tmp",       // no owner number
        "xvxsafupl1_101112123.tmp",     // another prefix
        "vxsafupl1_101112123.tmp.bak",  // another ending
        "VXSAFUPL1_101112123.TMP",      // another letter case
        "vxsafold1_101112123.tmp",      // a live page set aside by a safe upload
        "page.html",
    };
    for (const std::string& name : old) Put(site / name, "left over");
    for (const std::string& name : kept) Put(site / name, "not ours");
    for (const std::string& name : old) fs::last_write_time(site / name, twoHoursAgo);
    for (const std::string& name : kept) fs::last_write_time(site / name, twoHoursAgo);
    // A temporary file still being written by somebody else is young: it stays.
    Put(site / "vxsafupl77_000000001.tmp", "in flight");
    fs::create_directories(site / "vxsafupl1_101112124.tmp");  // a folder is never ours
    fs::last_write_time(site / "vxsafupl1_101112124.tmp", twoHoursAgo);

    Write("page.html", "new page");
    auto c = MakeClient(gSafeUploadPlain->port);
    ASSERT_TRUE(c->UploadFileSafe("/pub/stale/page.html", Local("page.html").string(), {})) << c->LastErrorText();
    EXPECT_EQ(ReadText(site / "page.html"), "new page");
    std::vector<std::string> expected = kept;
    expected.push_back("vxsafupl77_000000001.tmp");
    expected.push_back("vxsafupl1_101112124.tmp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(site), expected);
}

TEST(SafeUploadNames, OnlyOurExactPatternCounts) {
    for (const char* name : {"vxsafupl1_123456789.tmp", "vxsafupl140234567890_000000000.tmp"})
        EXPECT_TRUE(IsSafeUploadTempName(name)) << name;
    for (const char* name : {"vxsafupl1_12345678.tmp", "vxsafupl1_1234567890.tmp", "vxsafupl_123456789.tmp",
                             "vxsafuplx_123456789.tmp", "vxsafupl1_123456789.tmpx", "vxsafupl1-123456789.tmp",
                             "Vxsafupl1_123456789.tmp", "vxsafupl1_12345678a.tmp", "vxsafupl.tmp", ""})
        EXPECT_FALSE(IsSafeUploadTempName(name)) << name;
}
