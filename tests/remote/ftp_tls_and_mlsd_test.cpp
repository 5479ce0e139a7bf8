// FTPS trust and protection through the remote documents against real vsftpd servers (an
// ftps address protects the data connections, a refused protection is an error, an accepted
// certificate is remembered and a changed one is a warning), and MLSD listings against a
// real ProFTPD (exact years of dates ahead of now).
#include <chrono>
#include <ctime>
#include <filesystem>

#include <gtest/gtest.h>

#include "documents/documents_fixture.h"
#include "foundation/dates.h"
#include "foundation/settings_store.h"
#include "remote/document_transfer.h"
#include "remote/ftp_client.h"
#include "remote/remote_text.h"
#include "remote/server_definitions.h"
#include "test_servers.h"

using namespace remote;
using namespace remote_test;
namespace fs = std::filesystem;

namespace {

Vsftpd* gDataTls = nullptr;  // accepts protected data connections only
Vsftpd* gNoProt = nullptr;   // refuses PROT
Proftpd* gMlst = nullptr;    // offers MLST

class FtpsAndMlsd : public documents::test::DocumentsTest {
protected:
    static void SetUpTestSuite() {
        gDataTls = new Vsftpd;
        gDataTls->extraConfig = "force_anon_data_ssl=YES\n";
        gDataTls->Start(true);
        gNoProt = new Vsftpd;
        gNoProt->extraConfig = "cmds_denied=PROT\n";
        gNoProt->Start(true);
        gMlst = new Proftpd;
        gMlst->Start();
    }
    static void TearDownTestSuite() {
        for (Vsftpd* server : {gDataTls, gNoProt}) {
            server->Stop();
            delete server;
        }
        gMlst->Stop();
        delete gMlst;
    }

    void SetUp() override {
        DocumentsTest::SetUp();
        for (Vsftpd* server : {gDataTls, gNoProt}) {
            WriteText(server->pub / "page.html", "protected page");
            fs::permissions(server->pub / "page.html", fs::perms(0644));
        }
    }

    std::unique_ptr<TRemoteDocumentTransfer> Engine(TFtpServersList* servers, bool trustTestCa) {
        TRemoteDocumentUi ui;
        ui.CertificateQuestion = [this](const CertificateQuestion& q) {
            questions.push_back(q);
            return acceptCertificate;
        };
        auto engine = std::make_unique<TRemoteDocumentTransfer>(servers, nullptr, ui);
        if (trustTestCa) engine->ExtraCaFile = gDataTls->certs.caFile.string();
        return engine;
    }
    static std::string Url(const Vsftpd& server, const char* scheme = "ftps") {
        return std::string(scheme) + "://anonymous:gosc@127.0.0.1:" + std::to_string(server.port) + "/pub/page.html";
    }

    std::vector<CertificateQuestion> questions;
    bool acceptCertificate = true;
};

} // namespace

TEST_F(FtpsAndMlsd, AnFtpsAddressWithoutADefinitionProtectsTheDataConnections) {
    // This server refuses data in clear ("522"): only protected data gets the page.
    const auto engine = Engine(nullptr, true);
    ASSERT_TRUE(engine->DownloadDocument(Url(*gDataTls), Path("got.html"))) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(Read("got.html"), "protected page");
}

TEST_F(FtpsAndMlsd, ARefusedProtectionStopsTheTransferWithAnError) {
    const auto engine = Engine(nullptr, true);
    EXPECT_FALSE(engine->DownloadDocument(Url(*gNoProt), Path("got.html")));
    EXPECT_FALSE(fs::exists(dir / "got.html"));
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("550"), std::string::npos) << messages.back();

    // A definition that asks for no data protection does not weaken an ftps address either.
    TFtpServersList servers;
    TFtpServerSetting& def = servers.Add();
    def.Name = "weak";
    def.Hostname = "127.0.0.1";
    def.Port = gNoProt->port;
    def.Username = "anonymous";
    def.SecurityMode = kFtpExplicitTls;
    const auto withDefinition = Engine(&servers, true);
    EXPECT_FALSE(withDefinition->DownloadDocument(Url(*gNoProt), Path("got.html")));
    EXPECT_FALSE(fs::exists(dir / "got.html"));
}

