#include "app/soak.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "app/driver/driver_loop.h"
#include "app/launch.h"
#include "app/soak_rules.h"
#include "army/grid_manager.h"
#include "army/level_manager.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace bf::app::soak {
namespace {
namespace fs = std::filesystem;
using driver::Json;

// A field of a reply; null when the reply lacks it.
const Json& Field(const Json& reply, const char* name) {
  static const Json none;
  const auto it = reply.find(name);
  return it == reply.end() ? none : *it;
}

// Actions a player could press but that take the session out of the game (a browser page).
bool LeavesTheGame(const std::string& action) { return action == "PrivacyPolicyBase.OpenPrivacyPolicy"; }

// A battle that runs longer than this (game seconds) is given up on, as a player would.
constexpr double kLongestBattle = 300;
// Visits to battle scenes in a row without a battle fought to its end: the session is stuck.
constexpr int kMostVisitsWithoutALevel = 40;

class Player {
 public:
  Player(GameRun& run, uint64_t seed) : run_(run), session_(run), random_(seed) {}

  Json Send(const Json& command) {
    ++commands_;
    const std::string op = command.value("op", "");
    if (op != "state" && op != "buttons") {
      trail_.push_back(command.dump());
      if (trail_.size() > kTrailLength) trail_.erase(trail_.begin());
    }
    return driver::Answer(command.dump(), session_);
  }
  // The last commands that acted on the game, oldest first: how a session got where it is.
  std::string Trail() const {
    std::string text;
    for (const auto& line : trail_) text += (text.empty() ? "" : " ") + line;
    return text;
  }
  long commands() const { return commands_; }
  bool ending() const { return session_.ending(); }

  Json State() { return Send({{"op", "state"}}); }

  // A visible button: its action (empty for one bound in code only), its index among the
  // visible buttons of that action, and its centre on the screen.
  struct Shown {
    std::string action;
    int index = 0;
    double x = 0, y = 0;
  };
  std::vector<Shown> Buttons() {
    std::vector<Shown> found;
    const Json reply = Send({{"op", "buttons"}});
    if (!reply.value("ok", false)) return found;
    std::map<std::string, int> seen;
    for (const auto& button : Field(reply, "buttons")) {
      const std::string action = button.value("action", "");
      if (LeavesTheGame(action)) continue;
      const Json& rect = Field(button, "rect");
      found.push_back({action, seen[action]++, rect.value("x", 0.0) + rect.value("width", 0.0) / 2,
                       rect.value("y", 0.0) + rect.value("height", 0.0) / 2});
    }
    return found;
  }
  // A button without an action is tapped where it shows, as a finger would.
  bool Press(const Shown& button) {
    if (button.action.empty()) return Send({{"op", "tap"}, {"screen", {button.x, button.y}}}).value("ok", false);
    return Send({{"op", "press"}, {"action", button.action}, {"index", button.index}}).value("ok", false);
  }
  bool PressIfShown(const std::string& action) {
    for (const auto& button : Buttons())
      if (button.action == action) return Press(button);
    return false;
  }
  // A random visible button, its action not among `avoid`.
  bool PressAny(const std::vector<std::string>& avoid = {}) {
    std::vector<Shown> choices;
    for (const auto& button : Buttons())
      if (std::find(avoid.begin(), avoid.end(), button.action) == avoid.end()) choices.push_back(button);
    if (choices.empty()) return false;
    return Press(choices[static_cast<size_t>(Pick(choices.size()))]);
  }
  void Wait(double seconds) { Send({{"op", "wait"}, {"seconds", seconds}}); }
  bool WaitFor(const std::string& until, double timeout) {
    return Send({{"op", "waitFor"}, {"until", until}, {"timeout", timeout}}).value("met", false);
  }

  // The ad network's behaviour for the next while: ads fill or not, rewarded ads watched to the
  // end or closed early.
  void ShuffleAds() {
    Send({{"op", "ads"},
          {"set",
           {{"fill", Chance(0.8) ? 1.0 : 0.0},
            {"displayFail", Chance(0.1) ? 1.0 : 0.0},
            {"rewarded", Chance(0.7) ? "watch" : "close"},
            {"adSeconds", 1.0}}}});
  }

