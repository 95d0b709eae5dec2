#pragma once
// Starts the train's two spline movers: on its first physics step it enables the mover on its
// own object and the one on `player`, then switches itself off.
#include "engine/engine.h"

namespace game {

class SnakeMovement;

class FollowPlayerSpeed : public eng::Behaviour {
 public:
  ENG_COMPONENT(FollowPlayerSpeed)

  eng::Ref<SnakeMovement> OxygenCylendarMove;
  eng::Ref<eng::GameObject> player;

  void fixedUpdate() override;
};

}  // namespace game
