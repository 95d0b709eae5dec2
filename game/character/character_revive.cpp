// The revive after a failed run: a rewarded video, then a countdown back into the run.
#include "game/character/character_controller.h"
#include "game/character/character_controller_detail.h"

#include <cstdio>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/camera/virtual_camera.h"
#include "engine/path/path_mover.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/ads/mediation_manager.h"
#include "game/economy/galary_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"
#include "game/flow/ui_manager.h"
#include "game/interact/effect_container.h"
#include "game/interact/lawra.h"
#include "game/interact/special_item.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/util/function_timer.h"

namespace VANTORIX::CharacterController3 {

using namespace detail;

// --- revive ----------------------------------------------------------------------------------

void CharacterController::Revive() { startCoroutine(DelayInRevive()); }

eng::Routine CharacterController::DelayInRevive() {
  if (auto* ads = game::MediationManager::Instance()) {
    ads->Showreardedad([self = eng::Ref<CharacterController>(this)] {
      if (self) self->ReviveCharacter();
    });
  }
  co_await eng::WaitForSeconds{0.5};
}

void CharacterController::ReviveCharacter() {
  GameController::changeGameState.invoke(GameState::Revive);
  if (virtualCamera) virtualCamera->setEnabled(true);
  // An insect that died at level 1 comes back at level 1, not at the count 0 of its death,
  // so it can eat and be hurt again.
  if (currentLevelCount < 1) {
    currentLevelCount = 1;
    currentLevel = 1;
  }

  eng::Vec3 p = transform().localPosition();
  transform().setLocalPosition({kReviveX, p.y, p.z + kReviveAdvance});

  eng::tween::scale(transform(), 1.0f, 0.01);
  if (currentInsect) {
    currentInsect->setActive(true);
    // Grows back from nothing to full size.
    eng::Transform& model = currentInsect->transform();
    model.setLocalScale(eng::Vec3::zero());
    eng::tween::scale(model, eng::Vec3::one(), 1).setRelative().setEase(eng::Ease::OutBounce);
  }

  if (reviveFiller) {
    if (eng::Transform* panel = reviveFiller->transform().parent()) panel->gameObject().setActive(true);
  }
  MergeSystem::FunctionTimer::Create(
      [self = eng::Ref<CharacterController>(this)] {
        if (self) self->AfterReviveCountdown();
      },
      reviveFiller, static_cast<float>(kReviveCountdownSeconds), {}, true, false);
}

void CharacterController::AfterReviveCountdown() {
  if (splineMove) splineMove->resume();
  if (auto* b = behaviourAt(0)) b->CanControl(true);
  if (currentInsectAnimator) currentInsectAnimator->setTrigger("Walk");
  if (reviveFiller) {
    if (eng::Transform* panel = reviveFiller->transform().parent()) panel->gameObject().setActive(false);
  }
  MergeSystem::FunctionTimer::Create(
      [self = eng::Ref<CharacterController>(this)] {
        if (!self) return;
        if (eng::Collider* c = self->Collider()) c->setEnabled(true);
        // Back to the body the run had: a kinematic runner made dynamic here would be pushed
        // back by every solid prop (a ramp) and fall behind its carrier for the rest of the run.
        if (self->m_Rigidbody) self->m_Rigidbody->isKinematic = self->runBodyKinematic_;
      },
      static_cast<float>(kPhysicsBackSeconds));
}

}  // namespace VANTORIX::CharacterController3
