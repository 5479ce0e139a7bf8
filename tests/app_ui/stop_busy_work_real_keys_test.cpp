// Stop in the busy windows of long commands, given as a user gives it: the command started
// from the menus with real keys, Escape as the busy window shows. The work ends, the page
// keeps its bytes, and a download stopped this way never opens a page later.
#include <filesystem>
#include <string>

#include <QTcpServer>
#include <QTcpSocket>

#include "real_program.h"

namespace fs = std::filesystem;

namespace {

// Short Polish paragraphs as people write them: tabs, references written as text, quotes
// and dashes the typography changes, words it binds, breaks of every kind.
std::string LongPage(size_t size) {
    std::string page = "<html>\r\n<head><title>Strona</title></head>\r\n<body>\n";
    const char* breaks[] = {"\r\n", "\n", "\r\n", "\r"};
    for (int i = 0; page.size() < size; ++i) {
        page += "<p>\tAkapit nr " + std::to_string(i) + " i kot, a pies - \"w domu\" z &#20013; oraz dom ;" +
                breaks[i % 4] + "<span>w lesie</span> i\t<b>z</b> \xE2\x80\x94 np. tu</p>" + breaks[(i + 1) % 4];
    }
    return page + "</body>\r\n</html>";
}

// Where two texts part, for a failure's message.
std::string Difference(const std::string& got, const std::string& wanted) {
    size_t at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at]) ++at;
    const size_t from = at > 40 ? at - 40 : 0;
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(wanted.size()) + ", parting at " +
           std::to_string(at) + ": [" + got.substr(from, 100) + "] against [" + wanted.substr(from, 100) + "]";
}

class StopBusyWorkRealKeys : public vorlan::test::RealProgramTest {
protected:
    // Opens the page in the program on its own display.
    void OpenPage(const fs::path& page) {
        SetUpProgram("pl");
        // The window names the page by its title, else by its file.
        const QString title = "Strona|" + QString::fromStdString(page.filename().string()).replace(".", "\\.");
        ASSERT_TRUE(Start({QString::fromStdString(page.string())}, title)) << "the main window did not show";
    }
    // Escape to the busy window as it shows; whether it went away afterwards.
    bool EscapeTheBusyWindow() {
        const QString busy = WaitForWindow(QString::fromUtf8("Proszę czekać"), mainWindow, 120000);
        if (busy.isEmpty()) {
            ADD_FAILURE() << "no busy window showed";
            return false;
        }
        Xdotool({"windowfocus", "--sync", busy});
        Xdotool({"key", "Escape"});
        return WaitUntil([&] { return Xdotool({"search", "--onlyvisible", "--name", QString::fromUtf8("Proszę czekać")}).isEmpty(); },
                         120000);
    }
    // Closes what else shows (a report), types a mark at the end of the page and saves: the
    // file's bytes.
    std::string MarkAndSave(const fs::path& page, const std::string& before) {
        for (int i = 0; i < 3; ++i) {
            QStringList others = Xdotool({"search", "--onlyvisible", "--name", "."}).split('\n', Qt::SkipEmptyParts);
            others.removeAll(mainWindow);
            if (others.isEmpty()) break;
            Xdotool({"windowfocus", "--sync", others.last()});
            Keys({"Escape"});
        }
        // A click into the text gives it the keyboard.
        Xdotool({"windowfocus", "--sync", mainWindow});
        Xdotool({"mousemove", "--window", mainWindow, "620", "400", "click", "1"});
        QTest::qWait(500);
        ToMainWindow({"key", "ctrl+End"});
        ToMainWindow({"type", "Z"});
        ToMainWindow({"key", "ctrl+s"});
        // A long page takes its time to be written.
        WaitUntil([&] { return vorlan::test::ReadFileBytes(page) != before; }, 120000);
        return vorlan::test::ReadFileBytes(page);
    }
};

} // namespace

