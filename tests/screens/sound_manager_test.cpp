// The scene's sound component, loaded from a scene file as the game does: which channel each
// request plays on, busy channels, the audio switch and its saved key, pauses and battle ends.
#include "screens/sound_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "../frame/frame_test_support.h"
#include "frame/event_manager.h"
#include "platform/assets/scene_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth_clips.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

using frame_test::kFrame;

// Turns the wiring of one table into the JSON array a scene file holds, so the scene under test
// offers the same names and clips as the game. The entry named by skip is left out, and a table
// with no entries gives an empty array.
std::string soundList(const std::string& table, const std::string& skip = "") {
  std::string out;
  for (const bf::GameSound& s : bf::GameSoundWiring()) {
    if (s.table != table || s.name == skip) continue;
    // The comma goes before each entry but the first, which keeps the array valid JSON even when
    // the skipped sound is the first or last of its table.
    if (!out.empty()) out += ",";
    out += std::string(R"({"name":")") + s.name + R"(","sound":")" + s.clip + R"("})";
  }
  return "[" + out + "]";
}

struct SceneOptions {
  // When false, both the child sources and the manager's references to them are left out, so the
  // file names no child that it does not contain.
  bool withHeroAndCannon = true;
  std::string enemyListSkip;  // a sound left out of the enemy table
  // Adds a second object, "Sound2", with a manager that has no sources or tables.
  bool twoSoundManagers = false;
};

// A battle scene: a hub, and the sound object with its six sources as children.
std::string battleScene(const SceneOptions& o = {}) {
  // The extra text is spliced in directly after the type, so it has to begin with its own comma,
  // as the clip of "Main" does.
  auto source = [](const char* name, const std::string& extra = "") {
    return std::string(R"({"name":")") + name + R"(","components":[{"type":"AudioSource")" + extra + "}]}";
  };
  std::string children = source("Player") + "," + source("Enemy") + "," + source("UI") + "," +
                         source("Main", R"(,"clip":"Battle Music","loop":true)");
  // The paths are parent and child names, so renaming the "Sound" object or a child means changing
  // them here too. Each piece ends with a comma because the sound tables follow.
  std::string manager = R"({"type":"SoundManager","playerSource":"Sound/Player","enemySource":"Sound/Enemy",)"
                        R"("uiSource":"Sound/UI","mainSource":"Sound/Main",)";
  if (o.withHeroAndCannon) {
    children += "," + source("Hero") + "," + source("Cannon");
    manager += R"("heroSource":"Sound/Hero","cannonSource":"Sound/Cannon",)";
  }
  manager += R"("playerSoundsList":)" + soundList("player") + R"(,"heroSoundsList":)" + soundList("hero") +
             R"(,"cannonSoundsList":)" + soundList("cannon") + R"(,"enemySoundsList":)" +
             soundList("enemy", o.enemyListSkip) + R"(,"uiSoundsList":)" + soundList("ui") + "}";
  std::string objects = R"({"name":"Hub","components":[{"type":"EventManager"}]},)"
                        R"({"name":"Sound","components":[)" +
                        manager + R"(],"children":[)" + children + "]}";
  // The second manager is listed after "Sound"; the test of which one gets registered depends on
  // that order.
  if (o.twoSoundManagers) objects += R"(,{"name":"Sound2","components":[{"type":"SoundManager"}]})";
  return R"({"objects":[)" + objects + "]}";
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.Write("scenes/Battle.json", battleScene());
    assets.Install();
  }
  // Loads a scene written with these options and runs its start-up.
  void load(const SceneOptions& o = {}) {
    // Writes over the same scene file each time, so a test can load twice with different options
    // and the second load sees the new ones.
    assets.Write("scenes/Battle.json", battleScene(o));
    bf::SceneManager::LoadSceneNow("Battle");
    ASSERT_TRUE(SoundManager::Instance);
  }
  // The switch is saved before the load because the component takes its audioEnabled from the
  // store at start-up. Saving it afterwards would leave the loaded component on the earlier value.
  void loadWithAudio(bool on, const SceneOptions& o = {}) {
    bf::PlayerPrefs::SetInt("EnableAudio", on ? 1 : 0);
    load(o);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
  SoundManager& sound() { return *SoundManager::Instance; }
  EventManager& hub() { return *EventManager::Instance; }
  // Gathers the sources that are present. Hero and cannon handles are empty in a scene built
  // without them and are passed over.
  std::vector<bf::AudioSource*> sources() {
    SoundManager& s = sound();
    std::vector<bf::AudioSource*> all;
    for (auto* p : {s.mainSource.get(), s.playerSource.get(), s.enemySource.get(), s.uiSource.get(),
                    s.cannonSource.get(), s.heroSource.get()})
      if (p) all.push_back(p);
    return all;
  }
  // Counts channels, not clips: two overlapping clicks on the interface source add one here, while
  // that source's playingCount() gives two.
  int soundingSources() {
    auto all = sources();
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [](bf::AudioSource* s) { return s->isPlaying(); }));
  }

  // Declared first, so it is built before the store and the assets and destroyed after them.
  bf::Engine engine;
  frame_test::FreshStore store;
  frame_test::TempAssets assets{R"(["Battle"])"};
};

