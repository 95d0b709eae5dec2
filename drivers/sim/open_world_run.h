#pragma once
// The open world played by the headless session after a level that does not lead to the race:
// it waits for the walk through the portal, then roams with the on-screen joystick as a person
// would: first into each power-up point once, answering its offer through the offer's buttons,
// then dragging the stick towards the insect the arrow points at (or the nearest weaker one),
// picking up skulls on the way and steering clear of stronger insects for a while; after that
// it walks up to a stronger one, which ends the play. The transcript gets each capture, each
// coin, who caught the insect, and the coins kept or doubled by a rewarded video on the end
// panel. The scene load that the end panel starts is the session's to wait for.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drivers/sim/open_world_offers.h"
#include "engine/engine.h"

namespace game {
class AiMovement;
class PlayerDetection;
}  // namespace game

namespace drivers::sim {

struct OpenWorldOptions {
  double roamSeconds = 40;     // hunting time before the pilot gives itself up
  double timeLimit = 180;      // the play ends by then whatever happens (game seconds)
  float avoidRadius = 9;       // stronger insects closer than this are steered round
  bool doubleByAdvert = true;  // press the double-reward button (its video may not pay)
};

// Where a play's real time went: the game's frames and the pilot's looking and steering.
struct OpenWorldTiming {
  double frameSeconds = 0;
  double pilotSeconds = 0;
  int64_t frames = 0;
};

class OpenWorldRun {
 public:
  OpenWorldRun(OpenWorldOptions options, std::function<void()> frame, std::function<void(const std::string&)> say)
      : opts_(options), frame_(std::move(frame)), say_(std::move(say)) {}

  // The level-end button just started the walk into the open world of this scene.
  [[nodiscard]] static bool starting();

  // Plays it to the end panel and presses its button; false (with `error`) when it could not.
  bool play(std::string& error);
  [[nodiscard]] const OpenWorldTiming& timing() const { return timing_; }

 private:
  struct Wanderer {
    eng::Ref<game::AiMovement> walker;
    eng::Ref<game::PlayerDetection> detection;
    std::string name;
    int level = 0;
    bool shown = false;
    bool capturing = false;
  };
  template <class F>
  bool waitFor(F done, double seconds);
  void frame();
  void gather();
  void report();
  // The way the pilot wants to go on the ground, or zero to stand.
  [[nodiscard]] eng::Vec3 heading(bool hunting);
  void steer(eng::Vec3 way);
  void release();
  bool finishPanel(std::string& error);

  OpenWorldOptions opts_;
  std::function<void()> frame_;
  std::function<void(const std::string&)> say_;
  std::vector<Wanderer> wanderers_;
  std::vector<eng::Ref<eng::GameObject>> skulls_;
  bool held_ = false;
  eng::Vec2 pressAt_{};
  int caught_ = 0;
  int gathered_ = 0;
  std::string lastTarget_;
  OpenWorldTiming timing_;
  OpenWorldOffers offers_{[this](const std::string& text) { say_(text); }};  // the power-up points
};

}  // namespace drivers::sim
