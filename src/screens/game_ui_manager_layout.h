#pragma once
// Places an element of the battle screen one way on a tall screen and another on a wide one, so
// the unit bar and the start button stay clear of the placement grid, which fills a phone's width
// when held upright and only the middle third when held sideways. Applied at creation and again
// whenever the screen turns.
#include "platform/assets/registry.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

struct AnchorSet {
  bf::Vector2 anchorMin{0.5f, 0.5f};
  bf::Vector2 anchorMax{0.5f, 0.5f};
  bf::Vector2 pivot{0.5f, 0.5f};
  bf::Vector2 anchoredPosition{0, 0};
  bf::Vector2 sizeDelta{100, 100};
};
BF_RECORD_CODEC(AnchorSet);

class OrientationAnchors : public bf::Component {
 public:
  AnchorSet portrait;
  AnchorSet landscape;

  void Awake() override;
  void Update() override;

  // Puts the element where the current screen's orientation wants it.
  void Apply();

 private:
  int _appliedFor = -1;  // 1 portrait, 0 landscape, -1 not yet
};
