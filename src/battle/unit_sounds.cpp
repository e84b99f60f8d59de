#include "battle/unit_sounds.h"

#if __has_include("screens/sound_manager.h")
#include "screens/sound_manager.h"
#define BF_UNIT_SOUNDS 1
#else
#define BF_UNIT_SOUNDS 0
#endif

namespace unit_sounds {
#if BF_UNIT_SOUNDS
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
#else
void PlayPlayerSound(const std::string&) {}
void PlayEnemySound(const std::string&) {}
void PlayHeroSound(const std::string&) {}
void PlayCannonSound(const std::string&) {}
#endif
}  // namespace unit_sounds
