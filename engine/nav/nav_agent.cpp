#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/class_wide.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/math/quat.h"

namespace eng {
namespace {
Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
constexpr float kArrived = 1e-4f;
constexpr float kTurnMin = 1e-2f;
constexpr float kSameDestination = 1e-4f;
constexpr float kDisplaced = 1e-2f;  // moved by someone else farther than this: plan again

// Warnings, each once per agent (until it is enabled again): a wanderer sent to random places
// would otherwise repeat them, and the text is only made when it is going to be written.
constexpr uint8_t kWarnStartOff = 1, kWarnEndOff = 2, kWarnCutOff = 4, kWarnNoPath = 8;
// Without a mesh every agent would say the same: once until a mesh is baked.
ClassWide<bool> warnedNoMesh(false);

std::string fmt(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
  return buf;
}
}  // namespace

bool NavAgent::setDestination(Vec3 target) {
  if (!enabled() || !gameObject().activeInHierarchy()) {
    // Callers often retarget every frame; one warning until the agent is back is enough.
    if (!warnedInactive_) Debug::logWarning("NavAgent on '" + name() + "': setDestination on an inactive agent");
    warnedInactive_ = true;
    return false;
  }
  // The same destination again keeps the path it has (no search every frame).
  if (hasPath_ && !pending_ && flatDistance(target, destination_) <= kSameDestination &&
      std::fabs(target.y - destination_.y) <= kSameDestination)
    return true;
  destination_ = target;
  pending_ = true;
  return true;
}

void NavAgent::resetPath() {
  pending_ = false;
  hasPath_ = false;
  velocity_ = {};
  currentSpeed_ = 0.0f;
  cornerCount_ = cornerIndex_ = 0;
  truncated_ = false;
}

void NavAgent::warp(Vec3 position) {
  transform().setPosition(position);
  resetPath();
}

std::span<const Vec3> NavAgent::corners() const {
  if (!hasPath_ || pending_) return {};
  return std::span<const Vec3>(corners_.data() + cornerIndex_, static_cast<size_t>(cornerCount_ - cornerIndex_));
}

Vec3 NavAgent::steeringTarget() const {
  if (hasPath_ && !pending_ && cornerIndex_ < cornerCount_) return corners_[static_cast<size_t>(cornerIndex_)];
  return transform().position();
}

float NavAgent::remainingDistance() const {
  if (!hasPath_ && !pending_) return 0.0f;
  const Vec3 pos = transform().position();
  if (pending_) return flatDistance(destination_, pos);
  if (cornerIndex_ >= cornerCount_) return flatDistance(pathEnd_, pos);
  const auto i = static_cast<size_t>(cornerIndex_);
  return flatDistance(corners_[i], pos) + after_[i];
}

void NavAgent::onEnable() {
  warnedInactive_ = false;
  warned_ = 0;
}

void NavAgent::onDisable() { resetPath(); }

bool NavAgent::firstWarning(uint8_t kind) {
  if (warned_ & kind) return false;
  warned_ |= kind;
  return Debug::enabled();
}

void NavAgent::planStraight(Vec3 from) {
  onMesh_ = false;
  status_ = NavPathStatus::Complete;
  corners_[0] = {destination_.x, from.y, destination_.z};
  after_[0] = 0;
  cornerCount_ = 1;
  pathEnd_ = corners_[0];
  surfaceY_ = from.y;
}

void NavAgent::plan() {
  pending_ = false;
  hasPath_ = true;
  cornerIndex_ = 0;
  truncated_ = false;
  planGeneration_ = NavMeshSurface::generation();
  const Vec3 pos = transform().position();
  lastPos_ = pos;
  NavMeshSurface* mesh = NavMeshSurface::current();
  if (!mesh) {
    if (!*warnedNoMesh)
      Debug::logWarning("NavAgent on '" + name() +
                        "': no navigation mesh is baked (a NavMeshSurface bakes one), so agents walk straight lines");
    *warnedNoMesh = true;
    planStraight(pos);
    return;
  }
  *warnedNoMesh = false;

  const NavPathResult r = mesh->calculatePath(pos, destination_, std::span<Vec3>(corners_));
  if (r.status == NavPathStatus::Invalid) {
    if (firstWarning(kWarnNoPath))
      Debug::logWarning("NavAgent on '" + name() + "': no path from " + fmt(pos) + " to " + fmt(destination_) +
                        " on the navigation mesh (nothing of it near either end): the agent stands");
    onMesh_ = true;
    status_ = NavPathStatus::Invalid;
    hasPath_ = false;
    cornerCount_ = 0;
    velocity_ = {};
    currentSpeed_ = 0.0f;
    return;
  }
  onMesh_ = true;
  status_ = r.status;
  truncated_ = r.truncated;
  pathEnd_ = r.end;
  cornerCount_ = r.cornerCount;
  surfaceY_ = r.start.y;
  if (r.startOffMesh) {
    // First onto the mesh: the nearest point of it becomes the first corner.
    if (firstWarning(kWarnStartOff))
      Debug::logWarning("NavAgent on '" + name() + "': the agent at " + fmt(pos) +
                        " is off the navigation mesh; it walks onto it at " + fmt(r.start));
    if (cornerCount_ == kMaxCorners) {
      --cornerCount_;
      truncated_ = true;
    }
    std::copy_backward(corners_.begin(), corners_.begin() + cornerCount_, corners_.begin() + cornerCount_ + 1);
    corners_[0] = r.start;
    ++cornerCount_;
  }
  if (r.endOffMesh) {
    if (firstWarning(kWarnEndOff))
      Debug::logWarning("NavAgent on '" + name() + "': the destination " + fmt(destination_) +
                        " is off the navigation mesh; walking to the nearest reachable point " + fmt(r.end));
  } else if (r.status == NavPathStatus::Partial && !r.truncated) {
    if (firstWarning(kWarnCutOff))
      Debug::logWarning("NavAgent on '" + name() + "': the destination " + fmt(destination_) +
                        " cannot be reached from " + fmt(pos) + "; walking to the nearest reachable point " +
                        fmt(r.end));
  }

  // Lengths from each corner to the end, for remainingDistance().
  float tail = truncated_ ? flatDistance(corners_[static_cast<size_t>(cornerCount_ - 1)], pathEnd_) : 0.0f;
  for (int i = cornerCount_ - 1; i >= 0; --i) {
    after_[static_cast<size_t>(i)] = tail;
    if (i > 0) tail += flatDistance(corners_[static_cast<size_t>(i)], corners_[static_cast<size_t>(i - 1)]);
  }
}

void NavAgent::update() {
  if (hasPath_ && !pending_) {
    // Stale plans: another mesh, moved by someone else, or the end of a part of a long path.
    const bool otherMesh = planGeneration_ != NavMeshSurface::generation();
    const bool moved = onMesh_ && flatDistance(transform().position(), lastPos_) > kDisplaced;
    const bool partDone = truncated_ && cornerIndex_ >= cornerCount_;
    if (otherMesh || moved || partDone) pending_ = true;
  }
  if (pending_) plan();
  if (!hasPath_ || isStopped) {
    velocity_ = {};
    if (isStopped) currentSpeed_ = 0.0f;
    return;
  }
  const float dt = Time::deltaTime();
  Transform& t = transform();
  Vec3 pos = t.position();
  const float remaining = remainingDistance();
  if (remaining <= std::max(stoppingDistance, kArrived)) {
    if (remaining > stoppingDistance) {
      if (onMesh_) {
        pos.y += pathEnd_.y - surfaceY_;
        surfaceY_ = pathEnd_.y;
      }
      t.setPosition({pathEnd_.x, pos.y, pathEnd_.z});
      cornerIndex_ = cornerCount_;
    }
    lastPos_ = t.position();
    velocity_ = {};
    currentSpeed_ = 0.0f;
    return;
  }

  const float target = std::max(speed, 0.0f);
  currentSpeed_ = acceleration > 0.0f ? mathf::moveTowards(currentSpeed_, target, acceleration * dt) : target;
  // Never past the path's end; halting inside the stopping distance is up to the next frame.
  float left = std::min(currentSpeed_ * dt, remaining);
  const Vec3 from = pos;
  Vec3 heading{};
  while (left > 0.0f && cornerIndex_ < cornerCount_) {
    const Vec3 c = corners_[static_cast<size_t>(cornerIndex_)];
    const Vec3 to = flat(c - pos);
    const float d = to.magnitude();
    // The height follows the path's rises and falls, not the corner's own height.
    const float rise = onMesh_ ? c.y - surfaceY_ : 0.0f;
    if (d <= left) {
      // Corners are landed on exactly, not a rounding error short.
      pos = {c.x, pos.y + rise, c.z};
      surfaceY_ += rise;
      left -= d;
      ++cornerIndex_;
      if (d > kTurnMin) heading = to / d;
    } else {
      const float f = left / d;
      pos = pos + to * f;
      pos.y += rise * f;
      surfaceY_ += rise * f;
      heading = to / d;
      left = 0.0f;
    }
  }
  t.setPosition(pos);
  lastPos_ = pos;
  velocity_ = dt > 0.0f ? (pos - from) / dt : Vec3{};

  // The last sliver of a walk has no reliable heading: keep the one the agent walked with.
  if (updateRotation && remaining > kTurnMin && heading.sqrMagnitude() > 0.0f) {
    Quat want = Quat::lookRotation(heading);
    t.setRotation(angularSpeed > 0.0f ? Quat::rotateTowards(t.rotation(), want, angularSpeed * dt) : want);
  }
}

}  // namespace eng
