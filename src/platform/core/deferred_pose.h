#pragma once
// Something that works out the local poses of some transforms now but writes them only when
// they are needed: an animator whose parts nobody looks at until its next frame's pose (a battle
// fought headless) writes nothing for them. A transform it poses carries it; that transform,
// and every one below, has the pending pose written before it gives or takes any value, so
// every reader sees what writing at once would have left there.
namespace bf {

class DeferredPose {
 public:
  bool posePending() const { return posePending_; }
  // Writes the pending pose; the pose is no longer pending from its first write on.
  virtual void WritePendingPose() = 0;

 protected:
  DeferredPose() = default;
  ~DeferredPose() = default;
  DeferredPose(const DeferredPose&) = default;
  DeferredPose& operator=(const DeferredPose&) = default;
  bool posePending_ = false;
};

}  // namespace bf
