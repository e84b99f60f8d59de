#pragma once
// Tweens: a value driven from where it is to a target over a duration, in game time (frozen at
// time scale 0) unless asked to run on unscaled time. A tween belongs to a target object and
// ends quietly when that object is destroyed.
//
//   bf::Tween::Move(transform(), target, 1.6f).SetEase(bf::Ease::InQuad);
//   bf::Tween::PunchScale(button.transform(), {0.2f, 0.2f, 0.2f}, 0.3f);
//   bf::Tween::Fade(label, 0.0f, 0.5f).OnComplete([&] { ... });
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/ease.h"

namespace bf {

struct TweenState {
  Handle<Object> owner;
  float duration = 0;
  float delay = 0;
  float elapsed = 0;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool started = false;
  bool finished = false;
  bool killed = false;
  std::function<void()> begin;          // captures the starting value when the tween starts
  std::function<void(float)> apply;     // eased progress 0..1 (or raw progress for punches)
  bool rawProgress = false;
  std::function<void()> onComplete;
};

// A started tween; setters return it so they chain.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
  TweenHandle& SetEase(Ease e);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetUpdate(bool unscaledTime);
  TweenHandle& OnComplete(std::function<void()> fn);
  void Kill(bool complete = false);
  bool IsActive() const;

 private:
  std::shared_ptr<TweenState> state_;
};

class TweenSystem : public EngineSystem {
 public:
  int order() const override { return SystemOrder::Tweens; }
  static TweenSystem& Get();
  TweenHandle Add(std::shared_ptr<TweenState> tween);
  void Update(float dt) override;
  void KillAll(const Object* owner);
  size_t activeCount() const { return tweens_.size(); }

 private:
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

namespace Tween {
TweenHandle Move(Transform& target, const Vector3& worldEnd, float duration);
TweenHandle LocalMove(Transform& target, const Vector3& localEnd, float duration);
TweenHandle MoveY(Transform& target, float worldY, float duration);
TweenHandle ScaleTo(Transform& target, const Vector3& localScaleEnd, float duration);
// Scales out by `punch` and springs back to the starting scale, `vibrato` swings, each smaller
// by `elasticity` (0–1).
TweenHandle PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// Any float through a getter and setter, owned by an object.
TweenHandle To(Object& owner, std::function<float()> get, std::function<void(float)> set, float end, float duration);
// The alpha of anything with a public `color` (labels, images).
template <class Graphic>
TweenHandle Fade(Graphic& graphic, float alphaEnd, float duration) {
  Graphic* g = &graphic;
  return To(graphic, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alphaEnd, duration);
}
void Kill(Object& owner);
}  // namespace Tween

}  // namespace bf
