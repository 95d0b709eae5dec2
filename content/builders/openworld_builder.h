#pragma once
// Builders of the open-world area beside the stages (openworld.json): the ground, its edges,
// obstacles, round planets, skulls and the wandering insects with their detection and awareness
// spheres, bars and target indicators; the player's side of it (the stick, the open-world mover,
// the catch ring on every model, the capture line and bone burst, the arrow, the portal, the
// castle cut-scene and its cameras); and the end panel's double-reward button.
#include "content/scene_build.h"

namespace content::builders {

// Needs the character, the cameras and the level-end panels built before it.
void openWorld(SceneBuild& b);

}  // namespace content::builders
