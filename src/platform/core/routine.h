#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Blink() { co_await WaitForSeconds{0.5f}; ...; co_await NextFrame{}; }
//   StartCoroutine(Blink());
//
// A routine runs at once up to its first wait. Waits in seconds count scaled game time, so they
// stand still while the time scale is 0. A routine may await another routine, which then runs to
// its end first. Routines end when their component's object is destroyed or deactivated.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace bf {

class Component;
struct RoutineTask;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a routine runs it to its end inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

enum class WaitKind { None, Seconds, RealSeconds, Frame, FixedStep, Until };

// Scaled game seconds.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Unscaled seconds: runs on while the game is paused.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the next frame, after the per-frame hooks.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes after the next fixed (physics) step.
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the first frame (after the per-frame hooks) in which the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

struct RoutineTask {
  Routine::Handle root;
  std::coroutine_handle<> leaf;
  Component* owner = nullptr;
  WaitKind wait = WaitKind::None;
  double until = 0;
  long frame = 0;
  long fixedStep = 0;
  std::function<bool()> condition;
  bool done = false;
  bool cancelled = false;
  bool running = false;
};

// A routine that was started, for stopping it; empty once the routine has ended.
class RoutineRef {
 public:
  RoutineRef() = default;
  bool running() const;
  void Stop();

 private:
  friend class RoutineScheduler;
  std::weak_ptr<RoutineTask> task_;
};

class RoutineScheduler {
 public:
  ~RoutineScheduler();
  RoutineRef Start(Component* owner, Routine routine);
  void StopAllOwnedBy(Component* owner);
  void Stop(const std::shared_ptr<RoutineTask>& task);
  // Resumes every routine whose wait of this kind is over.
  void ResumeFrameWaits();
  void ResumeFixedStepWaits();
  size_t liveCount() const;
  void Clear();

 private:
  void resume(const std::shared_ptr<RoutineTask>& task);
  void finish(RoutineTask& task);
  void compact();
  std::vector<std::shared_ptr<RoutineTask>> tasks_;
  size_t deadCount_ = 0;
};

}  // namespace bf
