/*
 * Places the active children of an element in equal cells, row by row. PrepareLayout takes the
 * column count from columns, centres or shifts the used columns within the free width, then writes
 * each child's anchors, size and position. Counting and placing skip the same children, so hidden
 * ones leave no gaps.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace bf {
namespace {

// Must skip the same children as the loop in PrepareLayout, or the count would not match the cells
// filled.
int activeChildren(const Transform& t) {
  int n = 0;
  for (const Transform* c : t.children())
    if (c->gameObject().activeSelf() && !c->gameObject().destroyPending()) ++n;
  return n;
}

}  // namespace

int GridLayoutGroup::columns() const {
  if (constraint == GridConstraint::FixedColumnCount) return std::max(1, constraintCount);
  // As many as fit the width (the layout pass has the element's size from its last layout).
  const RectTransform* rt = GetComponent<RectTransform>();
  const float width = (rt ? rt->rect().width : 0) - padding.x - padding.y;
  const float step = cellSize.x + spacing.x;
  // A step of zero or less cannot be divided by, so the grid falls back to one column.
  if (step <= 0) return 1;
  // The last column needs no spacing after it, hence the added spacing.x: width 320 with cells of
  // 100 and spacing 10 gives 330 / 110 = 3. The small constant keeps a quotient just under a whole
  // number from losing a column.
  return std::max(1, static_cast<int>(std::floor((width + spacing.x) / step + 1e-4f)));
}

int GridLayoutGroup::rows() const {
  const int n = activeChildren(transform());
  const int cols = columns();
  // Division rounded up: 7 children in 3 columns give 9 / 3 = 3 rows, and no children give 0.
  return (n + cols - 1) / cols;
}

void GridLayoutGroup::PrepareLayout() {
  const RectTransform& self = RectTransform::Of(gameObject());
  const int cols = columns();
  const int n = activeChildren(transform());
  // Alignment uses only the columns that hold children: two children in a four-column grid are
  // centred as a pair.
  const int usedCols = std::min(cols, std::max(n, 1));
  const float usedWidth = static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x;
  const float free = self.rect().width - padding.x - padding.y - usedWidth;
  const float alignX = childAlignment == GridAlignment::UpperCenter ? 0.5f
                       : childAlignment == GridAlignment::UpperRight ? 1.0f
                                                                     : 0.0f;
  // When the cells are wider than the element, free is negative and the grid starts at the left
  // padding whatever the alignment.
  const float startX = padding.x + std::max(0.0f, free) * alignX;
  int k = 0;
  for (Transform* c : transform().children()) {
    GameObject& child = c->gameObject();
    if (!child.activeSelf() || child.destroyPending()) continue;
    const int col = k % cols, row = k / cols;
    RectTransform& rt = RectTransform::Of(child);
    // Both anchors sit on the parent's top-left corner, so the position below is measured from
    // there and y goes negative downwards.
    rt.SetAnchors({0, 1}, {0, 1});
    rt.sizeDelta = cellSize;
    // The pivot terms move from the cell's corner to the child's pivot. With cells of 100, spacing
    // 10, three columns, no padding and a centred pivot, the fifth child (k = 4) is in column 1,
    // row 1, at (160, -160).
    rt.anchoredPosition = {startX + static_cast<float>(col) * (cellSize.x + spacing.x) + cellSize.x * rt.pivot.x,
                           -(padding.z + static_cast<float>(row) * (cellSize.y + spacing.y) + cellSize.y * (1 - rt.pivot.y))};
    ++k;
  }
}

}  // namespace bf

// The names stand in the order the enumerators are declared, so a new enumerator needs its name at
// the same place.
BF_ENUM_NAMES(bf::GridConstraint, "Flexible", "FixedColumnCount");
BF_ENUM_NAMES(bf::GridAlignment, "UpperLeft", "UpperCenter", "UpperRight");

BF_COMPONENT_NAMED(bf::GridLayoutGroup, GridLayoutGroup, "GridLayoutGroup") {
  t.field("cellSize", &bf::GridLayoutGroup::cellSize)
      .field("spacing", &bf::GridLayoutGroup::spacing)
      .field("padding", &bf::GridLayoutGroup::padding)
      .field("constraint", &bf::GridLayoutGroup::constraint)
      .field("constraintCount", &bf::GridLayoutGroup::constraintCount)
      .field("childAlignment", &bf::GridLayoutGroup::childAlignment)
      .check([](const bf::GridLayoutGroup& g, bf::LoadContext& ctx, const std::string& path) {
        if (g.cellSize.x <= 0 || g.cellSize.y <= 0) ctx.Error(path + "/cellSize", "both sides must be above 0");
        if (g.constraint == bf::GridConstraint::FixedColumnCount && g.constraintCount < 1)
          ctx.Error(path + "/constraintCount", "must be at least 1");
      });
}
