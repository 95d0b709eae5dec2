#pragma once
// Names of the input axes the player's steering writes and the movement behaviours read.

namespace game {

inline constexpr const char* kHorizontalAxis = "Horizontal";
inline constexpr const char* kVerticalAxis = "Vertical";

}  // namespace game
