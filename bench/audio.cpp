// What sound costs: synthesising every clip at start-up, and one frame of the audio system with
// a battle's worth of sources playing.
#include <benchmark/benchmark.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth_clips.h"

static void SynthesiseEveryClip(benchmark::State& state) {
  size_t samples = 0;
  for (auto _ : state) {
    auto clips = bf::SynthesiseGameClips();
    samples = 0;
    for (auto& c : clips) samples += c->samples().size();
    benchmark::DoNotOptimize(clips);
  }
  state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(SynthesiseEveryClip)->Unit(benchmark::kMillisecond);

// What loading a battle scene pays: its unit, spell, cannon and interface sounds and its music.
static void SynthesiseABattlesClips(benchmark::State& state) {
  for (auto _ : state) {
    for (const bf::GameSound& s : bf::GameSoundWiring())
      benchmark::DoNotOptimize(bf::SynthesiseGameClip(s.clip));
    benchmark::DoNotOptimize(bf::SynthesiseGameClip(bf::kBattleMusic));
  }
}
BENCHMARK(SynthesiseABattlesClips)->Unit(benchmark::kMillisecond);

static void SynthesiseTheMenusClips(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(bf::SynthesiseGameClip("Click"));
    benchmark::DoNotOptimize(bf::SynthesiseGameClip(bf::kMenuMusic));
  }
}
BENCHMARK(SynthesiseTheMenusClips)->Unit(benchmark::kMillisecond);

static void FrameWithSourcesPlaying(benchmark::State& state) {
  bf::Engine engine;
  bf::AudioSystem::Install(bf::AudioOutput::Silent);
  auto clip = bf::AudioClips::Find("Sword Attack");
  std::vector<bf::AudioSource*> sources;
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = engine.CreateGameObject("unit")->AddComponent<bf::AudioSource>();
    s->clip = clip;
    s->loop = true;
    s->Play();
    s->PlayOneShot(clip);
    sources.push_back(s);
  }
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithSourcesPlaying)->Arg(6)->Arg(200)->Arg(2000);

BENCHMARK_MAIN();
