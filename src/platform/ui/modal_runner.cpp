// The one place where modal forms are shown.
#include "platform/ui/modal_runner.h"
#include "platform/ui/form_screen_fit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

namespace platform {

namespace {
ModalRunner& Runner() {
    static ModalRunner runner;
    return runner;
}

QWidget* OwnerOf(QWidget& form) {
    if (QWidget* parent = form.parentWidget()) return parent->window();
    if (QWidget* active = QApplication::activeWindow(); active && active != &form) return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &form && top->isVisible() && qobject_cast<QMainWindow*>(top)) return top;
    return nullptr;
}

// Raises the form and gives it the keyboard. The toolkit asks the X server for the focus
// with the time of the last event it read; when another client (a window manager, a test
// tool) moved the focus since, that request is older and the server ignores it: the keys
// then go to the window the form blocks and are lost. `now` asks at the server's current
// time as well, for a form that stands on the screen while the keyboard has just come to one
// of the program's windows (it is never taken so from another program).
void TakeKeyboard(QWidget& form, bool now = false) {
    if (!form.isVisible()) return;
    form.raise();
    form.activateWindow();
    if (!now || !form.windowHandle() || !form.windowHandle()->isExposed()) return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(form.winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

// While a modal form runs, the keyboard given from outside to a window it blocks goes back
// to the form (the toolkit's own hand-over carries an old time and is ignored), and the
// keys that come to such a window meanwhile go to the form.
class TBlockedFocusReturn : public QAbstractNativeEventFilter {
public:
    explicit TBlockedFocusReturn(QDialog& form) : form_(&form) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !form_) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
            // A key that reaches a blocked window before the focus is back (read in one go
            // with the focus change, by a busy program) is the form's: the toolkit drops
            // keys of a blocked window.
            auto* key = static_cast<xcb_key_press_event_t*>(message);
            if (QApplication::activeModalWidget() != form_ || !form_->isVisible()) return false;
            QWidget* target = QWidget::find(static_cast<WId>(key->event));
            if (target && Blocks(*target->window())) key->event = static_cast<xcb_window_t>(form_->winId());
            return false;
        }
        if (type != XCB_FOCUS_IN) return false;
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
        if (focus->detail == XCB_NOTIFY_DETAIL_POINTER || focus->mode == XCB_NOTIFY_MODE_GRAB ||
            focus->mode == XCB_NOTIFY_MODE_UNGRAB)
            return false;
        if (QApplication::activeModalWidget() != form_) return false;
        QWidget* target = QWidget::find(static_cast<WId>(focus->event));
        if (!target || !Blocks(*target->window())) return false;
        focusCameToBlocked_ = true;
        QTimer::singleShot(0, form_, [form = form_] {
            if (form && QApplication::activeModalWidget() == form) TakeKeyboard(*form, true);
        });
        return false;
    }

    // Whether the keyboard was given from outside to a window the form blocked.
    bool FocusCameToBlocked() const { return focusCameToBlocked_; }

private:
    bool Blocks(QWidget& window) const {
        if (&window == form_ || form_->isAncestorOf(&window)) return false;
        if (form_->windowModality() == Qt::ApplicationModal) return true;
        for (QWidget* owner = form_->parentWidget(); owner; owner = owner->parentWidget())
            if (owner->window() == &window) return true;
        return false;
    }

    QPointer<QDialog> form_;
    bool focusCameToBlocked_ = false;
};

// A form that ends while the keyboard is with a window it blocked (given to it from outside,
// the keys after it the form's) leaves the toolkit without an active window: the server
// makes no focus event for a window that has the focus already. That window is told it has
// it, so that its shortcuts work and not only its typing.
void ActivateWhereTheKeyboardIs() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (!reply) return;
    const xcb_window_t focused = reply->focus;
    std::free(reply);
    QWidget* holder = QWidget::find(static_cast<WId>(focused));
    if (!holder || !holder->isWindow() || !holder->isVisible() || holder->isActiveWindow() ||
        QApplication::activeModalWidget())
        return;
    char event[32] = {};
    xcb_focus_in_event_t focusIn{};
    focusIn.response_type = XCB_FOCUS_IN;
    focusIn.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    focusIn.event = focused;
    focusIn.mode = XCB_NOTIFY_MODE_NORMAL;
    std::memcpy(event, &focusIn, sizeof focusIn);
    xcb_send_event(connection, 0, focused, XCB_EVENT_MASK_FOCUS_CHANGE, event);
    xcb_flush(connection);
}
} // namespace

void CentreOverOwner(QWidget& form) {
    QWidget* owner = OwnerOf(form);
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QRect over = owner ? owner->frameGeometry() : room;
    // Before the form is shown its frame is unknown: the owner's frame margins stand in.
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    if (form.isVisible()) {
        marginLeft = form.geometry().x() - form.frameGeometry().x();
        marginTop = form.geometry().y() - form.frameGeometry().y();
        marginRight = form.frameGeometry().right() - form.geometry().right();
        marginBottom = form.frameGeometry().bottom() - form.geometry().bottom();
    } else if (owner) {
        marginLeft = owner->geometry().x() - owner->frameGeometry().x();
        marginTop = owner->geometry().y() - owner->frameGeometry().y();
        marginRight = owner->frameGeometry().right() - owner->geometry().right();
        marginBottom = owner->frameGeometry().bottom() - owner->geometry().bottom();
    }
    const QSize size = form.size().expandedTo(form.minimumSizeHint()).boundedTo(form.maximumSize());
    const int frameWidth = size.width() + marginLeft + marginRight;
    const int frameHeight = size.height() + marginTop + marginBottom;
    int x = over.center().x() - frameWidth / 2;
    int y = over.center().y() - frameHeight / 2;
    // Kept on the screen; a frame larger than the screen keeps its top left corner there.
    x = std::max(room.left(), std::min(x, room.right() + 1 - frameWidth));
    y = std::max(room.top(), std::min(y, room.bottom() + 1 - frameHeight));
    form.move(x, y);
}

int RunModal(QDialog& dialog) {
    if (dialog.isWindow()) FitFormToScreen(dialog);
    if (dialog.isWindow() && !dialog.testAttribute(Qt::WA_Moved)) {
        // The size the form opens with, so that it is centred as it will stand.
        if (!dialog.testAttribute(Qt::WA_Resized)) dialog.adjustSize();
        CentreOverOwner(dialog);
    }
    if (const auto& runner = Runner()) return runner(dialog);
    // Once the form stands (exec shows it before its loop runs this), it holds the keyboard.
    QTimer::singleShot(0, &dialog, [form = QPointer<QDialog>(&dialog)] {
        if (form) TakeKeyboard(*form);
    });
    TBlockedFocusReturn focusReturn(dialog);
    qApp->installNativeEventFilter(&focusReturn);
    // Taken out however exec ends: the filter lives on this stack.
    const std::unique_ptr<TBlockedFocusReturn, void (*)(TBlockedFocusReturn*)> installed(
        &focusReturn, [](TBlockedFocusReturn* filter) { qApp->removeNativeEventFilter(filter); });
    const int result = dialog.exec();
    // After the keys still on their way have been read.
    if (focusReturn.FocusCameToBlocked()) QTimer::singleShot(0, [] { ActivateWhereTheKeyboardIs(); });
    return result;
}

void SetModalRunner(ModalRunner runner) { Runner() = std::move(runner); }

} // namespace platform
