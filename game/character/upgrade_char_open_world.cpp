/*
 * Sells one evolution level for a rewarded video and refits the open-world scene to the resulting
 * model. A touch by the player shows the offer, registers this point with the character and asks
 * for the video at once, with no yes button in between. The reward callback closes the offer, lets
 * the insect move, raises the level and only then works on the model, its followers and its catch
 * ring. Objects that are not set are skipped one by one.
 */
#include "game/character/upgrade_char_open_world.h"

#include <vector>

#include "engine/physics/physics.h"
#include "engine/ui/joystick.h"
#include "game/ads/mediation_manager.h"
#include "game/character/character_controller.h"
#include "game/character/power_up_reward.h"
#include "game/flow/haptics.h"
#include "game/flow/sound_manager.h"
#include "game/openworld/insect_controller.h"
#include "game/openworld/move_toward_player.h"

namespace VANTORIX::CharacterController3 {

using Sound = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

void UpgradeCharOpenWorld::start() {
  upgradeCharacterOpenWorld = eng::findObjectOfType<CharacterController>();
  if (eng::GameObject* p = upgradeCharPanel.get()) p->setActive(false);
}

void UpgradeCharOpenWorld::onTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  // Without advertising there is nothing to offer.
  if (!game::MediationManager::Instance()) return;
  if (eng::GameObject* p = upgradeCharPanel.get()) p->setActive(true);
  // The refusal button closes the offer that is open now.
  if (CharacterController* c = upgradeCharacterOpenWorld.get()) c->panelsToDeactivate = this;
  // Raised ahead of the request, so listeners hear Offered before the Requested that
  // RequestRewarded raises.
  PowerUpEvents::Raise(PowerUpKind::OpenWorldUpgrade, PowerUpStep::Offered, transform().position());
  RequestRewarded(this, &UpgradeCharOpenWorld::UpgradeCharacterOpenWorld, PowerUpKind::OpenWorldUpgrade);
}

void UpgradeCharOpenWorld::UpgradeCharacterOpenWorld() {
  game::Haptics::Nope();
  if (Sound* s = Sound::Get()) s->PlayOneShot(s->upGrade, 1);
  // The offer and the ground range are hidden before the character is looked up, so they go away
  // even if it no longer exists.
  if (eng::GameObject* p = upgradeCharPanel.get()) p->setActive(false);
  if (eng::GameObject* r = rewardRange.get()) r->setActive(false);
  CharacterController* c = upgradeCharacterOpenWorld.get();
  if (!c) return;
  if (game::InsectController* m = c->insectController.get()) m->insectMoveSpeed = kWalkOnSpeed;
  if (eng::Joystick* stick = c->insectJoystick.get()) stick->gameObject().setActive(true);
  // Kept before the raise, because the closing event reports both levels: from 3 to 4 it carries
  // value 4 and before 3.
  const int before = c->currentLevelCount;
  RaiseCharacterLevel(*c);
  // As on entering the open world, for the new model.
  if (eng::GameObject* canvas = c->canvasPlayer.get())
    for (const CharacterController::InsectsData& d : c->insects)
      eng::tween::moveY(canvas->transform(), d.canvusOffset + kLabelRise, kSnapSeconds);
  // Read after the raise, so that the scale, the targets and the ring below apply to the model now
  // in use.
  eng::GameObject* model = c->currentInsect.get();
  if (model) eng::tween::scale(model->transform(), {kRoamScale, kRoamScale, kRoamScale}, kSnapSeconds);
  if (eng::Transform* root = c->insect.get()) {
    std::vector<game::MoveTowardPlayer*> movers;
    root->gameObject().getComponentsInChildren(movers, true);
    // The wanderers hold a pointer to the model they head for, so each one is pointed at the
    // current model, or at nothing when there is none.
    for (game::MoveTowardPlayer* m : movers) m->target = model ? &model->transform() : nullptr;
  }
  // The catch ring's holder: the first child of the model's second child.
  if (model && model->transform().childCount() > 1) {
    eng::Transform* second = model->transform().children()[1];
    if (second->childCount() > 0) {
      eng::Transform* ring = second->children()[0];
      ring->gameObject().setActive(true);
      // The holder is made active and shrunk to zero before PlayerDetectionArea is called; keep
      // that order.
      ring->setLocalScale({0, 0, 0});
    }
  }
  c->PlayerDetectionArea();
  RotateBarSprite(*c);
  PowerUpEvents::Raise(PowerUpKind::OpenWorldUpgrade, PowerUpStep::Granted, transform().position(),
                       static_cast<float>(c->currentLevelCount), static_cast<float>(before));
}

}  // namespace VANTORIX::CharacterController3
