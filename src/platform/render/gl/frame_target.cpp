/*
 * Owns an offscreen picture in two framebuffers: a multisampled one with depth that is drawn into,
 * and a plain colour one that receives the resolved result. The order is Ensure, BindForDrawing,
 * the drawing itself, Resolve, and then Read or PresentToWindow, which both take the resolved
 * copy. All of it needs the GL context current, and the methods that bind a framebuffer, apart
 * from BindForDrawing, leave the window's bound.
 */
#include "platform/render/gl/frame_target.h"

#include <algorithm>
#include <cstring>

namespace bf::gl {

// Deletes GL objects, so a target that holds buffers must be destroyed while its context is still
// current.
FrameTarget::~FrameTarget() { Release(); }

void FrameTarget::Release() {
  if (drawFramebuffer_) glDeleteFramebuffers(1, &drawFramebuffer_);
  if (resolveFramebuffer_) glDeleteFramebuffers(1, &resolveFramebuffer_);
  GLuint buffers[] = {drawColor_, drawDepth_, resolveColor_};
  for (GLuint b : buffers)
    if (b) glDeleteRenderbuffers(1, &b);
  // Zeroed names make a second Release harmless and make the next Ensure build afresh.
  drawFramebuffer_ = drawColor_ = drawDepth_ = resolveFramebuffer_ = resolveColor_ = 0;
  width_ = height_ = 0;
}

bool FrameTarget::Ensure(int width, int height, int samples) {
  if (width == width_ && height == height_ && samples == samples_ && drawFramebuffer_) return true;
  Release();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asking GL for more samples than its limit is an error; with a limit of 4, a request for 8
  // becomes 4.
  samples = std::clamp(samples, 0, static_cast<int>(maxSamples));

  glGenRenderbuffers(1, &drawColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &drawDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &drawFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  // The resolve side has no depth buffer because only colour is copied to it. Its format matches
  // the drawing buffer's, as a multisample resolve may require.
  glGenRenderbuffers(1, &resolveColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &resolveFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
  complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Frees whatever was created, so after a failure Read returns false instead of reading a
  // half-built target.
  if (!complete) {
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = samples;
  return true;
}

void FrameTarget::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glViewport(0, 0, width_, height_);
}

void FrameTarget::Resolve() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
  // Source and destination rectangles are the same size, since a multisampled source cannot be
  // scaled while it is resolved.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool FrameTarget::Read(RgbaImage& out) const {
  if (!resolveFramebuffer_) return false;
  RgbaImage bottomUp;
  bottomUp.width = width_;
  bottomUp.height = height_;
  bottomUp.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL counts rows from the bottom; images are stored top row first.
  out.width = width_;
  out.height = height_;
  out.rgba.resize(bottomUp.rgba.size());
  const size_t row = static_cast<size_t>(width_) * 4;
  // Flips the picture: with a height of 4, output row 0 comes from GL row 3.
  for (int y = 0; y < height_; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * row], &bottomUp.rgba[static_cast<size_t>(height_ - 1 - y) * row], row);
  return true;
}

void FrameTarget::PresentToWindow(int windowWidth, int windowHeight) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The source has one sample per pixel, so this copy may stretch to a window of another size,
  // smoothed by linear filtering.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace bf::gl
