// The busy window's Stop on a real X server with a window manager: the main window built as
// the program builds it (its plug-ins), the work started by the program's own commands, and
// Stop clicked or Escape typed through the X server (XTest, by xdotool) while the work waits
// on a server that accepts and never answers. A stop that works ends the work in the middle
// of its question; one that does not lets the question run to its time limit, which marks
// the link as failed. A program of its own: its application runs on that X server.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "common/wait_for.h"
#include "documents/link_check.h"
#include "foundation/ui/progress_window.h"
#include "panels/ui/bottom_panel.h"
#include "panels/ui/link_check_page.h"
#include "platform/ui/modal_runner.h"
#include "program_window_fixture.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs a program with the arguments and waits for it; its exit status.
int RunTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, args[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A server on 127.0.0.1 that takes connections (the system's backlog does) and never says a word.
class TSilentServer {
public:
    TSilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port = ntohs(address.sin_port);
    }
    ~TSilentServer() {
        if (fd_ >= 0) close(fd_);
    }
    TSilentServer(const TSilentServer&) = delete;
    TSilentServer& operator=(const TSilentServer&) = delete;
    int port = 0;

private:
    int fd_ = -1;
};

enum class TStopInput { Click, Escape };

foundation::TBusyDlg* ShownBusyWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* busy = dynamic_cast<foundation::TBusyDlg*>(w); busy && busy->isVisible()) return busy;
    return nullptr;
}

// What was seen of the busy window while the work ran.
struct TBusySeen {
    bool shown = false;
    bool stopEnabled = false;
    bool ownerBlocked = false;  // input to the window behind is blocked and its parts are disabled
    bool inputSent = false;
};

class BusyStopRealInput : public vorlan::test::ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing (scripts/install-deps installs it)";
        SetUpEarlierRun();
        window = std::make_unique<vorlan::test::TProgramWindow>();
        (*window)->resize(1000, 700);
        (*window)->activateWindow();
        ASSERT_TRUE(vorlan::test::WaitFor([&] { return (*window)->isActiveWindow(); }, 10000));
    }
    void TearDown() override {
        window.reset();
        ProgramWindowTest::TearDown();
    }

    // Runs `work` (a command of the program) and, once the busy window has stood a while,
    // stops it with the real input; what was seen then.
    TBusySeen StopWhileBusy(const std::function<void()>& work, TStopInput input) {
        TBusySeen seen;
        int ticks = 0;
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            foundation::TBusyDlg* busy = ShownBusyWindow();
            if (!busy || seen.inputSent) return;
            if (!busy->windowHandle() || !busy->windowHandle()->isExposed()) return;
            seen.shown = true;
            // The work goes on for a while first, as a user waits before giving up.
            if (++ticks < 20) return;
            seen.stopEnabled = busy->StopButton()->isEnabled();
            QWidget* central = (*window)->centralWidget();
            seen.ownerBlocked = QApplication::activeModalWidget() == busy && central && !central->isEnabled();
            seen.inputSent = true;
            if (input == TStopInput::Click) {
                const QPoint at = busy->StopButton()->mapToGlobal(busy->StopButton()->rect().center());
                RunTool({"xdotool", "mousemove", "--sync", std::to_string(at.x()), std::to_string(at.y())});
                RunTool({"xdotool", "click", "1"});
            } else {
                RunTool({"xdotool", "key", "Escape"});
            }
        });
        watch.start();
        work();
        watch.stop();
        return seen;
    }

    std::unique_ptr<vorlan::test::TProgramWindow> window;
};

// Opens a page with the link, lists its links through the program's command and answers the
// link page.
panels::ui::TLinkCheckPage* ListLinksOf(const fs::path& page, const std::string& link, vorlan::test::TProgramWindow& window) {
    vorlan::test::WriteFileBytes(page, "<html><body>\r\n<a href=\"" + link + "\">x</a>\r\n</body></html>\r\n");
    if (!documents::FileObjects().OpenDocument(page.string(), true)) return nullptr;
    QAction* verify = window->Action("BTN_VerifyLinks");
    if (!verify) return nullptr;
    verify->trigger();
    panels::ui::TLinkCheckPage* links = panels::ui::LinkCheckPage();
    if (!links || links->Rows.size() != 1) return nullptr;
    return links;
}

} // namespace

