#pragma once
// An off-screen picture to draw into: a multisampled colour and depth buffer that is resolved
// into a plain colour buffer, which screenshots and portraits read and windows are shown from.
#include <GLES3/gl3.h>

#include "platform/render/image.h"

namespace bf::gl {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // (Re)creates the buffers when the size changes. False when the driver refuses them.
  bool Ensure(int width, int height, int samples);
  void BindForDrawing() const;
  // Makes the drawn picture readable.
  void Resolve() const;
  // The resolved picture, top row first.
  bool Read(RgbaImage& out) const;
  // Copies the resolved picture into the window's framebuffer.
  void PresentToWindow(int windowWidth, int windowHeight) const;

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Release();
  int width_ = 0, height_ = 0, samples_ = 0;
  GLuint drawFramebuffer_ = 0, drawColor_ = 0, drawDepth_ = 0;
  GLuint resolveFramebuffer_ = 0, resolveColor_ = 0;
};

}  // namespace bf::gl
