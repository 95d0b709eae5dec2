#pragma once
// The race scene (build index 3) as its list of builders.
#include <vector>

#include "content/scene_build.h"

namespace content {

// The builders of the race scene, in build order.
[[nodiscard]] const std::vector<SceneBuilder>& raceSceneBuilders();

}  // namespace content
