#pragma once
// The inverse-kinematics targets of a model and the pose objects that switch them. IKControl
// steers its model's spine toward the look target while `ikActive`; IK_Object, when shown,
// copies the targets it sets into its controller, so a designer switches poses by showing one
// pose object or another. Targets a pose leaves unset keep the controller's.
#include "engine/engine.h"

namespace eng {
class Animator;
}

namespace game {

struct Ik_Data {
  eng::Ref<eng::Transform> LookAtTraget, RH, LH, RF, LF, Spine_01;

  // Overwrites in `data` only the targets set here.
  void Update_ikData(Ik_Data& data) const;
};

class IKControl : public eng::Behaviour {
 public:
  ENG_COMPONENT(IKControl)
  eng::Ref<eng::Animator> animator;
  bool ikActive = true;
  bool IsInEditMode = false;
  Ik_Data ik_Data;
  eng::Ref<eng::Transform> SpineBone;  // the bone turned toward the look target

  void lateUpdate() override;
};

class IK_Object : public eng::Behaviour {
 public:
  ENG_COMPONENT(IK_Object)
  eng::Ref<IKControl> iKControl;
  Ik_Data ik_Data;

  void onEnable() override;
};

}  // namespace game
