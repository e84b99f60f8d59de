#include "battle/character.h"

#include <glm/geometric.hpp>

#include "battle/arrow.h"
#include "battle/health_bar.h"
#include "frame/object_pools_manager.h"
#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"

BF_COMPONENT(Character) {
  t.field("lives", &Character::lives, bf::Range::AtLeast(1).AtMost(1e7));
  t.field("damage", &Character::damage, bf::Range::AtLeast(0).AtMost(1e7));
  t.field("attackDelay", &Character::attackDelay, bf::Range::Above(0).AtMost(600));
  t.field("attackTag", &Character::attackTag);
  t.field("faction", &Character::faction);
  t.field("characterType", &Character::characterType);
  t.field("projectileSpawner", &Character::projectileSpawner);
  t.field("staticArrow", &Character::staticArrow);
  t.field("spellController", &Character::spellController);
  t.field("poolName", &Character::poolName);
}

void Character::Start() {
  agent = unit_body::FindAgent(gameObject());
  animator.reset(GetComponentInChildren<bf::Animator>());
  col = unit_body::FindCollider(gameObject());
  unit_body::SetAgentEnabled(agent, false);
  // What a player sees of the unit's fight: its life over its head, and its body answering hits.
  if (!GetComponent<HealthBar>()) gameObject().AddComponent<HealthBar>()->Watch(*this);
  reactions.reset(GetComponent<UnitReactions>());
  if (!reactions) reactions.reset(gameObject().AddComponent<UnitReactions>());
  if (characterType == CharacterType::Artillery) {
    poolName = "CannonBalls";
  } else if (characterType == CharacterType::Archer) {
    poolName = faction == CharacterFaction::Player ? "PlayerArrows" : "OrcArrows";
  }
}

// Every lethal hit, also on a unit that is dead already, starts its own sinking and its own
// destruction timer; the first timer to run out destroys the unit. The body falls over at the
// first lethal hit and lies there until the sinking starts.
void Character::DealtDamage(float amount) {
  lives -= amount;
  dead = lives < 1;
  if (reactions && amount > 0) reactions->Flash();
  if (!dead) return;
  if (reactions) reactions->Topple();
  StartCoroutine(suckIntoGround());
  bf::Destroy(&gameObject(), kDestroyDelay);
}

bf::Routine Character::suckIntoGround() {
  co_await bf::WaitForSeconds{1.2f};
  bf::Transform& body = transform();
  bf::Tween::Move(body, body.position() - bf::Vector3(0, 2, 0), 1.6f).SetEase(bf::Ease::InQuad);
}

void Character::SpawnProjectile() {
  if (characterType != CharacterType::Archer) return;
  if (!ObjectPoolsManager::Instance) return;
  bf::GameObject* arrow = ObjectPoolsManager::Instance->NextFree(poolName);
  if (!arrow) return;
  bf::Transform& spawn = projectileSpawner ? projectileSpawner->transform() : transform();
  arrow->transform().setPosition(spawn.position());
  arrow->transform().setRotation(spawn.rotation());
  float d = 0, h = 0;
  if (targetCharacter) {
    const bf::Vector3 to = targetCharacter->transform().position();
    d = glm::distance(transform().position(), to);
    h = to.y - transform().position().y;
  }
  // An arc that lifts with distance and height and drives forward at the target.
  const bf::Vector3 force = transform().TransformDirection(bf::Vector3(0, 12 * d + 45 * h, 55 * d));
  if (auto* flight = arrow->GetComponent<Arrow>()) flight->AddForceToArrow(force, poolName);
  StartCoroutine(applyArrowDamage());
}

// The hit lands half a second after the shot on whatever the archer targets then, whatever the
// arrow did; it is dropped when that target is gone.
bf::Routine Character::applyArrowDamage() {
  co_await bf::WaitForSeconds{0.5f};
  if (targetCharacter) targetCharacter->DealtDamage(damage);
}

void Character::PlayAttackAnimation() { Trigger("Attack"); }

void Character::Trigger(const char* trigger) const {
  if (animator) animator->SetTrigger(trigger);
}
