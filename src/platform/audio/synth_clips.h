#pragma once
// The game's sounds, made from code at start-up: nothing is shipped or downloaded. Each clip has
// a name that scene files use ("sound": "Sword Attack", "clip": "Battle Music").
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace bf {

// The names of the game's clips, in a fixed order.
std::vector<std::string> GameClipNames();
// One clip of the game synthesised now, or nullptr for a name that is none of them.
AudioClipPtr SynthesiseGameClip(const std::string& name);
// Every clip of the game, synthesised now (tens of milliseconds: the clip library makes each
// the first time it is asked for instead).
std::vector<AudioClipPtr> SynthesiseGameClips();

// Which clip each sound request of the game is wired to in the scenes: the table ("player",
// "hero", "cannon", "enemy", "ui"), the sound name a request uses, and the clip's name.
struct GameSound {
  const char* table;
  const char* name;
  const char* clip;
};
const std::vector<GameSound>& GameSoundWiring();

// The background tracks of the menu and of the battles.
inline constexpr const char* kMenuMusic = "Menu Music";
inline constexpr const char* kBattleMusic = "Battle Music";

}  // namespace bf
