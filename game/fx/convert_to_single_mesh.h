#pragma once
// A model that turns into a plain cube and hops away: SetData() gives every mesh renderer under
// the object the cube mesh and switches its shadow off; FallCube() jumps the object 5.1 units
// off in a random direction along the ground and tags it "Finish".
#include <string>

#include "engine/engine.h"
#include "game/fx/mesh_renderer.h"

namespace game {

class ConvertToSingleMesh : public eng::Behaviour {
 public:
  ENG_COMPONENT(ConvertToSingleMesh)
  static constexpr float kReach = 5.1f;
  static constexpr double kJumpSeconds = 1.3;

  std::string cubeMesh = "Cube";

  void SetData();
  void FallCube();
};

}  // namespace game
