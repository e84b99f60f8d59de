// The driver's fingers: the buttons a finger could press now, pressing one, a tap anywhere on
// the screen (the interface first, then the collider under it) and the joystick's axes.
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

Json Press(const Json& command, Session&) {
  const std::string action = RequireString(command, "action");
  int index = 0;
  if (command.contains("index")) index = RequireInt32(command["index"], "\"index\"");
  if (index < 0) throw CommandError("\"index\" must be 0 or more, got " + std::to_string(index));
  const std::string problem = ui::PressButton(action, index);
  if (!problem.empty()) throw CommandError(problem);
  return Json::object();
}

Vector2 ScreenPoint(const Json& value) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    throw CommandError("\"screen\" must be [x, y] in pixels from the lower-left corner, got " + value.dump());
  const double x = value[0].get<double>(), y = value[1].get<double>();
  const int w = Screen::width(), h = Screen::height();
  if (!(x >= 0 && x < w && y >= 0 && y < h))
    throw CommandError("the point " + value.dump() + " is outside the " + std::to_string(w) + "x" + std::to_string(h) +
                       " screen");
  return Vector2(static_cast<float>(x), static_cast<float>(y));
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
  if (chosen.empty()) {
    std::string known = "\"screen\"";
    for (const auto& name : TapTargetNames()) known += ", \"" + name + "\"";
    throw CommandError("a tap needs a target: " + known);
  }
  if (chosen == "screen") return ScreenPoint(command["screen"]);
  const Vector2 p = (*FindTapTarget(chosen))(command[chosen]);
  if (!(p.x >= 0 && p.x < Screen::width() && p.y >= 0 && p.y < Screen::height()))
    throw CommandError("the " + chosen + " " + command[chosen].dump() + " is not on the screen");
  return p;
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

Json Tap(const Json& command, Session&) {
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
  return reply;
}

float AxisValue(const Json& command, const std::string& name) {
  const double value = RequireNumber(command, name);
  if (!(value >= -1.0 && value <= 1.0)) throw CommandError("\"" + name + "\" must be from -1 to 1, got " + Json(value).dump());
  return static_cast<float>(value);
}

Json Axis(const Json& command, Session&) {
  const float h = AxisValue(command, "h"), v = AxisValue(command, "v");
  // Letting go of the stick hands the axes back to the keys and the on-screen joystick.
  if (h == 0 && v == 0) Input::ClearAxisOverride();
  else Input::SetAxisOverride(h, v);
  // What the game reads now: 0 while the joystick is covered.
  return Json{{"horizontal", Input::GetAxis("Horizontal")}, {"vertical", Input::GetAxis("Vertical")}};
}

const CommandRegistration kButtons("buttons", Buttons);
const CommandRegistration kPress("press", Press);
const CommandRegistration kTap("tap", Tap);
const CommandRegistration kAxis("axis", Axis);

}  // namespace
}  // namespace bf::driver
