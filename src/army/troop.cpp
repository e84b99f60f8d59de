/*
 * Declares the loadable fields of troops and heroes and checks their templates during loading.
 * Both checks share one helper that looks for a component on the template's root, so an unsuitable
 * template is reported with its path before any unit is made from it. The `button` handles are not
 * loaded from data.
 */
#include "army/troop.h"

#include <string>

#include "platform/assets/prefab.h"

namespace {
// A unit template without its side's record makes a unit that nothing counts, aims at or ends
// the battle by.
void RequireRootComponent(const bf::PrefabRef& unit, const char* component, bf::LoadContext& ctx,
                          const std::string& path) {
  // Dereferences the prefab, so callers must first make sure the reference is set.
  if (!bf::TemplateRootHas(*unit.prefab, component, ctx.assets))
    ctx.Error(path, "the unit template \"" + unit.name + "\" has no " + component + " component on its root");
}
}  // namespace

BF_RECORD(Troop) {
  t.field("deployableTroops", &Troop::deployableTroops);
  t.field("troopCosts", &Troop::troopCosts);
  t.field("buttonImage", &Troop::buttonImage);
  t.check([](const Troop& troop, bf::LoadContext& ctx, const std::string& path) {
    if (!troop.deployableTroops) ctx.Error(path + "/deployableTroops", "a troop type needs a unit template");
    else RequireRootComponent(troop.deployableTroops, "Player", ctx, path + "/deployableTroops");
    // A cost of 0 is allowed.
    if (troop.troopCosts < 0) ctx.Error(path + "/troopCosts", "must not be negative");
  });
}

BF_RECORD(Hero) {
  t.field("deployableHero", &Hero::deployableHero);
  t.field("buttonImage", &Hero::buttonImage);
  t.check([](const Hero& hero, bf::LoadContext& ctx, const std::string& path) {
    // Unlike a troop, a hero may lack a template without an error.
    if (hero.deployableHero) RequireRootComponent(hero.deployableHero, "Player", ctx, path + "/deployableHero");
  });
}
