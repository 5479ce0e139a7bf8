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

// A search by expression stopped at its busy window, started from the Replace dialog with
// real keys (Wszystkie, then Escape; Następny, then a click on Zatrzymaj): the keyboard goes
// back to the dialog, Escape closes it and what is typed next lands in the page at the
// caret, with no click first.
TEST_F(StopBusyWorkRealKeys, AStoppedSearchGivesTheKeyboardBackToTheDialogAndThenToThePage) {
    const struct {
        const char* name;
        const char* button;
        bool click;
    } cases[] = {{"Wszystkie, Escape", "alt+w", false}, {"Następny, Zatrzymaj", "alt+n", true}};
    StartWindowManager();
    // One long line the expression backtracks over at every place, then lines of other kinds.
    std::string before = "<p>";
    for (int i = 0; i < 500000; ++i) before += "ab";
    before += "</p>\r\n<p>\t\xC5\xBC\xC3\xB3\xC5\x82w i kot &#20013;</p>\n";
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpProgram("pl");
        const std::string name = "strona" + std::to_string(n++) + ".html";
        const fs::path page = env.Root() / name;
        vorlan::test::WriteFileBytes(page, before);
        program.setProcessEnvironment(ProgramEnvironment());
        program.start(QStringLiteral(VORLAN_PROGRAM_PATH), {QString::fromStdString(page.string())});
        ASSERT_TRUE(program.waitForStarted(10000));
        // The long line: Tak, its colouring lightened; whether to unpack it: Nie.
        QString asked;
        for (const char* key : {"Return", "Escape"}) {
            asked = WaitForWindow("Uwaga", asked, 90000);
            if (asked.isEmpty()) ReportScreen();
            ASSERT_FALSE(asked.isEmpty()) << "the opening asked nothing before " << key;
            QTest::qWait(500);
            Xdotool({"windowactivate", "--sync", asked});
            Xdotool({"key", key});
        }
        mainWindow = WaitForWindow(QString::fromStdString(name).replace(".", "\\."), {}, 90000);
        ASSERT_FALSE(mainWindow.isEmpty()) << "the page did not open";
        QTest::qWait(1000);
        ToMainWindow({"key", "ctrl+Home", "ctrl+r"});
        const QString dialog = WaitForWindow("zamiana|Wyszukiwanie", mainWindow);
        ASSERT_FALSE(dialog.isEmpty()) << "the Replace dialog did not open";
        Xdotool({"windowfocus", "--sync", dialog});
        Keys({"ctrl+a"});
        Type("(a|b)*c");
        // Past Następny to the replacement.
        Keys({"Tab", "Tab"});
        Keys({"ctrl+a"});
        Type("X");
        // Past Zamień, Wszystkie, the letter case and whole words to Wyrażenia regularne.
        Keys({"Tab", "Tab", "Tab", "Tab", "Tab", "space"});
        Keys({c.button});
        const QString busy = WaitForWindow(QString::fromUtf8("Proszę czekać"), mainWindow, 60000);
        ASSERT_FALSE(busy.isEmpty()) << "no busy window showed";
        QTest::qWait(1000);
        if (c.click) {
            // Zatrzymaj, in the middle under the bar.
            const QStringList size = Xdotool({"getwindowgeometry", busy}).split('\n').filter("Geometry");
            ASSERT_EQ(size.size(), 1);
            const QStringList wh = size.front().section(':', 1).trimmed().split('x');
            ASSERT_EQ(wh.size(), 2);
            Xdotool({"mousemove", "--window", busy, QString::number(wh[0].toInt() / 2),
                     QString::number(wh[1].toInt() - 26), "click", "1"});
        } else {
            Keys({"Escape"});
        }
        ASSERT_TRUE(WaitUntil([&] { return Xdotool({"search", "--onlyvisible", "--name", QString::fromUtf8("Proszę czekać")}).isEmpty(); },
                              60000))
            << "the search went on after Stop";
        QTest::qWait(500);
        // No window is chosen for the keys: they go where the keyboard is.
        Keys({"Escape"});
        Type("zz");
        Keys({"ctrl+s"});
        WaitUntil([&] { return vorlan::test::ReadFileBytes(page) != before; }, 30000);
        const std::string saved = vorlan::test::ReadFileBytes(page);
        EXPECT_TRUE(saved == "zz" + before) << "the keys after Stop went elsewhere: " << Difference(saved, "zz" + before);
        Stop();
    }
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
