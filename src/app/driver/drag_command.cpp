// The driver's swipe: a finger pressed at one point, moved in a straight line to another over a
// time, a frame at a time as a real finger's moves arrive, and lifted there. It scrolls a list,
// pulls a slider or drags the joystick.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/driver/session.h"
#include "app/launch.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_system.h"

namespace bf::driver {
namespace {

constexpr double kLongestDrag = 10.0;  // seconds

Vector2 PointOf(const Json& command, const std::string& name) {
  const Json& value = RequireArgument(command, name);
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    throw CommandError("\"" + name + "\" must be [x, y] in pixels from the lower-left corner, got " + value.dump());
  const double x = value[0].get<double>(), y = value[1].get<double>();
  const int w = Screen::width(), h = Screen::height();
  if (!(x >= 0 && x < w && y >= 0 && y < h))
    throw CommandError("\"" + name + "\" " + value.dump() + " is outside the " + std::to_string(w) + "x" +
                       std::to_string(h) + " screen");
  return Vector2(static_cast<float>(x), static_cast<float>(y));
}

std::string PathOf(const GameObject& object) {
  std::string path = object.name;
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
  return path;
}

Json Drag(const Json& command, Session& session) {
  const Vector2 from = PointOf(command, "from"), to = PointOf(command, "to");
  double seconds = 0.5;
  if (command.contains("seconds")) seconds = RequireNumber(command, "seconds");
  if (!(seconds >= 0 && seconds <= kLongestDrag))
    throw CommandError("\"seconds\" must be from 0 to " + Json(kLongestDrag).dump() + ", got " + Json(seconds).dump());

  // What the finger takes hold of: the element that answers a drag where it lands, if any.
  Json reply{{"from", {from.x, from.y}}, {"to", {to.x, to.y}}, {"ui", nullptr}};
  const auto under = EventSystem::RaycastAll(from);
  if (!under.empty())
    if (Component* c = FindUiHandler<IDragHandler>(under.front())) reply["ui"] = PathOf(c->gameObject());

  const int steps = std::max(1, static_cast<int>(std::lround(seconds / app::GameRun::kFrameSeconds)));
  Input::PointerDown(Input::kDriverPointer, from);
  session.Wait(app::GameRun::kFrameSeconds);
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    Input::PointerMove(Input::kDriverPointer, from + (to - from) * t);
    session.Wait(app::GameRun::kFrameSeconds);
  }
  Input::PointerUp(Input::kDriverPointer, to);
  session.Wait(app::GameRun::kFrameSeconds);
  return reply;
}

const CommandRegistration kDrag("drag", Drag);

}  // namespace
}  // namespace bf::driver
