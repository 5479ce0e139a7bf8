// The hot key: a passive X11 key grab on the root window read by a native event filter, and
// an application event filter for the presses that reach the program's own windows.
#include "platform/ui/system_hot_key.h"

#include <cstdlib>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>

#include <xcb/xcb.h>

#include "platform/ui/x11_keyboard.h"

namespace platform {

namespace {

// Both sides of a comparison are masked with this, so other bits Qt may set, such as the keypad
// one, do not spoil a match.
constexpr Qt::KeyboardModifiers kModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
// The same four modifiers in X terms. Masking an event's state with it drops the lock bits and the
// mouse button bits before the comparison.
constexpr uint16_t kXModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
// Caps Lock and Num Lock change nothing: the key is grabbed with each of their states.
constexpr uint16_t kLockStates[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// Alt is taken to be Mod1 and Meta Mod4. Ctrl+Alt gives 0x04 | 0x08 = 0x0C. The result stays
// within kXModifiers, which the comparison in nativeEventFilter relies on.
uint16_t XModifiers(Qt::KeyboardModifiers modifiers) {
    uint16_t x = 0;
    if (modifiers & Qt::ShiftModifier) x |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier) x |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier) x |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier) x |= XCB_MOD_MASK_4;  // the Windows key
    return x;
}

// The key that types `keysym`, preferring one where it needs no Shift; 0 when none.
xcb_keycode_t KeyCodeOf(xcb_connection_t* connection, xcb_keysym_t keysym) {
    // Columns are the outer loop: the first symbol of every key is looked at before the second
    // symbol of any. Zero can mean "none" because X key codes start at 8.
    const TKeyboardMapping mapping = ReadKeyboardMapping(connection);
    for (int column = 0; column < mapping.perKey; ++column)
        for (int key = 0; key < mapping.KeyCount(); ++key)
            if (mapping.Symbol(key, column) == keysym) return static_cast<xcb_keycode_t>(mapping.first + key);
    return 0;
}

} // namespace

// Qt numbers letters by their capitals, while an unshifted key types the small one: Key_A, 0x41,
// becomes 0x61. Letters must be tested before the printable range, which contains them. Function
// keys are consecutive, so F5 gives 0xFFBE + 4 = 0xFFC2.
unsigned KeySymOfQtKey(Qt::Key key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<unsigned>(key) + ('a' - 'A');
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) return static_cast<unsigned>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return 0xFFBE + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape: return 0xFF1B;
    case Qt::Key_Tab: return 0xFF09;
    case Qt::Key_Backspace: return 0xFF08;
    case Qt::Key_Return: return 0xFF0D;
    // Qt's Enter is the keypad key, apart from Return, so only the one asked for is grabbed.
    case Qt::Key_Enter: return 0xFF8D;
    case Qt::Key_Insert: return 0xFF63;
    case Qt::Key_Delete: return 0xFFFF;
    case Qt::Key_Pause: return 0xFF13;
    case Qt::Key_Print: return 0xFF61;
    case Qt::Key_Home: return 0xFF50;
    case Qt::Key_Left: return 0xFF51;
    case Qt::Key_Up: return 0xFF52;
    case Qt::Key_Right: return 0xFF53;
    case Qt::Key_Down: return 0xFF54;
    case Qt::Key_PageUp: return 0xFF55;
    case Qt::Key_PageDown: return 0xFF56;
    case Qt::Key_End: return 0xFF57;
    default: return 0;
    }
}

// One object serves as both filters and as the context of the queued call, so a call still waiting
// when it is destroyed is dropped.
struct TSystemHotKey::TImpl : QObject, QAbstractNativeEventFilter {
    std::function<void()> pressed;
    QKeyCombination key;
    bool registered = false;
    bool firePending = false;
    // The X11 grab, while it holds.
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_keycode_t keycode = 0;
    uint16_t modifiers = 0;
    bool grabbed = false;

