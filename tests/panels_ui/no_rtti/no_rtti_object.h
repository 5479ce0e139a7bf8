// An object of a class compiled without run-time type information, as the browser
// engine's own items are: a dynamic_cast on it crashes.
#pragma once

class QObject;

QObject* MakeNoRttiObject();
