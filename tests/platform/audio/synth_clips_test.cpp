// The synthesised clips: every sound the game requests has a clip that is heard, none is a copy
// of another, none clips, and a scene names them by name.
#include "platform/audio/synth_clips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <nlohmann/json.hpp>

#include "../assets/asset_fixture.h"
#include "platform/audio/audio_clip.h"

namespace {

float rms(const bf::AudioClip& clip) {
  double sum = 0;
  for (float s : clip.samples()) sum += static_cast<double>(s) * s;
  return clip.samples().empty()
             ? 0.0f
             : static_cast<float>(std::sqrt(sum / static_cast<double>(clip.samples().size())));
}

TEST(SynthClips, EveryRequestedSoundHasAClipThatIsHeard) {
  for (const bf::GameSound& sound : bf::GameSoundWiring()) {
    SCOPED_TRACE(std::string(sound.table) + " / " + sound.name + " -> " + sound.clip);
    auto clip = bf::AudioClips::Find(sound.clip);
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->peak(), 0.5f);
    EXPECT_GT(rms(*clip), 0.02f);
    EXPECT_GE(clip->length(), 0.03f);
    EXPECT_LE(clip->length(), 2.0f) << "a unit channel stays busy for the whole clip";
    EXPECT_FALSE(clip->streamed());
  }
}

TEST(SynthClips, TheSpellsAndUnitsTheGameNamesAreAllWired) {
  const std::set<std::pair<std::string, std::string>> requested = {{"player", "Attack"},
                                                                   {"player", "Archer"},
                                                                   {"enemy", "Attack"},
                                                                   {"enemy", "Archer"},
                                                                   {"enemy", "Die"},
                                                                   {"hero", "Damage Booster"},
                                                                   {"hero", "Destroyer"},
                                                                   {"hero", "Healer"},
                                                                   {"hero", "Stunner"},
                                                                   {"cannon", "Cannon Shoot"},
                                                                   {"cannon", "Cannon Explosion"},
                                                                   {"ui", "Click"}};
  std::set<std::pair<std::string, std::string>> wired;
  for (const bf::GameSound& s : bf::GameSoundWiring())
    EXPECT_TRUE(wired.insert({s.table, s.name}).second) << s.name;
  for (const auto& r : requested) EXPECT_TRUE(wired.count(r)) << r.first << " / " << r.second;
}

TEST(SynthClips, BackgroundTracksAreLongAndLoopSeamlessly) {
  for (const char* name : {bf::kMenuMusic, bf::kBattleMusic}) {
    SCOPED_TRACE(name);
    auto clip = bf::AudioClips::Find(name);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->streamed());
    EXPECT_GE(clip->length(), 3.0f);
    EXPECT_LE(clip->length(), 20.0f);
    EXPECT_GT(rms(*clip), 0.02f);
    // The jump from the last sample back to the first is no bigger than the track's own steps.
    const auto& s = clip->samples();
    float largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
  }
}

TEST(SynthClips, NoClipIsACopyOfAnotherOrGoesPastFullScale) {
  auto clips = bf::SynthesiseGameClips();
  std::set<std::string> names;
  for (size_t i = 0; i < clips.size(); ++i) {
    SCOPED_TRACE(clips[i]->name());
    EXPECT_TRUE(names.insert(clips[i]->name()).second);
    EXPECT_LE(clips[i]->peak(), 1.0f);
    for (float s : clips[i]->samples()) ASSERT_TRUE(std::isfinite(s));
    for (size_t j = 0; j < i; ++j) EXPECT_NE(clips[i]->samples(), clips[j]->samples()) << clips[j]->name();
  }
}

// The loudness-weighted mean frequency (Hz) of a sound, from how fast it changes against how
// loud it is: where its energy sits, low for a boom, high for a clash.
float brightness(const bf::AudioClip& clip) {
  const auto& s = clip.samples();
  double change = 0, level = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    change += static_cast<double>(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    level += static_cast<double>(s[i]) * s[i];
  }
  return static_cast<float>(std::sqrt(change / level) * clip.sampleRate() / 6.283185307);
}

// Booms and groans sit low, steel and clicks high: each family is told apart by ear.
TEST(SynthClips, HeavySoundsAreDarkerThanSharpOnes) {
  for (const char* dark : {"Cannon Shoot", "Cannon Explosion", "Orc Death", "Orc Attack"})
    for (const char* bright : {"Sword Attack", "Click", "Coins", "Stunner"}) {
      SCOPED_TRACE(std::string(dark) + " < " + bright);
      EXPECT_LT(brightness(*bf::AudioClips::Find(dark)), brightness(*bf::AudioClips::Find(bright)));
    }
}

TEST(SynthClips, TheSameClipsOnEveryRun) {
  auto a = bf::SynthesiseGameClips();
  auto b = bf::SynthesiseGameClips();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->samples(), b[i]->samples()) << a[i]->name();
}

// A data file names a clip; a name that is no clip is reported with its place in the file.
TEST(SynthClips, DataFilesNameClips) {
  bf::LoadContext ctx;
  ctx.file = "scenes/Menu.json";
  bf::AudioClipPtr clip;
  bf::JsonCodec<bf::AudioClipPtr>::Read(clip, bf::json("Click"), ctx, "/objects/0/components/0/clip");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "Click");
  bf::JsonCodec<bf::AudioClipPtr>::Read(clip, bf::json(nullptr), ctx, "/x");
  EXPECT_FALSE(clip);
  EXPECT_TRUE(ctx.ok());

  bf::JsonCodec<bf::AudioClipPtr>::Read(clip, bf::json("Trumpet"), ctx, "/objects/0/components/0/clip");
  bf::JsonCodec<bf::AudioClipPtr>::Read(clip, bf::json(3), ctx, "/objects/1/components/0/clip");
  ASSERT_EQ(ctx.errors.size(), 2u);
  EXPECT_NE(
      ctx.errors[0].find("scenes/Menu.json: /objects/0/components/0/clip: no sound clip named \"Trumpet\""),
      std::string::npos)
      << ctx.errors[0];
  EXPECT_NE(ctx.errors[1].find("/objects/1/components/0/clip: expected the name of a sound clip"),
            std::string::npos)
      << ctx.errors[1];
}

}  // namespace
