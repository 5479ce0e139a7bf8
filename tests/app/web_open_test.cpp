#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "app/web_open.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"

namespace {

// A one-page HTTP server on 127.0.0.1 in this thread: records each request and answers
// with the response set for its path (404 for any other).
class PageServer {
public:
    PageServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    if (!buffer->contains("\r\n\r\n")) return;
                    requests.push_back(buffer->toStdString());
                    const QByteArray path = buffer->split(' ').value(1);
                    const auto it = pages.find(path.toStdString());
                    const bool allowed = requiredAccount.empty() ||
                                         buffer->contains("Authorization: Basic " +
                                                          QByteArray::fromStdString(requiredAccount).toBase64() + "\r\n");
                    if (!allowed)
                        socket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\n"
                                      "Content-Length: 0\r\n\r\n");
                    else
                        socket->write(it != pages.end() ? QByteArray::fromStdString(it->second)
                                                        : QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
                    socket->disconnectFromHost();
                });
            }
        });
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
    static std::string Ok(const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
    std::map<std::string, std::string> pages;
    std::vector<std::string> requests;
    std::string requiredAccount;  // "user:password" the server asks for; empty for none

private:
    QTcpServer server_;
};

TEST(WebOpen, TypedAddressesAreCompletedWithHttps) {
    EXPECT_EQ(app::CompleteWebAddress("  example.com/a.html "), "https://example.com/a.html");
    EXPECT_EQ(app::CompleteWebAddress("HTTP://example.com"), "HTTP://example.com");
    EXPECT_EQ(app::CompleteWebAddress("https://x.pl"), "https://x.pl");
    EXPECT_EQ(app::CompleteWebAddress("ftp.example.com"), "https://ftp.example.com");
    EXPECT_EQ(app::CompleteWebAddress("   "), "");
}

TEST(WebOpen, AnAccountNeverTravelsInTheAddress) {
    app::TWebRequest r;
    ASSERT_TRUE(app::BuildWebRequest("https://joe:secret@example.com/p.html", false, "u", "p", r));
    EXPECT_EQ(r.url, "https://example.com:443/p.html");
    EXPECT_FALSE(r.basic);
    EXPECT_TRUE(r.user.empty() && r.password.empty());
    ASSERT_TRUE(app::BuildWebRequest("http://joe:secret@example.com:8080/p.html", true, " ann ", " pw ", r));
    EXPECT_EQ(r.url, "http://example.com:8080/p.html");
    EXPECT_EQ(r.user, "ann");
    EXPECT_EQ(r.password, "pw");
    EXPECT_FALSE(app::BuildWebRequest("ftp://example.com/x", false, "", "", r));
    EXPECT_FALSE(app::BuildWebRequest("https://", false, "", "", r));
}

TEST(WebOpen, FtpFieldsAreCheckedInOrderAndCompleted) {
    using P = app::TFtpAddressProblem;
    struct Case {
        app::TFtpAddress in;
        P problem;
        std::string host, path;
    };
    const Case cases[] = {
        {{" ftp.example.com ", " ann ", " pw ", " dir/a.html ", 2121}, P::None, "ftp.example.com", "/dir/a.html"},
        {{"FTP://ftp.example.com", "ann", "pw", "/a.html"}, P::None, "ftp.example.com", "/a.html"},
        {{"ftp://Ftp://host", "ann", "pw", "a"}, P::None, "host", "/a"},
        {{"  ", "ann", "pw", "a"}, P::NoHost, "", ""},
        {{"ftp://", "ann", "pw", "a"}, P::NoHost, "", ""},
        {{"host", "", "pw", "a"}, P::NoAccount, "host", ""},
        {{"host", "ann", "  ", "a"}, P::NoAccount, "host", ""},
        {{"host", "ann", "pw", " "}, P::NoPath, "host", ""},
    };
    for (const Case& c : cases) {
        app::TFtpAddress a = c.in;
        EXPECT_EQ(app::CompleteFtpAddress(a), c.problem) << c.in.host << "|" << c.in.path;
        EXPECT_EQ(a.host, c.host);
        if (c.problem == P::None) EXPECT_EQ(a.path, c.path);
    }
    app::TFtpAddress a{"ftp://h", " u ", "p", "x.html", 2121};
    ASSERT_EQ(app::CompleteFtpAddress(a), P::None);
    EXPECT_EQ(app::FtpDocumentUrl(a), "ftp://u:p@h:2121/x.html");
    a.password = "p@ss:w";
    EXPECT_EQ(app::FtpDocumentUrl(a), "ftp://u:p@ss:w@h:2121/x.html");  // the last "@" ends the account
    a.password = "a/b@c";
    EXPECT_EQ(app::FtpDocumentUrl(a), "ftp://u@h:2121/x.html");
}

