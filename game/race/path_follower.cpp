/*
 * Moves racers along a path by adding up a distance and placing the transform at that distance.
 * The subclasses' fixedUpdate methods decide whether to step, then call Move, while the base start
 * subscribes to path changes so that distanceTravelled can be found again when the points move.
 */
#include "game/race/path_follower.h"

namespace game {

void PathFollowerBase::start() {
  eng::BezierPath* path = pathCreator.get();
  if (!path) return;
  // Kept apart from pathCreator so that onDestroy removes the listener from the path it was added
  // to, even if pathCreator has been reassigned.
  subscribedPath_ = path;
  changedToken_ = path->onChanged.addListener(this, [this] { OnPathChanged(); });
}

void PathFollowerBase::onDestroy() {
  if (!hasStarted()) return;  // a copy that never started holds its original's token
  if (eng::BezierPath* path = subscribedPath_.get()) path->onChanged.removeListener(changedToken_);
}

void PathFollowerBase::OnPathChanged() {
  if (eng::BezierPath* path = pathCreator.get()) distanceTravelled = path->closestDistance(transform().position());
}

void PathFollowerBase::Move() {
  eng::BezierPath* path = pathCreator.get();
  if (!path) return;
  // At speed 20 a 0.02 s step adds 0.4 units.
  distanceTravelled += currentSpeed * eng::Time::deltaTime();
  transform().setPosition(path->pointAtDistance(distanceTravelled, endOfPathInstruction));
  transform().setRotation(path->rotationAtDistance(distanceTravelled, endOfPathInstruction));
}

void PathFollower1::awake() { Instance = eng::Ref<PathFollower1>(this); }

void PathFollower1::fixedUpdate() {
  if (!pathCreator) return;
  timer += eng::Time::deltaTime();
  if (timer >= changeSpeedInterval) timer = 0;
  Move();
}

void PathFollower::start() {
  if (!isMove) PathFollowerBase::start();
}

void PathFollower::fixedUpdate() {
  if (isMove || !pathCreator) return;
  timer += eng::Time::deltaTime();
  if (timer >= changeSpeedInterval) {
    currentSpeed = eng::Random::range(minSpeed, maxSpeed);
    timer = 0;
  }
  Move();
}

}  // namespace game
