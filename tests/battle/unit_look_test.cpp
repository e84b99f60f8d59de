// What a player sees of the battle: side colours on every unit template, upright scenery, life
// bars over the wounded, and bodies that flash, jolt and fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "army/random_objects_spawner.h"
#include "battle/cannon.h"
#include "battle/character.h"
#include "battle/health_bar.h"
#include "battle/player.h"
#include "battle/unit_reactions.h"
#include "battle_world.h"
#include "platform/anim/animator.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace {

using battle_test::BattleWorld;
using battle_test::SpawnEnemy;
using battle_test::SpawnTroop;

bf::Color SideColour(const std::string& asset) {
  auto material = std::dynamic_pointer_cast<bf::MaterialAsset>(bf::AssetDatabase::Get().LoadAsset(asset));
  EXPECT_TRUE(material) << asset;
  return material ? material->color : bf::Color{};
}

// Every unit template of a folder of the assets, by name ("Units/Bowman").
std::vector<std::string> TemplatesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BF_SOURCE_ASSETS_DIR) / "prefabs" / folder))
    if (entry.path().extension() == ".json") names.push_back(folder + "/" + entry.path().stem().string());
  return names;
}

int PartsOfColour(bf::GameObject& unit, const bf::Color& colour) {
  int n = 0;
  for (bf::MeshRenderer* r : unit.GetComponentsInChildren<bf::MeshRenderer>(true))
    if (r->material.color == colour) ++n;
  return n;
}

class UnitLookTest : public BattleWorld {
 protected:
  void SetUp() override {
    WriteCatalogue({{0, {}, 1000}});
    Load("Desert", 0);
  }
  // The up axis of an object's look, in the world.
  static bf::Vector3 Up(bf::Transform& t) { return t.rotation() * bf::Vector3(0, 1, 0); }
};

// Player troops, casters and heroes wear the player's blue and never the orcs' red; every orc
// wears the red and never the blue. So the two sides read apart on sand and on grass.
TEST_F(UnitLookTest, EveryUnitTemplateWearsItsSideColourAndNeverTheOther) {
  const bf::Color blue = SideColour("Materials/Player Cloth");
  const bf::Color red = SideColour("Materials/Orc Cloth");
  struct Side {
    const char* folder;
    bf::Color own, other;
  };
  for (const Side& side : {Side{"Units", blue, red}, Side{"Wizards", blue, red}, Side{"Heroes", blue, red},
                           Side{"Enemies", red, blue}}) {
    for (const std::string& name : TemplatesIn(side.folder)) {
      SCOPED_TRACE(name);
      bf::GameObject* unit = SpawnTroop(name, {0, 7.9f, 0});
      ASSERT_NE(unit, nullptr);
      EXPECT_GE(PartsOfColour(*unit, side.own), 1) << "no part in its side's colour";
      EXPECT_EQ(PartsOfColour(*unit, side.other), 0) << "a part in the other side's colour";
      EXPECT_EQ(unit->GetComponent<Character>()->faction,
                std::string(side.folder) == "Enemies" ? CharacterFaction::Enemy : CharacterFaction::Player);
      bf::Engine::current().DestroyImmediate(unit);
    }
  }
}

// Every part an animation moves exists in every template that is animated, so no clip moves
// nothing; the look a unit reacts with is its "Model".
TEST_F(UnitLookTest, EveryAnimatedPartExistsInEveryAnimatedTemplate) {
  for (const char* folder : {"Units", "Wizards", "Heroes", "Enemies"}) {
    for (const std::string& name : TemplatesIn(folder)) {
      SCOPED_TRACE(name);
      bf::GameObject* unit = battle_test::Spawn(name, {0, 7.9f, 0});
      ASSERT_NE(unit, nullptr);
      if (auto* animator = unit->GetComponent<bf::Animator>()) {
        ASSERT_TRUE(animator->controller.get());
        for (const bf::AnimClip& clip : animator->controller->states)
          for (const bf::AnimTrack& track : clip.tracks)
            EXPECT_NE(unit->transform().Find(track.path), nullptr) << clip.name << " moves " << track.path;
        EXPECT_NE(unit->transform().Find("Model"), nullptr);
      }
      bf::Engine::current().DestroyImmediate(unit);
    }
  }
}

