// The media library: the only code that links Qt Multimedia. The program opens it the first
// time something plays (platform/media.h) and reaches it through one table.
#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaFormat>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>
#include <QVideoWidget>

#include "platform/media.h"

namespace {

// The cast is unchecked, here and in SoundEffectOf: the object must have come from CreatePlayer or
// CreateSound, since any other kind would be used as the wrong class.
QMediaPlayer* MediaPlayerOf(QObject* player) { return static_cast<QMediaPlayer*>(player); }
QSoundEffect* SoundEffectOf(QObject* sound) { return static_cast<QSoundEffect*>(sound); }

class TMedia final : public platform::TMediaApi {
public:
    bool CanPlay() override {
        // Asked once, at the first call, and kept for the life of the process. An empty list means
        // that the multimedia backend can decode nothing.
        static const bool decoders = !QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty();
        return decoders;
    }
    QObject* CreatePlayer(QObject* parent, QWidget* video) override {
        auto* player = new QMediaPlayer(parent);
        // In Qt 6 a player without an audio output plays silently. The output is the player's
        // child and so is deleted with it.
        player->setAudioOutput(new QAudioOutput(player));
        // With a null `video` the player has sound alone; otherwise the widget must come from
        // CreateVideoView, as this cast is unchecked too.
        if (video) player->setVideoOutput(static_cast<QVideoWidget*>(video));
        return player;
    }
    QWidget* CreateVideoView(QWidget* parent) override { return new QVideoWidget(parent); }
    void SetSource(QObject* player, const QUrl& file) override { MediaPlayerOf(player)->setSource(file); }
    void Play(QObject* player) override { MediaPlayerOf(player)->play(); }
    void Stop(QObject* player) override { MediaPlayerOf(player)->stop(); }
    QMetaObject::Connection OnPlayingChanged(QObject* player, QObject* context, std::function<void(bool)> slot) override {
        // The connection ends with `context`, so the slot may use what `context` owns. Paused and
        // stopped both arrive as false.
        return QObject::connect(MediaPlayerOf(player), &QMediaPlayer::playbackStateChanged, context,
                                [slot = std::move(slot)](QMediaPlayer::PlaybackState state) {
                                    slot(state == QMediaPlayer::PlayingState);
                                });
    }
    QMetaObject::Connection OnVideoSize(QObject* player, QObject* context, std::function<void(const QSize&)> slot) override {
        QMediaPlayer* media = MediaPlayerOf(player);
        // The signal tells of any change in the metadata, with or without a resolution. Without
        // one the slot gets an invalid size, -1 by -1, and has to expect that.
        return QObject::connect(media, &QMediaPlayer::metaDataChanged, context, [media, slot = std::move(slot)] {
            slot(media->metaData().value(QMediaMetaData::Resolution).toSize());
        });
    }
    QMetaObject::Connection OnError(QObject* player, QObject* context, std::function<void(const QString&)> slot) override {
        QMediaPlayer* media = MediaPlayerOf(player);
        return QObject::connect(media, &QMediaPlayer::errorOccurred, context,
                                [slot = std::move(slot)](QMediaPlayer::Error error, const QString& text) {
                                    if (error != QMediaPlayer::NoError) slot(text);
                                });
    }

    QObject* CreateSound(QObject* parent) override { return new QSoundEffect(parent); }
    void PlaySound(QObject* sound, const QUrl& file) override {
        SoundEffectOf(sound)->setSource(file);
        SoundEffectOf(sound)->play();
    }
    void FinishSound(QObject* sound) override {
        QSoundEffect* effect = SoundEffectOf(sound);
        QElapsedTimer waited;
        waited.start();
        // Loading goes on through events, so they are run here, in turns of up to 10 ms, until the
        // status leaves Loading or 3000 ms have passed. Other handlers can run meanwhile, so the
        // caller must be ready for calls back into its own code.
        while (effect->status() == QSoundEffect::Loading && waited.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        effect->stop();
    }
};

} // namespace

extern "C" Q_DECL_EXPORT platform::TMediaApi* VorlanMediaApi() {
    // Made by the first call and owned by the library: the caller must not delete it.
    static TMedia media;
    return &media;
}
