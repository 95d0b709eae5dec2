/*
 * Turns pointer events into a stick direction and the base and handle positions a widget can draw.
 * The constructor hooks Down, Update and Up to the inherited events, so nothing moves until
 * Calculate() is called. Update measures from the base that Down has placed, so a press has to
 * come first.
 */
#include "game/character/joy_stick_input.h"

#include "engine/input/input.h"

namespace VANTORIX::CharacterController3 {

JoyStickInput::JoyStickInput(float radius, bool isStatic, bool isResetDirection)
    : isStatic(isStatic), isResetDirection(isResetDirection), radius(radius) {
  instance = this;
  OnPointerDown.addListener([this](eng::Vec3 p) { Down(p); });
  OnPointerUpdate.addListener([this](eng::Vec3 p) { Update(p); });
  OnPointerUp.addListener([this](eng::Vec3 p) { Up(p); });
}

JoyStickInput::~JoyStickInput() {
  // A newer stick may have taken the slot; only the current holder may clear it.
  if (instance.get() == this) instance = nullptr;
}

void JoyStickInput::Down(eng::Vec3 p3) {
  const eng::Vec2 p{p3.x, p3.y};
  if (isResetDirection) {
    if (m_JoystickDirection.magnitude() == 0) {
      m_JoystickPosition = p;
      m_JoystickHandlePosition = p;
    } else {
      m_JoystickDirection = m_JoystickDirection.normalized() * 0.05f;
      m_JoystickPosition = p - m_JoystickDirection;
      m_JoystickHandlePosition = m_JoystickPosition;
    }
  } else {
    const eng::Vec2 pointer = eng::Input::pointerPosition();
    // The base is placed so that the press reproduces the current direction: with (0.5, 0) and
    // radius 120 it lands 60 to the left of the pointer, and an update there gives 0.5 again.
    m_JoystickPosition = pointer - m_JoystickDirection * radius;
    m_JoystickHandlePosition = pointer;
  }
}

void JoyStickInput::Update(eng::Vec3 p3) {
  const eng::Vec2 p{p3.x, p3.y};
  m_JoystickDirection = (p - m_JoystickPosition) / radius;
  if (m_JoystickDirection.magnitude() > 1) {
    m_JoystickDirection = m_JoystickDirection.normalized();
    if (!isStatic) {
      // Pull the base along so the finger stays exactly `radius` away.
      const float distance = eng::Vec2::distance(m_JoystickPosition, p);
      // With radius 120 and the finger 150 to the right, the direction is cut from 1.25 to 1 and
      // the base moves 30 to the right.
      m_JoystickPosition += m_JoystickDirection * (distance - radius);
    }
  }
  m_JoystickHandlePosition = m_JoystickDirection * radius;
}

// The base stays where it was; the zero direction makes the next press in reset mode start from
// the finger.
void JoyStickInput::Up(eng::Vec3) { m_JoystickDirection = {}; }

}  // namespace VANTORIX::CharacterController3
