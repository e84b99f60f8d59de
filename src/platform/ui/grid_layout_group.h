#pragma once
// Arranges the active children of its element in a grid, in sibling order, row by row from the
// top-left corner: each child gets the cell size, and moves to its cell whenever children come,
// go or change places (a shop item moved from the locked grid to the unlocked one).
#include "platform/core/math.h"
#include "platform/ui/ui_behaviour.h"

namespace bf {

enum class GridConstraint { Flexible, FixedColumnCount };
enum class GridAlignment { UpperLeft, UpperCenter, UpperRight };

class GridLayoutGroup : public UiBehaviour {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Vector4 padding{0, 0, 0, 0};  // left, right, top, bottom
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;  // columns, with FixedColumnCount
  GridAlignment childAlignment = GridAlignment::UpperLeft;

  // The columns the grid uses at its current width.
  int columns() const;
  // The number of rows its active children fill.
  int rows() const;

  void PrepareLayout() override;
};

}  // namespace bf
