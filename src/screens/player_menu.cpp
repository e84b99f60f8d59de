/*
 * Triggers the attack animation from an endless coroutine, started once the animator has been
 * fetched.
 */
#include "screens/player_menu.h"

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"

void PlayerMenu::Start() {
  anim.reset(GetComponent<bf::Animator>());
  StartCoroutine(AttackAtRandom());
}

bf::Routine PlayerMenu::AttackAtRandom() {
  // A random first delay keeps several such characters from swinging in step.
  co_await bf::WaitForSeconds{bf::Random::Range(0.15f, 1.0f)};
  for (;;) {
    co_await bf::WaitForSeconds{bf::Random::Range(0.5f, 2.0f)};
    if (anim) anim->SetTrigger("Attack");
  }
}

BF_COMPONENT(PlayerMenu) { (void)t; }
