/*
 * Maps an Ease value and a linear progress to eased progress by running the matching tweeny curve
 * from 0 to 1. Evaluate keeps no state, so callers can scale the result to any range.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <tweeny/tweeny.h>

namespace bf {

float Evaluate(Ease ease, float t) {
  // Progress outside the range is held at the nearest end, so -0.2 gives the value at 0 and 1.3
  // the value at 1.
  t = std::clamp(t, 0.0f, 1.0f);
  using e = tweeny::easing;
  switch (ease) {
    case Ease::Linear: return e::linearEasing::run(t, 0.0f, 1.0f);
    case Ease::InQuad: return e::quadraticInEasing::run(t, 0.0f, 1.0f);
    case Ease::OutQuad: return e::quadraticOutEasing::run(t, 0.0f, 1.0f);
    case Ease::InOutQuad: return e::quadraticInOutEasing::run(t, 0.0f, 1.0f);
    case Ease::InCubic: return e::cubicInEasing::run(t, 0.0f, 1.0f);
    case Ease::OutCubic: return e::cubicOutEasing::run(t, 0.0f, 1.0f);
    case Ease::InOutCubic: return e::cubicInOutEasing::run(t, 0.0f, 1.0f);
    case Ease::InSine: return e::sinusoidalInEasing::run(t, 0.0f, 1.0f);
    case Ease::OutSine: return e::sinusoidalOutEasing::run(t, 0.0f, 1.0f);
    case Ease::InOutSine: return e::sinusoidalInOutEasing::run(t, 0.0f, 1.0f);
    // An exponential only approaches its limit: the usual 2^(10(t-1)) is still about 0.001 at t =
    // 0. The ends are pinned so that a tween starts and lands exactly.
    case Ease::InExpo: return t <= 0 ? 0.0f : e::exponentialInEasing::run(t, 0.0f, 1.0f);
    case Ease::OutExpo: return t >= 1 ? 1.0f : e::exponentialOutEasing::run(t, 0.0f, 1.0f);
    case Ease::InOutExpo: return t <= 0 ? 0.0f : t >= 1 ? 1.0f : e::exponentialInOutEasing::run(t, 0.0f, 1.0f);
    case Ease::InBack: return e::backInEasing::run(t, 0.0f, 1.0f);
    case Ease::OutBack: return e::backOutEasing::run(t, 0.0f, 1.0f);
    case Ease::InOutBack: return e::backInOutEasing::run(t, 0.0f, 1.0f);
    case Ease::InElastic: return e::elasticInEasing::run(t, 0.0f, 1.0f);
    case Ease::OutElastic: return e::elasticOutEasing::run(t, 0.0f, 1.0f);
    case Ease::InOutElastic: return e::elasticInOutEasing::run(t, 0.0f, 1.0f);
    case Ease::InBounce: return e::bounceInEasing::run(t, 0.0f, 1.0f);
    case Ease::OutBounce: return e::bounceOutEasing::run(t, 0.0f, 1.0f);
    case Ease::InOutBounce: return e::bounceInOutEasing::run(t, 0.0f, 1.0f);
  }
  // Reached only by a value that matches no enumerator, such as a bad cast; it then behaves as
  // linear.
  return t;
}

}  // namespace bf
