#pragma once
// A value within minValue..maxValue (the bounds are taken in either order). Changing it runs
// onValueChanged with the clamped value; a drag over the slider's rectangle sets it from the
// pointer's horizontal position.
#include "engine/ui/selectable.h"
#include "engine/event/local_event.h"

namespace eng {

class Slider : public Selectable {
 public:
  ENG_COMPONENT(Slider)

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UIEvent<float> onValueChanged;

  [[nodiscard]] float value() const;
  void setValue(float v);
  void setValueWithoutNotify(float v);
  [[nodiscard]] float normalizedValue() const;
  void setNormalizedValue(float t);

  void onPointerDown(const PointerEventData& e) override { dragTo(e.position); }
  void onDrag(const PointerEventData& e) override { dragTo(e.position); }

 private:
  float clamp(float v) const;
  void dragTo(Vec2 pixels);
  float value_ = 0;
};

}  // namespace eng
