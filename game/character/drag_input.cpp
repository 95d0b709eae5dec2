/*
 * Turns pointer events into a per-frame drag: a press sets the reference point, each update
 * measures from it and moves it on, and a release clears both axes.
 */
#include "game/character/drag_input.h"

#include "engine/input/input.h"

namespace VANTORIX::CharacterController3 {

DragInput::DragInput(float sensitivity) : sensitivity(sensitivity) {
  OnPointerDown.addListener([this](eng::Vec3 p) { Down(p); });
  OnPointerUpdate.addListener([this](eng::Vec3 p) { Update(p); });
  OnPointerUp.addListener([this](eng::Vec3 p) { Up(p); });
}

void DragInput::Down(eng::Vec3) {
  const eng::Vec2 p = eng::Input::pointerPosition();
  prevPosition = {p.x, p.y, 0};
}

void DragInput::Update(eng::Vec3 p) {
  const float halfHeight = static_cast<float>(eng::Input::screenHeight()) / 2.0f;
  const float halfWidth = static_cast<float>(eng::Input::screenWidth()) / 2.0f;
  vertical_ = (p.y - prevPosition.y) * sensitivity / halfHeight;
  // With a sensitivity of 2 on a screen 1920 wide, 96 pixels give 96 * 2 / 960 = 0.2.
  horizontal_ = (p.x - prevPosition.x) * sensitivity / halfWidth;
  prevPosition = p;
}

void DragInput::Up(eng::Vec3) {
  vertical_ = 0;
  horizontal_ = 0;
}

}  // namespace VANTORIX::CharacterController3
