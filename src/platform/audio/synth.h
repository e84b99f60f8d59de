#pragma once
// A small synthesiser for the game's sounds: oscillators, noise, envelopes and simple filters
// written into mono sample buffers. Everything is deterministic (the noise has its own seed and
// never touches the game's random source), so a clip sounds the same on every run.
#include <cstdint>
#include <vector>

namespace bf::synth {

constexpr int kSampleRate = 22050;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Attack, decay to the sustain level, hold, release; seconds, levels 0..1.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.0f;
  float hold = 0.0f;
  float release = 0.0f;
  float curve = 1.0f;  // the level is raised to this power: above 1 falls off faster, like a struck string
  float length() const { return attack + decay + hold + release; }
  float At(float t) const;
};

// A sharp hit that dies away over `seconds`: struck and plucked sounds.
Envelope Strike(float seconds, float attack = 0.002f);

struct Tone {
  Wave wave = Wave::Sine;
  float from = 440.0f;  // Hz at the start
  float to = 0.0f;      // Hz at the end (exponential glide); 0 keeps `from`
  float gain = 0.5f;
  Envelope envelope;
  float vibratoHz = 0.0f;     // frequency wobble
  float vibratoDepth = 0.0f;  // fraction of the frequency
  float pulseWidth = 0.5f;    // for Square
};

class Track {
 public:
  explicit Track(float seconds, int sampleRate = kSampleRate);

  int sampleRate() const { return rate_; }
  float seconds() const;
  std::vector<float>& samples() { return s_; }

  // Adds a tone starting at `at` seconds; with wrap, what runs past the end continues at the
  // start (seamless loops).
  Track& Add(const Tone& tone, float at = 0.0f, bool wrap = false);
  // Adds noise shaped by the envelope, band-limited by a one-pole low-pass (0: none) and
  // high-pass (0: none).
  Track& Noise(const Envelope& envelope, float gain, float lowPassHz = 0.0f, float highPassHz = 0.0f,
               float at = 0.0f, uint32_t seed = 1, bool wrap = false);
  Track& LowPass(float cutoffHz);
  Track& HighPass(float cutoffHz);
  // A single feedback echo.
  Track& Echo(float delaySeconds, float feedback);
  // Soft saturation: dirt for explosions and grunts.
  Track& Drive(float amount);
  // Scales to the given peak (a silent track stays silent).
  Track& Normalize(float peak = 0.9f);
  // Short fades at both ends so a one-shot never clicks.
  Track& Fade(float inSeconds, float outSeconds);

  std::vector<float> Take() { return std::move(s_); }

 private:
  void mixAt(float at, const std::vector<float>& part, bool wrap);
  int rate_;
  std::vector<float> s_;
};

// Equal-tempered pitch: semitones from A4 (440 Hz).
float Note(int semitonesFromA4);

}  // namespace bf::synth
