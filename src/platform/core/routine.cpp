/*
 * Runs coroutines in steps. Start hands a coroutine frame to a shared RoutineTask and resumes it
 * at once; each awaiter then writes to the task what it waits for and which coroutine is the leaf,
 * the innermost one to resume. The frame and fixed-step passes compare those waits with the
 * engine's clocks and counts. Awaiting another routine moves the leaf down to the child, and the
 * child's end moves it back up.
 */
#include "platform/core/routine.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bf {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// A finished child passes control straight to its parent, once the leaf points there again. A
// finished root only marks the task done and returns to resume(), which destroys the frame.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.task) p.task->leaf = p.continuation;
    return p.continuation;
  }
  if (p.task) p.task->done = true;
  return std::noop_coroutine();
}

// The exception ends here: the routine goes on to its final suspend, so an awaiting parent
// continues as if the child had ended normally.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::Log(std::string("Exception in a routine: ") + e.what());
  } catch (...) {
    Debug::Log("Exception in a routine");
  }
}

// The child shares its parent's task, so a wait anywhere in the nesting is recorded where the
// scheduler looks. Returning the child's handle starts it at once.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.task = parent.promise().task;
  child.continuation = parent;
  if (child.task) child.task->leaf = handle_;
  return handle_;
}

namespace {
RoutineTask* taskOf(Routine::Handle h) {
  RoutineTask* t = h.promise().task;
  if (t) t->leaf = h;
  return t;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineTask* t = taskOf(h)) {
    t->wait = WaitKind::Seconds;
    t->until = Engine::current().time() + seconds;
  }
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineTask* t = taskOf(h)) {
    t->wait = WaitKind::RealSeconds;
    t->until = Engine::current().unscaledTime() + seconds;
  }
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineTask* t = taskOf(h)) {
    t->wait = WaitKind::Frame;
    // Between frames, "the next frame" is the one about to run.
    Engine& e = Engine::current();
    // With a count of 7, a wait made inside a frame stores 7 and ends at 8; one made between
    // frames stores 6 and ends when a pass sees 7.
    t->frame = e.inFrame() ? e.frameCount() : e.frameCount() - 1;
  }
}

void NextFixedStep::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineTask* t = taskOf(h)) {
    t->wait = WaitKind::FixedStep;
    Engine& e = Engine::current();
    // From a FixedUpdate hook this resumes after the same step's physics, as waiting for the
    // end of the fixed step means; from anywhere else, after the next step.
    t->fixedStep = e.fixedStepCount();
  }
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  if (RoutineTask* t = taskOf(h)) {
    t->wait = WaitKind::Until;
    t->condition = std::move(condition);
  }
}

bool RoutineRef::running() const {
  auto t = task_.lock();
  return t && !t->done && !t->cancelled;
}

void RoutineRef::Stop() {
  if (auto t = task_.lock(); t && Engine::exists()) Engine::current().routines().Stop(t);
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (auto& t : tasks_)
    if (t->root && !t->running) {
      t->root.destroy();
      t->root = {};
    }
  tasks_.clear();
  deadCount_ = 0;
}

RoutineRef RoutineScheduler::Start(Component* owner, Routine routine) {
  auto task = std::make_shared<RoutineTask>();
  task->root = routine.release();
  if (!task->root) return {};
  task->leaf = task->root;
  task->owner = owner;
  task->root.promise().task = task.get();
  tasks_.push_back(task);
  if (owner) {
    if (!owner->routines_) owner->routines_ = std::make_unique<std::vector<std::shared_ptr<RoutineTask>>>();
    owner->routines_->push_back(task);
  }
  RoutineRef ref;
  ref.task_ = task;
  resume(task);
  return ref;
}

void RoutineScheduler::resume(const std::shared_ptr<RoutineTask>& task) {
  task->wait = WaitKind::None;
  task->running = true;
  task->leaf.resume();
  task->running = false;
  if (task->done || task->cancelled) finish(*task);
}

void RoutineScheduler::finish(RoutineTask& task) {
  if (!task.root) return;
  task.root.destroy();
  task.root = {};
  task.leaf = {};
  task.done = true;
  ++deadCount_;
  if (Component* owner = task.owner) {
    auto& list = *owner->routines_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &task; }), list.end());
    task.owner = nullptr;
  }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineTask>& task) {
  if (task->done) return;
  task->cancelled = true;
  if (!task->running) finish(*task);  // a running routine is freed when it next suspends
}

void RoutineScheduler::StopAllOwnedBy(Component* owner) {
  if (!owner->routines_ || owner->routines_->empty()) return;
  auto owned = *owner->routines_;  // finish() edits the owner's list
  for (auto& t : owned) Stop(t);
}

void RoutineScheduler::ResumeFrameWaits() {
  Engine& e = Engine::current();
  const size_t n = tasks_.size();  // routines started now wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<RoutineTask> t = tasks_[i];
    if (t->done || t->cancelled || !t->root) continue;
    bool ready = false;
    switch (t->wait) {
      case WaitKind::Seconds: ready = e.time() >= t->until - 1e-7; break;
      case WaitKind::RealSeconds: ready = e.unscaledTime() >= t->until - 1e-7; break;
      case WaitKind::Frame: ready = e.frameCount() > t->frame; break;
      case WaitKind::Until: ready = t->condition && t->condition(); break;
      default: break;
    }
    if (ready) resume(t);
  }
  compact();
}

void RoutineScheduler::ResumeFixedStepWaits() {
  Engine& e = Engine::current();
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<RoutineTask> t = tasks_[i];
    if (t->done || t->cancelled || !t->root) continue;
    if (t->wait == WaitKind::FixedStep && e.fixedStepCount() > t->fixedStep) resume(t);
  }
}

void RoutineScheduler::compact() {
  if (deadCount_ < 64 || deadCount_ * 4 < tasks_.size()) return;
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->root; }), tasks_.end());
  deadCount_ = 0;
}

size_t RoutineScheduler::liveCount() const {
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return t->root != nullptr; }));
}

}  // namespace bf
