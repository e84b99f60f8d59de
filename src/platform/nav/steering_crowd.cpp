// The crowd's step: neighbours from the grid, desired velocities from the path corners, avoidance
// and separation, the acceleration limit, moving, pushing overlapping agents apart. Its slots,
// paths and the mesh underfoot are in crowd_paths.cpp and crowd_surface.cpp.
#include "platform/nav/steering_crowd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/prefetch.h"
#include "platform/nav/nav_mesh_agent.h"

namespace bf {

namespace {

// The grid's cells: about the reach of the separation and overlap queries, so those visit the
// agent's cell and its eight neighbours.
constexpr float kGridCell = 2.0f;
// How many agents ahead the steering walk asks for a path's next corner.
constexpr size_t kCornersAhead = 8;
// An agent heeds its kMostNeighbours nearest neighbours within this many of its radii.
constexpr float kNeighbourReach = 12.0f;
constexpr int kMostNeighbours = 6;
// The next step looks for them first this much beyond the farthest of them: far more than
// agents move in a step, so the first look nearly always finds them all.
constexpr float kNeighbourHintMargin = 0.5f;
// Separation adds up to this (metres a second) away from each neighbour, falling to nothing at
// the neighbours' reach, averaged over them.
constexpr float kSeparationWeight = 2.0f;
// Avoidance looks at collisions due within the quality's lookahead (seconds) and keeps this much
// room beyond the sum of the radii.
constexpr float kAvoidanceRoom = 0.1f;
constexpr float kAvoidanceGain = 1.5f;
// Passes of pushing overlapping agents apart a step.
constexpr int kOverlapPasses = 2;
// Pushing apart looks for overlapping agents in the grid's cells within the sum of the radii and
// this much more, a step's move and then some.
constexpr float kOverlapReachMargin = 0.5f;

float lookahead(ObstacleAvoidanceType type) {
  switch (type) {
    case ObstacleAvoidanceType::NoObstacleAvoidance: return 0;
    case ObstacleAvoidanceType::LowQualityObstacleAvoidance: return 1.0f;
    case ObstacleAvoidanceType::MedQualityObstacleAvoidance: return 1.5f;
    case ObstacleAvoidanceType::GoodQualityObstacleAvoidance: return 2.0f;
    case ObstacleAvoidanceType::HighQualityObstacleAvoidance: return 2.5f;
  }
  return 0;
}

float flatLength(float x, float z) { return std::sqrt(x * x + z * z); }

}  // namespace

void SteeringCrowd::Step(float dt) {
  if (live_ == 0 || !(dt > 0)) return;
  grid_.Build(pos_, live_flags_, kGridCell);
  const size_t n = pos_.size();
  nearestSq_.assign(n, -1.0f);
  for (size_t i = 0; i < n; ++i) {
    // Each path's corners lie in memory of their own: the corner walked to is asked for a few
    // agents ahead.
    if (i + kCornersAhead < n) {
      const Path& ahead = paths_[i + kCornersAhead];
      if (ahead.next < ahead.corners.size()) Prefetch(&ahead.corners[ahead.next], sizeof(Corner));
    }
    if (live_flags_[i] && !pinned_[i]) steer(i, dt);
  }
  for (size_t i = 0; i < n; ++i) {
    if (!live_flags_[i] || pinned_[i]) {
      moved_[i] = pos_[i];
      continue;
    }
    // Toward the desired velocity by at most the acceleration, then on by the velocity.
    const SteeringParams& p = params_[i];
    float dx = desired_[i].x - vel_[i].x, dz = desired_[i].z - vel_[i].z;
    const float change = flatLength(dx, dz), most = p.acceleration * dt;
    if (change > most) {
      dx *= most / change;
      dz *= most / change;
    }
    vel_[i].x += dx;
    vel_[i].z += dz;
    vel_[i].y = 0;
    moved_[i] = {pos_[i].x + vel_[i].x * dt, pos_[i].y, pos_[i].z + vel_[i].z * dt};
  }
  resolveOverlaps();
  remainingAfterStep_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    if (!live_flags_[i]) continue;
    if (!pinned_[i]) {
      if (moved_[i].x != pos_[i].x || moved_[i].z != pos_[i].z) moveOnMesh(i, moved_[i]);
      if (!paths_[i].corners.empty()) {
        advanceCorners(i);
        paths_[i].replanCooldown = std::max(paths_[i].replanCooldown - dt, 0.0f);
      }
    }
    // While its path's corners are at hand.
    remainingAfterStep_[i] = Remaining(static_cast<int>(i));
  }
}

