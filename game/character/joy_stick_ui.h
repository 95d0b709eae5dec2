#pragma once
// Draws the most recently created joystick input: visible while the stick is pushed, the base
// at the stick's screen position (in canvas units) and the handle at its offset.
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_rect.h"

namespace game {

class JoyStickUI : public eng::Behaviour {
 public:
  ENG_COMPONENT(JoyStickUI)

  eng::Ref<eng::UIRect> m_Joystick;        // the base
  eng::Ref<eng::UIRect> m_JoystickHandle;  // the handle, a child of the base
  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::Canvas> m_Canvas;
  eng::Vec2 size{};

  void update() override;
};

}  // namespace game
