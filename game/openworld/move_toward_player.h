#pragma once
// Gives a wandering insect a purpose: chase the player's insect, or flee along waypoints.
// Only the switch is here so far (a caught insect has it disabled); the pursuit and the flight
// come with the wandering insects' movement, and until then the component moves nothing.
#include "engine/engine.h"

namespace game {

class MoveTowardPlayer : public eng::Behaviour {
 public:
  ENG_COMPONENT(MoveTowardPlayer)

  // The player's insect.
  eng::Ref<eng::Transform> target;
  float speed = 5;
};

}  // namespace game