// The store is fresh and the key is never written, so a missing key has to act like a saved 0. The
// two requests cover an overlapping channel and a unit channel.
TEST_F(SoundManagerTest, WithTheSavedSwitchAbsentTheSceneStartsSilentWithTheMusicPaused) {
  load();
  EXPECT_FALSE(sound().audioEnabled);
  EXPECT_FALSE(sound().mainSource->isPlaying());
  sound().PlayUISound("Click");
  sound().PlayPlayerSound("Attack");
  EXPECT_EQ(soundingSources(), 0);
}

TEST_F(SoundManagerTest, OnlyTheValueOneTurnsAudioOn) {
  // The values 2 and -1 show that the test is for equality with 1 and not for any nonzero number.
  // The music clip stays assigned in all four cases, so silence comes from the pause and not from
  // a missing clip.
  for (int saved : {1, 0, 2, -1}) {
    SCOPED_TRACE(saved);
    bf::PlayerPrefs::SetInt("EnableAudio", saved);
    load();
    EXPECT_EQ(sound().audioEnabled, saved == 1);
    EXPECT_EQ(sound().mainSource->isPlaying(), saved == 1);
    EXPECT_EQ(sound().mainSource->clip->name(), bf::kBattleMusic);
  }
}

// Every sound the game requests plays its own clip once, on its own channel only.
TEST_F(SoundManagerTest, EveryRequestPlaysOnItsChannel) {
  using Request = void (SoundManager::*)(const std::string&);
  // Pairs a request method with the handle of the source it should play on, as pointers to
  // members, so one loop body serves all five tables.
  struct Channel {
    Request play;
    bf::Handle<bf::AudioSource> SoundManager::*source;
  };
  const std::map<std::string, Channel> channels = {
      {"player", {&SoundManager::PlayPlayerSound, &SoundManager::playerSource}},
      {"enemy", {&SoundManager::PlayEnemySound, &SoundManager::enemySource}},
      {"hero", {&SoundManager::PlayHeroSound, &SoundManager::heroSource}},
      {"cannon", {&SoundManager::PlayCannonSound, &SoundManager::cannonSource}},
      {"ui", {&SoundManager::PlayUISound, &SoundManager::uiSource}},
  };
  for (const bf::GameSound& wired : bf::GameSoundWiring()) {
    SCOPED_TRACE(std::string(wired.table) + " / " + wired.name);
    // Loading again for each sound gives every request a free channel; otherwise a long clip could
    // make the next request on that channel be dropped.
    loadWithAudio(true);
    // at() throws for a table that is not in the map, so a table added to the wiring fails here
    // until its channel is added above.
    const Channel& c = channels.at(wired.table);
    bf::AudioSource* expected = (sound().*c.source).get();
    (sound().*c.play)(wired.name);
    EXPECT_EQ(expected->playingCount(), 1);
    EXPECT_EQ(soundingSources(), 2) << "the channel and the music";
    EXPECT_EQ(expected->clip, nullptr) << "a one-shot leaves the source's own clip alone";
    // The division is cut to whole frames and one more is run to pass the end: a clip lasting 10.4
    // frames gives 10, and 11 steps finish it.
    const int clipFrames = static_cast<int>(bf::AudioClips::Find(wired.clip)->length() / kFrame);
    frames(clipFrames + 1);
    EXPECT_FALSE(expected->isPlaying());
  }
}

