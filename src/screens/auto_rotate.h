#pragma once
// A decoration that drifts and spins at steady rates.
#include "platform/assets/registry.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

class AutoRotate : public bf::Component {
 public:
  enum class Space { Self, World };  // the object's own axes, or the world's

  struct RotData {
    bf::Vector3 offset{0, 0, 0};  // per second: world units for moving, degrees for turning
    Space rotationSpace = Space::Self;
  };

  RotData moveScale;
  RotData rotateScale;

  void Update() override;
};

BF_ENUM_NAMES(AutoRotate::Space, "Self", "World");
BF_RECORD_CODEC(AutoRotate::RotData);
