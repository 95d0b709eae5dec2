#pragma once
// The settings switches: vibration (record 0) and sound effects (record 1), each saved in the
// preferences store as 1 (on) or 0 (off). A switch slides its handle between its scene position
// (off) and the mirror of it (on) and shows the matching artwork.
#include <array>

#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace game {

class ToggleController : public eng::Component {
 public:
  ENG_COMPONENT(ToggleController)

  struct TogleStruct {
    eng::Ref<eng::UIRect> handleRectTransform;
    eng::Ref<eng::Toggle> toggle;
    eng::Ref<eng::GameObject> OnImage;
    eng::Ref<eng::GameObject> OffImage;
    eng::Vec2 handlePosition{};  // the handle's scene position, which is its off position
  };

  static inline eng::Event<bool> onVibrate;
  static inline eng::Event<bool> onSFX;

  bool state1 = false;  // true while vibration is off
  bool state2 = false;  // true while sound effects are off
  std::array<TogleStruct, 2> togleStructs{};

  static constexpr double kSlideSeconds = 0.4;

  void SwitchVibbration(bool on);
  // As the vibration switch, and also switches the sound service's effects channel.
  void SwitchSFX(bool on);
  static void ShuffleImage(bool state, const eng::Ref<eng::GameObject>& Obj1, const eng::Ref<eng::GameObject>& Obj2);
  void OnVibrate(bool active) { onVibrate.invoke(active); }
  void OnSFX(bool active) { onSFX.invoke(active); }
  void ActivateReminder() {}

  // The saved settings ("Vibrate", "SFX"): 1 = on, 0 = off.
  [[nodiscard]] static int Vibration();
  static void Vibration(int value);
  [[nodiscard]] static int SFX();
  static void SFX(int value);

  void onDestroy() override;

 private:
  void slide(size_t index, bool on, bool& offState);
  // The slide under way per switch, ended when the switch flips again.
  std::array<eng::Tween, 2> slides_{};
};

}  // namespace game
