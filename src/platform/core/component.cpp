#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

#include <typeindex>
#include <unordered_map>

namespace bf {

namespace {
// Filled as types register and as code adds components; never torn down, as registrations run
// while the program starts and components may be made while it ends.
std::unordered_map<std::type_index, unsigned char>& NotedHooks() {
  static auto* noted = new std::unordered_map<std::type_index, unsigned char>();
  return *noted;
}
}  // namespace

void Component::NoteInheritedHooks(const std::type_info& type, unsigned char inherited) {
  NotedHooks()[std::type_index(type)] = inherited;
}

const unsigned char* Component::NotedInheritedHooks(const std::type_info& type) {
  const auto& noted = NotedHooks();
  const auto it = noted.find(std::type_index(type));
  return it == noted.end() ? nullptr : &it->second;
}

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
