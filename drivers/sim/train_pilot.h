#pragma once
// The autopilot of the train: it looks a stretch ahead along the track from the head, picks
// the lane of the nearest pickup (cylinders, oxygen, riders, coins) that no hurdle blocks,
// and drags a finger on the input panel so the head slides there, as a person would. The
// careless pilot goes for the pickups and never looks at the hurdles; the idle one never steers.
#include "content/content_data.h"
#include "drivers/sim/autopilot_style.h"
#include "engine/engine.h"

namespace game {
class InputController;
}

namespace drivers::sim {

class TrainPilot {
 public:
  TrainPilot(const content::TrainTrackDef& track, PilotStyle style) : track_(track), style_(style) {}

  // Finds the input panel of the loaded train scene. False when it has none.
  bool begin();
  // The lane (offset across the track) the head should take, `at` along the track at `side`.
  [[nodiscard]] float wantedSide(float at, float side) const;
  // Queues this frame's finger movement towards that lane.
  void steer(float at, float side);
  // Lifts the finger if it is down.
  void lift();

 private:
  // A hurdle stands in `lane` between `from` and `to` along the track.
  [[nodiscard]] bool blocked(float from, float to, float lane) const;
  const content::TrainTrackDef& track_;
  PilotStyle style_;
  eng::Ref<game::InputController> input_;
  bool fingerDown_ = false;
};

}  // namespace drivers::sim