  void RandomDrag() {
    const double x0 = Uniform(0.1, 0.9) * run_.options().width, y0 = Uniform(0.1, 0.9) * run_.options().height;
    const double x1 = Uniform(0.1, 0.9) * run_.options().width, y1 = Uniform(0.1, 0.9) * run_.options().height;
    Send({{"op", "drag"}, {"from", {x0, y0}}, {"to", {x1, y1}}, {"seconds", Uniform(0.1, 0.6)}});
  }
  void TapRandomCell() {
    GridManager* grid = GridManager::Instance.get();
    if (!grid || grid->gridX < 0 || grid->gridZ < 0) return;
    // gridX and gridZ are the highest indices.
    Send({{"op", "tap"},
          {"cell", {Pick(static_cast<size_t>(grid->gridX) + 1), Pick(static_cast<size_t>(grid->gridZ) + 1)}}});
  }

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random_); }
  int Pick(size_t n) { return static_cast<int>(std::uniform_int_distribution<size_t>(0, n - 1)(random_)); }

 private:
  GameRun& run_;
  driver::Session session_;
  std::mt19937_64 random_;
  long commands_ = 0;
  static constexpr size_t kTrailLength = 40;
  std::vector<std::string> trail_;
};

bool IsBattleScene(const Json& state) { return Field(state, "battleStarted").is_boolean(); }
// A yes-or-no field of the state; false where the scene lacks it (the session left the battle).
bool Flag(const Json& state, const char* name) {
  const Json& value = Field(state, name);
  return value.is_boolean() && value.get<bool>();
}

// Out of a level whose battle is over: on, again, or back to the menu.
void LeaveLevel(Player& player) {
  player.PressIfShown("GameUIManager.NextLevel") || player.PressIfShown("GameUIManager.Restart") ||
      player.PressIfShown("GameUIManager.MainMenu") || player.PressIfShown("BackToMenu.GoToMainMenu") ||
      player.PressAny() || player.Send({{"op", "back"}}).value("ok", false);  // no button: the back key
  player.Wait(3);
}

// What the screen offers, for a message about a session that got stuck.
std::string Describe(Player& player) {
  const Json state = player.State();
  std::string text = "scene " + Field(state, "scene").dump() + ", timeScale " + Field(state, "timeScale").dump() +
                     ", battleStarted " +
                     Field(state, "battleStarted").dump() + ", battleOver " + Field(state, "battleOver").dump() +
                     ", dialog " + Field(state, "dialog").dump() + ", buttons:";
  for (const auto& button : player.Buttons())
    text += " " + (button.action.empty() ? "(no action)" : button.action) + "#" + std::to_string(button.index);
  return text;
}

// Menus, dialogs and the shop, until the session stands in a battle scene (or gives up).
enum class Reached { Battle, EndOfLadder, Nothing };

bool AtTheEndOfTheLadder(const Json& state) { return Field(state, "scene") == LevelManager::kEndScene; }

Reached ReachBattle(Player& player) {
  for (int tries = 0; tries < 200 && !player.ending(); ++tries) {
    const Json state = player.State();
    if (IsBattleScene(state)) return Reached::Battle;
    if (AtTheEndOfTheLadder(state)) return Reached::EndOfLadder;
    if (!Field(state, "dialog").is_null() && player.Chance(0.8)) {
      player.PressAny();
      player.Wait(0.5);
      continue;
    }
    if (player.Chance(0.3)) {
      // A look around: the shop, its tabs and items, sound, coins for an ad.
      player.ShuffleAds();
      player.PressAny({"Menu.Play"});
      player.Wait(player.Uniform(0.2, 2.0));
      continue;
    }
    if (!player.PressIfShown("Menu.Play") && !player.PressIfShown("StartPrivacyPolicy.AcceptStartPolicy"))
      player.PressAny();
    player.Wait(1.0);
  }
  const Json state = player.State();
  return IsBattleScene(state) ? Reached::Battle : AtTheEndOfTheLadder(state) ? Reached::EndOfLadder : Reached::Nothing;
}

