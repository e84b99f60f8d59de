#pragma once
// Player input: fingers, the mouse (pointer 0, a finger that can also hover) and keys, fed by
// the app's SDL events (HandleSdlEvent) or by the automation driver through the same entry
// points. Every pointer goes to the interface first (the top-most element under it takes it);
// a press that no interface element takes goes to the world (taps on colliders), and that
// finger stays on the world until it lifts: its moves and its lift go there too.
//
// Axes "Horizontal" and "Vertical", each −1..1: the driver's override while one is set (and the
// on-screen joystick could be reached by a finger), else the on-screen Joystick being dragged,
// else the keys A/D and W/S or the arrow keys.
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/input/key_code.h"

namespace bf {

class Joystick;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static constexpr int kMousePointer = 0;
  static constexpr int kDriverPointer = 1000;

  // Entry points (screen pixels, lower-left origin).
  static void PointerDown(int id, const Vector2& p);
  static void PointerMove(int id, const Vector2& p);
  static void PointerUp(int id, const Vector2& p);
  // The mouse wheel, in notches (y > 0 away from the user), at the pointer's position.
  static void Scroll(const Vector2& delta);
  // Down and up at one point, as one quick finger.
  static void Tap(const Vector2& p);
  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
  // Lifts every finger without a tap and releases every key (the app lost the focus or went
  // to the background, so their releases will never arrive).
  static void ReleaseEverything();

  // Held now; pressed or released since the last frame ended.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static float GetAxis(std::string_view axisName);
  // "Back": the phone's back key or, on a desktop, Escape, pressed since the last frame ended.
  // Screens answer it by closing what is open or by offering the way out.
  static bool GetBackDown();
  // The driver's joystick: held until changed or cleared.
  static void SetAxisOverride(float horizontal, float vertical);
  static void ClearAxisOverride();

  // Wheel notches since the last frame ended that no interface element took (a list scrolls
  // itself; what is left can zoom the world).
  static Vector2 scrollDelta();
  // Where the last pointer event happened (the mouse's position on a desktop).
  static Vector2 pointerPosition();
  static bool anyPointerDown();
  static int touchCount();
  static std::vector<Touch> touches();

  // What the world does with a finger whose press no interface element took: `press` with the
  // pointer and its screen point; then, until it lifts, `move` with each new point (empty while
  // the interface covers it) and `lift` once. Any of them may be empty.
  struct WorldFinger {
    std::function<void(int id, Vector2 point)> press;
    std::function<void(int id, std::optional<Vector2> point)> move;
    std::function<void(int id)> lift;
  };
  static void SetWorldFinger(WorldFinger world);
  // A world that only takes presses: called with the screen point of each.
  static void SetWorldPicker(std::function<void(Vector2)> picker);
};

// The engine's input state; Input's functions use the current engine's.
class InputSystem : public EngineSystem {
 public:
  int order() const override { return SystemOrder::Input; }
  static InputSystem& Get();

  void AddJoystick(Joystick* j);
  void RemoveJoystick(Joystick* j);

  void EndFrame() override;

 private:
  friend class Input;
  float axis(int index);  // 0 horizontal, 1 vertical
  bool overrideReachable();

  std::vector<bool> held_ = std::vector<bool>(static_cast<size_t>(KeyCode::Count), false);
  std::vector<bool> down_ = held_, up_ = held_;
  std::vector<Touch> touches_;
  Vector2 pointer_{0, 0};
  Vector2 scroll_{0, 0};
  Input::WorldFinger world_;
  std::set<int> onWorld_;  // pointers whose press went to the world, until they lift
  void liftFromWorld(int id);
  bool overridden_ = false;
  Vector2 override_{0, 0};
  long reachableFrame_ = -1;
  bool reachable_ = true;
  std::vector<Handle<Joystick>> joysticks_;
};

}  // namespace bf
