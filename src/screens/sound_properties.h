#pragma once
// One entry of a sound table: the name a request uses and the clip it plays.
#include <string>

#include "platform/assets/registry.h"
#include "platform/audio/audio_clip.h"

struct SoundProperties {
  std::string name;
  bf::AudioClipPtr sound;
};

BF_RECORD_CODEC(SoundProperties);