// One visit to a battle scene: placement, maybe the battle, the result screen, and a way out.
// Whether a battle was fought to its end.
bool PlayVisit(Player& player) {
  player.Wait(1.5);  // the grid and the unit bar are laid out
  if (Flag(player.State(), "battleOver")) {
    LeaveLevel(player);
    return false;
  }
  // Placement: troops chosen and placed, the camera dragged, a pause or a cleared grid now and then.
  const int actions = 2 + player.Pick(12);
  for (int i = 0; i < actions && !player.ending(); ++i) {
    const double roll = player.Uniform(0, 1);
    if (roll < 0.25) {
      player.PressIfShown("CharacterButton.SelectCharacter") || player.PressAny({"GameUIManager.StartBattle"});
    } else if (roll < 0.7) {
      player.TapRandomCell();
    } else if (roll < 0.8) {
      player.RandomDrag();
    } else if (roll < 0.9) {
      player.Send({{"op", "tap"}, {"heroCell", player.Pick(3)}});
    } else if (roll < 0.95) {
      if (player.PressIfShown("GameUIManager.Pause")) {
        player.Wait(player.Uniform(0.1, 1.0));
        player.PressIfShown("GameUIManager.Resume");
      }
    } else {
      player.PressIfShown("GameUIManager.ClearGrid");
    }
  }
  if (player.Chance(0.05)) {
    // Gives up on this one before it starts.
    player.PressIfShown(player.Chance(0.5) ? "GameUIManager.Restart" : "GameUIManager.MainMenu");
    player.Wait(3);
    return false;
  }
  for (int tries = 0; tries < 5 && !Flag(player.State(), "battleStarted"); ++tries) {
    if (!player.PressIfShown("GameUIManager.StartBattle")) {
      player.TapRandomCell();
      player.PressIfShown("CharacterButton.SelectCharacter");
      player.TapRandomCell();
    }
    player.Wait(0.2);
  }
  if (!Flag(player.State(), "battleStarted")) return false;
  // The battle, with pauses and stray drags along the way.
  double fought = 0;
  while (!player.ending() && fought < kLongestBattle) {
    const double stretch = player.Uniform(2, 20);
    if (player.WaitFor("battleOver", stretch)) break;
    fought += stretch;
    if (player.Chance(0.2)) player.RandomDrag();
    if (player.Chance(0.1) && player.PressIfShown("GameUIManager.Pause")) {
      player.Wait(player.Uniform(0.1, 2.0));
      player.PressIfShown("GameUIManager.Resume");
    }
  }
  const bool over = Flag(player.State(), "battleOver");
  if (!over) {
    player.PressIfShown("GameUIManager.Restart") || player.PressIfShown("GameUIManager.MainMenu");
    player.Wait(3);
    return false;
  }
  // The result: rewards ads, a chest, and then the next level, a retry, a skip or the menu.
  player.Wait(3);
  player.WaitFor("noAd", 30);
  player.ShuffleAds();
  for (int i = player.Pick(3); i > 0 && !player.ending(); --i) {
    if (player.Chance(0.5)) player.PressIfShown("GameUIManager.MultiplyCoins");
    else if (player.Chance(0.5)) player.PressIfShown("GameUIManager.PresentChest");
    else player.PressAny({"GameUIManager.NextLevel", "GameUIManager.Restart", "GameUIManager.MainMenu",
                          "GameUIManager.SkipLevel", "BackToMenu.GoToMainMenu"});
    player.Wait(player.Uniform(0.5, 3));
    player.WaitFor("noAd", 30);
  }
  const auto buttons = player.Buttons();
  const bool won = std::any_of(buttons.begin(), buttons.end(), [](const auto& b) { return b.action == "GameUIManager.NextLevel"; });
  const double roll = player.Uniform(0, 1);
  // A won level is left by its own button: a skip on top of the win would skip the next one too.
  if (won && roll < 0.85) {
    player.PressIfShown("GameUIManager.NextLevel");
  } else if (!won && roll < 0.3) {
    player.PressIfShown("GameUIManager.SkipLevel");
    player.Wait(3);
    player.WaitFor("noAd", 30);
  } else if (roll < 0.9) {
    player.PressIfShown("GameUIManager.Restart");
  } else {
    player.PressIfShown("GameUIManager.MainMenu") || player.PressIfShown("BackToMenu.GoToMainMenu");
  }
  player.Wait(3);
  return true;
}

