// The nearest-unit search through an army list's grid answers exactly as the full scan of the
// list does (same unit, ties to the earlier entry, the unit itself passed over), also after the
// list changes and after units or their parents move between two searches.
#include "battle/states/unit_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace {

// A search is given a point and not the unit that asks, so that unit is known only by standing
// there; this is the margin both searches get for it.
constexpr float kSelf = 0.1f;

// A search may find nobody, so null needs a name of its own in the failure message.
std::string Describe(const bf::GameObject* unit) { return unit ? unit->name : "none"; }

// Holds the army and one random source with a fixed seed, so a failure comes back on the next run.
// The standard distributions may give other sequences in another library, and so other layouts.
class UnitGridSearch : public ::testing::Test {
 protected:
  bf::Engine engine;
  UnitList units;
  std::mt19937 random{1};

  // The name takes the list's size before the unit joins, so the first is "unit 0". After erasures
  // a number may come up twice, which matters only for messages.
  bf::GameObject* Add(const bf::Vector3& position, bf::Transform* parent = nullptr) {
    bf::GameObject* unit = engine.CreateGameObject(("unit " + std::to_string(units.size())).c_str(), parent);
    unit->transform().setPosition(position);
    units.emplace_back(unit);
    return unit;
  }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
  // Whole metres, so many units stand at exactly the same distance from a query point.
  float Lattice(int lo, int hi) { return static_cast<float>(std::uniform_int_distribution<int>(lo, hi)(random)); }

  // Both searches from points inside, around and far outside the army, and from every unit.
  void ExpectSameAsScan(const char* when) {
    SCOPED_TRACE(when);
    std::vector<bf::Vector3> from;
    for (int i = 0; i < 300; ++i) from.emplace_back(Uniform(-120, 120), Uniform(-2, 2), Uniform(-120, 120));
    // Half a metre off the whole-metre rows makes ties likely: from (2, 0, 3.5), units at (2, 0,
    // 3) and (2, 0, 4) are both 0.5 away, and the earlier entry must win.
    for (int i = 0; i < 100; ++i) from.emplace_back(Lattice(-40, 40), 0, Lattice(-40, 40) + 0.5f);
    from.emplace_back(1.0e6f, 0, -1.0e6f);
    // Searching from a unit's own place makes the search pass over that unit. Entries of destroyed
    // units read as empty and have no position to offer.
    for (const auto& unit : units)
      if (unit) from.push_back(unit->transform().position());
    for (const bf::Vector3& p : from) {
      // The plain scan is the reference. Pointers are compared, not distances, so picking the
      // wrong one of two tied units fails.
      const bf::GameObject* expected = NearestUnitByScan(units, p, kSelf);
      const bf::GameObject* found = NearestUnit(units, p, kSelf);
      ASSERT_EQ(found, expected) << "from (" << p.x << ", " << p.y << ", " << p.z << "): grid found "
                                 << Describe(found) << ", the scan " << Describe(expected);
    }
  }
};

