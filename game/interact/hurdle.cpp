/*
 * Turns a contact with an obstacle into its cost for the insect. The two InteractSyetem hurdles
 * look up the character behind the collider, raise HurdleHit, take a quarter step off the
 * progression and restart the hit tween. The Chitterfall one checks the Player tag first, requests
 * the Fail state once and leaves the visible death to a chain of tweens. Each stores the character
 * it found in characterController.
 */
#include "game/interact/hurdle.h"

#include "engine/anim/particle_effect.h"
#include "engine/camera/virtual_camera.h"
#include "engine/physics/physics.h"
#include "engine/tween/designed_tween.h"
#include "game/character/character_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/haptics.h"
#include "game/flow/sound_manager.h"
#include "game/interact/character_contact.h"
#include "game/interact/level_event.h"

namespace VANTORIX::InteractSyetem {

using CharacterController = VANTORIX::CharacterController3::CharacterController;

namespace {

constexpr float kQuarterStep = -0.25f;

void RestartHit(CharacterController& c) {
  if (c.currentInsect) eng::tween::restartById(*c.currentInsect, "Hit");
}

}  // namespace

void Hurdle::OnEffect(eng::Collider& other, IEffectContainer& container) {
  // Set ahead of the character lookup, so the mark stays even when the toucher has no character.
  triggered = true;
  TriggerEffector::OnEffect(other, container);
  CharacterController* c = CharacterOf(other);
  characterController = c;
  if (c == nullptr) return;
  if (c->hitOnHigerlevelParticle) c->hitOnHigerlevelParticle->play();
  LevelEvents::Raise(LevelEventKind::HurdleHit, transform().position());
  c->CurrentPorgression(static_cast<int>(level), kQuarterStep);
  RestartHit(*c);
}

void SpikeHurdle::OnEffect(eng::Collider& other, IEffectContainer& container) {
  game::Haptics::Nope();
  triggered = true;
  TriggerEffector::OnEffect(other, container);
  // GroundAction reads this field, so it has to be set first. With null, GroundAction does
  // nothing, but the collider below is switched off all the same.
  characterController = CharacterOf(other);
  GroundAction();
  if (auto* own = getComponent<eng::Collider>()) own->setEnabled(false);
}

void SpikeHurdle::GroundAction() {
  CharacterController* c = characterController.get();
  if (c == nullptr) return;
  LevelEvents::Raise(LevelEventKind::HurdleHit, transform().position());
  c->CurrentPorgression(static_cast<int>(level), kQuarterStep);
  RestartHit(*c);
}

}  // namespace VANTORIX::InteractSyetem

namespace Chitterfall {

using CharacterController = VANTORIX::CharacterController3::CharacterController;
using Sound = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

void Hurdle::OnEffect(eng::Collider& other, VANTORIX::InteractSyetem::IEffectContainer& container) {
  TriggerEffector::OnEffect(other, container);
  if (!ObjectOf(other).compareTag("Player")) return;
  CharacterController* c = VANTORIX::InteractSyetem::CharacterOf(other);
  characterController = c;
  if (c == nullptr) return;
  // isDestroy lets the fail request, the camera switch and the death tweens through once; the
  // physics lines after the block run again at later contacts.
  if (!isDestroy) {
    VANTORIX::InteractSyetem::LevelEvents::Raise(VANTORIX::InteractSyetem::LevelEventKind::DeadlyHurdle,
                                                 transform().position());
    game::GameController::changeGameState.invoke(game::GameState::Fail);
    if (c->virtualCamera) c->virtualCamera->setEnabled(false);
    DeathOf(*c);
    isDestroy = true;
  }
  if (c->m_Rigidbody) c->m_Rigidbody->isKinematic = true;
  if (auto* own = c->getComponent<eng::Collider>()) own->setEnabled(false);
}

// Shake, turn away, shrink, then the splash where the insect stood.
void Hurdle::DeathOf(CharacterController& c) {
  // The callbacks run after this call has returned, when the character may be gone, so every stage
  // tests the reference first. Each stage starts when the one before completes: 0.2 + 0.35 + 0.4
  // puts the splash about 0.95 seconds after the contact.
  eng::Ref<CharacterController> self(&c);
  eng::tween::shakeRotation(c.transform(), kShakeSeconds, {300, 300, 300}, 10, 90, true)
      .setEase(eng::Ease::Linear)
      .onComplete([self] {
        if (!self) return;
        eng::tween::rotate(self->transform(), {0, 180, 0}, kTurnSeconds).onComplete([self] {
          if (!self) return;
          eng::tween::scale(self->transform(), 0.0f, kShrinkSeconds).onComplete([self] {
            if (!self) return;
            eng::tween::localRotate(self->transform(), {0, 0, 0}, 0.001);
            game::Haptics::Peek();
            if (auto* s = Sound::Get()) s->PlayOneShot(s->bombHitClip, 1);
            if (self->splashPrefeb) {
              // The place comes from the character, the rotation from the prefab, so the turn
              // above does not carry over to the splash.
              eng::GameObject::instantiate(*self->splashPrefeb, self->transform().position(),
                                           self->splashPrefeb->transform().rotation());
            }
            if (self->currentInsect) self->currentInsect->setActive(false);
          });
        });
      });
}

}  // namespace Chitterfall
