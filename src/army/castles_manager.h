#pragma once
// Shows one of the scene's alternative castles, chosen at random at start-up. The last castle of
// the list is never chosen (with a single castle, that one is shown).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

class CastlesManager : public bf::Component {
 public:
  std::vector<bf::Handle<bf::GameObject>> castles;
  void Start() override;
};