// A unit channel refuses a request while it is sounding, so two "Archer" requests leave one clip.
// The interface channel layers them, so two clicks leave two.
TEST_F(SoundManagerTest, UnitChannelsDropRequestsWhileBusyAndTheInterfaceOverlaps) {
  loadWithAudio(true);
  sound().PlayPlayerSound("Archer");
  sound().PlayPlayerSound("Archer");
  sound().PlayUISound("Click");
  sound().PlayUISound("Click");
  EXPECT_EQ(sound().playerSource->playingCount(), 1);
  EXPECT_EQ(sound().uiSource->playingCount(), 2);
  frames(5);
  sound().PlayPlayerSound("Attack");
  EXPECT_EQ(sound().playerSource->playingCount(), 1) << "still busy with the first arrow";
  // With the five frames already run, this passes the end of the bow shot despite the rounding
  // down, and the next "Attack" finds the channel free.
  frames(static_cast<int>(bf::AudioClips::Find("Bow Shot")->length() / kFrame));
  sound().PlayPlayerSound("Attack");
  EXPECT_EQ(sound().playerSource->playingCount(), 1);
}

// An enemy archer's attack asks for "Attack" and then "Archer" on the one channel.
TEST_F(SoundManagerTest, AnEnemyArchersSecondRequestIsHeardOnlyWithoutTheFirstSound) {
  loadWithAudio(true);
  sound().PlayEnemySound("Attack");
  sound().PlayEnemySound("Archer");
  EXPECT_EQ(sound().enemySource->playingCount(), 1);
  // A queued second sound would start as the first one ended and the source would still be playing
  // here, so silence proves that it was dropped.
  frames(static_cast<int>(bf::AudioClips::Find("Orc Attack")->length() / kFrame) + 1);
  EXPECT_FALSE(sound().enemySource->isPlaying()) << "the archer sound was dropped, not queued";

  // With no "Attack" entry in the enemy table the first request starts nothing, the channel stays
  // free, and the one clip counted below is the archer's.
  loadWithAudio(true, {.enemyListSkip = "Attack"});
  sound().PlayEnemySound("Attack");
  sound().PlayEnemySound("Archer");
  EXPECT_EQ(sound().enemySource->playingCount(), 1);
}

TEST_F(SoundManagerTest, AnUnknownNamePlaysNothingAndIsLoggedOnce) {
  loadWithAudio(true);
  // Cleared after the load, so the counts below cover only what the requests log.
  bf::Debug::ClearRecent();
  sound().PlayPlayerSound("Trumpet");
  sound().PlayPlayerSound("Trumpet");
  // Names are looked up in the channel's own table alone: "Attack" is known to the player and
  // enemy tables, yet it is unknown here.
  sound().PlayUISound("Attack");  // a name of another table
  EXPECT_FALSE(sound().playerSource->isPlaying());
  EXPECT_FALSE(sound().uiSource->isPlaying());
  auto lines = bf::Debug::RecentLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "SoundManager: no sound \"Trumpet\" in the player sounds"),
            1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "SoundManager: no sound \"Attack\" in the UI sounds"), 1);
}

