#pragma once
// Turns the keys a terminal delivers into a finger on the input panel, so a person at a keyboard
// plays through the same path as a finger on a screen. The first arrow press puts the finger
// down on the screen; while arrow keys keep coming the finger is held away from the
// drag anchor on the side of the last key (the swerve then moves the insect that way); once the
// keys stop the finger rests, and after a short idle it lifts.
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace game {
class InputController;
}

namespace drivers::play {

// The keys of the terminal game: steering, the action key (play, next), quitting, the buttons of
// the home screen and the end panels, and the train mode's getting-off button (Second). Up and
// Down only push the open world's stick (where s, the speed key, is down as well).
enum class PlayKey { Left, Right, Action, Quit, Upgrade, Speed, Gallery, Buy, Revive, NoThanks, Second, Up, Down };

// Decodes raw terminal bytes: arrow escape sequences, a/d and w, space/enter, q (and Ctrl-C as
// quit), u (upgrade), s (speed), g (gallery), b (buy or select), r (revive), n (no thanks), e
// (train: passengers get off).
// An escape sequence cut off at the end of `bytes` is dropped; other bytes are ignored.
void decodeKeys(std::string_view bytes, std::vector<PlayKey>& out);

class KeyboardSteering {
 public:
  // A key keeps the finger pushing this long (bridges the gaps between a terminal's key repeats).
  static constexpr double kPushFor = 0.12;
  // The finger lifts after this long without an arrow key.
  static constexpr double kLiftAfter = 0.5;
  // How far the finger is held from its anchor while pushing, as a share of the screen width.
  static constexpr float kPush = 0.25f;

  // Finds the input panel of the loaded scene (the one named `panel`). False when it has none.
  bool begin(const char* panel = nullptr);
  // Queues this frame's finger movement from this frame's keys (call before each frame).
  void frame(const std::vector<PlayKey>& keys, double dt);
  // Lifts the finger if it is down (queued for the next frame).
  void lift();

  [[nodiscard]] bool fingerDown() const { return fingerDown_; }
  // -1 pushing left, 1 pushing right, 0 resting or up.
  [[nodiscard]] int pushing() const { return pushSince_ < kPushFor ? direction_ : 0; }

 private:
  eng::Ref<game::InputController> input_;
  bool fingerDown_ = false;
  int direction_ = 0;
  double pushSince_ = 1e9;  // seconds since the last arrow key
  double idle_ = 0;         // seconds the finger has been down without an arrow key
};

}  // namespace drivers::play
