/*
 * Implements the clip type and a process-wide library that hands out shared clips by name. The
 * library starts with the game's clip names mapped to null, and Find fills an entry when it is
 * first asked for. One mutex guards the map, and the JSON reader at the end goes through the same
 * lookup.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/audio/synth_clips.h"

namespace bf {

// A rate below 1 is raised to 1, so length() never divides by zero.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples, bool streamed)
    : name_(std::move(name)),
      sampleRate_(std::max(1, sampleRate)),
      samples_(std::move(samples)),
      streamed_(streamed) {}

float AudioClip::length() const {
  // 22050 samples at 44100 per second give 0.5 seconds.
  return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_);
}

float AudioClip::peak() const {
  float p = 0;
  for (float s : samples_) p = std::max(p, std::fabs(s));
  return p;
}

namespace {
// Clips by name. The game's own are listed from the start and synthesised the first time each
// is asked for, so a scene pays only for the sounds it names.
struct ClipLibrary {
  std::mutex lock;
  std::map<std::string, AudioClipPtr> clips;  // null: a game clip not made yet
};

ClipLibrary& library() {
  // Built once, even with several threads calling, and never deleted, so it stays usable by code
  // that runs at process exit.
  static ClipLibrary* lib = [] {
    auto* l = new ClipLibrary;
    for (const std::string& name : GameClipNames()) l->clips[name] = nullptr;
    return l;
  }();
  return *lib;
}
}  // namespace

AudioClipPtr AudioClips::Find(const std::string& name) {
  ClipLibrary& lib = library();
  std::lock_guard guard(lib.lock);
  auto it = lib.clips.find(name);
  if (it == lib.clips.end()) return nullptr;
  // Made under the lock, so two threads cannot both synthesise the clip. The mutex is not
  // recursive: the synthesiser must not call back into AudioClips.
  if (!it->second) it->second = SynthesiseGameClip(name);
  return it->second;
}

void AudioClips::Add(AudioClipPtr clip) {
  if (!clip) return;
  ClipLibrary& lib = library();
  std::lock_guard guard(lib.lock);
  // Holders of a replaced clip keep the old one through their shared pointer.
  lib.clips[clip->name()] = std::move(clip);
}

std::vector<std::string> AudioClips::Names() {
  ClipLibrary& lib = library();
  std::lock_guard guard(lib.lock);
  std::vector<std::string> names;
  for (auto& [name, clip] : lib.clips) names.push_back(name);
  return names;
}

void JsonCodec<AudioClipPtr>::Read(AudioClipPtr& out, const json& j, LoadContext& ctx,
                                   const std::string& path) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) {
    // On an error the field keeps the value it had.
    ctx.Error(path, "expected the name of a sound clip, got " + JsonTypeName(j));
    return;
  }
  const std::string name = j.get<std::string>();
  if (AudioClipPtr clip = AudioClips::Find(name)) {
    out = std::move(clip);
    return;
  }
  std::string known;
  for (const std::string& n : AudioClips::Names()) known += (known.empty() ? "" : ", ") + n;
  ctx.Error(path, "no sound clip named \"" + name + "\" (known clips: " + known + ")");
}

}  // namespace bf
