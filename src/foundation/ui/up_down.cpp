// The up-down of number edits (TOBUpDown): two arrow buttons that step the associated edit's
// number.
#include "foundation/ui/up_down.h"

#include <algorithm>

#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

namespace foundation {

TOBUpDown::TOBUpDown(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    up->setObjectName("BTN_Up");
    auto* down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    down->setObjectName("BTN_Down");
    for (QToolButton* b : {up, down}) {
        // A held arrow emits clicked repeatedly, and each repeat is one more StepBy.
        b->setAutoRepeat(true);
        b->setFixedSize(17, 11);
        layout->addWidget(b);
    }
    connect(up, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

// The control is not owned and must outlive its use here. An edit's text is replaced at once by
// the current position.
void TOBUpDown::SetAssociate(QWidget* control) {
    associate_ = control;
    FollowState();
    SetPosition(position_);
}

void TOBUpDown::SetPosition(int value) {
    // std::clamp needs its lower bound first, so the limits are sorted: Min 10 and Max 0 allow 0
    // to 10.
    position_ = std::clamp(value, std::min(Min, Max), std::max(Min, Max));
    if (auto* edit = qobject_cast<QLineEdit*>(associate_)) {
        QLocale locale;
        if (!Thousands) locale.setNumberOptions(QLocale::OmitGroupSeparator);
        edit->setText(locale.toString(position_));
    }
}

// A number typed into the edit takes precedence over the stored position: with 98 typed, Increment
// 5 and Max 100, one step up gives 103, clamped to 100. Text that is no whole number leaves the
// stored position as the start.
void TOBUpDown::StepBy(int steps) {
    int from = position_;
    if (auto* edit = qobject_cast<QLineEdit*>(associate_)) {
        bool ok = false;
        const int typed = edit->text().trimmed().toInt(&ok);
        if (ok) from = typed;
    }
    SetPosition(from + steps * Increment);
}

void TOBUpDown::FollowState() {
    if (auto* edit = qobject_cast<QLineEdit*>(associate_)) edit->setEnabled(isEnabled());
}

// show() and hide() also go through this virtual method, so the edit follows them too.
void TOBUpDown::setVisible(bool visible) {
    QWidget::setVisible(visible);
    if (auto* edit = qobject_cast<QLineEdit*>(associate_)) edit->setVisible(visible);
}

void TOBUpDown::changeEvent(QEvent* event) {
    // Qt sends this event also when a parent is enabled or disabled.
    if (event->type() == QEvent::EnabledChange) {
        if (auto* edit = qobject_cast<QLineEdit*>(associate_)) edit->setEnabled(isEnabled());
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace foundation