// Requests and pauses must both step over the empty hero and cannon handles. The pause and resume
// pair also shows that the music comes back when two sources are missing.
TEST_F(SoundManagerTest, AbsentHeroAndCannonChannelsPlayNothing) {
  loadWithAudio(true, {.withHeroAndCannon = false});
  sound().PlayHeroSound("Healer");
  sound().PlayCannonSound("Cannon Shoot");
  sound().PauseAllAudio(true);
  sound().PauseAllAudio(false);
  EXPECT_EQ(soundingSources(), 1) << "only the music";
}

TEST_F(SoundManagerTest, RequestsBeforeStartUpPlayNothing) {
  bf::PlayerPrefs::SetInt("EnableAudio", 1);
  bf::AudioSource* ui = nullptr;
  // Builds the component in code, so its fields can be set and a request made before any frame has
  // run its start-up.
  frame_test::Build("Sound", [&](bf::GameObject& o) {
    ui = o.AddComponent<bf::AudioSource>();
    auto* s = o.AddComponent<SoundManager>();
    s->uiSource = ui;
    s->uiSoundsList = {{"Click", bf::AudioClips::Find("Click")}};
  });
  ASSERT_TRUE(SoundManager::Instance);
  // Set by hand so that the switch cannot be what silences the first request; only the start-up
  // that has not yet run is left as the reason.
  sound().audioEnabled = true;
  sound().PlayUISound("Click");
  EXPECT_FALSE(ui->isPlaying());
  // One step runs the start-up, after which the same request on the same source is heard.
  frames(1);
  sound().PlayUISound("Click");
  EXPECT_TRUE(ui->isPlaying());
}

// Both results must act alike. The cannon is started as well, to show that the stop is limited to
// the player and enemy channels while the music is only held.
TEST_F(SoundManagerTest, AVictoryOrADefeatSilencesTheUnitsAndHoldsTheMusic) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    loadWithAudio(true);
    sound().PlayPlayerSound("Attack");
    sound().PlayEnemySound("Die");
    sound().PlayCannonSound("Cannon Explosion");
    (won ? hub().OnBattleWon : hub().OnBattleLost).Raise();
    EXPECT_FALSE(sound().playerSource->isPlaying());
    EXPECT_FALSE(sound().enemySource->isPlaying());
    EXPECT_FALSE(sound().mainSource->isPlaying());
    EXPECT_TRUE(sound().cannonSource->isPlaying()) << "only the unit channels stop";
    sound().PlayUISound("Victory");
    EXPECT_TRUE(sound().uiSource->isPlaying()) << "the end panel still clicks";
  }
}

TEST_F(SoundManagerTest, GamePauseHoldsEverySourceAndResumeBringsThemBack) {
  loadWithAudio(true);
  sound().PlayPlayerSound("Attack");
  sound().PlayHeroSound("Healer");
  hub().OnGamePaused.Raise();
  EXPECT_EQ(soundingSources(), 0);
  // Time goes on during the pause, to show that no source starts again by itself.
  frames(30);
  EXPECT_EQ(soundingSources(), 0);
  hub().OnGameResumed.Raise();
  EXPECT_TRUE(sound().mainSource->isPlaying());
  // No second request was made, so the healer sound was held by the pause and then continued. A
  // stop would have lost it.
  EXPECT_TRUE(sound().heroSource->isPlaying());
}

// Resuming has to respect the switch; otherwise opening and closing the pause menu would start the
// music for a player who turned audio off.
TEST_F(SoundManagerTest, ResumingWithAudioOffLeavesEverythingPaused) {
  loadWithAudio(false);
  hub().OnGamePaused.Raise();
  hub().OnGameResumed.Raise();
  EXPECT_EQ(soundingSources(), 0);
}

