#pragma once
// Gives a wandering insect a purpose once the player's insect comes near (its trigger check
// decides): a stronger insect chases it straight across the ground, a weaker one flees for good
// round a loop of five waypoints with its navigation agent. A caught insect has it disabled.
#include <vector>

#include "engine/engine.h"
#include "engine/nav/nav_agent.h"

namespace VANTORIX::CharacterController3 {
class CharacterController;
}

namespace game {

class MoveTowardPlayer : public eng::Behaviour {
 public:
  ENG_COMPONENT(MoveTowardPlayer)

  // The flight loops over this many waypoints, whatever the array holds beyond them.
  static constexpr int kLoopWaypoints = 5;

  eng::Ref<VANTORIX::CharacterController3::CharacterController> characterController;
  // The last one created.
  static inline eng::ClassWide<eng::Ref<MoveTowardPlayer>> Instance;
  // The player's insect (set on every pursuer when the open world starts).
  eng::Ref<eng::Transform> target;
  eng::Ref<eng::Transform> targetParent;
  float speed = 5;
  bool isReached = false;            // while true the pursuit is paused
  bool isTriggerCheck = false;       // hunting the player
  bool isOppositeDirection = false;  // one-shot request to start fleeing
  bool isDestination = false;        // fleeing along the waypoints
  eng::Ref<eng::NavAgent> agent;
  std::vector<eng::Ref<eng::Transform>> aiDestination;  // at least five
  int aiIndex = 0;

  void awake() override;
  void update() override;
  // Sends the agent to the current waypoint.
  void Destination();
};

}  // namespace game
