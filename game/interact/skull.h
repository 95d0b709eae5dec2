#pragma once
// A skull on the path, worth coins. Touched by the insect's body it vanishes and pays one coin
// at once. Grabbed by a limb (a collider tagged "Legs") it shrinks into the limb first, and
// limb-caught skulls pay one coin for every second one, counted across levels in the store.
#include "engine/engine.h"
#include "game/interact/trigger_effector.h"

namespace VANTORIX::CharacterController3 {
class CharacterController;
}

namespace VANTORIX::InteractSyetem {

class Skull final : public TriggerEffector {
 public:
  ENG_COMPONENT(Skull)
  static constexpr double kShrinkSeconds = 0.5;

  eng::Ref<VANTORIX::CharacterController3::CharacterController> characterController;

  // Limb-caught skulls since the last one that paid ("SkullCOunt"), straight through the store.
  [[nodiscard]] static int SkullCOunt();
  static void SkullCOunt(int value);

 protected:
  void OnEffect(eng::Collider& other, IEffectContainer& container) override;

 private:
  void CaughtByLimb(eng::Collider& limb);
  void TouchedByPlayer(eng::Collider& body);
  void LimbShrinkDone(eng::Ref<eng::Collider> limb);
};

}  // namespace VANTORIX::InteractSyetem