void SteeringCrowd::steer(size_t i, float) {
  const SteeringParams& p = params_[i];
  Path& path = paths_[i];
  if (path.corners.empty()) {
    desired_[i] = {0, 0, 0};
    return;
  }
  const Vector3 me = pos_[i];
  const Corner& corner = path.corners[path.next];
  float dx = corner.point.x - me.x, dz = corner.point.z - me.z;
  const float toCorner = flatLength(dx, dz);
  float speed = p.speed;
  const float left = toCorner + corner.tail;
  if (p.brakeDistance > 0 && left < p.brakeDistance) speed *= left / p.brakeDistance;
  // How far it walks before it stops: collisions further on do not concern it.
  const float walk = std::max(left - p.stoppingDistance, 0.0f);
  float vx = 0, vz = 0;
  if (toCorner > 1e-5f) {
    vx = dx / toCorner * speed;
    vz = dz / toCorner * speed;
  }

  // Its nearest neighbours within reach, nearest first (ties to the earlier in grid order).
  const float reach = kNeighbourReach * std::max(p.radius, 0.1f);
  std::uint32_t near[kMostNeighbours];
  float nearDist[kMostNeighbours];
  const int count =
      grid_.Nearest(me.x, me.z, reach, static_cast<std::uint32_t>(i), kMostNeighbours, near, nearDist, nearHint_[i]);
  // No other agent stood nearer than its nearest (none within reach: none nearer than that).
  nearestSq_[i] = count > 0 ? nearDist[0] : reach * reach;
  if (count == kMostNeighbours) {
    const float around = std::sqrt(nearDist[count - 1]) + kNeighbourHintMargin;
    nearHint_[i] = around * around;
  } else {
    nearHint_[i] = INFINITY;
  }

  // Separation: pushed away from each neighbour, the harder the nearer, averaged over them.
  float sepX = 0, sepZ = 0;
  int separating = 0;
  for (int k = 0; k < count; ++k) {
    const std::uint32_t j = near[k];
    const float dist = std::sqrt(nearDist[k]);
    if (dist < 1e-3f) continue;
    const float ratio = dist / reach;
    const float weight = kSeparationWeight * (1.0f - ratio * ratio) / dist;
    sepX += (me.x - pos_[j].x) * weight;
    sepZ += (me.z - pos_[j].z) * weight;
    ++separating;
  }
  if (separating > 0) {
    // Braking toward its end, it heeds the others less and less (the square of the braking), so
    // neighbours standing round the end never hold it short of it, creeping.
    const float braking = speed / std::max(p.speed, 1e-6f);
    const float scale = braking * braking / static_cast<float>(separating);
    vx += sepX * scale;
    vz += sepZ * scale;
  }

  // Avoidance: a neighbour it would run into within the lookahead (for its desired velocity
  // against the other's velocity) bends its way aside, the more the sooner and the closer.
  const float ahead = lookahead(p.avoidance);
  float avoidX = 0, avoidZ = 0;
  for (int k = 0; k < count && ahead > 0; ++k) {
    const std::uint32_t j = near[k];
    const float px = pos_[j].x - me.x, pz = pos_[j].z - me.z;
    const float rx = vx - vel_[j].x, rz = vz - vel_[j].z;
    const float rr = rx * rx + rz * rz;
    if (rr < 1e-6f) continue;
    const float t = (px * rx + pz * rz) / rr;
    if (t <= 0 || t > ahead || t * speed > walk) continue;
    float cx = rx * t - px, cz = rz * t - pz;  // where it would be, seen from the other
    const float room = p.radius + params_[j].radius + kAvoidanceRoom;
    const float miss = flatLength(cx, cz);
    if (miss >= room) continue;
    if (miss < 1e-4f) {
      // Head on: each steps to its own right, so two meeting agents pass each other.
      const float rl = std::sqrt(rr);
      cx = rz / rl;
      cz = -rx / rl;
    } else {
      cx /= miss;
      cz /= miss;
    }
    const float weight = (1.0f - t / ahead) * (room - miss) / room;
    avoidX += cx * weight;
    avoidZ += cz * weight;
  }
  vx += avoidX * kAvoidanceGain * speed;
  vz += avoidZ * kAvoidanceGain * speed;
  // Never faster than it means to walk.
  const float length = flatLength(vx, vz);
  if (length > speed && length > 0) {
    vx *= speed / length;
    vz *= speed / length;
  }
  desired_[i] = {vx, 0, vz};
}

