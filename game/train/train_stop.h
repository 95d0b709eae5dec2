#pragma once
// A station on the track, beside its "PickUpPoint" volume: once the train has come to a halt
// after the head passed the stop, the stop's crowd is set walking to the train's door; when the
// train moves on, the crowd stops and the camera goes back to the running view. It also counts
// what happened at the stop for the drivers.
#include "engine/engine.h"
#include "engine/path/path_mover.h"
#include "engine/physics/physics.h"

namespace game {

class ToatalPassengersControler;

class TrainStop : public eng::Behaviour {
 public:
  ENG_COMPONENT(TrainStop)

  enum class Phase { Waiting, Arriving, Standing, Left };

  eng::Ref<ToatalPassengersControler> crowd;
  eng::Ref<eng::PathMover> trainMover;  // the head's spline mover (SP1)
  int number = 0;                       // 1-based, in track order

  [[nodiscard]] Phase phase() const { return phase_; }
  // Crowd members still waiting (active) at this stop.
  [[nodiscard]] int waitingCount() const;

  void update() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  Phase phase_ = Phase::Waiting;
};

}  // namespace game
