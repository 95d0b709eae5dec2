#pragma once
// Four-way swipes of the primary pointer: on release, the vector from the press point (in
// half-screen units) longer than `distance` raises one event, vertical when |y| > |x|.
#include "game/character/pointer_input.h"

namespace game {

class SwipeInput : public PointerInput {
 public:
  explicit SwipeInput(float distance);

  eng::UIEvent<> OnSwipeLeft;
  eng::UIEvent<> OnSwipeRight;
  eng::UIEvent<> OnSwipeUp;
  eng::UIEvent<> OnSwipeDown;

  eng::Vec3 currentPosition{};
  eng::Vec3 previousPosition{};
  eng::Vec3 deltaChange{};
  float distance = 0;
  float halfScreenHeight = 0;
  float halfScreenWidth = 0;

 private:
  void Down(eng::Vec3 p);
  void Update(eng::Vec3 p);
  void Up(eng::Vec3 p);
  void Evaluate();
};

}  // namespace game
