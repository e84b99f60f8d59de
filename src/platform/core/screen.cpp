#include "platform/core/screen.h"

#include "platform/core/engine_context.h"

namespace bf {

int Screen::width() { return EngineContext::current().screenWidth; }
int Screen::height() { return EngineContext::current().screenHeight; }
void Screen::SetSize(int w, int h) {
  EngineContext& c = EngineContext::current();
  c.screenWidth = w > 0 ? w : 1;
  c.screenHeight = h > 0 ? h : 1;
}
float Screen::dpi() { return EngineContext::current().screenDpi; }
void Screen::SetDpi(float d) { EngineContext::current().screenDpi = d > 0 ? d : 160.0f; }

}  // namespace bf
