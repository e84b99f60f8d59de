/*
 * Checks the saved settings behind the preferences manager and the spelling of composite keys.
 * Each fixture test opens an empty in-memory store, creates a manager, and compares what the
 * manager reports with what the store holds. Creating a manager writes the defaults unless the
 * FirstTime key is already there, so a test that wants absent keys sets it beforehand.
 */
#include "frame/player_prefs_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/saved_keys.h"
#include "frame_test_support.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace {

// The store is declared before the engine, so it is opened first and closed last, and is there for
// as long as the engine and its components live.
class PlayerPrefsManagerTest : public ::testing::Test {
 protected:
  // Adding the component is enough to run its first-start work: the tests read the store straight
  // afterwards, with no frame stepped.
  PlayerPrefsManager* Make() { return bf::CreateGameObject("Prefs")->AddComponent<PlayerPrefsManager>(); }
  frame_test::FreshStore store;
  bf::Engine engine;
};

// The order matters as well as the values, because FirstTime is the key whose presence stops the
// defaults from being written; it goes in after the settings it vouches for. The fallback of -1
// differs from the expected values, so an unreadable entry would show.
TEST_F(PlayerPrefsManagerTest, FirstStartWritesEveryDefaultInOrderWithFirstTimeLast) {
  Make();
  const std::vector<std::pair<std::string, int>> expected = {{"level", 0},
                                                             {"coins", 0},
                                                             {"pvpStars", 0},
                                                             {"totalLevelsPlayed", 0},
                                                             {"audioStatus", 1},
                                                             {"musicStatus", 1},
                                                             {"hapticsStatus", 1},
                                                             {"startUnitsLevel", 0},
                                                             {"produceSpeedLevel", 0},
                                                             {"FirstTime", 0}};
  std::vector<std::pair<std::string, int>> stored;
  for (const std::string& key : bf::PlayerPrefs::Current()->Keys())
    stored.emplace_back(key, bf::PlayerPrefs::GetInt(key, -1));
  EXPECT_EQ(stored, expected);
}

TEST_F(PlayerPrefsManagerTest, LaterStartsLeaveTheSettingsAlone) {
  // The first-battle tutorial also writes "FirstTime"; after it no default is written either.
  bf::PlayerPrefs::SetInt(SavedKeys::FirstTime, 1);
  // Set to 0 because the default is 1, so a default written over it would be noticed.
  bf::PlayerPrefs::SetInt("audioStatus", 0);
  Make();
  EXPECT_EQ(bf::PlayerPrefs::GetInt("audioStatus", -1), 0);
  EXPECT_FALSE(bf::PlayerPrefs::HasKey("level"));
  EXPECT_FALSE(bf::PlayerPrefs::HasKey("musicStatus"));
  EXPECT_EQ(bf::PlayerPrefs::GetInt(SavedKeys::FirstTime), 1);
}

// Ties a key to its getter and setter as member pointers, so one loop can put every pair through
// the same checks.
struct Accessor {
  const char* key;
  int (PlayerPrefsManager::*get)() const;
  void (PlayerPrefsManager::*set)(int);
};

