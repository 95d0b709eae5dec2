#pragma once
// A race hurdle: the player's racer that runs into it stops, its insect shakes, turns, shrinks
// away and bursts, and the race fails. Computer racers pass it untouched.
#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace game {

class RaceHurdle final : public eng::Component {
 public:
  ENG_COMPONENT(RaceHurdle)

  void onTriggerEnter(eng::Collider& other) override;

 private:
  void Crash(eng::GameObject& insect);
  void Burst(eng::GameObject& insect);
};

}  // namespace game
