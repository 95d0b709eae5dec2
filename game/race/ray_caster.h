#pragma once
// A downward probe: casts along its own down axis and eases itself towards what it hits.
#include <cstdint>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace game {

class RayCaster final : public eng::Component {
 public:
  ENG_COMPONENT(RayCaster)

  bool IsHitting = false;
  eng::RaycastHit hit;
  float RayLength = 5;
  uint32_t layermask = eng::Physics::kAllLayers;
  eng::Vec3 Hitpoint{};

  void CastRay();
};

}  // namespace game
