/*
 * Turns the unit towards its target and, when a countdown runs out, triggers the animation and
 * sound and then shoots, casts or strikes according to the character type. OnEnter sets the
 * countdown, each attack refills it from attackDelay, and Tick lowers it by the frame time. Facing
 * follows currentTarget, while spells and melee blows go to targetCharacter.
 */
#include "battle/states/attack.h"

#include <utility>

#include "battle/unit_sounds.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

Attack::Attack(Character& character, bf::Handle<bf::Animator> animator,
               bf::Handle<AbilityController> spellController)
    : _animator(std::move(animator)), _character(character), _spellController(std::move(spellController)) {}

void Attack::OnEnter() {
  // This runs on every entry, so a wizard waits 1.5 seconds after each return to this state,
  // whatever its attackDelay.
  attackTime = _character.characterType == CharacterType::Wizard ? kWizardFirstCast
                                                                 : bf::Random::Range(0.0f, kMaxFirstStrike);
}

void Attack::PlayAttackSound() const {
  const bool archer = _character.characterType == CharacterType::Archer;
  if (_character.faction == CharacterFaction::Enemy) {
    unit_sounds::PlayEnemySound("Attack");
    unit_sounds::PlayEnemySound(archer ? "Archer" : "Attack");
  } else {
    unit_sounds::PlayPlayerSound(archer ? "Archer" : "Attack");
  }
}

void Attack::Tick() {
  bf::Transform& self = _character.transform();
  if (_character.currentTarget) {
    const bf::Vector3 target = _character.currentTarget->transform().position();
    // The target is taken at the unit's own height, so the unit turns without tilting up or down.
    const bf::Vector3 level(target.x, self.position().y, target.z);
    // Looking at one's own position has no direction; keep the present facing then.
    if (level != self.position()) self.LookAt(level);
  }
  if (attackTime <= 0) {
    if (_animator) _animator->SetTrigger("Attack");
    // The wait is replaced, not added to, and this same tick already lowers it. With a delay of 1
    // and frames of 0.25 seconds it ends this tick at 0.75, then 0.5, 0.25 and 0, and the next
    // tick attacks: four frames apart.
    attackTime = _character.attackDelay;
    PlayAttackSound();
    switch (_character.characterType) {
      case CharacterType::Archer:
      case CharacterType::Artillery:
        _character.SpawnProjectile();
        break;
      case CharacterType::Wizard:
        // An enemy wizard has no spell controller and casts nothing.
        if (_spellController && _spellController->spell)
          _spellController->spell->Cast(_character.targetCharacter ? &_character.targetCharacter->transform()
                                                                   : nullptr);
        break;
      case CharacterType::Melee:
        // A stunned blow does no harm, and its next wait starts one frame later.
        if (_character.faction == CharacterFaction::Enemy && _character.isStunned) return;
        if (_character.targetCharacter) _character.targetCharacter->DealtDamage(_character.damage);
        break;
    }
  }
  attackTime -= bf::Time::deltaTime();
}
