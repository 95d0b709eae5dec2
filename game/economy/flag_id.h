#pragma once
// One flag of the open-world area, belonging to the hunted insect of the same index. It shows
// the free look while its insect roams and the caught look once the insect was caught.
#include <vector>

#include "engine/engine.h"
#include "game/fx/mesh_renderer.h"

namespace game {

class FlagID : public eng::Component {
 public:
  ENG_COMPONENT(FlagID)

  int insectID = -1;  // its index among the manager's flags; -1 outside every manager
  std::vector<eng::Ref<MeshRenderer>> material;  // the flag's renderers (its children)
  Material r_material;  // the insect is free
  Material g_material;  // the insect was caught

  // Applies the look of the saved caught state; a caught flag also plays its first child's tween.
  void UpdateMat();

  void start() override;
};

}  // namespace game
