#include "platform/ui/text.h"

#include "platform/assets/registry.h"

BF_ENUM_NAMES(bf::TextAlignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
              "LowerLeft", "LowerCenter", "LowerRight");

BF_COMPONENT_NAMED(bf::Text, Text, "Text") {
  t.field("text", &bf::Text::text)
      .field("color", &bf::Text::color)
      .field("font", &bf::Text::font)
      .field("fontSize", &bf::Text::fontSize)
      .field("alignment", &bf::Text::alignment)
      .field("wrap", &bf::Text::wrap);
}
