// Remote links checked by HEAD requests against a local HTTP server that answers scripted
// codes by path.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>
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

// A server that takes the connection and then says nothing, or one byte of its answer at a
// time, slowly: Stop ends the question at once, and the question's time limit holds though
// bytes keep coming (each one starts Qt's transfer timeout again).
class SlowHttp : public QTcpServer {
public:
    bool trickle = false;

protected:
    void incomingConnection(qintptr handle) override {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        if (!trickle) return;
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
        connect(socket, &QTcpSocket::readyRead, socket, [socket, timer] {
            socket->readAll();
            if (!timer->isActive()) {
                socket->write("HTTP/1.1 200 OK\r\nX-Slow:");
                timer->start(100);
            }
        });
    }
};

TEST(LinkCheckProbes, StopAndTheTimeLimitEndAQuestionWhateverTheServerDoes) {
    for (const bool trickle : {false, true}) {
        SCOPED_TRACE(trickle ? "trickling server" : "silent server");
        SlowHttp server;
        server.trickle = trickle;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        const std::string link = "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/page.html";
        QElapsedTimer clock;
        // Stop pressed half a second into the question.
        clock.start();
        const documents::TRemoteLinkProbes stoppable =
            panels::ui::LinkCheckProbes([&] { return clock.elapsed() > 500; }, 600000);
        documents::AnsiString text;
        EXPECT_FALSE(documents::CheckRemoteLink(link, stoppable, text));
        EXPECT_LT(clock.elapsed(), 20000) << "Stop did not end the question";
        // No Stop: the limit of two seconds ends it.
        clock.restart();
        const documents::TRemoteLinkProbes limited = panels::ui::LinkCheckProbes({}, 2000);
        EXPECT_FALSE(documents::CheckRemoteLink(link, limited, text));
        EXPECT_LT(clock.elapsed(), 20000) << "the question outlived its limit";
    }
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

#include "common/isolated_env.h"
#include "foundation/global_options.h"

namespace {

// The titles of a project's pages are shown as the pages write them, whatever their
// encoding: the files are read as text in the charset they declare, not as bytes.
TEST(LinkCheckProject, TitlesOfPagesInEveryEncodingAreShownAsWritten) {
    vorlan::test::ScopedIsolation env;
    foundation::ResetGlobalOptionsToDefaults();
    const std::string title = "Przyk\xC5\x82" "ady \xE2\x80\x93 strona g\xC5\x82\xC3\xB3wna";  // UTF-8
    const std::string body = "</title></head><body><a href=\"x.html\">x</a></body></html>\r\n";
    const auto utf16 = [](const QString& text) {
        std::string out = "\xFF\xFE";
        for (QChar c : text) out += std::string{static_cast<char>(c.unicode() & 0xFF), static_cast<char>(c.unicode() >> 8)};
        return out;
    };
    const struct {
        const char* name;
        std::string bytes;
        QString shown;
    } pages[] = {
        {"utf8.html", "<html><head><meta charset=\"utf-8\"><title>" + title + body, QString::fromUtf8(title)},
        {"utf8-bom.html", "\xEF\xBB\xBF<html><head><title>" + title + body, QString::fromUtf8(title)},
        {"xml.html", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<html><head><title>" + title + body,
         QString::fromUtf8(title)},
        {"cp1250.html",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\"><title>"
         "Przyk\xB3" "ady \x96 strona g\xB3\xF3wna" + body,
         QString::fromUtf8(title)},
        {"latin2.html", "<html><head><meta charset=\"iso-8859-2\"><title>Przyk\xB3" "ady - strona g\xB3\xF3wna" + body,
         QString::fromUtf8("Przykłady - strona główna")},
        {"utf16.html", utf16(QString::fromUtf8("<html><head><title>" + title + body)), QString::fromUtf8(title)},
    };
    panels::ui::TLinkCheckProject project;
    project.name = "site";
    project.folder = (env.Root() / "site").string() + "/";
    for (const auto& page : pages) {
        vorlan::test::WriteFileBytes(env.Root() / "site" / page.name, page.bytes);
        project.files.push_back(project.folder + page.name);
    }
    panels::ui::TLinkCheckHooks hooks;
    hooks.activeProject = [&](panels::ui::TLinkCheckProject& active) {
        active = project;
        return true;
    };
    panels::ui::SetLinkCheckHooks(hooks);
    panels::ui::TLinkCheckPage checker;
    checker.BTN_LinkVerify_CurrentProjectClick();
    panels::ui::SetLinkCheckHooks({});
    std::map<QString, QString> shown;
    for (int i = 0; i < checker.LST_Bottom_LinkVerify->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = checker.LST_Bottom_LinkVerify->topLevelItem(i);
        shown[item->text(1)] = item->text(2);
    }
    EXPECT_EQ(shown.size(), std::size(pages));
    for (const auto& page : pages) EXPECT_EQ(shown[QString::fromLatin1(page.name)], page.shown) << page.name;
}

} // namespace
