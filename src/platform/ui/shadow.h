#pragma once
// Text and pictures that stand out from busy backgrounds: Shadow draws a copy of the element's
// graphic behind it, moved by effectDistance (canvas units, y up) in effectColor; Outline draws
// four such copies around it.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class Shadow : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
};

class Outline : public Shadow {};

}  // namespace bf
