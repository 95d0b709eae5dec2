#pragma once
// A skull on the race track: the player's racer picks it up once for one coin.
#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace game {

class RaceSkull final : public eng::Component {
 public:
  ENG_COMPONENT(RaceSkull)

  void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
