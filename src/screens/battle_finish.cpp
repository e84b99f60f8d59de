/*
 * Listens for removed enemies and, when the last one falls in a running battle, sends the camera
 * towards it and slows the clock in a coroutine. Both get the same number of seconds and count
 * unscaled time only while the clock runs, so a pause holds them together.
 */
#include "screens/battle_finish.h"

#include "army/enemy_manager.h"
#include "frame/event_manager.h"
#include "frame/game_state_manager.h"
#include "platform/assets/registry.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "screens/camera_manager.h"
#include "screens/camera_movement.h"

void BattleFinish::Start() {
  if (EventManager* hub = EventManager::Instance.get()) hub->RemoveEnemy.Subscribe(this, &BattleFinish::OnEnemyRemoved);
}

void BattleFinish::OnEnemyRemoved(bf::GameObject* enemy) {
  // The flag keeps another removal from starting a second finish while one is playing.
  if (_running || !enemy || !EnemyManager::Instance) return;
  const GameStateManager* state = GameStateManager::Instance.get();
  if (!state || !state->battleStarted || state->battleOver) return;
  // The fallen one may or may not have left the enemy list yet, whoever heard the event first.
  for (const auto& other : EnemyManager::Instance->enemies)
    if (other && other.get() != enemy) return;
  const bf::Vector3 where = enemy->transform().position();
  if (CameraManager* cameras = CameraManager::Instance.get())
    if (bf::Camera* camera = cameras->mainCamera.get())
      if (auto* movement = camera->gameObject().GetComponent<CameraMovement>()) movement->FocusOn(where, seconds, zoom);
  StartCoroutine(SlowMotion());
}

bf::Routine BattleFinish::SlowMotion() {
  _running = true;
  bf::Time::setTimeScale(timeScale);
  float elapsed = 0;
  while (elapsed < seconds) {
    // Counted in real time: with a scale of 0.3 and 1.5 seconds, the game itself advances only
    // 0.45 seconds.
    co_await bf::NextFrame{};
    // A paused game stands still: its time does not count towards the slow motion.
    if (bf::Time::timeScale() > 0) elapsed += bf::Time::unscaledDeltaTime();
  }
  if (bf::Time::timeScale() == timeScale) bf::Time::setTimeScale(1);
  _running = false;
}

BF_COMPONENT(BattleFinish) {
  t.field("timeScale", &BattleFinish::timeScale).field("seconds", &BattleFinish::seconds).field("zoom", &BattleFinish::zoom);
  t.check([](const BattleFinish& f, bf::LoadContext& ctx, const std::string& path) {
    // Zero is refused because SlowMotion counts time only while the scale is above 0, so its loop
    // would never end. The negated form also rejects NaN.
    if (!(f.timeScale > 0 && f.timeScale <= 1)) ctx.Error(path + "/timeScale", "must be above 0 and at most 1");
    if (!(f.seconds >= 0 && f.seconds <= 10)) ctx.Error(path + "/seconds", "must be from 0 to 10");
    if (!(f.zoom > 0 && f.zoom <= 1)) ctx.Error(path + "/zoom", "must be above 0 and at most 1");
  });
}
