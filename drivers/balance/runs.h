#pragma once
// Plays many seeded sessions side by side. The engine is one per process (its scene, clock,
// input and saved values are process-wide), so each run is played in a process of its own,
// forked from this one with the content already loaded; it hands its stage rows back through a
// pipe as text. A run that crashes or fails is kept with its seed so it can be replayed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/content_data.h"
#include "drivers/sim/session.h"

namespace drivers::balance {

struct RunResult {
  uint32_t seed = 0;
  bool ok = false;
  std::string error;  // why the run did not finish (its session's error, or how its process ended)
  std::vector<sim::StageRow> rows;
};

struct RunsOptions {
  sim::SessionOptions session;  // every run plays these, with its own seed
  std::vector<uint32_t> seeds;
  int jobs = 1;
  // Called in this process after each finished run (done, total).
  std::function<void(int, int)> progress;
  // Set (e.g. from a signal handler) to stop: the runs in flight are ended, nothing more starts.
  const std::atomic<bool>* stop = nullptr;
  // Called in each run's own process before it plays (tests end a run abnormally with it).
  std::function<void(uint32_t seed)> inRun;
};

struct Runs {
  std::vector<RunResult> runs;  // in the order of the seeds, whatever order they finished in
  bool interrupted = false;
};

[[nodiscard]] Runs playRuns(const content::Content& content, const RunsOptions& options);

// The text a run hands back (also the partial result of a shard), one line per record.
[[nodiscard]] std::string encodeRun(const RunResult& run);
// Reads the records of `text`; false and `error` naming the line when it is not such text.
bool decodeRuns(const std::string& text, std::vector<RunResult>& out, std::string& error);

}  // namespace drivers::balance
