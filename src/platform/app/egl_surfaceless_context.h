#pragma once
// A headless OpenGL ES 3 context on Mesa's surfaceless EGL platform: no display, no window, no
// surface; frames are drawn into framebuffer objects.
#include <memory>
#include <string>

#include "platform/render/gl_context.h"

namespace bf {

class EglSurfacelessContext : public GlContext {
 public:
  // nullptr, with the reason in *error, when no such context can be made on this machine.
  static std::unique_ptr<EglSurfacelessContext> Create(std::string* error);
  ~EglSurfacelessContext() override;

  bool MakeCurrent() override;
  bool offscreen() const override { return true; }
  std::string description() const override { return description_; }

 private:
  EglSurfacelessContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  std::string description_;
};

}  // namespace bf
