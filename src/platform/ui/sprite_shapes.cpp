#include "platform/ui/sprite_shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace bf {
namespace {

// Coverage of one pixel by a shape given as a signed distance (negative inside), antialiased
// over one pixel.
float coverage(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.0f, 1.0f); }

std::shared_ptr<Sprite> makeShape(const std::string& name, int size, float border,
                                  const std::function<float(float x, float y)>& distance) {
  auto tex = std::make_shared<UiTexture>();
  tex->width = tex->height = size;
  tex->rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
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
  const float half = size * 0.5f;
  const float qx = std::fabs(x - half) - (half - r);
  const float qy = std::fabs(y - half) - (half - r);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

std::shared_ptr<const Sprite> build(const std::string& name) {
  if (name == "shape/square") return makeShape(name, 8, 0, [](float, float) { return -1.0f; });
  if (name == "shape/rounded")
    return makeShape(name, 64, 20, [](float x, float y) { return roundedBox(x, y, 64, 16); });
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
