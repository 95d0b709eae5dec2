/*
 * Copies the current joystick's state to the widget once a frame, and leaves the widget as it was
 * when there is no joystick.
 */
#include "game/character/joy_stick_ui.h"

#include "game/character/joy_stick_input.h"

namespace game {

void JoyStickUI::update() {
  using VANTORIX::CharacterController3::JoyStickInput;
  const JoyStickInput* input = JoyStickInput::instance.get();
  if (input == nullptr) return;
  if (canvasGroup) canvasGroup->alpha = input->JoystickDirection() == eng::Vec2{} ? 0.0f : 1.0f;
  if (m_Joystick) {
    size = {2 * input->Radius(), 2 * input->Radius()};
    m_Joystick->setSize(size);
    // Screen positions are divided by the canvas scale, so 540 at scale 2 becomes 270; a missing
    // canvas or a scale of zero or less counts as 1.
    const float scale = m_Canvas ? m_Canvas->effectiveScaleFactor() : 1.0f;
    m_Joystick->setAnchoredPosition(input->JoystickPosition() / (scale > 0 ? scale : 1.0f));
  }
  if (m_JoystickHandle) m_JoystickHandle->setAnchoredPosition(input->JoystickHandlePosition());
}

}  // namespace game
