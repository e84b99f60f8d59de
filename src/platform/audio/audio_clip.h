#pragma once
// A sound: mono PCM samples in -1..1 at a sample rate, with a name that data files use to pick it.
// Clips are made in code (the synthesiser) and shared read-only; nothing is loaded at play time.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/codec.h"

namespace bf {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool streamed = false);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }
  // Seconds of sound.
  float length() const;
  // A long track (the background music) that the device may stream instead of holding whole.
  bool streamed() const { return streamed_; }
  // The loudest sample, 0 for a silent clip.
  float peak() const;

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> samples_;
  bool streamed_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Every clip a data file can name. The game's own clips are synthesised the first time the
// library is used; tests and tools may add more.
class AudioClips {
 public:
  // The clip of that name, or nullptr.
  static AudioClipPtr Find(const std::string& name);
  // Adds or replaces the clip under its name.
  static void Add(AudioClipPtr clip);
  static std::vector<std::string> Names();
};

// A clip named in a data file ("sound": "Sword Attack"); null leaves the field empty.
template <>
struct JsonCodec<AudioClipPtr> {
  static void Read(AudioClipPtr& out, const json& j, LoadContext& ctx, const std::string& path);
};

}  // namespace bf
