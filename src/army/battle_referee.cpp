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

// Every hit, arrow, blast or kill lowers this; healing raises it. A Character kept from an
// earlier frame that is still there and not being destroyed is the one GetComponent would give:
// an object's components are only ever added after it, and one being destroyed never returns.
float BattleReferee::EnemyLives(const EnemyManager& enemies) {
  const UnitList& list = enemies.enemies;
  if (_charactersStamp != list.stamp()) {
    _charactersStamp = list.stamp();
    _characters.assign(list.size(), nullptr);
    for (size_t k = 0; k < list.size(); ++k)
      if (list[k]) _characters[k].reset(list[k]->GetComponent<Character>());
  }
  float total = 0;
  for (size_t k = 0; k < list.size(); ++k) {
    const bf::GameObject* enemy = list[k].get();
    if (!enemy) continue;
    Character* c = _characters[k].get();
    if (!c || c->destroyPending()) {
      c = enemy->GetComponent<Character>();
      _characters[k].reset(c);
    }
    if (c) total += std::max(c->lives, 0.0f);
  }
  return total;
}

void BattleReferee::CallTheBattle(const char* why) {
  _called = true;
  bf::Debug::Log(std::string("Battle called: ") + why);
  bf::Debug::Log("Battle Lost");
  if (EventManager::Instance) EventManager::Instance->OnBattleLost.Raise();
}
