#pragma once
// Frame-to-frame drag of the primary pointer, normalised by half the screen size: a drag of
// half the screen width in one frame gives `sensitivity`.
#include "game/character/pointer_input.h"

namespace VANTORIX::CharacterController3 {

class DragInput : public game::PointerInput {
 public:
  explicit DragInput(float sensitivity);

  [[nodiscard]] float Vertical() const { return vertical_; }
  [[nodiscard]] float Horizontal() const { return horizontal_; }

  eng::Vec3 prevPosition{};
  float sensitivity = 1;

 private:
  void Down(eng::Vec3 p);
  void Update(eng::Vec3 p);
  void Up(eng::Vec3 p);
  float vertical_ = 0;
  float horizontal_ = 0;
};

}  // namespace VANTORIX::CharacterController3
