// The one progress window of long operations on the main thread (TBusyDlg).
#include "foundation/ui/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/ui/form_look.h"
#include "foundation/small_conversions.h"
#include "platform/ansi_text.h"

namespace foundation {

namespace {
bool& MainClosing() {
    static bool closing = false;
    return closing;
}
TBusyKeeper& Keeper() {
    static TBusyKeeper keeper;
    return keeper;
}
} // namespace

void SetBusyKeeper(TBusyKeeper keeper) { Keeper() = std::move(keeper); }

void SetMainWindowClosing(bool closing) { MainClosing() = closing; }

TBusyDlg::TBusyDlg(QWidget* owner) : QDialog(owner) {
    setObjectName("BusyDlg");
    setWindowTitle(QCoreApplication::translate("Vorlan", "Proszę czekać..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The windows behind take no input while it shows, also one activated from outside
    // (its shortcuts included); the work goes on between the polls of Stop.
    setWindowModality(Qt::ApplicationModal);
    resize(502, 273);
    auto* main = new QVBoxLayout(this);
    auto* upper = new QVBoxLayout;
    upper->setContentsMargins(14, 14, 14, 14);
    line2_ = new QLabel(this);
    line2_->setObjectName("LBL_Line2");
    line2_->setWordWrap(true);
    line1_ = new QLabel(this);
    line1_->setObjectName("LBL_Line1");
    line1_->setWordWrap(true);
    line1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName("ProgressBar");
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setFixedHeight(25);
    upper->addWidget(line2_);
    upper->addWidget(line1_, 1);
    upper->addWidget(progressBar_);
    main->addLayout(upper, 1);
    auto* lower = new QHBoxLayout;
    stopButton_ = new QPushButton(QCoreApplication::translate("Vorlan", "&Zatrzymaj"), this);
    stopButton_->setObjectName("BTN_Stop");
    lower->addStretch(1);
    lower->addWidget(stopButton_);
    lower->addStretch(1);
    main->addLayout(lower);
    connect(stopButton_, &QPushButton::clicked, this, &TBusyDlg::RequestStop);
    autoProgress_ = new QTimer(this);
    autoProgress_->setObjectName("TIM_AutoProgress");
    autoProgress_->setInterval(200);
    connect(autoProgress_, &QTimer::timeout, this, &TBusyDlg::AutoProgressTick);
    PrepareFormLook(this, FormCursor());
}

TBusyDlg::~TBusyDlg() {
    for (auto& w : disabled_)
        if (w) w->setEnabled(true);
    disabled_.clear();
    GiveFocusBack();
    if (cursorSet_) QApplication::restoreOverrideCursor();
}

void TBusyDlg::GiveFocusBack() {
    // A disabled widget lost its place as its window's focus: the window would take the
    // keyboard back to nothing (keys lost until a click).
    for (const QPointer<QWidget>& kept : windowFocus_)
        if (kept && kept != focusBefore_ && kept->isVisible() && kept->isEnabled() && !kept->window()->focusWidget())
            kept->setFocus(Qt::OtherFocusReason);
    windowFocus_.clear();
    QWidget* active = QApplication::activeWindow();
    const bool hadKeyboard = hadKeyboard_ || active == this;
    hadKeyboard_ = false;
    QPointer<QWidget> widget = focusBefore_;
    focusBefore_ = nullptr;
    if (!widget || !widget->isVisible() || !widget->isEnabled()) return;
    // Only to a window still in front: one the user went to meanwhile keeps its own.
    if (active && active != this && active != widget->window()) return;
    // Its window takes it back as soon as it is active again.
    widget->setFocus(Qt::OtherFocusReason);
    // The window system gives the keyboard to a window of its own choice when this one goes
    // (openbox: the main window, also over a dialog the user worked in): the window the
    // keyboard came from asks for it back.
    if (hadKeyboard) widget->window()->activateWindow();
}

void TBusyDlg::setVisible(bool visible) {
    // Read before it goes: hiding may take the activation at once.
    if (!visible && isVisible()) hadKeyboard_ = isActiveWindow();
    QDialog::setVisible(visible);
}

void TBusyDlg::SetLine1(const QString& text) {
    if (stopRequest_) return;
    line1_->setText(platform::AnsiToQStringDecodingRefs(AddWrapPointToPath(platform::QStringToAnsi(text))));
}

void TBusyDlg::SetLine2(const QString& text) {
    if (!stopRequest_) line2_->setText(text);
}

void TBusyDlg::SetProgress(int value) {
    if (!stopRequest_) progressBar_->setValue(value);
}

bool TBusyDlg::StopRequested() {
    const bool was = stopRequest_;
    stopRequest_ = false;
    return was;
}

void TBusyDlg::SetAutoProgress(bool on) {
    if (on) autoProgress_->start();
    else autoProgress_->stop();
}

void TBusyDlg::AutoProgressTick() {
    if (MainClosing()) return;
    if (progressBar_->value() <= 0) phase_ = 0;
    phase_ += 5;
    if (phase_ <= 100) {
        progressBar_->setValue(progressBar_->value() + 5);
    } else {
        progressBar_->setValue(std::max(0, progressBar_->value() - 5));
        if (progressBar_->value() <= 0) phase_ = 0;
    }
}

void TBusyDlg::RequestStop() {
    Stopped = true;
    stopRequest_ = true;
}

void TBusyDlg::DisableAround(QWidget* widget, const QSet<QWidget*>& owners) {
    if (widget == this) return;
    if (!owners.contains(widget)) {
        if (widget->isEnabled()) {
            widget->setEnabled(false);
            disabled_.emplace_back(widget);
        }
        return;
    }
    // A disabled owner would disable its child windows too, this one and its Stop with them:
    // only what it holds beside them is disabled.
    for (QObject* child : widget->children())
        if (auto* inner = qobject_cast<QWidget*>(child)) DisableAround(inner, owners);
}

void TBusyDlg::showEvent(QShowEvent* event) {
    // Disabling the windows behind takes the focus from the editor; it is given back when
    // the busy window goes, or keys typed then would go nowhere until a click.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() != this) focusBefore_ = focus;
    windowFocus_.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            if (QWidget* focus = w->focusWidget()) windowFocus_.emplace_back(focus);
    QDialog::showEvent(event);
    raise();
    activateWindow();
    disabled_.clear();
    const std::function<void()> giveBack = Keeper() ? Keeper()() : std::function<void()>();
    QSet<QWidget*> owners;
    for (QWidget* owner = parentWidget(); owner; owner = owner->parentWidget()) owners.insert(owner);
    // Windows with an owner go with it (a disabled owner disables them).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && !w->parentWidget()) DisableAround(w, owners);
    if (giveBack) giveBack();
    if (!cursorSet_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
    }
}

void TBusyDlg::hideEvent(QHideEvent* event) {
    for (auto& w : disabled_)
        if (w) w->setEnabled(true);
    disabled_.clear();
    QDialog::hideEvent(event);
    GiveFocusBack();
}

void TBusyDlg::keyPressEvent(QKeyEvent* event) {
    // Escape stops whatever control has the focus; it never closes the window.
    if (event->key() == Qt::Key_Escape) {
        RequestStop();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TBusyDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

} // namespace foundation
