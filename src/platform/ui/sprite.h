#pragma once
// Pictures for images, by name:
//   - "shape/square", "shape/rounded", "shape/circle", "shape/ring": shapes generated at run time
//     (the rounded panel and the circle are nine-sliced, so they stretch without blurring their
//     corners; the circle sliced wide gives a pill);
//   - "icon/coin", "icon/lock", "icon/pause", "icon/play", "icon/close", "icon/check",
//     "icon/star": white icons generated at run time, tinted by the image's colour;
//   - any other name: the PNG file sprites/<name>.png in the assets folder;
//   - pictures registered in code (a unit portrait that the renderer draws into a texture).
#include <memory>
#include <string>

#include "platform/assets/codec.h"
#include "platform/core/math.h"
#include "platform/ui/ui_draw_list.h"

namespace bf {

class AssetDatabase;

struct Sprite {
  std::string name;
  std::shared_ptr<const UiTexture> texture;
  Vector4 uv{0, 0, 1, 1};       // the sprite's part of the texture (v0 at the top row)
  Vector2 size{0, 0};           // pixels
  Vector4 border{0, 0, 0, 0};   // nine-slice borders in pixels: left, bottom, right, top
};

// A field that names a picture; empty when no picture is set.
struct SpriteRef {
  std::string name;
  std::shared_ptr<const Sprite> sprite;
  explicit operator bool() const { return sprite != nullptr; }
  const Sprite* operator->() const { return sprite.get(); }
  bool operator==(const SpriteRef&) const = default;
};

class SpriteLibrary {
 public:
  // The picture of that name, or nullptr with the reason in whyNot. assets may be null.
  static std::shared_ptr<const Sprite> Find(const std::string& name, const AssetDatabase* assets,
                                            std::string* whyNot = nullptr);
  // A picture made in code; it takes precedence over a file of the same name.
  static void Register(std::shared_ptr<const Sprite> sprite);
  static void Unregister(const std::string& name);
  // A reference for code: the picture found in the current engine's assets folder.
  static SpriteRef Ref(const std::string& name);
};

template <>
struct JsonCodec<SpriteRef> {
  static void Read(SpriteRef& out, const json& j, LoadContext& ctx, const std::string& path);
};

}  // namespace bf
