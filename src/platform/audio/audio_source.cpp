/*
 * Keeps one source's list of voices and mirrors each change to the backend. Play and PlayOneShot
 * add voices through start; Stop, a restart and Advance take them away. The position counted here,
 * not the device, decides when a voice ends. Awake registers the source so that the audio system
 * calls Advance, and OnDestroy undoes that.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/registry.h"
#include "platform/audio/audio_system.h"

namespace bf {

void AudioSource::Awake() { AudioSystem::Get().Register(this); }

// Runs at each enabling, not just the first: since OnDisable stops everything, a source switched
// back on starts its clip from the beginning.
void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// A switched-off source falls silent, as a device would when its emitter is gone.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  Stop();
  // Looks the system up without AudioSystem::Get, which would install a new one during teardown.
  if (Engine::exists())
    if (auto* system = Engine::current().GetSystem<AudioSystem>()) system->Unregister(this);
}

float AudioSource::gainOf(const Voice& voice) const {
  if (mute) return 0.0f;
  // Volume 0.5 with scale 0.5 gives 0.25. A scale above 1 counts as 1, so a one-shot cannot be
  // louder than the source's volume.
  return std::clamp(volume, 0.0f, 1.0f) * std::clamp(voice.volumeScale, 0.0f, 1.0f);
}

void AudioSource::start(const AudioClipPtr& c, float volumeScale, bool oneShot, bool looping) {
  // A clip with no samples would end before anyone could hear it; it never starts.
  if (!c || c->samples().empty()) return;
  AudioSystem& system = AudioSystem::Get();
  Voice v;
  v.id = system.NextVoiceId();
  v.clip = c;
  v.volumeScale = volumeScale;
  v.oneShot = oneShot;
  v.loop = looping;
  // Remembers what the backend was last told, so Advance sends only changes.
  v.appliedGain = gainOf(v);
  system.backend().Start(v.id, c, looping, v.appliedGain, !oneShot && c->streamed());
  voices_.push_back(std::move(v));
}

void AudioSource::end(Voice& voice) {
  if (Engine::exists())
    if (auto* system = Engine::current().GetSystem<AudioSystem>()) system->backend().Stop(voice.id);
}

void AudioSource::Play() {
  // At most one voice is not a one-shot, because Play removes the old one before adding another.
  // The old one ends even if the new clip is null or empty.
  auto own = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.oneShot; });
  if (own != voices_.end()) {
    end(*own);
    voices_.erase(own);
  }
  start(clip, 1.0f, false, loop);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  start(oneShot, volumeScale, true, false);
}

void AudioSource::Pause() {
  if (voices_.empty()) return;
  AudioBackend& backend = AudioSystem::Get().backend();
  for (Voice& v : voices_)
    if (!v.paused) {
      v.paused = true;
      backend.Pause(v.id);
    }
}

void AudioSource::UnPause() {
  if (voices_.empty()) return;
  AudioBackend& backend = AudioSystem::Get().backend();
  for (Voice& v : voices_)
    if (v.paused) {
      v.paused = false;
      backend.Resume(v.id);
    }
}

void AudioSource::Stop() {
  for (Voice& v : voices_) end(v);
  voices_.clear();
}

bool AudioSource::isPlaying() const {
  return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.paused; });
}

int AudioSource::playingCount() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.paused; }));
}

float AudioSource::time() const {
  for (const Voice& v : voices_)
    if (!v.oneShot) return static_cast<float>(v.position);
  return 0.0f;
}

void AudioSource::Advance(double seconds, AudioBackend& backend) {
  if (voices_.empty()) return;
  for (Voice& v : voices_) {
    // Checked before the pause test, so volume and mute changes reach paused voices as well.
    if (const float gain = gainOf(v); gain != v.appliedGain) {
      v.appliedGain = gain;
      backend.SetGain(v.id, gain);
    }
    if (v.paused) continue;
    v.position += seconds;
    const double length = v.clip->length();
    // In a 2 second loop, position 2.5 becomes 0.5. The length is above zero because start refuses
    // empty clips.
    if (v.loop) v.position = std::fmod(v.position, length);
  }
  // The small tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0, yet
  // must end a 1 second clip. Stable order keeps the remaining voices in the order they started.
  auto done = std::stable_partition(voices_.begin(), voices_.end(), [](const Voice& v) {
    return v.loop || v.position < v.clip->length() - 1e-6;
  });
  for (auto it = done; it != voices_.end(); ++it) backend.Stop(it->id);
  voices_.erase(done, voices_.end());
}

BF_COMPONENT_NAMED(bf::AudioSource, AudioSource, "AudioSource") {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("loop", &AudioSource::loop);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("mute", &AudioSource::mute);
  t.check([](const AudioSource& s, LoadContext& ctx, const std::string& path) {
    // Written as a negated range test so that NaN is rejected too.
    if (!(s.volume >= 0.0f && s.volume <= 1.0f)) ctx.Error(path + "/volume", "must be between 0 and 1");
  });
}

}  // namespace bf
