#include "army/battle_referee.h"

#include <algorithm>
#include <string>

#include "army/enemy_manager.h"
#include "battle/character.h"
#include "frame/event_manager.h"
#include "frame/game_state_manager.h"
#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

BF_COMPONENT(BattleReferee) {
  t.field("noDamageSeconds", &BattleReferee::noDamageSeconds);
  t.field("maxBattleSeconds", &BattleReferee::maxBattleSeconds);
}

namespace {

// Every hit, arrow, blast or kill lowers this; healing raises it.
float EnemyLives(const EnemyManager& enemies) {
  float total = 0;
  for (const auto& enemy : enemies.enemies) {
    if (!enemy) continue;
    if (const Character* c = enemy->GetComponent<Character>()) total += std::max(c->lives, 0.0f);
  }
  return total;
}

}  // namespace

void BattleReferee::Awake() { singleton::KeepFirst(Instance, *this); }

void BattleReferee::Update() {
  const GameStateManager* state = GameStateManager::Instance.get();
  const EnemyManager* enemies = EnemyManager::Instance.get();
  if (_called || !state || !enemies || !state->battleStarted || state->battleOver) return;
  // The last enemy has fallen and the victory is on its way.
  if (enemies->enemies.empty()) return;
  const float lives = EnemyLives(*enemies);
  const float dt = bf::Time::deltaTime();
  // Any drop counts, even one that healing undoes later: the cap on the whole battle bounds a
  // tug of war that never gets anywhere.
  if (_enemyLives >= 0 && lives < _enemyLives) {
    _secondsWithoutDamage = 0;
  } else {
    _secondsWithoutDamage += dt;
  }
  _enemyLives = lives;
  _battleSeconds += dt;
  if (_secondsWithoutDamage >= noDamageSeconds) {
    CallTheBattle("the enemy army took no damage");
  } else if (_battleSeconds >= maxBattleSeconds) {
    CallTheBattle("time is up");
  }
}

void BattleReferee::CallTheBattle(const char* why) {
  _called = true;
  bf::Debug::Log(std::string("Battle called: ") + why);
  bf::Debug::Log("Battle Lost");
  if (EventManager::Instance) EventManager::Instance->OnBattleLost.Raise();
}
