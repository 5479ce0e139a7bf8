// The one place where modal forms are shown.
#include "platform/ui/modal_runner.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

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
    if (dialog.isWindow() && !dialog.testAttribute(Qt::WA_Moved)) {
        // The size the form opens with, so that it is centred as it will stand.
        if (!dialog.testAttribute(Qt::WA_Resized)) dialog.adjustSize();
        CentreOverOwner(dialog);
    }
    if (const auto& runner = Runner()) return runner(dialog);
    return dialog.exec();
}

void SetModalRunner(ModalRunner runner) { Runner() = std::move(runner); }

} // namespace platform
