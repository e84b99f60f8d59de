#pragma once
// The interface components of one object, found in one pass over its components. The layout
// and drawing passes visit every element each frame; asking the object for each kind in turn
// would cast every component many times over.
#include <vector>

#include "platform/core/game_object.h"

namespace bf {

class Canvas;
class CanvasGroup;
class Graphic;
class GraphicRaycaster;
class KeepClearOfCovers;
class RectMask2D;
class RectTransform;
class Shadow;
class UiBehaviour;

struct UiParts {
  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;
  GraphicRaycaster* raycaster = nullptr;
  CanvasGroup* group = nullptr;
  RectMask2D* mask = nullptr;
  KeepClearOfCovers* keepClear = nullptr;
  bool hasShadow = false;
  std::vector<Graphic*> graphics;
  std::vector<UiBehaviour*> behaviours;

  // Refills this from the object's live components.
  void Gather(const GameObject& object);
};

}  // namespace bf
