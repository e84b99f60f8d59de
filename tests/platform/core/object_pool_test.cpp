// Scene objects and components come from pools by size: every live block keeps what was written
// to it whatever else is made and freed around it, and whole objects made and destroyed through
// their base keep working.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object_pool.h"
#include "platform/core/transform.h"

namespace {

struct Block {
  unsigned char* at;
  size_t bytes;
  unsigned char mark;
};

bool Intact(const Block& b) {
  for (size_t i = 0; i < b.bytes; ++i)
    if (b.at[i] != b.mark) return false;
  return true;
}

TEST(ObjectPool, LiveBlocksOfEverySizeNeverOverlapWhileOthersAreMadeAndFreed) {
  // Sizes on and off the grain, the smallest, and some past the largest pooled size.
  std::mt19937 random(11);
  std::uniform_int_distribution<size_t> size(0, 1300);
  std::vector<Block> live;
  unsigned char mark = 1;
  for (int round = 0; round < 20000; ++round) {
    if (!live.empty() && random() % 3 == 0) {
      const size_t k = random() % live.size();
      ASSERT_TRUE(Intact(live[k])) << "a block of " << live[k].bytes << " bytes was written over";
      bf::object_pool::Release(live[k].at, live[k].bytes);
      live[k] = live.back();
      live.pop_back();
      continue;
    }
    const size_t bytes = size(random);
    auto* at = static_cast<unsigned char*>(bf::object_pool::Allocate(bytes));
    ASSERT_NE(at, nullptr);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(at) % 16, 0u) << "blocks hold anything a scene object may";
    std::memset(at, mark, bytes);
    live.push_back({at, bytes, mark});
    mark = static_cast<unsigned char>(mark % 250 + 1);
  }
  for (const Block& b : live) {
    EXPECT_TRUE(Intact(b)) << "a block of " << b.bytes << " bytes was written over";
    bf::object_pool::Release(b.at, b.bytes);
  }
}

// A component larger than its base, destroyed through the base: its block goes back by its own size.
struct Heavy : bf::Component {
  unsigned char payload[200]{};
};

TEST(ObjectPool, ObjectsAndComponentsMadeAgainAfterOthersWereDestroyedKeepTheirOwnState) {
  bf::Engine engine;
  std::vector<bf::GameObject*> objects;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 500; ++i) {
      bf::GameObject* o = engine.CreateGameObject("unit");
      o->transform().setPosition(bf::Vector3(static_cast<float>(i), static_cast<float>(round), 0));
      std::memset(o->AddComponent<Heavy>()->payload, i % 251, sizeof Heavy::payload);
      objects.push_back(o);
    }
    // Every other one goes, and the next round's take their memory.
    for (size_t k = 0; k < objects.size(); k += 2) engine.Destroy(objects[k]);
    engine.Step(1.0f / 60);
    std::vector<bf::GameObject*> kept;
    for (size_t k = 1; k < objects.size(); k += 2) kept.push_back(objects[k]);
    objects = kept;
  }
  for (bf::GameObject* o : objects) {
    const Heavy* heavy = o->GetComponent<Heavy>();
    ASSERT_NE(heavy, nullptr);
    const auto expected = static_cast<unsigned char>(static_cast<int>(o->transform().position().x) % 251);
    for (unsigned char byte : heavy->payload) ASSERT_EQ(byte, expected);
  }
}

}  // namespace
