#include "platform/ui/web_view_ready.h"

#include <QGuiApplication>
#include <QOpenGLWidget>

namespace platform {

void MakeReadyForWebViews(QWidget* window) {
    if (!window || window->testAttribute(Qt::WA_WState_Created)) return;
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland")) return;
    // A child that composes through the GPU, never shown (so it makes no context), marks
    // the window as one that composes its children from the start.
    auto* marker = new QOpenGLWidget(window);
    marker->setObjectName(QStringLiteral("WebViewReadyMarker"));
    marker->setAttribute(Qt::WA_DontShowOnScreen);
    marker->hide();
}

} // namespace platform
