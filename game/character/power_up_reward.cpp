/*
 * Carries out what a paid reward does to the character: the count goes up first, because both the
 * level and the model update take their value from it. The particle and the bar tween are skipped
 * when unset.
 */
#include "game/character/power_up_reward.h"

#include "engine/anim/particle_effect.h"
#include "game/character/character_controller.h"

namespace VANTORIX::CharacterController3 {

void RaiseCharacterLevel(CharacterController& c) {
  c.currentLevelCount += 1;
  if (eng::ParticleEffect* fx = c.upGradelevelParticle.get()) fx->play();
  c.currentLevel = c.currentLevelCount;
  c.UpgardeLevelOfCharacter(c.currentLevelCount);
}

void RotateBarSprite(CharacterController& c) {
  if (eng::DesignedTween* bar = c.barSprite.get()) eng::tween::restartById(bar->gameObject(), "Rotate");
}

}  // namespace VANTORIX::CharacterController3
