/*
 * Does all the work of a death on entry: the animation, the removal event for the unit's side, the
 * collider and the sound.
 */
#include "battle/states/die.h"

#include <utility>

#include "battle/unit_sounds.h"
#include "frame/event_manager.h"

Die::Die(Character& character, bf::Handle<bf::Animator> animator, bf::Handle<bf::Collider> col)
    : _animator(std::move(animator)), _col(std::move(col)), _character(character) {}

void Die::OnEnter() {
  if (_animator) {
    // A stun may have switched the controller off.
    _animator->setEnabled(true);
    _animator->SetTrigger("Die");
  }
  bf::GameObject& unit = _character.gameObject();
  if (EventManager::Instance) {
    // The event is chosen by tag, while the sound below goes by faction; a unit with none of these
    // three tags raises no event.
    if (unit.CompareTag("Knight") || unit.CompareTag("Hero")) {
      EventManager::Instance->RemovePlayer.Raise(&unit);
    } else if (unit.CompareTag("Enemy")) {
      EventManager::Instance->RemoveEnemy.Raise(&unit);
    }
  }
  unit_body::SetColliderEnabled(_col, false);
  if (_character.faction == CharacterFaction::Enemy) unit_sounds::PlayEnemySound("Die");
}
