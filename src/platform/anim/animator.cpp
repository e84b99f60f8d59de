#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace bf {

const AnimClip* AnimationController::Find(const std::string& name) const {
  for (const AnimClip& c : states)
    if (c.name == name) return &c;
  return nullptr;
}

void AnimationController::bind() const {
  if (bound_) return;
  bound_ = true;
  bindings_.reserve(states.size());
  for (const AnimClip& clip : states) {
    std::vector<TrackBinding>& tracks = bindings_.emplace_back();
    tracks.reserve(clip.tracks.size());
    for (const AnimTrack& t : clip.tracks) {
      TrackBinding b;
      auto known = std::find(partPaths_.begin(), partPaths_.end(), t.path);
      b.part = static_cast<size_t>(known - partPaths_.begin());
      if (known == partPaths_.end()) partPaths_.push_back(t.path);
      for (const AnimKey& k : t.keys) {
        b.moves = b.moves || k.position != Vector3(0, 0, 0);
        b.turns = b.turns || k.rotation != Vector3(0, 0, 0);
        b.scales = b.scales || k.scale != Vector3(1, 1, 1);
      }
      tracks.push_back(b);
    }
  }
  movedParts_.reserve(states.size());
  for (const std::vector<TrackBinding>& tracks : bindings_) {
    std::vector<bool>& moved = movedParts_.emplace_back(partPaths_.size(), false);
    for (const TrackBinding& b : tracks) moved[b.part] = true;
  }
}

bool AnimationController::moves(const AnimClip& state, size_t part) const {
  bind();
  return movedParts_[static_cast<size_t>(&state - states.data())][part];
}

const std::vector<std::string>& AnimationController::partPaths() const {
  bind();
  return partPaths_;
}

const std::vector<AnimationController::TrackBinding>& AnimationController::bindings(const AnimClip& state) const {
  bind();
  return bindings_[static_cast<size_t>(&state - states.data())];
}

void Animator::Start() {
  bindParts();
  if (current_.empty() && controller) Play(controller->defaultState);
}

Animator::~Animator() { releaseParts(); }

void Animator::OnDestroy() {
  // Parts that stay (the animator alone removed) stand as its last frame posed them; a unit
  // destroyed whole is not posed on its way out.
  const bool partsStay = std::any_of(parts_.begin(), parts_.end(), [](const Part& p) {
    const GameObject* o = p.object.get();
    return o && !o->destroyPending();
  });
  if (partsStay) WritePendingPose();
  releaseParts();
}

void Animator::WritePendingPose() {
  if (!posePending_) return;
  posePending_ = false;
  applyPose();
}

void Animator::poseLater() {
  if (posesAtOnce_) {
    applyPose();
  } else {
    posePending_ = true;
  }
}

void Animator::releaseParts() {
  posePending_ = false;
  for (Part& part : parts_)
    if (GameObject* o = part.object.get(); o && o->transform().posedBy() == this) o->transform().setPosedBy(nullptr);
}

void Animator::bindParts() {
  const AnimationController* c = controller.get();
  if (!c || bound_.get() == c) return;
  // The rest poses below are read as the parts stand after the pose of the clip played so far.
  WritePendingPose();
  releaseParts();
  // Another controller than the one bound: its tracks may name other parts. A part found before
  // keeps the rest pose it was found in.
  std::shared_ptr<const AnimationController> before = std::move(bound_);
  std::vector<Part> beforeParts = std::move(parts_);
  bound_ = controller.asset;
  parts_.clear();
  parts_.reserve(c->partPaths().size());
  for (const std::string& path : c->partPaths()) {
    if (before) {
      const std::vector<std::string>& beforePaths = before->partPaths();
      auto known = std::find(beforePaths.begin(), beforePaths.end(), path);
      if (known != beforePaths.end()) {
        parts_.push_back(beforeParts[static_cast<size_t>(known - beforePaths.begin())]);
        continue;
      }
    }
    Transform* t = (path.empty() || path == ".") ? &transform() : transform().Find(path);
    Part p;
    if (t) {
      p.object = &t->gameObject();
      p.restPosition = t->localPosition();
      p.restRotation = t->localRotation();
      p.restScale = t->localScale();
    }
    parts_.push_back(p);
  }
  for (Part& part : parts_) {
    GameObject* o = part.object.get();
    if (!o) continue;
    if (o->transform().posedBy() && o->transform().posedBy() != this) {
      posesAtOnce_ = true;
    } else {
      o->transform().setPosedBy(this);
    }
  }
  clip_ = nullptr;
  clipTracks_ = nullptr;
}

void Animator::SetTrigger(const std::string& trigger) {
  if (!controller) return;
  const AnimClip* c = controller->Find(trigger);
  if (!c) return;
  if (c == clip_ && c->loop) return;
  Play(trigger);
}

void Animator::Play(const std::string& state, float normalizedTime) {
  if (!controller) return;
  const AnimClip* c = controller->Find(state);
  if (!c) return;
  // The state left keeps the parts the next one does not move where its pose put them; the
  // parts the next one moves get their pose from it when it is written.
  if (posePending_ && bound_.get() == controller.get()) {
    posePending_ = false;
    applyPose(c);
  }
  WritePendingPose();
  bindParts();
  clip_ = c;
  clipTracks_ = &controller->bindings(*c);
  current_ = state;
  time_ = std::clamp(normalizedTime, 0.0f, 1.0f) * c->duration;
  poseLater();
}

