#pragma once
// The OpenGL ES 3 context of an SDL window.
#include <memory>
#include <string>

#include "platform/render/gl_context.h"

struct SDL_Window;

namespace bf {

class SdlGlContext : public GlContext {
 public:
  // nullptr, with the reason, when the window cannot have an OpenGL ES 3 context.
  static std::unique_ptr<SdlGlContext> Create(SDL_Window* window, bool vsync, std::string* error);
  ~SdlGlContext() override;

  bool MakeCurrent() override;
  void SwapBuffers() override;
  bool offscreen() const override { return false; }
  std::string description() const override { return description_; }

 private:
  SdlGlContext() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string description_;
};

}  // namespace bf
