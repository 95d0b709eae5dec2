#pragma once
// Leaves footprints under the insect once gameplay has started: each physics step a ray goes
// down from the object, and on ground (tagged "Ground") a footprint is placed at the hit point,
// at most one every kGap seconds; each footprint goes after kLife seconds. The footprints are a
// ring of kPrints objects made once and placed again, so walking allocates nothing. Off the
// stage's ground for good (the open world has none of it) the ray is no longer cast.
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
  // The insect has left the stage's ground for the rest of the scene: no more rays (nothing
  // they could hit is there); the footprints already down still go in their time.
  void leaveGround() { casting_ = false; }
  // Footprints placed so far (for the drivers and tests).
  [[nodiscard]] int placed() const { return placed_; }

 private:
  void place(const eng::Vec3& at);
  int placed_ = 0;
  double resumeAt_ = -1;  // when the gap after the last footprint ends (-1: none pending)
  eng::Ref<eng::GameObject> prints_[kPrints];
  double until_[kPrints] = {};
  int next_ = 0;
  bool casting_ = true;
};

}  // namespace game
