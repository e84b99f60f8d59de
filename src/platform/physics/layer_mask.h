#pragma once
// Layers are the names of project.json's "layers" list (index = layer number, at most 32); a
// mask has bit n set for layer n. Without an assets folder the engine's built-in names stand:
// "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI".
#include <initializer_list>
#include <string>

#include "platform/assets/codec.h"

namespace bf {

struct LayerMask {
  int value = 0;

  // -1 when no layer has that name.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  // Unknown names add nothing.
  static int GetMask(std::initializer_list<std::string> names);
  template <class... Names>
  static int GetMask(const Names&... names) {
    return GetMask({std::string(names)...});
  }

  operator int() const { return value; }
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
};

// In data files a mask is a list of layer names (["Ground", "Units"]), one name, or the number.
template <>
struct JsonCodec<LayerMask> {
  static void Read(LayerMask& out, const json& j, LoadContext& ctx, const std::string& path);
};

}  // namespace bf
