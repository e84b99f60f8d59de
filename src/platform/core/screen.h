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
};

}  // namespace bf
