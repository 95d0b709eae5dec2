/*
 * Connects the scene's two switches to the saved settings. Init_Toggles records the handle
 * positions, adds the listeners and then pushes each saved value through the same Switch functions
 * that a player's press uses, so start-up and presses share one path.
 */
#include "game/flow/switch_toggle.h"

#include "game/flow/sound_manager.h"

namespace game {

using GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

namespace {

void buttonSound() {
  if (SoundManager* sound = SoundManager::Get()) sound->PlayOneShot(sound->buttonClip, 0.5f);
}

}  // namespace

void SwitchToggle::Init_Toggles() {
  // This must come before any slide: slide moves the handle and derives both end points from this
  // position, so a later reading could take the on position for the off one.
  for (TogleStruct& s : togleStructs)
    if (eng::UIRect* handle = s.handleRectTransform.get()) s.handlePosition = handle->anchoredPosition();

  if (eng::Toggle* t = togleStructs[0].toggle.get())
    t->onValueChanged.addListener(this, [this](bool value) { SwitchVibbration(value); });
  if (eng::Toggle* t = togleStructs[1].toggle.get())
    t->onValueChanged.addListener(this, [this](bool value) { SwitchSFX(value); });

  VibrationState();
  SFX_State();
}

void SwitchToggle::VibrationState() {
  // A stored value other than 1 counts as off, and the switch writes it back as 0.
  SwitchVibbration(Vibration() == 1);
  buttonSound();
}

void SwitchToggle::SFX_State() {
  SwitchSFX(SFX() == 1);
  buttonSound();
}

}  // namespace game
