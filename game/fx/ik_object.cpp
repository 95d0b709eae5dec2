/*
 * Targets flow one way, from a shown pose object into its controller, which turns the spine using
 * the look target.
 */
#include "game/fx/ik_object.h"

namespace game {

void Ik_Data::Update_ikData(Ik_Data& data) const {
  auto take = [](const eng::Ref<eng::Transform>& mine, eng::Ref<eng::Transform>& theirs) {
    // A target set by an earlier pose stays in force until another pose sets it; hiding a pose
    // restores nothing.
    if (mine) theirs = mine;
  };
  take(LookAtTraget, data.LookAtTraget);
  take(RH, data.RH);
  take(LH, data.LH);
  take(RF, data.RF);
  take(LF, data.LF);
  take(Spine_01, data.Spine_01);
}

void IKControl::lateUpdate() {
  if (!ikActive) return;
  eng::Transform* spine = SpineBone.get();
  eng::Transform* look = ik_Data.LookAtTraget.get();
  if (spine && look) spine->lookAt(look->position());
}

void IK_Object::onEnable() {
  if (IKControl* c = iKControl.get()) ik_Data.Update_ikData(c->ik_Data);
}

}  // namespace game
