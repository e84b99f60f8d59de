#pragma once
// A text label of the interface. Rendering (SDL2_ttf glyphs into an atlas) lives in the ui module.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
 public:
  std::string text;
  Color color{0, 0, 0, 1};
  std::string font = "DejaVuSans";
  float fontSize = 36;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool wrap = true;
};

}  // namespace bf
