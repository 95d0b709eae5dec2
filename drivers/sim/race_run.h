#pragma once
// One race played by the headless session: it waits for the race's home panel, taps to start,
// lets the race autopilot steer, and writes what happens to the transcript: the start, each
// boost and the power reward, skulls, hurdles, the standings whenever the player's rank
// changes, and the podium with each racer's place and finishing time. It then presses the
// button the session asks for on the end panel.
#include <ostream>
#include <string>
#include <vector>

#include "content/content_data.h"
#include "drivers/sim/autopilot_style.h"
#include "drivers/sim/camera_watch.h"
#include "drivers/sim/race_autopilot.h"
#include "drivers/sim/transcript.h"

namespace drivers::sim {

// Which end-panel button the session presses after the race.
enum class RaceExit {
  Stay,  // race on in the race scene: "Next race" after a win, "Retry" after a fail
  Home,  // back to the main scene through the panel's home button
};

struct RaceOutcome {
  StageRow row;
  int place = 0;  // the player's podium place, 0 when it got none
};

class RaceRun {
 public:
  RaceRun(const content::Content& content, Transcript& transcript, PilotStyle pilot, double timeLimit)
      : content_(content), transcript_(transcript), pilot_(pilot), timeLimit_(timeLimit) {}

  // Plays the race now shown and presses the exit button; false (with `error`) when the race
  // scene could not be played.
  bool play(RaceExit exit, RaceOutcome& outcome, std::string& error);

 private:
  const content::Content& content_;
  Transcript& transcript_;
  RaceAutopilot pilot_;
  double timeLimit_;
  CameraWatch camera_;
};

}  // namespace drivers::sim
