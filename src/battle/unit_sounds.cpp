#include "battle/unit_sounds.h"

#include "screens/sound_manager.h"

namespace unit_sounds {
void PlayPlayerSound(const std::string& name) {
  if (SoundManager::Instance) SoundManager::Instance->PlayPlayerSound(name);
}
void PlayEnemySound(const std::string& name) {
  if (SoundManager::Instance) SoundManager::Instance->PlayEnemySound(name);
}
void PlayHeroSound(const std::string& name) {
  if (SoundManager::Instance) SoundManager::Instance->PlayHeroSound(name);
}
void PlayCannonSound(const std::string& name) {
  if (SoundManager::Instance) SoundManager::Instance->PlayCannonSound(name);
}
}  // namespace unit_sounds
