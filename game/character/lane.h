#pragma once
// The insect's lane: the sideways range the swerve allows around the path, in the carrier's frame.
// The behaviours clamp to it, the stage data is checked against it and the drivers draw it.

namespace VANTORIX::CharacterController3 {

inline constexpr float kLaneMin = -2.5f;
inline constexpr float kLaneMax = 1.8f;

}  // namespace VANTORIX::CharacterController3
