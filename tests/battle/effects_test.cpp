// The explosion and spell effects of the real content: each sprays particles where it is made
// and clears itself away, since nothing in the game removes an effect.
#include <gtest/gtest.h>

#include "battle_world.h"
#include "platform/core/object.h"
#include "platform/render/particle_system.h"
#include "screens/delete_particles.h"

namespace {

using battle_test::BattleWorld;

class EffectsTest : public BattleWorld {};

TEST_F(EffectsTest, EveryEffectSpraysAboveTheGroundAndRemovesItself) {
  Load("Desert");
  const bf::Vector3 at{-4, 7.9f, 3};
  for (const char* name : {"Effects/Explosion", "Effects/Heal", "Effects/Boost", "Effects/Stun", "Effects/Curse",
                           "Effects/Blast", "Effects/Summon"}) {
    SCOPED_TRACE(name);
    bf::GameObject* made = battle_test::Spawn(name, at);
    ASSERT_NE(made, nullptr);
    // The summon effect is made turned to face up; the others with no rotation.
    if (std::string(name) == "Effects/Summon") made->transform().setRotation(bf::QuaternionFromEuler({-90, 0, 0}));
    const auto* lifetime = made->GetComponent<DeleteParticles>();
    ASSERT_NE(lifetime, nullptr);
    bf::Handle<bf::GameObject> handle(made);
    Seconds(0.25f);
    int particles = 0, aboveGround = 0;
    for (bf::ParticleSystem* system : made->GetComponentsInChildren<bf::ParticleSystem>()) {
      particles += system->particleCount();
      for (const bf::Particle& p : system->particles()) {
        aboveGround += p.position.y > at.y + 0.05f;
        EXPECT_LT(glm::distance(p.position, at), 12.0f) << "sprays stay around the spot";
      }
    }
    EXPECT_GT(particles, 5);
    EXPECT_GT(aboveGround, particles / 2) << "most particles rise or fly up, none are buried";
    Seconds(lifetime->lifetime);
    EXPECT_FALSE(handle) << "the effect is gone once its time is up";
  }
}

}  // namespace
