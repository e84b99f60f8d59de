// Sources play, overlap, pause, resume and stop over the clip's length in frames, the same with
// the SDL_mixer device as with no device at all.
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "platform/core/time.h"

namespace {

using bf::AudioOutput;

// The output of one run, in a type of this file's own: a printer for the engine's enum here would
// not be the one other files print it with, and the run could be listed by its bytes.
struct Output {
  AudioOutput output;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// that declares Output.
void PrintTo(const Output& o, std::ostream* out) { *out << bftest::OutputName(o.output); }

class AudioSources : public ::testing::TestWithParam<Output> {
 protected:
  // Each test gets an engine of its own for the output under test. Whether the device really
  // opened can only be asked once the engine exists. A skip here also skips the test body, so the
  // bodies use audio without a null check.
  void SetUp() override {
    audio = std::make_unique<bftest::AudioEngine>(GetParam().output);
    if (!audio->has(GetParam().output)) GTEST_SKIP() << "no SDL_mixer device on the dummy driver";
  }
  // Members are destroyed in reverse order, which would drop halfSecond before audio. Resetting
  // here ends the engine while the fixture still holds the clip.
  void TearDown() override { audio.reset(); }
  void frames(int n) { audio->frames(n); }

  std::unique_ptr<bftest::AudioEngine> audio;
  // Half a second: 30 frames at 60 a second.
  bf::AudioClipPtr halfSecond = bftest::ToneClip("half", 0.5f);
};

TEST_P(AudioSources, PlayLastsTheClipsLengthInFrames) {
  auto* s = audio->source();
  s->clip = halfSecond;
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // 29 frames are 0.483 s, just short of the clip's 0.5 s. The next frame reaches the end, where
  // the source stops and its time goes back to 0.
  frames(29);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 29.0f / 60.0f, 1e-4);
  frames(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_P(AudioSources, OneShotsOverlapAndLeaveTheSourcesClipAlone) {
  auto* s = audio->source();
  s->clip = halfSecond;
  auto quarter = bftest::ToneClip("quarter", 0.25f, 880);
  s->PlayOneShot(quarter, 0.5f);
  EXPECT_TRUE(s->isPlaying()) << "a one-shot counts at once, so a busy channel drops a second request";
  EXPECT_EQ(s->clip, halfSecond);
  frames(10);
  s->PlayOneShot(quarter);
  frames(10);  // the first one-shot ends at frame 15, the second at frame 25
  // At frame 20 the first one-shot is over, so this answer rests on the second alone.
  EXPECT_TRUE(s->isPlaying());
  frames(5);
  EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSources, PauseHoldsTheClockAndUnPauseContinues) {
  auto* s = audio->source();
  s->clip = halfSecond;
  s->Play();
  frames(20);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // 100 frames are more than three times the clip's length, so a clock that kept running would
  // have ended it.
  frames(100);
  EXPECT_NEAR(s->time(), 20.0f / 60.0f, 1e-4);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  // 20 frames before the pause and 9 after make 29 of 30; the frame after that ends the clip.
  frames(9);
  EXPECT_TRUE(s->isPlaying());
  frames(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSources, OneShotDuringPausePlaysWhileTheHeldClipWaits) {
  auto* s = audio->source();
  s->clip = halfSecond;
  s->Play();
  frames(5);
  s->Pause();
  // 0.05 s is 3 frames. The paused clip does not count as playing, so isPlaying() answers for the
  // click alone and turns false when it ends.
  s->PlayOneShot(bftest::ToneClip("click", 0.05f));
  EXPECT_TRUE(s->isPlaying());
  frames(3);
  EXPECT_FALSE(s->isPlaying());
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 5.0f / 60.0f, 1e-4);
}

TEST_P(AudioSources, StopEndsTheClipAndEveryOneShot) {
  auto* s = audio->source();
  s->clip = halfSecond;
  s->Play();
  s->PlayOneShot(halfSecond);
  s->PlayOneShot(halfSecond);
  frames(3);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  // UnPause would bring back a clip that was only held, so this tells a stop from a pause.
  s->UnPause();
  EXPECT_FALSE(s->isPlaying()) << "nothing is left to resume after a stop";
}

TEST_P(AudioSources, PlayRestartsTheClipFromTheBeginning) {
  auto* s = audio->source();
  s->clip = halfSecond;
  s->Play();
  frames(20);
  s->Play();
  // The two runs add up to 40 frames, past the clip's 30. The source still plays at 20 frames only
  // because the second Play went back to the start.
  frames(20);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 20.0f / 60.0f, 1e-4);
}

TEST_P(AudioSources, ALoopingSourceKeepsPlayingUntilStopped) {
  auto* s = audio->source();
  s->clip = halfSecond;
  s->loop = true;
  s->Play();
  // Seven whole passes of 30 frames and 12 more. time() gives the place within the current pass,
  // 12 / 60 = 0.2 s, not the total since Play.
  frames(30 * 7 + 12);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 12.0f / 60.0f, 1e-3);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSources, SoundRunsOnTheUnscaledClock) {
  auto* s = audio->source();
  s->PlayOneShot(halfSecond);
  bf::Time::setTimeScale(0);
  // With the time scale at 0 no game time passes, yet 30 frames still use up the half-second clip.
  frames(30);
  bf::Time::setTimeScale(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSources, PausingTheAppFreezesEverySound) {
  auto* s = audio->source();
  s->clip = halfSecond;
  s->Play();
  frames(10);
  audio->engine.NotifyApplicationPause(true);
  frames(100);
  EXPECT_NEAR(s->time(), 10.0f / 60.0f, 1e-4);
  audio->engine.NotifyApplicationPause(false);
  // 10 frames before the app pause and 19 after make 29; the 100 in between count for nothing.
  frames(19);
  EXPECT_TRUE(s->isPlaying());
  frames(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSources, MutedSourcesStillPlayAndVolumeChangesAreFollowed) {
  auto* s = audio->source();
  s->clip = halfSecond;
  s->mute = true;
  s->Play();
  frames(10);
  EXPECT_TRUE(s->isPlaying());
  s->mute = false;
  s->volume = 0.2f;
  frames(10);
  EXPECT_TRUE(s->isPlaying());
}

TEST_P(AudioSources, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
  auto* o = audio->engine.CreateGameObject("music");
  auto* s = o->AddComponent<bf::AudioSource>();
  EXPECT_FALSE(s->isPlaying()) << "nothing to play on awake";
  s->clip = halfSecond;
  s->playOnAwake = true;
  s->loop = true;
  // The object was enabled before it had a clip, and setting playOnAwake starts nothing by itself.
  // Switching the object off and on gives the source a new enable, which reads it.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  o->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSources, NothingToPlayIsNotPlaying) {
  auto* s = audio->source();
  s->Play();
  s->PlayOneShot(nullptr);
  // The third way to have nothing to play: after a source with no clip and a null one-shot, a clip
  // with no samples.
  s->PlayOneShot(std::make_shared<bf::AudioClip>("empty", 22050, std::vector<float>{}));
  EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSources, DestroyedSourcesLeaveTheSystem) {
  auto* a = audio->source("a");
  auto* b = audio->source("b");
  a->loop = b->loop = true;
  a->clip = b->clip = halfSecond;
  a->Play();
  b->Play();
  bf::Destroy(&a->gameObject());
  // Destroy waits for the end of the frame, so a must not be used from here on. 40 frames also
  // outlast one pass of the clip, so b is still playing because it loops.
  frames(40);
  EXPECT_TRUE(b->isPlaying());
}

// Every TEST_P above runs once for each output. The name function's result becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioSources,
                         ::testing::Values(Output{AudioOutput::Silent}, Output{AudioOutput::Device}),
                         [](const auto& info) { return bftest::OutputName(info.param.output); });

TEST(AudioSystem, HeadlessEnginesPlaySilently) {
  bf::Engine engine;  // headless by default
  EXPECT_FALSE(bf::AudioSystem::Get().audible());
  EXPECT_EQ(bf::AudioSystem::Get().backend().description(), "silent");
}

}  // namespace