// Trees, bushes and cacti stand up; only rocks may lie at any angle.
TEST_F(UnitLookTest, ScatteredTreesBushesAndCactiStandUprightWhileRocksMayTumble) {
  for (const char* scene : {"Forest", "Desert", "Snowfield"}) {
    SCOPED_TRACE(scene);
    Load(scene, 0);
    Frames(1);
    int upright = 0, rocks = 0, tilted = 0;
    for (bf::Transform* root : bf::Engine::current().activeScene().roots()) {
      const std::string& name = root->gameObject().name;
      const bool tree = name.find("Pine") != std::string::npos || name.find("Bush") != std::string::npos ||
                        name.find("Cactus") != std::string::npos;
      if (tree) {
        ++upright;
        EXPECT_GT(glm::dot(Up(*root), bf::Vector3(0, 1, 0)), 0.9999f) << name << " leans";
      } else if (name.find("Rock") != std::string::npos) {
        ++rocks;
        if (glm::dot(Up(*root), bf::Vector3(0, 1, 0)) < 0.99f) ++tilted;
      }
    }
    EXPECT_GT(upright, 0) << "no upright scenery scattered";
    EXPECT_GT(rocks, 0);
    EXPECT_GT(tilted, 0) << "rocks keep their random lie";
  }
}

// The upright turn keeps where the drawn orientation points the forward axis, seen from above,
// also for an orientation that points it straight up.
TEST(UprightTurn, KeepsTheHeadingOfTheDrawnOrientationAndNothingElse) {
  struct Case {
    const char* what;
    bf::Vector3 euler;
  };
  for (const Case& c : {Case{"already upright", {0, 30, 0}}, Case{"tipped forward", {50, 120, 0}},
                        Case{"on its side", {0, -70, 80}}, Case{"facing straight up", {-90, 0, 0}},
                        Case{"upside down", {180, 45, 0}}}) {
    SCOPED_TRACE(c.what);
    const bf::Quaternion drawn = bf::QuaternionFromEuler(c.euler);
    const bf::Quaternion turn = UprightTurn(drawn);
    EXPECT_NEAR(glm::dot(turn * bf::Vector3(0, 1, 0), bf::Vector3(0, 1, 0)), 1.0f, 1e-5f);
    bf::Vector3 heading = drawn * bf::Vector3(0, 0, 1);
    if (heading.x * heading.x + heading.z * heading.z < 1e-6f) heading = drawn * bf::Vector3(-1, 0, 0);
    heading.y = 0;
    const bf::Vector3 forward = turn * bf::Vector3(0, 0, 1);
    EXPECT_NEAR(glm::dot(forward, glm::normalize(heading)), 1.0f, 1e-4f);
  }
}

TEST_F(UnitLookTest, LifeBarIsHiddenAtFullLifeShownWhenWoundedAndGoneOnDeath) {
  bf::GameObject* orc = SpawnEnemy("Enemies/Orc Warrior", {-8, 7.9f, 0});
  Frames(2);
  Character* unit = orc->GetComponent<Character>();
  HealthBar* bar = orc->GetComponent<HealthBar>();
  ASSERT_NE(bar, nullptr);
  const float full = unit->lives;
  EXPECT_FALSE(bar->shown());
  EXPECT_EQ(bar->bar(), nullptr) << "an unhurt unit has no bar objects at all";

  unit->DealtDamage(full / 4);
  Frames(1);
  ASSERT_TRUE(bar->shown());
  EXPECT_NEAR(bar->fill(), 0.75f, 1e-4f);
  const bf::Vector3 over = bar->bar()->transform().position() - orc->transform().position();
  EXPECT_GT(over.y, 2.2f) << "the bar floats over the unit's head";
  // It faces the camera: its quads' front (-z) points back along the camera's view.
  const bf::Vector3 view = bf::Camera::main()->transform().rotation() * bf::Vector3(0, 0, 1);
  EXPECT_NEAR(glm::dot(bar->bar()->transform().rotation() * bf::Vector3(0, 0, 1), view), 1.0f, 1e-4f);

  unit->lives = full;  // healed back to full
  Frames(1);
  EXPECT_FALSE(bar->shown());

  unit->DealtDamage(full / 2);
  Frames(1);
  EXPECT_TRUE(bar->shown());
  unit->DealtDamage(full);
  Frames(1);
  EXPECT_FALSE(bar->shown()) << "the dead show no bar";
  unit->lives = full / 2;  // a dead unit raised above 1 by a heal stays dead, and barless
  Frames(1);
  EXPECT_FALSE(bar->shown());
}

