#pragma once
// The readable record of a session: a line per game-state change and, after each stage, one row
// of the summary table. Quiet mode keeps only the table. Nothing here reads a clock: every time
// is game time handed in by the session, so a seed always prints the same text.
#include <ostream>
#include <string>
#include <vector>

namespace drivers::sim {

struct StateLine {
  double time = 0;  // game seconds since the session began
  std::string state;
  int evolution = 0;
  float bar = 0;
  int coins = 0;
};

struct StageRow {
  int stage = 0;  // shown stage number (saved index + 1)
  std::string name;
  std::string result;  // "Complete", "Fail", "Stuck" (path ended, level did not) or "Timeout"
  int evolutionStart = 0;
  int evolutionEnd = 0;
  int coinsGained = 0;
  double time = 0;  // game seconds from tap to play to the end
  int coinsStart = 0;  // the balance when the stage began (not printed)
  int upgradePrice = 0;  // the next character upgrade's price when the stage began (not printed)
  int revives = 0;       // revives taken in the stage (not printed)
  int adverts = 0;       // advertisements shown from the stage's home screen to its end (not printed)
  std::string cause = {};  // what ended it ("boss beaten", "deadly hurdle at 52.3"); empty: not known
  bool race = false;   // a race: `stage` is the race number, `result` "Podium 1st".."3rd", "Complete" or "Fail"
};

class Transcript {
 public:
  Transcript(std::ostream& out, bool quiet) : out_(out), quiet_(quiet) {}

  void sessionHeader(const std::string& text);
  void stageHeader(int stage, const std::string& name);
  void state(const StateLine& line);
  void note(const std::string& text);
  // One thing that happened in the run, at game time `time`.
  void event(double time, const std::string& text);
  void row(const StageRow& row);
  // The totals line under the table.
  void footer();

  [[nodiscard]] const std::vector<StageRow>& rows() const { return rows_; }

  [[nodiscard]] static std::string formatState(const StateLine& line);
  [[nodiscard]] static std::string tableHeader();
  [[nodiscard]] static std::string formatRow(const StageRow& row);
  // The line under a stage in the full transcript: the result, its cause and the numbers.
  [[nodiscard]] static std::string formatStageEnd(const StageRow& row);

 private:
  void ensureTableHeader();
  std::ostream& out_;
  bool quiet_;
  bool headerShown_ = false;
  std::vector<StageRow> rows_;
};

}  // namespace drivers::sim