float Animator::normalizedTime() const {
  return clip_ && clip_->duration > 0 ? time_ / clip_->duration : 0.0f;
}

void Animator::Update() {
  if (!clip_) return;
  // The time is kept only once the clip goes on: on a change of state the clip's pending pose
  // is the one of the frame before, the last that writing at once would have written.
  float time = time_ + Time::deltaTime() * speed;
  if (time >= clip_->duration) {
    if (clip_->loop && clip_->duration > 0) {
      time = std::fmod(time, clip_->duration);
    } else if (!clip_->next.empty() && controller->Find(clip_->next)) {
      Play(clip_->next);
      return;
    } else {
      time = clip_->duration;
    }
  }
  time_ = time;
  poseLater();
}

namespace {
AnimKey sample(const std::vector<AnimKey>& keys, float t) {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front();
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const AnimKey& a = keys[i - 1];
      const AnimKey& b = keys[i];
      const float span = b.time - a.time;
      const float f = span > 0 ? (t - a.time) / span : 1.0f;
      AnimKey k;
      k.time = t;
      k.position = glm::mix(a.position, b.position, f);
      k.rotation = glm::mix(a.rotation, b.rotation, f);
      k.scale = glm::mix(a.scale, b.scale, f);
      return k;
    }
  }
  return keys.back();
}
}  // namespace

void Animator::applyPose(const AnimClip* next) {
  if (!clip_ || !clipTracks_) return;
  for (size_t i = 0; i < clip_->tracks.size(); ++i) {
    const AnimTrack& track = clip_->tracks[i];
    const AnimationController::TrackBinding& b = (*clipTracks_)[i];
    // A part the next state moves is given all its values by that state's pose.
    if (next && bound_->moves(*next, b.part)) continue;
    const Part& p = parts_[b.part];
    GameObject* o = p.object.get();
    if (!o) continue;
    // A value the track leaves at rest is still put back (something else may have moved it),
    // but without sampling; a value already in place is not written again.
    const AnimKey k = (b.moves || b.turns || b.scales) ? sample(track.keys, time_) : AnimKey{};
    Transform& t = o->transform();
    const Vector3 position = b.moves ? p.restPosition + k.position : p.restPosition;
    const Quaternion rotation = b.turns ? p.restRotation * QuaternionFromEuler(k.rotation) : p.restRotation;
    const Vector3 scale = b.scales ? p.restScale * k.scale : p.restScale;
    if (t.localPosition() != position) t.setLocalPosition(position);
    if (t.localRotation() != glm::normalize(rotation)) t.setLocalRotation(rotation);
    if (t.localScale() != scale) t.setLocalScale(scale);
  }
}

}  // namespace bf

BF_RECORD_CODEC(bf::AnimKey);
BF_RECORD_CODEC(bf::AnimTrack);
BF_RECORD_CODEC(bf::AnimClip);

BF_RECORD_NAMED(bf::AnimKey, AnimKey, "AnimKey") {
  t.field("time", &bf::AnimKey::time)
      .field("position", &bf::AnimKey::position)
      .field("rotation", &bf::AnimKey::rotation)
      .field("scale", &bf::AnimKey::scale);
}
BF_RECORD_NAMED(bf::AnimTrack, AnimTrack, "AnimTrack") {
  t.field("path", &bf::AnimTrack::path).field("keys", &bf::AnimTrack::keys);
  t.check([](const bf::AnimTrack& track, bf::LoadContext& ctx, const std::string& path) {
    for (size_t i = 1; i < track.keys.size(); ++i)
      if (track.keys[i].time < track.keys[i - 1].time)
        ctx.Error(path + "/keys/" + std::to_string(i) + "/time", "keys must be in time order");
  });
}
BF_RECORD_NAMED(bf::AnimClip, AnimClip, "AnimClip") {
  t.field("name", &bf::AnimClip::name)
      .field("duration", &bf::AnimClip::duration)
      .field("loop", &bf::AnimClip::loop)
      .field("next", &bf::AnimClip::next)
      .field("tracks", &bf::AnimClip::tracks);
}
BF_ASSET_NAMED(bf::AnimationController, AnimationController, "AnimationController") {
  t.field("states", &bf::AnimationController::states).field("defaultState", &bf::AnimationController::defaultState);
  t.check([](const bf::AnimationController& c, bf::LoadContext& ctx, const std::string& path) {
    for (size_t i = 0; i < c.states.size(); ++i) {
      if (c.states[i].duration <= 0)
        ctx.Error(path + "/states/" + std::to_string(i) + "/duration", "a clip needs a duration above 0");
      if (!c.states[i].next.empty() && !c.Find(c.states[i].next))
        ctx.Error(path + "/states/" + std::to_string(i) + "/next", "no state named \"" + c.states[i].next + "\"");
    }
    if (!c.states.empty() && !c.Find(c.defaultState))
      ctx.Error(path + "/defaultState", "no state named \"" + c.defaultState + "\"");
  });
}
BF_COMPONENT_NAMED(bf::Animator, Animator, "Animator") {
  t.field("controller", &bf::Animator::controller).field("speed", &bf::Animator::speed, bf::Range::AtLeast(0).AtMost(100));
}