// What the menu's audio toggle does: save the switch, push it here, pause or resume all.
TEST_F(SoundManagerTest, TheAudioToggleSilencesEverythingAndIsKeptForTheNextScene) {
  loadWithAudio(true);
  sound().PlayUISound("Click");
  bf::PlayerPrefs::SetInt("EnableAudio", 0);
  sound().audioEnabled = false;
  sound().PauseAllAudio(true);
  EXPECT_EQ(soundingSources(), 0);
  // New requests are refused as well: pausing the sources alone would not keep a later click or
  // attack silent.
  sound().PlayUISound("Click");
  sound().PlayPlayerSound("Attack");
  EXPECT_EQ(soundingSources(), 0);

  // Loads without writing the key, so the new component can only have learned the switch from the
  // value saved above.
  load();
  EXPECT_FALSE(sound().audioEnabled);
  EXPECT_EQ(soundingSources(), 0);
  // The default of -1 tells a stored 0 from a key that has been lost.
  EXPECT_EQ(bf::PlayerPrefs::GetInt("EnableAudio", -1), 0);
}

TEST_F(SoundManagerTest, TurningAudioOnStartsMusicThatNeverStarted) {
  load();
  ASSERT_FALSE(sound().mainSource->isPlaying());
  bf::PlayerPrefs::SetInt("EnableAudio", 1);
  // The switch goes on before the resume call, because resuming with audio off leaves everything
  // paused. The music has never played in this scene, so the call has to start it as well as lift
  // a pause.
  sound().audioEnabled = true;
  sound().PauseAllAudio(false);
  EXPECT_TRUE(sound().mainSource->isPlaying());
  frames(60 * 20);
  EXPECT_TRUE(sound().mainSource->isPlaying()) << "the background track loops";
}

TEST_F(SoundManagerTest, TheFirstSoundManagerOfASceneIsTheOneRegistered) {
  loadWithAudio(true, {.twoSoundManagers = true});
  EXPECT_EQ(SoundManager::Instance->gameObject().name, "Sound");
  // Kept only to compare addresses. The object belongs to the scene that the next load replaces,
  // so it must not be used afterwards.
  SoundManager* first = SoundManager::Instance.get();
  load();
  EXPECT_TRUE(SoundManager::Instance);
  EXPECT_NE(SoundManager::Instance.get(), first) << "the next scene's component takes the slot over";
  bf::Destroy(&SoundManager::Instance->gameObject());
  // The check follows one step, which gives the destruction a frame to take effect.
  frames(1);
  EXPECT_FALSE(SoundManager::Instance) << "callers test Instance and find nothing";
}

// The same scene heard through SDL_mixer (on SDL's dummy driver): the states are the same.
TEST_F(SoundManagerTest, PlaysThroughTheSoundDevice) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!bf::AudioSystem::Install(bf::AudioOutput::Device).audible()) GTEST_SKIP() << "no SDL_mixer device";
  loadWithAudio(true);
  EXPECT_TRUE(sound().mainSource->isPlaying());
  sound().PlayCannonSound("Cannon Shoot");
  sound().PlayUISound("Click");
  sound().PlayUISound("Click");
  EXPECT_EQ(sound().uiSource->playingCount(), 2);
  hub().OnGamePaused.Raise();
  EXPECT_EQ(soundingSources(), 0);
  hub().OnGameResumed.Raise();
  // The three are the music, the cannon and the interface source, whose two clicks count once.
  EXPECT_EQ(soundingSources(), 3);
  frames(static_cast<int>(bf::AudioClips::Find("Cannon Shoot")->length() / kFrame) + 1);
  EXPECT_EQ(soundingSources(), 1) << "the music plays on";
}

// A repeated name would make the lookup ambiguous, so the load itself must fail. The error gives a
// path with indices from zero, which makes the second "Click" entry 1 of the list.
TEST_F(SoundManagerTest, ASoundNameTwiceInOneTableIsAnErrorOfTheSceneFile) {
  assets.Write("scenes/Battle.json",
               R"({"objects":[{"name":"Sound","components":[{"type":"SoundManager","uiSoundsList":[)"
               R"({"name":"Click","sound":"Click"},{"name":"Click","sound":"Coins"}]}]}]})");
  try {
    bf::SceneManager::LoadSceneNow("Battle");
    FAIL() << "the scene loaded";
  } catch (const bf::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("/objects/0/components/0/uiSoundsList/1/name"), std::string::npos)
        << e.what();
  }
}

}  // namespace
