/*
 * Runs tweens: each factory builds a shared TweenState with a begin step that records the starting
 * value and an apply step that writes the value for a given progress. Add puts the state in the
 * system's list and returns a handle to the same state, so setters chained after the factory still
 * take effect before the next Update. Update advances the list each frame, and finished, killed or
 * ownerless tweens are dropped in one sweep at its end.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>

namespace bf {

TweenHandle& TweenHandle::SetEase(Ease e) {
  if (state_) state_->ease = e;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (state_) state_->delay = std::max(0.0f, seconds);
  return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
  if (state_) state_->unscaled = unscaledTime;
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (state_) state_->onComplete = std::move(fn);
  return *this;
}
// Without complete the value stays where it is and onComplete is not run. With it, the tween jumps
// to its end first, provided that its owner still exists.
void TweenHandle::Kill(bool complete) {
  if (!state_ || state_->finished || state_->killed) return;
  if (complete && state_->owner) {
    // A tween still waiting out its delay has not recorded its start. PunchScale ends by restoring
    // that start, so without this step it would set the placeholder scale of 1.
    if (!state_->started && state_->begin) state_->begin();
    state_->apply(1.0f);
    // Set before the callback, so a Kill made from inside it returns at once and cannot complete
    // the tween twice.
    state_->finished = true;
    if (state_->onComplete) state_->onComplete();
  }
  state_->killed = true;
}
bool TweenHandle::IsActive() const { return state_ && !state_->finished && !state_->killed && state_->owner; }

TweenSystem& TweenSystem::Get() { return Engine::current().GetOrAddSystem<TweenSystem>(); }

TweenHandle TweenSystem::Add(std::shared_ptr<TweenState> tween) {
  tweens_.push_back(tween);
  return TweenHandle(std::move(tween));
}

void TweenSystem::Update(float dt) {
  const float unscaledDt = Engine::current().unscaledDeltaTime();
  // Tweens started by a completion callback begin next frame.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // Holds its own reference: a callback that adds a tween can reallocate the vector, which would
    // leave a reference into it dangling.
    std::shared_ptr<TweenState> t = tweens_[i];
    if (t->killed || t->finished || !t->owner) continue;
    float step = t->unscaled ? unscaledDt : dt;
    // Time left over from the delay goes to the tween itself: with 0.02 s of delay and a 0.05 s
    // step, the tween starts in this frame with 0.03 s elapsed.
    if (t->delay > 0) {
      const float used = std::min(t->delay, step);
      t->delay -= used;
      step -= used;
      if (t->delay > 0) continue;
    }
    // The start is captured here rather than at creation, so changes made to the target during the
    // delay are respected.
    if (!t->started) {
      t->started = true;
      if (t->begin) t->begin();
    }
    t->elapsed += step;
    // A zero duration finishes on its first step and avoids the division.
    const float progress = t->duration <= 0 ? 1.0f : std::min(1.0f, t->elapsed / t->duration);
    t->apply(t->rawProgress ? progress : Evaluate(t->ease, progress));
    if (progress >= 1.0f) {
      t->finished = true;
      // The owner is tested again because apply runs outside code that may have destroyed it.
      if (t->onComplete && t->owner) t->onComplete();
    }
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const auto& t) { return t->killed || t->finished || !t->owner; }),
                tweens_.end());
}

// Only marks the tweens, since it may be called from a callback while Update walks the list; the
// next sweep removes them. No onComplete runs.
void TweenSystem::KillAll(const Object* owner) {
  for (auto& t : tweens_)
    if (t->owner.get() == owner) t->killed = true;
}

namespace {
std::shared_ptr<TweenState> make(Object& owner, float duration) {
  auto t = std::make_shared<TweenState>();
  t->owner = Handle<Object>(&owner);
  t->duration = duration;
  return t;
}

TweenHandle vectorTween(Transform& target, float duration, std::function<Vector3(Transform&)> get,
                        std::function<void(Transform&, const Vector3&)> set, Vector3 end) {
  auto t = make(target.gameObject(), duration);
  // Shared between the two lambdas: begin writes the start and apply reads it. The raw Transform
  // pointer relies on the game object being the owner, as Update skips tweens whose owner is gone.
  auto start = std::make_shared<Vector3>(0);
  Transform* tr = &target;
  t->begin = [tr, start, get] { *start = get(*tr); };
  // From 2 to 10, progress 0.25 gives 4, and an overshooting 1.1 gives 10.8.
  t->apply = [tr, start, end, set](float p) { set(*tr, *start + (end - *start) * p); };
  return TweenSystem::Get().Add(std::move(t));
}
}  // namespace

namespace Tween {

TweenHandle Move(Transform& target, const Vector3& worldEnd, float duration) {
  return vectorTween(target, duration, [](Transform& t) { return t.position(); },
                     [](Transform& t, const Vector3& v) { t.setPosition(v); }, worldEnd);
}

TweenHandle LocalMove(Transform& target, const Vector3& localEnd, float duration) {
  return vectorTween(target, duration, [](Transform& t) { return t.localPosition(); },
                     [](Transform& t, const Vector3& v) { t.setLocalPosition(v); }, localEnd);
}

TweenHandle MoveY(Transform& target, float worldY, float duration) {
  auto t = make(target.gameObject(), duration);
  auto startY = std::make_shared<float>(0);
  Transform* tr = &target;
  t->begin = [tr, startY] { *startY = tr->position().y; };
  t->apply = [tr, startY, worldY](float p) {
    // The position is read afresh each frame and only y replaced, so other code can move x and z
    // meanwhile.
    Vector3 pos = tr->position();
    pos.y = *startY + (worldY - *startY) * p;
    tr->setPosition(pos);
  };
  return TweenSystem::Get().Add(std::move(t));
}

TweenHandle ScaleTo(Transform& target, const Vector3& localScaleEnd, float duration) {
  return vectorTween(target, duration, [](Transform& t) { return t.localScale(); },
                     [](Transform& t, const Vector3& v) { t.setLocalScale(v); }, localScaleEnd);
}

TweenHandle PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato, float elasticity) {
  auto t = make(target.gameObject(), duration);
  auto start = std::make_shared<Vector3>(1);
  Transform* tr = &target;
  const int swings = std::max(1, vibrato);
  const float damping = std::clamp(elasticity, 0.0f, 1.0f);
  t->rawProgress = true;
  t->begin = [tr, start] { *start = tr->localScale(); };
  t->apply = [tr, start, punch, swings, damping](float p) {
    // Restores the recorded scale exactly, with no rounding residue from the sine.
    if (p >= 1.0f) {
      tr->setLocalScale(*start);
      return;
    }
    // A decaying oscillation: out along the punch, back past the start, smaller each swing.
    const float decay = 1.0f - p;
    const float wave = std::sin(p * static_cast<float>(swings) * glm::pi<float>());
    // With 10 swings, elasticity 1 and a punch of 0.2, p = 0.05 is the first peak: wave 1,
    // amplitude 0.95, so 0.19 is added. At p = 0.15 the wave is -1 and 0.17 is taken off.
    // Elasticity 0 squares the decay, so the swings die out sooner.
    const float amplitude = decay * (damping + (1.0f - damping) * decay);
    tr->setLocalScale(*start + punch * (wave * amplitude));
  };
  return TweenSystem::Get().Add(std::move(t));
}

TweenHandle To(Object& owner, std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  auto t = make(owner, duration);
  auto start = std::make_shared<float>(0);
  t->begin = [get, start] { *start = get(); };
  t->apply = [set, start, end](float p) { set(*start + (end - *start) * p); };
  return TweenSystem::Get().Add(std::move(t));
}

void Kill(Object& owner) {
  // Looks the system up without creating it. Owners are compared by identity, and Transform tweens
  // belong to the game object, so that object is the one to pass.
  if (auto* s = Engine::current().GetSystem<TweenSystem>()) s->KillAll(&owner);
}

}  // namespace Tween
}  // namespace bf
