#pragma once
// A fingerprint of the whole game state at one moment: every object of every loaded scene, in
// hierarchy order (name, active flag, local position, rotation and scale), and every saved value.
// Two sessions that played alike end with equal fingerprints; a difference in where anything
// stands, what shows or what was saved changes it.
#include <cstdint>
#include <string>

namespace drivers::sim {

[[nodiscard]] uint64_t stateHash();
// The fingerprint as 16 hexadecimal digits.
[[nodiscard]] std::string stateHashText(uint64_t hash);

}  // namespace drivers::sim
