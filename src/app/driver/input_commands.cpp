// The driver's fingers: the buttons a finger could press now, pressing one, a tap anywhere on
// the screen (the interface first, then the collider under it), a drag from one point to
// another and the joystick's axes. Every input runs the frame it arrives in before the reply,
// as a real touch is seen by the frame it lands in: what the input destroyed is gone, what it
// started has had its first frame.
#include <cmath>
#include <string>

#include "app/driver/screen_hooks.h"
#include "app/driver/session.h"
#include "app/game_wiring.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/ui/driver_queries.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_system.h"

namespace bf::driver {
namespace {

std::string PathOf(const GameObject& object) {
  std::string path = object.name;
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
  return path;
}

Json RectJson(const Rect& r) { return Json{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}; }

Json Buttons(const Json&, Session&) {
  Json list = Json::array();
  for (const ui::VisibleButton& b : ui::VisibleButtons())
    list.push_back(Json{{"action", b.action}, {"object", b.path}, {"rect", RectJson(b.rect)}});
  return Json{{"buttons", std::move(list)}};
}

Json Press(const Json& command, Session& session) {
  const std::string action = RequireString(command, "action");
  int index = 0;
  if (command.contains("index")) index = RequireInt32(command["index"], "\"index\"");
  if (index < 0) throw CommandError("\"index\" must be 0 or more, got " + std::to_string(index));
  const std::string problem = ui::PressButton(action, index);
  if (!problem.empty()) throw CommandError(problem);
  session.RunInputFrame();
  return Json::object();
}

bool OnScreen(const Vector2& p) { return p.x >= 0 && p.x < Screen::width() && p.y >= 0 && p.y < Screen::height(); }

// A point given as [x, y]; `name` is the argument, `what` how the message names the point.
Vector2 ScreenPoint(const Json& value, const std::string& name, const std::string& what) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    throw CommandError("\"" + name + "\" must be [x, y] in pixels from the lower-left corner, got " + value.dump());
  const double x = value[0].get<double>(), y = value[1].get<double>();
  const int w = Screen::width(), h = Screen::height();
  if (!(x >= 0 && x < w && y >= 0 && y < h))
    throw CommandError(what + " " + value.dump() + " is outside the " + std::to_string(w) + "x" + std::to_string(h) +
                       " screen");
  return Vector2(static_cast<float>(x), static_cast<float>(y));
}

// The screen point of a registered target ("cell": [i, j]), which must be on the screen.
Vector2 TargetPoint(const std::string& key, const Json& value) {
  const Vector2 p = (*FindTapTarget(key))(value);
  if (!OnScreen(p)) throw CommandError("the " + key + " " + value.dump() + " is not on the screen");
  return p;
}

std::string KnownTargets() {
  std::string known;
  for (const auto& name : TapTargetNames()) known += ", \"" + name + "\"";
  return known;
}

// The point a tap command aims at: "screen", or exactly one registered target.
Vector2 TapPoint(const Json& command) {
  std::string chosen;
  for (const auto& [key, value] : command.items()) {
    if (key == "op") continue;
    if (key != "screen" && !FindTapTarget(key)) continue;
    if (!chosen.empty()) throw CommandError("a tap takes one target, got both \"" + chosen + "\" and \"" + key + "\"");
    chosen = key;
  }
  if (chosen.empty()) throw CommandError("a tap needs a target: \"screen\"" + KnownTargets());
  if (chosen == "screen") return ScreenPoint(command["screen"], "screen", "the point");
  return TargetPoint(chosen, command[chosen]);
}

// One end of a drag: [x, y], or an object naming one registered target ({"cell": [i, j]}).
Vector2 DragEnd(const Json& command, const std::string& name) {
  const Json& value = RequireArgument(command, name);
  if (!value.is_object()) return ScreenPoint(value, name, "\"" + name + "\"");
  if (value.size() != 1 || !FindTapTarget(value.begin().key()))
    throw CommandError("\"" + name + "\" must be [x, y] or an object with one target" +
                       (TapTargetNames().empty() ? std::string() : " (" + KnownTargets().substr(2) + ")") + ", got " +
                       value.dump());
  return TargetPoint(value.begin().key(), value.begin().value());
}

// The interface element that answers a press at a point: the button or other control that
// handles it (a caption passes presses to its button), else the element the finger meets.
GameObject* ControlUnder(const Vector2& p) {
  const auto under = EventSystem::RaycastAll(p);
  if (under.empty()) return nullptr;
  if (Component* c = FindUiHandler<IPointerClickHandler>(under.front())) return &c->gameObject();
  if (Component* c = FindUiHandler<IPointerPressHandler>(under.front())) return &c->gameObject();
  if (Component* c = FindUiHandler<IDragHandler>(under.front())) return &c->gameObject();
  return under.front();
}

Json Tap(const Json& command, Session& session) {
  const Vector2 p = TapPoint(command);
  const Handle<GameObject> top(ControlUnder(p));
  const long pressesBefore = app::LastWorldPress().count;
  Input::PointerDown(Input::kDriverPointer, p);
  Input::PointerUp(Input::kDriverPointer, p);
  Json reply{{"screen", {p.x, p.y}}, {"ui", nullptr}, {"object", nullptr}};
  if (app::LastWorldPress().count != pressesBefore) {
    if (GameObject* picked = app::LastWorldPress().object.get()) reply["object"] = PathOf(*picked);
  } else if (top) {
    reply["ui"] = PathOf(*top);
  }
  // Named before the frame runs: the frame may destroy what the tap reached.
  session.RunInputFrame();
  return reply;
}

constexpr double kDefaultDragSeconds = 0.3;
constexpr double kMaxDragSeconds = 30.0;

// The finger goes down at "from" in one frame, then moves in a straight line, one step per
// frame, reaching "to" in the frame it lifts in, "seconds" later.
Json Drag(const Json& command, Session& session) {
  const Vector2 from = DragEnd(command, "from"), to = DragEnd(command, "to");
  double seconds = kDefaultDragSeconds;
  if (command.contains("seconds")) {
    seconds = RequireNumber(command, "seconds");
    if (!(seconds >= 0 && seconds <= kMaxDragSeconds))
      throw CommandError("\"seconds\" of a drag must be from 0 to " + Json(kMaxDragSeconds).dump() + ", got " +
                         Json(seconds).dump());
  }
  bool down = false, lifted = false;
  Vector2 at = from;
  const long frames = session.RunFramesAcross(seconds, [&](double share) {
    if (!down) {
      Input::PointerDown(Input::kDriverPointer, from);
      down = true;
      return;
    }
    at = share >= 1 ? to : from + (to - from) * static_cast<float>(share);
    Input::PointerMove(Input::kDriverPointer, at);
    if (share >= 1) {
      Input::PointerUp(Input::kDriverPointer, to);
      lifted = true;
    }
  });
  // The game quit on the way: the finger still leaves the screen.
  if (down && !lifted) Input::PointerUp(Input::kDriverPointer, at);
  return Json{{"from", {from.x, from.y}}, {"to", {to.x, to.y}}, {"frames", frames}};
}

float AxisValue(const Json& command, const std::string& name) {
  const double value = RequireNumber(command, name);
  if (!(value >= -1.0 && value <= 1.0)) throw CommandError("\"" + name + "\" must be from -1 to 1, got " + Json(value).dump());
  return static_cast<float>(value);
}

Json Axis(const Json& command, Session& session) {
  const float h = AxisValue(command, "h"), v = AxisValue(command, "v");
  // Letting go of the stick hands the axes back to the keys and the on-screen joystick.
  if (h == 0 && v == 0) Input::ClearAxisOverride();
  else Input::SetAxisOverride(h, v);
  session.RunInputFrame();
  // What the game reads now: 0 while the joystick is covered.
  return Json{{"horizontal", Input::GetAxis("Horizontal")}, {"vertical", Input::GetAxis("Vertical")}};
}

const CommandRegistration kButtons("buttons", Buttons);
const CommandRegistration kPress("press", Press);
const CommandRegistration kTap("tap", Tap);
const CommandRegistration kDrag("drag", Drag);
const CommandRegistration kAxis("axis", Axis);

}  // namespace
}  // namespace bf::driver
