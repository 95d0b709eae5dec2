#pragma once
// A gate that raises the insect's shown level by one after a rewarded advertisement. It fires
// once: the first character to enter switches its box volume off.
#include "engine/engine.h"

namespace game {

class WatchGate : public eng::Behaviour {
 public:
  ENG_COMPONENT(WatchGate)

  void onTriggerEnter(eng::Collider& other) override;
  // The reward: the hub character shows the next level's model (its count is left as it is).
  void UpGrade();
};

}  // namespace game
