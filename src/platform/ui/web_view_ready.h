// TWebViewHost: the place of browser views in a form, drawn in a native window of its own.
// A browser view composes its page through GL. Made straight in a form, it makes the toolkit
// replace the form's native window when the first view shows (keys typed meanwhile, while
// the engine starts, go to the window that is gone) and compose the whole form through GL
// from then on, every caret blink and key a full frame drawn in software on a machine without
// a GPU. Here the views live in a window of their own embedded in the host: the form's window
// is made once and drawn as ever, and the keyboard stays with it.
// That window belongs to no form: a form that is floated, docked back or tabbed makes its
// native windows anew (and tells by the widgets in it whether it composes through GPU), and
// would take the views' window, and the views' wish to compose, with it.
#pragma once

#include <memory>
#include <vector>

#include <QPointer>
#include <QWidget>

class QKeyEvent;

class QWindow;

namespace platform {

class TWebViewHost : public QWidget {
public:
    explicit TWebViewHost(QWidget* parent);
    ~TWebViewHost() override;

    // The widget the views are made in; it lays its children out to fill the host. It is a
    // window without a parent: look views up with FindWebView, not from the form.
    QWidget* Inside() const { return inside_; }
    // Gives the keyboard to the views: the host takes the focus in its form and hands the
    // keys on to the view's focus widget, with the keys held for it.
    void FocusView();
    // Keys typed for the views are held from now until FocusView (a page is loading that
    // would lose them), or dropped when the host loses the focus meanwhile.
    void HoldKeys();
    // Whether the views are in a native window of their own (not on platforms that draw no
    // windows, where they are plain children).
    bool OwnWindow() const { return ownWindow_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The embedded window goes back to its container's keeping while the native window that
    // holds it is destroyed, as the toolkit does for a form's own window: else it goes too
    // and the container is left pointing at it.
    void KeepWindowThrough();
    // The widget inside that takes the keys handed on (the one last focused, else the first
    // view's focus proxy); nullptr when no view takes the focus.
    QWidget* KeyTarget() const;
    // Tells the widget that now takes the keys handed on that it has the focus, and the one
    // before that it lost it.
    void HandFocusTo(QWidget* target, Qt::FocusReason reason);

    QPointer<QWidget> inside_;
    QWidget* container_ = nullptr;
    QWindow* insideWindow_ = nullptr;
    // The container's own place for the window while no native window holds it.
    QPointer<QWindow> keeping_;
    QPointer<QWidget> focused_;
    // Keys typed while they are held.
    std::vector<std::unique_ptr<QKeyEvent>> pendingKeys_;
    bool holdingKeys_ = false;
    bool ownWindow_ = false;
    bool leaving_ = false;
};

// The host `view` was made in (nullptr when none).
TWebViewHost* WebViewHostOf(const QWidget* view);

// The widget named `name` under `root`, in the views' windows of the hosts under it too.
QWidget* FindWebView(const QWidget* root, const QString& name);

} // namespace platform
