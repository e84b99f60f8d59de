#pragma once
// Makes every battle end. A side loses when its last unit falls, so an army that can hurt nobody
// (nothing but Healers, say) would otherwise stand on the field for ever. The referee calls such a
// battle lost for the player: when the enemy army has taken no damage for `noDamageSeconds`, or
// in any case once the battle has lasted `maxBattleSeconds`. The attacker has to take the field;
// a battle that is called goes to the enemy. Counts game time, so a paused game waits too.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

class Character;
class EnemyManager;

class BattleReferee : public bf::Component {
 public:
  static inline bf::Handle<BattleReferee> Instance;
  static constexpr float kNoDamageSeconds = 20;
  static constexpr float kMaxBattleSeconds = 180;

  float noDamageSeconds = kNoDamageSeconds;
  float maxBattleSeconds = kMaxBattleSeconds;

  void Awake() override;
  void Update() override;

  // Whether this battle was ended by the referee rather than by a side falling.
  bool called() const { return _called; }

 private:
  void CallTheBattle(const char* why);
  // The enemy army's lives now: what is left of every living enemy's, added up in list order.
  float EnemyLives(const EnemyManager& enemies);

  float _battleSeconds = 0;
  float _secondsWithoutDamage = 0;
  // The enemy army's lives in the previous frame; negative before the battle's first frame.
  float _enemyLives = -1;
  bool _called = false;
  // Each enemy's Character, by its place in the list of that stamp: looked up once, not on every
  // frame. An entry whose Character is gone or going is looked up again.
  std::uint64_t _charactersStamp = 0;
  std::vector<bf::Handle<Character>> _characters;
};
