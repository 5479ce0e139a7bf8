#include "platform/ui/web_view_ready.h"
#include "platform/ui/native_child_windows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QPlatformSurfaceEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace platform {
namespace {

// The window the views are made in; it knows its host.
class TViewsWindow : public QWidget {
public:
    explicit TViewsWindow(TWebViewHost* host) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), host_(host) {
        setObjectName(QStringLiteral("WebViewsInside"));
    }
    TWebViewHost* Host() const { return host_; }
    // Its native window without marking it native: a widget marked so makes its parent's
    // children native too, and a form's destroy takes marked windows with it.
    void MakeNativeWindow() { create(); }

private:
    QPointer<TWebViewHost> host_;
};

bool DrawsWindows() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("wayland");
}

} // namespace

TWebViewHost::TWebViewHost(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WebViewHost"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ownWindow_ = DrawsWindows();
    if (!ownWindow_) {
        inside_ = new QWidget(this);
        layout->addWidget(inside_);
    } else {
        // The host makes its form's windows native: one docked back must end in its form.
        KeepNativeChildrenInTheirParents();
        // A window of the host's own, outside the form's tree (the host deletes it), which
        // never asks the window manager for the keyboard nor keeps the program running.
        auto* inside = new TViewsWindow(this);
        inside_ = inside;
        inside_->setAttribute(Qt::WA_ShowWithoutActivating);
        inside_->setAttribute(Qt::WA_QuitOnClose, false);
        // A child that composes through GPU, never shown, makes the inside window one that
        // composes from its start: the first view then does not replace it either.
        auto* marker = new QOpenGLWidget(inside_);
        marker->setObjectName(QStringLiteral("WebViewComposeMarker"));
        marker->setAttribute(Qt::WA_DontShowOnScreen);
        marker->setFocusPolicy(Qt::NoFocus);
        marker->hide();
        inside->MakeNativeWindow();
        insideWindow_ = inside_->windowHandle();
        insideWindow_->installEventFilter(this);
        container_ = QWidget::createWindowContainer(insideWindow_, this);
        keeping_ = insideWindow_->parent();
        container_->setObjectName(QStringLiteral("WebViewWindow"));
        container_->setFocusPolicy(Qt::NoFocus);
        container_->installEventFilter(this);
        layout->addWidget(container_);
        // The host takes the keys in its form for the views that want them.
        setAttribute(Qt::WA_InputMethodEnabled);
    }
    auto* insideLayout = new QVBoxLayout(inside_);
    insideLayout->setContentsMargins(0, 0, 0, 0);
}

TWebViewHost::~TWebViewHost() {
    // The views and their window go before the container that shows it.
    leaving_ = true;
    delete inside_.data();
}

TWebViewHost* WebViewHostOf(const QWidget* view) {
    for (QObject* o = view ? view->parent() : nullptr; o; o = o->parent()) {
        if (auto* host = dynamic_cast<TWebViewHost*>(o)) return host;
        if (auto* inside = dynamic_cast<TViewsWindow*>(o)) return inside->Host();
    }
    return nullptr;
}

QWidget* FindWebView(const QWidget* root, const QString& name) {
    if (!root) return nullptr;
    if (QWidget* found = root->findChild<QWidget*>(name)) return found;
    // The host has no meta-object of its own: findChildren would take every widget for one.
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (auto* host = dynamic_cast<TWebViewHost*>(widget); host && host->OwnWindow() && host->Inside())
            if (QWidget* found = host->Inside()->findChild<QWidget*>(name)) return found;
    return nullptr;
}

void TWebViewHost::KeepWindowThrough() {
    if (leaving_ || !keeping_ || !container_ || insideWindow_->parent() == keeping_) return;
    // The container follows its window's parent for its removal: it is told of the move.
    if (QWindow* holder = insideWindow_->parent()) holder->removeEventFilter(container_);
    insideWindow_->setParent(keeping_);
    keeping_->installEventFilter(container_);
}

QWidget* TWebViewHost::KeyTarget() const {
    if (!inside_) return nullptr;
    for (QObject* child : inside_->children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (!view || view->isWindow() || view->focusPolicy() == Qt::NoFocus) continue;
        // A widget inside the view that was focused (a click), else the one the view hands
        // its focus to (the browser's page, made when the first page is).
        QWidget* focused = inside_->focusWidget();
        if (focused && focused != view && view->isAncestorOf(focused)) return focused;
        return view->focusProxy() ? view->focusProxy() : view;
    }
    return nullptr;
}

void TWebViewHost::HandFocusTo(QWidget* target, Qt::FocusReason reason) {
    if (target == focused_) return;
    if (focused_) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(focused_, &out);
    }
    focused_ = target;
    if (target) {
        QFocusEvent in(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(target, &in);
    }
}

void TWebViewHost::FocusView() {
    QWidget* target = KeyTarget();
    if (!target) return;
    target->setFocus(Qt::OtherFocusReason);
    if (!ownWindow_) return;
    if (hasFocus())
        HandFocusTo(target, Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
    holdingKeys_ = false;
    std::vector<std::unique_ptr<QKeyEvent>> keys;
    keys.swap(pendingKeys_);
    for (const auto& key : keys) QCoreApplication::sendEvent(target, key.get());
}

void TWebViewHost::HoldKeys() { holdingKeys_ = ownWindow_; }

bool TWebViewHost::event(QEvent* event) {
    if (!ownWindow_) return QWidget::event(event);
    switch (event->type()) {
    case QEvent::FocusIn:
        HandFocusTo(KeyTarget(), static_cast<QFocusEvent*>(event)->reason());
        return QWidget::event(event);
    case QEvent::FocusOut:
        HandFocusTo(nullptr, static_cast<QFocusEvent*>(event)->reason());
        // Keys typed for a page that never came are not typed elsewhere later.
        holdingKeys_ = false;
        pendingKeys_.clear();
        return QWidget::event(event);
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
        // The form's window has the keyboard; the view that has the focus gets its keys (the
        // page may have been made since the host took the focus: it is told first).
        if (QWidget* target = KeyTarget()) {
            // The page that takes them is not there yet: they wait for it, in order.
            if (holdingKeys_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
                pendingKeys_.emplace_back(static_cast<QKeyEvent*>(event->clone()));
                return true;
            }
            if (hasFocus()) HandFocusTo(target, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(target, event);
            return true;
        }
        return QWidget::event(event);
    default:
        return QWidget::event(event);
    }
}

bool TWebViewHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == insideWindow_ && event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
        KeepWindowThrough();
    if (watched == container_ && event->type() == QEvent::Resize && inside_) {
        // The embedded window follows the container; the widget in it is told its new size.
        inside_->setGeometry(QRect(QPoint(0, 0), container_->size()));
    } else if (watched == insideWindow_ && event->type() == QEvent::MouseButtonPress) {
        // A click in a view that takes the focus gives it the keyboard, through the host.
        if (QWidget* target = KeyTarget(); target && !hasFocus()) {
            target->setFocus(Qt::MouseFocusReason);
            setFocus(Qt::MouseFocusReason);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
