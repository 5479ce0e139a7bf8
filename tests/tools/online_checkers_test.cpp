// The online validator clients: the request forms, the link rewriting of answers, and whole
// runs against a real Nu Html Checker started on 127.0.0.1 (the upload, fragment and address
// routes, Stop, a refused connection, an error answer) and a loopback stub of the CSS
// validator.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <memory>

#include "common/isolated_env.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"
#include "tools/online_checkers.h"
#include "tools/syntax_checker.h"

namespace {

using foundation::AnsiString;
using namespace tools;

AnsiString OnlineA(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

TEST(OnlineRequests, MarkupAddressInSimpleAndExtendedMode) {
    THtmlOnlineSettings s;
    s.ValidatorFormURL = "http://v/check";
    EXPECT_EQ(HtmlAddressRequest(s, "http://h/a b.html?x=1&y=2").url,
              "http://v/check?uri=http%3A%2F%2Fh%2Fa%20b.html%3Fx%3D1%26y%3D2");
    s.Mode = 1;
    s.EncodingFallBack = s.DoctypeFallBack = s.ShowSource = s.ShowOutline = s.ValidateErrorPages = s.VerboseOutput =
        s.FussyParsing = true;
    s.Doctype = "HTML 4.01 Strict";
    EXPECT_EQ(HtmlAddressRequest(s, "http://h/").url,
              "http://v/check?uri=http%3A%2F%2Fh%2F&charset=(detect%20automatically)&fbc=1&doctype=HTML%204.01%20Strict"
              "&ss=1&outline=1&No200=1&verbose=1&fussy=1");
}

TEST(OnlineRequests, MultipartFormsQuoteTheirValues) {
    THtmlOnlineSettings s;
    s.Mode = 1;
    s.VerboseOutput = false;
    s.Doctype = "ISO/IEC 15445:2000 (\"ISO HTML\")";
    const THttpRequest upload = HtmlUploadRequest(s, "B", "a.html", "<p>x</p>");
    EXPECT_EQ(upload.contentType, "multipart/form-data, boundary=B");
    EXPECT_EQ(upload.body,
              "--B\r\ncontent-disposition: form-data; name=\"charset\"\r\n\r\n(detect automatically)\r\n"
              "--B\r\ncontent-disposition: form-data; name=\"doctype\"\r\n\r\nISO/IEC 15445:2000 (&quot;ISO HTML&quot;)\r\n"
              "--B\r\ncontent-disposition: form-data; name=\"uploaded_file\"; filename=\"a.html\"\r\n"
              "Content-Type: text/html\r\n\r\n<p>x</p>\r\n--B--\r\n");
    s.Mode = 0;
    EXPECT_EQ(HtmlFragmentRequest(s, "B", OnlineA("<p>ą</p>")).body,
              "--B\r\ncontent-disposition: form-data; name=\"fragment\"\r\nContent-Type: text/html\r\n\r\n\r\n"
              "<p>\xC4\x85</p>\r\n\r\n--B--\r\n");
}

TEST(OnlineRequests, StyleSheetRoutes) {
    TCssOnlineSettings s;
    s.ValidatorFormURL = "http://c/validator";
    s.Usermedium = "print";
    EXPECT_EQ(CssAddressRequest(s, "http://h/a.css").url, "http://c/validator?uri=http%3A%2F%2Fh%2Fa.css&usermedium=all");
    s.Mode = 1;
    s.Profile = "css3";
    EXPECT_EQ(CssAddressRequest(s, "http://h/a.css").url,
              "http://c/validator?uri=http%3A%2F%2Fh%2Fa.css&warning=1&profile=css3&usermedium=print");
    // A large sheet travels in the body, never in the address.
    const std::string sheet(200000, 'p');
    const THttpRequest r = CssTextRequest(s, "B", sheet);
    EXPECT_TRUE(r.post);
    EXPECT_EQ(r.url, "http://c/validator");
    EXPECT_NE(r.body.find(sheet), std::string::npos);
}

TEST(OnlineRequests, AnswerLinksBecomeAbsolute) {
    EXPECT_EQ(RewriteAnswerLinks("<?xml version=\"1.0\"?><a HREF=\"#t\">x</a><a href=\"http://o/\">"
                                 "<a href=\"https://s/\"><link href=\"style.css\"><img src=\"./i.png\">",
                                 "https://main/"),
              "<a href=\"#t\">x</a><a href=\"http://o/\"><a href=\"https://s/\"><link href=\"https://main/style.css\">"
              "<img src=\"https://main/i.png\">");
}

// ---- runs against real services ----

std::string VnuJar() {
    if (const char* env = std::getenv("VORLAN_VNU_JAR")) return env;
    return "/opt/vorlan-test-servers/vnu/node_modules/vnu-jar/build/dist/vnu.jar";
}

int FreePort(const char* host) {
    QTcpServer probe;
    if (!probe.listen(QHostAddress(QString(host)), 0)) return 0;
    return probe.serverPort();
}

bool WaitForPort(const char* host, int port, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QTcpSocket s;
        s.connectToHost(host, static_cast<quint16>(port));
        if (s.waitForConnected(200)) return true;
        QThread::msleep(100);
    }
    return false;
}

// The port of the checker the ctest fixture started ("PORT PID" in its state file), or 0.
int SharedVnuPort() {
    const char* state = std::getenv("VORLAN_TEST_VNU_STATE");
    if (!state) return 0;
    std::ifstream in(state);
    int port = 0;
    return in >> port ? port : 0;
}

class OnlineRuns : public vorlan::test::IsolatedTest {
protected:
    static void SetUpTestSuite() {
        if (!std::filesystem::exists(VnuJar())) return;
        // Under ctest one checker serves every process (tests/tools/vnu_server.sh).
        if (const int shared = SharedVnuPort(); shared != 0 && WaitForPort("127.0.0.1", shared, 5000)) {
            vnuPort_ = shared;
            return;
        }
        vnuPort_ = FreePort("127.0.0.1");
        vnu_ = new QProcess;
        vnu_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        vnu_->start("java", {"-Dnu.validator.servlet.bind-address=127.0.0.1", "-cp", QString::fromStdString(VnuJar()),
                             "nu.validator.servlet.Main", QString::number(vnuPort_)});
        if (!vnu_->waitForStarted(10000) || !WaitForPort("127.0.0.1", vnuPort_, 60000)) vnuPort_ = 0;
    }
    static void TearDownTestSuite() {
        if (vnu_) {
            vnu_->terminate();
            if (!vnu_->waitForFinished(10000)) vnu_->kill();
            vnu_->waitForFinished(5000);
            delete vnu_;
            vnu_ = nullptr;
        }
    }
    void SetUp() override {
        if (!std::filesystem::exists(VnuJar()))
            GTEST_SKIP() << "The Nu Html Checker is not installed (" << VnuJar()
                         << "): scripts/install-deps installs it with npm; the online markup check is NOT tested.";
        ASSERT_NE(vnuPort_, 0) << "the Nu Html Checker did not start";
        foundation::ResetGlobalOptionsToDefaults();
        documents::SetMessageHook([this](documents::TMessageKind, const AnsiString&, const AnsiString& text) {
            messages.push_back(text);
        });
        // The service on loopback; no dialog before the checks.
        foundation::WriteSettingString("OnlineValidator", "ValidatorFormURL",
                                       "http://127.0.0.1:" + std::to_string(vnuPort_) + "/");
        foundation::WriteSettingString("OnlineValidator", "ValidatorInputName_URLLink", "doc");
        foundation::WriteSettingBool("OnlineValidator", "AlwaysShow", false);
        checker.OnlineTags = true;
        checker.SyntaxRules = true;
    }
    void TearDown() override { documents::SetMessageHook({}); }
    std::string Answer() const {
        return checker.OnlineResultFile.empty() ? std::string() : vorlan::test::ReadFileBytes(checker.OnlineResultFile);
    }
    static inline QProcess* vnu_ = nullptr;
    static inline int vnuPort_ = 0;
    TSyntaxChecker checker;
    std::vector<AnsiString> messages;
};

const char* const kBadPage = "<!DOCTYPE html><html lang=\"pl\"><head><meta charset=\"utf-8\"><title>t</title></head>"
                             "<body><p>a<div></body></html>";

TEST_F(OnlineRuns, UploadedFileGivesTheCheckersAnswerWithAbsoluteLinks) {
    const std::string path = env.Root().string() + "/strona.html";
    vorlan::test::WriteFileBytes(path, kBadPage);
    checker.CheckText(kBadPage, path, "strona.html", 0, "HTML 5", false);
    const std::string page = Answer();
    ASSERT_FALSE(page.empty()) << (messages.empty() ? "" : messages[0]);
    EXPECT_NE(page.find("Nu Html Checker"), std::string::npos);
    EXPECT_NE(page.find("strona.html"), std::string::npos);
    EXPECT_NE(page.find("Unclosed element"), std::string::npos);
    EXPECT_NE(page.find("href=\"https://validator.w3.org/style.css\""), std::string::npos);
    EXPECT_EQ(page.find("href=\"style.css\""), std::string::npos);
    EXPECT_TRUE(messages.empty());
    // A later check replaces the answer file.
    const std::string first = checker.OnlineResultFile;
    checker.CheckText(kBadPage, path, "strona.html", 0, "HTML 5", false);
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(checker.OnlineResultFile));
}

