#pragma once
// Races like a person with a finger on the screen: it looks down the player's lane, picks where
// across it the insect should be (on the boost pads, the power pad and the skulls, clear of the
// armed hurdles) and drags the finger on the race's input panel so the slide takes it there.
// It never touches the game's state; everything it does goes through the pointer.
// A careless pilot goes for the pads and skulls and never looks out for hurdles; an idle one
// only taps to start.
#include <vector>

#include "drivers/sim/autopilot_style.h"
#include "engine/engine.h"
#include "engine/path/bezier_path.h"
#include "engine/physics/physics.h"
#include "game/character/input_controller.h"
#include "game/race/path_follower.h"

namespace drivers::sim {

enum class RaceThingKind { Boost, Power, Skull, Hurdle };

class RaceAutopilot {
 public:
  struct Thing {
    eng::Ref<eng::GameObject> object;
    eng::Ref<eng::Collider> collider;  // a hurdle disarmed by the power reward has it off
    RaceThingKind kind = RaceThingKind::Boost;
    float at = 0;    // distance along the centre path
    float side = 0;  // offset across it
  };

  explicit RaceAutopilot(PilotStyle style) : style_(style) {}

  // Looks the shown track over once the race scene is built. False when the scene lacks what a
  // player needs (the racer, its path, the input panel).
  bool beginRace();
  // Queues this frame's finger movement (call once before each frame of the race).
  void steer();
  // Lifts the finger if it is down (queued for the next frame).
  void liftFinger();

  [[nodiscard]] const std::vector<Thing>& things() const { return things_; }
  [[nodiscard]] const eng::BezierPath* path() const { return path_.get(); }
  [[nodiscard]] game::PathFollower1* follower() const { return follower_.get(); }

 private:
  [[nodiscard]] float chooseTarget(float distance, float x, float speed) const;

  PilotStyle style_;
  eng::Ref<game::PathFollower1> follower_;
  eng::Ref<eng::BezierPath> path_;
  eng::Ref<game::InputController> input_;
  std::vector<Thing> things_;
  // What the last look had in sight: where across, how far ahead, what it is worth there.
  struct Seen {
    float side = 0, ahead = 0, worth = 0;
    bool hurdle = false;
  };
  mutable std::vector<Seen> inSight_;
  float target_ = 0;
  bool fingerDown_ = false;
};

}  // namespace drivers::sim
