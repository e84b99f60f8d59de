// What the driver sees of the sandbox: the screen's phase and choices, the fielded units and
// the survivors as the end shows them; the condition sandboxEnd; taps on a point of the field
// ({"op":"tap","field":[x, z]}, world x and z on the ground); and the screen's labels.
#include <string>

#include "app/driver/session.h"
#include "army/sandbox/sandbox_army.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "screens/sandbox/sandbox_screen.h"

#if __has_include("app/driver/screen_hooks.h")
#include "app/driver/screen_hooks.h"
// Tells the rest of the file that tap targets and labels can be registered; without the header,
// only the state field and the condition are built.
#define BF_DRIVER_HAS_SCREEN_HOOKS 1
#endif

namespace bf::driver {
namespace {

const char* PhaseName(SandboxScreen::Phase phase) {
  switch (phase) {
    case SandboxScreen::Phase::Setup:
      return "setup";
    case SandboxScreen::Phase::Battle:
      return "battle";
    case SandboxScreen::Phase::End:
      return "end";
  }
  // Reached only by a value outside the three enumerators, and it gives the function a result on
  // every path.
  return "setup";
}

// Maps each kind to its number for one side; with no entries the result is an empty object, not
// null.
Json Survivors(const SandboxArmy& army, CharacterFaction side) {
  Json out = Json::object();
  for (const auto& [kind, n] : army.Survivors(side)) out[kind] = n;
  return out;
}

// The function runs each time the state is built, so it looks up both instances afresh and reports
// null unless the screen and the army both exist.
const StateFieldRegistration kSandbox("sandbox", [] {
  const SandboxScreen* screen = SandboxScreen::Instance.get();
  const SandboxArmy* army = SandboxArmy::Instance.get();
  if (!screen || !army) return Json();
  return Json{{"phase", PhaseName(screen->phase())},
              {"kind", screen->kind()},
              {"count", screen->count()},
              {"spacing", screen->spacing()},
              {"slot", screen->slotName()},
              {"battlefield", army->setup().battlefield},
              {"blocks", army->setup().blocks.size()},
              {"fielded", army->fielded()},
              {"status", screen->status()},
              {"survivors", {{"player", Survivors(*army, CharacterFaction::Player)},
                             {"enemy", Survivors(*army, CharacterFaction::Enemy)}}}};
});

// The condition's argument is ignored, and without a screen the condition does not hold, so a wait
// for it goes on until its timeout.
const ConditionRegistration kSandboxEnd("sandboxEnd", [](const std::string&) {
  return SandboxScreen::Instance && SandboxScreen::Instance->phase() == SandboxScreen::Phase::End;
});

#ifdef BF_DRIVER_HAS_SCREEN_HOOKS

// Turns a ground position into a screen point in two steps: a ray finds the ground's height at x
// and z, then the camera projects the point that was hit. Each failure throws CommandError with
// its own message, so no tap point is returned for it.
const TapTargetRegistration kFieldTap("field", [](const Json& value) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    throw CommandError("\"field\" must be [x, z], two numbers, got " + value.dump());
  SandboxArmy* army = SandboxArmy::Instance.get();
  Camera* camera = Camera::main();
  if (!army || !camera) throw CommandError("this scene has no sandbox field");
  const float x = value[0].get<float>(), z = value[1].get<float>();
  RaycastHit hit;
  // The ray starts at height 100 and points straight down: [3, -2] is tested from (3, 100, -2).
  // The mask limits what it can hit, and ground above the starting height would be missed.
  if (!Physics::Raycast(Vector3(x, 100, z), Vector3(0, -1, 0), hit, kInfinity, army->GroundMask()))
    throw CommandError("no ground at " + value.dump());
  const Vector3 p = camera->WorldToScreenPoint(hit.point);
  // The projected z is the distance in front of the camera; at zero or below, x and y do not
  // describe a visible place.
  if (p.z <= 0) throw CommandError("the field point " + value.dump() + " is behind the camera");
  return Vector2(p.x, p.y);
});

// The member pointer is a template argument, so each field gets a plain function that fits LabelFn
// without a lambda of its own. It asks for the screen on every call and gives null when there is
// none, which makes CurrentLabels leave the label out.
template <Handle<Text> SandboxScreen::*field>
Text* Label() {
  return SandboxScreen::Instance ? (SandboxScreen::Instance.get()->*field).get() : nullptr;
}
// Each name repeats the spelling of the field, and labels published from here are reported in the
// order of these lines.
const LabelRegistration kPlayersLabel("playersText", Label<&SandboxScreen::playersText>);
const LabelRegistration kEnemiesLabel("enemiesText", Label<&SandboxScreen::enemiesText>);
const LabelRegistration kStatusLabel("statusText", Label<&SandboxScreen::statusText>);
const LabelRegistration kResultLabel("resultText", Label<&SandboxScreen::resultText>);
const LabelRegistration kSurvivorsLabel("survivorsText", Label<&SandboxScreen::survivorsText>);
const LabelRegistration kKindLabel("kindText", Label<&SandboxScreen::kindText>);
const LabelRegistration kCountLabel("countText", Label<&SandboxScreen::countText>);
const LabelRegistration kSpacingLabel("spacingText", Label<&SandboxScreen::spacingText>);
const LabelRegistration kSlotLabel("slotText", Label<&SandboxScreen::slotText>);
const LabelRegistration kBattlefieldLabel("battlefieldText", Label<&SandboxScreen::battlefieldText>);
const LabelRegistration kSpeedLabel("speedText", Label<&SandboxScreen::speedText>);

#endif

}  // namespace
}  // namespace bf::driver
