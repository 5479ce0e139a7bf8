#include "platform/ui/web_view_ready.h"

#include <QGuiApplication>
#include <QOpenGLWidget>

namespace platform {

namespace {
const QString kMarkerName = QStringLiteral("WebViewReadyMarker");
}

void MakeReadyForWebViews(QWidget* holder) {
    if (!holder) return;
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland")) return;
    if (holder->findChild<QOpenGLWidget*>(kMarkerName, Qt::FindDirectChildrenOnly)) return;
    // A child that composes through the GPU, never shown (so it makes no context), marks
    // the holder and every widget above it up to its window as composing from the start.
    // It takes no focus and no room: the dialog's keys and its default button are untouched.
    auto* marker = new QOpenGLWidget(holder);
    marker->setObjectName(kMarkerName);
    marker->setAttribute(Qt::WA_DontShowOnScreen);
    marker->setFocusPolicy(Qt::NoFocus);
    marker->hide();
}

} // namespace platform
