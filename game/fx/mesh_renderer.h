#pragma once
// The look of a mesh: the material it is drawn with. A material is a named colour; swapping a
// renderer's material changes how its object is drawn (the window reads it over the shape's own
// colour) and is observable in tests and the state fingerprint.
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
};

}  // namespace game
