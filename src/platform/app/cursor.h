#pragma once
// The mouse pointer of a windowed run: shown or hidden, free or kept inside the window. A
// headless run remembers the settings and has nothing to show.
namespace bf {

enum class CursorLockMode { None, Confined };

class Cursor {
 public:
  static bool visible();
  static void SetVisible(bool visible);
  static CursorLockMode lockState();
  // Confined keeps the pointer inside the focused window.
  static void SetLockState(CursorLockMode mode);
};

}  // namespace bf
