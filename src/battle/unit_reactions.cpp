#include "battle/unit_reactions.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"

BF_COMPONENT(UnitReactions) {}

bf::Transform* UnitReactions::model() {
  if (!modelLooked_) {
    modelLooked_ = true;
    if (bf::Transform* found = transform().Find("Model")) {
      model_.reset(&found->gameObject());
      modelRest_ = found->localPosition();
    }
  }
  return model_ ? &model_->transform() : nullptr;
}

void UnitReactions::Flash() {
  const bool already = flashLeft_ > 0;
  flashLeft_ = kFlashSeconds;
  if (!already) StartCoroutine(flashRoutine());
}

// The colours are read when the first flash starts, so a unit that is never hit costs nothing.
// Every part of the unit flashes but its life bar.
bf::Routine UnitReactions::flashRoutine() {
  if (parts_.empty()) {
    for (bf::Transform* child : transform().children()) {
      if (child->gameObject().name == "HealthBar") continue;
      for (bf::MeshRenderer* r : child->gameObject().GetComponentsInChildren<bf::MeshRenderer>(true))
        parts_.emplace_back(bf::Handle<bf::MeshRenderer>(r), r->material.color);
    }
  }
  tint(kFlashWhiteness);
  while (flashLeft_ > 0) {
    co_await bf::NextFrame{};
    flashLeft_ -= bf::Time::deltaTime();
  }
  flashLeft_ = 0;
  tint(0);
}

void UnitReactions::tint(float whiteness) {
  for (auto& [renderer, base] : parts_) {
    if (!renderer) continue;
    bf::Color c = base;
    c.r += (1 - c.r) * whiteness;
    c.g += (1 - c.g) * whiteness;
    c.b += (1 - c.b) * whiteness;
    renderer->material.color = c;
  }
}

void UnitReactions::KnockBackFrom(const bf::Vector3& blast) {
  if (!model()) return;
  bf::Vector3 away = transform().position() - blast;
  away.y = 0;
  const float length = glm::length(away);
  // A blast right under the unit has no side to throw it to: it is thrown backwards.
  knockDirection_ = length > 1e-4f ? away / length : transform().TransformDirection(bf::Vector3(0, 0, -1));
  knockTime_ = 0;
  if (!knocking_) {
    knocking_ = true;
    StartCoroutine(knockRoutine());
  }
}

// Out fast with a little hop, then back to the place the unit really stands on. The offset is
// taken in the unit's own frame, since the model is its child.
bf::Routine UnitReactions::knockRoutine() {
  bf::Transform& m = *model();
  const float total = kKnockOutSeconds + kKnockBackSeconds;
  while (knockTime_ < total) {
    const float t = knockTime_;
    const float reach = t < kKnockOutSeconds ? std::sin(t / kKnockOutSeconds * 1.5707963f)
                                             : 1 - (t - kKnockOutSeconds) / kKnockBackSeconds;
    const float hop = std::sin(std::min(t / total, 1.0f) * 3.1415927f) * kKnockHop;
    const bf::Vector3 local = glm::inverse(transform().rotation()) * (knockDirection_ * (kKnockDistance * reach));
    m.setLocalPosition(modelRest_ + local + bf::Vector3(0, hop, 0));
    co_await bf::NextFrame{};
    knockTime_ += bf::Time::deltaTime();
  }
  m.setLocalPosition(modelRest_);
  knocking_ = false;
}

void UnitReactions::Topple() {
  if (toppleStarted_ || !model()) return;
  toppleStarted_ = true;
  StartCoroutine(toppleRoutine());
}

// Falls with gravity's quickening (ease-in), about the feet, which are the model's origin.
bf::Routine UnitReactions::toppleRoutine() {
  bf::Transform& m = *model();
  const bf::Quaternion upright = m.localRotation();
  float t = 0;
  while (t < kToppleSeconds) {
    const float k = t / kToppleSeconds;
    m.setLocalRotation(upright * bf::QuaternionFromEuler(bf::Vector3(-kToppleDegrees * k * k, 0, 0)));
    co_await bf::NextFrame{};
    t += bf::Time::deltaTime();
  }
  m.setLocalRotation(upright * bf::QuaternionFromEuler(bf::Vector3(-kToppleDegrees, 0, 0)));
}