TEST_F(OnlineRuns, DocumentOfALocalServerIsSentAsAFragment) {
    checker.CheckText(kBadPage, "http://127.0.0.1/strona.html", "strona.html", 0, "HTML 5", false);
    const std::string page = Answer();
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("text-input area"), std::string::npos);
    EXPECT_NE(page.find("Unclosed element"), std::string::npos);
}

TEST_F(OnlineRuns, DocumentOfAWebServerIsSentByItsAddress) {
    const std::string folder = env.Root().string() + "/www";
    vorlan::test::WriteFileBytes(folder + "/a.html", kBadPage);
    const int port = FreePort("127.0.0.2");
    ASSERT_NE(port, 0);
    QProcess http;
    http.setWorkingDirectory(QString::fromStdString(folder));
    http.start("python3", {"-m", "http.server", QString::number(port), "--bind", "127.0.0.2"});
    ASSERT_TRUE(http.waitForStarted(5000));
    ASSERT_TRUE(WaitForPort("127.0.0.2", port, 60000));  // Python starts slowly on a loaded machine
    const std::string address = "http://127.0.0.2:" + std::to_string(port) + "/a.html";
    checker.CheckText(kBadPage, address, "a.html", 0, "HTML 5", false);
    http.terminate();
    http.waitForFinished(5000);
    const std::string page = Answer();
    ASSERT_FALSE(page.empty()) << (messages.empty() ? "" : messages[0]);
    EXPECT_NE(page.find(address), std::string::npos);
    EXPECT_NE(page.find("Unclosed element"), std::string::npos);
}

