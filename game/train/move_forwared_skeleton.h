#pragma once
// The skeleton walks along its own forward axis at 2 units per second.
#include "engine/engine.h"

namespace game {

class MoveForwaredSkeleton : public eng::Behaviour {
 public:
  ENG_COMPONENT(MoveForwaredSkeleton)

  static constexpr float kSpeed = 2;

  void fixedUpdate() override {
    transform().translate(eng::Vec3::forward() * (kSpeed * eng::Time::deltaTime()));
  }
};

}  // namespace game
