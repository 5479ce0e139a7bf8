// Remote documents against a real vsftpd on 127.0.0.1: opening a page from the server
// under a name without the password, saving it back (plain, safe, with a server backup,
// the companion state file), reloading, locks held by somebody else, file types the
// editor does not know, passwords that a definition must not lend, a refused connection.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "documents/documents_fixture.h"
#include "documents/file_info.h"
#include "documents/file_object.h"
#include "editor/model/memo_source.h"
#include "foundation/files.h"
#include "foundation/settings_store.h"
#include "remote/document_transfer.h"
#include "remote/server_definitions.h"
#include "remote/remote_locks.h"
#include "test_servers.h"

using namespace remote;
using namespace remote_test;
namespace fs = std::filesystem;

namespace {

Vsftpd* gServer = nullptr;
// A UTF-8 page; the buffer holds it in the program's code page.
const std::string kPage = "<p>Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144</p>\r\n";

class DocumentTransfer : public documents::test::DocumentsTest {
protected:
    static void SetUpTestSuite() {
        gServer = new Vsftpd;
        gServer->Start(false);
    }
    static void TearDownTestSuite() {
        gServer->Stop();
        delete gServer;
        gServer = nullptr;
    }

    void SetUp() override {
        DocumentsTest::SetUp();
        TRemoteDocumentUi ui;
        ui.ShowBusy = [this](const AnsiString& caption, const AnsiString& line, bool) {
            busy.push_back(caption + " | " + line);
            busyShown = true;
        };
        ui.HideBusy = [this] { busyShown = false; };
        ui.AskPassword = [this](const AnsiString&, const AnsiString& label, bool, AnsiString& answer) {
            passwordLabels.push_back(label);
            answer = typedPassword;
            return !typedPassword.empty();
        };
        ui.RemoteFileSaved = [this] { ++saves; };
        engine = std::make_shared<TRemoteDocumentTransfer>(&servers, nullptr, ui);
        documents::SetRemoteDocuments(engine);
        for (const char* name : {"page.html", "page.html.add", "page.html.lck", "bak.page.html", "sec.page.html"})
            fs::remove(gServer->pub / name);
        Put("page.html", kPage);
    }
    void TearDown() override {
        documents::SetRemoteDocuments(nullptr);
        engine.reset();
        DocumentsTest::TearDown();
    }

    // A file on the server that the anonymous account may overwrite.
    static void Put(const std::string& name, const std::string& text) {
        WriteText(gServer->pub / name, text);
        fs::permissions(gServer->pub / name, fs::perms(0666));
    }
    std::string Url(const std::string& path, const std::string& account = "anonymous") const {
        return "ftp://" + account + "@127.0.0.1:" + std::to_string(gServer->port) + path;
    }
    documents::TFileObjects& List() { return *list; }
    std::string ActiveText() {
        const documents::TFileObject* doc = List().GetDocument(List().GetActiveIndex());
        return doc ? doc->MemoSource->Lines().GetTextStr() : std::string("<none>");
    }
    // The working copies are private temporary files; none may stay behind.
    static std::vector<std::string> TempFiles() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(std::string(foundation::GetTempDir())))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<documents::TFileObjects> list = std::make_unique<documents::TFileObjects>();
    TFtpServersList servers;
    std::shared_ptr<TRemoteDocumentTransfer> engine;
    std::vector<AnsiString> busy, passwordLabels;
    AnsiString typedPassword = "gosc";  // what the anonymous account is asked for
    bool busyShown = false;
    int saves = 0;
};

