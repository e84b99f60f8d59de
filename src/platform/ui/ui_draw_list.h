#pragma once
// What the interface hands the renderer each frame: textured, coloured quads in screen pixels,
// in drawing order (sibling order, canvases by sort order). Textures are CPU-side RGBA images
// (font atlases, sprites, unit portraits); `version` changes whenever the pixels change.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace bf {

// Every texture gets its own id, so the renderer can keep one GPU texture per id and upload
// again only when the version moves on.
inline uint64_t NextUiTextureId() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}

struct UiTexture {
  uint64_t id = NextUiTextureId();
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, top row first
  uint64_t version = 0;
  // Set when the texture is a render target of the renderer (a unit portrait) instead of pixels.
  int renderTargetId = -1;
};

struct UiQuad {
  Rect rect;                   // screen pixels, lower-left origin
  Vector4 uv{0, 0, 1, 1};      // u0, v0, u1, v1 into the texture (v0 at the top row)
  Color color;                 // multiplies the texture
  std::shared_ptr<const UiTexture> texture;  // null: plain colour
  Rect clip{0, 0, 0, 0};       // scissor rectangle; zero size means none
};

struct UiDrawList {
  std::vector<UiQuad> quads;
  void clear() { quads.clear(); }
  // The current engine's list as of its last frame; empty when it has no interface.
  static const UiDrawList& Current();
};

}  // namespace bf