TEST_F(OnlineRuns, StopEndsTheExchangeWithoutAnAnswerOrAMessage) {
    // A server that takes the request and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    std::vector<std::unique_ptr<QTcpSocket>> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] { held.emplace_back(silent.nextPendingConnection()); });
    foundation::WriteSettingString("OnlineValidator", "ValidatorFormURL",
                                   "http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/");
    int polls = 0;
    checker.OnlineUi.progress = [&](const AnsiString&) { return ++polls > 5; };
    checker.CheckText(kBadPage, "http://127.0.0.1/x.html", "x.html", 0, "HTML 5", false);
    EXPECT_TRUE(checker.OnlineResultFile.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_GT(polls, 5);
}

TEST_F(OnlineRuns, ARefusedConnectionAndAnErrorAnswerAreShownWithTheirReason) {
    const int closed = FreePort("127.0.0.1");
    foundation::WriteSettingString("OnlineValidator", "ValidatorFormURL", "http://127.0.0.1:" + std::to_string(closed) + "/");
    checker.CheckText(kBadPage, "http://127.0.0.1/x.html", "x.html", 0, "HTML 5", false);
    EXPECT_TRUE(checker.OnlineResultFile.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(OnlineA("Weryfikacja składni online nie powiodła się: "), 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("refused"), AnsiString::npos) << messages[0];

    messages.clear();
    foundation::WriteSettingString("OnlineValidator", "ValidatorFormURL",
                                   "http://127.0.0.1:" + std::to_string(vnuPort_) + "/no-such-page");
    checker.CheckText(kBadPage, "http://127.0.0.1/x.html", "x.html", 0, "HTML 5", false);
    EXPECT_TRUE(checker.OnlineResultFile.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("HTTP 404"), AnsiString::npos) << messages[0];
}

// The style-sheet validator as a loopback stub: it keeps the request and answers a page.
TEST(OnlineCssRuns, SheetIsPostedAndTheAnswerKept) {
    vorlan::test::ScopedIsolation env;
    std::vector<AnsiString> messages;
    documents::SetMessageHook(
        [&](documents::TMessageKind, const AnsiString&, const AnsiString& text) { messages.push_back(text); });
    QTcpServer stub;
    ASSERT_TRUE(stub.listen(QHostAddress::LocalHost, 0));
    std::string received;
    QObject::connect(&stub, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = stub.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [&, s] {
            received += s->readAll().toStdString();
            const size_t head = received.find("\r\n\r\n");
            if (head == std::string::npos) return;
            const size_t lengthAt = received.find("Content-Length: ");
            const size_t length = lengthAt == std::string::npos ? 0 : std::stoul(received.substr(lengthAt + 16));
            if (received.size() < head + 4 + length) return;
            const std::string page = "<html><body><a href=\"result.html\">Wynik</a></body></html>";
            s->write(("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(page.size()) +
                      "\r\nConnection: close\r\n\r\n" + page)
                         .c_str());
            s->disconnectFromHost();
        });
    });
    foundation::WriteSettingString("OnlineCSSValidator", "ValidatorFormURL",
                                   "http://127.0.0.1:" + std::to_string(stub.serverPort()) + "/css-validator/validator");
    foundation::WriteSettingBool("OnlineCSSValidator", "AlwaysShow", false);
    const std::string path = env.Root().string() + "/a.css";
    vorlan::test::WriteFileBytes(path, "p { color: red }");
    {
        auto owned = std::make_unique<TSyntaxChecker>();
        TSyntaxChecker& checker = *owned;
        checker.OnlineCss = true;
        checker.CheckText("p { color: red }", path, "a.css", 0, "", true);
        EXPECT_TRUE(messages.empty());
        ASSERT_FALSE(checker.OnlineResultFile.empty());
        EXPECT_EQ(vorlan::test::ReadFileBytes(checker.OnlineResultFile),
                  "<html><body><a href=\"https://jigsaw.w3.org/css-validator/result.html\">Wynik</a></body></html>");
        EXPECT_EQ(received.rfind("POST /css-validator/validator HTTP/1.1", 0), 0u) << received;
        EXPECT_NE(received.find("name=\"text\"\r\n\r\np { color: red }\r\n"), std::string::npos);
        EXPECT_NE(received.find("name=\"usermedium\"\r\n\r\nall\r\n"), std::string::npos);
        EXPECT_NE(received.find("User-Agent: Vorlan_V6"), std::string::npos);
        // The answer file goes with the checker.
        const std::string answer = checker.OnlineResultFile;
        owned.reset();
        EXPECT_FALSE(std::filesystem::exists(answer));
    }
    documents::SetMessageHook({});
}

} // namespace

