#include "platform/ui/keyboard_warm_up.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include "platform/ui/x11_keyboard.h"

namespace platform {

namespace {

// A key the keyboard maps to no symbol at all (0 when every key types something).
xcb_keycode_t SilentKeyCode(xcb_connection_t* connection) {
    const TKeyboardMapping mapping = ReadKeyboardMapping(connection);
    // From the top: the low codes are the ones keyboards and layouts fill first.
    for (int key = mapping.KeyCount() - 1; key >= 0; --key) {
        bool silent = true;
        for (int column = 0; column < mapping.perKey && silent; ++column) silent = mapping.Symbol(key, column) == 0;
        if (silent) return static_cast<xcb_keycode_t>(mapping.first + key);
    }
    return 0;
}

class TWarmUp : public QObject {
public:
    explicit TWarmUp(QObject* parent) : QObject(parent) {
        ticks_.setInterval(250);
        connect(&ticks_, &QTimer::timeout, this, [this] { Tick(); });
        ticks_.start();
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (sent_ && keycode_ != 0 && key->nativeScanCode() == keycode_ && key->text().isEmpty()) {
            if (type == QEvent::KeyPress) Finish();
            return true;  // ours: no widget sees it
        }
        // A key typed before: the input is ready already.
        if (type == QEvent::KeyPress && event->spontaneous() && !sent_) Finish();
        return false;
    }

private:
    void Tick() {
        if (++tries_ > 120) {  // half a minute without a text input in focus
            Finish();
            return;
        }
        if (sent_) return;
        QWindow* window = QGuiApplication::focusWindow();
        QObject* focus = QGuiApplication::focusObject();
        if (!window || !focus || QGuiApplication::applicationState() != Qt::ApplicationActive) return;
        // The input context only reads its table for a focus that takes typed text.
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(focus, &query);
        if (!query.value(Qt::ImEnabled).toBool()) return;
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection || (keycode_ = SilentKeyCode(connection)) == 0) {
            Finish();
            return;
        }
        xcb_key_press_event_t press{};
        press.response_type = XCB_KEY_PRESS;
        press.detail = keycode_;
        press.time = XCB_CURRENT_TIME;
        press.root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        press.event = static_cast<xcb_window_t>(window->winId());
        press.child = XCB_NONE;
        press.same_screen = 1;
        // Filters see events in the reverse order they were installed in: ours goes first.
        qApp->installEventFilter(this);
        sent_ = true;
        xcb_send_event(connection, 0, press.event, XCB_EVENT_MASK_KEY_PRESS, reinterpret_cast<const char*>(&press));
        xcb_flush(connection);
        tries_ = 100;  // a few seconds for the press to come back, then give up
    }

    void Finish() {
        ticks_.stop();
        qApp->removeEventFilter(this);
        deleteLater();
    }

    QTimer ticks_;
    int tries_ = 0;
    bool sent_ = false;
    quint32 keycode_ = 0;
};

} // namespace

void WarmUpKeyboardInput() {
    static bool started = false;
    if (started || !qGuiApp || !qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) return;
    started = true;
    new TWarmUp(qApp);
}

} // namespace platform
