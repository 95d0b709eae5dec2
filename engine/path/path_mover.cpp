/*
 * Keeps progress as one distance along the path and derives the object's position, and optionally
 * its rotation, from it. startMove() sets moving_, without which update() does nothing; pause()
 * and stop() both clear it, but only pause() leaves the paused_ mark that resume() needs. fresh_
 * and reachedEnd_ decide whether the next startMove() returns to startDistance.
 */
#include "engine/path/path_mover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"

namespace eng {

void PathMover::start() {
  if (moveOnStart) startMove();
}

void PathMover::startMove() {
  WaypointPath* p = path.get();
  if (p == nullptr) {
    Debug::logWarning("PathMover on '" + name() + "': no path to move along");
    return;
  }
  if (fresh_ || reachedEnd_) distance_ = startDistance;
  fresh_ = false;
  distance_ = std::clamp(distance_, 0.0f, p->length());
  moving_ = true;
  paused_ = false;
  reachedEnd_ = false;
  place();
}

void PathMover::pause() {
  if (!moving_) return;
  moving_ = false;
  paused_ = true;
}

void PathMover::resume() {
  if (!paused_) return;
  paused_ = false;
  moving_ = true;
}

void PathMover::stop() {
  moving_ = false;
  paused_ = false;
}

void PathMover::restart() {
  fresh_ = true;
  startMove();
}

void PathMover::setPath(WaypointPath* newPath) {
  path = newPath;
  moving_ = false;
  paused_ = false;
  reachedEnd_ = false;
  fresh_ = true;
  distance_ = 0.0f;
}

void PathMover::setDistance(float d) {
  WaypointPath* p = path.get();
  if (p == nullptr) return;
  distance_ = std::clamp(d, 0.0f, p->length());
  // With both flags cleared, a later startMove() continues from here instead of startDistance.
  reachedEnd_ = false;
  fresh_ = false;
  place();
}

void PathMover::update() {
  if (!moving_) return;
  WaypointPath* p = path.get();
  if (p == nullptr) {
    // The path went away under us: nothing left to follow.
    moving_ = false;
    return;
  }
  // Read every frame, as the path's waypoints can change during the move.
  const float len = p->length();
  distance_ += speed * Time::deltaTime();
  bool arrived = false;
  if (distance_ >= len) {
    arrived = true;
    // A zero length counts as an arrival even with loop, since fmod by zero would give NaN.
    if (loop && len > 0.0f) {
      // Keeps the overshoot: at length 10, distance 23 becomes 3, with one arrival raised.
      distance_ = std::fmod(distance_, len);
    } else {
      distance_ = len;
      moving_ = false;
      reachedEnd_ = true;
    }
  } else if (distance_ < 0.0f) {
    // Running backwards (a negative speed) ends at the start.
    distance_ = loop && len > 0.0f ? std::fmod(distance_, len) + len : 0.0f;
  }
  place();
  // Raised last, so listeners see the final state and may restart the mover or change its path.
  if (arrived) onReachedEnd.invoke();
}

void PathMover::place() {
  WaypointPath* p = path.get();
  if (p == nullptr) return;
  Transform& t = transform();
  t.setPosition(p->pointAt(distance_));
  if (orientToPath) t.setRotation(p->rotationAt(distance_));
}

}  // namespace eng
