#pragma once
// Lays an element out as if its parent ended where the screen's covered edges begin (an ad
// banner along the bottom, see ScreenCovers): its anchors then measure the part of the parent
// that can be seen and touched. Put it on a container that stretches over its parent and every
// control inside follows; put it on an anchored control and only that control moves. Nothing of
// the element's own fields changes, so an animation or another layout component may go on
// setting them.
#include "platform/core/component.h"

namespace bf {

class KeepClearOfCovers : public Component {
 public:
  bool bottom = true;  // keep clear of what covers the bottom edge
  bool top = true;     // and of what covers the top edge
};

}  // namespace bf
