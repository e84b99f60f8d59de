/*
 * Draws the built-in shapes and icons by computing, for each pixel, a signed distance to the
 * outline and turning it into the alpha of a white texture. build picks the distance function for
 * a name, makeShape rasterises it and GeneratedShape keeps the result. The functions combine by
 * arithmetic: min joins two shapes, max intersects them, and subtracting a number grows a shape by
 * that many pixels and rounds its corners.
 */
#include "platform/ui/sprite_shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace bf {
namespace {

// Coverage of one pixel by a shape given as a signed distance (negative inside), antialiased
// over one pixel.
float coverage(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.0f, 1.0f); }

std::shared_ptr<Sprite> makeShape(const std::string& name, int size, float border,
                                  const std::function<float(float x, float y)>& distance) {
  auto tex = std::make_shared<UiTexture>();
  tex->width = tex->height = size;
  // Every byte starts at 255 and the loop writes only alpha, so half-covered edge pixels stay pure
  // white and take a tint without a dark fringe.
  tex->rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The half pixel samples the centre. A centre exactly on the outline has distance 0, so
      // coverage 0.5 and alpha 128.
      const float a = coverage(distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      tex->rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
          static_cast<uint8_t>(std::lround(a * 255.0f));
    }
  tex->version = 1;
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->texture = tex;
  s->size = {static_cast<float>(size), static_cast<float>(size)};
  s->border = {border, border, border, border};
  return s;
}

// Distance to a rounded square of side `size` with corner radius r.
float roundedBox(float x, float y, float size, float r) {
  // Folds the point into one quadrant and measures to a box shrunk by r, then takes r off. With
  // size 64 and r 16, the middle of the left edge (0, 32) gives qx 16, qy -16, so 16 + 0 - 16 = 0,
  // on the outline; the centre gives -32.
  const float half = size * 0.5f;
  const float qx = std::fabs(x - half) - (half - r);
  const float qy = std::fabs(y - half) - (half - r);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Distance to the nearest point of the segment, never negative; callers subtract a radius to get a
// thick line with round ends. If both ends coincide, t is 0 and the distance is to that point.
float segment(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  const float t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

float box(float x, float y, float cx, float cy, float hw, float hh) {
  const float qx = std::fabs(x - cx) - hw, qy = std::fabs(y - cy) - hh;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
}

// Signed distance to a closed polygon (negative inside), points in pixels.
float polygon(float x, float y, const std::vector<std::pair<float, float>>& pts) {
  float d = 1e9f;
  bool inside = false;
  // j trails i and starts at the last point, so the first edge closes the outline.
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const auto [xi, yi] = pts[i];
    const auto [xj, yj] = pts[j];
    d = std::min(d, segment(x, y, xi, yi, xj, yj));
    // Each edge crossed by a ray to the right flips inside. The first test rejects horizontal
    // edges, which keeps the division from being by zero.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside ? -d : d;
}

std::vector<std::pair<float, float>> starPoints(float c, float outer, float inner) {
  std::vector<std::pair<float, float>> pts;
  for (int i = 0; i < 10; ++i) {
    // With y down, an angle of minus a quarter turn points up: for c 32 and outer 30 the first tip
    // is (32, 2).
    const float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;  // from the top, every 36 degrees
    const float r = i % 2 ? inner : outer;
    pts.emplace_back(c + r * std::cos(a), c + r * std::sin(a));
  }
  return pts;
}

// Icons on a 64-pixel square, y down (row 0 is the top), white on transparent so a colour tints them.
std::shared_ptr<const Sprite> icon(const std::string& name) {
  using Fn = std::function<float(float, float)>;
  static const std::map<std::string, Fn> icons = {
      {"icon/coin", [](float x, float y) {
         const float r = std::hypot(x - 32, y - 32);
         // The max cuts the groove out of the disc: at r = 23 it is max(-7, 2) = 2, outside, so
         // the band from 21 to 25 is see-through.
         return std::max(r - 30, -(std::fabs(r - 23) - 2.0f));  // a disc with a groove near its rim
       }},
      {"icon/lock", [](float x, float y) {
         const float body = box(x, y, 32, 42, 20, 16) - 3;
         // Above y 30 this is a ring of radius 12 and thickness 8; below, the + 100 pushes it out
         // of reach. The cut is hidden, as the body spans y 23 to 61.
         const float shackle = y < 30 ? std::fabs(std::hypot(x - 32, y - 24) - 12) - 4 : box(x, y, 32, 30, 16, 4) + 100;
         return std::min(body, shackle);
       }},
      {"icon/pause", [](float x, float y) { return std::min(box(x, y, 21, 32, 7, 24), box(x, y, 43, 32, 7, 24)) - 2; }},
      {"icon/play", [](float x, float y) { return polygon(x, y, {{16, 6}, {56, 32}, {16, 58}}) - 2; }},
      {"icon/close",
       [](float x, float y) { return std::min(segment(x, y, 12, 12, 52, 52), segment(x, y, 52, 12, 12, 52)) - 6; }},
      {"icon/check",
       [](float x, float y) { return std::min(segment(x, y, 10, 34, 26, 50), segment(x, y, 26, 50, 54, 16)) - 6; }},
      {"icon/star", [](float x, float y) { return polygon(x, y, starPoints(32, 30, 12)); }},
  };
  auto it = icons.find(name);
  if (it == icons.end()) return nullptr;
  return makeShape(name, 64, 0, it->second);
}

std::shared_ptr<const Sprite> build(const std::string& name) {
  if (name.rfind("icon/", 0) == 0) return icon(name);
  if (name == "shape/square") return makeShape(name, 8, 0, [](float, float) { return -1.0f; });
  // The border of 20 exceeds the radius of 16, so the curves lie wholly in the corner slices.
  if (name == "shape/rounded")
    return makeShape(name, 64, 20, [](float x, float y) { return roundedBox(x, y, 64, 16); });
  // Radius 63 in a half-width of 64 leaves a pixel for the soft edge. The borders meet in the
  // middle, so each corner slice is a quarter circle.
  if (name == "shape/circle")
    return makeShape(name, 128, 64, [](float x, float y) { return std::hypot(x - 64, y - 64) - 63; });
  if (name == "shape/ring")
    return makeShape(name, 128, 0, [](float x, float y) { return std::fabs(std::hypot(x - 64, y - 64) - 56) - 7; });
  return nullptr;
}

}  // namespace

std::shared_ptr<const Sprite> GeneratedShape(const std::string& name) {
  static std::map<std::string, std::shared_ptr<const Sprite>> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  auto s = build(name);
  if (s) made[name] = s;
  return s;
}

}  // namespace bf
