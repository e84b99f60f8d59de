#pragma once
// An engine with the audio system on the output a test asks for. The device output opens
// SDL_mixer on SDL's "dummy" driver, which mixes in real time without a sound card; where even
// that cannot open, the test is skipped rather than silently run on the silent backend.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace bftest {

inline bf::AudioClipPtr ToneClip(const std::string& name, float seconds, float hz = 440.0f) {
  const int rate = 24000;  // whole samples for every length the tests use
  std::vector<float> samples(static_cast<size_t>(std::lround(seconds * rate)));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / rate);
  return std::make_shared<bf::AudioClip>(name, rate, std::move(samples));
}

inline const char* OutputName(bf::AudioOutput output) {
  return output == bf::AudioOutput::Device ? "MixerOnDummyDriver" : "Silent";
}

class AudioEngine {
 public:
  explicit AudioEngine(bf::AudioOutput output) {
    if (output == bf::AudioOutput::Device) ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    system = &bf::AudioSystem::Install(output);
  }
  // Whether the output asked for is the one in use.
  bool has(bf::AudioOutput output) const { return system->audible() == (output == bf::AudioOutput::Device); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
  }
  bf::AudioSource* source(const std::string& name = "speaker") {
    return engine.CreateGameObject(name)->AddComponent<bf::AudioSource>();
  }

  bf::Engine engine;
  bf::AudioSystem* system = nullptr;
};

}  // namespace bftest
