// An object of a class compiled without run-time type information, as the browser
// engine's own items are: a dynamic_cast on it crashes.
#pragma once

class QObject;

QObject* MakeNoRttiObject();
// Deletes it where its type is known (the sanitizer's type check cannot see it elsewhere).
void DeleteNoRttiObject(QObject* object);
