#pragma once
// A headless run of the train mode: the train scene is loaded for each track in turn, the
// autopilot presses Go, steers the head, waits at the stops while the crowd boards (holding the
// getting-off button where passengers get off), and presses Go again. The transcript has a line
// for every car gained or lost, every stop, and how the run ended, then one row per track.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/content_data.h"
#include "drivers/sim/autopilot_style.h"

namespace drivers::sim {

struct TrainSessionOptions {
  std::vector<int> tracks;         // 0-based; empty: every track in order
  std::filesystem::path saveFile;  // empty: a fresh save kept in memory only
  uint32_t seed = 1;
  PilotStyle pilot = PilotStyle::Good;
  bool quiet = false;
  double runTimeLimit = 300;  // game seconds before a run counts as stuck
};

struct TrainRunRow {
  int track = 0;  // 1-based; 0 for the header
  std::string name;
  std::string ending;  // "Finish", "LastPoint", "BlownApart" or "Timeout"
  int carsEnd = 0;
  int carsMost = 0;
  int boarded = 0;
  int gotOff = 0;
  int coins = 0;
  double time = 0;
};

struct TrainSessionResult {
  bool ok = false;
  std::string error;
  std::vector<TrainRunRow> rows;
};

TrainSessionResult runTrainSession(const std::shared_ptr<const content::Content>& content,
                                   const TrainSessionOptions& options, std::ostream& out);

[[nodiscard]] std::string formatTrainRow(const TrainRunRow& row);

}  // namespace drivers::sim
