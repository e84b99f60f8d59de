// The sound device through SDL_mixer: one mixer channel per playing voice (short sounds as
// chunks converted once to the device's format), and the mixer's music stream for a
// background track. Channels are handed out here, never by the mixer, so a voice that the
// audio system ends can only ever halt its own channel.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace bf {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
constexpr int kFirstChannelCount = 32;
constexpr int kMostChannels = 256;

// The mixer is one per process; a second engine at the same time plays silently.
bool deviceInUse = false;

int mixerVolume(float gain) {
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int16_t toPcm16(float s) { return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); }

// A 16-bit mono WAV image of the clip, which the mixer's music decoder reads from memory.
std::vector<uint8_t> wavImage(const AudioClip& clip) {
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples().size() * 2);
  const uint32_t rate = static_cast<uint32_t>(clip.sampleRate());
  std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
  size_t at = 0;
  auto tag = [&](const char* t) {
    std::memcpy(out.data() + at, t, 4);
    at += 4;
  };
  auto le = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(value >> (8 * i));
  };
  tag("RIFF");
  le(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  le(16, 4);
  le(1, 2);  // PCM
  le(1, 2);  // mono
  le(rate, 4);
  le(rate * 2, 4);
  le(2, 2);
  le(16, 2);
  tag("data");
  le(dataBytes, 4);
  for (float s : clip.samples()) le(static_cast<uint16_t>(toPcm16(s)), 2);
  return out;
}

