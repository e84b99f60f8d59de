/*
 * Renders sounds into one mono float buffer. Add and Noise each build a part in a temporary
 * buffer, shape it with an Envelope, and hand it to mixAt, which sums it into the track. The
 * filters and effects then rewrite the whole buffer in place, so call order matters: a part added
 * after LowPass is not filtered by it. Sums are not clipped and can pass 1 until Normalize
 * rescales them.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace bf::synth {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// xorshift32: cheap, deterministic, independent of the game's seeded random source.
struct NoiseSource {
  uint32_t state;
  // A zero state would stay zero through every shift and xor, so seed 0 is swapped for a fixed
  // nonzero one.
  explicit NoiseSource(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Share of the remaining distance a one-pole filter covers per sample: 1000 Hz at rate 22050 gives
// 1 - exp(-0.285), about 0.25.
float onePoleCoefficient(float cutoffHz, int rate) {
  return 1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(rate));
}

// Expects phase in cycles, from 0 up to 1. Triangle starts at its peak: 1 at phase 0, -1 at 0.5.
float oscillator(Wave wave, float phase, float pulseWidth) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::Square:
      return phase < pulseWidth ? 1.0f : -1.0f;
    case Wave::Saw:
      return 2.0f * phase - 1.0f;
    case Wave::Noise:
      return 0.0f;
  }
  return 0.0f;
}

}  // namespace

// Each stage subtracts its length from t, so the next one counts from zero; a zero-length stage
// fails its test and is never divided by. The curve bends every stage but the attack: halfway
// through a Strike's decay the level 0.5 becomes 0.125.
float Envelope::At(float t) const {
  auto shaped = [this](float level) {
    if (curve == 1.0f) return level;
    if (curve == 2.0f) return level * level;
    if (curve == 3.0f) return level * level * level;
    return std::pow(level, curve);
  };
  if (t < 0) return 0;
  if (t < attack) return attack > 0 ? t / attack : 1.0f;
  t -= attack;
  if (t < decay) return shaped(1.0f + (sustain - 1.0f) * (t / decay));
  t -= decay;
  if (t < hold) return shaped(sustain);
  t -= hold;
  if (t < release) return shaped(sustain * (1.0f - t / release));
  return 0;
}

Envelope Strike(float seconds, float attack) {
  Envelope e;
  e.attack = attack;
  e.decay = std::max(0.001f, seconds - attack);
  e.sustain = 0.0f;
  e.curve = 3.0f;
  return e;
}

float Note(int semitonesFromA4) {
  return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

Track::Track(float seconds, int sampleRate)
    : rate_(sampleRate),
      s_(static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate)), 0.0f) {}

float Track::seconds() const { return static_cast<float>(s_.size()) / static_cast<float>(rate_); }

void Track::mixAt(float at, const std::vector<float>& part, bool wrap) {
  if (s_.empty()) return;
  const long size = static_cast<long>(s_.size());
  long k = std::lround(at * static_cast<float>(rate_));
  // The second modulo lifts negative starts into range: with size 44100, -11025 becomes 33075.
  if (wrap) k = ((k % size) + size) % size;
  for (size_t i = 0; i < part.size(); ++i, ++k) {
    if (k >= size) {
      if (!wrap) break;
      k -= size;
    }
    // Without wrap, a part starting before zero loses its head and the rest keeps its timing.
    if (k >= 0) s_[static_cast<size_t>(k)] += part[i];
  }
}

Track& Track::Add(const Tone& tone, float at, bool wrap) {
  const float length = tone.envelope.length();
  const size_t n = static_cast<size_t>(length * static_cast<float>(rate_));
  std::vector<float> part(n);
  const float to = tone.to > 0 ? tone.to : tone.from;
  // The glide is exponential: the same frequency ratio every sample.
  const double glideStep =
      n > 0 ? std::pow(static_cast<double>(to) / tone.from, 1.0 / static_cast<double>(n)) : 1.0;
  double glide = tone.from;
  // The seed comes from the pitch, so noise tones with the same starting frequency repeat the same
  // samples.
  NoiseSource noise(static_cast<uint32_t>(tone.from * 1000.0f));
  float phase = 0;
  const float secondsPerSample = 1.0f / static_cast<float>(rate_);
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) * secondsPerSample;
    float freq = static_cast<float>(glide);
    glide *= glideStep;
    if (tone.vibratoDepth > 0) freq *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
    const float value =
        tone.wave == Wave::Noise ? noise.next() : oscillator(tone.wave, phase, tone.pulseWidth);
    part[i] = value * tone.gain * tone.envelope.At(t);
    // Every pitch is far below the sample rate, so the phase gains less than a cycle a sample.
    phase += freq * secondsPerSample;
    if (phase >= 1.0f) phase -= 1.0f;
  }
  mixAt(at, part, wrap);
  return *this;
}

Track& Track::Noise(const Envelope& envelope, float gain, float lowPassHz, float highPassHz, float at,
                    uint32_t seed, bool wrap) {
  const size_t n = static_cast<size_t>(envelope.length() * static_cast<float>(rate_));
  std::vector<float> part(n);
  NoiseSource noise(seed);
  // The defaults switch a filter off: lp of 1 makes low equal the raw noise, and hp of 0 keeps
  // slow at 0 so nothing is subtracted.
  const float lp = lowPassHz > 0 ? onePoleCoefficient(lowPassHz, rate_) : 1.0f;
  const float hp = highPassHz > 0 ? onePoleCoefficient(highPassHz, rate_) : 0.0f;
  float low = 0, slow = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate_);
    low += lp * (noise.next() - low);
    slow += hp * (low - slow);
    part[i] = (low - slow) * gain * envelope.At(t);
  }
  mixAt(at, part, wrap);
  return *this;
}

Track& Track::LowPass(float cutoffHz) {
  const float a = onePoleCoefficient(cutoffHz, rate_);
  float y = 0;
  for (float& s : s_) s = y += a * (s - y);
  return *this;
}

Track& Track::HighPass(float cutoffHz) {
  const float a = onePoleCoefficient(cutoffHz, rate_);
  float low = 0;
  for (float& s : s_) {
    low += a * (s - low);
    s -= low;
  }
  return *this;
}

Track& Track::Echo(float delaySeconds, float feedback) {
  const size_t d = static_cast<size_t>(delaySeconds * static_cast<float>(rate_));
  if (d == 0) return *this;
  // Running forward reads samples that already hold echoes, so repeats decay by themselves:
  // feedback 0.3 gives 0.3, then 0.09. The tail stops at the track's end.
  for (size_t i = d; i < s_.size(); ++i) s_[i] += s_[i - d] * feedback;
  return *this;
}

Track& Track::Drive(float amount) {
  // Dividing by this keeps an input of 1 at 1 while quieter samples rise: with amount 2, 0.5
  // becomes about 0.79.
  const float norm = std::tanh(amount);
  for (float& s : s_) s = std::tanh(s * amount) / norm;
  return *this;
}

Track& Track::Normalize(float peak) {
  float most = 0;
  for (float s : s_) most = std::max(most, std::fabs(s));
  if (most <= 1e-6f) return *this;
  const float k = peak / most;
  for (float& s : s_) s *= k;
  return *this;
}

Track& Track::Fade(float inSeconds, float outSeconds) {
  const size_t n = s_.size();
  const size_t in = std::min(n, static_cast<size_t>(inSeconds * static_cast<float>(rate_)));
  const size_t out = std::min(n, static_cast<size_t>(outSeconds * static_cast<float>(rate_)));
  for (size_t i = 0; i < in; ++i) s_[i] *= static_cast<float>(i) / static_cast<float>(in);
  // Counts back from the last sample, which gets gain 0. If the fades overlap on a short track,
  // both gains apply.
  for (size_t i = 0; i < out; ++i) s_[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
  return *this;
}

}  // namespace bf::synth
