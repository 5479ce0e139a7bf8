// Sound events: defaults, stored files that vanished, flags kept only when saved.
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "remote/remote_text.h"
#include "remote/sound_events.h"

using namespace remote;

class SoundEvents : public vorlan::test::IsolatedTest {};

TEST_F(SoundEvents, DefaultsMissingFilesAndUnsavedFlags) {
    const AnsiString wave = (env.TempDir() / "ding.wav").string();
    vorlan::test::WriteFileBytes(wave, "RIFF");
    {
        TAppSoundEvents sounds;
        for (int i = 0; i < sounds.GetCount(); ++i) {
            EXPECT_TRUE(sounds.IsEnabledAt(i));
            EXPECT_EQ(sounds.GetSoundFile(i), TAppSoundEvents::DefaultSoundFile(sounds.GetEventName(i)));
        }
        EXPECT_EQ(sounds.GetEventCaption(1), Txt("Po zakończeniu kolejki FTP"));
        sounds.Play(aseFTPQueueFinished);  // no such file: silent, no error
        EXPECT_FALSE(sounds.SetSoundFile("aseRemoteFileSaved", (env.TempDir() / "none.wav").string()));
        EXPECT_TRUE(sounds.SetSoundFile("aseRemoteFileSaved", wave));
        sounds.Play(aseRemoteFileSaved);  // silent without an audio device
        sounds.SetEnabledAt(2, false);
    }
    TAppSoundEvents again;
    EXPECT_EQ(again.GetSoundFile(0), wave);  // written at once
    EXPECT_TRUE(again.IsEnabledAt(2));       // the flag was not saved
    again.SetEnabledAt(2, false);
    again.Save();
    std::filesystem::remove(wave);
    TAppSoundEvents third;
    EXPECT_FALSE(third.IsEnabled("aseRemoteServerDisconnected"));
    EXPECT_EQ(third.GetSoundFile(0), TAppSoundEvents::DefaultSoundFile("aseRemoteFileSaved"));
}
