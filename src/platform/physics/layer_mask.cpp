/*
 * Translates between layer names, layer numbers and bit masks, and reads masks from JSON. The
 * lookups share one name list, the project's when an asset database exists and the built-in one
 * otherwise. Reading prefers the database of the load in progress, and writes its result only once
 * every name has been resolved.
 */
#include "platform/physics/layer_mask.h"

#include <vector>
#include <nlohmann/json.hpp>

#include "platform/assets/asset_database.h"

namespace bf {

namespace {
const std::vector<std::string>& LayerNames() {
  static const std::vector<std::string> builtIn{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  if (AssetDatabase* assets = Engine::exists() ? AssetDatabase::Find() : nullptr) return assets->project().layers;
  return builtIn;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  // An unnamed slot is stored as "", so without this test an empty name would match built-in slot
  // 3.
  if (name.empty()) return -1;
  const auto& names = LayerNames();
  for (size_t i = 0; i < names.size() && i < 32; ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  const auto& names = LayerNames();
  return layer >= 0 && layer < static_cast<int>(names.size()) ? names[static_cast<size_t>(layer)] : "";
}

// With the built-in names, "Default" and "Water" give 1 << 0 | 1 << 4 = 17. A repeated name
// changes nothing.
int LayerMask::GetMask(std::initializer_list<std::string> names) {
  int mask = 0;
  for (const std::string& n : names)
    if (const int layer = NameToLayer(n); layer >= 0) mask |= 1 << layer;
  return mask;
}

void JsonCodec<LayerMask>::Read(LayerMask& out, const json& j, LoadContext& ctx, const std::string& path) {
  // A number is taken as the finished mask, with no check that its bits have names.
  if (j.is_number_integer()) {
    out.value = static_cast<int>(j.get<long long>());
    return;
  }
  auto layerOf = [&](const json& item, const std::string& where) {
    if (!item.is_string()) {
      ctx.Error(where, "expected a layer name, got " + JsonTypeName(item));
      return -1;
    }
    const std::string name = item.get<std::string>();
    const int layer = ctx.assets ? ctx.assets->LayerIndex(name) : LayerMask::NameToLayer(name);
    if (layer < 0 || layer >= 32) ctx.Error(where, "unknown layer \"" + name + "\"");
    // Layers past 31 become -1 like unknown ones, so callers never shift beyond the mask's 32
    // bits.
    return layer < 32 ? layer : -1;
  };
  int mask = 0;
  if (j.is_string()) {
    const int layer = layerOf(j, path);
    if (layer < 0) return;
    mask = 1 << layer;
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) {
      const int layer = layerOf(j[i], path + "/" + std::to_string(i));
      // One bad name drops the whole list and out keeps its earlier value. An empty list is valid
      // and gives 0.
      if (layer < 0) return;
      mask |= 1 << layer;
    }
  } else {
    ctx.Error(path, "expected a list of layer names or a number, got " + JsonTypeName(j));
    return;
  }
  out.value = mask;
}

}  // namespace bf
