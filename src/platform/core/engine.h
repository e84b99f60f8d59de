#pragma once
// The engine: the loaded scenes, the frame loop, object creation and destruction, time and the
// plug-in systems (physics, navigation, rendering, audio, input) that hook into the frame.
//
// Frame order: input → fixed steps (each: FixedUpdate hooks, systems' fixed step with physics and
// its contact calls, routines waiting for the fixed step) → Update hooks → routines waiting for a
// frame or for seconds → systems' update (navigation agents) → LateUpdate hooks → systems' late
// frame (UI layout) → render → end of frame (destruction, scene changes).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_context.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/screen.h"
#include "platform/core/scene.h"

namespace bf {

struct EngineOptions {
  bool headless = true;
  float fixedStep = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are cut so physics never spirals
  uint64_t seed = 1;
};

// Where each system takes its turn within every phase of the frame, lower first. One list for
// the whole engine: whether navigation, tweens or the ad network update first is decided here,
// not by which of them happened to be used first.
namespace SystemOrder {
inline constexpr int Input = 0;        // begin: the frame's input; end: pressed keys cleared
inline constexpr int Assets = 50;      // the assets folder: no frame work
inline constexpr int Physics = 100;    // fixed step and contact calls
inline constexpr int Navigation = 200; // update: agents move after the Update hooks
inline constexpr int Tweens = 300;     // update: moves, scales and fades
inline constexpr int Audio = 400;      // begin: sources advance on the unscaled clock
inline constexpr int Services = 500;   // update: the ad network and analytics deliver their reports
inline constexpr int Interface = 600;  // late frame: UI layout after the LateUpdate hooks
inline constexpr int Render = 900;     // render: the frame is drawn last
}  // namespace SystemOrder

// A subsystem that takes part in the frame. The phases are its hooks: it takes part in the ones
// it overrides, every one optional, at its order() among the systems (SystemOrder).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const = 0;
  virtual void BeginFrame() {}              // input
  virtual void FixedStep(float /*dt*/) {}   // physics step and contact calls
  virtual void Update(float /*dt*/) {}      // after the Update hooks and frame routines: agents move
  virtual void LateFrame() {}               // after LateUpdate hooks: UI layout
  virtual void Render() {}
  virtual void EndFrame() {}
  virtual void SceneActivated(Scene&) {}    // after the creation hooks of a newly loaded scene ran
  virtual void SceneUnloading(Scene&) {}    // before a scene's objects are destroyed
  virtual void ObjectDestroying(GameObject&) {}
  virtual void ApplicationPause(bool /*paused*/) {}
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool exists();

  const EngineOptions& options() const { return options_; }
  bool headless() const { return options_.headless; }

  // Scenes. The active scene holds what a level creates; the persistent one what survives loads.
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  // Unloads the active scene (destroying its objects) and makes the given one active. The new
  // scene's objects must already have had their creation hooks run through FinishConstruction.
  void ReplaceActiveScene(std::unique_ptr<Scene> scene);
  void DontDestroyOnLoad(GameObject* object);

  // A new object, at the root of the active scene or under parent.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Creation hooks for every component of the subtree that has not had them yet, then the
  // activation hooks; start-up waits until the next frame begins. Used after a template or a
  // scene was built whole.
  void FinishConstruction(GameObject& root);
  // Destruction happens at the end of the frame (or after delay seconds of game time).
  void Destroy(Object* object, float delay = 0.0f);
  void DestroyImmediate(Object* object);

  // One frame of unscaledDelta real seconds.
  void Step(float unscaledDelta);
  // Runs fn once the current frame's hooks are done (scene changes wait for this).
  void RunAtEndOfFrame(std::function<void()> fn);
  // Runs pending start-up hooks now (a scene load does this before its first frame).
  void RunPendingStarts();

  RoutineScheduler& routines() { return routines_; }

