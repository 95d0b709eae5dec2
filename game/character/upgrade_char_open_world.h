#pragma once
// A level-up point of the open world, paid by a rewarded video: walking into it opens its offer
// and asks for the video; the reward raises the evolution level by one and sets the insect up
// for roaming at its new size (label height, scale, the wanderers' target, the catch ring). The
// offer's refusal button is the character's RewardedNoClick, which closes the offer it points
// at (the one touched last). Every touch asks again.
#include "engine/engine.h"

namespace eng {
class Collider;
}

namespace VANTORIX::CharacterController3 {

class CharacterController;

class UpgradeCharOpenWorld : public eng::Behaviour {
 public:
  ENG_COMPONENT(UpgradeCharOpenWorld)

  static constexpr float kWalkOnSpeed = 8;
  static constexpr float kRoamScale = 1.7f;
  static constexpr float kLabelRise = 2;
  static constexpr double kSnapSeconds = 0.01;

  eng::Ref<CharacterController> upgradeCharacterOpenWorld;  // found at start
  eng::Ref<eng::GameObject> rewardRange;       // the point's range on the ground
  eng::Ref<eng::GameObject> upgradeCharPanel;  // the offer on the screen; hidden until a touch

  // The reward callback.
  void UpgradeCharacterOpenWorld();

  void start() override;
  void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace VANTORIX::CharacterController3