void SteeringCrowd::resolveOverlaps() {
  const size_t n = pos_.size();
  std::vector<Vector3>& push = push_;
  // What the neighbour search reads, by grid entry: in the order it visits them.
  const size_t entries = grid_.entryCount();
  overlapX_.resize(entries);
  overlapZ_.resize(entries);
  overlapRadius_.resize(entries);
  overlapPinned_.resize(entries);
  overlapMovedBefore_.assign(entries + 1, 0);
  for (std::uint32_t e = 0; e < entries; ++e) {
    const std::uint32_t j = grid_.slotOf(e);
    overlapRadius_[e] = params_[j].radius;
    overlapPinned_[e] = pinned_[j];
  }
  std::fill(push.begin(), push.end(), Vector3(0, 0, 0));
  // How far (across x or z) any agent stands from where the grid put it, over the passes so far.
  float shift = 0;
  for (int pass = 0; pass < kOverlapPasses; ++pass) {
    // After the first pass, which entries the pass before moved (bit for bit), counted up to
    // each entry: a run of entries holds a moved one when the counts at its ends differ.
    std::uint32_t movedSoFar = 0;
    for (std::uint32_t e = 0; e < entries; ++e) {
      const std::uint32_t j = grid_.slotOf(e);
      const float x = moved_[j].x, z = moved_[j].z;
      if (pass > 0 && (std::memcmp(&x, &overlapX_[e], sizeof x) != 0 || std::memcmp(&z, &overlapZ_[e], sizeof z) != 0))
        ++movedSoFar;
      overlapMovedBefore_[e + 1] = movedSoFar;
      overlapX_[e] = x;
      overlapZ_[e] = z;
      shift = std::max(shift, std::max(std::fabs(x - pos_[j].x), std::fabs(z - pos_[j].z)));
    }
    if (pass > 0 && movedSoFar == 0) break;  // every push would come out as the last pass's again
    // Each agent's push depends only on where everyone stands before the pass: they are
    // worked out in grid order, which keeps neighbours' data close at hand.
    for (std::uint32_t ie = 0; ie < entries; ++ie) {
      if (overlapPinned_[ie]) continue;
      const std::uint32_t i = grid_.slotOf(ie);
      const float meX = overlapX_[ie], meZ = overlapZ_[ie];
      const float ri = overlapRadius_[ie];
      // Everyone it overlaps stands within the sum of the radii of it, and their grid cells hold
      // them where they stood before moving: within `shift` of that (and a margin for rounding).
      // Looking no farther than that, it meets the same overlapping agents in the same order as
      // in the cells of the widest reach, and never looks farther than that reach. The reach
      // only grows from pass to pass, so a pass meets all that the one before met.
      const float margin = 1e-3f + 1e-6f * (std::fabs(meX) + std::fabs(meZ));
      const float range = ri + maxRadius_ + std::min(kOverlapReachMargin, shift + margin);
      if (pass == 0 && nearestSq_[i] >= 0) {
        // Its nearest neighbour before moving stood so far off that, with its own move and at
        // most `shift` along each axis of anyone else's, no one can come within the sum of the
        // radii: it overlaps nobody and its push stays nothing.
        const float ownMove = flatLength(meX - pos_[i].x, meZ - pos_[i].z);
        if (std::sqrt(nearestSq_[i]) - ownMove - 1.4143f * shift > ri + maxRadius_ + margin) continue;
      }
      if (pass > 0 && overlapMovedBefore_[ie + 1] == overlapMovedBefore_[ie]) {
        // Where it stands and everyone it looks at stand as in the last pass: its push is the
        // same sum of the same terms, already in push[i].
        bool anyMoved = false;
        grid_.ForEachRunNear(meX, meZ, range, [&](std::uint32_t first, std::uint32_t last) {
          anyMoved = anyMoved || overlapMovedBefore_[last] != overlapMovedBefore_[first];
        });
        if (!anyMoved) continue;
      }
      float sx = 0, sz = 0;
      grid_.ForEachEntryNear(meX, meZ, range, [&](std::uint32_t e) {
        if (e == ie) return;
        const float together = ri + overlapRadius_[e];
        float dx = meX - overlapX_[e], dz = meZ - overlapZ_[e];
        const float distSq = dx * dx + dz * dz;
        if (distSq >= together * together) return;
        float dist = std::sqrt(distSq);
        const float share = overlapPinned_[e] ? 1.0f : 0.5f;
        const float depth = (together - dist) * share;
        if (dist < 1e-4f) {
          // On top of each other: the later slot steps aside along x, the earlier stays.
          if (grid_.slotOf(e) > i) return;
          dx = 1;
          dz = 0;
          dist = 1;
        }
        sx += dx / dist * depth;
        sz += dz / dist * depth;
      });
      push[i] = {sx, 0, sz};
    }
    for (size_t i = 0; i < n; ++i) {
      moved_[i].x += push[i].x;
      moved_[i].z += push[i].z;
    }
  }
}

}  // namespace bf