  // Installs a system at its place in the frame order (among equals, after those already there).
  void AddSystem(std::unique_ptr<EngineSystem> system);
  template <class T>
  T* GetSystem() const {
    // Asked many times a frame: the first answer for a type is kept until a system is installed.
    auto [at, fresh] = systemByType_.try_emplace(std::type_index(typeid(T)), nullptr);
    if (fresh)
      for (EngineSystem* s : ordered_)
        if (auto* t = dynamic_cast<T*>(s)) {
          at->second = static_cast<void*>(t);
          break;
        }
    return static_cast<T*>(at->second);
  }
  // The engine's system of that type, installed now (default-made) when there is none yet.
  // `installed` tells whether this call made it.
  template <class T>
  T& GetOrAddSystem(bool* installed = nullptr) {
    T* found = GetSystem<T>();
    if (installed) *installed = !found;
    if (found) return *found;
    auto owned = std::make_unique<T>();
    T& made = *owned;
    AddSystem(std::move(owned));
    return made;
  }

  // Tell every component and system that the app went to the background or came back.
  void NotifyApplicationPause(bool paused);
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }

  // Time (see Time for the public view).
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double fixedTime() const { return fixedTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  long frameCount() const { return frameCount_; }
  long fixedStepCount() const { return fixedStepCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  // True while Step runs; code between frames (tools, tests, scene loads) sees false.
  bool inFrame() const { return inFrame_; }

  // Internal: called by GameObject and Component.
  void componentAdded(Component* c);
  void componentActivityChanged(Component* c, bool nowActive);
  size_t liveComponentCount() const { return liveComponents_; }

 private:
  // The two halves of a component's arrival: its creation hook, then enabling and the queued start-up.
  void awaken(Component* c);
  void enableAndQueueStart(Component* c);
  void destroyNow(Object* object);
  void destroyObjectTree(GameObject* root);
  void destroyComponent(Component* c, bool objectGoing);
  void unloadScene(Scene& scene);
  void processDestroyQueue();
  void compactBehaviours();
  void fixedStep();
  template <class Fn>
  void forEachBehaviour(int phase, Fn&& fn);
  // The systems in frame order, as a copy: one installed during a phase takes part from the next.
  std::vector<EngineSystem*> Systems() const { return ordered_; }

  EngineOptions options_;
  // This engine's random source, screen and pointer, current while it runs; the one it replaced
  // becomes current again when it ends, so a nested engine (a tool's or a test's inside a running
  // game) leaves the outer one's exactly as they were.
  EngineContext context_;
  EngineContext* outerContext_ = nullptr;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;  // installation order, which is also the teardown order
  std::vector<EngineSystem*> ordered_;                   // frame order
  mutable std::unordered_map<std::type_index, void*> systemByType_;  // GetSystem's answers
  RoutineScheduler routines_;

  std::vector<Component*> behaviours_;  // creation order; null where destroyed
  size_t nulledBehaviours_ = 0;
  // Per phase (FixedUpdate, Update, LateUpdate), the behaviours not known to lack code of their
  // own for it, in creation order; null where destroyed or found to have none. A frame walks
  // these, not every component (most are parts' renderers, with no per-frame code).
  struct PhaseList {
    std::vector<Component*> members;
    size_t nulled = 0;
  };
  PhaseList phases_[3];
  // The hooks each component type was found to have no code of its own for: what one component
  // showed holds for every other of its type, so those join only the phases they work in.
  std::unordered_map<std::type_index, unsigned char> inheritedByType_;
  size_t liveComponents_ = 0;
  std::vector<Handle<Component>> pendingStarts_;
  // What the last pass over pendingStarts_ left: how many, all inactive, as of which change.
  size_t waitingStarts_ = 0;
  uint64_t waitingSince_ = 0;
  std::vector<Handle<Object>> destroyQueue_;
  struct DelayedDestroy {
    Handle<Object> target;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::function<void()>> endOfFrame_;

  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, fixedAccumulator_ = 0;
  float timeScale_ = 1;
  long frameCount_ = 0, fixedStepCount_ = 0;
  bool inFixedStep_ = false;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Component* c : behaviours_) {
    if (!c || c->destroyPending()) continue;
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

// Shorthands for game code.
inline GameObject* CreateGameObject(std::string name, Transform* parent = nullptr) {
  return Engine::current().CreateGameObject(std::move(name), parent);
}
inline void Destroy(Object* object, float delay = 0.0f) { Engine::current().Destroy(object, delay); }
inline void DontDestroyOnLoad(GameObject* object) { Engine::current().DontDestroyOnLoad(object); }

}  // namespace bf
