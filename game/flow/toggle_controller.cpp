/*
 * Applies a switch change in one pass: save the value, then let slide bring the flag, widget,
 * handle and artwork into line with it. Both settings go through slide, told apart by an index
 * used for the record and for its running tween. Sound effects additionally reach the sound
 * service.
 */
#include "game/flow/toggle_controller.h"

#include <vector>

#include "engine/prefs/prefs.h"
#include "game/flow/pref_keys.h"
#include "game/flow/sound_manager.h"

namespace game {

using GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

int ToggleController::Vibration() { return eng::Prefs::getInt(PrefKeys::Vibrate); }
void ToggleController::Vibration(int value) { eng::Prefs::setInt(PrefKeys::Vibrate, value); }
int ToggleController::SFX() { return eng::Prefs::getInt(PrefKeys::SFX); }
void ToggleController::SFX(int value) { eng::Prefs::setInt(PrefKeys::SFX, value); }

void ToggleController::SwitchVibbration(bool on) {
  // Saved before the visuals, so the setting is stored even if the record has no handle, toggle or
  // images.
  Vibration(on ? 1 : 0);
  slide(0, on, state1);
}

void ToggleController::SwitchSFX(bool on) {
  SFX(on ? 1 : 0);
  slide(1, on, state2);
  if (SoundManager* sound = SoundManager::Get()) sound->EnableAudio(on);
}

void ToggleController::slide(size_t index, bool on, bool& offState) {
  TogleStruct& s = togleStructs[index];
  offState = !on;
  // The widget follows the saved setting, so the player's next press flips it the right way.
  if (eng::Toggle* t = s.toggle.get(); t != nullptr && t->isOn() != on) t->setIsOnWithoutNotify(on);

  // The previous slide is ended first; otherwise two tweens would move the same handle after a
  // quick double press.
  slides_[index].kill();
  if (eng::UIRect* handle = s.handleRectTransform.get()) {
    // Both targets derive from the recorded position, not the current one, so interrupted slides
    // do not drift. A handle recorded at x = -40 goes to 40 for on and back to -40 for off.
    const eng::Vec2 target = on ? -s.handlePosition : s.handlePosition;
    slides_[index] = eng::tween::anchorPos(*handle, target, kSlideSeconds).setEase(eng::Ease::InOutBack);
  }

  ShuffleImage(on, s.OnImage, s.OffImage);
  if (on) {
    if (eng::GameObject* img = s.OnImage.get()) {
      // Restarted after ShuffleImage has activated the on artwork, so its animations play from the
      // beginning at each switch to on.
      std::vector<eng::DesignedTween*> tweens;
      img->getComponents(tweens);
      for (eng::DesignedTween* dt : tweens) dt->restart();
    }
  }
}

void ToggleController::ShuffleImage(bool state, const eng::Ref<eng::GameObject>& Obj1,
                                    const eng::Ref<eng::GameObject>& Obj2) {
  if (eng::GameObject* a = Obj1.get()) a->setActive(state);
  if (eng::GameObject* b = Obj2.get()) b->setActive(!state);
}

void ToggleController::onDestroy() {
  // The tweens act on handles and are stopped before this controller goes. The two events are
  // static, so clearing them removes the listeners of the whole class.
  for (eng::Tween& t : slides_) t.kill();
  onVibrate.clear();
  onSFX.clear();
}

}  // namespace game