TEST_F(FtpsAndMlsd, AnAcceptedCertificateIsRememberedAndAChangedOneIsAWarning) {
    TFtpServersList servers;
    TFtpServerSetting& def = servers.Add();
    def.Name = "Serwer testowy";
    def.Hostname = "127.0.0.1";
    def.Port = gDataTls->port;
    def.Username = "anonymous";
    def.Password = "gosc";
    def.SecurityMode = kFtpExplicitTls | kFtpProtectData;
    const auto engine = Engine(&servers, false);  // the test CA is unknown: the user decides

    ASSERT_TRUE(engine->DownloadDocument(Url(*gDataTls), Path("1.html")));
    ASSERT_EQ(questions.size(), 1u);
    const AnsiString fingerprint = questions[0].Fingerprint;
    EXPECT_TRUE(questions[0].PinnedFingerprint.empty());
    EXPECT_EQ(def.TlsPinnedCertificate, fingerprint);
    EXPECT_EQ(foundation::ReadSettingString(std::string(kServersSection) + "\\" + def.Name, "TlsPinnedCertificate", ""),
              fingerprint);
    // Asked once: the next transfer trusts the stored fingerprint.
    ASSERT_TRUE(engine->DownloadDocument(Url(*gDataTls), Path("2.html")));
    EXPECT_EQ(questions.size(), 1u);

    // The server now shows another certificate than the one accepted: a warning naming both.
    const AnsiString earlier(95, 'a');
    def.TlsPinnedCertificate = earlier;
    acceptCertificate = false;
    EXPECT_FALSE(engine->DownloadDocument(Url(*gDataTls), Path("3.html")));
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1].PinnedFingerprint, earlier);
    const AnsiString warning = CertificateQuestionText(questions[1]);
    EXPECT_NE(warning.find(Txt("zmienił się")), std::string::npos) << warning;
    EXPECT_NE(warning.find(earlier), std::string::npos);
    EXPECT_NE(warning.find(fingerprint), std::string::npos);
    EXPECT_EQ(CertificateQuestionText(questions[0]).find(Txt("zmienił się")), std::string::npos);
    EXPECT_EQ(def.TlsPinnedCertificate, earlier);  // refused: nothing changes

    // Without a definition the accepted certificate is remembered for the session.
    acceptCertificate = true;
    questions.clear();
    const auto bare = Engine(nullptr, false);
    ASSERT_TRUE(bare->DownloadDocument(Url(*gDataTls), Path("4.html")));
    ASSERT_TRUE(bare->DownloadDocument(Url(*gDataTls), Path("5.html")));
    EXPECT_EQ(questions.size(), 1u);
}

TEST_F(FtpsAndMlsd, ListingsUseMlsdWhereTheServerOffersItSoDatesAheadKeepTheirYear) {
    const fs::path file = gMlst->pub / "future.html";
    WriteText(file, "soon");
    const auto ahead = std::chrono::system_clock::now() + std::chrono::hours(24 * 40);
    fs::last_write_time(file, fs::file_time_type::clock::from_sys(ahead));
    const std::time_t when = std::chrono::system_clock::to_time_t(ahead);
    std::tm local{};
    localtime_r(&when, &local);

    DirectOwner owner;
    TVorClientFtp c(owner);
    c.Host = "127.0.0.1";
    c.Port = gMlst->port;
    c.Username = "anonymous";
    std::string log;
    c.OnLog = [&](const AnsiString& line) { log += line + "\n"; };
    const auto list = c.ListFolder("/pub");
    ASSERT_TRUE(list) << c.LastErrorText() << log;
    EXPECT_NE(log.find("> MLSD /pub/"), std::string::npos) << log;
    const int index = list->IndexOfName("future.html");
    ASSERT_GE(index, 0) << log;
    const TVorListItem& e = *list->GetItem(index);
    const auto parts = foundation::DecodeDateTime(e.Modified);
    EXPECT_EQ(parts.year, local.tm_year + 1900);
    EXPECT_EQ(parts.month, local.tm_mon + 1);
    EXPECT_EQ(parts.day, local.tm_mday);
    EXPECT_EQ(e.Size, 4);
    EXPECT_EQ(e.OwnerRights + e.GroupRights + e.OtherRights, "rw-r--r--");

    // A listing command of the user's own choice is kept.
    c.Options.ListCommand = "LIST -a";
    log.clear();
    ASSERT_TRUE(c.ListFolder("/pub"));
    EXPECT_NE(log.find("> LIST -a /pub/"), std::string::npos) << log;

    // A server without MLST is listed with LIST.
    TVorClientFtp plain(owner);
    plain.Host = "127.0.0.1";
    plain.Port = gNoProt->port;
    plain.Username = "anonymous";
    log.clear();
    plain.OnLog = [&](const AnsiString& line) { log += line + "\n"; };
    ASSERT_TRUE(plain.ListFolder("/pub")) << plain.LastErrorText();
    EXPECT_NE(log.find("> LIST /pub/"), std::string::npos) << log;
}
