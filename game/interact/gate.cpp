/*
 * Raises or lowers the player's evolution count by one on contact. OnEffect latches, finds the
 * character, changes the count, announces the passage and then has the character update itself to
 * the new level.
 */
#include "game/interact/gate.h"

#include "engine/anim/particle_effect.h"
#include "game/character/character_controller.h"
#include "game/flow/haptics.h"
#include "game/flow/sound_manager.h"
#include "game/interact/level_event.h"

namespace game {

using CharacterController = VANTORIX::CharacterController3::CharacterController;
using Sound = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

void Gate::OnEffect(eng::Collider& other, VANTORIX::InteractSyetem::IEffectContainer& container) {
  Haptics::Nope();
  triggered = true;
  TriggerEffector::OnEffect(other, container);

  // The toucher's own object normally carries the character; a collider on a child of the
  // character reaches it through its ancestors, as the container was found.
  eng::GameObject& toucher = ObjectOf(other);
  CharacterController* c = toucher.getComponent<CharacterController>();
  if (!c) c = toucher.getComponentInParent<CharacterController>(true);
  characterController = c;
  if (!c) return;

  if (gateType == Gates::upGradeGate) {
    if (Sound* s = Sound::Get()) s->PlayOneShot(s->upGrade, 1);
    c->currentLevelCount += 1;
  } else if (c->currentLevelCount != 0) {
    // A count of 0 is left alone, so the gate cannot push it negative: 1 becomes 0, and 0 stays 0.
    c->currentLevelCount -= 1;
  }
  // The value gives the gate's direction, so a lowering gate reports -1 even when the count was
  // already 0.
  VANTORIX::InteractSyetem::LevelEvents::Raise(VANTORIX::InteractSyetem::LevelEventKind::GatePassed,
                                               transform().position(), gateType == Gates::upGradeGate ? 1 : -1);
  if (eng::ParticleEffect* fx = c->upGradelevelParticle.get()) fx->play();
  // currentLevel is brought into line before the character is told to change.
  c->currentLevel = c->currentLevelCount;
  c->UpgardeLevelOfCharacter(c->currentLevelCount);
}

}  // namespace game
