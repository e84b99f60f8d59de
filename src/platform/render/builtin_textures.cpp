/*
 * Paints small square RGBA textures in code for a few fixed names, so they need no image file.
 * MakeBuiltinTexture matches the name, starts from an opaque white square and overwrites it with
 * greys; an unknown name returns false and leaves out as it was.
 */
#include <algorithm>
#include <cstdint>

#include "platform/render/image.h"

namespace bf {
namespace {

RgbaImage Filled(int size) {
  RgbaImage image;
  image.width = image.height = size;
  image.rgba.assign(static_cast<size_t>(size) * size * 4, 255);
  return image;
}

void Put(RgbaImage& image, int x, int y, uint8_t grey) {
  uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  p[0] = p[1] = p[2] = grey;
  p[3] = 255;
}

// A hash of the cell, for noise that is the same on every machine.
uint8_t CellValue(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<uint8_t>(h >> 24);
}

}  // namespace

bool MakeBuiltinTexture(const std::string& name, RgbaImage& out) {
  if (name == "white") {
    out = Filled(1);
    return true;
  }
  if (name == "checker") {
    out = Filled(64);
    // Cells are 32 pixels wide, two each way: pixel (40, 10) sums to 1 and is white, (40, 40) sums
    // to 2 and gets 222.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) Put(out, x, y, ((x / 32) + (y / 32)) % 2 ? 255 : 222);
    return true;
  }
  if (name == "grid") {
    out = Filled(64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) Put(out, x, y, (x < 2 || y < 2 || x > 61 || y > 61) ? 200 : 255);
    return true;
  }
  if (name == "noise") {
    // Soft blotches (a few cells blended) that break up large flat grounds.
    out = Filled(64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const int cx = x / 8, cy = y / 8;
        const float fx = static_cast<float>(x % 8) / 8.0f, fy = static_cast<float>(y % 8) / 8.0f;
        // The mask wraps the 8 by 8 lattice, so pixel 63 blends column 7 with column 0 and the
        // texture repeats without a seam.
        auto v = [](int i, int j) { return static_cast<float>(CellValue(i & 7, j & 7)); };
        const float top = v(cx, cy) * (1 - fx) + v(cx + 1, cy) * fx;
        const float bottom = v(cx, cy + 1) * (1 - fx) + v(cx + 1, cy + 1) * fx;
        const float n = (top * (1 - fy) + bottom * fy) / 255.0f;
        // n runs from 0 to 1, which keeps the grey between 225 and 255.
        Put(out, x, y, static_cast<uint8_t>(std::clamp(225.0f + 30.0f * n, 0.0f, 255.0f)));
      }
    return true;
  }
  return false;
}

}  // namespace bf
