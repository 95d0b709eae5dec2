#pragma once
// The power pad: the player's racer that runs over it is offered a rewarded video; the reward
// speeds the whole race up (time scale 1.45 until the finish), sets the player's speed to 33
// and disarms the listed hurdles.
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace game {

struct RacePlayerHurdle {
  eng::Ref<eng::GameObject> raceHurdle;  // a hurdle whose collider lies among its descendants
};

class PlayerPowerRace final : public eng::Component {
 public:
  ENG_COMPONENT(PlayerPowerRace)

  static constexpr float kRewardTimeScale = 1.45f;
  static constexpr float kRewardSpeed = 33;

  std::vector<RacePlayerHurdle> racePlayerHurdle;
  eng::Ref<eng::GameObject> playerPowerTool;

  void onTriggerEnter(eng::Collider& other) override;
  // The rewarded video's callback.
  void OnPlayerPowerReward();
};

}  // namespace game
