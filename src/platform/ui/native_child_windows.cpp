#include "platform/ui/native_child_windows.h"

#include <cstdlib>
#include <cstring>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>

namespace platform {
namespace {

// Gives up on a window that keeps being taken (two managers fighting over it) rather than
// moving it back and forth for ever.
constexpr int kMaxReturns = 8;

class TNativeChildKeeper : public QAbstractNativeEventFilter {
public:
    explicit TNativeChildKeeper(xcb_connection_t* connection) : connection_(connection) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_REPARENT_NOTIFY) return false;
        const auto* moved = static_cast<const xcb_reparent_notify_event_t*>(message);
        if (moved->event != moved->window) return false;
        QWidget* widget = QWidget::find(moved->window);
        if (!widget || widget->isWindow()) return false;
        QWidget* parent = widget->nativeParentWidget();
        const xcb_window_t wanted = parent ? static_cast<xcb_window_t>(parent->internalWinId()) : 0;
        if (!wanted) return false;
        // The event may be an old one: where the window stands now decides.
        const xcb_window_t now = ParentOf(moved->window);
        if (!now || now == wanted) {
            returns_.remove(moved->window);
            return false;
        }
        if (++returns_[moved->window] > kMaxReturns) return false;
        if (now == root_) {
            const QPoint at = widget->mapTo(parent, QPoint(0, 0));
            xcb_reparent_window(connection_, moved->window, wanted, static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()));
            if (widget->isVisible()) xcb_map_window(connection_, moved->window);
        } else {
            // In a manager's frame: withdrawn as the manager expects it (unmapped, and told so),
            // it comes back on the root and is put in place from there.
            xcb_unmap_window(connection_, moved->window);
            xcb_unmap_notify_event_t withdrawn{};
            withdrawn.response_type = XCB_UNMAP_NOTIFY;
            withdrawn.event = root_;
            withdrawn.window = moved->window;
            char bytes[32] = {};
            std::memcpy(bytes, &withdrawn, sizeof withdrawn);
            xcb_send_event(connection_, 0, root_,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, bytes);
        }
        xcb_flush(connection_);
        return false;
    }

private:
    xcb_window_t ParentOf(xcb_window_t window) const {
        xcb_query_tree_reply_t* reply = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
        if (!reply) return 0;
        const xcb_window_t parent = reply->parent;
        std::free(reply);
        return parent;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    QHash<xcb_window_t, int> returns_;
};

} // namespace

void KeepNativeChildrenInTheirParents() {
    // Once for each application (tests make several, one after another).
    static QPointer<QGuiApplication> installedIn;
    if (!qGuiApp || installedIn == qGuiApp) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    installedIn = qGuiApp;
    auto* keeper = new TNativeChildKeeper(connection);
    qGuiApp->installNativeEventFilter(keeper);
    QObject::connect(qGuiApp, &QObject::destroyed, [keeper] { delete keeper; });
}

} // namespace platform
