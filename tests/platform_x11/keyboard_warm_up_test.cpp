// The keyboard warm-up in a real X11 session: the toolkit's compose input context reads its
// table before any key is typed, no widget sees the press that made it, and typing goes on
// as before. The test starts an Xvfb of its own.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include "platform/ui/keyboard_warm_up.h"
#include "platform/ui/x11_keyboard.h"

#include "common/wait_for.h"

extern char** environ;

namespace {

QStringList& Messages() {
    static QStringList messages;
    return messages;
}

void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& text) { Messages() << text; }

bool ComposeTableRead() {
    for (const QString& m : Messages())
        if (m.contains(QStringLiteral("detected locale"))) return true;
    return false;
}

class TKeyCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) ++presses;
        return false;
    }
};

// The key that types `keysym` (0 when none), as the server maps it.
xcb_keycode_t KeyCodeOf(xcb_connection_t* connection, xcb_keysym_t keysym) {
    const platform::TKeyboardMapping mapping = platform::ReadKeyboardMapping(connection);
    for (int key = 0; key < mapping.KeyCount(); ++key)
        if (mapping.Symbol(key, 0) == keysym) return static_cast<xcb_keycode_t>(mapping.first + key);
    return 0;
}

TEST(KeyboardWarmUp, TheComposeTableIsReadBeforeTheFirstKeyAndNoWidgetSeesThePress) {
    int argc = 1;
    char name[] = "test_platform_x11";
    char* argv[] = {name, nullptr};
    QLoggingCategory::setFilterRules(QStringLiteral("qt.xkb.compose.debug=true"));
    qInstallMessageHandler(KeepMessage);
    QApplication app(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    layout->addWidget(edit);
    TKeyCounter counter;
    edit->installEventFilter(&counter);
    window.show();
    window.activateWindow();
    edit->setFocus();
    ASSERT_TRUE(vorlan::test::WaitFor([&] { return QGuiApplication::focusWindow() != nullptr && edit->hasFocus(); }, 5000));
    EXPECT_FALSE(ComposeTableRead()) << "nothing read it before the warm-up";

    platform::WarmUpKeyboardInput();
    EXPECT_TRUE(vorlan::test::WaitFor(ComposeTableRead, 5000)) << "the table is read with no key typed";
    vorlan::test::WaitFor([] { return false; }, 300);
    EXPECT_EQ(counter.presses, 0) << "the press is taken away before the widget";
    EXPECT_TRUE(edit->text().isEmpty());

    // A key the user types after it is typed as ever.
    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* connection = x11->connection();
    const xcb_keycode_t a = KeyCodeOf(connection, 'a');
    ASSERT_NE(a, 0);
    xcb_key_press_event_t press{};
    press.response_type = XCB_KEY_PRESS;
    press.detail = a;
    press.time = XCB_CURRENT_TIME;
    press.root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    press.event = static_cast<xcb_window_t>(window.windowHandle()->winId());
    press.same_screen = 1;
    xcb_send_event(connection, 0, press.event, XCB_EVENT_MASK_KEY_PRESS, reinterpret_cast<const char*>(&press));
    xcb_flush(connection);
    EXPECT_TRUE(vorlan::test::WaitFor([&] { return edit->text() == QStringLiteral("a"); }, 3000)) << edit->text().toStdString();
    EXPECT_EQ(counter.presses, 1);
    qInstallMessageHandler(nullptr);
}

} // namespace

// An X server of the test's own on a free display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        std::fprintf(stderr, "Xvfb is not installed (scripts/install-deps installs it)\n");
        return 1;
    }
    // The server picks a free display and writes its number to our pipe (-displayfd):
    // looking for a free number ourselves races other tests started at the same moment.
    int fds[2];
    if (pipe(fds) != 0) return 1;
    const std::string program = xvfb.toStdString();
    const std::string fd = std::to_string(fds[1]);
    std::string path = program, displayfd = "-displayfd", fdArg = fd, screen = "-screen", geometry = "0",
                size = "800x600x24", nolisten = "-nolisten", tcp = "tcp", noreset = "-noreset";
    // Each test makes and ends an application of its own: without -noreset the server resets
    // when the last one leaves, and refuses the next test's connection while it does.
    char* args[] = {path.data(), displayfd.data(), fdArg.data(), screen.data(), geometry.data(),
                    size.data(), nolisten.data(), tcp.data(), noreset.data(), nullptr};
    pid_t server = 0;
    if (posix_spawn(&server, program.c_str(), nullptr, nullptr, args, environ) != 0) {
        std::fprintf(stderr, "Xvfb could not be started\n");
        return 1;
    }
    close(fds[1]);
    std::string said;
    char c = 0;
    while (said.find('\n') == std::string::npos && read(fds[0], &c, 1) == 1) said += c;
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
    setenv("QT_IM_MODULE", "compose", 1);
    const int result = RUN_ALL_TESTS();
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return result;
}
