#pragma once
// A model that turns into a plain cube and hops away: SetData() gives every mesh renderer under
// the object the cube mesh and switches its shadow off; FallCube() jumps the object 5.1 units
// off in a random direction along the ground and tags it "Finish". MeshFilter and MeshRenderer
// are how a model's parts name their mesh and shadow for the renderer.
#include <string>

#include "engine/engine.h"

namespace game {

class MeshFilter : public eng::Component {
 public:
  ENG_COMPONENT(MeshFilter)
  std::string mesh;  // empty: the part's own shape
};

class MeshRenderer : public eng::Component {
 public:
  ENG_COMPONENT(MeshRenderer)
  bool skinned = false;
  bool castShadows = true;
};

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
