#pragma once
// A scroll view. Normalized positions run 0..1 (vertical: 0 = bottom, 1 = top) and are clamped.
// A linked scrollbar shows the vertical position; changes run onValueChanged.
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/event/local_event.h"
#include "engine/ui/ui_rect.h"

namespace eng {

class Scrollbar : public Selectable {
 public:
  ENG_COMPONENT(Scrollbar)

  float size = 0.2f;  // handle share, 0..1
  UIEvent<float> onValueChanged;

  [[nodiscard]] float value() const { return value_; }
  void setValue(float v);
  void setValueWithoutNotify(float v);

 private:
  float value_ = 0;
};

class ScrollRect : public Component {
 public:
  ENG_COMPONENT(ScrollRect)

  Ref<UIRect> content;
  Ref<Scrollbar> verticalScrollbar;
  bool horizontal = false;
  bool vertical = true;
  UIEvent<Vec2> onValueChanged;

  [[nodiscard]] float verticalNormalizedPosition() const { return pos_.y; }
  void setVerticalNormalizedPosition(float v);
  [[nodiscard]] float horizontalNormalizedPosition() const { return pos_.x; }
  void setHorizontalNormalizedPosition(float v);
  [[nodiscard]] Vec2 normalizedPosition() const { return pos_; }

 private:
  void changed();
  Vec2 pos_{0, 1};
};

}  // namespace eng
