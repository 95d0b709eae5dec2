#pragma once
#include <cstdint>

namespace game {

// Where a wandering insect is heading.
enum class StateOfAI : int32_t { RandomWalk = 0, MoveToPlayer = 1, BackToInitial = 2 };

}  // namespace game
