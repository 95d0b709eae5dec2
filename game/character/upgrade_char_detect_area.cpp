/*
 * Grows the catch ring in exchange for a rewarded video. A touch opens the offer and schedules
 * three delayed stops; either answer ends in CloseOffer, which cancels those still pending and
 * sets the insect going again. The reward then scales the ring and passes the new scale on to the
 * catch colliders. The delayed calls are found again by their ids, so scheduling and cancelling
 * must use the same ones.
 */
#include "game/character/upgrade_char_detect_area.h"

#include "engine/anim/particle_effect.h"
#include "engine/physics/physics.h"
#include "engine/ui/joystick.h"
#include "game/character/character_controller.h"
#include "game/character/power_up_reward.h"
#include "game/openworld/insect_controller.h"
#include "game/openworld/look_at_manager.h"

namespace VANTORIX::CharacterController3 {

namespace {
constexpr const char* kHideStick = "HideJoystick";
constexpr const char* kStopWalk = "StopInsect";
constexpr const char* kStopSpeed = "StopSpeed";

// Resolves the movement component at the moment of the call, giving null when the character or its
// controller is gone, so the delayed stops can run late without a check of their own.
game::InsectController* mover(const eng::Ref<CharacterController>& c) {
  return c ? c->insectController.get() : nullptr;
}
}  // namespace

void UpgradeCharDetectArea::start() {
  characterController = eng::findObjectOfType<CharacterController>();
  if (eng::GameObject* panel = upgradeCharDetectAreaPanel.get()) panel->setActive(false);
}

void UpgradeCharDetectArea::onTriggerEnter(eng::Collider& other) {
  // Other colliders neither open the offer nor schedule a stop.
  if (!other.gameObject().compareTag("Player")) return;
  if (eng::GameObject* panel = upgradeCharDetectAreaPanel.get()) panel->setActive(true);
  PowerUpEvents::Raise(PowerUpKind::DetectArea, PowerUpStep::Offered, transform().position());
  // Real time: the stop comes while the game's time scale is paused as well.
  invokeRealtime(kHideStick, kStopAfterSeconds, [this] {
    if (CharacterController* c = characterController.get())
      if (eng::Joystick* stick = c->insectJoystick.get()) stick->gameObject().setActive(false);
  });
  invokeRealtime(kStopWalk, kStopAfterSeconds, [this] {
    if (game::InsectController* m = mover(characterController)) m->isMoving = false;
  });
  invokeRealtime(kStopSpeed, kStopAfterSeconds, [this] {
    if (game::InsectController* m = mover(characterController)) m->insectMoveSpeed = 0;
  });
}

void UpgradeCharDetectArea::OnClickYesUpgradeCharacterAreaButton() {
  // False means there is no advertising bridge, so no callback will ever come; taking the refusal
  // path keeps the player from being stuck in front of the offer. When the request does go out,
  // the panel stays open until the reward or a refusal.
  if (!RequestRewarded(this, &UpgradeCharDetectArea::UpgradePlayerDetectionArea, PowerUpKind::DetectArea))
    OnClickNoUpgradeCharacterAreaButton();
}

void UpgradeCharDetectArea::CloseOffer() {
  // A stop still pending from the touch would strand the insect after the offer closed.
  cancelInvoke(kHideStick);
  // Cancelling comes before the speed and the joystick are restored. An answer given 0.2 s after
  // the touch would otherwise be undone 0.3 s later, when the stops fall due.
  cancelInvoke(kStopWalk);
  cancelInvoke(kStopSpeed);
  if (eng::GameObject* panel = upgradeCharDetectAreaPanel.get()) panel->setActive(false);
  CharacterController* c = characterController.get();
  if (!c) return;
  if (game::InsectController* m = c->insectController.get()) m->insectMoveSpeed = kWalkOnSpeed;
  if (eng::Joystick* stick = c->insectJoystick.get()) stick->gameObject().setActive(true);
}

void UpgradeCharDetectArea::OnClickNoUpgradeCharacterAreaButton() {
  CloseOffer();
  PowerUpEvents::Raise(PowerUpKind::DetectArea, PowerUpStep::Refused, transform().position());
}

void UpgradeCharDetectArea::UpgradePlayerDetectionArea() {
  // Closed before the ring is looked up, so the insect walks on even when there is no ring to grow
  // and no Granted event is raised.
  CloseOffer();
  CharacterController* c = characterController.get();
  eng::ParticleEffect* ring = c ? c->detectAreaParticleSystem.get() : nullptr;
  if (!ring) {
    eng::Debug::logWarning("UpgradePlayerDetectionArea: the catch ring is not set up yet");
    return;
  }
  eng::Transform& t = ring->transform();
  // Read before the scale changes, since the event reports both values: a ring at 1.0 grows to
  // 1.05 and is reported as 1.05 with 1.0 before. Growth adds up, so a second reward gives 1.1.
  const float before = t.localScale().x;
  t.setLocalScale(t.localScale() + eng::Vec3{kGrowth, kGrowth, kGrowth});
  // The colliders are given the scale after the growth, which keeps the catch radius in step with
  // the visible ring.
  if (game::LookAtManager* area = c->LookAtManager.get()) area->GetColliders(t.localScale());
  PowerUpEvents::Raise(PowerUpKind::DetectArea, PowerUpStep::Granted, transform().position(), t.localScale().x,
                       before);
}

}  // namespace VANTORIX::CharacterController3
