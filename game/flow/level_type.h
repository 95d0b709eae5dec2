#pragma once
// The evolution level of an insect: the character's current size and the size class of the
// insects and fruit a stage spawns. Not to be confused with a stage index (0-based, per scene).
#include <cstdint>

namespace game {

enum class LevelType : int32_t {
  Level1 = 1,
  Level2,
  Level3,
  Level4,
  Level5,
  Level6,
  Level7,
  Level8,
  Level9,
  Level10,
  Level11,
  Level12,
  Level13,
  Level14,
  Level15,
  Level16,
  Level17,
  Level18,
  Level19,
  Level20,
  Level21,
  Level22,
  Level23,
  Level24,
  Level25,
  Level26,
  Level27,
  Level28,
  Level29,
  Level30,
  Level31,
  Level32,
  Level33,
  Level34,
  Level35,
};

static_assert(static_cast<int32_t>(LevelType::Level35) == 35);

}  // namespace game
