// Lets any widget accept files dropped from the desktop's file manager and reports each
// drop with the drop point (in the widget's coordinates) and the dropped paths.
#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>

#include "foundation/ansi_string.h"

class QMimeData;
class QWidget;

namespace foundation {

// Whether dragged data carries at least one local file.
bool HasLocalFiles(const QMimeData* data);

class TDropWatch : public QObject {
public:
    using TFilesDroppedEvent = std::function<void(TDropWatch& sender, int x, int y, const std::vector<AnsiString>& files)>;

    explicit TDropWatch(QObject* owner = nullptr);
    ~TDropWatch() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    QWidget* WatchControl() const { return control_; }
    void SetWatchControl(QWidget* control);
    TFilesDroppedEvent OnFilesDropped;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Hook();
    void Unhook();
    QWidget* Target() const;  // where drops arrive: the control or its viewport
    bool enabled_ = false;
    bool hooked_ = false;
    QPointer<QWidget> control_;
    QMetaObject::Connection destroyed_;
};

} // namespace foundation
