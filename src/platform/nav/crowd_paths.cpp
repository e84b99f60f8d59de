// The crowd's slots and paths: agents joining and leaving, a path planned once from Detour's
// corners, its end slid along for a destination that moves a little, the corners walked past,
// and a new plan when an agent was pushed far off the leg it walks.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

#include "platform/nav/navigation_detour.h"
#include "platform/nav/steering_crowd.h"

namespace bf {

using nav_detail::raw;

namespace {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 64;
// A corner counts as reached this close (beyond the agent's radius), or once the agent has gone
// past it within kPassedReach: pushed by others, it may never touch the corner itself.
constexpr float kCornerReach = 0.2f;
constexpr float kPassedReach = 1.5f;
// An agent pushed this far (beyond its radius) off the straight leg it walks plans again, at
// most every kReplanInterval seconds.
constexpr float kStrayDistance = 1.0f;
constexpr float kReplanInterval = 0.5f;
// The end may move this far from where the way to it was last checked open before it is checked
// again: a chased target moves a few centimetres a frame.
constexpr float kUncheckedSlide = 0.25f;

float flatDistance(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Along the path lengths count in three dimensions, as the units measure their reach.
float distance(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Distance in the ground plane from p to the segment a-b.
float distanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  const float abx = b.x - a.x, abz = b.z - a.z;
  const float apx = p.x - a.x, apz = p.z - a.z;
  const float ab = abx * abx + abz * abz;
  float t = ab > 0 ? (apx * abx + apz * abz) / ab : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float dx = apx - abx * t, dz = apz - abz * t;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

struct SteeringCrowd::Scratch {
  dtPolyRef polys[kMaxPathPolys];
  dtPolyRef refs[kMaxCorners];
  PolyRef cornerRefs[kMaxCorners];
  float points[kMaxCorners * 3];
};

SteeringCrowd::SteeringCrowd() : scratch_(std::make_unique<Scratch>()) {}
SteeringCrowd::~SteeringCrowd() = default;

void SteeringCrowd::Reset(const dtNavMesh* mesh, const dtNavMeshQuery* query, const dtQueryFilter* filter) {
  mesh_ = mesh;
  query_ = query;
  filter_ = filter;
  pos_.clear();
  vel_.clear();
  desired_.clear();
  moved_.clear();
  push_.clear();
  params_.clear();
  poly_.clear();
  live_flags_.clear();
  pinned_.clear();
  paths_.clear();
  nearHint_.clear();
  free_.clear();
  live_ = 0;
  maxRadius_ = 0;
}

int SteeringCrowd::Add(const Vector3& at, PolyRef ref, const SteeringParams& params) {
  size_t i;
  if (!free_.empty()) {
    std::pop_heap(free_.begin(), free_.end(), std::greater<int>());
    i = static_cast<size_t>(free_.back());
    free_.pop_back();
  } else {
    i = pos_.size();
    pos_.emplace_back();
    vel_.emplace_back();
    desired_.emplace_back();
    moved_.emplace_back();
    push_.emplace_back();
    params_.emplace_back();
    poly_.emplace_back();
    live_flags_.emplace_back();
    pinned_.emplace_back();
    paths_.emplace_back();
    nearHint_.emplace_back();
  }
  pos_[i] = at;
  vel_[i] = desired_[i] = moved_[i] = push_[i] = {0, 0, 0};
  params_[i] = params;
  poly_[i] = ref;
  live_flags_[i] = 1;
  pinned_[i] = 0;
  paths_[i] = Path{};
  nearHint_[i] = INFINITY;
  ++live_;
  maxRadius_ = std::max(maxRadius_, params.radius);
  return static_cast<int>(i);
}

void SteeringCrowd::Remove(int slot) {
  const auto i = static_cast<size_t>(slot);
  if (i >= live_flags_.size() || !live_flags_[i]) return;
  live_flags_[i] = 0;
  paths_[i] = Path{};
  vel_[i] = {0, 0, 0};
  --live_;
  // Freed slots are taken again lowest first, so a crowd's layout depends only on its history.
  free_.push_back(slot);
  std::push_heap(free_.begin(), free_.end(), std::greater<int>());
}

void SteeringCrowd::SetParams(int slot, const SteeringParams& params) {
  params_[static_cast<size_t>(slot)] = params;
  maxRadius_ = std::max(maxRadius_, params.radius);
}

void SteeringCrowd::Stand(int slot) {
  const auto i = static_cast<size_t>(slot);
  vel_[i] = desired_[i] = {0, 0, 0};
}

void SteeringCrowd::Pin(int slot, bool pinned) {
  const auto i = static_cast<size_t>(slot);
  pinned_[i] = pinned ? 1 : 0;
  if (pinned) Stand(slot);
}

void SteeringCrowd::ClearPath(int slot) {
  paths_[static_cast<size_t>(slot)] = Path{};
  Stand(slot);
}

float SteeringCrowd::Remaining(int slot) const {
  const auto i = static_cast<size_t>(slot);
  const Path& path = paths_[i];
  if (path.corners.empty()) return 0;
  const Corner& c = path.corners[path.next];
  return distance(pos_[i], c.point) + c.tail;
}

void SteeringCrowd::setCorners(size_t i, const float* points, const PolyRef* refs, int count) {
  Path& path = paths_[i];
  path.corners.clear();
  for (int k = 0; k < count; ++k) {
    const Vector3 p{points[k * 3], points[k * 3 + 1], points[k * 3 + 2]};
    // The first corner Detour gives is the start itself: nothing to walk to.
    if (k == 0 && count > 1 && flatDistance(p, pos_[i]) < 1e-3f) continue;
    path.corners.push_back({p, refs ? refs[k] : 0, 0});
  }
  float tail = 0;
  for (size_t k = path.corners.size(); k-- > 0;) {
    path.corners[k].tail = tail;
    if (k > 0) tail += distance(path.corners[k].point, path.corners[k - 1].point);
  }
  path.next = 0;
  path.from = pos_[i];
  if (!path.corners.empty()) path.verifiedEnd = path.corners.back().point;
}

SteeringCrowd::PlanResult SteeringCrowd::Plan(int slot, PolyRef targetRef, const Vector3& target) {
  const auto i = static_cast<size_t>(slot);
  Path& path = paths_[i];
  path.targetRef = targetRef;
  path.target = target;
  path.endRef = targetRef;
  path.replanCooldown = kReplanInterval;
  const dtPolyRef startRef = static_cast<dtPolyRef>(poly_[i]);
  const dtPolyRef endRef = static_cast<dtPolyRef>(targetRef);
  const Vector3 start = pos_[i];
  const PolyRef single[1] = {targetRef};

  // On open ground the straight line is the path: no search needed.
  if (startRef == endRef) {
    setCorners(i, raw(target), single, 1);
    return PlanResult::Complete;
  }
  float hit = 0;
  float normal[3];
  int visited = 0;
  if (dtStatusSucceed(query_->raycast(startRef, raw(start), raw(target), filter_, &hit, normal,
                                      scratch_->polys, &visited, kMaxPathPolys)) &&
      hit == FLT_MAX && visited > 0 && scratch_->polys[visited - 1] == endRef) {
    setCorners(i, raw(target), single, 1);
    return PlanResult::Complete;
  }

  int count = 0;
  query_->findPath(startRef, endRef, raw(start), raw(target), filter_, scratch_->polys, &count, kMaxPathPolys);
  if (count == 0) {
    path.corners.clear();
    return PlanResult::Failed;
  }
  const bool complete = scratch_->polys[count - 1] == endRef;
  Vector3 end = target;
  if (!complete) {
    float closest[3];
    query_->closestPointOnPoly(scratch_->polys[count - 1], raw(target), closest, nullptr);
    end = {closest[0], closest[1], closest[2]};
    path.endRef = scratch_->polys[count - 1];
  }
  int corners = 0;
  query_->findStraightPath(raw(start), raw(end), scratch_->polys, count, scratch_->points, nullptr, scratch_->refs,
                           &corners, kMaxCorners);
  if (corners == 0) {
    path.corners.clear();
    return PlanResult::Failed;
  }
  for (int k = 0; k < corners; ++k) scratch_->cornerRefs[k] = scratch_->refs[k];
  setCorners(i, scratch_->points, scratch_->cornerRefs, corners);
  return complete ? PlanResult::Complete : PlanResult::Partial;
}

bool SteeringCrowd::SlideEnd(int slot, PolyRef targetRef, const Vector3& target) {
  const auto i = static_cast<size_t>(slot);
  Path& path = paths_[i];
  if (path.corners.empty() || path.endRef != path.targetRef) return false;  // a partial path: search again
  Corner& end = path.corners.back();
  if (flatDistance(target, path.verifiedEnd) >= kUncheckedSlide || targetRef != path.endRef) {
    // Is the way open from the corner before the end (or from the agent, walking to the end)?
    const bool lastLeg = path.next + 1 == path.corners.size();
    const Vector3 anchor = lastLeg ? pos_[i] : path.corners[path.corners.size() - 2].point;
    const dtPolyRef anchorRef = static_cast<dtPolyRef>(lastLeg ? poly_[i] : path.corners[path.corners.size() - 2].ref);
    if (anchorRef != static_cast<dtPolyRef>(targetRef)) {
      float hit = 0;
      float normal[3];
      int visited = 0;
      if (!anchorRef ||
          dtStatusFailed(query_->raycast(anchorRef, raw(anchor), raw(target), filter_, &hit, normal,
                                         scratch_->polys, &visited, kMaxPathPolys)) ||
          hit != FLT_MAX || visited == 0 ||
          scratch_->polys[visited - 1] != static_cast<dtPolyRef>(targetRef))
        return false;
    }
    path.verifiedEnd = target;
  }
  path.targetRef = path.endRef = targetRef;
  path.target = target;
  end.point = target;
  end.ref = targetRef;
  if (path.corners.size() > 1) {
    const Corner& before = path.corners[path.corners.size() - 2];
    const float leg = distance(before.point, target);
    float tail = leg;
    for (size_t k = path.corners.size() - 1; k-- > 0;) {
      path.corners[k].tail = tail;
      if (k > 0) tail += distance(path.corners[k].point, path.corners[k - 1].point);
    }
  }
  return true;
}

bool SteeringCrowd::OverEndPolygon(int slot, const Vector3& point, Vector3* onMesh, PolyRef* ref) const {
  const Path& path = paths_[static_cast<size_t>(slot)];
  if (path.corners.empty() || !path.endRef) return false;
  float y = 0;
  if (!overPolygon(path.endRef, point.x, point.z, &y)) return false;
  *onMesh = {point.x, y, point.z};
  *ref = path.endRef;
  return true;
}

void SteeringCrowd::advanceCorners(size_t i) {
  Path& path = paths_[i];
  const Vector3 me = pos_[i];
  const float reach = params_[i].radius + kCornerReach;
  while (path.next + 1 < path.corners.size()) {
    const Vector3& c = path.corners[path.next].point;
    const float d = flatDistance(me, c);
    const bool passed =
        d < kPassedReach && (me.x - c.x) * (c.x - path.from.x) + (me.z - c.z) * (c.z - path.from.z) > 0;
    if (d > reach && !passed) break;
    path.from = c;
    ++path.next;
  }
  if (path.replanCooldown <= 0 &&
      distanceToSegment(me, path.from, path.corners[path.next].point) > kStrayDistance + params_[i].radius) {
    const Path before = path;
    if (Plan(static_cast<int>(i), before.targetRef, before.target) == PlanResult::Failed) {
      path = before;
      path.replanCooldown = kReplanInterval;
    }
  }
}

}  // namespace bf
