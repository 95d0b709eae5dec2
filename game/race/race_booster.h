#pragma once
// A boost pad: the player's racer that runs over it goes 20 faster for 1.65 seconds. Boosts
// stack, and each pad takes back its own 20 when its time is up. Any racer makes the pad buzz.
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "game/race/path_follower.h"

namespace GameAssets::GameSet::GameDevUtils::Managers {

class RaceBooster final : public eng::Component {
 public:
  ENG_COMPONENT(RaceBooster)

  static constexpr float kBoost = 20;
  static constexpr float kBoostSeconds = 1.65f;

  void onTriggerEnter(eng::Collider& other) override;

 private:
  eng::Routine RaceResetSpeed(eng::Ref<game::PathFollower1> follower);
};

}  // namespace GameAssets::GameSet::GameDevUtils::Managers
