#pragma once
// The two ways the window is used: a person playing (`insects play` with a display) and
// screenshots rendered without one (`insects shot`, on a virtual display such as Xvfb).
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "content/content_data.h"
#include "drivers/play/play_loop.h"

namespace window_driver {

// True when a window can be opened here (a display is reachable).
[[nodiscard]] bool windowAvailable();

struct WindowPlayOptions {
  drivers::play::PlayOptions play;
  int width = 540, height = 960;
};

// Plays in a window until it is closed or q is pressed, then saves. Returns the exit code.
int runWindowPlay(const content::Content& content, const WindowPlayOptions& options, std::ostream& err);

struct ShotOptions {
  std::string scene = "InsectScene";
  int stage = 1;               // 1-based
  std::vector<double> times{0};  // game seconds after tap to play; 0 is the home screen
  int width = 540, height = 960;
  std::filesystem::path output = "shot.png";  // several times: "-<seconds>s" before the extension
  bool stats = false;
  uint32_t seed = 1;
  // Play the stage to its end, go on into the open world and count the times from when it opens
  // (the autopilot roams it with the stick as the headless session does).
  bool openWorld = false;
};

// The file a shot at `time` is written to.
[[nodiscard]] std::filesystem::path shotFile(const ShotOptions& options, double time);

// Plays the stage with the autopilot and writes a PNG at each time. Returns the exit code.
int runShot(const content::Content& content, const ShotOptions& options, std::ostream& out, std::ostream& err);

}  // namespace window_driver
