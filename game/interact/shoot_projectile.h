#pragma once
// A projectile that flies along an arc to a target: its horizontal flight takes the horizontal
// distance over `Speed` seconds, and it rises by ProjectileCurve(t) x HeightModifier on the way.
// The target is read once, when the flight starts; the component moves its own object.
// ShootThis() (a scene event) aims at the object named "destination1".
#include <functional>

#include "engine/engine.h"

namespace game {

class ShootProjectile final : public eng::Behaviour {
 public:
  ENG_COMPONENT(ShootProjectile)
  static constexpr const char* kDestinationName = "destination1";

  std::function<float(float)> ProjectileCurve;  // over 0..1; none: a flat flight
  float HeightModifier = 2;
  float Speed = 8;  // horizontal units per second
  eng::Ref<eng::Transform> LAstDestination;

  void start() override;
  void update() override;
  void ShootThis();
  void Shoot(eng::Ref<eng::Transform> target);
  // Flights started so far (for the drivers and tests).
  [[nodiscard]] int shots() const { return shots_; }

 private:
  eng::Routine ShootRoutine(eng::Ref<eng::Transform> target, eng::Ref<eng::Transform> projectile);
  int shots_ = 0;
};

}  // namespace game
