// The SDL_mixer device mirrors what the audio system decides: started voices sound, held voices
// do not, an app pause holds everything and brings back only what was not held before.
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio_fixture.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/synth_clips.h"

namespace {

// Drives the backend directly, with no engine and no frame clock. Each test owns its device and
// closes it on the way out, which lets the next one open, since a second device is refused while
// one is open.
class MixerDevice : public ::testing::Test {
 protected:
  // SDL picks its driver when audio is opened, so the variable has to be set first; the last
  // argument replaces a value already in the environment. The dummy driver needs no sound
  // hardware.
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string whyNot;
    device = bf::MakeMixerBackend(whyNot);
    if (!device) GTEST_SKIP() << "SDL_mixer does not open on the dummy driver: " << whyNot;
  }
  std::unique_ptr<bf::AudioBackend> device;
  // Looping, so the device is still sounding whatever the machine's speed.
  bf::AudioClipPtr tone = bftest::ToneClip("tone", 0.3f);
};

TEST_F(MixerDevice, NamesTheDriver) {
  EXPECT_TRUE(device->audible());
  EXPECT_EQ(device->description(), "SDL_mixer (dummy)");
}

TEST_F(MixerDevice, VoicesFollowPauseResumeAndStop) {
  device->Start(1, tone, true, 0.8f, false);
  EXPECT_TRUE(device->DeviceIsPlaying(1));
  device->Pause(1);
  EXPECT_FALSE(device->DeviceIsPlaying(1));
  device->Resume(1);
  EXPECT_TRUE(device->DeviceIsPlaying(1));
  device->Stop(1);
  EXPECT_FALSE(device->DeviceIsPlaying(1));
}

TEST_F(MixerDevice, AppPauseHoldsAllAndResumesOnlyWhatWasNotHeld) {
  device->Start(1, tone, true, 1.0f, false);
  device->Start(2, tone, true, 1.0f, false);
  // Voice 2 is held on its own before the app pause, so the end of the app pause must not wake it.
  // Voice 1 is held by the app pause alone and comes back.
  device->Pause(2);
  device->SetDevicePaused(true);
  EXPECT_FALSE(device->DeviceIsPlaying(1));
  device->Start(3, tone, true, 1.0f, false);
  EXPECT_FALSE(device->DeviceIsPlaying(3)) << "a voice started in the background waits for the app";
  device->SetDevicePaused(false);
  EXPECT_TRUE(device->DeviceIsPlaying(1));
  EXPECT_FALSE(device->DeviceIsPlaying(2));
  EXPECT_TRUE(device->DeviceIsPlaying(3));
}

TEST_F(MixerDevice, BackgroundTrackStreamsAndASecondTrackStillSounds) {
  auto music = bf::AudioClips::Find(bf::kBattleMusic);
  ASSERT_TRUE(music);
  // Both voices ask for the same track with the last argument set. Pausing the first must leave
  // the second sounding, so they cannot share one pause state.
  device->Start(1, music, true, 0.5f, true);
  device->Start(2, music, true, 0.5f, true);
  EXPECT_TRUE(device->DeviceIsPlaying(1));
  EXPECT_TRUE(device->DeviceIsPlaying(2));
  device->Pause(1);
  EXPECT_FALSE(device->DeviceIsPlaying(1));
  EXPECT_TRUE(device->DeviceIsPlaying(2));
}

TEST_F(MixerDevice, MoreVoicesThanTheFirstChannelsGetChannelsOfTheirOwn) {
  for (uint64_t v = 1; v <= 80; ++v) device->Start(v, tone, true, 0.1f, false);
  // Checked only after all 80 have started, so a voice whose channel was taken by a later one
  // shows up here.
  for (uint64_t v = 1; v <= 80; ++v) EXPECT_TRUE(device->DeviceIsPlaying(v)) << "voice " << v;
  device->Stop(40);
  // Voice 81 starts just after 40 has ended. It must sound without taking the channel of a voice
  // still playing, such as 41.
  device->Start(81, tone, true, 0.1f, false);
  EXPECT_TRUE(device->DeviceIsPlaying(81));
  EXPECT_TRUE(device->DeviceIsPlaying(41));
}

TEST_F(MixerDevice, OnlyOneDeviceOpensAtATime) {
  std::string whyNot;
  // The fixture's device is still open, so this call returns null and puts the reason in whyNot.
  EXPECT_EQ(bf::MakeMixerBackend(whyNot), nullptr);
  EXPECT_FALSE(whyNot.empty());
}

}  // namespace
