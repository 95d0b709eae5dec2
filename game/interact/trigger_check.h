#pragma once
// The awareness volume round a wandering insect of the open-world area (on a child of the
// insect): when the player's insect comes near, a bigger wanderer hunts it and a smaller or
// equal one flees at the fleeing speed.
#include "engine/engine.h"

namespace game {

class TriggerCheck : public eng::Behaviour {
 public:
  ENG_COMPONENT(TriggerCheck)
  static constexpr float kFleeSpeed = 6.5f;

  void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
