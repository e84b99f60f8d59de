#pragma once
// The pointer ray caster of one interface canvas. While it is switched off, the canvas takes no
// pointer input and does not count for "is the pointer over the interface".
#include "platform/core/component.h"

namespace bf {

class GraphicRaycaster : public Component {};

}  // namespace bf
