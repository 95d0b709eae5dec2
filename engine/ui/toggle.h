#pragma once
// An on/off switch. Changing the value (by code or a click) runs onValueChanged with the new
// value; setting the same value again runs nothing.
#include "engine/ui/selectable.h"
#include "engine/event/local_event.h"

namespace eng {

class Toggle : public Selectable {
 public:
  ENG_COMPONENT(Toggle)

  UIEvent<bool> onValueChanged;

  [[nodiscard]] bool isOn() const { return on_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on) { on_ = on; }
  // A press: flips the value when the toggle takes input.
  bool click();

  void onPointerClick(const PointerEventData&) override { click(); }

 private:
  bool on_ = false;
};

}  // namespace eng
