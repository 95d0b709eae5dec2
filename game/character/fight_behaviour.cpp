/*
 * Fires one projectile at the boss for each press, but only while control is granted; Init
 * withholds it, so a later CanControl(true) has to open the fight.
 */
#include "game/character/fight_behaviour.h"

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "game/flow/haptics.h"
#include "game/flow/sound_manager.h"

namespace VANTORIX::CharacterController3 {

void FightBehaviour::Init() { CanControl(false); }

void FightBehaviour::DoUpdate() {
  if (!CanControl()) return;
  if (eng::Input::pointerDown()) Shoot();
}

void FightBehaviour::Shoot() {
  game::Haptics::Nope();
  if (auto* s = GameAssets::GameSet::GameDevUtils::Managers::SoundManager::Get()) s->PlayOneShot(s->shoot, 1);
  auto* c = character();
  // The haptic and the sound come first, so a press is felt even when no shot can be made.
  if (c == nullptr || !prefeb || !targetBoss) return;
  // The model object: the one carrying the character's animation controller.
  eng::Animator* model = c->Animator();
  const eng::Vec3 from = model ? model->transform().position() : c->transform().position();
  eng::GameObject* shot = eng::GameObject::instantiate(*prefeb, from, prefeb->transform().rotation());
  // The boss's position is read once, at firing. The shot is destroyed after the same time as its
  // flight.
  eng::tween::jump(shot->transform(), targetBoss->position(), kJumpPower, 1, kFlightSeconds);
  eng::destroy(shot, kFlightSeconds);
}

}  // namespace VANTORIX::CharacterController3
