#pragma once
// Gives a wandering insect a purpose: chase the player's insect, or flee along waypoints.
// Only the switch and the awareness flags are here so far (a caught insect has it disabled; the
// awareness volume sets the flags); the pursuit and the flight come with the wandering insects'
// movement, and until then the component moves nothing.
#include "engine/engine.h"

namespace game {

class MoveTowardPlayer : public eng::Behaviour {
 public:
  ENG_COMPONENT(MoveTowardPlayer)

  // The player's insect.
  eng::Ref<eng::Transform> target;
  float speed = 5;
  bool isReached = false;            // arrived where it was heading
  bool isTriggerCheck = false;       // hunting the player
  bool isOppositeDirection = false;  // fleeing from the player
};

}  // namespace game
