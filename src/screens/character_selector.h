#pragma once
// A simpler troop chooser: its scene object's name is the index of the troop type it selects
// ("2" chooses troop 2). No sound and no marker.
#include "platform/core/component.h"

class CharacterSelector : public bf::Component {
 public:
  void Select();
  // The troop index the object's name gives, or -1 when the name is not a decimal integer.
  int IndexFromName() const;
};
