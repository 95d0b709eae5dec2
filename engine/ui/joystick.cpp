/*
 * Turns pointer positions in pixels into a stick offset of length at most 1. Press and drag both
 * go through apply(), which measures from the base's current centre, stores the offset and places
 * the handle. Release and disabling share recentre(), which undoes the press using the rest
 * position read in awake() or at the first press.
 */
#include "engine/ui/joystick.h"

#include "engine/core/game_object.h"

namespace eng {

void Joystick::awake() {
  UIEventSystem::ensureRegistered();
  if (background) {
    restPosition_ = background->anchoredPosition();
    restKnown_ = true;
  }
  if (background && joystickType != JoystickType::Fixed && hideWhenReleased)
    background->gameObject().setActive(false);
}

float Joystick::radiusPixels() const {
  const UIRect* r = background ? background.get() : getComponent<UIRect>();
  if (!r) return 0;
  return r->screenRect().size().x * 0.5f;
}

void Joystick::onPointerDown(const PointerEventData& e) {
  pressed_ = true;
  if (background && !restKnown_) {  // wired after creation
    restPosition_ = background->anchoredPosition();
    restKnown_ = true;
  }
  if (background && joystickType != JoystickType::Fixed) {
    background->gameObject().setActive(true);
    Vec2 c = background->screenRect().center();
    // Shifts the pivot by the finger's distance from the centre, so the base ends up centred on
    // the press whatever its pivot is.
    background->setScreenPosition(background->screenPosition() + (e.position - c));
  }
  apply(e.position);
}

void Joystick::onDrag(const PointerEventData& e) {
  if (pressed_) apply(e.position);
}

void Joystick::onPointerUp(const PointerEventData&) { recentre(); }

void Joystick::apply(Vec2 pixels) {
  const UIRect* base = background ? background.get() : getComponent<UIRect>();
  float radius = radiusPixels();
  if (!base || radius <= 0) return;
  Vec2 centre = base->screenRect().center();
  Vec2 off = (pixels - centre) / radius;
  if (axisOptions == AxisOptions::Horizontal) off.y = 0;
  if (axisOptions == AxisOptions::Vertical) off.x = 0;
  float mag = off.magnitude();
  // With radius 50 and the finger 80 pixels right of centre, mag is 1.6: a dynamic base moves 30
  // pixels right and the offset becomes (1, 0).
  if (mag > 1) {
    Vec2 dir = off / mag;
    // A dynamic base is dragged along so the finger stays on its rim.
    if (joystickType == JoystickType::Dynamic && background)
      background->setScreenPosition(background->screenPosition() + dir * ((mag - 1) * radius));
    off = dir;
  } else if (mag < deadZone) {
    off = {};
  }
  input_ = off;
  if (handle && background) handle->setAnchoredPosition(input_ * (background->rectSize().x * 0.5f * handleRange));
}

void Joystick::recentre() {
  input_ = {};
  pressed_ = false;
  if (handle) handle->setAnchoredPosition({});
  if (background && joystickType != JoystickType::Fixed) {
    // Disabling can get here before any rest position was read; the base then stays where it is.
    if (restKnown_) background->setAnchoredPosition(restPosition_);
    if (hideWhenReleased) background->gameObject().setActive(false);
  }
}

}  // namespace eng
