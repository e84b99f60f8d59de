#pragma once
// The engine's audio: every live AudioSource, advanced once per frame on the unscaled clock,
// heard through SDL_mixer, or through a silent backend when the engine is headless or no sound
// device opens. Pausing the app pauses every sound and freezes its clock.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"

namespace bf {

class AudioSource;

enum class AudioOutput {
  Silent,  // no device: sounds last as long as they would, unheard
  Device,  // SDL_mixer on the system's sound device, silent if none opens
};

class AudioSystem : public EngineSystem {
 public:
  int order() const override { return SystemOrder::Audio; }
  explicit AudioSystem(AudioOutput output);
  ~AudioSystem() override;

  // The system of the current engine, installed on first use: the device for a windowed
  // engine, silent for a headless one.
  static AudioSystem& Get();
  // Installs the system with the output asked for (a headless test that wants the device);
  // the existing one is kept if there is one already.
  static AudioSystem& Install(AudioOutput output);

  AudioBackend& backend() { return *backend_; }
  bool audible() const { return backend_->audible(); }
  bool applicationPaused() const { return applicationPaused_; }
  uint64_t NextVoiceId() { return ++lastVoice_; }

  void Register(AudioSource* source);
  void Unregister(AudioSource* source);

  void BeginFrame() override;
  void ApplicationPause(bool paused) override;

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  uint64_t lastVoice_ = 0;
  bool applicationPaused_ = false;
};

}  // namespace bf
