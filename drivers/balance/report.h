#pragma once
// The balance report: the runs summed up per stage (completion rate with its interval, what
// made runs fail, times, coins, evolution, revives and advertisements) and, across the session,
// the coins a player holds against the next upgrade's price. Printed as a table, and written
// as a Markdown page with SVG plots.
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "drivers/balance/runs.h"
#include "drivers/balance/stats.h"

namespace drivers::balance {

struct StageSummary {
  int stage = 0;     // the stage number, or the race number when `race`
  bool race = false;
  std::string name;
  int attempts = 0;  // plays of the stage (a failed stage is played again)
  int completed = 0;
  Interval completion;
  std::vector<std::pair<std::string, int>> failCauses;  // most frequent first
  double medianTime = 0, p90Time = 0;
  double medianCoins = 0;         // coins gained in a play
  double medianEvolutionEnd = 0;  // evolution when a play ended
  double revivesPerAttempt = 0, advertsPerAttempt = 0;
  double medianCoinsHeld = 0;     // the balance when the stage began
  double medianUpgradePrice = 0;  // the next character upgrade's price then
};

struct FailedRun {
  uint32_t seed = 0;
  std::string error;
};

struct Report {
  std::string title;  // what was played
  int runs = 0;
  std::vector<StageSummary> stages;  // the stages by number, then the races by number
  std::vector<FailedRun> failed;     // runs that did not finish, by seed
};

[[nodiscard]] Report summarise(const std::vector<RunResult>& runs, std::string title);

// "3" for stage 3, "R1" for race 1.
std::string stageLabel(const StageSummary& s);
void printReport(const Report& report, std::ostream& out);
// Two reports of the same runs with different data, side by side per stage.
void printComparison(const Report& a, const Report& b, const std::string& nameA, const std::string& nameB,
                     std::ostream& out);
[[nodiscard]] std::string markdownReport(const Report& report);
// The plots the page shows, by file name.
[[nodiscard]] std::map<std::string, std::string> reportPlots(const Report& report);

// Writes report.md and its plots into `dir` (created if need be), each file to a temporary name
// first and renamed into place, so an interrupted write leaves no half-written file. False and
// `error` when something could not be written.
bool writeReport(const Report& report, const std::filesystem::path& dir, std::string& error);
// The same for any one file.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error);

}  // namespace drivers::balance
