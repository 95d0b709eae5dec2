#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/math/quat.h"

namespace eng {
namespace {
Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
constexpr float kArrived = 1e-4f;
constexpr float kTurnMin = 1e-2f;
}  // namespace

bool NavAgent::setDestination(Vec3 target) {
  if (!enabled() || !gameObject().activeInHierarchy()) {
    // Callers often retarget every frame; one warning until the agent is back is enough.
    if (!warnedInactive_) Debug::logWarning("NavAgent on '" + name() + "': setDestination on an inactive agent");
    warnedInactive_ = true;
    return false;
  }
  destination_ = target;
  pending_ = true;
  return true;
}

void NavAgent::resetPath() {
  pending_ = false;
  hasPath_ = false;
  velocity_ = {};
  currentSpeed_ = 0.0f;
}

void NavAgent::warp(Vec3 position) {
  transform().setPosition(position);
  resetPath();
}

float NavAgent::remainingDistance() const {
  if (!hasPath_ && !pending_) return 0.0f;
  return flat(destination_ - transform().position()).magnitude();
}

void NavAgent::onEnable() { warnedInactive_ = false; }

void NavAgent::onDisable() { resetPath(); }

void NavAgent::update() {
  if (pending_) {
    // The straight path is planned in the update after the request.
    pending_ = false;
    hasPath_ = true;
  }
  if (!hasPath_ || isStopped) {
    velocity_ = {};
    if (isStopped) currentSpeed_ = 0.0f;
    return;
  }
  const float dt = Time::deltaTime();
  Transform& t = transform();
  Vec3 pos = t.position();
  Vec3 to = flat(destination_ - pos);
  float remaining = to.magnitude();
  if (remaining <= std::max(stoppingDistance, kArrived)) {
    if (remaining > stoppingDistance) t.setPosition({destination_.x, pos.y, destination_.z});
    velocity_ = {};
    currentSpeed_ = 0.0f;
    return;
  }
  Vec3 dir = to / remaining;

  float target = std::max(speed, 0.0f);
  currentSpeed_ = acceleration > 0.0f ? mathf::moveTowards(currentSpeed_, target, acceleration * dt) : target;
  // Never past the destination; halting inside the stopping distance is up to the next frame.
  float step = std::min(currentSpeed_ * dt, remaining);
  Vec3 move = dir * step;
  // The step that reaches the destination lands on it exactly, not a rounding error short.
  t.setPosition(step >= remaining ? Vec3{destination_.x, pos.y, destination_.z} : pos + move);
  velocity_ = dt > 0.0f ? move / dt : Vec3{};

  // The last sliver of a walk has no reliable heading: keep the one the agent walked with.
  if (updateRotation && remaining > kTurnMin) {
    Quat want = Quat::lookRotation(dir);
    t.setRotation(angularSpeed > 0.0f ? Quat::rotateTowards(t.rotation(), want, angularSpeed * dt) : want);
  }
}

}  // namespace eng
