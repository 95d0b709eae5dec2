#pragma once
// A push button. click() is a press: it runs the onClick listeners once, in order, when the
// button takes input (see Selectable) and does nothing otherwise. A pointer press released over
// the button clicks it too.
#include "engine/ui/selectable.h"
#include "engine/event/local_event.h"

namespace eng {

class Button : public Selectable {
 public:
  ENG_COMPONENT(Button)

  UIEvent<> onClick;

  // True when the press went through.
  bool click();
  [[nodiscard]] int clickCount() const { return clicks_; }

  void onPointerClick(const PointerEventData&) override { click(); }

 private:
  int clicks_ = 0;
};

}  // namespace eng
