// A panel whose contents live in a native window (a browser view's host), floated and docked
// back, stands in its form afterwards, whatever another client (a window manager late with
// the withdrawal) does with its window meanwhile. Another connection to the same X server
// plays that client; the last test runs a real window manager.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QWindow>

#include <xcb/xcb.h>

#include "platform/ui/web_view_ready.h"

#include "common/wait_for.h"
#include "test_application.h"

extern char** environ;

namespace {

using vorlan::test::WaitFor;

xcb_window_t ParentOf(xcb_connection_t* connection, xcb_window_t window) {
    xcb_query_tree_reply_t* reply = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!reply) return 0;
    const xcb_window_t parent = reply->parent;
    std::free(reply);
    return parent;
}

bool Viewable(xcb_connection_t* connection, xcb_window_t window) {
    auto* reply = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    if (!reply) return false;
    const bool viewable = reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// A connection of another client: it moves the panel's window as a window manager would.
class TOtherClient {
public:
    TOtherClient() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~TOtherClient() { xcb_disconnect(connection_); }
    TOtherClient(const TOtherClient&) = delete;
    TOtherClient& operator=(const TOtherClient&) = delete;

    xcb_connection_t* Connection() const { return connection_; }
    xcb_window_t Root() const { return root_; }
    // A frame of the client's own on the root, shown, as a manager frames a window.
    xcb_window_t Frame() {
        const xcb_window_t frame = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, frame, root_, 40, 40, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(connection_, frame);
        return frame;
    }
    // Done by the server when this returns (an answered request follows it).
    void Move(xcb_window_t window, xcb_window_t into) {
        xcb_reparent_window(connection_, window, into, 5, 5);
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    // Hears the withdrawals told to the root (a manager selects this and more).
    void ListenToRoot() {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    // Whether a withdrawal of `window` was told to the root since the last call.
    bool WithdrawalTold(xcb_window_t window) {
        bool told = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if (event->response_type == (0x80 | XCB_UNMAP_NOTIFY) &&
                reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window == window)
                told = true;
            std::free(event);
        }
        return told;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

// The application of one test, a form with a panel holding a browser views' host.
struct TSession : vorlan::test::TTestApplication {
    QMainWindow form;
    QDockWidget* dock = nullptr;
    platform::TWebViewHost* host = nullptr;

    TSession() {
        form.setCentralWidget(new QWidget);
        dock = new QDockWidget(QStringLiteral("Panel"), &form);
        dock->setObjectName(QStringLiteral("Panel"));
        host = new platform::TWebViewHost(dock);
        dock->setWidget(host);
        form.addDockWidget(Qt::RightDockWidgetArea, dock);
        form.resize(700, 450);
        form.move(20, 20);
        form.show();
    }
    xcb_connection_t* Connection() const {
        return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    }
    xcb_window_t PanelWindow() const { return static_cast<xcb_window_t>(dock->winId()); }
    xcb_window_t FormWindow() const { return static_cast<xcb_window_t>(form.winId()); }
    bool InItsForm() const {
        return !dock->isFloating() && ParentOf(Connection(), PanelWindow()) == FormWindow() &&
               Viewable(Connection(), PanelWindow());
    }
    // Floated, moved and docked back; whether it came back into the form.
    bool FloatAndDockBack() {
        dock->setFloating(true);
        if (!WaitFor([&] { return dock->windowHandle() && dock->windowHandle()->isExposed(); }, 5000)) return false;
        dock->move(250, 250);
        WaitFor([] { return false; }, 200);
        dock->setFloating(false);
        return WaitFor([&] { return InItsForm(); }, 5000);
    }
    // In its form, and still there a while later (a late move is undone as it comes).
    bool StaysInItsForm() {
        return WaitFor([&] { return InItsForm(); }, 5000) && !WaitFor([&] { return !InItsForm(); }, 500);
    }
};

TEST(NativeChildWindows, APanelDockedBackIsPutBackWhenAnotherClientTakesItsWindow) {
    TSession session;
    ASSERT_TRUE(WaitFor([&] { return session.form.windowHandle() && session.form.windowHandle()->isExposed(); }, 5000));
    ASSERT_TRUE(session.host->OwnWindow());
    ASSERT_TRUE(session.FloatAndDockBack()) << "the panel did not dock back";
    TOtherClient other;
    other.ListenToRoot();
    const xcb_window_t panel = session.PanelWindow();

    // A manager late with the withdrawal: the window goes back to the root.
    other.Move(panel, other.Root());
    EXPECT_TRUE(session.StaysInItsForm()) << "left on the root";

    // A manager that framed it again: it is withdrawn and taken from the root once let go.
    const xcb_window_t frame = other.Frame();
    other.Move(panel, frame);
    bool told = false;
    WaitFor([&] {
        if (other.WithdrawalTold(panel)) {
            told = true;
            other.Move(panel, other.Root());
        }
        return told && session.InItsForm();
    }, 5000);
    EXPECT_TRUE(told) << "the manager was not told of the withdrawal";
    EXPECT_TRUE(session.StaysInItsForm()) << "left in the frame (" << ParentOf(other.Connection(), panel) << ")";

    // A window that is a panel's own while it floats is left to the manager.
    session.dock->setFloating(true);
    ASSERT_TRUE(WaitFor([&] { return session.dock->windowHandle() && session.dock->windowHandle()->isExposed(); }, 5000));
    other.Move(panel, frame);
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(ParentOf(other.Connection(), panel), frame);
}

TEST(NativeChildWindows, APanelFloatedAndDockedBackUnderAWindowManagerStaysInItsForm) {
    const char* path = "openbox";
    char* args[] = {const_cast<char*>(path), nullptr};
    pid_t manager = 0;
    ASSERT_EQ(posix_spawnp(&manager, path, nullptr, nullptr, args, environ), 0)
        << "openbox is missing (scripts/install-deps installs it)";
    // The manager takes the screen before the form shows.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    {
        TSession session;
        ASSERT_TRUE(WaitFor([&] { return session.form.windowHandle() && session.form.windowHandle()->isExposed(); }, 10000));
        for (int round = 0; round < 15; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            ASSERT_TRUE(session.FloatAndDockBack()) << "the panel did not dock back";
            ASSERT_TRUE(session.StaysInItsForm()) << "the panel's window left its form";
        }
    }
    kill(manager, SIGTERM);
    waitpid(manager, nullptr, 0);
}

} // namespace
