#pragma once
// The battle's sound requests, by the names of the game's sound table. They reach the scene's
// sound component when there is one; a scene without it (a test, a headless simulation) is silent.
#include <string>

namespace unit_sounds {
void PlayPlayerSound(const std::string& name);
void PlayEnemySound(const std::string& name);
void PlayHeroSound(const std::string& name);
void PlayCannonSound(const std::string& name);
}  // namespace unit_sounds
