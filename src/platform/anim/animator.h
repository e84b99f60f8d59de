#pragma once
// The animation controller of a unit: data-defined poses of the unit's parts (child objects),
// one clip per state ("Idle", "Run", "Attack", "Die"), switched by triggers or by name.
//
// A controller asset (resources/<name>.json, type "AnimationController") lists clips; a clip
// has tracks, one per part path below the animated object, each a list of keys. A key is an
// offset from the part's rest pose: position added, Euler rotation applied on top, scale
// multiplied. Between keys the pose is interpolated linearly.
//
// A frame's pose is written when something first reads or changes one of the parts (or an object
// below one) after it: drawing, a shot leaving a bow, game code turning a part. Until then it is
// only noted, so a battle fought headless poses nothing. Whatever reads a part sees what writing
// the pose at once would have left there: a state change writes the pose of the state left first,
// as a part the next state does not move keeps it.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_database.h"
#include "platform/core/component.h"
#include "platform/core/deferred_pose.h"
#include "platform/core/math.h"

namespace bf {

struct AnimKey {
  float time = 0;
  Vector3 position{0, 0, 0};
  Vector3 rotation{0, 0, 0};
  Vector3 scale{1, 1, 1};
};

struct AnimTrack {
  std::string path;  // part below the animated object; "" or "." is the object itself
  std::vector<AnimKey> keys;
};

struct AnimClip {
  std::string name;
  float duration = 1;
  bool loop = true;
  std::string next;  // state entered when a clip that does not loop ends; "" holds the last pose
  std::vector<AnimTrack> tracks;
};

class AnimationController : public DataAsset {
 public:
  std::vector<AnimClip> states;
  std::string defaultState = "Idle";
  const AnimClip* Find(const std::string& name) const;

  // A track as the animators that use this controller play it: the part it moves (an index into
  // partPaths(), one entry per distinct path) and which of the part's values its keys change.
  // Worked out once, when an animator first asks; the states are not changed after that.
  struct TrackBinding {
    size_t part = 0;
    bool moves = false, turns = false, scales = false;
  };
  const std::vector<std::string>& partPaths() const;
  const std::vector<TrackBinding>& bindings(const AnimClip& state) const;
  // Whether the state moves part (an index into partPaths()): its pose puts back every value of
  // the part, so what an earlier pose left there is overwritten.
  bool moves(const AnimClip& state, size_t part) const;

 private:
  void bind() const;
  mutable bool bound_ = false;
  mutable std::vector<std::string> partPaths_;
  mutable std::vector<std::vector<TrackBinding>> bindings_;  // per state
  mutable std::vector<std::vector<bool>> movedParts_;        // per state, by part
};

class Animator : public Component, public DeferredPose {
 public:
  ~Animator() override;
  AssetRef<AnimationController> controller;
  float speed = 1;

  // Enters the state named by the trigger (restarting a clip that does not loop, or one that
  // is not current). A trigger with no state of that name does nothing.
  void SetTrigger(const std::string& trigger);
  void Play(const std::string& state, float normalizedTime = 0);
  const std::string& currentState() const { return current_; }
  float normalizedTime() const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void WritePendingPose() override;

 private:
  struct Part {
    Handle<GameObject> object;
    Vector3 restPosition;
    Quaternion restRotation;
    Vector3 restScale;
  };
  // Finds the parts the controller's clips move, once per controller: a frame's pose then
  // reaches each part by index, looking up no path.
  void bindParts();
  void applyPose(const AnimClip* next = nullptr);
  // Writes the pose now where the parts carry this animator, else notes it for the first read.
  void poseLater();
  // Lets go of the parts: a part no longer says this animator poses it.
  void releaseParts();

  std::string current_;
  const AnimClip* clip_ = nullptr;
  const std::vector<AnimationController::TrackBinding>* clipTracks_ = nullptr;  // of clip_
  float time_ = 0;
  // One per path of the bound controller's partPaths(), in that order; the controller is kept
  // with them, so the paths need no copy of their own in every animator.
  std::vector<Part> parts_;
  std::shared_ptr<const AnimationController> bound_;
  // Some part is posed by another animator too: this one writes its poses at once.
  bool posesAtOnce_ = false;
};

}  // namespace bf
