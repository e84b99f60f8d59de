#pragma once
// Places the shop's entries of one section in rows of `columns` cells from the top, centred
// across the section; entries that move between sections are placed again on the next layout.
#include "platform/core/math.h"
#include "platform/ui/ui_behaviour.h"

class ShopGridLayout : public bf::UiBehaviour {
 public:
  int columns = 3;
  bf::Vector2 cellSize{270, 340};
  bf::Vector2 spacing{20, 20};
  float paddingTop = 20;

  void PrepareLayout() override;
  // The number of rows the active entries fill.
  int Rows() const;
};
