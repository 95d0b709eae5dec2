#pragma once
// The marker of the human racer. Every racer's collider carries the tag "RacePlayer"; only the
// player's has a RacePlayer on itself or an ancestor. The race pads and hazards react to the
// player alone through IsRacePlayer.
#include "engine/engine.h"

namespace eng {
class Collider;
}

namespace game {

inline constexpr const char* kRacePlayerTag = "RacePlayer";

class RacePlayer final : public eng::Component {
 public:
  ENG_COMPONENT(RacePlayer)
};

// Any racer: the collider's object has the tag "RacePlayer".
[[nodiscard]] bool IsRacer(const eng::Collider& collider);
// The player's racer: the tag and a RacePlayer on the collider's object or an ancestor.
[[nodiscard]] bool IsRacePlayer(const eng::Collider& collider);

}  // namespace game
