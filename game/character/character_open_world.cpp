// The character in the open world: beaten by a bigger insect there.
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

// --- open world ------------------------------------------------------------------------------

void CharacterController::BeatenInOpenWorld() {
  if (!checkOpenWorldCompleteState || !openWorldCheck) return;
  SetObjectActive(insectJoystick, false);
  if (eng::Component* c = AsComponent(insectController)) c->setEnabled(false);
  GameController::changeGameState.invoke(GameState::CompleteOpenWorld);
  if (virtualCamera) virtualCamera->setEnabled(false);
  if (auto* s = SoundManager::Get()) s->PlayOneShot(s->bombHitClip, 1);
  if (currentInsect) eng::tween::localRotate(currentInsect->transform(), {0, 0, 0}, 0.001);
  Play(deathParticle);
  Play(hitOnHigerlevelParticle);
  SetActive(currentInsect, false);
  checkOpenWorldCompleteState = false;
  openWorldCheck = false;
}

}  // namespace VANTORIX::CharacterController3
