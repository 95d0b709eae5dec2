#pragma once
// Leaves footprints under the insect once gameplay has started: each physics step a ray goes
// down from the object, and on ground (tagged "Ground") a footprint is placed at the hit point,
// at most one every kGap seconds; each footprint goes after kLife seconds. The footprints are a
// ring of kPrints objects made once and placed again, so walking allocates nothing.
#include <cstdint>

#include "engine/engine.h"

namespace game {

class FootStepGenrator : public eng::Behaviour {
 public:
  ENG_COMPONENT(FootStepGenrator)
  static constexpr double kGap = 0.3;
  static constexpr double kLife = 1;
  static constexpr int kPrints = 5;  // more than kLife / kGap are never shown at once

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
  void place(const eng::Vec3& at);
  int placed_ = 0;
  double resumeAt_ = -1;  // when the gap after the last footprint ends (-1: none pending)
  eng::Ref<eng::GameObject> prints_[kPrints];
  double until_[kPrints] = {};
  int next_ = 0;
};

}  // namespace game
