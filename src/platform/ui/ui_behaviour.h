#pragma once
// Base of the interface's components: each one lives on an element with a RectTransform (added
// when missing) and may adjust its children before they are laid out.
#include "platform/core/component.h"

namespace bf {

class UiBehaviour : public Component {
 public:
  void Awake() override;
  // Called each layout pass on enabled behaviours of active elements, once this element is
  // placed and before its children are (a slider sizes its fill, a grid places its cells).
  virtual void PrepareLayout() {}
};

}  // namespace bf
