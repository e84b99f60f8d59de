#pragma once
// How a unit's body answers the battle, on its look only: a short white flash of every part when
// it is hit, and, on the child "Model" that holds the parts of a soldier's look, a jolt away from
// a cannon blast and a fall onto its back when it dies, before it sinks into the ground. The
// unit's own object, collider and navigation agent are never moved, so the battle plays out the
// same with or without these reactions; a unit without a "Model" (the cannon, whose barrel the
// gun aims by) flashes but neither jolts nor falls.
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace bf {
class MeshRenderer;
}

class UnitReactions : public bf::Component {
 public:
  static constexpr float kFlashSeconds = 0.12f;
  static constexpr float kFlashWhiteness = 0.65f;  // share of white mixed into every part's colour
  static constexpr float kToppleSeconds = 0.4f;
  static constexpr float kToppleDegrees = 85.0f;
  static constexpr float kKnockOutSeconds = 0.12f;
  static constexpr float kKnockBackSeconds = 0.3f;
  static constexpr float kKnockDistance = 0.9f;
  static constexpr float kKnockHop = 0.35f;

  // The parts flash white for a moment; a new hit while flashing starts the moment again.
  void Flash();
  // The model is thrown away from `blast` (seen from above) and springs back to its place.
  void KnockBackFrom(const bf::Vector3& blast);
  // The model falls over backwards about its feet once; later calls do nothing.
  void Topple();

  bool toppled() const { return toppleStarted_; }
  bool flashing() const { return flashLeft_ > 0; }
  // The model, or nullptr when the unit has none.
  bf::Transform* model();

 private:
  bf::Routine flashRoutine();
  bf::Routine knockRoutine();
  bf::Routine toppleRoutine();
  void tint(float whiteness);

  bf::Handle<bf::GameObject> model_;
  bool modelLooked_ = false;
  bf::Vector3 modelRest_{0, 0, 0};
  std::vector<std::pair<bf::Handle<bf::MeshRenderer>, bf::Color>> parts_;
  float flashLeft_ = 0;
  bool knocking_ = false;
  bf::Vector3 knockDirection_{0, 0, 0};
  float knockTime_ = 0;
  bool toppleStarted_ = false;
};