class MixerBackend final : public AudioBackend {
 public:
  MixerBackend() {
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannelCount)), 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    description_ = std::string("SDL_mixer (") + (driver ? driver : "unknown") + ")";
  }

  ~MixerBackend() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [clip, track] : tracks_)
      if (track.music) Mix_FreeMusic(track.music);
    for (auto& [clip, converted] : chunks_)
      if (converted.chunk) Mix_FreeChunk(converted.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceInUse = false;
  }

  std::string description() const override { return description_; }
  bool audible() const override { return true; }

  void Start(uint64_t voice, const AudioClipPtr& clip, bool loop, float gain, bool music) override {
    Playing playing;
    if (music && musicOwner_ == 0 && startMusic(clip, loop, gain)) {
      playing.music = true;
      musicOwner_ = voice;
    } else if (Mix_Chunk* chunk = chunkFor(clip)) {
      const int channel = freeChannel();
      if (channel < 0) return;  // every channel taken: this voice is kept but unheard
      Mix_Volume(channel, mixerVolume(gain));
      if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return;
      channelOwner_[static_cast<size_t>(channel)] = voice;
      playing.channel = channel;
    } else {
      return;
    }
    voices_[voice] = playing;
    if (devicePaused_) pauseOutput(playing);
  }

  void SetGain(uint64_t voice, float gain) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second.music)
      Mix_VolumeMusic(mixerVolume(gain));
    else
      Mix_Volume(it->second.channel, mixerVolume(gain));
  }

  void Pause(uint64_t voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.paused = true;
    pauseOutput(it->second);
  }

  void Resume(uint64_t voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.paused = false;
    if (!devicePaused_) resumeOutput(it->second);
  }

  void Stop(uint64_t voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second.music) {
      Mix_HaltMusic();
      musicOwner_ = 0;
    } else {
      Mix_HaltChannel(it->second.channel);
      channelOwner_[static_cast<size_t>(it->second.channel)] = 0;
    }
    voices_.erase(it);
  }

  void SetDevicePaused(bool paused) override {
    devicePaused_ = paused;
    for (auto& [voice, playing] : voices_) {
      if (paused)
        pauseOutput(playing);
      else if (!playing.paused)
        resumeOutput(playing);
    }
  }

  bool DeviceIsPlaying(uint64_t voice) const override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    if (it->second.music) return Mix_PlayingMusic() && !Mix_PausedMusic();
    return Mix_Playing(it->second.channel) && !Mix_Paused(it->second.channel);
  }

 private:
  struct Playing {
    int channel = -1;
    bool music = false;
    bool paused = false;
  };
  struct Converted {
    AudioClipPtr clip;  // held so the clip outlives the chunk made from it
    std::vector<uint8_t> bytes;
    Mix_Chunk* chunk = nullptr;
  };
  struct Track {
    AudioClipPtr clip;
    std::vector<uint8_t> wav;  // the music decoder reads from this while it plays
    Mix_Music* music = nullptr;
  };

  static void pauseOutput(const Playing& p) {
    if (p.music)
      Mix_PauseMusic();
    else
      Mix_Pause(p.channel);
  }
  static void resumeOutput(const Playing& p) {
    if (p.music)
      Mix_ResumeMusic();
    else
      Mix_Resume(p.channel);
  }

  Mix_Chunk* chunkFor(const AudioClipPtr& clip) {
    auto found = chunks_.find(clip.get());
    if (found != chunks_.end()) return found->second.chunk;
    Converted converted;
    converted.clip = clip;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate(), format_, static_cast<Uint8>(channels_),
                          frequency_) >= 0) {
      const size_t inBytes = clip->samples().size() * sizeof(float);
      converted.bytes.resize(inBytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
      std::memcpy(converted.bytes.data(), clip->samples().data(), inBytes);
      cvt.buf = converted.bytes.data();
      cvt.len = static_cast<int>(inBytes);
      if (SDL_ConvertAudio(&cvt) == 0) {
        converted.bytes.resize(static_cast<size_t>(cvt.len_cvt));
        converted.chunk =
            Mix_QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(converted.bytes.size()));
      }
    }
    // A clip that cannot be converted stays unheard; it is not tried again.
    Mix_Chunk* chunk = converted.chunk;
    chunks_.emplace(clip.get(), std::move(converted));
    return chunk;
  }

  bool startMusic(const AudioClipPtr& clip, bool loop, float gain) {
    auto it = tracks_.find(clip.get());
    if (it == tracks_.end()) {
      Track track;
      track.clip = clip;
      track.wav = wavImage(*clip);
      SDL_RWops* rw = SDL_RWFromConstMem(track.wav.data(), static_cast<int>(track.wav.size()));
      track.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
      it = tracks_.emplace(clip.get(), std::move(track)).first;
    }
    if (!it->second.music) return false;
    Mix_VolumeMusic(mixerVolume(gain));
    return Mix_PlayMusic(it->second.music, loop ? -1 : 1) == 0;
  }

  int freeChannel() {
    auto it = std::find(channelOwner_.begin(), channelOwner_.end(), 0u);
    if (it != channelOwner_.end()) return static_cast<int>(it - channelOwner_.begin());
    const int have = static_cast<int>(channelOwner_.size());
    if (have >= kMostChannels) return -1;
    const int now = Mix_AllocateChannels(std::min(kMostChannels, have * 2));
    channelOwner_.resize(static_cast<size_t>(now), 0);
    return now > have ? have : -1;
  }

  std::string description_;
  int frequency_ = kFrequency;
  Uint16 format_ = AUDIO_S16SYS;
  int channels_ = 2;
  std::unordered_map<const AudioClip*, Converted> chunks_;
  std::unordered_map<const AudioClip*, Track> tracks_;
  std::unordered_map<uint64_t, Playing> voices_;
  std::vector<uint64_t> channelOwner_;  // the voice on each channel, 0 when free
  uint64_t musicOwner_ = 0;
  bool devicePaused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeMixerBackend(std::string& whyNot) {
  if (deviceInUse) {
    whyNot = "the sound device is already open in this process";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    whyNot = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
    whyNot = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The mixer marks a paused channel with the tick count, so a pause in the very first
  // millisecond after SDL started would not hold; wait that millisecond out.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  deviceInUse = true;
  return std::make_unique<MixerBackend>();
}

}  // namespace bf
