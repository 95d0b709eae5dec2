#pragma once
// The race scene (build index 3): the race's managers, its panels and coin overlay, the insects
// the player's racer can wear, and one track per entry of race.json, each with the player's
// racer on the centre lane, the computer racers on lanes of their own, the pads, hurdles and
// skulls, the standings and the finish with its podium.
#include <memory>

#include "content/content_data.h"

namespace content {

// Builds the race into the scene being loaded.
void buildRaceScene(const std::shared_ptr<const Content>& content);

}  // namespace content
