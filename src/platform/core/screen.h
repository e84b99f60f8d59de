#pragma once
// The screen (a window's drawable area, or the virtual screen of a headless run) in pixels.
// Screen coordinates have their origin at the lower-left corner, y up.
namespace bf {

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
  // Dots per inch: 160 means one interface point is one pixel.
  static float dpi();
  static void SetDpi(float dpi);
  static bool portrait() { return height() > width(); }

  // The screen as it stands, for a caller that changes it for a while (each engine has its
  // own screen, see EngineContext).
  struct State {
    int width, height;
    float dpi;
  };
  static State Save() { return State{width(), height(), dpi()}; }
  static void Restore(const State& state) {
    SetSize(state.width, state.height);
    SetDpi(state.dpi);
  }
};

}  // namespace bf
