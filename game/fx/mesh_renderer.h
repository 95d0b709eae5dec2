#pragma once
// The look of a mesh: the material it is drawn with. A material is a named colour; swapping a
// renderer's material changes how its object is drawn (the window reads it over the shape's own
// colour) and is observable in tests and the state fingerprint. The mesh it draws is the one
// its object's MeshFilter holds.
#include <string>

#include "engine/engine.h"

namespace game {

struct Material {
  std::string name;
  eng::Color color;
  bool operator==(const Material&) const = default;
};

class MeshRenderer final : public eng::Component {
 public:
  ENG_COMPONENT(MeshRenderer)

  Material material;
  bool skinned = false;      // a skinned model's renderer
  bool castShadows = true;
};

// The mesh a renderer's object holds, by name; empty: the object's own shape.
class MeshFilter final : public eng::Component {
 public:
  ENG_COMPONENT(MeshFilter)

  std::string mesh;
};

}  // namespace game