TEST_F(PlayerPrefsManagerTest, EachAccessorReadsAndWritesItsOwnKey) {
  const Accessor accessors[] = {
      {"totalLevelsPlayed", &PlayerPrefsManager::GetTotalLevels, &PlayerPrefsManager::SetTotalLevels},
      {"startUnitsLevel", &PlayerPrefsManager::GetStartUnitsLevel, &PlayerPrefsManager::SetStartUnitsLevel},
      {"produceSpeedLevel", &PlayerPrefsManager::GetProduceSpeedLevel,
       &PlayerPrefsManager::SetProduceSpeedLevel},
      {"coins", &PlayerPrefsManager::GetCoins, &PlayerPrefsManager::SetCoins},
      {"pvpStars", &PlayerPrefsManager::GetPvPStars, &PlayerPrefsManager::SetPvPStars},
      {"currLeagueIndex", &PlayerPrefsManager::GetLeagueIndex, &PlayerPrefsManager::SetLeagueIndex},
      {"stateIcon", &PlayerPrefsManager::GetHeroIndex, &PlayerPrefsManager::SetHeroIndex},
      {"unitIcon", &PlayerPrefsManager::GetUnitIconIndex, &PlayerPrefsManager::SetUnitIconIndex},
      {"stateColor", &PlayerPrefsManager::GetStateColorIndex, &PlayerPrefsManager::SetStateColorIndex},
      {"audioStatus", &PlayerPrefsManager::GetSFXStatus, &PlayerPrefsManager::SetSFXStatus},
      {"musicStatus", &PlayerPrefsManager::GetMusicStatus, &PlayerPrefsManager::SetMusicStatus},
      {"hapticsStatus", &PlayerPrefsManager::GetHapticsStatus, &PlayerPrefsManager::SetHapticsStatus},
  };
  bf::PlayerPrefs::SetInt(SavedKeys::FirstTime, 0);  // no defaults: every key starts absent
  PlayerPrefsManager* prefs = Make();
  // Raised before each write, so the twelve accessors store 101 to 112: totalLevelsPlayed gets
  // 101, startUnitsLevel 102. With no value repeated, an accessor that used another's key would
  // show up.
  int value = 100;
  for (const Accessor& a : accessors) {
    SCOPED_TRACE(a.key);
    EXPECT_EQ((prefs->*a.get)(), 0);  // absent reads 0
    (prefs->*a.set)(++value);
    EXPECT_EQ(bf::PlayerPrefs::GetInt(a.key, -1), value);
    EXPECT_EQ((prefs->*a.get)(), value);
  }
  // The selected hero of the game is a different key.
  EXPECT_FALSE(bf::PlayerPrefs::HasKey(SavedKeys::Hero));
  // The loop has already written "coins", so this holds only while SavedKeys::Coins spells a
  // different key.
  EXPECT_FALSE(bf::PlayerPrefs::HasKey(SavedKeys::Coins));
}

TEST_F(PlayerPrefsManagerTest, NegativeStarsAreStoredAsZero) {
  PlayerPrefsManager* prefs = Make();
  // A positive count goes in first, so the zero read below comes from the second call and not from
  // the default.
  prefs->SetPvPStars(12);
  prefs->SetPvPStars(-5);
  EXPECT_EQ(bf::PlayerPrefs::GetInt("pvpStars", -1), 0);
  EXPECT_EQ(prefs->GetPvPStars(), 0);
}

TEST_F(PlayerPrefsManagerTest, NewcomerOverwritesTheRegistration) {
  PlayerPrefsManager* first = Make();
  EXPECT_EQ(PlayerPrefsManager::instance.get(), first);
  PlayerPrefsManager* second = Make();
  EXPECT_EQ(PlayerPrefsManager::instance.get(), second);
  EXPECT_TRUE(bf::Handle<PlayerPrefsManager>(first));  // overwritten, not destroyed
}

// Parts are joined with no separator: item type, then index, then "ads" for the watched count, as
// in Hero5ads. Saved data is found again by these exact strings, so a changed spelling would
// orphan what players have stored.
TEST(SavedKeys, CompositeKeysSpellTheirParts) {
  EXPECT_EQ(SavedKeys::LevelReached(12), "level12");
  EXPECT_EQ(SavedKeys::ItemUnlocked(ItemType::Wizard, 3), "Wizard3");
  EXPECT_EQ(SavedKeys::ItemUnlocked(ItemType::Hero, 0), "Hero0");
  EXPECT_EQ(SavedKeys::ItemAdsWatched(ItemType::Hero, 5), "Hero5ads");
  EXPECT_EQ(SavedKeys::HeroAvailable("Paladin"), "PaladinAvailable");
}

}  // namespace
