/*
 * Places the active children in row order on a fixed grid hung from the parent's top centre, and
 * counts the rows they fill. PrepareLayout and Rows skip inactive children and clamp the column
 * count alike, so the two must change together.
 */
#include "screens/shop_grid_layout.h"

#include <algorithm>

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

// Rounds up: 7 active children in 3 columns give (7 + 2) / 3 = 3 rows, and none give 0.
int ShopGridLayout::Rows() const {
  int active = 0;
  for (bf::Transform* child : transform().children()) active += child->gameObject().activeSelf();
  const int perRow = std::max(1, columns);
  return (active + perRow - 1) / perRow;
}

void ShopGridLayout::PrepareLayout() {
  const int perRow = std::max(1, columns);
  const float rowWidth = perRow * cellSize.x + (perRow - 1) * spacing.x;
  int slot = 0;
  for (bf::Transform* child : transform().children()) {
    bf::GameObject& entry = child->gameObject();
    if (!entry.activeSelf()) continue;
    const int row = slot / perRow, column = slot % perRow;
    bf::RectTransform& rt = bf::RectTransform::Of(entry);
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = cellSize;
    // With the default sizes a row is 850 wide, so the columns centre on -290, 0 and 290, and the
    // rows on -190, -550 and so on.
    rt.anchoredPosition = {-rowWidth / 2 + cellSize.x / 2 + column * (cellSize.x + spacing.x),
                           -paddingTop - cellSize.y / 2 - row * (cellSize.y + spacing.y)};
    ++slot;
  }
}

BF_COMPONENT(ShopGridLayout) {
  t.field("columns", &ShopGridLayout::columns)
      .field("cellSize", &ShopGridLayout::cellSize)
      .field("spacing", &ShopGridLayout::spacing)
      .field("paddingTop", &ShopGridLayout::paddingTop)
      .check([](const ShopGridLayout& g, bf::LoadContext& ctx, const std::string& path) {
        if (g.columns < 1) ctx.Error(path + "/columns", "must be at least 1");
      });
}
