// Runs the event loop until a condition holds: the X server answers in its own time.
#pragma once

#include <chrono>
#include <thread>

#include <QApplication>
#include <QElapsedTimer>

namespace vorlan::test {

// Runs the event loop until `done` or about `ms` milliseconds; whether `done` holds.
template <class F>
bool WaitFor(F done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

} // namespace vorlan::test
