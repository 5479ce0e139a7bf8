// How long tool tips stay up: every tool tip of the program is shown for the hint display
// time of the settings (Main/HintDisplayTime seconds), read when the tip comes up.
#pragma once

#include <functional>

#include <QPoint>
#include <QString>

class QWidget;

namespace app {

// Shows a tool tip for `msecDisplayTime`; QToolTip::showText unless a test puts its own.
using TToolTipShower = std::function<void(const QPoint& globalPos, const QString& text, QWidget* widget, int msecDisplayTime)>;
void SetToolTipShower(TToolTipShower shower);

// The time a tip stays up, in milliseconds (the setting's seconds; at least one second).
int HintHidePause();

// Puts the application-wide filter in place once; later calls do nothing.
void InstallHintDisplayTime();

} // namespace app
