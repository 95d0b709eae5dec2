#pragma once
// The record of one stage, as the scene sets it: the container that holds the stage, the path
// filled in from its loaded geometry, the mover that carries the character along that path, and
// the stage's fog colour and sky.
#include <string>

#include "engine/engine.h"
#include "engine/path/path_mover.h"
#include "engine/path/waypoint_path.h"

namespace game {

struct LevelInfo {
  eng::Ref<eng::Transform> levelData;   // activated when the stage is played; geometry goes under it
  eng::Ref<eng::WaypointPath> path;     // set at load time from the loaded geometry
  eng::Ref<eng::PathMover> splineMove;  // follows `path`
  eng::Color fogColor{};
  std::string skybox;  // the sky material's name
};

}  // namespace game
