// Sound events of remote publishing: a wave file and an on/off flag per event, kept in the
// settings tree; playing never waits and is silent where no audio device exists.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace remote {

using foundation::AnsiString;

enum TAppSoundEvent { aseRemoteFileSaved = 0, aseFTPQueueFinished = 1, aseRemoteServerDisconnected = 2 };

class TAppSoundEvents {
public:
    TAppSoundEvents();  // loads
    ~TAppSoundEvents();

    void Load();
    void Save() const;
    void Play(TAppSoundEvent event);
    bool SetSoundFile(const AnsiString& eventName, const AnsiString& path);
    int GetCount() const { return 3; }
    AnsiString GetEventName(int index) const;
    AnsiString GetSoundFile(int index) const;
    AnsiString GetEventCaption(int index) const;
    bool IsEnabledAt(int index) const;
    void SetEnabledAt(int index, bool on);
    bool IsEnabled(const AnsiString& eventName) const;
    // The default wave file of an event: <program folder>/SoundEvents/<name>.wav.
    static AnsiString DefaultSoundFile(const AnsiString& eventName);

private:
    int IndexOf(const AnsiString& eventName) const;
    std::vector<AnsiString> files_;
    std::vector<bool> enabled_;
    struct Player;
    std::unique_ptr<Player> player_;
};

inline constexpr const char* kSoundSection = "SoundEvents";

} // namespace remote
