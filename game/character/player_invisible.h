#pragma once
// An invisibility point of the open world, paid by a rewarded video: for 10 seconds the
// wandering insects' awareness spheres are off, so none of them starts to chase or flee. Every
// touch asks again.
#include "engine/engine.h"

namespace eng {
class Collider;
}

namespace VANTORIX::CharacterController3 {

class CharacterController;

class PlayerInvisible : public eng::Behaviour {
 public:
  ENG_COMPONENT(PlayerInvisible)

  static constexpr double kInvisibleSeconds = 10;

  eng::Ref<CharacterController> characterInvisible;  // found at start

  // The reward callback.
  void TriggerInvisibleCharacter();

  void start() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  eng::Routine TriggerVisibleCharacter();
  // Switches the awareness spheres under the character's wanderers root on or off.
  void SetAwareness(bool on);
};

}  // namespace VANTORIX::CharacterController3
