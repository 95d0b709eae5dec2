#pragma once
// An on-screen joystick. A press on its area grabs it; dragging moves the handle away from the
// base centre. horizontal()/vertical() run -1..1: the offset over the base radius (half the
// background's width in pixels), kept within the unit circle, zero inside the dead zone.
// Fixed: the base stays put. Floating: the base jumps to where the finger went down.
// Dynamic: like floating, and the base follows the finger once it pulls past the radius.
// The handle sits at offset * radius * handleRange. Release recentres everything.
// The joystick's own object needs a UIRect: that rectangle is the area that takes the press.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_rect.h"

namespace eng {

enum class JoystickType { Fixed, Floating, Dynamic };
enum class AxisOptions { Both, Horizontal, Vertical };

class Joystick : public Component, public PointerHandler {
 public:
  ENG_COMPONENT(Joystick)

  JoystickType joystickType = JoystickType::Fixed;
  AxisOptions axisOptions = AxisOptions::Both;
  float handleRange = 1;
  float deadZone = 0;
  bool hideWhenReleased = false;  // floating kind: hide the base while not pressed
  Ref<UIRect> background;
  Ref<UIRect> handle;

  void awake() override;
  void onDisable() override { recentre(); }

  [[nodiscard]] float horizontal() const { return input_.x; }
  [[nodiscard]] float vertical() const { return input_.y; }
  [[nodiscard]] Vec2 direction() const { return input_; }
  [[nodiscard]] bool pressed() const { return pressed_; }

  void onPointerDown(const PointerEventData& e) override;
  void onDrag(const PointerEventData& e) override;
  void onPointerUp(const PointerEventData& e) override;

 private:
  void apply(Vec2 pixels);
  void recentre();
  float radiusPixels() const;
  Vec2 input_{};
  bool pressed_ = false;
  Vec2 restPosition_{};  // background's anchored position before the first press
  bool restKnown_ = false;
};

}  // namespace eng
