/*
 * Reads a material from JSON in three forms: a colour string starting with #, the name of a
 * material asset, or an object with fields. Problems, a failed asset load among them, are reported
 * through the LoadContext, and the target is assigned only after a reading without new errors, so
 * a failed one leaves it as it was. Texture names are checked at load time, for inline objects by
 * Read and for assets by the registered check.
 */
#include "platform/render/material.h"

#include <nlohmann/json.hpp>

#include "platform/assets/asset_database.h"

namespace bf {

bool IsBuiltinTextureName(const std::string& name) {
  return name == "white" || name == "checker" || name == "grid" || name == "noise";
}

namespace {

// An empty or built-in name needs no file. Without an assets folder only the form of the name is
// checked, since there is nowhere to look for the file.
void CheckTexture(const Material& m, LoadContext& ctx, const std::string& path) {
  if (m.texture.empty() || IsBuiltinTextureName(m.texture)) return;
  const std::string file = "textures/" + m.texture + ".png";
  if (!AssetDatabase::IsSafeName(m.texture)) {
    ctx.Error(path + "/texture", "\"" + m.texture + "\" is not a name inside the assets folder");
  } else if (ctx.assets && !ctx.assets->Exists(file)) {
    ctx.Error(path + "/texture", "no texture \"" + m.texture + "\" (neither built in nor " + file + ")");
  }
}

}  // namespace

void JsonCodec<Material>::Read(Material& out, const json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_string() && !j.get<std::string>().empty() && j.get<std::string>().front() == '#') {
    Material m;
    // ctx may already hold errors from elsewhere, so success is judged by whether the count grew:
    // 3 before and 3 after means the colour was read.
    const size_t before = ctx.errors.size();
    JsonCodec<Color>::Read(m.color, j, ctx, path);
    if (ctx.errors.size() == before) out = m;
    return;
  }
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    if (!ctx.assets) {
      ctx.Error(path, "no assets folder to load the material \"" + name + "\" from");
      return;
    }
    try {
      auto asset = std::dynamic_pointer_cast<MaterialAsset>(ctx.assets->LoadAsset(name));
      if (!asset) {
        ctx.Error(path, "the asset \"" + name + "\" is not a Material");
        return;
      }
      // Copies just the Material part, so changing out later does not alter the shared asset.
      out = static_cast<const Material&>(*asset);
    } catch (const AssetError& e) {
      ctx.Error(path, "cannot load the material \"" + name + "\": " + e.what());
    }
    return;
  }
  if (!j.is_object()) {
    ctx.Error(path, "expected a material (an object, a \"#rrggbb\" colour or a material name), got " + JsonTypeName(j));
    return;
  }
  Material m;
  const size_t before = ctx.errors.size();
  RecordCodec<Material>::Read(m, j, ctx, path);
  CheckTexture(m, ctx, path);
  if (ctx.errors.size() == before) out = m;
}

}  // namespace bf

BF_RECORD_NAMED(bf::Material, Material, "Material") {
  t.field("color", &bf::Material::color)
      .field("texture", &bf::Material::texture)
      .field("tiling", &bf::Material::tiling)
      .field("transparent", &bf::Material::transparent)
      .field("unlit", &bf::Material::unlit);
}

BF_ASSET_NAMED(bf::MaterialAsset, MaterialAsset, "Material") {
  t.field("color", &bf::Material::color)
      .field("texture", &bf::Material::texture)
      .field("tiling", &bf::Material::tiling)
      .field("transparent", &bf::Material::transparent)
      .field("unlit", &bf::Material::unlit)
      .check([](const bf::MaterialAsset& m, bf::LoadContext& ctx, const std::string& path) {
        bf::CheckTexture(m, ctx, path);
      });
}