TEST_F(StopBusyWorkRealKeys, EscapeEndsTheCommandAndThePageKeepsItsBytes) {
    struct Case {
        const char* name;
        QStringList keys;  // from the main window to the command's start
        bool typographyDialog;
    };
    const Case cases[] = {
        // Pisownia > Korekta typograficzna... > Korekta.
        {"typography", {"alt+a", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Return"}, true},
        // Kod HTML > Szybkie formatowanie > HTML: Standardowe.
        {"quick format", {"alt+h", "Up", "Up", "Up", "Up", "Right", "Return"}, false},
    };
    StartWindowManager();
    const std::string before = LongPage(12u << 20);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path page = env.Root() / ("long" + std::to_string(n++) + ".html");
        vorlan::test::WriteFileBytes(page, before);
        OpenPage(page);
        ToMainWindow(QStringList{"key", "--delay", "200"} + c.keys);
        if (c.typographyDialog) {
            const QString dialog = WaitForWindow(QString::fromUtf8("typograficzna"), mainWindow);
            ASSERT_FALSE(dialog.isEmpty()) << "the typography dialog did not open";
            Xdotool({"windowfocus", "--sync", dialog});
            Keys({"Return"});  // its default button, Korekta
        }
        EXPECT_TRUE(EscapeTheBusyWindow()) << "the work went on after Escape";
        const std::string saved = MarkAndSave(page, before);
        EXPECT_TRUE(saved == before + "Z") << "the stopped command changed the page: " << Difference(saved, before + "Z");
        Stop();
    }
}

// The keys typed after a stopped command reach the editor with no click first: the busy
// window gives the keyboard back to the text it took it from.
TEST_F(StopBusyWorkRealKeys, TheEditorTakesKeysAgainWhenTheBusyWindowGoes) {
    StartWindowManager();
    const std::string before = LongPage(12u << 20);
    const fs::path page = env.Root() / "long.html";
    vorlan::test::WriteFileBytes(page, before);
    OpenPage(page);
    // Kod HTML > Szybkie formatowanie > HTML: Standardowe.
    ToMainWindow({"key", "--delay", "200", "alt+h", "Up", "Up", "Up", "Up", "Right", "Return"});
    ASSERT_TRUE(EscapeTheBusyWindow()) << "the work went on after Escape";
    QTest::qWait(1000);
    ToMainWindow({"type", "--delay", "120", "zz"});
    ToMainWindow({"key", "ctrl+s"});
    WaitUntil([&] { return vorlan::test::ReadFileBytes(page) != before; }, 120000);
    std::string saved = vorlan::test::ReadFileBytes(page);
    const size_t typed = saved.find("zz");
    ASSERT_NE(typed, std::string::npos) << "the keys typed after the busy window went nowhere";
    saved.erase(typed, 2);
    EXPECT_TRUE(saved == before) << Difference(saved, before);
}

// Plik > Otwórz z sieci... on a server that answers only after the user stopped: the busy
// window's Escape ends the download and the late answer opens nothing.
TEST_F(StopBusyWorkRealKeys, AStoppedDownloadNeverOpensAPageLater) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket* held = nullptr;
    QObject::connect(&server, &QTcpServer::newConnection, [&] { held = server.nextPendingConnection(); });
    StartWindowManager();
    const std::string before = "<p>the page open before</p>";
    const fs::path page = env.Root() / "open.html";
    vorlan::test::WriteFileBytes(page, before);
    OpenPage(page);
    // Plik > Otwórz z sieci...
    ToMainWindow({"key", "--delay", "200", "alt+p", "Down", "Down", "Down", "Down", "Down", "Return"});
    const QString dialog = WaitForWindow(QString::fromUtf8("sieci"), mainWindow);
    ASSERT_FALSE(dialog.isEmpty()) << "the dialog did not open";
    Xdotool({"windowfocus", "--sync", dialog});
    // A click into the address field, at the top of the first tab.
    Xdotool({"mousemove", "--window", dialog, "300", "66", "click", "1"});
    QTest::qWait(300);
    Keys({"ctrl+a"});
    Type(QString("http://127.0.0.1:%1/late.html").arg(server.serverPort()));
    Keys({"Return"});
    EXPECT_TRUE(WaitUntil([&] { return held != nullptr; }, 60000)) << "the download never reached the server";
    EXPECT_TRUE(EscapeTheBusyWindow()) << "the download went on after Escape";
    // The server answers now, late.
    if (held) {
        const QByteArray body = "<html><body>THE LATE PAGE</body></html>";
        held->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
                    "\r\n\r\n" + body);
        held->flush();
    }
    QTest::qWait(3000);
    EXPECT_TRUE(MarkAndSave(page, before) == before + "Z") << "a page opened after the download was stopped";
}
