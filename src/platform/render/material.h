#pragma once
// How a surface looks: a colour, an optional texture by name, and whether it is see-through or
// ignores the light. A field of type Material is written in a data file as
//   {"color": "#4a8c3f", "texture": "grid", "tiling": [20, 20], "transparent": false, "unlit": false}
// or as a colour alone ("#c0392b"), or as the name of a material asset
// ("Materials/Grass" = resources/Materials/Grass.json with "type": "Material").
#include <string>

#include "platform/assets/registry.h"
#include "platform/core/math.h"
#include "platform/core/shared_name.h"

namespace bf {

struct Material {
  Color color{1, 1, 1, 1};
  // A built-in texture ("white", "checker", "grid", "noise") or textures/<name>.png in the assets
  // folder; empty for none.
  SharedName texture;  // a name many materials share, kept once
  Vector2 tiling{1, 1};       // texture repeats across the mesh's texture coordinates
  // Alpha-blended after the opaque scene (color.a, texture alpha); a colour with alpha below 1
  // is blended as well, so a half-faded unit never shows as a solid one.
  bool transparent = false;
  bool unlit = false;         // shown in its own colour: no light, no shadow
  bool operator==(const Material&) const = default;
};

// A material kept as a data asset so many templates can share it.
struct MaterialAsset : DataAsset, Material {};

// The built-in texture names, which need no file.
bool IsBuiltinTextureName(const std::string& name);

template <>
struct JsonCodec<Material> {
  static void Read(Material& out, const json& j, LoadContext& ctx, const std::string& path);
};

}  // namespace bf
