/*
 * Turns pointer, wheel and key calls into state that the game polls. A pointer event first updates
 * the touch list, then goes to the interface, and reaches the world's callbacks only for a finger
 * whose press the interface left alone. The state lives in the current engine's InputSystem, which
 * Input's static functions look up on each call. Presses, releases, wheel notches and finger
 * movement gather until EndFrame clears them, so a frame's readers must run before it; axes are
 * worked out when asked for.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/core/log.h"
#include "platform/input/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace bf {
namespace {

// Out-of-range keys share slot 0 with KeyCode::None. KeyDown and KeyUp refuse to write that slot,
// so it stays false.
size_t keyIndex(KeyCode key) {
  const auto i = static_cast<size_t>(key);
  return i < static_cast<size_t>(KeyCode::Count) ? i : 0;
}

}  // namespace

InputSystem& InputSystem::Get() { return Engine::current().GetOrAddSystem<InputSystem>(); }

void InputSystem::AddJoystick(Joystick* j) {
  for (auto& h : joysticks_)
    if (h.get() == j) return;
  joysticks_.emplace_back(j);
}

void InputSystem::RemoveJoystick(Joystick* j) {
  // Handles that have gone empty are dropped on the same pass.
  joysticks_.erase(std::remove_if(joysticks_.begin(), joysticks_.end(),
                                  [&](const Handle<Joystick>& h) { return !h || h.get() == j; }),
                   joysticks_.end());
}

void InputSystem::EndFrame() {
  std::fill(down_.begin(), down_.end(), false);
  std::fill(up_.begin(), up_.end(), false);
  scroll_ = {0, 0};
  // Ended touches stay listed until here, so that a frame can still see the lift.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
}

// The driver's axes stand for a finger on the joystick, so they count only where a finger could
// reach it: no joystick in the scene, or one whose centre the interface hands to it (not covered,
// its canvas taking the pointer).
bool InputSystem::overrideReachable() {
  Engine& e = Engine::current();
  // Within a frame the first answer is reused, so both axes agree and the raycasts run once.
  if (e.inFrame() && reachableFrame_ == e.frameCount()) return reachable_;
  std::vector<Joystick*> live;
  for (auto& h : joysticks_)
    if (Joystick* j = h.get(); j && j->isActiveAndEnabled()) live.push_back(j);
  // Without a live joystick the override counts; with one but no UiSystem the answer stays false.
  bool reachable = live.empty();
  if (!reachable)
    if (UiSystem* ui = UiSystem::Find()) {
      ui->Refresh();  // the joystick's rectangle as it is now
      for (Joystick* j : live) {
        // Only the first hit at the centre counts, so an element in front of it with another drag
        // handler, or none, makes this joystick unreachable.
        const auto hits = ui->RaycastAll(RectTransform::Of(j->gameObject()).screenRect().center());
        if (!hits.empty() && FindUiHandler<IDragHandler>(hits.front()) == j) reachable = true;
      }
    }
  reachable_ = reachable;
  // Outside a frame the answer is stored under no frame, and the next call works it out again.
  reachableFrame_ = e.inFrame() ? e.frameCount() : -1;
  return reachable;
}

float InputSystem::axis(int index) {
  // An override that cannot be reached reads as 0; it does not fall through to the joystick or the
  // keys.
  if (overridden_) return overrideReachable() ? override_[index] : 0.0f;
  // The first held joystick decides even while it reads 0, so the keys count only when none is
  // held.
  for (auto& h : joysticks_)
    if (Joystick* j = h.get(); j && j->isActiveAndEnabled() && j->held()) return j->value()[index];
  auto held = [&](KeyCode k) { return held_[keyIndex(k)]; };
  const bool plus = index == 0 ? held(KeyCode::D) || held(KeyCode::RightArrow) : held(KeyCode::W) || held(KeyCode::UpArrow);
  const bool minus = index == 0 ? held(KeyCode::A) || held(KeyCode::LeftArrow) : held(KeyCode::S) || held(KeyCode::DownArrow);
  // Opposite keys cancel: D with A gives 1 - 1 = 0, while D with RightArrow is still 1.
  return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f);
}

void Input::PointerDown(int id, const Vector2& p) {
  InputSystem& in = InputSystem::Get();
  in.pointer_ = p;
  auto it = std::find_if(in.touches_.begin(), in.touches_.end(), [&](const Touch& t) { return t.fingerId == id; });
  // A repeated press of one id restarts its record, which keeps a single touch per finger.
  if (it == in.touches_.end()) in.touches_.push_back({id, p, {0, 0}, TouchPhase::Began});
  else *it = {id, p, {0, 0}, TouchPhase::Began};
  in.liftFromWorld(id);  // its lift was lost
  bool taken = false;
  if (UiSystem* ui = UiSystem::Find()) taken = ui->PointerDown(id, p);
  // Without a press callback the finger is not recorded, so move and lift are not called for it
  // either.
  if (taken || !in.world_.press) return;
  // Recorded before the callback runs, so a lift raised from inside press still finds the finger.
  in.onWorld_.insert(id);
  in.world_.press(id, p);
}

void Input::PointerMove(int id, const Vector2& p) {
  InputSystem& in = InputSystem::Get();
  in.pointer_ = p;
  for (Touch& t : in.touches_)
    if (t.fingerId == id && t.phase != TouchPhase::Ended) {
      // Moves within one frame add up: from x = 10 to 14 and then 20 gives 4 + 6 = 10.
      t.deltaPosition += p - t.position;
      t.position = p;
      // Began is kept until the frame ends, otherwise a finger that moves at once would hide its
      // press from pollers.
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    }
  UiSystem* ui = UiSystem::Find();
  if (ui) ui->PointerMove(id, p);
  if (in.onWorld_.count(id) && in.world_.move) {
    // The interface comes first for a moving finger as well: over it, the world sees nothing.
    const bool covered = ui && !ui->RaycastAll(p).empty();
    in.world_.move(id, covered ? std::nullopt : std::optional<Vector2>(p));
  }
}

void Input::PointerUp(int id, const Vector2& p) {
  InputSystem& in = InputSystem::Get();
  in.pointer_ = p;
  for (Touch& t : in.touches_)
    if (t.fingerId == id) {
      t.deltaPosition += p - t.position;
      t.position = p;
      t.phase = TouchPhase::Ended;
    }
  if (UiSystem* ui = UiSystem::Find()) ui->PointerUp(id, p, id == kMousePointer);
  in.liftFromWorld(id);
}

void Input::ReleaseEverything() {
  InputSystem& in = InputSystem::Get();
  UiSystem* ui = UiSystem::Find();
  for (Touch& t : in.touches_) {
    if (t.phase == TouchPhase::Ended) continue;
    // The touch stays in the list as Ended until EndFrame, as after an ordinary lift.
    t.phase = TouchPhase::Ended;
    if (ui) ui->CancelPointer(t.fingerId);
  }
  while (!in.onWorld_.empty()) in.liftFromWorld(*in.onWorld_.begin());
  // The mouse can hover without a touch in the list, so the loop above may not have reached it.
  if (ui) ui->CancelPointer(kMousePointer);
  // Going through KeyUp sets the release flags too, so GetKeyUp reports these keys.
  for (size_t i = 1; i < in.held_.size(); ++i)
    if (in.held_[i]) KeyUp(static_cast<KeyCode>(i));
}

void Input::Scroll(const Vector2& delta) {
  InputSystem& in = InputSystem::Get();
  UiSystem* ui = UiSystem::Find();
  // The wheel call carries no position, so the last pointer event's position picks the element.
  if (ui && ui->Scroll(in.pointer_, delta)) return;
  in.scroll_ += delta;
}

Vector2 Input::scrollDelta() { return InputSystem::Get().scroll_; }

void Input::Tap(const Vector2& p) {
  PointerDown(kDriverPointer, p);
  PointerUp(kDriverPointer, p);
}

void Input::KeyDown(KeyCode key) {
  InputSystem& in = InputSystem::Get();
  const size_t i = keyIndex(key);
  if (!i) return;
  // Only the change from up to down counts as a press. A key pressed and released within one frame
  // leaves both flags set and held_ false.
  if (!in.held_[i]) in.down_[i] = true;
  in.held_[i] = true;
}

void Input::KeyUp(KeyCode key) {
  InputSystem& in = InputSystem::Get();
  const size_t i = keyIndex(key);
  if (!i) return;
  if (in.held_[i]) in.up_[i] = true;
  in.held_[i] = false;
}

bool Input::GetKey(KeyCode key) { return InputSystem::Get().held_[keyIndex(key)] && keyIndex(key); }
bool Input::GetKeyDown(KeyCode key) { return InputSystem::Get().down_[keyIndex(key)] && keyIndex(key); }
bool Input::GetKeyUp(KeyCode key) { return InputSystem::Get().up_[keyIndex(key)] && keyIndex(key); }

bool Input::GetBackDown() { return GetKeyDown(KeyCode::Back) || GetKeyDown(KeyCode::Escape); }

float Input::GetAxis(std::string_view axisName) {
  if (axisName == "Horizontal") return InputSystem::Get().axis(0);
  if (axisName == "Vertical") return InputSystem::Get().axis(1);
  // Remembers the unknown names for the life of the process, so polling one every frame logs it
  // once.
  static std::set<std::string, std::less<>> reported;
  if (!reported.count(axisName)) {
    reported.emplace(axisName);
    Debug::Log("Input: no axis named \"" + std::string(axisName) + "\" (there are Horizontal and Vertical)");
  }
  return 0.0f;
}

void Input::SetAxisOverride(float horizontal, float vertical) {
  InputSystem& in = InputSystem::Get();
  in.overridden_ = true;
  // Clamping alone would let NaN through. 1.7 becomes 1, but NaN and infinity become 0.
  auto axisValue = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
  in.override_ = {axisValue(horizontal), axisValue(vertical)};
}

void Input::ClearAxisOverride() { InputSystem::Get().overridden_ = false; }

Vector2 Input::pointerPosition() { return InputSystem::Get().pointer_; }

bool Input::anyPointerDown() {
  for (const Touch& t : InputSystem::Get().touches_)
    if (t.phase != TouchPhase::Ended) return true;
  return false;
}

// Counts fingers that lifted this frame as well, unlike anyPointerDown.
int Input::touchCount() { return static_cast<int>(InputSystem::Get().touches_.size()); }
std::vector<Touch> Input::touches() { return InputSystem::Get().touches_; }

void InputSystem::liftFromWorld(int id) {
  // Erased before the callback, so each press gets at most one lift, and the loop in
  // ReleaseEverything ends even when no lift callback is set.
  if (!onWorld_.erase(id)) return;
  if (world_.lift) world_.lift(id);
}

// Fingers already on the world stay there, and their later moves and lift go to the new callbacks.
void Input::SetWorldFinger(WorldFinger world) { InputSystem::Get().world_ = std::move(world); }

void Input::SetWorldPicker(std::function<void(Vector2)> picker) {
  WorldFinger world;
  if (picker) world.press = [picker = std::move(picker)](int, Vector2 p) { picker(p); };
  SetWorldFinger(std::move(world));
}

}  // namespace bf
