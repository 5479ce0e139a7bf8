#include "platform/ui/web_view_ready.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace platform {

namespace {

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
        // A window of the host's own (a child object, so that a search from the form still
        // finds the views), which never asks the window manager for the keyboard.
        inside_ = new QWidget(this, Qt::Window | Qt::FramelessWindowHint);
        inside_->setAttribute(Qt::WA_ShowWithoutActivating);
        // A child that composes through GPU, never shown, makes the inside window one that
        // composes from its start: the first view then does not replace it either.
        auto* marker = new QOpenGLWidget(inside_);
        marker->setObjectName(QStringLiteral("WebViewComposeMarker"));
        marker->setAttribute(Qt::WA_DontShowOnScreen);
        marker->setFocusPolicy(Qt::NoFocus);
        marker->hide();
        inside_->winId();
        insideWindow_ = inside_->windowHandle();
        insideWindow_->installEventFilter(this);
        container_ = QWidget::createWindowContainer(insideWindow_, this);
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
    delete inside_.data();
}

TWebViewHost* WebViewHostOf(const QWidget* view) {
    for (QObject* o = view ? view->parent() : nullptr; o; o = o->parent())
        if (auto* host = dynamic_cast<TWebViewHost*>(o)) return host;
    return nullptr;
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
}

bool TWebViewHost::event(QEvent* event) {
    if (!ownWindow_) return QWidget::event(event);
    switch (event->type()) {
    case QEvent::FocusIn:
        HandFocusTo(KeyTarget(), static_cast<QFocusEvent*>(event)->reason());
        return QWidget::event(event);
    case QEvent::FocusOut:
        HandFocusTo(nullptr, static_cast<QFocusEvent*>(event)->reason());
        return QWidget::event(event);
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
        // The form's window has the keyboard; the view that has the focus gets its keys (the
        // page may have been made since the host took the focus: it is told first).
        if (QWidget* target = KeyTarget()) {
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
