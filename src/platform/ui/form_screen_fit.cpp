// FitFormToScreen: forms that stay usable on small screens.
#include "platform/ui/form_screen_fit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QVariant>
#include <QWizard>

namespace platform {

namespace {

constexpr char kFitted[] = "vorlanFittedToScreen";
// What a window manager's border and title bar take, before the form's frame is known.
constexpr int kFrameWidth = 16, kFrameHeight = 48;

QSize Room(QWidget& form) {
    QScreen* screen = nullptr;
    if (QWidget* owner = form.parentWidget()) screen = owner->window()->screen();
    if (!screen) screen = form.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect area = screen->availableGeometry();
    return QSize(area.width() - kFrameWidth, area.height() - kFrameHeight);
}

bool Fits(const QSize& size, const QSize& room) { return size.width() <= room.width() && size.height() <= room.height(); }

// A row of the form's closing buttons: a button box, or a row holding only buttons and blanks.
bool IsButtonRow(QLayoutItem* item) {
    if (QWidget* widget = item->widget()) return qobject_cast<QDialogButtonBox*>(widget) != nullptr;
    QLayout* row = item->layout();
    if (!row) return false;
    bool any = false;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* part = row->itemAt(i);
        if (part->spacerItem()) continue;
        QWidget* widget = part->widget();
        if (!widget || !(qobject_cast<QAbstractButton*>(widget) || qobject_cast<QDialogButtonBox*>(widget))) return false;
        any = true;
    }
    return any;
}

// Puts the widget's layout into a scroll area that takes its place; the closing buttons at the
// layout's end (a row at its bottom, or a column at its right) stay outside, beside it.
void ScrollContent(QWidget& holder, int roomWidth) {
    QLayout* layout = holder.layout();
    const QMargins margins = layout->contentsMargins();
    QLayoutItem* buttons = nullptr;
    auto* box = qobject_cast<QBoxLayout*>(layout);
    const bool across = box && (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft);
    if (box && box->count() > 1 && IsButtonRow(box->itemAt(box->count() - 1))) buttons = box->takeAt(box->count() - 1);
    auto* content = new QWidget;
    content->setLayout(layout);  // takes the layout and its widgets from the holder
    layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    auto* scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("FormScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(content);
    auto* outer = new QBoxLayout(across ? box->direction() : QBoxLayout::TopToBottom, &holder);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroller, 1);
    if (!buttons) return;
    auto* place = new QBoxLayout(across ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    if (across)
        place->setContentsMargins(0, margins.top(), margins.right(), margins.bottom());
    else
        place->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
    if (QWidget* widget = buttons->widget()) {
        place->addWidget(widget);
        delete buttons;  // the item, not the widget
    } else if (QLayout* row = buttons->layout(); !across && row->minimumSize().width() > roomWidth) {
        // Too wide for the screen: its check boxes go on a line of their own above the buttons.
        auto* checks = new QHBoxLayout;
        for (int i = 0; i < row->count();) {
            QWidget* widget = row->itemAt(i)->widget();
            if (widget && !qobject_cast<QPushButton*>(widget) && !qobject_cast<QDialogButtonBox*>(widget)) {
                delete row->takeAt(i);
                checks->addWidget(widget);
            } else {
                ++i;
            }
        }
        checks->addStretch(1);
        place->setDirection(QBoxLayout::TopToBottom);
        place->addLayout(checks);
        place->addLayout(row);
    } else {
        place->addLayout(row);
    }
    outer->addLayout(place);
}

class TScreenFitFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && (qobject_cast<QDialog*>(widget) || widget->inherits("QDialog"))) FitFormToScreen(*widget);
        }
        return false;
    }
};

} // namespace

void FitFormToScreen(QWidget& form) {
    if (form.property(kFitted).toBool()) return;
    // Qt's own dialogs size themselves to the screen (a message box wraps its text).
    for (const char* own : {"QMessageBox", "QFileDialog", "QColorDialog", "QFontDialog", "QInputDialog", "QProgressDialog",
                            "QErrorMessage", "QPrintDialog", "QPageSetupDialog", "QPrintPreviewDialog"})
        if (form.metaObject()->className() == QByteArray(own)) return;
    const QSize room = Room(form);
    if (!room.isValid()) return;
    form.setProperty(kFitted, true);
    if (form.layout()) form.layout()->activate();
    const QSize least = form.minimumSizeHint().expandedTo(form.minimumSize());
    if (Fits(least, room)) {
        if (!Fits(form.size(), room)) form.resize(form.size().boundedTo(room));
        return;
    }
    const int bar = form.style() ? form.style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    // The size it would have taken, as much of it as the screen holds.
    QSize want = form.sizeHint().expandedTo(least);
    if (form.testAttribute(Qt::WA_Resized)) want = want.expandedTo(form.size());
    // Moving the widgets takes the focus from the one the form gave it to.
    const QPointer<QWidget> focused = form.focusWidget();
    if (auto* wizard = qobject_cast<QWizard*>(&form)) {
        // The wizard's own buttons stay; each page scrolls.
        for (int id : wizard->pageIds())
            if (QWizardPage* page = wizard->page(id); page && page->layout()) ScrollContent(*page, room.width());
    } else if (form.layout()) {
        ScrollContent(form, room.width());
        want += QSize(bar, bar);
    }
    if (focused) focused->setFocus();
    // The least size the old layout set is the content's now: the form's own comes from what
    // stays outside the scroll area.
    form.setMinimumSize(form.layout() ? QSize(0, 0) : form.minimumSize().boundedTo(room));
    if (form.layout()) form.layout()->activate();
    form.resize(want.expandedTo(form.minimumSizeHint()).boundedTo(room));
}

void KeepFormsOnScreen() {
    static TScreenFitFilter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new TScreenFitFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace platform