TEST_F(DocumentTransfer, OpensUnderANameWithoutThePasswordAndSavesBack) {
    const auto tempBefore = TempFiles();
    ASSERT_TRUE(List().OpenDocument(Url("/pub/page.html", "anonymous:tajne"), true)) << messages.size();
    ASSERT_EQ(List().GetCount(), 1);
    const AnsiString name = List().GetFileName(0);
    EXPECT_EQ(name, Url("/pub/page.html"));
    EXPECT_EQ(name.find("tajne"), AnsiString::npos);
    EXPECT_EQ(ActiveText().substr(0, 24), "<p>Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1</p>");
    ASSERT_EQ(busy.size(), 1u);
    EXPECT_EQ(busy[0], documents::Txt("Otwieranie dokumentu z serwera...") + " | ftp://127.0.0.1:" +
                           std::to_string(gServer->port) + "/pub/page.html");
    EXPECT_FALSE(busyShown);
    EXPECT_EQ(TempFiles(), tempBefore);

    // Opening it again only selects it.
    EXPECT_FALSE(List().OpenDocument(Url("/pub/page.html"), true));
    EXPECT_EQ(List().GetCount(), 1);

    documents::TFileObject* doc = List().GetDocument(0);
    doc->MemoSource->Lines().SetTextStr("<p>nowa tre\x9c\xe6</p>");
    ASSERT_TRUE(List().SaveDocument(0)) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(ReadText(gServer->pub / "page.html").substr(0, 19), "<p>nowa tre\u015b\u0107</p>");
    EXPECT_FALSE(List().IsModified(0));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(TempFiles(), tempBefore);

    // Somebody changes the file on the server; a reload brings it in.
    Put("page.html", "<p>z serwera</p>");
    ASSERT_TRUE(List().ReloadDocument(0));
    EXPECT_EQ(ActiveText(), "<p>z serwera</p>");
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(DocumentTransfer, SafeUploadAndServerBackupLeaveOnlyTheNewFileAndTheOldOne) {
    foundation::WriteSettingBool("Main", "FTP_Document_Save_Safe", true);
    foundation::WriteSettingBool("Editor", "CreateBackupOnFtpSave", true);
    // A state file left on the server goes when the document has none.
    Put("page.html.add", "[stale]");
    ASSERT_TRUE(List().OpenDocument(Url("/pub/page.html"), true));
    List().GetDocument(0)->MemoSource->Lines().SetTextStr("nowa");
    ASSERT_TRUE(List().SaveDocument(0)) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(ReadText(gServer->pub / "page.html").substr(0, 4), "nowa");
    EXPECT_EQ(ReadText(gServer->pub / "bak.page.html"), kPage);
    EXPECT_FALSE(fs::exists(gServer->pub / "sec.page.html"));
    EXPECT_FALSE(fs::exists(gServer->pub / "page.html.add"));
}

// The page's companion on the server is read when it opens (its forced encoding before
// the ANSI guess, its note and status) and goes back up beside the page when it is saved.
TEST_F(DocumentTransfer, TheCompanionStateOnTheServerIsUsedOnOpenAndSavedBack) {
    foundation::Editor_DoNotUseADDFiles = false;
    const fs::path local = dir / "state.html";
    vorlan::test::WriteFileBytes(local, "x");
    documents::TFileInfo state;
    state.ForcedEncoding = 5;  // ISO-8859-2
    state.Comment = "notatka z serwera";
    state.Status = 3;
    state.SaveToFile(local.string());
    Put("page.html.add", vorlan::test::ReadFileBytes(local.string() + ".add"));
    Put("page.html", "<p>\xb6\xb1</p>");  // "śą" in ISO-8859-2; other letters in Windows-1250

    ASSERT_TRUE(List().OpenDocument(Url("/pub/page.html"), true)) << (messages.empty() ? "" : messages.back());
    documents::TFileObject* doc = List().GetDocument(0);
    EXPECT_EQ(ActiveText(), "<p>\x9c\xb9</p>");
    EXPECT_EQ(doc->ForcedEncoding, 5);
    EXPECT_EQ(doc->Comment, "notatka z serwera");
    EXPECT_EQ(doc->Status, 3);

    doc->Comment = "poprawiona";
    doc->MemoSource->Lines().SetTextStr("<p>\x9c\xb9 nowe</p>");
    ASSERT_TRUE(List().SaveDocument(0)) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(ReadText(gServer->pub / "page.html").substr(0, 14), "<p>\xb6\xb1 nowe</p>");
    ASSERT_TRUE(fs::exists(gServer->pub / "page.html.add"));
    vorlan::test::WriteFileBytes(local.string() + ".add", ReadText(gServer->pub / "page.html.add"));
    documents::TFileInfo uploaded;
    uploaded.LoadFromFile(local.string());
    EXPECT_EQ(uploaded.Comment, "poprawiona");
    EXPECT_EQ(uploaded.ForcedEncoding, 5);
}

TEST_F(DocumentTransfer, ALockOfSomebodyElseIsAskedAboutAndRefusesTheSave) {
    foundation::WriteSettingBool("Main", "FTP_DoNotCheckForLock", false);
    foundation::WriteSettingString("Main", "AuthorName", "Ja");
    TFtpLock lock;
    lock.Author = "Ewa";
    lock.Email = "ewa@example.org";
    Put("page.html.lck", lock.FileText());

    answers = {documents::mrNo};
    EXPECT_FALSE(List().OpenDocument(Url("/pub/page.html"), true));
    EXPECT_EQ(List().GetCount(), 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, documents::Txt("Uwaga!"));
    EXPECT_NE(asked[0].text.find("\"Ewa\" (ewa@example.org)"), AnsiString::npos);

    answers = {documents::mrYes};
    ASSERT_TRUE(List().OpenDocument(Url("/pub/page.html"), true));
    List().GetDocument(0)->MemoSource->Lines().SetTextStr("moja zmiana");
    EXPECT_FALSE(List().SaveDocument(0));
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find(documents::Txt("Nie możesz zapisać tego dokumentu")), AnsiString::npos);
    EXPECT_EQ(ReadText(gServer->pub / "page.html").substr(0, 3), "<p>");
    EXPECT_TRUE(List().IsModified(0));
}

