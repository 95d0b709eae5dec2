#pragma once
// A catch-area upgrade point of the open world. Walking into it opens a yes/no offer and, half a
// second later, stops the insect and hides the joystick; yes asks for a rewarded video whose
// reward grows the catch ring by 0.05 a side (and every catch radius with it); no, or yes
// without an advertising bridge, closes the offer and lets the insect walk on. A reward that
// never comes leaves the offer open and the insect standing until a button is pressed.
#include "engine/engine.h"

namespace eng {
class Collider;
}

namespace VANTORIX::CharacterController3 {

class CharacterController;

class UpgradeCharDetectArea : public eng::Behaviour {
 public:
  ENG_COMPONENT(UpgradeCharDetectArea)

  static constexpr double kStopAfterSeconds = 0.5;  // real time
  static constexpr float kWalkOnSpeed = 8;
  static constexpr float kGrowth = 0.05f;

  eng::Ref<CharacterController> characterController;     // found at start
  eng::Ref<eng::GameObject> upgradeCharDetectAreaPanel;  // the yes/no offer; hidden at start

  void OnClickYesUpgradeCharacterAreaButton();
  void OnClickNoUpgradeCharacterAreaButton();
  // The reward callback.
  void UpgradePlayerDetectionArea();

  void start() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  // Hides the offer and lets the insect walk on: the refusal, and the first half of the reward.
  void CloseOffer();
};

}  // namespace VANTORIX::CharacterController3
