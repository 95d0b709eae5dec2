/*
 * Runs a larva from its crawl to its catch. onFight sets canfight, which lets fixedUpdate move the
 * larva and onTriggerEnter accept a limb; a catch clears the flag, adds one to the character's
 * eatLarwa and hands the larva to Swallow. When eatLarwa equals totalLarwa, the insect is
 * swallowed too, and delay() then applies the upgrade and requests the Complete state.
 */
#include "game/interact/lawra.h"

#include <algorithm>

#include "engine/anim/particle_effect.h"
#include "engine/physics/physics.h"
#include "game/character/character_controller.h"
#include "game/economy/upgarde_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"
#include "game/interact/contact_helpers.h"
#include "game/interact/level_event.h"

namespace VANTORIX::InteractSyetem {

using CharacterController = VANTORIX::CharacterController3::CharacterController;
using Sound = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

namespace {

// Prefers the character held by the reference hub and searches the scene only when the hub or its
// reference is empty. The result can still be null, so callers test it.
CharacterController* TheCharacter() {
  if (game::ReferenceManager* hub = game::ReferenceManager::Instance(); hub && hub->characterController)
    return hub->characterController.get();
  return eng::findObjectOfType<CharacterController>();
}

}  // namespace

void Lawra::awake() { CharacterController::onFight.subscribe(this, &Lawra::StartFight); }

void Lawra::start() {
  invoke("ChangeBehaviour", 0.1, [this] { ChangeBehaviour(); });
}

// Removes the body present by then, turns the larva to -113 degrees about y and brings it to
// height 0.15 at its current x and z.
void Lawra::ChangeBehaviour() {
  if (auto* body = getComponent<eng::Rigidbody>()) eng::destroy(body);
  eng::tween::rotate(transform(), {0, -113, 0}, 0.1);
  const eng::Vec3 p = transform().position();
  eng::tween::move(transform(), {p.x, 0.15f, p.z}, 0.1);
}

void Lawra::fixedUpdate() {
  // The larva moves itself; the body the spawner gives it carries its contacts and keeps it
  // upright. Left to gravity it would fall through the run's ground, which has no collider.
  if (auto* body = getComponent<eng::Rigidbody>(); body && !body->isKinematic) body->isKinematic = true;
  if (!canfight || !target) return;
  // Share of the gap closed in this step: with a step of 0.02 seconds it is 0.02 * 0.2 = 0.004, or
  // 0.04 of a gap of 10, so the crawl slows as the gap shrinks. The clamp keeps a very long step
  // from overshooting the target.
  const float t = std::clamp(eng::Time::deltaTime() * kApproachRate, 0.0f, 1.0f);
  transform().setPosition(eng::Vec3::lerpUnclamped(transform().position(), target->position(), t));
}

void Lawra::onTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().compareTag("Legs") || !canfight) return;
  if (auto* s = Sound::Get()) s->PlayOneShot(s->eatInsect, 0.7f);
  EatEffect(other);
  CharacterController* c = TheCharacter();
  // EatEffect has already counted this larva, so with totalLarwa at 3 the third catch passes the
  // test.
  if (c && c->eatLarwa == c->totalLarwa) PlayerEatEffect(other);
}

void Lawra::EatEffect(eng::Collider& limb) {
  CharacterController* c = TheCharacter();
  if (c) c->eatLarwa += 1;
  canfight = false;
  DestroyColliders(gameObject());
  LevelEvents::Raise(LevelEventKind::LarvaCaught, transform().position(), c ? c->eatLarwa : 0);
  Swallow(transform(), limb, false);
}

void Lawra::PlayerEatEffect(eng::Collider& limb) {
  canfight = false;
  DestroyColliders(gameObject());
  CharacterController* c = TheCharacter();
  if (c && c->currentInsect) {
    LevelEvents::Raise(LevelEventKind::InsectCaught, c->currentInsect->transform().position());
    Swallow(c->currentInsect->transform(), limb, true);
  }
  // Started outside the block above, so the level completes even when there is no insect to
  // swallow.
  startCoroutine(delay());
}

void Lawra::Swallow(eng::Transform& t, eng::Collider& limb, bool hideInsect) {
  // A caught body is carried by the limb, not by physics.
  if (auto* body = t.gameObject().getComponent<eng::Rigidbody>()) body->isKinematic = true;
  t.setParent(&limb.transform(), false);
  t.setLocalPosition(eng::Vec3::zero());
  limb.setEnabled(false);
  // The larva, the limb and the swallowed object may each be gone when the tween ends, so the
  // callback holds references and tests them one by one.
  eng::Ref<Lawra> self(this);
  eng::Ref<eng::Collider> limbRef(&limb);
  eng::Ref<eng::GameObject> swallowed(&t.gameObject());
  eng::tween::scale(t, kCaughtScale, kShrinkSeconds).onComplete([self, limbRef, swallowed, hideInsect] {
    if (hideInsect) {
      if (swallowed) swallowed->setActive(false);
    } else if (self && self->antData) {
      self->antData->setActive(false);
    }
    if (limbRef) limbRef->setEnabled(true);
    if (self && self->Death) self->Death->play();
  });
}

eng::Routine Lawra::delay() {
  // As long as the 0.5 second shrink, so the state changes at about the time the insect is hidden.
  co_await eng::WaitForSeconds{kCompleteAfterSeconds};
  game::UpgardeManager::UpgradeFactorOfCharacter(kWinUpgradeFactor);
  game::GameController::changeGameState.invoke(game::GameState::Complete);
}

}  // namespace VANTORIX::InteractSyetem