TEST_F(DocumentTransfer, UnknownFileTypesAreAskedAboutBeforeAnyDownload) {
    Put("data.bin", "binary");
    Put(".htaccess", "Options -Indexes\n");
    EXPECT_FALSE(List().OpenDocument(Url("/pub/data.bin"), true));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, documents::Txt("FTP i WebDAV"));
    EXPECT_EQ(List().GetCount(), 0);
    EXPECT_TRUE(List().OpenDocument(Url("/pub/.htaccess"), true));
    EXPECT_EQ(asked.size(), 1u);  // no question for .htaccess
    fs::remove(gServer->pub / "data.bin");
    fs::remove(gServer->pub / ".htaccess");
}

TEST_F(DocumentTransfer, ADefinitionLendsItsPasswordOnlyToAConnectionAsSafeAsItself) {
    const std::string account = "anonymous";
    TFtpServerSetting def;
    def.Name = "tls";
    def.Hostname = "127.0.0.1";
    def.Port = gServer->port;
    def.Username = account;
    def.Password = "haslo";
    def.SecurityMode = 1;  // a TLS server: its password never goes out in clear
    servers.Add(def);
    typedPassword = "wpisane";
    ASSERT_TRUE(List().OpenDocument(Url("/pub/page.html"), true));
    ASSERT_EQ(passwordLabels.size(), 1u);
    EXPECT_EQ(passwordLabels[0], documents::Txt("Podaj hasło dostępu:"));
    // The typed password is kept for this session: a reload and a save ask nothing.
    ASSERT_TRUE(List().ReloadDocument(0));
    List().GetDocument(0)->MemoSource->Lines().SetTextStr("x");
    ASSERT_TRUE(List().SaveDocument(0));
    EXPECT_EQ(passwordLabels.size(), 1u);

    // A plain definition of the same account lends its password without a question.
    list = std::make_unique<documents::TFileObjects>();
    engine->ForgetPasswords();
    servers.GetServer(0)->SecurityMode = 0;
    ASSERT_TRUE(List().OpenDocument(Url("/pub/page.html"), true));
    EXPECT_EQ(passwordLabels.size(), 1u);
}

TEST_F(DocumentTransfer, ARefusedConnectionIsReportedAndOpensNothing) {
    const int closedPort = FreePort();
    EXPECT_FALSE(List().OpenDocument("ftp://anonymous@127.0.0.1:" + std::to_string(closedPort) + "/pub/page.html", true));
    EXPECT_EQ(List().GetCount(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(documents::Txt("Próba połączenia z serwerem nie powiodła się!"), 0), 0u);
    EXPECT_FALSE(busyShown);
    EXPECT_FALSE(List().OpenDocument("ftp://", true));
    EXPECT_EQ(messages.back(), documents::Txt("Nieprawidłowy adres URL!"));
}

} // namespace
