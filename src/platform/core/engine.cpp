/*
 * Runs the game frame by frame: Step starts waiting components, walks the per-phase lists, gives
 * the systems their turns and then destroys what was queued. A component arrives through
 * componentAdded or FinishConstruction, gets its creation hook and, if active, its enabling hook
 * at once, then waits in pendingStarts_ for its start. Slots stored in the component name its
 * places in the lists; destruction nulls those places and compaction waits for the end of the
 * frame, so indices hold while hooks run. Since hooks may create or destroy objects, walks go by
 * index or over a copy, and waiting work is held through handles.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "platform/app/cursor.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace bf {
namespace {
// The innermost running engine. Each engine restores the pointer it found, so nested engines must
// end in the reverse order of their making.
Engine* currentEngine = nullptr;
}

Engine::Engine(EngineOptions options)
    : options_(options),
      context_(EngineContext::current()),
      active_(std::make_unique<Scene>("Untitled")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
  // context_ was copied from the outer set in the initialiser list, before this engine's set
  // becomes current; the seed comes last so that it lands in this set and not in the outer one.
  previous_ = currentEngine;
  currentEngine = this;
  outerContext_ = EngineContext::MakeCurrent(&context_);
  Random::InitState(options_.seed);
}

Engine::~Engine() {
  // The scenes go first, while this engine is still current and its systems still stand:
  // destruction hooks may ask for Engine::current(), and the systems are told of each object that
  // goes.
  unloadScene(*active_);
  unloadScene(*persistent_);
  routines_.Clear();
  // The lookups are emptied before the systems themselves, so a GetSystem call from a system's
  // destructor cannot return one already destroyed.
  ordered_.clear();
  systemByType_.clear();
  systems_.clear();
  currentEngine = previous_;
  EngineContext::MakeCurrent(outerContext_);
  // The outer pointer settings are current again by now; they need applying only where this
  // engine's differed.
  if (context_.cursorVisible != EngineContext::current().cursorVisible ||
      context_.cursorConfined != EngineContext::current().cursorConfined)
    Cursor::Reapply();
}

Engine& Engine::current() {
  if (!currentEngine) throw std::logic_error("no engine is running");
  return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
  EngineSystem* raw = system.get();
  systems_.push_back(std::move(system));
  // upper_bound puts an equal order after those already there: order 300 added to 100, 300, 600
  // lands between 300 and 600.
  auto at = std::upper_bound(ordered_.begin(), ordered_.end(), raw,
                             [](const EngineSystem* a, const EngineSystem* b) { return a->order() < b->order(); });
  ordered_.insert(at, raw);
  // GetSystem keeps null answers too, so a stale "none" for the type just installed has to go.
  systemByType_.clear();
}

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
  // A child is made in its parent's scene, so an object created under a persistent parent is
  // persistent as well.
  Scene* scene = parent && parent->gameObject().scene() ? parent->gameObject().scene() : active_.get();
  GameObject* object = scene->CreateObject(std::move(name));
  if (parent) object->transform().SetParent(parent, false);
  return object;
}

void Engine::awaken(Component* c) {
  // Set before the hook runs, so that a nested componentAdded or FinishConstruction does not wake
  // the component twice. The list places are filled before Awake too, which lets FindObjectsOfType
  // find the component from inside its own hook.
  c->awoken_ = true;
  c->behaviourSlot_ = static_cast<uint32_t>(behaviours_.size());
  behaviours_.push_back(c);
  static constexpr unsigned char kHooks[3] = {Component::kInheritsFixedUpdate, Component::kInheritsUpdate,
                                              Component::kInheritsLateUpdate};
  const std::type_index type(typeid(*c));
  auto known = inheritedByType_.find(type);
  // This engine's map is asked first, and Component's notes only when the map has no entry. A type
  // known to neither joins all three phases and is sorted out by forEachBehaviour.
  if (known == inheritedByType_.end())
    if (const unsigned char* noted = Component::NotedInheritedHooks(typeid(*c)))
      known = inheritedByType_.emplace(type, *noted).first;
  const unsigned char inherited = known != inheritedByType_.end() ? known->second : 0;
  for (int phase = 0; phase < 3; ++phase) {
    if (inherited & kHooks[phase]) {
      // Calling it would only find again that it has no code of its own there.
      c->inheritedHooks_ |= kHooks[phase];
      continue;
    }
    c->phaseSlots_[phase] = static_cast<uint32_t>(phases_[phase].members.size());
    phases_[phase].members.push_back(c);
  }
  ++liveComponents_;
  c->Awake();
}

void Engine::enableAndQueueStart(Component* c) {
  // enabledCalled_ pairs OnEnable with OnDisable: it flips before the hook, so a hook that changes
  // activity again does not get the same call twice.
  if (c->isActiveAndEnabled() && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
  // Queued even when inactive; RunPendingStarts keeps such a component waiting. startQueued_
  // prevents a second entry.
  if (!c->startQueued_) {
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
  }
}

void Engine::componentAdded(Component* c) {
  if (c->awoken_) return;
  awaken(c);
  // Awake may have asked for the component's destruction, in which case it is neither enabled nor
  // started.
  if (!c->destroyPending()) enableAndQueueStart(c);
}

void Engine::FinishConstruction(GameObject& root) {
  std::vector<GameObject*> objects;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    objects.push_back(o);
    const auto& kids = o->transform().children();
    // Children are pushed in reverse so that they come off the stack in their own order: a root
    // with children A (holding A1) and B gives root, A, A1, B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* o : objects) {
    o->underConstruction_ = false;
    // Activity is settled silently here, because the components have not been awoken yet; the last
    // loop below runs their enabling hooks.
    o->refreshActivity(false);
  }
  // Handles, because a hook may destroy a component further along. Those already awoken are left
  // out, so their creation hook does not run again.
  std::vector<Handle<Component>> made;
  for (GameObject* o : objects)
    for (auto& c : o->components_)
      if (!c->awoken_) made.emplace_back(c.get());
  // Every creation hook first, so each singleton is registered before anything is enabled.
  for (auto& h : made)
    if (Component* c = h.get(); c && !c->awoken_) awaken(c);
  for (auto& h : made)
    if (Component* c = h.get(); c && !c->destroyPending()) enableAndQueueStart(c);
}

void Engine::componentActivityChanged(Component* c, bool nowActive) {
  if (nowActive) {
    if (!c->enabledCalled_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
    // Start belongs to the first activation only; a component that has started gets just OnEnable
    // when it comes back.
    if (!c->started_ && !c->startQueued_) {
      c->startQueued_ = true;
      pendingStarts_.emplace_back(c);
    }
  } else {
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    // Disabling a component alone leaves its routines running; they stop when its object is
    // inactive in the hierarchy.
    if (!c->gameObject().activeInHierarchy()) routines_.StopAllOwnedBy(c);
  }
}

void Engine::RunPendingStarts() {
  // A queue that holds just the components the last pass found inactive, when nothing has
  // changed activity since, has nothing to start: a battle's hidden parts wait there all along.
  if (pendingStarts_.size() == waitingStarts_ && detail::activityChanges == waitingSince_) return;
  while (!pendingStarts_.empty()) {
    std::vector<Handle<Component>> batch;
    // Start may queue new components, so the batch is taken out first and additions collect in the
    // emptied queue for the next round of the loop.
    batch.swap(pendingStarts_);
    bool progressed = false;
    for (auto& h : batch) {
      Component* c = h.get();
      if (!c || c->started_) continue;
      if (c->destroyPending()) continue;
      if (!c->isActiveAndEnabled()) {
        pendingStarts_.push_back(h);  // starts when it is first active
        continue;
      }
      c->started_ = true;
      c->startQueued_ = false;
      progressed = true;
      c->Start();
    }
    // A round that started nothing has only put inactive components back, and repeating it would
    // never end.
    if (!progressed) break;
  }
  waitingStarts_ = pendingStarts_.size();
  waitingSince_ = detail::activityChanges;
}

namespace {
// These index phases_, phaseSlots_ and the kHooks tables alike, so the order must match in all of
// them.
constexpr int kFixedUpdatePhase = 0, kUpdatePhase = 1, kLateUpdatePhase = 2;
}  // namespace

template <class Fn>
void Engine::forEachBehaviour(int phase, Fn&& fn) {
  // New components appended during the walk have not started and are skipped; those found to
  // have no code of their own for this hook leave the phase.
  static constexpr unsigned char kHooks[3] = {Component::kInheritsFixedUpdate, Component::kInheritsUpdate,
                                              Component::kInheritsLateUpdate};
  const unsigned char hook = kHooks[phase];
  PhaseList& list = phases_[phase];
  // Each member lies in memory of its own: the ones a few places ahead are asked for early, so
  // they arrive while this one runs. A member knows whether its object is active, so its object
  // is not read.
  constexpr size_t kMembersAhead = 8;
  // Goes by index and rereads the size, because a hook may create components and make the vector
  // reallocate.
  for (size_t i = 0; i < list.members.size(); ++i) {
    if (i + kMembersAhead < list.members.size()) __builtin_prefetch(list.members[i + kMembersAhead]);
    Component* c = list.members[i];
    if (!c) continue;
    // The finding is stored for the whole type, so later components of it skip this phase in
    // awaken. The place is nulled rather than erased, since erasing would shift the slots of all
    // members behind it.
    if (c->inheritedHooks_ & hook) {
      inheritedByType_[std::type_index(typeid(*c))] |= hook;
      list.members[i] = nullptr;
      c->phaseSlots_[phase] = Component::kNoSlot;
      ++list.nulled;
      continue;
    }
    if (!c->started_ || !c->enabled_ || c->destroyPending() || !c->ownerActive_) continue;
    fn(c);
  }
}

// The fixed clock moves after the hooks and systems but before the waiting routines, so routines
// already see the time at the end of the step.
void Engine::fixedStep() {
  inFixedStep_ = true;
  forEachBehaviour(kFixedUpdatePhase, [](Component* c) { c->FixedUpdate(); });
  for (EngineSystem* s : Systems()) s->FixedStep(options_.fixedStep);
  ++fixedStepCount_;
  fixedTime_ += options_.fixedStep;
  routines_.ResumeFixedStepWaits();
  inFixedStep_ = false;
}

void Engine::Step(float unscaledDelta) {
  inFrame_ = true;
  // The cut applies to the unscaled clock too. With the default limit a frame of 0.5 s counts as a
  // third of a second, and time scale 2 then gives a deltaTime of about 0.67.
  unscaledDeltaTime_ = std::clamp(unscaledDelta, 0.0f, options_.maximumDeltaTime);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;

  for (EngineSystem* s : Systems()) s->BeginFrame();
  RunPendingStarts();

  fixedAccumulator_ += deltaTime_;
  const double step = options_.fixedStep;
  // With a step of 0.02 and an empty accumulator, a frame of 0.05 runs two steps and carries about
  // 0.01 over. The small tolerance keeps rounding from pushing a step that is just due into the
  // next frame.
  while (fixedAccumulator_ >= step - 1e-9) {
    fixedAccumulator_ -= step;
    fixedStep();
    // Components made during a fixed step start before the next one; those made from Update on
    // wait for the next frame.
    RunPendingStarts();
  }

  forEachBehaviour(kUpdatePhase, [](Component* c) { c->Update(); });
  routines_.ResumeFrameWaits();
  for (EngineSystem* s : Systems()) s->Update(deltaTime_);
  forEachBehaviour(kLateUpdatePhase, [](Component* c) { c->LateUpdate(); });
  for (EngineSystem* s : Systems()) s->LateFrame();
  for (EngineSystem* s : Systems()) s->Render();

  // Destruction comes before the jobs, and again after each, so that a job such as a scene change
  // does not meet objects already due to go.
  processDestroyQueue();
  // Jobs queued while these run wait for the end of the next frame.
  auto jobs = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto& job : jobs) {
    job();
    processDestroyQueue();
  }
  for (EngineSystem* s : Systems()) s->EndFrame();
  compactBehaviours();
  ++frameCount_;
  inFrame_ = false;
}

void Engine::RunAtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

void Engine::Destroy(Object* object, float delay) {
  if (!object || !object->lifeToken()->alive) return;
  // The due time is in scaled game time, so a time scale of 0 holds it back. The object is not
  // marked pending until then and keeps getting its hooks.
  if (delay > 0) {
    delayedDestroys_.push_back({Handle<Object>(object), time_ + delay});
    return;
  }
  if (object->destroyPending_) return;
  object->destroyPending_ = true;
  destroyQueue_.emplace_back(object);
}

void Engine::DestroyImmediate(Object* object) {
  if (!object || !object->lifeToken()->alive) return;
  object->destroyPending_ = true;
  destroyNow(object);
}

void Engine::processDestroyQueue() {
  if (!delayedDestroys_.empty()) {
    // Entries still waiting stay in front and due ones gather at the back in the order of their
    // requests. A delay of 0.5 asked for at time 10 falls due at the end of the first frame whose
    // time reaches 10.5.
    auto due = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                     [&](const DelayedDestroy& d) { return d.due > time_ + 1e-9; });
    for (auto it = due; it != delayedDestroys_.end(); ++it)
      if (Object* o = it->target.get()) {
        o->destroyPending_ = true;
        destroyQueue_.emplace_back(o);
      }
    delayedDestroys_.erase(due, delayedDestroys_.end());
  }
  // Destruction hooks may queue further objects, so batches are taken until none is left.
  while (!destroyQueue_.empty()) {
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& h : batch)
      if (Object* o = h.get()) destroyNow(o);
  }
}

void Engine::destroyNow(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    destroyObjectTree(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    GameObject& owner = c->gameObject();
    destroyComponent(c, false);
    auto& list = owner.components_;
    // Searched for only after the hooks have run, since they may have changed the owner's list and
    // moved the component's place.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) {
      std::unique_ptr<Component> doomed = std::move(*it);
      list.erase(it);
      doomed->markDead();
    }
  }
}

void Engine::destroyComponent(Component* c, bool objectGoing) {
  (void)objectGoing;
  c->destroyPending_ = true;
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  // A component that never had its creation hook gets no OnDestroy either.
  if (c->awoken_) c->OnDestroy();
  routines_.StopAllOwnedBy(c);
  if (c->behaviourSlot_ != Component::kNoSlot) {
    // Nulled, not erased: a walk may be under way, and the other components' slots must stay
    // valid.
    behaviours_[c->behaviourSlot_] = nullptr;
    c->behaviourSlot_ = Component::kNoSlot;
    ++nulledBehaviours_;
    --liveComponents_;
  }
  for (int phase = 0; phase < 3; ++phase) {
    if (c->phaseSlots_[phase] == Component::kNoSlot) continue;
    phases_[phase].members[c->phaseSlots_[phase]] = nullptr;
    c->phaseSlots_[phase] = Component::kNoSlot;
    ++phases_[phase].nulled;
  }
}

void Engine::destroyObjectTree(GameObject* root) {
  std::vector<GameObject*> objects;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    objects.push_back(o);
    for (Transform* child : o->transform().children()) stack.push_back(&child->gameObject());
  }
  // The systems as they stand when the tree goes: one list for all its objects.
  const std::vector<EngineSystem*> systems = Systems();
  // The tree goes in passes: all objects are marked and announced, then all components disabled,
  // then all get OnDestroy, and only then is memory freed. A hook can therefore still reach the
  // other objects of its tree.
  for (GameObject* o : objects) {
    o->destroyPending_ = true;
    for (EngineSystem* s : systems) s->ObjectDestroying(*o);
  }
  for (GameObject* o : objects)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->destroyPending_ = true;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  for (GameObject* o : objects)
    for (size_t i = 0; i < o->components_.size(); ++i) destroyComponent(o->components_[i].get(), true);

  // Detach the root from its parent (or the scene's roots), then free the whole subtree.
  Transform& rt = root->transform();
  if (Transform* p = rt.parent()) {
    auto& kids = p->children_;
    kids.erase(std::remove(kids.begin(), kids.end(), &rt), kids.end());
    rt.parent_ = nullptr;
  } else if (Scene* s = root->scene()) {
    s->roots_.erase(std::remove(s->roots_.begin(), s->roots_.end(), &rt), s->roots_.end());
  }
  for (GameObject* o : objects) {
    // Released while it still names its parent (only compared with none, never followed): the
    // scene looks for an object with no parent among its roots, and only the tree's root is one.
    Scene* s = o->scene();
    std::unique_ptr<GameObject> owned = s ? s->release(o) : nullptr;
    o->transform_.children_.clear();
    o->transform_.parent_ = nullptr;
    o->markDead();
  }
}

void Engine::unloadScene(Scene& scene) {
  for (EngineSystem* s : Systems()) s->SceneUnloading(scene);
  std::vector<Transform*> roots;
  // Swapped out because destroyObjectTree erases each root from the scene's own list, which would
  // upset a walk over it.
  roots.swap(scene.roots_);
  for (Transform* r : roots) destroyObjectTree(&r->gameObject());
  // Objects that somehow lost their root entry.
  while (!scene.objects_.empty()) destroyObjectTree(scene.objects_.back().get());
}

void Engine::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
  // active_ still names the old scene while it unloads, so its hooks see it as the active one.
  unloadScene(*active_);
  active_ = std::move(scene);
  const std::vector<Transform*> roots = active_->roots_;
  for (Transform* r : roots)
    if (r->gameObject().lifeToken()->alive) FinishConstruction(r->gameObject());
  for (EngineSystem* s : Systems()) s->SceneActivated(*active_);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Works on the whole tree: given a child, it moves the root and everything below it.
  GameObject& root = object->transform().root()->gameObject();
  if (root.scene() == persistent_.get()) return;
  Scene* from = root.scene();
  if (from) from->roots_.erase(std::remove(from->roots_.begin(), from->roots_.end(), &root.transform()), from->roots_.end());
  root.moveToScene(persistent_.get());
  persistent_->roots_.push_back(&root.transform());
}

void Engine::compactBehaviours() {
  // Worth doing only with at least 256 holes that make up a quarter of the list: 300 holes among
  // 1000 entries are squeezed out, 300 among 2000 are left. Survivors keep their order and get new
  // slots.
  if (nulledBehaviours_ >= 256 && nulledBehaviours_ * 4 >= behaviours_.size()) {
    size_t out = 0;
    for (Component* c : behaviours_) {
      if (!c) continue;
      c->behaviourSlot_ = static_cast<uint32_t>(out);
      behaviours_[out++] = c;
    }
    behaviours_.resize(out);
    nulledBehaviours_ = 0;
  }
  for (int phase = 0; phase < 3; ++phase) {
    PhaseList& list = phases_[phase];
    if (list.nulled < 256 || list.nulled * 4 < list.members.size()) continue;
    size_t out = 0;
    for (Component* c : list.members) {
      if (!c) continue;
      c->phaseSlots_[phase] = static_cast<uint32_t>(out);
      list.members[out++] = c;
    }
    list.members.resize(out);
    list.nulled = 0;
  }
}

void Engine::NotifyApplicationPause(bool paused) {
  // Inactive components are told as well, as long as they are awoken and not about to be
  // destroyed.
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Component* c = behaviours_[i]; c && !c->destroyPending()) c->OnApplicationPause(paused);
  for (EngineSystem* s : Systems()) s->ApplicationPause(paused);
}

}  // namespace bf