namespace {

// One FTP server definition; the mapping editor can give it a web address.
class OneServer : public foundation::ServerDirectory {
public:
    foundation::ServerDefinition def{"Strona", "ftp.example.org", 21, "jan", "tajne", false, false, {}};
    std::optional<foundation::ServerDefinition> FindServer(const AnsiString& name) const override {
        return name == def.Name ? std::optional(def) : std::nullopt;
    }
    std::optional<foundation::ServerDefinition> FindServerForAccount(const AnsiString& host, int port, const AnsiString& user,
                                                                     const AnsiString& password) const override {
        return host == def.Hostname && port == def.Port && user == def.Username && password == def.Password
                   ? std::optional(def)
                   : std::nullopt;
    }
    std::optional<foundation::ServerDefinition> FindServerForConnection(const AnsiString& host, int port,
                                                                        const AnsiString& user, bool, bool) const override {
        return host == def.Hostname && port == def.Port && user == def.Username ? std::optional(def) : std::nullopt;
    }
};

} // namespace

// A document opened from an FTP server whose definition has no web address: the check offers
// to set the mapping up, and with it done sends the document's web address.
TEST(OnlineRemoteDocuments, AMissingWebMappingIsOfferedAndThenUsed) {
    vorlan::test::ScopedIsolation env;
    foundation::WriteSettingBool("OnlineValidator", "AlwaysShow", false);
    foundation::WriteSettingString("OnlineValidator", "ValidatorFormURL", "http://v/check");
    const struct {
        int answer;          // to the offer
        bool mappingSet;     // what the user does in the server's properties
        const char* sent;    // the address sent; null: nothing is sent
    } cases[] = {
        {documents::mrNo, false, nullptr},
        {documents::mrYes, false, nullptr},
        {documents::mrYes, true, "http://v/check?uri=http%3A%2F%2Fwww.example.org%2Fstrony%2Fa.html"},
    };
    for (const auto& c : cases) {
        auto servers = std::make_shared<OneServer>();
        foundation::SetServerDirectory(servers);
        std::vector<AnsiString> offers;
        documents::SetQuestionHook([&](const AnsiString& caption, const AnsiString& text, int) {
            offers.push_back(caption + "|" + text);
            return offers.size() == 1 ? c.answer : documents::mrNo;
        });
        documents::SetMessageHook([](documents::TMessageKind, const AnsiString&, const AnsiString&) {});
        std::vector<AnsiString> edited;
        foundation::SetServerMappingEditor([&](const std::optional<foundation::ServerDefinition>& server) {
            edited.push_back(server ? server->Name : AnsiString("(none)"));
            if (c.mappingSet) servers->def.PreviewMappings = {"/www=http://www.example.org/"};
            return c.mappingSet;
        });
        std::vector<AnsiString> sent;
        const THttpTransport transport = [&](const THttpRequest& r, const THttpProgress&) {
            sent.push_back(r.url);
            THttpAnswer answer;
            answer.ok = true;
            answer.body = "<p>ok</p>";
            return answer;
        };
        // Documents are named without the password.
        const TOnlineDocument doc{"ftp://jan@ftp.example.org/www/strony/a.html", "a.html", "<p>a</p>"};
        RunHtmlOnlineCheck(doc, {}, transport);
        SCOPED_TRACE(c.answer);
        ASSERT_FALSE(offers.empty());
        EXPECT_EQ(offers[0], OnlineA("Weryfikacja dokumentu online|Aby weryfikować dokument otwarty z serwera FTP należy "
                                     "najpierw przypisać odpowiednie mapowanie pomiędzy serwerem FTP a adresem URL.\r\n\r\n"
                                     "Czy chcesz przypisać to mapowanie teraz?"));
        EXPECT_EQ(edited, c.answer == documents::mrYes ? std::vector<AnsiString>{"Strona"} : std::vector<AnsiString>{});
        EXPECT_EQ(sent, c.sent ? std::vector<AnsiString>{c.sent} : std::vector<AnsiString>{});
        foundation::SetServerMappingEditor(nullptr);
        foundation::SetServerDirectory(nullptr);
        documents::SetQuestionHook({});
        documents::SetMessageHook({});
    }
}
