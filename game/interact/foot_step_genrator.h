#pragma once
// Leaves footprints under the insect once gameplay has started: each physics step a ray goes
// down from the object, and on ground (tagged "Ground") a footprint is placed at the hit point,
// at most one every kGap seconds; each footprint is destroyed after kLife seconds.
#include <cstdint>

#include "engine/engine.h"

namespace game {

class FootStepGenrator : public eng::Behaviour {
 public:
  ENG_COMPONENT(FootStepGenrator)
  static constexpr double kGap = 0.3;
  static constexpr double kLife = 1;

  uint32_t layerMask = ~0u;
  eng::Ref<eng::GameObject> prefebFootStep;
  bool canGenrate = false;
  float rayCastLength = 1;

  void awake() override;
  void fixedUpdate() override;
  void OngamePlay();
  // Footprints placed so far (for the drivers and tests).
  [[nodiscard]] int placed() const { return placed_; }

 private:
  eng::Routine Delay();
  int placed_ = 0;
};

}  // namespace game
