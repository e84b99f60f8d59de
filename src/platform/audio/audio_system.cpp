/*
 * Owns the sound backend and passes each frame's real time to the registered sources. The
 * constructor falls back to the silent backend, so a device that fails to open costs only the
 * sound. Sources are held as plain pointers and not owned, so each must unregister before it is
 * destroyed.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"

namespace bf {

AudioSystem::AudioSystem(AudioOutput output) {
  if (output == AudioOutput::Device) {
    std::string whyNot;
    backend_ = MakeMixerBackend(whyNot);
    if (!backend_) Debug::Log("Audio: no sound device (" + whyNot + "); sounds play silently");
  }
  if (!backend_) backend_ = MakeSilentBackend();
}

AudioSystem::~AudioSystem() {
  // Sources outliving the system (an engine being torn down) must not reach back into it.
  sources_.clear();
}

AudioSystem& AudioSystem::Install(AudioOutput output) {
  Engine& e = Engine::current();
  // An existing system wins, whatever output is asked for now.
  if (auto* s = e.GetSystem<AudioSystem>()) return *s;
  auto owned = std::make_unique<AudioSystem>(output);
  AudioSystem* raw = owned.get();
  e.AddSystem(std::move(owned));
  return *raw;
}

AudioSystem& AudioSystem::Get() {
  Engine& e = Engine::current();
  if (auto* s = e.GetSystem<AudioSystem>()) return *s;
  return Install(e.headless() ? AudioOutput::Silent : AudioOutput::Device);
}

void AudioSystem::Register(AudioSource* source) {
  // A source listed twice would be advanced twice a frame, and its clips would end in half their
  // time.
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioSystem::BeginFrame() {
  // No time reaches the sources while paused, so no voice runs out.
  if (applicationPaused_) return;
  const double seconds = Engine::current().unscaledDeltaTime();
  // Sources only end voices here; none is added or removed while the list is walked.
  for (AudioSource* source : sources_) source->Advance(seconds, *backend_);
}

void AudioSystem::ApplicationPause(bool paused) {
  if (paused == applicationPaused_) return;
  applicationPaused_ = paused;
  backend_->SetDevicePaused(paused);
}

}  // namespace bf
