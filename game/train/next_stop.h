#pragma once
// Arms the next stop as the train passes: when a collider named "capsulCollider" enters its
// volume, NextObj is shown.
#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace game {

class NextStop : public eng::Behaviour {
 public:
  ENG_COMPONENT(NextStop)

  eng::Ref<eng::GameObject> NextObj;

  void onTriggerEnter(eng::Collider& other) override {
    if (other.gameObject().name() != "capsulCollider") return;
    if (auto* next = NextObj.get()) next->setActive(true);
  }
};

}  // namespace game
