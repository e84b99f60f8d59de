#include "army/random_objects_spawner.h"

#include <cmath>
#include <string>

#include "platform/assets/load_context.h"
#include "platform/assets/registry.h"
#include "platform/core/portable_math.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"

BF_COMPONENT(RandomObjectsSpawner) {
  t.field("objects", &RandomObjectsSpawner::objects);
  t.field("objectsToSpawn", &RandomObjectsSpawner::objectsToSpawn);
  t.field("laneFromX", &RandomObjectsSpawner::laneFromX, bf::Range::Magnitude().AtMost(1e4));
  t.field("laneToX", &RandomObjectsSpawner::laneToX, bf::Range::Magnitude().AtMost(1e4));
  t.field("laneHalfWidth", &RandomObjectsSpawner::laneHalfWidth, bf::Range::AtLeast(0).AtMost(1e4));
  t.check([](const RandomObjectsSpawner& s, bf::LoadContext& ctx, const std::string& path) {
    if (s.objects.empty() && s.objectsToSpawn > 0)
      ctx.Error(path + "/objects", "needs at least one template to scatter");
  });
}

BF_COMPONENT(LiesAtAnyAngle) {}

// Three uniform numbers make a uniform unit quaternion (Shoemake's method).
bf::Quaternion RandomRotation() {
  const float u1 = bf::Random::value(), u2 = bf::Random::value(), u3 = bf::Random::value();
  const float twoPi = 6.2831853f;
  const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return bf::Quaternion(a * std::sin(twoPi * u2), a * std::cos(twoPi * u2), b * std::sin(twoPi * u3),
                        b * std::cos(twoPi * u3));
}

bf::Quaternion UprightTurn(const bf::Quaternion& orientation) {
  bf::Vector3 heading = orientation * bf::Vector3(0, 0, 1);
  // A forward axis pointing almost straight up or down has no heading of its own: use the side axis.
  if (heading.x * heading.x + heading.z * heading.z < 1e-6f) heading = orientation * bf::Vector3(-1, 0, 0);
  const float yaw = bf::portable::atan2(heading.x, heading.z);
  return bf::Quaternion(std::cos(yaw / 2), 0, std::sin(yaw / 2), 0);
}

// Every piece draws a full orientation, so the random sequence (and with it the rest of the
// battle) is the same whichever pieces are scattered; trees, bushes and cacti keep only its
// heading and stand upright, rocks lie as drawn.
void RandomObjectsSpawner::Start() {
  if (objects.empty()) return;
  for (int i = 0; i < objectsToSpawn; ++i) {
    const int index = bf::Random::Range(0, static_cast<int>(objects.size()));
    const int x = bf::Random::Range(-60, 45);
    int z = bf::Random::Range(-30, 30);
    // Moved, not drawn again: the draws, and so the battle's random sequence, stay the same.
    if (laneHalfWidth > 0 && x >= laneFromX && x <= laneToX && std::abs(static_cast<float>(z)) < laneHalfWidth)
      z += static_cast<int>(std::ceil(laneHalfWidth)) * (z >= 0 ? 1 : -1);
    const bf::Quaternion orientation = RandomRotation();
    bf::GameObject* piece = bf::Instantiate(objects[static_cast<size_t>(index)],
                                            bf::Vector3(static_cast<float>(x), kHeight, static_cast<float>(z)),
                                            orientation);
    if (piece && !piece->GetComponent<LiesAtAnyAngle>()) piece->transform().setRotation(UprightTurn(orientation));
  }
}
