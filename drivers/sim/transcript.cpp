/*
 * Formats stage results and state changes as fixed-width text and writes them to the given stream.
 * The format functions only build strings, while the others decide from the quiet flag what is
 * printed. Each finished stage is stored even when little is printed, because the footer, which
 * belongs after the last row, totals the stored rows and in the full transcript prints the table
 * from them.
 */
#include "drivers/sim/transcript.h"

#include <cstdio>

namespace drivers::sim {

std::string Transcript::formatState(const StateLine& l) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "  t=%8.2f  %-17s evolution %2d  bar %.2f  coins %d", l.time, l.state.c_str(),
                l.evolution, static_cast<double>(l.bar), l.coins);
  return buf;
}

// The dashes mark the column widths that formatRow pads to; change the two together.
std::string Transcript::tableHeader() {
  return "stage  name                result    evo start  evo end  coins  game time\n"
         "-----  ------------------  --------  ---------  -------  -----  ---------";
}

std::string Transcript::formatRow(const StageRow& r) {
  char buf[200];
  // Cut to 18 bytes so that a long name can't shift the columns after it.
  std::string name = r.name.size() > 18 ? r.name.substr(0, 18) : r.name;
  char number[16];
  // A race is numbered apart from the stages: race 3 shows as "R3", stage 3 as "3".
  std::snprintf(number, sizeof number, r.race ? "R%d" : "%d", r.stage);
  std::snprintf(buf, sizeof buf, "%5s  %-18s  %-8s  %9d  %7d  %+5d  %8.2fs", number, name.c_str(), r.result.c_str(),
                r.evolutionStart, r.evolutionEnd, r.coinsGained, r.time);
  return buf;
}

std::string Transcript::formatStageEnd(const StageRow& r) {
  char buf[240];
  // With a cause the line starts like "Fail: deadly hurdle at 52.3: evolution 4 to 2"; without one
  // the extra colon is dropped too.
  std::snprintf(buf, sizeof buf, "  %s%s%s: evolution %d to %d, %+d coins, %.2fs of game time", r.result.c_str(),
                r.cause.empty() ? "" : ": ", r.cause.c_str(), r.evolutionStart, r.evolutionEnd, r.coinsGained, r.time);
  return buf;
}

void Transcript::sessionHeader(const std::string& text) {
  if (!quiet_) out_ << text << '\n';
}

void Transcript::stageHeader(int stage, const std::string& name) {
  if (!quiet_) out_ << "\nstage " << stage << " (" << name << ")\n";
}

void Transcript::state(const StateLine& line) {
  if (!quiet_) out_ << formatState(line) << '\n';
}

void Transcript::note(const std::string& text) {
  if (!quiet_) out_ << "  " << text << '\n';
}

void Transcript::event(double time, const std::string& text) {
  if (quiet_) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, "  t=%8.2f  ", time);
  out_ << buf << text << '\n';
}

// Prints the header at most once, however many rows follow.
void Transcript::ensureTableHeader() {
  if (headerShown_) return;
  headerShown_ = true;
  out_ << (quiet_ ? "" : "\n") << tableHeader() << '\n';
}

void Transcript::row(const StageRow& r) {
  rows_.push_back(r);
  // The full transcript ends each stage with its own line and prints the table once, in the
  // summary; quiet mode prints the table as it goes.
  if (!quiet_) {
    out_ << formatStageEnd(r) << '\n';
  } else {
    ensureTableHeader();
    out_ << formatRow(r) << '\n';
  }
}

void Transcript::footer() {
  int complete = 0, stages = 0, races = 0, podiums = 0, coins = 0;
  double time = 0;
  for (const auto& r : rows_) {
    if (r.race) {
      ++races;
      // rfind from position 0 tests for a prefix, so "Podium 1st" to "Podium 3rd" all count; the
      // comparison adds 1 or 0.
      podiums += r.result.rfind("Podium", 0) == 0;
    } else {
      ++stages;
      complete += r.result == "Complete";
    }
    // Coins and time are summed over stages and races together, unlike the completion counts.
    coins += r.coinsGained;
    time += r.time;
  }
  if (!quiet_) {
    out_ << "\nsummary\n" << tableHeader() << '\n';
    for (const auto& r : rows_) out_ << formatRow(r) << '\n';
  } else {
    // Gives a quiet session without any rows its header before the totals.
    ensureTableHeader();
  }
  char buf[200];
  std::snprintf(buf, sizeof buf, "%d of %d stages complete", complete, stages);
  out_ << buf;
  if (races > 0) {
    std::snprintf(buf, sizeof buf, ", %d race%s (%d on the podium)", races, races == 1 ? "" : "s", podiums);
    out_ << buf;
  }
  std::snprintf(buf, sizeof buf, ", %+d coins, %.2fs of game time", coins, time);
  out_ << buf << '\n';
}

}  // namespace drivers::sim