    // Queues one call to `pressed`; presses that arrive before it has run are merged into it.
    void Fire() {
        if (firePending) return;
        firePending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the callback, so that a press arriving while it runs, say in a
                // modal form's event loop, can queue the next call.
                firePending = false;
                // Tested again here because Unregister may have run since the call was queued.
                if (registered && pressed) pressed();
            },
            Qt::QueuedConnection);
    }

    bool Matches(const QKeyEvent& event) const {
        return event.key() == key.key() && (event.modifiers() & kModifiers) == (key.keyboardModifiers() & kModifiers);
    }

    // Presses in the program's own windows (all of them, when there is no grab).
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!registered || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
            return QObject::eventFilter(watched, event);
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (!Matches(*keyEvent)) return false;
        // Taken before any shortcut of the window could take it.
        event->accept();
        // Qt sends ShortcutOverride ahead of the key press. It is only claimed here, so that one
        // press does not fire twice.
        if (event->type() == QEvent::KeyPress) Fire();
        return true;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (!grabbed || type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit only marks events sent by another client, so it is masked off.
        const uint8_t kind = event->response_type & 0x7F;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        // X gives key releases the same layout as presses, so one cast serves both.
        const auto* keyEvent = reinterpret_cast<const xcb_key_press_event_t*>(event);
        // The grab reports its keys on the root window; key events reported for other windows are
        // left to Qt.
        if (keyEvent->event != root || keyEvent->detail != keycode || (keyEvent->state & kXModifiers) != modifiers) return false;
        // The release of the grabbed key is swallowed too, without firing.
        if (kind == XCB_KEY_PRESS) Fire();
        return true;
    }

    bool Grab() {
#if QT_CONFIG(xcb)
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection()) return false;
#else
        return false;
#endif
        // Without a key symbol or a key code nothing has been asked of the server yet, and
        // `grabbed` stays false.
        const unsigned keysym = KeySymOfQtKey(key.key());
        if (!keysym) return false;
        connection = x11->connection();
        keycode = KeyCodeOf(connection, keysym);
        if (!keycode) return false;
        modifiers = XModifiers(key.keyboardModifiers());
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        bool ok = true;
        // A passive grab matches the exact modifier state, so each lock combination needs its own.
        // Ctrl+Alt is grabbed as 0x0C, 0x0E, 0x1C and 0x1E.
        for (const uint16_t lock : kLockStates) {
            // Owner events are off (the 0), so presses over the program's own windows are reported
            // on the root as well, as nativeEventFilter expects.
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(connection, 0, root, modifiers | lock, keycode,
                                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
                std::free(error);  // another program holds it
                ok = false;
            }
        }
        // Set even after a failure, since Ungrab returns early without it and the combinations
        // that were granted would stay grabbed.
        grabbed = true;
        if (!ok) Ungrab();
        return ok;
    }

    // Uses the connection, root, key code and modifiers stored by Grab, so it must run before they
    // are replaced.
    void Ungrab() {
        if (!grabbed) return;
        for (const uint16_t lock : kLockStates) xcb_ungrab_key(connection, keycode, root, modifiers | lock);
        xcb_flush(connection);
        grabbed = false;
    }
};

TSystemHotKey::TSystemHotKey(std::function<void()> pressed) : impl_(std::make_unique<TImpl>()) {
    impl_->pressed = std::move(pressed);
}

TSystemHotKey::~TSystemHotKey() { Unregister(); }

// The former key is released first, so a refused key leaves nothing registered.
bool TSystemHotKey::Register(QKeyCombination key) {
    Unregister();
    if (key.key() == Qt::Key_unknown || key.key() == 0) return false;
    impl_->key = key;
    // Stays true when Grab fails: the application filter then still catches the key in the
    // program's windows. The result tells only of the grab.
    impl_->registered = true;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(impl_.get());
        app->installNativeEventFilter(impl_.get());
    }
    return impl_->Grab();
}

// May be called repeatedly. The grab goes first, while its stored values still describe it.
void TSystemHotKey::Unregister() {
    if (!impl_->registered) return;
    impl_->Ungrab();
    impl_->registered = false;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(impl_.get());
        app->removeEventFilter(impl_.get());
    }
}

// Also true after a Register that returned false for want of the grab.
bool TSystemHotKey::IsRegistered() const { return impl_->registered; }

} // namespace platform
