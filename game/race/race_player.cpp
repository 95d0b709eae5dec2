/*
 * Tests the tag first and searches the ancestors for the RacePlayer marker only when the tag
 * matches.
 */
#include "game/race/race_player.h"

#include "engine/physics/physics.h"

namespace game {

bool IsRacer(const eng::Collider& collider) { return collider.gameObject().compareTag(kRacePlayerTag); }

bool IsRacePlayer(const eng::Collider& collider) {
  return IsRacer(collider) && collider.gameObject().getComponentInParent<RacePlayer>(true) != nullptr;
}

}  // namespace game
