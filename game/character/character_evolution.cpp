// The evolution level moves in quarter steps: every bar change tweens the fill for 0.1 s and
// then checks it once (full: level up, empty: level down, empty at level 1: death). The model
// shown is the `insects` entry whose level equals the requested one.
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
#include "game/util/two_digits.h"

namespace VANTORIX::CharacterController3 {

using namespace detail;

// --- model per level -------------------------------------------------------------------------

void CharacterController::UpgardeLevelOfCharacter(int levelType) {
  // The order matters: ChangeCharacter replaces currentInsect, and SetSpecialItem then puts the
  // item on whatever currentInsect holds. The text shows currentLevelCount, not levelType, so
  // callers must update the count first.
  currentLevel = levelType;
  ChangeCharacter(levelType);
  if (upGradeText) upGradeText->text = game::twoDigits(currentLevelCount);
  SetSpecialItem(GalarySystem::GalaryManager::SpecialItemId());
}

// Above kMaxModelLevel the last model stays on show and onCharacterUpdate is not raised, while the
// level count can go on rising.
void CharacterController::ChangeCharacter(int levelType) {
  if (levelType > kMaxModelLevel) return;
  onCharacterUpdate.invoke(levelType);
  // The loop runs through the whole list because it also hides the models of other levels. If no
  // entry matches, all of them are hidden and currentInsect keeps its previous handle.
  for (auto& entry : insects) {
    if (entry.level != levelType) {
      SetActive(entry.insect, false);
      continue;
    }
    SetActive(entry.insect, true);
    currentInsect = entry.insect;
    currentInsectAnimator = entry.animator;
    if (inGamePlay && entry.animator) entry.animator->setTrigger("Walk");
    if (eng::Transform* first = transform().getChild(0)) eng::tween::restartById(first->gameObject(), "Rotate");
    if (canvasPlayer) {
      eng::Transform& c = canvasPlayer->transform();
      eng::Vec3 p = c.localPosition();
      p.y = entry.canvusOffset;
      c.setLocalPosition(p);
    }
  }
}

void CharacterController::SetSpecialItem(int32_t itemId) {
  if (!currentInsect) return;
  if (auto* item = currentInsect->getComponentInChildren<game::SpecialItem>(true)) item->SetItemOnCHaracter(itemId);
}

// Raises the level by one and saves it under the scene's own key. currentLevel, the level text and
// the special item are left as they were.
void CharacterController::TestCharacter() {
  ++currentLevelCount;
  eng::Prefs::setInt(game::PrefKeys::LevelOfChara(game::PlayerPrefManager::GetSceneName()), currentLevelCount);
  ChangeCharacter(currentLevelCount);
}

// --- progression bar -------------------------------------------------------------------------

void CharacterController::CurrentPorgression(int /*levelType*/, float value) { UpdateBar(value); }

// The level is not decided here but in the tween's callback, so without a bar no level changes.
// Clamping makes the ends exact: 0.9 + 0.25 stops at 1 and 0.1 - 0.25 stops at 0, the values the
// check looks for.
void CharacterController::UpdateBar(float value) {
  eng::Image* bar = uIManager ? uIManager->progressionBar.get() : nullptr;
  if (bar != nullptr) {
    const float end = eng::mathf::clamp01(bar->fillAmount() + value);
    // The bare id keeps the callback inside std::function's inline buffer (a Ref's copy is not
    // trivial, so capturing one allocates on every bite).
    eng::tween::fillAmount(*bar, end, kBarTweenSeconds).onComplete([self = eng::Object::id()] {
      if (auto* c = eng::Ref<CharacterController>::fromId(self).get()) c->OnCompleteCheckProgression();
    });
  }
  if (barSprite) eng::tween::restartById(barSprite->gameObject(), "Rotate");
}

void CharacterController::OnCompleteCheckProgression() {
  eng::Image* bar = uIManager ? uIManager->progressionBar.get() : nullptr;
  if (bar == nullptr) return;
  const float f = bar->fillAmount();
  if (f >= 1) {
    ++currentLevelCount;
    currentLevel = currentLevelCount;
    UpgardeLevelOfCharacter(currentLevelCount);
    // Setting the fill directly starts no check, so this zero does not count as a loss. The next
    // check comes with the next UpdateBar, where a loss from here stays at 0 and takes the level
    // down again.
    bar->setFillAmount(0);
  } else if (f > 0) {
    return;
  } else if (currentLevelCount >= 2) {
    --currentLevelCount;
    currentLevel = currentLevelCount;
    UpgardeLevelOfCharacter(currentLevelCount);
    bar->setFillAmount(kLevelDownFill);
  } else if (currentLevelCount == 1) {
    // DeathSequence sets the count to 0, so a later empty bar takes the branch below and cannot
    // start a second death. ReviveCharacter lifts the count back to 1.
    DeathSequence();
  } else if (currentLevelCount == 0) {
    // Count 0 is also reached after a death in a normal run; BeatenInOpenWorld does nothing there
    // unless its two open-world flags are set.
    BeatenInOpenWorld();
  }
}

void CharacterController::DeathSequence() {
  currentLevelCount = 0;
  GameController::changeGameState.invoke(GameState::Fail);
  if (virtualCamera) virtualCamera->setEnabled(false);
  // The Fail state and the camera switch above happen even without a model; only the animation and
  // its particles need one.
  if (!currentInsect) return;
  eng::Transform& model = currentInsect->transform();
  eng::Ref<CharacterController> self(this);
  // The chain lasts 0.15 + 0.3 + 0.35 = 0.8 s. It keeps its own handle to the dying model, so a
  // change of currentInsect in the meantime cannot redirect it, and each step stops if that model
  // is gone.
  eng::Ref<eng::GameObject> insectRef = currentInsect;
  // Shake, turn away, shrink, then vanish in the death particles.
  eng::tween::shakeRotation(model, 0.15, {300, 300, 300}, 10, 90, true)
      .setEase(eng::Ease::Linear)
      .onComplete([self, insectRef] {
        if (!insectRef) return;
        eng::tween::rotate(insectRef->transform(), {0, 180, 0}, 0.3).onComplete([self, insectRef] {
          if (!insectRef) return;
          eng::tween::scale(insectRef->transform(), 0.0f, 0.35).onComplete([self, insectRef] {
            if (!insectRef) return;
            eng::tween::localRotate(insectRef->transform(), {0, 0, 0}, 0.001);
            // The controller is checked apart from the model: without it the particles are
            // skipped, but the model is still hidden.
            if (self) {
              Play(self->deathParticle);
              Play(self->hitOnHigerlevelParticle);
            }
            insectRef->setActive(false);
          });
        });
      });
}

}  // namespace VANTORIX::CharacterController3