// Every command of the link page that asks servers: HTTP and FTP, all remote links and the
// selected ones, stopped by a click and by Escape.
TEST_F(BusyStopRealInput, StopEndsTheLinkQuestionsOfTheLinkPage) {
    TSilentServer server;
    ASSERT_GT(server.port, 0);
    const std::string port = std::to_string(server.port);
    const struct {
        const char* name;
        std::string link;
        bool selected;  // the context menu's check of the selected rows, not "Weryfikuj zdalne"
        TStopInput input;
    } cases[] = {
        {"http, remote, click", "http://127.0.0.1:" + port + "/a", false, TStopInput::Click},
        {"http, remote, Escape", "http://127.0.0.1:" + port + "/a", false, TStopInput::Escape},
        {"ftp, remote, click", "ftp://127.0.0.1:" + port + "/a", false, TStopInput::Click},
        {"ftp, selected, Escape", "ftp://127.0.0.1:" + port + "/a", true, TStopInput::Escape},
        {"http, selected, click", "http://127.0.0.1:" + port + "/b", true, TStopInput::Click},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panels::ui::TLinkCheckPage* links = ListLinksOf(env.TempDir() / ("page" + std::to_string(++n) + ".html"), c.link, *window);
        ASSERT_NE(links, nullptr);
        ASSERT_EQ(links->Rows[0].State, documents::kLinkUnverified);
        if (c.selected) {
            links->LST_Bottom_LinkVerify->selectAll();
            ASSERT_FALSE(links->LST_Bottom_LinkVerify->selectedItems().isEmpty());
        }
        QAction* command = c.selected ? links->PMNU_LinkVerify_CheckLink : links->BTN_LinkVerify_VerifyRemote;
        const TBusySeen seen = StopWhileBusy([&] { command->trigger(); }, c.input);
        EXPECT_TRUE(seen.shown);
        EXPECT_TRUE(seen.inputSent);
        EXPECT_TRUE(seen.stopEnabled);
        EXPECT_TRUE(seen.ownerBlocked);
        // Stopped in the middle of the question: the link was neither found nor failed.
        EXPECT_EQ(links->Rows[0].State, documents::kLinkUnverified) << links->Rows[0].Result;
        EXPECT_EQ(ShownBusyWindow(), nullptr);
        // The window is usable again.
        ASSERT_NE((*window)->centralWidget(), nullptr);
        EXPECT_TRUE((*window)->centralWidget()->isEnabled());
        EXPECT_TRUE(links->isEnabled());
        auto& docs = documents::FileObjects();
        while (docs.GetCount() > 0) docs.RemoveDocument(docs.GetCount() - 1);
    }
}

