// The battle scenes' sound: each scene carries its sound component, every sound name the game
// requests in a battle resolves to a real clip, and a fought battle is heard on every channel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../battle/battle_world.h"
#include "platform/audio/audio_source.h"
#include "screens/sound_manager.h"

namespace {

// The names the game's code requests, table by table.
struct TableCase {
  // Scene name passed to Load, and the first half of the generated test name.
  const char* scene;
  // Chooses both the sound list and the source through ListOf and SourceOf, so its spelling must
  // match the strings compared there.
  const char* table;
  std::vector<const char*> names;
};
void PrintTo(const TableCase& c, std::ostream* out) { *out << c.scene << " " << c.table << " sounds"; }

// Hands out a reference into the sound component, so an entry found in the list stays valid while
// the scene is loaded. A table name that matches none of the four comparisons falls through to the
// interface sounds, which is how "ui" is served.
const std::vector<SoundProperties>& ListOf(const SoundManager& sound, const std::string& table) {
  if (table == "player") return sound.playerSoundsList;
  if (table == "hero") return sound.heroSoundsList;
  if (table == "cannon") return sound.cannonSoundsList;
  if (table == "enemy") return sound.enemySoundsList;
  return sound.uiSoundsList;
}

// Must branch on the same names as ListOf, so that a table's clips are checked against their own
// channel. The result may be null, which the test reports.
const bf::AudioSource* SourceOf(const SoundManager& sound, const std::string& table) {
  if (table == "player") return sound.playerSource.get();
  if (table == "hero") return sound.heroSource.get();
  if (table == "cannon") return sound.cannonSource.get();
  if (table == "enemy") return sound.enemySource.get();
  return sound.uiSource.get();
}

// Three scenes times five tables give fifteen cases, so a name missing from one scene fails just
// that scene and table.
std::vector<TableCase> Cases() {
  std::vector<TableCase> cases;
  for (const char* scene : {"Desert", "Forest", "Snowfield"}) {
    cases.push_back({scene, "player", {"Attack", "Archer"}});
    cases.push_back({scene, "enemy", {"Attack", "Archer", "Die"}});
    cases.push_back({scene, "hero", {"Damage Booster", "Destroyer", "Healer", "Stunner"}});
    cases.push_back({scene, "cannon", {"Cannon Shoot", "Cannon Explosion"}});
    cases.push_back({scene, "ui", {"Click", "Victory", "Defeat"}});
  }
  return cases;
}

class BattleSoundTables : public battle_test::BattleWorld, public ::testing::WithParamInterface<TableCase> {};

TEST_P(BattleSoundTables, EveryRequestedNameResolvesToAClipOnItsOwnChannel) {
  const TableCase& c = GetParam();
  Load(c.scene);
  Frames(1);
  // Stops here when the component is absent, because the next line dereferences it.
  ASSERT_TRUE(SoundManager::Instance) << c.scene << " has no sound component";
  const SoundManager& sound = *SoundManager::Instance;
  EXPECT_NE(SourceOf(sound, c.table), nullptr) << "the " << c.table << " channel has no source";
  for (const char* name : c.names) {
    const SoundProperties* entry = nullptr;
    // The scan runs to the end of the list, so with a duplicated name the last entry is the one
    // checked.
    for (const SoundProperties& p : ListOf(sound, c.table))
      if (p.name == name) entry = &p;
    ASSERT_NE(entry, nullptr) << "\"" << name << "\" is missing from the " << c.table << " sounds";
    ASSERT_TRUE(entry->sound) << "\"" << name << "\" names no clip";
    EXPECT_GT(entry->sound->length(), 0.05f) << "\"" << name << "\" is silent";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, BattleSoundTables, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TableCase>& info) {
                           // Joins scene and table into names such as Desert_player. Test names
                           // must be unique and hold only letters, digits and underscores.
                           return std::string(info.param.scene) + "_" + info.param.table;
                         });

class BattleSound : public battle_test::BattleWorld {};

TEST_F(BattleSound, EachBattleSceneHasItsOwnLoopingTrack) {
  for (const char* scene : {"Desert", "Forest", "Snowfield"}) {
    SCOPED_TRACE(scene);
    // Set before the scene loads, because the track is expected to be running one frame after
    // loading.
    bf::PlayerPrefs::SetInt("EnableAudio", 1);
    Load(scene);
    Frames(1);
    ASSERT_TRUE(SoundManager::Instance);
    const bf::AudioSource* main = SoundManager::Instance->mainSource.get();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->clip);
    EXPECT_EQ(main->clip->name(), "Battle Music");
    EXPECT_TRUE(main->loop);
    EXPECT_TRUE(main->isPlaying()) << "with audio on the track starts with the scene";
  }
}

// A real fight of swordsmen, bowmen and a cannon against orcs: every unit channel sounds at some
// point, and the end of the battle is marked on the interface channel.
TEST_F(BattleSound, AFoughtBattleIsHeardOnEveryUnitChannelAndEndsWithItsSting) {
  // The catalogue is written before Load so that the battle is built from it. Both warriors and
  // archers are listed, matching the two kinds of attack sound.
  WriteCatalogue({{2,
                   {"Enemies/Orc Warrior", "Enemies/Orc Archer", "Enemies/Orc Warrior", "Enemies/Orc Archer"},
                   400}});
  bf::PlayerPrefs::SetInt("EnableAudio", 1);
  Load("Desert");
  Frames(2);
  PlaceTroop(0, 0, 0);
  PlaceTroop(1, 0, 1);
  PlaceTroop(1, 1, 1);
  PlaceTroop(3, 1, 0);
  // Starts the fight by raising the event directly; no button press is involved.
  Hub().OnBattleStart.Raise();
  const SoundManager& sound = *SoundManager::Instance;
  bool heard[3] = {false, false, false};
  // The cap of 7200 frames, two minutes at sixty a second, ends a fight that never finishes; the
  // assertion after the loop then reports it.
  for (int frame = 0; frame < 60 * 120 && !GameStateManager::Instance->battleOver; ++frame) {
    Frames(1);
    // Each flag latches, since a short clip heard in one frame may have ended by the next.
    heard[0] = heard[0] || sound.playerSource->isPlaying();
    heard[1] = heard[1] || sound.enemySource->isPlaying();
    heard[2] = heard[2] || sound.cannonSource->isPlaying();
    // The battle can end within the frame just run, so a silent track is accepted once battleOver
    // is set.
    EXPECT_TRUE(sound.mainSource->isPlaying() || GameStateManager::Instance->battleOver);
  }
  ASSERT_TRUE(GameStateManager::Instance->battleOver);
  EXPECT_TRUE(heard[0]) << "the player's units";
  EXPECT_TRUE(heard[1]) << "the orcs";
  EXPECT_TRUE(heard[2]) << "the cannon";
  // Gives the outcome time to arrive after the last unit falls, before the music and the sting are
  // checked.
  Seconds(1.5f);
  EXPECT_FALSE(sound.mainSource->isPlaying()) << "the track pauses once the battle is over";
  EXPECT_GT(sound.uiSource->playingCount(), 0) << "the outcome's sting plays";
}

}  // namespace
