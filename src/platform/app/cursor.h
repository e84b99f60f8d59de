#pragma once
// The mouse pointer of a windowed run: shown or hidden, free or kept inside the window. A
// headless run remembers the settings and has nothing to show. The settings are the current
// engine's (see EngineContext).
namespace bf {

enum class CursorLockMode { None, Confined };

class Cursor {
 public:
  static bool visible();
  static void SetVisible(bool visible);
  static CursorLockMode lockState();
  // Confined keeps the pointer inside the focused window.
  static void SetLockState(CursorLockMode mode);
  // Hands the current engine's settings to the window again: an engine that ends gives the
  // pointer back as the engine around it left it.
  static void Reapply();
};

}  // namespace bf