TEST_F(UnitLookTest, HitFlashesThePartsWhiteForAMomentThenRestoresTheirColours) {
  bf::GameObject* troop = SpawnTroop("Units/Swordsman", {8, 7.9f, 0});
  Frames(1);
  // The torso, the first part the body draws.
  auto* torso = troop->transform().Find("Model/Body")->gameObject().GetComponent<bf::MeshRenderer>();
  const bf::Color before = torso->material.color;
  troop->GetComponent<Character>()->DealtDamage(5);
  EXPECT_GT(torso->material.color.r, before.r + 0.3f) << "white is mixed in at the hit";
  Seconds(0.05f);
  EXPECT_TRUE(troop->GetComponent<UnitReactions>()->flashing());
  Seconds(0.2f);
  EXPECT_EQ(torso->material.color, before);
  troop->GetComponent<Character>()->DealtDamage(-5);  // healing through the same call does not flash
  EXPECT_EQ(torso->material.color, before);
}

// The body falls onto its back over 0.4 s about its feet, lies there, and only then sinks with
// the unit; the unit's own object never turns.
TEST_F(UnitLookTest, DeathTopplesTheBodyWithinAboutFourTenthsOfASecondBeforeItSinks) {
  bf::GameObject* orc = SpawnEnemy("Enemies/Orc Brute", {-8, 7.9f, 0});
  Frames(1);
  Character* unit = orc->GetComponent<Character>();
  bf::Transform& model = *orc->transform().Find("Model");
  const bf::Vector3 feet = model.position();
  const bf::Quaternion standing = orc->transform().rotation();
  unit->DealtDamage(10000);
  auto lean = [&] { return glm::degrees(std::acos(std::clamp(glm::dot(Up(model), bf::Vector3(0, 1, 0)), -1.0f, 1.0f))); };
  Seconds(0.2f);
  EXPECT_GT(lean(), 5.0f);
  EXPECT_LT(lean(), 60.0f) << "still falling";
  Seconds(0.25f);
  EXPECT_NEAR(lean(), UnitReactions::kToppleDegrees, 1.0f) << "down after 0.45 s";
  EXPECT_LT(glm::distance(model.position(), feet), 1e-3f) << "it falls about its feet";
  EXPECT_EQ(orc->transform().rotation(), standing);
  Seconds(0.6f);  // 1.05 s after the blow: lying, not yet sinking
  EXPECT_NEAR(orc->transform().position().y, 7.9f, 1e-3f);
  Seconds(1.0f);  // 2.05 s: sinking
  EXPECT_LT(orc->transform().position().y, 7.9f - 0.3f);
  EXPECT_NEAR(lean(), UnitReactions::kToppleDegrees, 1.0f) << "it sinks lying down";
}

// A real cannon shot: the unit beside the impact is thrown away from it, visually only, and is
// back at its place a moment later; the unit's own position does not move.
TEST_F(UnitLookTest, CannonBlastThrowsTheLookOfNearbyOrcsAwayFromItAndBack) {
  bf::GameObject* gun = SpawnTroop("Units/Cannon", {10, 7.9f, 0});
  bf::GameObject* target = SpawnEnemy("Enemies/Orc Brute", {-8, 7.9f, 0});
  bf::GameObject* beside = SpawnEnemy("Enemies/Orc Warrior", {-8, 7.9f, 1.8f});
  Frames(1);
  auto* player = gun->GetComponent<Player>();
  player->currentTarget.reset(target);
  player->targetCharacter.reset(target->GetComponent<Character>());
  gun->GetComponent<Cannon>()->cooldownTime = 100;
  for (bf::GameObject* orc : {target, beside}) {
    orc->GetComponent<Character>()->lives = 1000;
    orc->GetComponent<bf::NavMeshAgent>()->speed = 0;
  }
  const bf::Vector3 rest = beside->transform().Find("Model")->position();
  Hub().OnBattleStart.Raise();
  int frames = 0;
  while (beside->GetComponent<Character>()->lives >= 1000 && frames++ < 400) Frames(1);
  ASSERT_LT(beside->GetComponent<Character>()->lives, 1000) << "the blast reached the neighbour";
  Seconds(UnitReactions::kKnockOutSeconds);
  const bf::Vector3 thrown = beside->transform().Find("Model")->position() - rest;
  EXPECT_GT(thrown.z, 0.5f) << "away from the blast, which fell near the target on its -z side";
  EXPECT_GT(thrown.y, 0.1f) << "with a hop";
  EXPECT_NEAR(beside->transform().position().z, 1.8f, 1e-3f) << "the unit itself stays";
  Seconds(UnitReactions::kKnockBackSeconds + 0.1f);
  EXPECT_LT(glm::distance(beside->transform().Find("Model")->position(), rest), 1e-3f);
}

}  // namespace
