#pragma once
// The main game scene ("InsectScene", build index 1) and its lizard variant ("LizardScene"):
// every manager, the player's insect on its carrier, the cameras, the UI and one stage container
// per stage, wired as the scene editor would wire them.
#include <vector>

#include "content/scene_build.h"

namespace content {

// The builders of the main scene, in build order (the lizard variant differs only in its data).
[[nodiscard]] const std::vector<SceneBuilder>& mainSceneBuilders();

}  // namespace content
