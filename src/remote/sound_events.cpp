// Sound events through Qt Multimedia.
#include "remote/sound_events.h"

#include <QUrl>
#ifdef VORLAN_HAVE_MULTIMEDIA
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSoundEffect>
#endif

#include "foundation/files.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"
#include "remote/remote_text.h"

namespace remote {

namespace {

constexpr const char* kNames[] = {"aseRemoteFileSaved", "aseFTPQueueFinished", "aseRemoteServerDisconnected"};

} // namespace

struct TAppSoundEvents::Player {
#ifdef VORLAN_HAVE_MULTIMEDIA
    QSoundEffect effect;
    // Qt Multimedia reads the sound on a thread of its shared sample cache; an effect (or
    // the program) that goes while that read runs leaves the cache's lock held and the
    // process breaks at exit. The read is short: wait for it, a few seconds at most.
    ~Player() {
        QElapsedTimer waited;
        waited.start();
        while (effect.status() == QSoundEffect::Loading && waited.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        effect.stop();
    }
#endif
};

TAppSoundEvents::TAppSoundEvents() : player_(std::make_unique<Player>()) { Load(); }
TAppSoundEvents::~TAppSoundEvents() = default;

AnsiString TAppSoundEvents::DefaultSoundFile(const AnsiString& eventName) {
    return platform::NativeToAnsiPath((platform::ProgramFolder() / "SoundEvents" / (eventName + ".wav")).string());
}

void TAppSoundEvents::Load() {
    files_.clear();
    enabled_.clear();
    for (const char* name : kNames) {
        AnsiString path = foundation::ReadSettingString(kSoundSection, name, "");
        if (path.empty() || !foundation::FileExistsSafe(path)) path = DefaultSoundFile(name);
        files_.push_back(path);
        enabled_.push_back(foundation::ReadSettingString(kSoundSection, std::string(name) + "_enabled", "1") == "1");
    }
}

void TAppSoundEvents::Save() const {
    for (int i = 0; i < GetCount(); ++i) {
        foundation::WriteSettingString(kSoundSection, kNames[i], files_[static_cast<size_t>(i)]);
        foundation::WriteSettingString(kSoundSection, std::string(kNames[i]) + "_enabled",
                                       enabled_[static_cast<size_t>(i)] ? "1" : "0");
    }
}

void TAppSoundEvents::Play(TAppSoundEvent event) {
    const int i = static_cast<int>(event);
    if (i < 0 || i >= GetCount() || !enabled_[static_cast<size_t>(i)]) return;
    const AnsiString& file = files_[static_cast<size_t>(i)];
    if (!foundation::FileExistsSafe(file)) return;
#ifdef VORLAN_HAVE_MULTIMEDIA
    // Asynchronous; without an audio device it simply stays silent.
    player_->effect.setSource(QUrl::fromLocalFile(platform::AnsiToQString(file)));
    player_->effect.play();
#endif
}

int TAppSoundEvents::IndexOf(const AnsiString& eventName) const {
    for (int i = 0; i < GetCount(); ++i)
        if (eventName == kNames[i]) return i;
    return -1;
}

bool TAppSoundEvents::SetSoundFile(const AnsiString& eventName, const AnsiString& path) {
    const int i = IndexOf(eventName);
    if (i < 0 || !foundation::FileExistsSafe(path)) return false;
    foundation::WriteSettingString(kSoundSection, eventName, path);
    files_[static_cast<size_t>(i)] = path;
    return true;
}

AnsiString TAppSoundEvents::GetEventName(int index) const { return index >= 0 && index < 3 ? kNames[index] : ""; }
AnsiString TAppSoundEvents::GetSoundFile(int index) const {
    return index >= 0 && index < 3 ? files_[static_cast<size_t>(index)] : AnsiString();
}

AnsiString TAppSoundEvents::GetEventCaption(int index) const {
    switch (index) {
    case 0: return Txt("Przy zapisie pliku zdalnego");
    case 1: return Txt("Po zakończeniu kolejki FTP");
    case 2: return Txt("Przy rozłączeniu zdalnego serwera");
    default: return GetEventName(index);
    }
}

bool TAppSoundEvents::IsEnabledAt(int index) const { return index >= 0 && index < 3 && enabled_[static_cast<size_t>(index)]; }
void TAppSoundEvents::SetEnabledAt(int index, bool on) {
    if (index >= 0 && index < 3) enabled_[static_cast<size_t>(index)] = on;
}
bool TAppSoundEvents::IsEnabled(const AnsiString& eventName) const { return IsEnabledAt(IndexOf(eventName)); }

} // namespace remote
