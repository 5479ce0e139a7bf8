// One key combination that reaches the program wherever it is pressed, for as long as it
// is registered. On X11 the key is grabbed on the root window, so its presses come to us
// from over any window (the other keys go where they always go); on other platforms only
// the presses in the program's own windows are seen.
#pragma once

#include <functional>
#include <memory>

#include <QKeyCombination>

namespace platform {

class TSystemHotKey {
public:
    // `pressed` runs on the GUI thread, after the event that brought the key is done.
    explicit TSystemHotKey(std::function<void()> pressed);
    ~TSystemHotKey();
    TSystemHotKey(const TSystemHotKey&) = delete;
    TSystemHotKey& operator=(const TSystemHotKey&) = delete;

    // Replaces any key registered before. False when the key cannot be had system-wide (no
    // X11, no key for it on the keyboard, or another program holds it): the program's own
    // windows still see it then.
    bool Register(QKeyCombination key);
    void Unregister();
    bool IsRegistered() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

// The X11 key symbol of a Qt key (0 when there is none we know).
unsigned KeySymOfQtKey(Qt::Key key);

} // namespace platform
