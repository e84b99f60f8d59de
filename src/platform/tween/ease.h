#pragma once
// Easing curves by name (the curves themselves come from tweeny).
#include "platform/assets/codec.h"

namespace bf {

enum class Ease {
  Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce
};

// Eased progress for t in [0, 1]: 0 at t = 0 and 1 at t = 1 (back and elastic curves overshoot).
float Evaluate(Ease ease, float t);

}  // namespace bf

BF_ENUM_NAMES(bf::Ease, "Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic", "InSine", "OutSine",
              "InOutSine", "InExpo", "OutExpo", "InOutExpo", "InBack", "OutBack", "InOutBack", "InElastic", "OutElastic",
              "InOutElastic", "InBounce", "OutBounce", "InOutBounce");
