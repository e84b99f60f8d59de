// No device: the audio system keeps every voice's state on its own clock, so there is nothing
// to mirror.
#include "platform/audio/audio_backend.h"

namespace bf {
namespace {

class SilentBackend final : public AudioBackend {
 public:
  std::string description() const override { return "silent"; }
  bool audible() const override { return false; }
  void Start(uint64_t, const AudioClipPtr&, bool, float, bool) override {}
  void SetGain(uint64_t, float) override {}
  void Pause(uint64_t) override {}
  void Resume(uint64_t) override {}
  void Stop(uint64_t) override {}
  void SetDevicePaused(bool) override {}
  bool DeviceIsPlaying(uint64_t) const override { return false; }
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace bf
