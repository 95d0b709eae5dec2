#pragma once
// Interactive play of the train mode in a terminal. Arrows (or a/d) steer the head through the
// input panel like a finger; the action key presses Go when the train stands (at the start and
// at a stop); e holds the getting-off button for a moment; after the run has ended the action key
// plays the next track. The picture runs the track down the screen from the head, with the lane
// across it.
#include <memory>
#include <string>
#include <vector>

#include "content/content_data.h"
#include "drivers/play/keyboard_steering.h"
#include "drivers/startup.h"

namespace drivers::play {

class TrainPlayLoop {
 public:
  explicit TrainPlayLoop(std::shared_ptr<const content::Content> content) : content_(std::move(content)) {}

  // Starts the first track (options.scene is ignored). False with `error` set when it cannot.
  bool start(const StartOptions& options, std::string& error);
  // One frame of `dt` seconds with this frame's keys. False once the player has quit.
  bool frame(const std::vector<PlayKey>& keys, double dt);
  // The picture: `rows` lines of track and the status lines, each ending in "\r\n".
  [[nodiscard]] const std::string& render(int rows, bool colour);

  [[nodiscard]] int track() const { return track_; }
  [[nodiscard]] const std::string& status() const { return status_; }

 private:
  void loadTrack(int index);
  void updateStatus();

  std::shared_ptr<const content::Content> content_;
  KeyboardSteering steering_;
  int track_ = 0;
  bool quit_ = false;
  double holdLeft_ = 0;  // seconds the getting-off button stays held
  std::string status_;
  std::string screen_;
  std::vector<std::string> grid_;
};

}  // namespace drivers::play
