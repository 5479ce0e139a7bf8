// Sound events through the media library (opened by the first sound played).
#include "remote/sound_events.h"

#include <QObject>
#include <QUrl>

#include "foundation/files.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"
#include "platform/media.h"
#include "remote/remote_text.h"

namespace remote {

namespace {

// The order must match the values of TAppSoundEvent, since Play casts the event to an index, and
// the length must match the 3 of GetCount. The names also serve as setting keys and as stems of
// the default wave files, so renaming one drops the user's stored choice.
constexpr const char* kNames[] = {"aseRemoteFileSaved", "aseFTPQueueFinished", "aseRemoteServerDisconnected"};

} // namespace

// The sound is made by the first event that plays: a window that never plays one does not
// open the media library.
struct TAppSoundEvents::Player {
    std::unique_ptr<QObject> effect;
    // The body runs before the members are destroyed, so the media library finishes with the sound
    // while the object still exists.
    ~Player() {
        if (effect) platform::Media()->FinishSound(effect.get());
    }
};

// player_ is set from the start and only its effect stays empty, so Play can look into it without
// a null check.
TAppSoundEvents::TAppSoundEvents() : player_(std::make_unique<Player>()) { Load(); }
// Defined here because the unique_ptr needs the complete Player to delete it.
TAppSoundEvents::~TAppSoundEvents() = default;

AnsiString TAppSoundEvents::DefaultSoundFile(const AnsiString& eventName) {
    return platform::NativeToAnsiPath((platform::ProgramFolder() / "SoundEvents" / (eventName + ".wav")).string());
}

// Rebuilds both vectors in kNames order, so flags changed by SetEnabledAt and not yet saved are
// lost.
void TAppSoundEvents::Load() {
    files_.clear();
    enabled_.clear();
    for (const char* name : kNames) {
        AnsiString path = foundation::ReadSettingString(kSoundSection, name, "");
        // A stored path whose file is gone falls back to the default, which is not checked here;
        // Play checks the file again before playing.
        if (path.empty() || !foundation::FileExistsSafe(path)) path = DefaultSoundFile(name);
        files_.push_back(path);
        // A missing flag counts as on; a stored value other than "1" counts as off.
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
    // Asynchronous; without an audio device (or the media library) it simply stays silent.
    platform::TMediaApi* media = platform::Media();
    if (!media) return;
    if (!player_->effect) player_->effect.reset(media->CreateSound(nullptr));
    media->PlaySound(player_->effect.get(), QUrl::fromLocalFile(platform::AnsiToQString(file)));
}

int TAppSoundEvents::IndexOf(const AnsiString& eventName) const {
    for (int i = 0; i < GetCount(); ++i)
        if (eventName == kNames[i]) return i;
    return -1;
}

bool TAppSoundEvents::SetSoundFile(const AnsiString& eventName, const AnsiString& path) {
    const int i = IndexOf(eventName);
    if (i < 0 || !foundation::FileExistsSafe(path)) return false;
    // The path is stored at once, while a flag from SetEnabledAt waits for Save.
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
// An unknown name gives index -1, which IsEnabledAt answers with false.
bool TAppSoundEvents::IsEnabled(const AnsiString& eventName) const { return IsEnabledAt(IndexOf(eventName)); }

} // namespace remote
