#pragma once
// Numbers as the game writes them in labels and object names: two digits at least ("07", "12",
// "-3"), as the level labels, the models and the stage parts are numbered.
#include <string>

namespace game {

[[nodiscard]] std::string twoDigits(int n);

}  // namespace game
