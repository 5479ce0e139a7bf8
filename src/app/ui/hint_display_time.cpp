// How long tool tips stay up: an application-wide filter that shows each widget's own tool
// tip with the display time of the settings.
#include "app/ui/hint_display_time.h"

#include <algorithm>

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

#include "foundation/global_options.h"

namespace app {

namespace {

TToolTipShower g_shower;

// Qt keeps no application-wide tip time: each tip is shown here with it instead.
class THintTimeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QString text = widget->toolTip();
        // Widgets that make their tips themselves (views, the editor's hints) keep them.
        if (text.isEmpty()) return false;
        const int shown = widget->toolTipDuration() > 0 ? widget->toolTipDuration() : HintHidePause();
        const QPoint at = static_cast<QHelpEvent*>(event)->globalPos();
        if (g_shower) g_shower(at, text, widget, shown);
        else QToolTip::showText(at, text, widget, QRect(), shown);
        return true;
    }
};

} // namespace

void SetToolTipShower(TToolTipShower shower) { g_shower = std::move(shower); }

int HintHidePause() { return std::max(1, foundation::HintDisplayTime) * 1000; }

void InstallHintDisplayTime() {
    static QPointer<THintTimeFilter> filter;
    if (!qApp || filter) return;
    filter = new THintTimeFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace app
