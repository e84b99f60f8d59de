#include "army/grid_manager.h"

#include "army/grid_cell.h"
#include "army/level_manager.h"
#include "frame/event_manager.h"
#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"

BF_COMPONENT(GridManager) {
  t.field("gridCellPrfab", &GridManager::gridCellPrfab);
  t.field("heroCellPrefab", &GridManager::heroCellPrefab);
  t.field("gridspacingoffset", &GridManager::gridspacingoffset);
  t.field("gridParent", &GridManager::gridParent);
  t.field("gridOrigin2x2", &GridManager::gridOrigin2x2);
  t.field("gridOrigin4x4", &GridManager::gridOrigin4x4);
  t.field("gridOrigin6x6", &GridManager::gridOrigin6x6);
}

void GridManager::Awake() { singleton::KeepFirst(Instance, *this); }

void GridManager::Start() {
  SpawnGrid();
  PreferCellsForTaps();
  if (EventManager::Instance) EventManager::Instance->OnBattleStart.Subscribe(this, &GridManager::RemoveGrid);
}

void GridManager::RemoveGrid() {
  bf::SetPickFirstLayers(0);
  if (gridParent) bf::Destroy(gridParent.get());
}

// The scene's end: the next scene's grid, if it has one, sets its own at its start-up.
void GridManager::OnDestroy() { bf::SetPickFirstLayers(0); }

// While the player places, a tap belongs to the cell under the finger, even where a unit already
// standing on a nearer cell covers it on screen (a 6 x 6 grid seen from behind).
void GridManager::PreferCellsForTaps() {
  int mask = 0;
  auto take = [&mask](const bf::GameObject& cell) {
    if (cell.layer >= 0 && cell.layer < 32) mask |= 1 << cell.layer;
  };
  for (const auto& cell : _cells)
    if (cell) take(*cell);
  for (const auto& hero : heroCells)
    if (hero) take(hero->gameObject());
  bf::SetPickFirstLayers(mask);
}

namespace {
// A copy with the template's own rotation, standing at a world position.
bf::GameObject* MakeCell(const bf::PrefabRef& cell, const bf::Vector3& at, bf::Transform* parent) {
  bf::GameObject* made = bf::Instantiate(cell, parent);
  if (made) made->transform().setPosition(at);
  return made;
}
}  // namespace

// The level's catalogue record plays no part in the size: the grid grows with the level index.
void GridManager::SpawnGrid() {
  const int level = LevelManager::CurrentLevel();
  const bf::Handle<bf::GameObject>& origin = level <= 2   ? gridOrigin2x2
                                             : level <= 6 ? gridOrigin4x4
                                                          : gridOrigin6x6;
  gridX = gridZ = level <= 2 ? 1 : level <= 6 ? 3 : 5;
  const bf::Vector3 o = origin ? origin->transform().position() : bf::Vector3(0, 0, 0);
  const float s = gridspacingoffset;
  bf::Transform* parent = gridParent ? &gridParent->transform() : nullptr;
  auto addHeroCell = [&](const bf::Vector3& at) {
    if (bf::GameObject* cell = MakeCell(heroCellPrefab, at, parent))
      heroCells.emplace_back(cell->GetComponent<GridCellHero>());
  };
  for (int i = 0; i <= gridX; ++i) {
    for (int j = 0; j <= gridZ; ++j) {
      if (i == 2 && j == 0) addHeroCell({o.x + 2 * s, o.y, o.z - s});
      if (i == 2 && j == gridZ) addHeroCell({o.x + 2 * s, o.y, o.z + s * static_cast<float>(gridZ + 1)});
      _cells.emplace_back(MakeCell(
          gridCellPrfab, {o.x + s * static_cast<float>(i), o.y, o.z + s * static_cast<float>(j)}, parent));
    }
  }
}

bf::GameObject* GridManager::CellAt(int i, int j) const {
  if (i < 0 || j < 0 || i > gridX || j > gridZ) return nullptr;
  const size_t index = static_cast<size_t>(i * (gridZ + 1) + j);
  return index < _cells.size() ? _cells[index].get() : nullptr;
}
