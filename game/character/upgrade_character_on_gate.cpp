/*
 * Turns a touch on the gate into a request for a rewarded video, and the reward into one evolution
 * level. OnEffect runs the base effect for whatever collider arrives but asks for the video only
 * for the player. The level changes solely in the reward callback, so without an advertising
 * bridge the touch leaves it as it was.
 */
#include "game/character/upgrade_character_on_gate.h"

#include "engine/physics/physics.h"
#include "game/character/character_controller.h"
#include "game/character/power_up_reward.h"
#include "game/flow/haptics.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"
#include "game/flow/ui_manager.h"

namespace VANTORIX::CharacterController3 {

using Sound = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

void UpgradeCharacterOnGate::start() { upgradeCharacterOnGate = eng::findObjectOfType<CharacterController>(); }

void UpgradeCharacterOnGate::OnEffect(eng::Collider& other, VANTORIX::InteractSyetem::IEffectContainer& container) {
  triggered = true;
  TriggerEffector::OnEffect(other, container);
  if (!other.gameObject().compareTag("Player")) return;
  RequestRewarded(this, &UpgradeCharacterOnGate::TriggerUpgradeCharacterOnGate, PowerUpKind::GateUpgrade);
}

void UpgradeCharacterOnGate::TriggerUpgradeCharacterOnGate() {
  // The hub, its interface manager and the tutorial panel may each be absent; the reward goes on
  // regardless.
  if (game::ReferenceManager* hub = game::ReferenceManager::Instance())
    if (game::UIManager* ui = hub->uIManager.get())
      if (eng::GameObject* tip = ui->cageTutorialPanel.get()) tip->setActive(false);
  if (eng::GameObject* sign = gate_Panel.get()) sign->setActive(false);
  game::Haptics::Nope();
  if (Sound* s = Sound::Get()) s->PlayOneShot(s->upGrade, 1);
  CharacterController* c = upgradeCharacterOnGate.get();
  // The sign, the vibration and the sound need no character; the level, the bar and the Granted
  // event do.
  if (!c) return;
  RaiseCharacterLevel(*c);
  RotateBarSprite(*c);
  // Only the new level is passed, so the event's before field stays at its default of 0.
  PowerUpEvents::Raise(PowerUpKind::GateUpgrade, PowerUpStep::Granted, transform().position(),
                       static_cast<float>(c->currentLevelCount));
}

}  // namespace VANTORIX::CharacterController3
