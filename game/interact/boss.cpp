/*
 * A bullet's hit runs from the trigger through the health bar to the defeat, which picks the
 * level's ending by the scene name held in Fight. canUpdate is the latch: once cleared, hits no
 * longer move the bar or repeat the defeat. The ending is announced through GameController's state
 * change, either directly or from a routine.
 */
#include "game/interact/boss.h"

#include "engine/anim/particle_effect.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/character/character_controller.h"
#include "game/economy/upgarde_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/pref_keys.h"
#include "game/interact/character_contact.h"
#include "game/interact/fight.h"
#include "game/interact/level_event.h"

namespace VANTORIX::InteractSyetem {

using CharacterController = VANTORIX::CharacterController3::CharacterController;

int Boss::boolOfEnd() { return eng::Prefs::getInt(game::PrefKeys::boolOfEnd, 0); }
void Boss::boolOfEnd(int value) { eng::Prefs::setInt(game::PrefKeys::boolOfEnd, value); }
int Boss::OneTime() { return eng::Prefs::getInt(game::PrefKeys::OneTime, 0); }
void Boss::OneTime(int value) { eng::Prefs::setInt(game::PrefKeys::OneTime, value); }

void Boss::awake() { character = eng::findObjectOfType<CharacterController>(); }

void Boss::onTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().compareTag("Bullet")) return;
  UpdateBar(kHit);
  if (hitParticle) hitParticle->play();
  if (character) character->totallCollection += 1;
  PayCoinFrom(transform().position());
  eng::Debug::log("Bullet");
  LevelEvents::Raise(LevelEventKind::BossHit, transform().position(), 1);
}

void Boss::UpdateBar(float value) {
  if (!healthBar) return;
  // The bar is single precision; the threshold is compared as the double 0.1, so a bar left at
  // 0.10000005 by six hits takes a seventh before it counts as empty.
  if (static_cast<double>(healthBar->fillAmount()) <= kBeatenAt && canUpdate) Beaten();
  // The beating bullet stops here too, as Beaten() has just cleared canUpdate.
  if (!canUpdate) return;
  // The target counts from the fill at this moment, so from 0.55 a hit slides the bar to 0.40 over
  // one second.
  eng::tween::fillAmount(*healthBar, healthBar->fillAmount() + value, kBarSeconds);
}

void Boss::Beaten() {
  eng::Debug::log("Bullet_000");
  // UpdateBar() has already checked healthBar, so it is used here without a test.
  if (eng::Transform* bar = healthBar->transform().parent()) bar->gameObject().setActive(false);
  if (jump) eng::tween::localJump(transform(), jump->localPosition(), kJumpPower, 1, kJumpSeconds);
  if (particleSystem) particleSystem->play();
  canUpdate = false;
  LevelEvents::Raise(LevelEventKind::BossBeaten, transform().position());

  Fight* fight = Fight::Instance.get().get();
  const std::string scene = fight ? fight->activeSceneName : std::string();
  // Under any other scene name no completion is sent from here, though the boss still counts as
  // beaten.
  if (scene == game::SceneNames::LizardScene) {
    game::GameController::changeGameState.invoke(game::GameState::Complete);
    const std::string key = game::PrefKeys::LevelOfChara(scene);
    const int stored = eng::Prefs::getInt(key, 0);
    // The saved level is capped at the number of insects: with five, a stored 4 becomes 5 and a
    // stored 5 stays.
    if (character && stored < static_cast<int>(character->insects.size())) eng::Prefs::setInt(key, stored + 1);
  } else if (scene == game::SceneNames::InsectScene) {
    startCoroutine(Delay());
  }
  if (auto* box = getComponent<eng::BoxCollider>()) box->setEnabled(false);
}

eng::Routine Boss::Delay() {
  game::UpgardeManager::UpgradeFactorOfCharacter(kWinUpgradeFactor);
  // boolOfEnd is left at 1 by the first win, so later wins here do not set OneTime again.
  if (boolOfEnd() == 0) {
    OneTime(1);
    boolOfEnd(1);
  }
  co_await eng::WaitForSeconds{1};
  game::GameController::changeGameState.invoke(game::GameState::Complete);
  co_await eng::WaitForSeconds{2};
}

}  // namespace VANTORIX::InteractSyetem
