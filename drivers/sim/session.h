#pragma once
// A headless play session: the main scene is started from a save file, tap to play is pressed,
// and an autopilot plays the stages through the real input path. Between stages a player shops
// on the home screen as its policy says, revives through a rewarded video when allowed, and
// presses the level-end buttons, which load the next stage (or the retry).
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "content/content_data.h"
#include "drivers/sim/autopilot_style.h"
#include "drivers/sim/pilot_skill.h"
#include "drivers/sim/loop_player.h"
#include "drivers/simulated_ads.h"
#include "drivers/sim/transcript.h"

namespace drivers::sim {

struct SessionOptions {
  int stages = 3;
  std::filesystem::path saveFile;  // empty: a fresh save kept in memory only
  uint32_t seed = 1;
  bool quiet = false;
  std::filesystem::path svgDir;  // empty: no pictures
  PilotStyle pilot = PilotStyle::Good;
  PilotSkill skill = pilotPreset(PilotStyle::Good).skill;  // how well it plays (seeded mistakes)
  std::string scene = "InsectScene";
  double stageTimeLimit = 240;  // game seconds before a stage counts as stuck
  SpendPolicy spend = SpendPolicy::None;  // what the coins buy between stages
  AdsPolicy ads = AdsPolicy::Close;       // what the simulated host does with advertisements
  bool revive = false;                    // revive once per failed stage through a rewarded video
};

struct SessionResult {
  bool ok = false;
  std::string error;  // why the session could not run
  std::vector<StageRow> rows;
  // Real time spent in the autopilot's steering (the rest of a session's time is the game's).
  double pilotSeconds = 0;
  // Real seconds spent in the open world between stages (its frames and the pilot in it), and
  // of that the game's frames (their count too) and the pilot's looking and steering.
  double openWorldSeconds = 0;
  double openWorldFrameSeconds = 0;
  double openWorldPilotSeconds = 0;
  int64_t openWorldFrames = 0;
};

// Plays the session, writing the transcript to `out`. `progress`, when given, receives a
// progress line rewritten in place (for a terminal). The engine is reset first and left in the
// session's final state.
SessionResult runSession(const content::Content& content, const SessionOptions& options, std::ostream& out,
                         std::ostream* progress = nullptr);

}  // namespace drivers::sim
