#pragma once
// An OpenGL ES 3 context that the renderer draws with: a window's context, or an off-screen one
// for headless runs. The renderer shares ownership so the context outlives its GL objects.
#include <string>

namespace bf {

class GlContext {
 public:
  virtual ~GlContext() = default;
  virtual bool MakeCurrent() = 0;
  // Shows the finished frame (windows); off-screen contexts have nothing to show.
  virtual void SwapBuffers() {}
  // True when frames are drawn into a framebuffer object of the renderer's own (no window).
  virtual bool offscreen() const = 0;
  // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe)", for logs.
  virtual std::string description() const = 0;
};

}  // namespace bf
