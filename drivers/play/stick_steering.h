#pragma once
// Turns arrow keys (and w/a/s/d) into a finger on the open world's floating joystick, the way a
// person's thumb works it: the first key presses on the stick's area, the keys held since then
// drag the finger that way from where it went down (two keys, one after the other, make a
// diagonal), and once no key has come for a short while the finger lifts and the insect stops.
#include <vector>

#include "drivers/play/keyboard_steering.h"
#include "engine/engine.h"

namespace eng {
class Joystick;
}

namespace drivers::play {

class StickSteering {
 public:
  // A key keeps its direction pushed this long (bridges the gaps between a terminal's repeats).
  static constexpr double kHoldFor = 0.35;
  // How far the finger is pulled, as a share of the stick's radius (past its dead zone).
  static constexpr float kPull = 0.9f;

  // Takes the character's open-world stick. False when the scene has none.
  bool begin();
  // Queues this frame's finger from this frame's keys (call before the frame).
  void frame(const std::vector<PlayKey>& keys, double dt);
  // Lifts the finger if it is down (queued for the next frame).
  void lift();

  [[nodiscard]] bool fingerDown() const { return fingerDown_; }
  // The way the keys push now: x to the right, y up the screen (zero: none).
  [[nodiscard]] eng::Vec2 direction() const;

 private:
  eng::Ref<eng::Joystick> stick_;
  double since_[4] = {1e9, 1e9, 1e9, 1e9};  // seconds since left, right, up, down came
  bool fingerDown_ = false;
  eng::Vec2 pressAt_{};
};

}  // namespace drivers::play
