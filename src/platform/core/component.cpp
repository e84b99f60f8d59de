#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace bf {

Component::~Component() = default;

const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(std::string_view t) const { return owner_->tag == t; }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  ++detail::activityChanges;
  if (!awoken_ || !owner_->activeInHierarchy()) return;
  Engine::current().componentActivityChanged(this, on);
}

RoutineRef Component::StartCoroutine(Routine routine) {
  // A routine cannot run on an inactive object: it would be stopped at once anyway.
  if (!owner_ || !owner_->activeInHierarchy() || destroyPending()) return {};
  return Engine::current().routines().Start(this, std::move(routine));
}

void Component::StopAllCoroutines() { Engine::current().routines().StopAllOwnedBy(this); }

}  // namespace bf
