/*
 * Seeds the settings on the first run and toggles the settings panel, with a pulse and a click
 * sound on each toggle. The open state lives in isvibratePanel, while the movement is left to
 * tweens on the panel's first child.
 */
#include "game/flow/panel_activator.h"

#include "engine/prefs/prefs.h"
#include "game/flow/haptics.h"
#include "game/flow/pref_keys.h"
#include "game/flow/sound_manager.h"

namespace game {

using GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

int PanelActivator::GameInitial() { return eng::Prefs::getInt(PrefKeys::firstInstall); }
void PanelActivator::GameInitial(int value) { eng::Prefs::setInt(PrefKeys::firstInstall, value); }

// First run: both settings start on.
void PanelActivator::awake() {
  // Later runs stop here, so switches the player turned off stay off.
  if (GameInitial() != 0) return;
  GameInitial(1);
  eng::Prefs::setInt(PrefKeys::Vibrate, 1);
  eng::Prefs::setInt(PrefKeys::SFX, 1);
}

void PanelActivator::ActivateVibratePanel() {
  eng::GameObject* panel = settingsPanel.get();
  if (panel == nullptr) {
    eng::Debug::logError("panel not Assigned");
    return;
  }
  // Flipped only after the panel check, so a missing panel leaves the state unchanged.
  isvibratePanel = !isvibratePanel;
  eng::Transform& t = panel->transform();
  eng::GameObject* content = t.childCount() > 0 ? &t.getChild(0)->gameObject() : nullptr;
  if (isvibratePanel) {
    panel->setActive(true);
    if (content != nullptr) eng::tween::restartById(*content, "out");
  } else if (content != nullptr) {
    // Closing plays the panel's "in" tween, which puts it away.
    eng::tween::restartById(*content, "in");
  }
  Haptics::Pop();
  if (SoundManager* sound = SoundManager::Get()) sound->PlayOneShot(sound->buttonClip, 0.5f);
}

}  // namespace game
