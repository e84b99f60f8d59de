#pragma once
// A sound emitter on a scene object. It plays its own clip (Play, looped or not) and any number
// of overlapping one-shots (PlayOneShot) that leave its clip alone. Sound runs on the real (or,
// headless, virtual) clock, not the game's time scale, and is heard through the audio system's
// device; with no device every state (isPlaying, how long a clip lasts) is exactly the same.
#include <cstdint>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace bf {

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;       // 0..1
  bool loop = false;         // Play repeats the clip until stopped
  bool playOnAwake = false;  // Play as soon as the source is enabled
  bool mute = false;         // keeps playing (and isPlaying), unheard

  // Starts the source's clip from the beginning (restarting it if it was playing or paused).
  void Play();
  // Plays a clip once over whatever is playing; volumeScale multiplies the source's volume.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
  // Holds everything playing now; sounds started while paused play normally.
  void Pause();
  // Continues what Pause held.
  void UnPause();
  // Ends the clip and every one-shot.
  void Stop();
  // Whether anything of this source is sounding (paused sounds do not count).
  bool isPlaying() const;
  // How many sounds of this source are sounding now (its clip and each one-shot).
  int playingCount() const;
  // Seconds into the source's own clip, 0 when it is not playing.
  float time() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Called by the audio system once per frame with the seconds that passed.
  void Advance(double seconds, AudioBackend& backend);

 private:
  struct Voice {
    uint64_t id = 0;
    AudioClipPtr clip;
    float volumeScale = 1.0f;
    bool oneShot = false;
    bool loop = false;
    bool paused = false;
    double position = 0;
    float appliedGain = -1.0f;
  };
  void start(const AudioClipPtr& c, float volumeScale, bool oneShot, bool looping);
  void end(Voice& voice);
  float gainOf(const Voice& voice) const;
  std::vector<Voice> voices_;
};

}  // namespace bf
