#pragma once
// The real sandbox scene, headless, on a throw-away copy of the game's assets.
#include <gtest/gtest.h>

#include <string>

#include "../../battle/battle_world.h"
#include "army/sandbox/sandbox_army.h"

namespace sandbox_test {

class SandboxWorld : public battle_test::BattleWorld {
 protected:
  void LoadSandbox() {
    Load("Sandbox");
    Frames(1);
    ASSERT_TRUE(SandboxArmy::Instance);
    ASSERT_TRUE(SandboxArmy::Instance->rules());
  }
  static SandboxArmy& Army() { return *SandboxArmy::Instance; }
  static SandboxBlock Block(const std::string& kind, int count, float x, float z, float spacing = 1.5f) {
    SandboxBlock block;
    block.kind = kind;
    block.count = count;
    block.x = x;
    block.z = z;
    block.spacing = spacing;
    return block;
  }
};

}  // namespace sandbox_test
