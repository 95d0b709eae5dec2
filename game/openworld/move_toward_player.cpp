/*
 * Moves an insect in two ways: by writing its transform straight towards the target while
 * isTriggerCheck is set, or by handing its agent one waypoint after another once
 * isOppositeDirection has been consumed.
 */
#include "game/openworld/move_toward_player.h"

#include <string>

#include "engine/log/log.h"

namespace game {

void MoveTowardPlayer::awake() {
  Instance = eng::Ref<MoveTowardPlayer>(this);
  agent = getComponent<eng::NavAgent>();
}

void MoveTowardPlayer::Destination() {
  eng::NavAgent* a = agent.get();
  if (!a) return;
  if (aiIndex < 0 || aiIndex >= static_cast<int>(aiDestination.size())) {
    eng::Debug::logWarning("MoveTowardPlayer: waypoint " + std::to_string(aiIndex) + " of " + name() + " is missing");
    return;
  }
  if (eng::Transform* w = aiDestination[static_cast<size_t>(aiIndex)].get()) a->setDestination(w->position());
}

void MoveTowardPlayer::update() {
  eng::Transform& self = transform();
  if (isTriggerCheck) {
    if (eng::Transform* t = target.get()) {
      eng::Vec3 p = self.position();
      // Taking the target's height, even while paused, leaves the direction below without a
      // vertical part, so the chase stays level.
      p.y = t->position().y;
      self.setPosition(p);
      if (t->gameObject().activeInHierarchy() && !isReached) {
        const eng::Vec3 to = t->position() - p;
        const float d = to.magnitude();
        if (d >= 0.00001f) {
          self.lookAt(*t);
          self.setPosition(p + to / d * (speed * eng::Time::deltaTime()));
        }
      }
    }
  }
  eng::NavAgent* a = agent.get();
  if (isOppositeDirection) {
    Destination();
    isOppositeDirection = false;
    isDestination = true;
  }
  // Until the path is ready, the remaining distance must not count as an arrival, or a waypoint
  // could be skipped.
  if (!a || !a->isActiveAndEnabled() || a->pathPending()) return;
  if (isDestination && a->remainingDistance() <= a->stoppingDistance) {
    // After waypoint 4 the index returns to 0: (4 + 1) % 5 = 0.
    aiIndex = (aiIndex + 1) % kLoopWaypoints;
    Destination();
  }
}

}  // namespace game
