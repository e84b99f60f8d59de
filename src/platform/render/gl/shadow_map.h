#pragma once
// The sun's depth picture: what the light sees first, compared against each lit fragment.
#include <GLES3/gl3.h>

namespace bf::gl {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  bool Ensure(int resolution);
  void BindForDrawing() const;
  GLuint texture() const { return texture_; }
  int resolution() const { return resolution_; }

 private:
  void Release();
  int resolution_ = 0;
  GLuint framebuffer_ = 0, texture_ = 0;
};

}  // namespace bf::gl
