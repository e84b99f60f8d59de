/*
 * Plays the click and opens the sandbox scene, through the loading screen when there is one and
 * directly otherwise. The registered action looks for the entry on the pressed control itself.
 */
#include "screens/sandbox/sandbox_entry.h"

#include "platform/assets/registry.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_action.h"
#include "screens/load_screen_manager.h"
#include "screens/sound_manager.h"

void SandboxEntry::Open() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayUISound("Click");
  if (LoadScreenManager* loading = LoadScreenManager::instance.get()) {
    loading->LoadScene(kScene);
  } else {
    bf::SceneManager::LoadScene(kScene);
  }
}

BF_COMPONENT(SandboxEntry) {
  bf::UiActions::Register("SandboxEntry.Open", [](bf::GameObject& control) {
    if (SandboxEntry* entry = control.GetComponent<SandboxEntry>()) entry->Open();
  });
}
