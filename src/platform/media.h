// Sound and film through Qt Multimedia, opened on first use: the program does not link Qt
// Multimedia (its libraries cost every start), a small library beside the program does, and
// its players are plain objects and widgets to everything else.
#pragma once

#include <functional>
#include <string>

#include <QMetaObject>

class QObject;
class QSize;
class QString;
class QUrl;
class QWidget;

namespace platform {

// What the media library offers; every call on a player, film view or sound takes one the
// table made. The library holds the only implementation, so the table has no destructor.
class TMediaApi {
public:
    // Whether the media back end can decode anything at all (Qt's player cannot even be
    // made where it lacks its elements: without decoders no player is tried).
    virtual bool CanPlay() = 0;
    // A player (with its sound output) owned by `parent`; its film shows in `video` (a view
    // of CreateVideoView) when one is given.
    virtual QObject* CreatePlayer(QObject* parent, QWidget* video) = 0;
    virtual QWidget* CreateVideoView(QWidget* parent) = 0;
    virtual void SetSource(QObject* player, const QUrl& file) = 0;
    virtual void Play(QObject* player) = 0;
    virtual void Stop(QObject* player) = 0;
    // The player's notices, delivered while `context` lives.
    virtual QMetaObject::Connection OnPlayingChanged(QObject* player, QObject* context, std::function<void(bool playing)> slot) = 0;
    virtual QMetaObject::Connection OnVideoSize(QObject* player, QObject* context, std::function<void(const QSize&)> slot) = 0;
    virtual QMetaObject::Connection OnError(QObject* player, QObject* context, std::function<void(const QString&)> slot) = 0;

    // A short sound (a wave file) owned by `parent`; playing never waits.
    virtual QObject* CreateSound(QObject* parent) = 0;
    virtual void PlaySound(QObject* sound, const QUrl& file) = 0;
    // Stops the sound after a read still running (a few seconds at most): a sound that goes
    // while its read runs leaves the sample cache's lock held.
    virtual void FinishSound(QObject* sound) = 0;

protected:
    ~TMediaApi() = default;
};

// The name the library exports its table under, and its file name.
inline constexpr const char* kMediaEntry = "VorlanMediaApi";
inline constexpr const char* kMediaLibrary = "libvorlan_media.so";

// The media library, opened by the first call; nullptr when it cannot be opened (then
// nothing plays, and MediaError says why).
TMediaApi* Media();
bool MediaLoaded();
std::string MediaError();

} // namespace platform
