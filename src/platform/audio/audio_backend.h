#pragma once
// What hears the sources: a sound device, or nothing. The audio system decides when a voice
// starts and ends (from the clip's length on the engine's clock); a backend only mirrors that,
// so every state the game sees is the same with or without a device.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

namespace bf {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // "SDL_mixer (dummy)", "silent", for logs and tests.
  virtual std::string description() const = 0;
  virtual bool audible() const = 0;
  // A voice with an id unique for the run; gain 0..1. `music` asks for the background-track
  // path when the backend has one.
  virtual void Start(uint64_t voice, const AudioClipPtr& clip, bool loop, float gain, bool music) = 0;
  virtual void SetGain(uint64_t voice, float gain) = 0;
  virtual void Pause(uint64_t voice) = 0;
  virtual void Resume(uint64_t voice) = 0;
  virtual void Stop(uint64_t voice) = 0;
  // The whole app went to the background (true) or came back (false).
  virtual void SetDevicePaused(bool paused) = 0;
  // Whether the device itself is still sounding the voice (false for a silent backend).
  virtual bool DeviceIsPlaying(uint64_t voice) const = 0;
};

std::unique_ptr<AudioBackend> MakeSilentBackend();
// The SDL_mixer device, or nullptr with the reason when no device opens.
std::unique_ptr<AudioBackend> MakeMixerBackend(std::string& whyNot);

}  // namespace bf
