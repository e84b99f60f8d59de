#include "battle/spells/summoner.h"

#include "battle/sides.h"
#include "platform/assets/registry.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"

BF_COMPONENT(Summoner) {
  t.inherits<Ability>();
  t.field("childPrefab", &Summoner::childPrefab);
  t.field("childCount", &Summoner::childCount);
  t.field("radius", &Summoner::radius, bf::Range::Above(0).AtMost(1000));
  t.field("effectDelay", &Summoner::effectDelay);
}

void Summoner::Start() { player.reset(GetComponent<Player>()); }

// The summoning circle lies flat on the ground under the caster; the target plays no part.
void Summoner::Cast(bf::Transform*) {
  bf::Transform& caster = transform();
  if (VFX) {
    const bf::Vector3 euler = caster.eulerAngles();
    bf::Instantiate(VFX, caster.position() + bf::Vector3(0, 0.25f, 0),
                    bf::QuaternionFromEuler({-90, euler.y, euler.z}));
  }
  Summon();
}

// Summoned units join players, not army: friendly casters do not walk to them.
void Summoner::Summon() {
  bf::Transform& caster = transform();
  for (int i = 0; i < childCount; ++i) {
    const float rx = bf::Random::Range(-radius, radius);
    const float rz = bf::Random::Range(-radius, radius);
    bf::GameObject* child =
        bf::Instantiate(childPrefab, caster.position() + bf::Vector3(rx, 0, rz), caster.rotation());
    if (UnitList* players = sides::JoinPlayers(); child && players) players->emplace_back(child);
  }
}
