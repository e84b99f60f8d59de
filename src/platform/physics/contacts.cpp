// Contacts after a step: which collider pairs touch, compared with the step before, delivered as
// enter / stay / exit calls to the components of both objects.
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_world.h"

namespace bf::detail {

namespace {

// Resting solids hover within Bullet's contact margin; triggers count only real overlap.
constexpr float kSolidTouch = 0.01f;
constexpr float kTriggerTouch = 0.0f;
constexpr size_t kMaxPointsPerPair = 8;

enum class Phase { Enter, Stay, Exit };

struct PendingCall {
  Phase phase;
  PairKey key;
  PairContact contact;
};

Vector3 VelocityOf(const ColliderEntry& e) { return e.body ? e.body->velocityBeforeStep : Vector3(0); }

// The objects that hear about a collider's contacts: its own, and its rigidbody's when that is
// another (a parent).
std::vector<Handle<Component>> Listeners(Collider& c) {
  Rigidbody* rb = c.attachedRigidbody();
  GameObject* carrier = rb && &rb->gameObject() != &c.gameObject() ? &rb->gameObject() : nullptr;
  std::vector<Handle<Component>> out;
  // One allocation: every trigger stay of every arrow in a battle comes here, twice.
  out.reserve(c.gameObject().components().size() + (carrier ? carrier->components().size() : 0));
  auto add = [&](GameObject& o) {
    for (const auto& comp : o.components()) out.emplace_back(comp.get());
  };
  add(c.gameObject());
  if (carrier) add(*carrier);
  return out;
}

void Tell(Phase phase, bool trigger, Collider& self, const Handle<Collider>& otherHandle, const Collision& collision) {
  for (const Handle<Component>& h : Listeners(self)) {
    Component* c = h.get();
    // An object already doomed in this step hears nothing more, so one hit is not counted twice.
    if (!c || !c->isActiveAndEnabled() || c->destroyPending() || c->gameObject().destroyPending()) continue;
    Collider* other = otherHandle.get();
    if (!other) return;
    if (trigger) {
      if (phase == Phase::Enter) c->OnTriggerEnter(*other);
      else if (phase == Phase::Stay) c->OnTriggerStay(*other);
      else c->OnTriggerExit(*other);
    } else {
      if (phase == Phase::Enter) c->OnCollisionEnter(collision);
      else if (phase == Phase::Stay) c->OnCollisionStay(collision);
      else c->OnCollisionExit(collision);
    }
  }
}

Collision SeenFrom(Collider& self, Collider& other, const std::vector<ContactPoint>& pointsTowardsA, bool selfIsA,
                   const Vector3& selfVelocity, const Vector3& otherVelocity) {
  Collision c;
  c.collider = &other;
  c.gameObject = &other.gameObject();
  c.rigidbody = other.attachedRigidbody();
  c.transform = &other.transform();
  c.relativeVelocity = otherVelocity - selfVelocity;
  c.contacts.reserve(pointsTowardsA.size());
  for (ContactPoint p : pointsTowardsA) {
    if (!selfIsA) p.normal = -p.normal;
    p.thisCollider = &self;
    p.otherCollider = &other;
    c.contacts.push_back(p);
  }
  return c;
}

void Deliver(const PendingCall& call) {
  Collider* a = call.contact.a.get();
  Collider* b = call.contact.b.get();
  if (!a || !b) return;
  const bool trigger = call.key.trigger;
  Tell(call.phase, trigger, *a, call.contact.b,
       trigger ? Collision{}
               : SeenFrom(*a, *b, call.contact.points, true, call.contact.velocityA, call.contact.velocityB));
  a = call.contact.a.get();
  b = call.contact.b.get();
  if (!a || !b) return;
  Tell(call.phase, trigger, *b, call.contact.a,
       trigger ? Collision{}
               : SeenFrom(*b, *a, call.contact.points, false, call.contact.velocityB, call.contact.velocityA));
}

}  // namespace

ColliderEntry* WorldImpl::Resolve(const btCollisionObject* object, int childIndex) const {
  if (!object || !object->getUserPointer()) return nullptr;
  if (object->getUserIndex() == static_cast<int>(EntryKind::Collider))
    return static_cast<ColliderEntry*>(object->getUserPointer());
  auto* body = static_cast<BodyEntry*>(object->getUserPointer());
  if (body->solids.empty()) return nullptr;
  if (body->solids.size() == 1) return body->solids.front();
  if (childIndex >= 0 && childIndex < static_cast<int>(body->solids.size()))
    return body->solids[static_cast<size_t>(childIndex)];
  return body->solids.front();
}

void WorldImpl::DeliverContacts() {
  std::map<PairKey, PairContact> now;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderEntry* e0 = Resolve(m->getBody0(), pt.m_index0);
      ColliderEntry* e1 = Resolve(m->getBody1(), pt.m_index1);
      if (!e0 || !e1 || e0 == e1 || (e0->body && e0->body == e1->body)) continue;
      Collider* c0 = e0->handle.get();
      Collider* c1 = e1->handle.get();
      if (!c0 || !c1) continue;
      const bool trigger = e0->trigger || e1->trigger;
      if (pt.getDistance() > (trigger ? kTriggerTouch : kSolidTouch)) continue;
      if (trigger ? (!e0->body && !e1->body) : (!IsDynamic(e0->body) && !IsDynamic(e1->body))) continue;

      const bool zeroIsA = c0->instanceId() < c1->instanceId();
      PairKey key{zeroIsA ? c0->instanceId() : c1->instanceId(), zeroIsA ? c1->instanceId() : c0->instanceId(), trigger};
      auto [it, fresh] = now.try_emplace(key);
      PairContact& pc = it->second;
      if (fresh) {
        pc.a = zeroIsA ? c0 : c1;
        pc.b = zeroIsA ? c1 : c0;
        pc.velocityA = VelocityOf(zeroIsA ? *e0 : *e1);
        pc.velocityB = VelocityOf(zeroIsA ? *e1 : *e0);
      }
      if (trigger || pc.points.size() >= kMaxPointsPerPair) continue;
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal points from body 1 towards body 0.
      const Vector3 towardsZero = FromBt(pt.m_normalWorldOnB);
      cp.normal = zeroIsA ? towardsZero : -towardsZero;
      cp.separation = pt.getDistance();
      pc.points.push_back(cp);
    }
  }

  std::vector<PendingCall> calls;
  calls.reserve(now.size());
  for (auto& [key, contact] : now)
    calls.push_back({touching.count(key) ? Phase::Stay : Phase::Enter, key, contact});
  for (auto& [key, contact] : touching) {
    if (now.count(key)) continue;
    Collider* a = contact.a.get();
    Collider* b = contact.b.get();
    // A collider that left the world (switched off, deactivated, destroyed) sends no exit.
    if (!a || !b || !a->physicsEntry() || !b->physicsEntry()) continue;
    calls.push_back({Phase::Exit, key, contact});
  }
  // Set before the calls, so a collider switched off inside one is forgotten properly.
  touching = std::move(now);
  ++touchGeneration;
  for (auto& [key, contact] : touching)
    for (const Handle<Collider>& side : {contact.a, contact.b})
      if (Collider* c = side.get(); c && c->physicsEntry()) c->physicsEntry()->touchGeneration = touchGeneration;
  for (const PendingCall& call : calls) Deliver(call);
}

void WorldImpl::ForgetPairsOf(const Collider* c) {
  // Only a collider in some pair is worth the walk over them all.
  if (ColliderEntry* e = c->physicsEntry(); e && e->touchGeneration != touchGeneration) return;
  const unsigned long id = c->instanceId();
  std::erase_if(touching, [id](const auto& item) { return item.first.a == id || item.first.b == id; });
}

}  // namespace bf::detail