std::string AtLevel(const Result& result, const std::vector<std::string>& broken) {
  std::string text = "after level " + std::to_string(result.levels) + " (battle scene visit " +
                     std::to_string(result.visits) + "): ";
  for (size_t i = 0; i < broken.size(); ++i) text += (i ? "; " : "") + broken[i];
  return text;
}

// One session, from a first start on an empty data folder to the end of the ladder (or to the
// levels asked for, a broken rule or a game that cannot go on). Whether it could be played.
bool PlaySession(const GameOptions& game, int levels, Result& result, std::string& error,
                 const std::function<void(const Result&)>& progress) {
  auto run = GameRun::Start(game, error);
  if (!run) return false;
  Player player(*run, game.seed);
  Ledger before = ReadLedger(*PlayerPrefs::Current());
  int visitsWithoutALevel = 0;
  std::string trailIntoTheFirst;  // the commands that led into the first of those visits
  const long framesBefore = result.frames, commandsBefore = result.commands;
  auto count = [&] {
    result.commands = commandsBefore + player.commands();
    result.frames = framesBefore + run->engine().frameCount();
  };
  bool ran = true;
  while (result.levels < levels && !player.ending()) {
    const Reached reached = ReachBattle(player);
    if (reached == Reached::EndOfLadder) break;
    if (reached == Reached::Nothing) {
      error = "the session never reached a battle (after " + std::to_string(result.levels) + " levels); " +
              Describe(player);
      ran = false;
      break;
    }
    ++result.visits;
    const bool played = PlayVisit(player);
    if (played) ++result.levels;
    visitsWithoutALevel = played ? 0 : visitsWithoutALevel + 1;
    if (visitsWithoutALevel == 1) trailIntoTheFirst = player.Trail();
    if (visitsWithoutALevel > kMostVisitsWithoutALevel) {
      result.broken = "after level " + std::to_string(result.levels) + ": the session is stuck, " +
                      std::to_string(visitsWithoutALevel) + " battle scene visits without a battle; " +
                      Describe(player) + "; the commands into the first of them: " + trailIntoTheFirst;
      break;
    }
    const Ledger after = ReadLedger(*PlayerPrefs::Current());
    if (const auto broken = BrokenRules(before, after); !broken.empty()) {
      result.broken = AtLevel(result, broken);
      break;
    }
    before = after;
    count();
    if (played && progress) progress(result);
  }
  count();
  return ran;
}

}  // namespace

bool Run(const Options& options, Result& result, std::string& error,
         const std::function<void(const Result&)>& progress) {
  fs::path throwaway;
  if (options.dataDir.empty()) {
    std::string pattern = (fs::temp_directory_path() / "bannerfield-soak-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      error = "cannot make a throwaway data folder in " + fs::temp_directory_path().string();
      return false;
    }
    throwaway = pattern;
  }
  GameOptions game;
  game.assets = options.assets;
  game.headless = true;
  bool ran = true;
  // A session that reaches the end of the ladder is over; the next starts afresh, as a new player.
  while (ran && result.broken.empty() && result.levels < options.levels) {
    ++result.sessions;
    const fs::path root = throwaway.empty() ? options.dataDir : throwaway;
    game.dataDir = result.sessions == 1 && !options.dataDir.empty() ? root
                                                                    : root / ("session-" + std::to_string(result.sessions));
    game.seed = options.seed + static_cast<uint64_t>(result.sessions - 1);
    const int levelsBefore = result.levels;
    ran = PlaySession(game, options.levels, result, error, progress);
    if (ran && result.broken.empty() && result.levels == levelsBefore && result.levels < options.levels) {
      error = "a whole session ended without a level played";
      ran = false;
    }
  }
  if (!throwaway.empty()) {
    std::error_code ec;
    fs::remove_all(throwaway, ec);
  }
  return ran;
}

}  // namespace bf::app::soak