class WebDownload : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::Ask_internet_connected = 2;  // never ask
        documents::SetMessageHook([this](documents::TMessageKind, const std::string&, const std::string& text) {
            messages.push_back(text);
        });
    }
    void TearDown() override { documents::SetMessageHook({}); }
    std::vector<std::string> messages;
};

TEST_F(WebDownload, ThePageOpensAsANewUntitledCopyDecodedByItsDeclaration) {
    PageServer server;
    const std::string page = "<meta charset=\"utf-8\"><p>Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87</p>";
    server.pages["/page.html"] = PageServer::Ok(page);
    app::TWebRequest request;
    ASSERT_TRUE(app::BuildWebRequest(server.Base() + "/page.html", true, "ann", "pw", request));
    std::string bytes;
    std::string error;
    ASSERT_TRUE(app::DownloadWebPage(request, bytes, error, 10000)) << error;
    EXPECT_EQ(bytes, page);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_NE(server.requests[0].find("Authorization: Basic " + QByteArray("ann:pw").toBase64().toStdString()),
              std::string::npos)
        << server.requests[0];

    documents::TFileObjects list;
    ASSERT_TRUE(app::OpenWebDocument(list, request));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetFileName(0), documents::kUntitledName);
    EXPECT_NE(list.GetText(0).find(documents::Txt("Zażółć")), std::string::npos);
    EXPECT_FALSE(list.IsModified(0));
    EXPECT_TRUE(messages.empty());
}

TEST_F(WebDownload, AMissingPageIsAnErrorAndOpensNothing) {
    PageServer server;
    app::TWebRequest request;
    ASSERT_TRUE(app::BuildWebRequest(server.Base() + "/gone.html", false, "", "", request));
    documents::TFileObjects list;
    EXPECT_FALSE(app::OpenWebDocument(list, request));
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("gone.html"), std::string::npos) << messages[0];
    // No account header without basic authentication.
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].find("Authorization"), std::string::npos);
}

TEST_F(WebDownload, APageBehindBasicAuthenticationOpensOnlyWithItsAccount) {
    PageServer server;
    server.requiredAccount = "ann:pw";
    server.pages["/private.html"] = PageServer::Ok("<p>private</p>");
    struct Case {
        bool basic;
        const char* user;
        const char* password;
        bool opens;
    };
    for (const Case& c : {Case{false, "", "", false}, Case{true, "ann", "wrong", false}, Case{true, " ann ", "pw", true}}) {
        messages.clear();
        app::TWebRequest request;
        ASSERT_TRUE(app::BuildWebRequest(server.Base() + "/private.html", c.basic, c.user, c.password, request));
        documents::TFileObjects list;
        EXPECT_EQ(app::OpenWebDocument(list, request), c.opens) << c.user << ":" << c.password;
        EXPECT_EQ(list.GetCount(), c.opens ? 1 : 0);
        EXPECT_EQ(messages.size(), c.opens ? 0u : 1u);
        if (c.opens) EXPECT_EQ(list.GetText(0), "<p>private</p>");
    }
}

} // namespace

namespace {

// A server that takes the connection and never answers: the download waits for its timeout
// unless it is stopped.
TEST_F(WebDownload, StoppingEndsADownloadUnderWayAndRefusesNewOnes) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    app::TWebRequest request;
    ASSERT_TRUE(app::BuildWebRequest("http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/index.txt", false,
                                     "", "", request));
    auto download = std::async(std::launch::async, [request] {
        std::string bytes;
        std::string error;
        const bool loaded = app::DownloadWebPage(request, bytes, error, 600000);
        return std::make_pair(loaded, error);
    });
    ASSERT_TRUE(silent.waitForNewConnection(30000));
    app::SetWebDownloadsStopped(true);
    // Bounded only so that a download that is never stopped fails here instead of hanging the run.
    ASSERT_EQ(download.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    const auto [loaded, error] = download.get();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(error, documents::Txt("Przerwano!"));

    std::string bytes;
    std::string refused;
    EXPECT_FALSE(app::DownloadWebPage(request, bytes, refused, 600000));
    EXPECT_EQ(refused, documents::Txt("Przerwano!"));
    app::SetWebDownloadsStopped(false);
}

} // namespace
