// Dropped files: an event filter on the watched widget (or its viewport).
#include "foundation/ui/drop_watch.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "platform/ansi_text.h"

namespace foundation {

bool HasLocalFiles(const QMimeData* data) {
    if (!data || !data->hasUrls()) return false;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return true;
    return false;
}

TDropWatch::TDropWatch(QObject* owner) : QObject(owner) {}

TDropWatch::~TDropWatch() {
    Unhook();
}

QWidget* TDropWatch::Target() const {
    if (!control_) return nullptr;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control_.data())) return area->viewport();
    return control_;
}

void TDropWatch::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    if (hooked_ && Target()) Target()->setAcceptDrops(enabled_);
}

void TDropWatch::SetWatchControl(QWidget* control) {
    if (control == control_) return;
    Unhook();
    control_ = control;
    Hook();
}

void TDropWatch::Hook() {
    if (!control_ || hooked_) return;
    Target()->installEventFilter(this);
    Target()->setAcceptDrops(enabled_);
    // A watched control that goes away switches the watch off.
    destroyed_ = connect(control_, &QObject::destroyed, this, [this] {
        hooked_ = false;
        enabled_ = false;
        control_ = nullptr;
    });
    hooked_ = true;
}

void TDropWatch::Unhook() {
    if (!hooked_) return;
    disconnect(destroyed_);
    if (QWidget* target = Target()) {
        target->setAcceptDrops(false);
        target->removeEventFilter(this);
    }
    hooked_ = false;
}

bool TDropWatch::eventFilter(QObject* watched, QEvent* event) {
    if (!hooked_ || watched != Target()) return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (enabled_ && HasLocalFiles(drag->mimeData())) {
            drag->acceptProposedAction();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!enabled_ || !HasLocalFiles(drop->mimeData())) {
            drop->ignore();
            return true;
        }
        std::vector<AnsiString> files;
        for (const QUrl& url : drop->mimeData()->urls())
            if (url.isLocalFile()) files.push_back(platform::NativeToAnsiPath(url.toLocalFile().toStdString()));
        const QPoint at = Target()->mapTo(control_, drop->position().toPoint());
        drop->acceptProposedAction();
        if (OnFilesDropped) OnFilesDropped(*this, at.x(), at.y(), files);
        return true;
    }
    default:
        return false;
    }
}

} // namespace foundation