// The owners the program gives the busy window elsewhere: the main window (the SQL tool, the
// project commands, the syntax check of a project), a part of it (a bottom panel page), a
// modal form over it (project statistics, the formatters, typography, publishing) and a part
// of such a form (the server test of the settings). Each time the window's own loop polls
// Stop between steps, as the work of those places does.
TEST_F(BusyStopRealInput, StopWorksWhateverOwnerTheBusyWindowHas) {
    const struct {
        const char* name;
        bool inForm;     // the owner lies in a modal form shown over the main window
        bool framePart;  // a part of the owner window, not the window itself
        TStopInput input;
    } cases[] = {
        {"main window, click", false, false, TStopInput::Click},
        {"main window, Escape", false, false, TStopInput::Escape},
        {"bottom panel page, click", false, true, TStopInput::Click},
        {"modal form, Escape", true, false, TStopInput::Escape},
        {"part of a modal form, click", true, true, TStopInput::Click},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool stopped = false;
        int steps = 0;
        bool formBlocked = true;
        // A long work of many short steps, as the program's loops are (bounded so that a
        // stop that never comes still ends the test).
        const auto work = [&](QWidget* owner) {
            foundation::TBusyDlg busy(owner);
            busy.SetLine1(QStringLiteral("..."));
            busy.show();
            for (steps = 0; steps < 600 && !stopped; ++steps) {
                vorlan::test::WaitFor([] { return false; }, 50);
                if (QWidget* form = owner->window(); form != window->window.get())
                    formBlocked = formBlocked && !form->findChild<QLabel*>()->isEnabled();
                stopped = busy.StopRequested() || busy.Stopped;
            }
        };
        QWidget* owner = window->window.get();
        if (!c.inForm && c.framePart) {
            panels::ui::ShowBottomPanelPage(panels::ui::tabLinks);
            owner = panels::ui::LinkCheckPage();
            ASSERT_NE(owner, nullptr);
        }
        TBusySeen seen;
        if (c.inForm) {
            QDialog form(window->window.get());
            auto* layout = new QVBoxLayout(&form);
            auto* frame = new QWidget(&form);
            layout->addWidget(frame);
            (new QVBoxLayout(frame))->addWidget(new QLabel(QStringLiteral("ramka"), frame));
            layout->addWidget(new QLabel(QStringLiteral("formularz"), &form));
            form.resize(400, 300);
            QTimer::singleShot(0, &form, [&] {
                seen = StopWhileBusy([&] { work(c.framePart ? frame : static_cast<QWidget*>(&form)); }, c.input);
                form.accept();
            });
            platform::RunModal(form);
        } else {
            seen = StopWhileBusy([&] { work(owner); }, c.input);
        }
        EXPECT_TRUE(seen.shown);
        EXPECT_TRUE(seen.stopEnabled);
        EXPECT_TRUE(seen.ownerBlocked);
        EXPECT_TRUE(formBlocked);
        EXPECT_TRUE(stopped) << steps << " steps";
        EXPECT_TRUE((*window)->centralWidget()->isEnabled());
    }
}

// An X server and a window manager of the test's own; the application runs on them.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    vorlan::test::ScopedIsolation processEnv;
    const std::string runtimeDir = (processEnv.Root() / "runtime").string();
    std::error_code ec;
    fs::create_directories(runtimeDir, ec);
    fs::permissions(runtimeDir, fs::perms::owner_all, ec);
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty()) {
        std::fprintf(stderr, "Xvfb or openbox is not installed (scripts/install-deps installs them)\n");
        return 1;
    }
    // The server picks a free display and writes its number to our pipe (-displayfd).
    int fds[2];
    if (pipe(fds) != 0) return 1;
    std::string program = xvfb.toStdString(), displayfd = "-displayfd", fdArg = std::to_string(fds[1]), screen = "-screen",
                number = "0", size = "1280x900x24", nolisten = "-nolisten", tcp = "tcp", noreset = "-noreset";
    char* args[] = {program.data(), displayfd.data(), fdArg.data(), screen.data(), number.data(), size.data(),
                    nolisten.data(), tcp.data(), noreset.data(), nullptr};
    pid_t server = 0;
    if (posix_spawn(&server, program.c_str(), nullptr, nullptr, args, environ) != 0) return 1;
    close(fds[1]);
    std::string said;
    char ch = 0;
    while (said.find('\n') == std::string::npos && read(fds[0], &ch, 1) == 1) said += ch;
    close(fds[0]);
    if (said.empty() || said[0] < '0' || said[0] > '9') {
        std::fprintf(stderr, "Xvfb could not be started\n");
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        return 1;
    }
    const std::string shown = ":" + said.substr(0, said.find('\n'));
    setenv("DISPLAY", shown.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::string manager = openbox.toStdString();
    char* managerArgs[] = {manager.data(), nullptr};
    pid_t windowManager = 0;
    if (posix_spawn(&windowManager, manager.c_str(), nullptr, nullptr, managerArgs, environ) != 0) return 1;
    int result = 1;
    {
        QApplication app(argc, argv);
        // The window manager is ready when it has taken the screen.
        vorlan::test::WaitFor([] { return false; }, 1000);
        result = RUN_ALL_TESTS();
    }
    kill(windowManager, SIGTERM);
    waitpid(windowManager, nullptr, 0);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return result;
}
