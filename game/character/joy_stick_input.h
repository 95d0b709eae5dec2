#pragma once
// A floating virtual joystick read from the primary pointer. The base is put where the finger
// goes down; in dragged-base mode (not static) it is pulled along so the finger never gets
// further than `radius` from it. The direction has length at most 1.
#include "engine/core/class_wide.h"
#include "game/character/pointer_input.h"

namespace VANTORIX::CharacterController3 {

class JoyStickInput : public game::PointerInput {
 public:
  JoyStickInput(float radius, bool isStatic, bool isResetDirection);
  ~JoyStickInput() override;

  // The most recently created joystick input (read by the joystick widget); cleared when that
  // input goes away, so it never points at a released one.
  static inline eng::ClassWide<JoyStickInput*> instance{nullptr};

  [[nodiscard]] eng::Vec2 JoystickDirection() const { return m_JoystickDirection; }
  [[nodiscard]] eng::Vec2 JoystickPosition() const { return m_JoystickPosition; }
  // An offset from the base after an update; the press point right after a press.
  [[nodiscard]] eng::Vec2 JoystickHandlePosition() const { return m_JoystickHandlePosition; }
  [[nodiscard]] float Radius() const { return radius; }

  eng::Vec2 m_JoystickDirection{};
  eng::Vec2 m_JoystickPosition{};
  eng::Vec2 m_JoystickHandlePosition{};
  bool isStatic = false;
  bool isResetDirection = true;
  float radius = 120;

 private:
  void Down(eng::Vec3 p);
  void Update(eng::Vec3 p);
  void Up(eng::Vec3 p);
};

}  // namespace VANTORIX::CharacterController3
