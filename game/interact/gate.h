#pragma once
// A gate on the path: passing it raises or lowers the insect's evolution level by one. It
// reacts once and does not look at the toucher's tag.
#include "engine/engine.h"
#include "game/interact/trigger_effector.h"

namespace VANTORIX::CharacterController3 {
class CharacterController;
}

namespace game {

enum class Gates : int32_t { upGradeGate = 0, DownGradeGate = 1 };

class Gate final : public VANTORIX::InteractSyetem::TriggerEffector {
 public:
  ENG_COMPONENT(Gate)

  Gates gateType = Gates::upGradeGate;
  eng::Ref<VANTORIX::CharacterController3::CharacterController> characterController;

 protected:
  void OnEffect(eng::Collider& other, VANTORIX::InteractSyetem::IEffectContainer& container) override;
};

}  // namespace game
