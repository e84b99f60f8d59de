/*
 * Declares which fields of the rules asset load from data, refuses inconsistent ones with an error
 * at their path, and finds kinds by name. A kind's own check sees that record alone, while the
 * asset's check compares the whole list and the field's bounds.
 */
#include "army/sandbox/sandbox_rules.h"

#include <cmath>
#include <set>

#include "platform/assets/load_context.h"

BF_RECORD(SandboxKind) {
  t.field("name", &SandboxKind::name);
  t.field("unit", &SandboxKind::unit);
  t.field("side", &SandboxKind::side);
  t.check([](const SandboxKind& kind, bf::LoadContext& ctx, const std::string& path) {
    if (kind.name.empty()) ctx.Error(path + "/name", "a kind needs a name");
    if (!kind.unit) ctx.Error(path + "/unit", "a kind needs a unit template");
  });
}

BF_ASSET(SandboxRules) {
  t.field("kinds", &SandboxRules::kinds);
  t.field("minX", &SandboxRules::minX);
  t.field("maxX", &SandboxRules::maxX);
  t.field("minZ", &SandboxRules::minZ);
  t.field("maxZ", &SandboxRules::maxZ);
  t.field("midline", &SandboxRules::midline);
  t.check([](const SandboxRules& rules, bf::LoadContext& ctx, const std::string& path) {
    std::set<std::string> names;
    // The error lands on the later entry: if kinds 0 and 2 share a name, /kinds/2/name is
    // reported. Lookups stop at the first match, so the second could not be reached by name.
    for (size_t i = 0; i < rules.kinds.size(); ++i)
      if (!names.insert(rules.kinds[i].name).second)
        ctx.Error(path + "/kinds/" + std::to_string(i) + "/name", "\"" + rules.kinds[i].name + "\" is named twice");
    // Infinite bounds would pass the comparisons below, so finiteness is tested apart.
    const bool finite = std::isfinite(rules.minX) && std::isfinite(rules.maxX) && std::isfinite(rules.minZ) &&
                        std::isfinite(rules.maxZ) && std::isfinite(rules.midline);
    // Strict comparisons give both halves some depth; bounds left at their zero defaults fail
    // here.
    if (!finite || !(rules.minX < rules.midline && rules.midline < rules.maxX))
      ctx.Error(path + "/midline", "must lie between minX and maxX");
    if (!finite || !(rules.minZ < rules.maxZ)) ctx.Error(path + "/maxZ", "must be greater than minZ");
  });
}

// The pointer leads into `kinds` and holds only while that vector is unchanged.
const SandboxKind* SandboxRules::FindKind(const std::string& name) const {
  const int i = KindIndex(name);
  return i < 0 ? nullptr : &kinds[static_cast<size_t>(i)];
}

int SandboxRules::KindIndex(const std::string& name) const {
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i].name == name) return static_cast<int>(i);
  return -1;
}
