/*
 * Trades a waiting request for a countdown that each call shortens by the frame time, so asking
 * twice a frame would halve the cool-down.
 */
#include "game/character/jump_input.h"

#include "engine/core/time.h"

namespace VANTORIX::CharacterController3 {

bool JumpInput::CanJmp() {
  if (isPerformingJump) {
    currentTime -= eng::Time::deltaTime();
    // A waiting request is granted on the next call, not on this one.
    if (currentTime < 0) isPerformingJump = false;
    return false;
  }
  if (DoJump) {
    isPerformingJump = true;
    DoJump = false;
    currentTime = jumpInputDelay;
    return true;
  }
  return false;
}

}  // namespace VANTORIX::CharacterController3
