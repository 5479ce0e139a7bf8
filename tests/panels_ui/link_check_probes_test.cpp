// Remote links checked by HEAD requests against a local HTTP server that answers scripted
// codes by path.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <map>

#include "documents/link_check.h"
#include "panels/ui/link_check_page.h"
#include "platform/ansi_text.h"

namespace {

class ScriptedHttp : public QTcpServer {
public:
    std::map<std::string, int> codes;
    std::vector<std::string> requests;

protected:
    void incomingConnection(qintptr handle) override {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            const QByteArray request = socket->readAll();
            const QList<QByteArray> first = request.split('\r').value(0).split(' ');
            const std::string method = first.value(0).toStdString(), path = first.value(1).toStdString();
            requests.push_back(method + " " + path);
            const auto it = codes.find(path);
            const int code = it == codes.end() ? 404 : it->second;
            socket->write("HTTP/1.1 " + QByteArray::number(code) + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        });
    }
};

TEST(LinkCheckProbes, HeadRequestsGiveThePartsTexts) {
    ScriptedHttp server;
    server.codes = {{"/ok.html", 200}, {"/moved", 301}, {"/secret", 401}, {"/error", 500}};
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const std::string base = "http://127.0.0.1:" + std::to_string(server.serverPort());
    const documents::TRemoteLinkProbes probes = panels::ui::LinkCheckProbes();
    const struct {
        const char* path;
        bool found;
        const char* text;
    } cases[] = {
        {"/ok.html#frag", true, "OK    (200): Plik odnaleziony"},
        {"/moved", true, "UWAGA (301): Przekierowanie (strona permanentnie przeniesiona)"},
        {"/secret", false, "UWAGA (401): Plik istnieje, lecz wymagana jest autoryzacja!"},
        {"/error", false, "UWAGA (500): Wystąpił wewnętrzny błąd serwera! Możliwy skrypt CGI."},
        {"/missing", false, "BŁĄD  (404): Plik nie znaleziony!"},
    };
    for (const auto& c : cases) {
        documents::AnsiString text;
        EXPECT_EQ(documents::CheckRemoteLink(base + c.path, probes, text), c.found) << c.path;
        EXPECT_EQ(text, platform::Utf8ToAnsi(c.text)) << c.path;
    }
    ASSERT_EQ(server.requests.size(), 5u);
    EXPECT_EQ(server.requests[0], "HEAD /ok.html");
    // A server that is not there is a failed connection with its reason.
    server.close();
    documents::AnsiString text;
    EXPECT_FALSE(documents::CheckRemoteLink(base + "/ok.html", probes, text));
    EXPECT_EQ(text.rfind(platform::Utf8ToAnsi("BŁĄD: Połączenie nie powiodło się! ("), 0), 0u);
}

} // namespace

#include <QHeaderView>
#include <QTreeWidget>

namespace {

// Every column of the results list shows its whole title.
TEST(LinkCheckPageLook, ColumnTitlesAreNotCut) {
    panels::ui::TLinkCheckPage page;
    auto* list = page.findChild<QTreeWidget*>("LST_Bottom_LinkVerify");
    ASSERT_NE(list, nullptr);
    const QFontMetrics metrics(list->header()->font());
    for (int column = 1; column < list->columnCount(); ++column)
        EXPECT_GT(list->header()->sectionSize(column), metrics.horizontalAdvance(list->headerItem()->text(column)))
            << list->headerItem()->text(column).toStdString();
}

} // namespace
