#include "platform/core/screen.h"

namespace bf {
namespace {
int screenWidth = 1920;
int screenHeight = 1080;
float screenDpi = 160.0f;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
void Screen::SetSize(int w, int h) {
  screenWidth = w > 0 ? w : 1;
  screenHeight = h > 0 ? h : 1;
}
float Screen::dpi() { return screenDpi; }
void Screen::SetDpi(float d) { screenDpi = d > 0 ? d : 160.0f; }

}  // namespace bf
