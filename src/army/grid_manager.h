#pragma once
// The placement grid on the player's half of the field: laid out at start-up, 2 × 2, 4 × 4 or
// 6 × 6 cells by the saved level, with two hero cells beside the larger grids; removed as a whole
// when the battle starts.
#include <vector>

#include "platform/assets/prefab.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class GridCellHero;

class GridManager : public bf::Component {
 public:
  static inline bf::Handle<GridManager> Instance;
  // Highest cell index along z and x.
  int gridZ = 0;
  int gridX = 0;
  bf::PrefabRef gridCellPrfab;
  bf::PrefabRef heroCellPrefab;
  float gridspacingoffset = 2;
  bf::Handle<bf::GameObject> gridParent;
  bf::Handle<bf::GameObject> gridOrigin2x2;
  bf::Handle<bf::GameObject> gridOrigin4x4;
  bf::Handle<bf::GameObject> gridOrigin6x6;
  std::vector<bf::Handle<GridCellHero>> heroCells;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The troop cell at x index i and z index j, or nothing (also once the grid is gone).
  bf::GameObject* CellAt(int i, int j) const;

 private:
  void SpawnGrid();
  void RemoveGrid();
  void PreferCellsForTaps();

  // Troop cells in creation order (i outer, j inner).
  std::vector<bf::Handle<bf::GameObject>> _cells;
};
