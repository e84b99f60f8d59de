/*
 * Shows the loading content, grows a bar frame by frame and then switches scene. Both ways in,
 * Start for the scene "Loading" and LoadScene for other callers, run the same coroutine, Load.
 */
#include "screens/load_screen_manager.h"

#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

void LoadScreenManager::Awake() { singleton::Overwrite(instance, *this); }

void LoadScreenManager::Start() {
  if (bar) bar->fillAmount = 0;
  if (bf::SceneManager::GetActiveScene().name() == "Loading") StartCoroutine(Load("Menu"));
}

void LoadScreenManager::LoadScene(const std::string& sceneName) { StartCoroutine(Load(sceneName)); }

float LoadScreenManager::TargetFill(float drawn) { return drawn < 0.5f ? drawn + 0.45f : drawn; }

// The name is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait.
bf::Routine LoadScreenManager::Load(std::string sceneName) {
  if (content) content->SetActive(true);
  const float target = TargetFill(bf::Random::value());
  // Without a bar there is nothing to watch: the scene loads at once.
  while (bar && bar->fillAmount < target) {
    bar->fillAmount += loadSpeed * bf::Time::deltaTime();
    co_await bf::NextFrame{};
  }
  bf::SceneManager::LoadScene(sceneName);
}

BF_COMPONENT(LoadScreenManager) {
  t.field("content", &LoadScreenManager::content)
      .field("bar", &LoadScreenManager::bar)
      .field("loadSpeed", &LoadScreenManager::loadSpeed)
      .check([](const LoadScreenManager& m, bf::LoadContext& ctx, const std::string& path) {
        // Written as a negated "above 0" so that NaN is refused along with zero and negative
        // speeds.
        if (!(m.loadSpeed > 0)) ctx.Error(path + "/loadSpeed", "must be above 0, or the loading bar never fills");
      });
}
