#pragma once
// One hop per request, with a cool-down: a request made during a hop waits and starts the next
// hop once the cool-down has run out. CanJmp() is asked once per frame.
namespace VANTORIX::CharacterController3 {

class JumpInput {
 public:
  explicit JumpInput(float jumpInputDelay) : jumpInputDelay(jumpInputDelay) {}

  // Requests a jump.
  void DoIJum() { DoJump = true; }
  // True in the frame a hop starts.
  [[nodiscard]] bool CanJmp();

  bool isPerformingJump = false;
  bool DoJump = false;
  float jumpInputDelay = 0;
  float currentTime = 0;
};

}  // namespace VANTORIX::CharacterController3
