/*
 * Hides every listed castle at start-up, then activates one picked at random; loading reports an
 * empty list as an error.
 */
#include "army/castles_manager.h"

#include <string>

#include "platform/assets/load_context.h"
#include "platform/assets/registry.h"
#include "platform/core/random.h"

BF_COMPONENT(CastlesManager) {
  t.field("castles", &CastlesManager::castles);
  t.check([](const CastlesManager& c, bf::LoadContext& ctx, const std::string& path) {
    if (c.castles.empty()) ctx.Error(path + "/castles", "needs at least one castle");
  });
}

void CastlesManager::Start() {
  if (castles.empty()) return;
  for (const auto& castle : castles)
    if (castle) castle->SetActive(false);
  const int count = static_cast<int>(castles.size());
  // The upper bound is exclusive: three castles give index 0 or 1, a single one gives 0.
  const int chosen = bf::Random::Range(0, count > 1 ? count - 1 : 1);
  if (const auto& castle = castles[static_cast<size_t>(chosen)]) castle->SetActive(true);
}