TEST_F(UnitGridSearch, FindsWhatTheScanFindsOnFixedSeeds) {
  for (unsigned seed : {1u, 2u, 3u, 17u, 2024u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    random.seed(seed);
    units.clear();
    bf::GameObject* turned = engine.CreateGameObject("turned army");
    turned->transform().setPosition({3, 0, -7});
    turned->transform().setEulerAngles({0, 33, 0});
    turned->transform().setLocalScale({1.5f, 1, 1.5f});
    // A wide spread army, a dense block on whole metres (ties), stacked units, and a turned,
    // scaled parent holding part of the army.
    for (int i = 0; i < 600; ++i) Add({Uniform(-100, 100), Uniform(-1, 1), Uniform(-100, 100)});
    for (int i = 0; i < 900; ++i) Add({Lattice(-15, 15), 0, Lattice(-15, 15)});
    for (int i = 0; i < 50; ++i) Add({5, 0, 5});
    // These hang on the turned parent, so turning it later moves them although nothing is called
    // on the units themselves.
    for (int i = 0; i < 300; ++i) Add({Uniform(-10, 10), 0, Uniform(-10, 10)}, &turned->transform());
    ExpectSameAsScan("as placed");

    for (int i = 0; i < 200; ++i) {
      const size_t k = std::uniform_int_distribution<size_t>(0, units.size() - 1)(random);
      if (units[k]) units[k]->transform().setPosition({Lattice(-30, 30), 0, Lattice(-30, 30)});
    }
    ExpectSameAsScan("after units moved");

    turned->transform().setEulerAngles({0, 120, 0});
    ExpectSameAsScan("after their parent turned");

    // Takes out indexes 0, 7, 14 and so on up to 693, each from a list already shortened by the
    // ones before. The hundred units added next bring it back to 1850 entries, so an equal size
    // must not be taken for an unchanged list.
    for (int i = 0; i < 100; ++i) units.erase(units.begin() + static_cast<long>(i * 7 % units.size()));
    for (int i = 0; i < 100; ++i) Add({Uniform(-50, 50), 0, Uniform(-50, 50)});
    ExpectSameAsScan("after some left the list and others joined it");

    // Entries 0, 5, 10 and so on up to 995. The step carries out the destruction, while the list
    // keeps their places as empty handles.
    for (int i = 0; i < 200; ++i) bf::Destroy(units[static_cast<size_t>(i * 5)].get());
    engine.Step(1.0f / 60);
    ExpectSameAsScan("after units were destroyed, their entries left empty");
    for (const auto& unit : units)
      if (unit) bf::Destroy(unit.get());
    bf::Destroy(turned);
    engine.Step(1.0f / 60);
  }
}

TEST_F(UnitGridSearch, SeesAMoveMadeBetweenTwoSearches) {
  Add({0, 0, 10});
  bf::GameObject* runner = Add({0, 0, 50});
  EXPECT_EQ(NearestUnit(units, {0, 0, 0}, kSelf), units[0].get());
  // The list is the same for both searches and only a position differs, so the second search has
  // to notice the move from 50 to 1 by itself.
  runner->transform().setPosition({0, 0, 1});
  EXPECT_EQ(NearestUnit(units, {0, 0, 0}, kSelf), runner) << "the grid was built before the unit ran up";
}

TEST_F(UnitGridSearch, AnswersOddArmiesAsTheScanDoes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::vector<bf::Vector3> army;
    bf::Vector3 from;
  };
  // The cases name no expected unit; the scan's answer is taken as right, also where a distance is
  // infinite or not a number.
  const Case cases[] = {
      {"an empty army", {}, {0, 0, 0}},
      {"only the searching unit itself", {{1, 0, 1}}, {1, 0, 1}},
      {"two at the same distance: the earlier one", {{0, 0, 3}, {3, 0, 0}, {0, 0, -3}}, {0, 0, 0}},
      {"a unit whose position is not a number", {{nan, 0, 0}, {4, 0, 4}}, {0, 0, 0}},
      {"a unit at infinity", {{inf, 0, 0}, {-2, 0, 0}}, {0, 0, 0}},
      {"a search from a point that is not a number", {{1, 0, 0}}, {nan, 0, 0}},
      {"units far apart (cells grow to fit)", {{-1.0e7f, 0, 0}, {1.0e7f, 0, 5}, {3, 0, 3}}, {1.0e7f, 0, 0}},
      {"one standing high above, one a little farther on the ground", {{0, 30, 0}, {0, 0, 31}}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the list is cleared. Units of earlier cases stay in the engine, but the searches look
    // at the list they are given.
    units.clear();
    for (const bf::Vector3& p : c.army) Add(p);
    EXPECT_EQ(NearestUnit(units, c.from, kSelf), NearestUnitByScan(units, c.from, kSelf));
  }
}

}  // namespace
