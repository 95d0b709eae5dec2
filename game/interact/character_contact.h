#pragma once
// What the level objects do most with a toucher: find the player's character behind the collider
// and pay a coin with its flying icon.
#include "engine/math/vec.h"

namespace eng {
class Collider;
}
namespace VANTORIX::CharacterController3 {
class CharacterController;
}

namespace VANTORIX::InteractSyetem {

// The character on the collider's own object, else on its nearest ancestor; null when none.
[[nodiscard]] VANTORIX::CharacterController3::CharacterController* CharacterOf(eng::Collider& other);
// One coin into the wallet, its icon flown from `worldPoint`'s place on the coin overlay.
// Without a wallet nothing is paid.
void PayCoinFrom(eng::Vec3 worldPoint);

}  // namespace VANTORIX::InteractSyetem
