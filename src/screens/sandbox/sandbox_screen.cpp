/*
 * Runs the sandbox through three phases: in setup the buttons edit the army and a finger paints
 * blocks of units, in battle the speed can be changed, and the end phase shows the result. A press
 * on the floor reaches PressField, which finds the ground point and drops a block; Update goes on
 * dropping while the finger moves. The army keeps the setup and reports a failure as text, an
 * empty string meaning success, and Tell displays the outcome. Again passes the setup to the next
 * scene through a static slot that Start empties.
 */
#include "screens/sandbox/sandbox_screen.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <optional>
#include <sstream>

#include "army/sandbox/sandbox_army.h"
#include "army/sandbox/sandbox_battlefield.h"
#include "army/sandbox/sandbox_setup_files.h"
#include "frame/game_state_manager.h"
#include "frame/singleton.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/registry.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_action.h"
#include "screens/sandbox/sandbox_field_touch.h"
#include "screens/sound_manager.h"

namespace {

// What the next sandbox scene starts from, handed over across the scene change.
std::optional<SandboxSetup>& handedOver() {
  // A function-local static outlives the scene's objects, so the setup is still there when the
  // next Start asks for it.
  static std::optional<SandboxSetup> setup;
  return setup;
}

std::string Thousands(int n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the number of digits left is a multiple of three: for 12345 that is i
    // = 2, with 3 left, giving 12,345.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// A stream drops trailing zeros: 2 prints as 2, where std::to_string would give 2.000000.
std::string Decimal(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

void SetText(const bf::Handle<bf::Text>& label, const std::string& text) {
  // RefreshLabels comes through here every frame, so a label is assigned only when its text
  // differs.
  if (label && label->text != text) label->text = text;
}

}  // namespace

void SandboxScreen::HandOver(const SandboxSetup& setup) { handedOver() = setup; }

void SandboxScreen::Awake() { singleton::KeepFirst(Instance, *this); }

void SandboxScreen::OnDestroy() {
  // Only the registered instance clears the handle, so destroying another copy leaves it in place.
  if (Instance.get() == this) Instance = {};
  // Slow or fast motion belongs to this screen only.
  bf::Time::setTimeScale(1);
}

void SandboxScreen::Start() {
  SandboxArmy* army = SandboxArmy::Instance.get();
  // A finger that lands on a fielded unit means the ground beneath it.
  if (army)
    army->onFielded = [](bf::GameObject& unit) {
      // A unit that already carries the component is skipped, so one press is not forwarded twice.
      if (!unit.GetComponent<SandboxFieldTouch>()) unit.AddComponent<SandboxFieldTouch>();
    };
  const SandboxRules* rules = army ? army->rules() : nullptr;
  if (rules && !rules->kinds.empty()) _kind = rules->kinds.front().name;
  if (army) {
    // Moving out of an optional leaves it engaged, so the slot is reset as well; otherwise a later
    // scene would take the emptied setup for a real one.
    std::optional<SandboxSetup> setup = std::move(handedOver());
    handedOver().reset();
    std::string why;
    if (setup) {
      why = army->Apply(*setup);
    } else if (!army->UseBattlefield(battlefield, why)) {
      why = "the battlefield " + battlefield + " cannot be laid out: " + why;
    }
    Tell(why.empty() ? "Tap either half of the field to drop units" : why);
    TouchTheNewBattlefield();
  } else {
    Tell("This scene keeps no sandbox armies");
  }
  Show(Phase::Setup);
}

// The floor of a battlefield just laid out learns to hand its fingers over.
void SandboxScreen::TouchTheNewBattlefield() {
  SandboxArmy* army = SandboxArmy::Instance.get();
  bf::GameObject* field = army ? army->battlefield() : nullptr;
  // Update calls this every frame; a field already prepared is recognised by its handle and left
  // at once.
  if (!field || _touchedField.get() == field) return;
  _touchedField.reset(field);
  // Walks the field's whole tree with an explicit stack, since the objects tagged Ground may sit
  // at any depth.
  std::vector<bf::Transform*> open{&field->transform()};
  while (!open.empty()) {
    bf::Transform* t = open.back();
    open.pop_back();
    if (t->gameObject().CompareTag("Ground") && !t->gameObject().GetComponent<SandboxFieldTouch>())
      t->gameObject().AddComponent<SandboxFieldTouch>();
    for (bf::Transform* child : t->children()) open.push_back(child);
  }
}

void SandboxScreen::Update() {
  TouchTheNewBattlefield();
  SandboxArmy* army = SandboxArmy::Instance.get();
  if (_phase == Phase::Setup && _painting && army) {
    if (auto ground = GroundPoint(bf::Input::pointerPosition())) {
      // A new block once the finger has moved a block's size from the last one.
      SandboxBlock probe;
      probe.count = count();
      probe.spacing = spacing();
      // The stride is the block's longer side plus one gap: a 6 by 4 block with a gap of 1.5 needs
      // 7.5 units from the last drop.
      const float stride = std::max(probe.Width(), probe.Depth()) + spacing();
      if (glm::distance(*ground, _lastDrop) >= stride) DropAt(*ground);
    }
  }
  if (_phase == Phase::Battle && GameStateManager::Instance && GameStateManager::Instance->battleOver) {
    // Unscaled time keeps the wait before the end panel equally long at any battle speed, and
    // running even when paused.
    _overFor += bf::Time::unscaledDeltaTime();
    if (_overFor >= kEndDelay) ShowEnd();
  }
  RefreshLabels();
}

// ChangeCount keeps the index inside the list; an empty list gives a count of 1.
int SandboxScreen::count() const { return counts.empty() ? 1 : counts[static_cast<size_t>(_countIndex)]; }
float SandboxScreen::spacing() const {
  return spacings.empty() ? 1.5f : spacings[static_cast<size_t>(_spacingIndex)];
}
std::string SandboxScreen::slotName() const { return "Slot " + std::to_string(_slot); }

void SandboxScreen::ChangeKind(int step) {
  SoundManager::PlayClick();
  const SandboxRules* rules = SandboxArmy::Instance ? SandboxArmy::Instance->rules() : nullptr;
  if (!rules || rules->kinds.empty()) return;
  const int n = static_cast<int>(rules->kinds.size());
  const int at = std::max(rules->KindIndex(_kind), 0);
  // In C++ % keeps the sign, so n is added before the second one to wrap backwards too: with 5
  // kinds, at 0 and step -1, -1 becomes 4, the last kind.
  _kind = rules->kinds[static_cast<size_t>(((at + step) % n + n) % n)].name;
}

void SandboxScreen::ChangeCount(int step) {
  SoundManager::PlayClick();
  // Stops at the ends of the list instead of wrapping. The max keeps the upper bound at 0 for an
  // empty list, because std::clamp needs its low bound not above its high one.
  _countIndex = std::clamp(_countIndex + step, 0, std::max(static_cast<int>(counts.size()) - 1, 0));
}

void SandboxScreen::ChangeSpacing(int step) {
  SoundManager::PlayClick();
  _spacingIndex = std::clamp(_spacingIndex + step, 0, std::max(static_cast<int>(spacings.size()) - 1, 0));
}

void SandboxScreen::ChangeSlot() {
  SoundManager::PlayClick();
  // Slots count from 1 and wrap: with 3 slots, 3 % 3 + 1 is 1 again.
  _slot = _slot % std::max(slots, 1) + 1;
  Tell(slotName() + (setup_files::Exists("slot-" + std::to_string(_slot)) ? " holds a setup" : " is empty"));
}

void SandboxScreen::ChangeBattlefield() {
  SoundManager::PlayClick();
  SandboxArmy* army = SandboxArmy::Instance.get();
  bf::AssetDatabase* assets = bf::AssetDatabase::Find();
  if (_phase != Phase::Setup || !army || !assets) return;
  const std::vector<std::string> names = sandbox_battlefield::Names(*assets);
  if (names.empty()) return;
  auto at = std::find(names.begin(), names.end(), army->setup().battlefield);
  // A current battlefield that is not in the list leads to the first name; otherwise the next one
  // follows, and the last wraps to the first.
  const size_t next = at == names.end() ? 0 : (static_cast<size_t>(at - names.begin()) + 1) % names.size();
  // Only the battlefield's name is changed in this copy, so the rest of the current setup goes
  // along into Apply.
  SandboxSetup setup = army->setup();
  setup.battlefield = names[next];
  const std::string why = army->Apply(setup);
  TouchTheNewBattlefield();
  Tell(why.empty() ? "The battle is fought on the " + setup.battlefield + " field" : why);
}

void SandboxScreen::ClearField() {
  SoundManager::PlayClick();
  if (_phase != Phase::Setup || !SandboxArmy::Instance) return;
  SandboxArmy::Instance->Clear();
  Tell("The field is clear");
}

void SandboxScreen::SaveSetup() {
  SoundManager::PlayClick();
  if (!SandboxArmy::Instance) return;
  const std::string why = setup_files::Save(SandboxArmy::Instance->setup(), "slot-" + std::to_string(_slot));
  Tell(why.empty() ? "Saved in " + slotName() : why);
}

void SandboxScreen::LoadSetup() {
  SoundManager::PlayClick();
  SandboxArmy* army = SandboxArmy::Instance.get();
  if (_phase != Phase::Setup || !army || !army->rules()) return;
  SandboxSetup setup;
  std::vector<std::string> errors;
  // The file is read into a local setup, so a failed load returns before anything reaches the
  // army.
  if (!setup_files::Load("slot-" + std::to_string(_slot), *army->rules(), bf::AssetDatabase::Find(), setup,
                         errors)) {
    Tell(errors.empty() ? "The setup cannot be loaded" : errors.front());
    return;
  }
  const std::string why = army->Apply(setup);
  TouchTheNewBattlefield();
  Tell(why.empty() ? "Loaded " + slotName() : why);
}

void SandboxScreen::StartBattle() {
  SoundManager::PlayClick();
  SandboxArmy* army = SandboxArmy::Instance.get();
  if (_phase != Phase::Setup || !army) return;
  // The finger may still be down when the battle starts, so the painting is ended here without
  // waiting for its lift.
  _painting = false;
  const std::string why = army->StartBattle();
  if (!why.empty()) {
    Tell("Cannot start: " + why);
    return;
  }
  Show(Phase::Battle);
  // SetSpeed ignores calls outside the battle phase, so it has to come after Show.
  SetSpeed(1);
  Tell("The battle is on");
}

void SandboxScreen::SetSpeed(float timeScale) {
  if (_phase != Phase::Battle) return;
  // The negated range also refuses NaN, which fails both comparisons.
  if (!(timeScale >= 0 && timeScale <= 4)) return;
  bf::Time::setTimeScale(timeScale);
  SetText(speedText, timeScale == 0 ? "Paused" : Decimal(timeScale) + "x");
}

void SandboxScreen::Again() {
  SoundManager::PlayClick();
  if (!SandboxArmy::Instance) return;
  // Stored before the scene change, so the Start of the loaded scene finds the setup and applies
  // it instead of its configured battlefield.
  HandOver(SandboxArmy::Instance->setup());
  bf::SceneManager::LoadScene(gameObject().scene() ? gameObject().scene()->name() : "Sandbox");
}

void SandboxScreen::MainMenu() {
  SoundManager::PlayClick();
  bf::Time::setTimeScale(1);
  bf::SceneManager::LoadScene("Menu");
}

void SandboxScreen::PressField(const bf::Vector2& screenPoint) {
  if (_phase != Phase::Setup) return;
  auto ground = GroundPoint(screenPoint);
  if (!ground) return;
  // Painting begins only if the first block was fielded; a press on the wrong half does not start
  // a trail of refusals.
  _painting = DropAt(*ground).empty();
}

void SandboxScreen::LiftField() { _painting = false; }

// Fields one block of the chosen kind, count and gap around a ground point, whose y holds the
// world z. Returns the reason for a refusal, or an empty string, which PressField reads as leave
// to go on painting.
std::string SandboxScreen::DropAt(const bf::Vector2& ground) {
  SandboxArmy* army = SandboxArmy::Instance.get();
  const SandboxRules* rules = army ? army->rules() : nullptr;
  const SandboxKind* kind = rules ? rules->FindKind(_kind) : nullptr;
  if (!kind) return "no kind chosen";
  SandboxBlock block;
  block.kind = _kind;
  block.count = count();
  block.spacing = spacing();
  const float halfMin = rules->HalfMinX(kind->side), halfMax = rules->HalfMaxX(kind->side);
  const bool player = kind->side == CharacterFaction::Player;
  if (ground.x < halfMin || ground.x > halfMax) {
    const std::string why = _kind + (player ? " stands on the blue half" : " stands on the orcs' half");
    Tell(why);
    return why;
  }
  // Kept whole on its half: a block dropped by an edge moves in until it fits.
  const float depth = block.Depth() * 0.5f, width = block.Width() * 0.5f;
  // Depth runs along x and width along z. On a half from 0 to 20, a block 6 deep dropped at x = 1
  // moves to 3. A block deeper than its half keeps the finger's x, since the bounds for the clamp
  // would cross.
  block.x = halfMax - halfMin >= 2 * depth ? std::clamp(ground.x, halfMin + depth, halfMax - depth) : ground.x;
  block.z = rules->maxZ - rules->minZ >= 2 * width ? std::clamp(ground.y, rules->minZ + width, rules->maxZ - width)
                                                   : ground.y;
  const std::string why = army->Drop(block);
  // Recorded even when the army refuses the block, so Update does not retry the same spot every
  // frame. It is the finger's point, not the shifted centre of the block, because Update compares
  // it with the finger.
  _lastDrop = ground;
  Tell(why.empty() ? Thousands(block.count) + " " + _kind + " fielded" : why);
  return why;
}

// Casts a ray from the main camera through the screen point against the army's ground mask. The
// result packs world x into x and world z into y; without a camera, an army or a hit it is empty
// and the callers drop nothing.
std::optional<bf::Vector2> SandboxScreen::GroundPoint(const bf::Vector2& screenPoint) const {
  bf::Camera* camera = bf::Camera::main();
  SandboxArmy* army = SandboxArmy::Instance.get();
  if (!camera || !army) return std::nullopt;
  bf::RaycastHit hit;
  if (!bf::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit, bf::kInfinity, army->GroundMask()))
    return std::nullopt;
  return bf::Vector2(hit.point.x, hit.point.z);
}

void SandboxScreen::Show(Phase phase) {
  _phase = phase;
  if (setupPanel) setupPanel->SetActive(phase == Phase::Setup);
  if (battlePanel) battlePanel->SetActive(phase == Phase::Battle);
  if (endPanel) endPanel->SetActive(phase == Phase::End);
}

void SandboxScreen::Tell(const std::string& status) {
  _status = status;
  SetText(statusText, status);
}

std::string SandboxScreen::SurvivorsLine(CharacterFaction side) const {
  if (!SandboxArmy::Instance) return "";
  std::string line;
  for (const auto& [name, n] : SandboxArmy::Instance->Survivors(side))
    line += (line.empty() ? "" : ", ") + Thousands(n) + " " + name;
  return line.empty() ? "none" : line;
}

void SandboxScreen::ShowEnd() {
  // Set directly, because SetSpeed refuses once the phase is End.
  bf::Time::setTimeScale(1);
  SandboxArmy* army = SandboxArmy::Instance.get();
  const int players = army ? army->PlayersAlive() : 0, enemies = army ? army->EnemiesAlive() : 0;
  // A win needs survivors on one side and none on the other; with both or neither standing, or
  // without an army, the result is neutral.
  SetText(resultText, players > 0 && enemies == 0   ? "BLUE WINS"
                      : enemies > 0 && players == 0 ? "ORCS WIN"
                                                    : "BATTLE OVER");
  SetText(survivorsText, "Blue survivors: " + SurvivorsLine(CharacterFaction::Player) +
                             "\nOrc survivors: " + SurvivorsLine(CharacterFaction::Enemy));
  Show(Phase::End);
}

// Called from Update every frame, so the methods behind the buttons only change state and leave
// these labels alone.
void SandboxScreen::RefreshLabels() {
  SandboxArmy* army = SandboxArmy::Instance.get();
  SetText(playersText, "Blue " + Thousands(army ? army->PlayersAlive() : 0));
  SetText(enemiesText, "Orcs " + Thousands(army ? army->EnemiesAlive() : 0));
  SetText(kindText, _kind);
  SetText(countText, "Block " + Thousands(count()));
  SetText(spacingText, "Gap " + Decimal(spacing()));
  SetText(slotText, slotName());
  if (army) SetText(battlefieldText, army->setup().battlefield);
}

BF_COMPONENT(SandboxScreen) {
  t.field("setupPanel", &SandboxScreen::setupPanel)
      .field("battlePanel", &SandboxScreen::battlePanel)
      .field("endPanel", &SandboxScreen::endPanel)
      .field("playersText", &SandboxScreen::playersText)
      .field("enemiesText", &SandboxScreen::enemiesText)
      .field("kindText", &SandboxScreen::kindText)
      .field("countText", &SandboxScreen::countText)
      .field("spacingText", &SandboxScreen::spacingText)
      .field("slotText", &SandboxScreen::slotText)
      .field("battlefieldText", &SandboxScreen::battlefieldText)
      .field("speedText", &SandboxScreen::speedText)
      .field("statusText", &SandboxScreen::statusText)
      .field("resultText", &SandboxScreen::resultText)
      .field("survivorsText", &SandboxScreen::survivorsText)
      .field("battlefield", &SandboxScreen::battlefield)
      .field("counts", &SandboxScreen::counts)
      .field("spacings", &SandboxScreen::spacings)
      .field("slots", &SandboxScreen::slots);
  // Guards the values that the methods above index, divide by or put into blocks. Each breach is
  // reported under its field's path and checking goes on, so one load can report several.
  t.check([](const SandboxScreen& s, bf::LoadContext& ctx, const std::string& path) {
    if (s.counts.empty()) ctx.Error(path + "/counts", "needs at least one count");
    for (int c : s.counts)
      if (c < 1 || c > sandbox_setup::kMaxUnits) ctx.Error(path + "/counts", "every count must be 1 to 50000");
    if (s.spacings.empty()) ctx.Error(path + "/spacings", "needs at least one spacing");
    for (float v : s.spacings)
      if (!(v >= sandbox_setup::kMinSpacing && v <= sandbox_setup::kMaxSpacing))
        ctx.Error(path + "/spacings", "every spacing must be 0.5 to 10");
    if (s.slots < 1 || s.slots > 9) ctx.Error(path + "/slots", "must be 1 to 9");
  });
  // Turns a call on the screen into a UI action. The pressed control is ignored and the instance
  // is looked up at the moment of the press, so a registration holds across scene changes and does
  // nothing while there is no screen.
  auto screen = [](auto&& fn) {
    return [fn](bf::GameObject&, const bf::UiActionArg& arg) {
      if (SandboxScreen* s = SandboxScreen::Instance.get()) fn(*s, arg);
    };
  };
  using A = const bf::UiActionArg&;
  bf::UiActions::Register("SandboxScreen.ChangeKind", bf::UiArgType::Int, screen([](SandboxScreen& s, A a) { s.ChangeKind(a.Int()); }));
  bf::UiActions::Register("SandboxScreen.ChangeCount", bf::UiArgType::Int, screen([](SandboxScreen& s, A a) { s.ChangeCount(a.Int()); }));
  bf::UiActions::Register("SandboxScreen.ChangeSpacing", bf::UiArgType::Int, screen([](SandboxScreen& s, A a) { s.ChangeSpacing(a.Int()); }));
  bf::UiActions::Register("SandboxScreen.ChangeBattlefield", bf::UiArgType::None, screen([](SandboxScreen& s, A) { s.ChangeBattlefield(); }));
  bf::UiActions::Register("SandboxScreen.ChangeSlot", bf::UiArgType::None, screen([](SandboxScreen& s, A) { s.ChangeSlot(); }));
  bf::UiActions::Register("SandboxScreen.ClearField", bf::UiArgType::None, screen([](SandboxScreen& s, A) { s.ClearField(); }));
  bf::UiActions::Register("SandboxScreen.SaveSetup", bf::UiArgType::None, screen([](SandboxScreen& s, A) { s.SaveSetup(); }));
  bf::UiActions::Register("SandboxScreen.LoadSetup", bf::UiArgType::None, screen([](SandboxScreen& s, A) { s.LoadSetup(); }));
  bf::UiActions::Register("SandboxScreen.StartBattle", bf::UiArgType::None, screen([](SandboxScreen& s, A) { s.StartBattle(); }));
  bf::UiActions::Register("SandboxScreen.SetSpeed", bf::UiArgType::Float, screen([](SandboxScreen& s, A a) { s.SetSpeed(a.Float()); }));
  bf::UiActions::Register("SandboxScreen.Again", bf::UiArgType::None, screen([](SandboxScreen& s, A) { s.Again(); }));
  bf::UiActions::Register("SandboxScreen.MainMenu", bf::UiArgType::None, screen([](SandboxScreen& s, A) { s.MainMenu(); }));
}
