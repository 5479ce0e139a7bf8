// The program closed while the download of the online help index hangs: a server of the
// test's own on 127.0.0.1 takes the connection and never answers, or answers a byte a
// second. The process ends at once after its window, and a start right after it gets a
// window of its own.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "real_program.h"

namespace fs = std::filesystem;

namespace {

// Takes every connection; sends nothing, or one byte of an answer each second.
class THangingServer {
public:
    explicit THangingServer(bool trickle) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) sockets_.push_back(socket);
        });
        if (trickle) {
            QObject::connect(&timer_, &QTimer::timeout, [this] {
                static const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
                for (QTcpSocket* socket : sockets_) {
                    const qsizetype sent = socket->property("sent").toLongLong();
                    socket->write(answer.mid(sent % answer.size(), 1));
                    socket->setProperty("sent", sent + 1);
                }
            });
            timer_.start(1000);
        }
    }
    quint16 Port() const { return server_.serverPort(); }
    size_t Connections() const { return sockets_.size(); }

private:
    QTcpServer server_;
    QTimer timer_;
    std::vector<QTcpSocket*> sockets_;
};

class ClosingDuringDownload : public vorlan::test::RealProgramTest, public testing::WithParamInterface<bool> {};

TEST_P(ClosingDuringDownload, TheProcessEndsWithItsWindow) {
    THangingServer server(GetParam());
    ASSERT_NE(server.Port(), 0);
    SetUpProgram("pl");
    foundation::WriteSettingBool("Main", "Ask_before_quit", false);
    foundation::WriteSettingBool("Main", "Ask_before_CloseAll", false);
    foundation::WriteSettingString("Main", "OnlineHelpIndexAddress",
                                   "http://127.0.0.1:" + std::to_string(server.Port()) + "/index.txt");
    const fs::path page = env.Root() / "page.html";
    vorlan::test::WriteFileBytes(page, "<p>page</p>");
    ASSERT_TRUE(Start({QString::fromStdString(page.string())}, "page\\.html")) << "the main window did not show";
    // The download is under way (generous waits: ctest runs window tests side by side).
    ASSERT_TRUE(WaitUntil([&] { return server.Connections() > 0; }, 60000)) << "the download did not start";
    QTest::qWait(2500);
    ASSERT_EQ(program.state(), QProcess::Running);
    ToMainWindow({"key", "alt+F4"});
    // The window goes; the server goes on answering (or not) while the program closes,
    // and the process ends with its window (a second or two on an idle machine), long
    // before the download's own time limit of 15 s would have ended it.
    const auto windowShown = [&] {
        return Xdotool({"search", "--onlyvisible", "--name", "page\\.html"}).split('\n').contains(mainWindow);
    };
    ASSERT_TRUE(WaitUntil([&] { return !windowShown() || program.state() == QProcess::NotRunning; }, 30000))
        << "the window did not close";
    QElapsedTimer afterWindow;
    afterWindow.start();
    const bool ended = WaitUntil([&] { return program.state() == QProcess::NotRunning; }, 8000);
    EXPECT_TRUE(ended) << "the program still runs " << afterWindow.elapsed() << " ms after its window closed";
    // A start right after it gets a window of its own with its page.
    const fs::path other = env.Root() / "other.html";
    vorlan::test::WriteFileBytes(other, "<p>other</p>");
    Stop();
    QProcess next;
    next.setProcessEnvironment(ProgramEnvironment());
    next.start(QStringLiteral(VORLAN_PROGRAM_PATH), {QString::fromStdString(other.string())});
    ASSERT_TRUE(next.waitForStarted(10000));
    EXPECT_FALSE(WaitForWindow("other\\.html", {}).isEmpty()) << "the next start showed no window";
    next.terminate();
    if (!next.waitForFinished(10000)) next.kill();
    next.waitForFinished(5000);
}

INSTANTIATE_TEST_SUITE_P(Servers, ClosingDuringDownload, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "ByteASecond" : "Silent"; });

} // namespace
