#pragma once
// Base of the interface's components: each one lives on an element with a RectTransform (added
// when missing) and may adjust its element or its children just before they are laid out.
#include "platform/core/component.h"

namespace bf {

class UiBehaviour : public Component {
 public:
  void Awake() override;
  // Called each layout pass on enabled behaviours of active elements, before this element and
  // its children are placed (a slider sizes its fill here, a button tints its graphic).
  virtual void PrepareLayout() {}
};

}  // namespace bf
