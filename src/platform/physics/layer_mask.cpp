#include "platform/physics/layer_mask.h"

#include <vector>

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

int LayerMask::GetMask(std::initializer_list<std::string> names) {
  int mask = 0;
  for (const std::string& n : names)
    if (const int layer = NameToLayer(n); layer >= 0) mask |= 1 << layer;
  return mask;
}

}  // namespace bf
