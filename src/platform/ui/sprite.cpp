/*
 * Turns a picture's name into a shared Sprite, trying pictures registered in code first, then the
 * generated shapes and icons, then a PNG decoded from the assets folder. Find does the search and
 * puts the reason for a failure in whyNot; Ref logs that reason and the JSON codec reports it as a
 * load error. Sprites are handed out as shared pointers, so one stays alive for its users after it
 * is replaced or unregistered.
 */
#include "platform/ui/sprite.h"

#include <map>

#include "platform/assets/asset_database.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/sprite_shapes.h"

// stb_image's functions stay private to this file, so no other part of the program can clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop
// The batched build compiles the next files in this unit: they must not see these.
#undef STB_IMAGE_STATIC
#undef STB_IMAGE_IMPLEMENTATION
#undef STBI_ONLY_PNG
#undef STBI_NO_STDIO

#include <nlohmann/json.hpp>

namespace bf {
namespace {

// Built on the first call, so a static initialiser in another file can already register a picture.
std::map<std::string, std::shared_ptr<const Sprite>>& registered() {
  static std::map<std::string, std::shared_ptr<const Sprite>> sprites;
  return sprites;
}
// Pictures read from files, by their full path.
std::map<std::string, std::shared_ptr<const Sprite>>& loadedFiles() {
  static std::map<std::string, std::shared_ptr<const Sprite>> sprites;
  return sprites;
}

std::shared_ptr<const Sprite> loadPng(const std::string& name, const AssetFiles& files, std::string* whyNot) {
  const std::string file = "sprites/" + name + ".png";
  if (!files.Exists(file)) {
    if (whyNot) *whyNot = "no sprite named \"" + name + "\" (" + file + " is missing)";
    return nullptr;
  }
  std::string bytes;
  try {
    bytes = files.Read(file);
  } catch (const AssetError& e) {
    if (whyNot) *whyNot = e.what();
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, and the copy below relies on it: a 2 × 3
  // image gives 2 * 3 * 4 = 24 bytes.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
  if (!pixels) {
    if (whyNot) *whyNot = "sprites/" + name + ".png is not a readable PNG image (" + stbi_failure_reason() + ")";
    return nullptr;
  }
  auto tex = std::make_shared<UiTexture>();
  tex->width = w;
  tex->height = h;
  tex->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  tex->version = 1;
  stbi_image_free(pixels);
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->texture = tex;
  s->size = {static_cast<float>(w), static_cast<float>(h)};
  return s;
}

}  // namespace

std::shared_ptr<const Sprite> SpriteLibrary::Find(const std::string& name, const AssetDatabase* assets, std::string* whyNot) {
  if (auto it = registered().find(name); it != registered().end()) return it->second;
  if (auto shape = GeneratedShape(name)) return shape;
  // rfind from position 0 tests only the start of the name. An unknown shape/ or icon/ name stops
  // here and never falls through to the files.
  if (name.rfind("shape/", 0) == 0) {
    if (whyNot) *whyNot = "no generated shape \"" + name + "\" (shape/square, shape/rounded, shape/circle, shape/ring)";
    return nullptr;
  }
  if (name.rfind("icon/", 0) == 0) {
    if (whyNot)
      *whyNot = "no built-in icon \"" + name + "\" (icon/coin, icon/lock, icon/pause, icon/play, icon/close, icon/check, icon/star)";
    return nullptr;
  }
  if (!AssetDatabase::IsSafeName(name)) {
    if (whyNot) *whyNot = "\"" + name + "\" is not a sprite name inside the assets folder";
    return nullptr;
  }
  if (!assets) {
    if (whyNot) *whyNot = "no assets folder to load the sprite \"" + name + "\" from";
    return nullptr;
  }
  // The root is part of the key, so the same name under two asset folders gives two entries.
  const std::string key = (assets->root() / "sprites" / (name + ".png")).string();
  if (auto it = loadedFiles().find(key); it != loadedFiles().end()) return it->second;
  auto s = loadPng(name, assets->files(), whyNot);
  // Failures are not kept: a missing file is looked for again on the next call, while a loaded one
  // is not read again.
  if (s) loadedFiles()[key] = s;
  return s;
}

void SpriteLibrary::Register(std::shared_ptr<const Sprite> sprite) {
  if (!sprite) return;
  // std::move is only a cast; the pointer is taken inside the assignment, after sprite->name has
  // served as the key.
  registered()[sprite->name] = std::move(sprite);
}

void SpriteLibrary::Unregister(const std::string& name) { registered().erase(name); }

SpriteRef SpriteLibrary::Ref(const std::string& name) {
  SpriteRef r;
  r.name = name;
  std::string why;
  r.sprite = Find(name, AssetDatabase::Find(), &why);
  if (!r.sprite) Debug::Log("Sprite: " + why);
  return r;
}

void JsonCodec<SpriteRef>::Read(SpriteRef& out, const json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    out = {};
    return;
  }
  if (!j.is_string()) {
    ctx.Error(path, "expected a sprite name, got " + JsonTypeName(j));
    return;
  }
  // The name is kept even when the lookup fails, leaving a reference that tests false but still
  // tells what was asked for.
  out.name = j.get<std::string>();
  std::string why;
  out.sprite = SpriteLibrary::Find(out.name, ctx.assets, &why);
  if (!out.sprite) ctx.Error(path, why);
}

}  // namespace bf
