/*
 * Turns run results into figures per stage and renders them as a console table, a comparison of
 * two reports, a Markdown page and SVG plots. summarise does the counting: it groups the rows of
 * the runs by race flag and stage number, then reduces each group to percentiles, averages and a
 * completion interval. The renderers read only the finished Report and leave it unchanged.
 * writeReport joins the page and the plots in one directory, passing each file through
 * writeFileAtomically.
 */
#include "drivers/balance/report.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace drivers::balance {
namespace {

// The format must take exactly one double. Text beyond 63 characters is cut, since snprintf keeps
// within the buffer.
std::string fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// Takes the leading entries, so it relies on summarise having sorted the causes by count. Counts
// of 5 and 2 read as "hurdle 5, fall 2", and a stage without failures shows "-".
std::string causesText(const StageSummary& s, size_t most = 3) {
  if (s.failCauses.empty()) return "-";
  std::string out;
  for (size_t i = 0; i < s.failCauses.size() && i < most; ++i)
    out += (i ? ", " : "") + s.failCauses[i].first + " " + std::to_string(s.failCauses[i].second);
  return out;
}

// Works on the input one character at a time, so the ampersands it writes itself are not escaped a
// second time.
std::string escapeXml(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A plot of one or two series over the stages, with optional whiskers for the first.
struct Series {
  // Entries are matched to stages by position, so these vectors must follow the order of the
  // stages given to plot.
  std::string label, colour;
  std::vector<double> values, low, high;  // low/high empty: no whiskers
};

// Draws on a fixed 720 by 320 canvas whose margins leave an area of 648 by 244. Stages become
// evenly spaced columns, and values are scaled so that top reaches the upper edge. SVG paints
// later elements over earlier ones, so the background and grid come before the series and the
// legend. With bars set, the series stand side by side in each column; otherwise each is one line,
// and whiskers are not drawn.
std::string plot(const std::string& title, const std::vector<int>& stages, const std::vector<Series>& series,
                 double top, bool bars) {
  const double w = 720, h = 320, left = 56, right = 16, upper = 36, lower = 40;
  const double pw = w - left - right, ph = h - upper - lower;
  // At least one column, because n divides the width below even when there are no stages.
  const size_t n = std::max<size_t>(1, stages.size());
  // When all values are 0 the caller's top is 0 as well; 1 keeps the division in y defined.
  if (top <= 0) top = 1;
  // The centre of column i: with 4 stages a column is 162 wide, so the first centre is 56 + 81 =
  // 137.
  auto x = [&](size_t i) { return left + pw * (static_cast<double>(i) + 0.5) / static_cast<double>(n); };
  // SVG's y grows downwards, hence the 1 minus. With a top of 10, the value 5 lands at 36 + 122 =
  // 158; values outside 0 to top are held at the edge.
  auto y = [&](double v) { return upper + ph * (1 - std::clamp(v / top, 0.0, 1.0)); };
  std::ostringstream o;
  o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
    << ' ' << h << "\" font-family=\"sans-serif\" font-size=\"11\">\n";
  o << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  o << "<text x=\"" << left << "\" y=\"20\" font-size=\"14\">" << escapeXml(title) << "</text>\n";
  for (int t = 0; t <= 4; ++t) {
    // Five grid lines at the quarters of top. A top of 1 is labelled 0.00, 0.25, 0.50, 0.75 and
    // 1.00, while a top of 10 or more gets whole numbers.
    const double v = top * t / 4;
    o << "<line x1=\"" << left << "\" x2=\"" << w - right << "\" y1=\"" << y(v) << "\" y2=\"" << y(v)
      << "\" stroke=\"#ddd\"/><text x=\"" << left - 6 << "\" y=\"" << y(v) + 4 << "\" text-anchor=\"end\">"
      << fmt(top >= 10 ? "%.0f" : "%.2f", v) << "</text>\n";
  }
  for (size_t i = 0; i < stages.size(); ++i)
    o << "<text x=\"" << x(i) << "\" y=\"" << h - lower + 16 << "\" text-anchor=\"middle\">" << stages[i] << "</text>\n";
  o << "<text x=\"" << left + pw / 2 << "\" y=\"" << h - 6 << "\" text-anchor=\"middle\">stage</text>\n";
  const double slot = pw / static_cast<double>(n);
  for (size_t k = 0; k < series.size(); ++k) {
    const Series& s = series[k];
    if (bars) {
      // The bars of a stage share 70% of its slot. With a slot of 100 and two series each bar is
      // 35 wide: the first starts 35 left of the centre and the second at the centre.
      const double bw = slot * 0.7 / static_cast<double>(series.size());
      for (size_t i = 0; i < s.values.size(); ++i) {
        const double bx = x(i) - slot * 0.35 + bw * static_cast<double>(k);
        // A rect hangs down from its upper edge, so it starts at the value's y and its height is
        // the distance to the zero line.
        o << "<rect x=\"" << bx << "\" y=\"" << y(s.values[i]) << "\" width=\"" << bw << "\" height=\""
          << y(0) - y(s.values[i]) << "\" fill=\"" << s.colour << "\"/>\n";
        // A series without bounds for this stage just gets no whisker.
        if (i < s.low.size() && i < s.high.size())
          o << "<line x1=\"" << bx + bw / 2 << "\" x2=\"" << bx + bw / 2 << "\" y1=\"" << y(s.low[i]) << "\" y2=\""
            << y(s.high[i]) << "\" stroke=\"black\" stroke-width=\"1.5\"/>\n";
      }
    } else {
      o << "<polyline fill=\"none\" stroke=\"" << s.colour << "\" stroke-width=\"2\" points=\"";
      for (size_t i = 0; i < s.values.size(); ++i) o << x(i) << ',' << y(s.values[i]) << ' ';
      o << "\"/>\n";
    }
    // Legend entries stack 14 units apart by series index, from the top right corner down.
    o << "<rect x=\"" << w - right - 180 << "\" y=\"" << 10 + 14 * k << "\" width=\"10\" height=\"10\" fill=\""
      << s.colour << "\"/><text x=\"" << w - right - 165 << "\" y=\"" << 19 + 14 * k << "\">" << escapeXml(s.label)
      << "</text>\n";
  }
  o << "</svg>\n";
  return o.str();
}

// What ended a failed play, without where along the path ("Fail: deadly hurdle"), so the same
// cause at different places counts as one.
std::string causeKey(const sim::StageRow& r) {
  // A row without a cause is counted under its bare result, with no colon after it.
  if (r.cause.empty()) return r.result;
  std::string cause = r.cause;
  // The text is cut at the first " at ", so "deadly hurdle at 120" and "deadly hurdle at 340"
  // share a key.
  if (const size_t at = cause.find(" at "); at != std::string::npos) cause.resize(at);
  return r.result + ": " + cause;
}

// A stage is done when it completes; a race when the player's insect crosses the line, on the
// podium or not.
bool finished(const sim::StageRow& r) {
  if (!r.race) return r.result == "Complete";
  // rfind from position 0 can match only at the start, so this is a prefix test that accepts
  // whatever follows "Podium".
  return r.result == "Complete" || r.result.rfind("Podium", 0) == 0;
}

}  // namespace

std::string stageLabel(const StageSummary& s) { return (s.race ? "R" : "") + std::to_string(s.stage); }

// Works in two passes, because a percentile needs all the samples of a stage: the first gathers
// the rows, the second reduces them. A run that did not finish is listed in failed, and the rows
// it did produce still count towards their stages.
Report summarise(const std::vector<RunResult>& runs, std::string title) {
  Report report;
  report.title = std::move(title);
  report.runs = static_cast<int>(runs.size());
  struct Acc {
    std::string name;
    int attempts = 0, completed = 0, revives = 0, adverts = 0;
    std::map<std::string, int> causes;
    std::vector<double> time, coins, evolution, held, price;
  };
  // The flag in the key keeps stage 3 and race 3 apart; false sorts before true, and report.stages
  // inherits this order.
  std::map<std::pair<bool, int>, Acc> acc;  // stages first, then races
  for (const RunResult& run : runs) {
    if (!run.ok) report.failed.push_back(FailedRun{run.seed, run.error});
    for (const sim::StageRow& r : run.rows) {
      Acc& a = acc[{r.race, r.stage}];
      // The first name met that is not empty stays, even if a later row carries another.
      if (a.name.empty()) a.name = r.name;
      ++a.attempts;
      // A play lands either in completed or under one cause, so the cause counts add up to
      // attempts minus completed.
      if (finished(r))
        ++a.completed;
      else
        ++a.causes[causeKey(r)];
      a.revives += r.revives;
      a.adverts += r.adverts;
      a.time.push_back(r.time);
      a.coins.push_back(r.coinsGained);
      a.evolution.push_back(r.evolutionEnd);
      a.held.push_back(r.coinsStart);
      a.price.push_back(r.upgradePrice);
    }
  }
  std::sort(report.failed.begin(), report.failed.end(), [](const FailedRun& a, const FailedRun& b) { return a.seed < b.seed; });
  for (auto& [key, a] : acc) {
    StageSummary s;
    s.race = key.first;
    s.stage = key.second;
    s.name = a.name;
    s.attempts = a.attempts;
    s.completed = a.completed;
    // An accumulator comes into being with its first row, so attempts is at least 1 here and in
    // the divisions below.
    s.completion = wilson(a.completed, a.attempts);
    s.failCauses.assign(a.causes.begin(), a.causes.end());
    // The map hands the causes over in alphabetical order and the stable sort keeps that order
    // among equal counts, so ties print the same way on each run.
    std::stable_sort(s.failCauses.begin(), s.failCauses.end(),
                     [](const auto& x, const auto& y) { return x.second > y.second; });
    s.medianTime = percentile(a.time, 50);
    s.p90Time = percentile(a.time, 90);
    s.medianCoins = percentile(a.coins, 50);
    s.medianEvolutionEnd = percentile(a.evolution, 50);
    // The cast keeps this from being an integer division: 3 revives in 4 plays give 0.75, not 0.
    s.revivesPerAttempt = static_cast<double>(a.revives) / a.attempts;
    s.advertsPerAttempt = static_cast<double>(a.adverts) / a.attempts;
    s.medianCoinsHeld = percentile(a.held, 50);
    s.medianUpgradePrice = percentile(a.price, 50);
    report.stages.push_back(std::move(s));
  }
  return report;
}

void printReport(const Report& report, std::ostream& out) {
  out << report.title << '\n';
  out << report.runs << " run" << (report.runs == 1 ? "" : "s") << ", " << report.failed.size()
      << " did not finish\n\n";
  char buf[400];
  std::snprintf(buf, sizeof buf, "%-5s %-16s %6s %6s %-15s %7s %7s %6s %5s %7s %6s %6s %6s  %s\n", "stage", "name",
                "plays", "done%", "95% interval", "t med", "t p90", "coins", "evo", "revive", "ads", "held", "price",
                "fail causes");
  out << buf;
  for (const StageSummary& s : report.stages) {
    // A summary without plays reads as 0% instead of dividing by zero.
    const double rate = s.attempts ? 100.0 * s.completed / s.attempts : 0;
    // The name is padded or cut to 16 characters so the columns after it keep their place. The
    // bounds of the interval are fractions, hence the factor of 100.
    std::snprintf(buf, sizeof buf, "%-5s %-16.16s %6d %6.1f %6.1f - %5.1f %7.1f %7.1f %6.0f %5.0f %7.2f %6.2f %6.0f %6.0f  %s\n",
                  stageLabel(s).c_str(), s.name.c_str(), s.attempts, rate, 100 * s.completion.low, 100 * s.completion.high,
                  s.medianTime, s.p90Time, s.medianCoins, s.medianEvolutionEnd, s.revivesPerAttempt,
                  s.advertsPerAttempt, s.medianCoinsHeld, s.medianUpgradePrice, causesText(s).c_str());
    out << buf;
  }
  for (const FailedRun& f : report.failed)
    out << "run with seed " << f.seed << " did not finish: " << f.error << " (replay: insects sim --seed " << f.seed
        << ")\n";
}

// Joins the two reports on race flag and stage number. A stage found in only one of them still
// gets a row, with dashes for the other side. The title line comes from the first report.
void printComparison(const Report& a, const Report& b, const std::string& nameA, const std::string& nameB,
                     std::ostream& out) {
  out << "A: " << nameA << "\nB: " << nameB << "\n" << a.title << "\n\n";
  char buf[400];
  std::snprintf(buf, sizeof buf, "%-5s %-16s %15s %15s %13s %11s %9s  %s\n", "stage", "name", "done% A", "done% B",
                "t med A / B", "coins A / B", "evo A / B", "top fail cause A / B");
  out << buf;
  // Holds pointers into the stages of a and b, which stay unchanged during the call. A side
  // without the stage keeps the null pointer that the map's new entry starts with.
  std::map<std::pair<bool, int>, std::pair<const StageSummary*, const StageSummary*>> both;
  for (const StageSummary& s : a.stages) both[{s.race, s.stage}].first = &s;
  for (const StageSummary& s : b.stages) both[{s.race, s.stage}].second = &s;
  // 3 completed plays of 4 with an interval of 0.30 to 0.95 read as "75.0 (30-95)".
  auto rate = [](const StageSummary* s) {
    if (!s) return std::string("-");
    return fmt("%.1f", s->attempts ? 100.0 * s->completed / s->attempts : 0) + " (" +
           fmt("%.0f", 100 * s->completion.low) + "-" + fmt("%.0f", 100 * s->completion.high) + ")";
  };
  // The field comes as a pointer to member, so one lambda serves time, coins and evolution, each
  // with its own format.
  auto num = [](const StageSummary* s, double StageSummary::*f, const char* format) {
    return s ? fmt(format, s->*f) : std::string("-");
  };
  auto cause = [](const StageSummary* s) {
    return s && !s->failCauses.empty() ? s->failCauses[0].first : std::string("-");
  };
  for (const auto& [key, pair] : both) {
    const auto [x, y] = pair;
    // A key exists only because one of the reports had the stage, so y is set whenever x is null.
    const std::string name = x ? x->name : y->name;
    // The strings behind these c_str calls are temporaries that live until the end of the
    // statement, long enough for snprintf to copy them.
    std::snprintf(buf, sizeof buf, "%-5s %-16.16s %15s %15s %6s / %-4s %5s / %-3s %4s / %-3s  %s / %s\n",
                  stageLabel(x ? *x : *y).c_str(),
                  name.c_str(), rate(x).c_str(), rate(y).c_str(), num(x, &StageSummary::medianTime, "%.1f").c_str(),
                  num(y, &StageSummary::medianTime, "%.1f").c_str(), num(x, &StageSummary::medianCoins, "%.0f").c_str(),
                  num(y, &StageSummary::medianCoins, "%.0f").c_str(),
                  num(x, &StageSummary::medianEvolutionEnd, "%.0f").c_str(),
                  num(y, &StageSummary::medianEvolutionEnd, "%.0f").c_str(), cause(x).c_str(), cause(y).c_str());
    out << buf;
  }
}

std::string markdownReport(const Report& report) {
  std::ostringstream o;
  o << "# Balance report\n\n" << report.title << "\n\n" << report.runs << " runs, " << report.failed.size()
    << " did not finish.\n\n";
  // These links must match the file names that reportPlots returns as keys; rename both together.
  o << "![completion rate](completion.svg)\n\n![time](time.svg)\n\n![coins against the next upgrade](coins.svg)\n\n";
  o << "| stage | name | plays | completed | 95% interval | median time (s) | 90th pct time (s) | coins gained | "
       "evolution at end | revives per play | ads per play | coins held | next upgrade | fail causes |\n";
  o << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const StageSummary& s : report.stages) {
    const double rate = s.attempts ? 100.0 * s.completed / s.attempts : 0;
    // The page lists up to ten causes, where the console table stops at three.
    o << "| " << stageLabel(s) << " | " << s.name << " | " << s.attempts << " | " << fmt("%.1f%%", rate) << " | "
      << fmt("%.1f", 100 * s.completion.low) << "–" << fmt("%.1f%%", 100 * s.completion.high) << " | "
      << fmt("%.1f", s.medianTime) << " | " << fmt("%.1f", s.p90Time) << " | " << fmt("%.0f", s.medianCoins) << " | "
      << fmt("%.0f", s.medianEvolutionEnd) << " | " << fmt("%.2f", s.revivesPerAttempt) << " | "
      << fmt("%.2f", s.advertsPerAttempt) << " | " << fmt("%.0f", s.medianCoinsHeld) << " | "
      << fmt("%.0f", s.medianUpgradePrice) << " | " << causesText(s, 10) << " |\n";
  }
  if (!report.failed.empty()) {
    o << "\n## Runs that did not finish\n\n";
    for (const FailedRun& f : report.failed)
      o << "- seed " << f.seed << ": " << f.error << " (replay: `insects sim --seed " << f.seed << "`)\n";
  }
  return o.str();
}

std::map<std::string, std::string> reportPlots(const Report& report) {
  // The vectors below grow together, one entry per stage that is not a race, so an index means the
  // same stage in each.
  std::vector<int> stages;
  Series rate{"completed (95% interval)", "#4a90d9", {}, {}, {}};
  Series med{"median time", "#4a90d9", {}, {}, {}}, p90{"90th percentile time", "#d9824a", {}, {}, {}};
  Series held{"coins held", "#3a9d5d", {}, {}, {}}, price{"next upgrade price", "#c0392b", {}, {}, {}};
  double topTime = 0, topCoins = 0;
  for (const StageSummary& s : report.stages) {
    if (s.race) continue;  // the plots follow the stages; the races are in the table
    stages.push_back(s.stage);
    // Kept as a fraction, like the interval's bounds, to fit the axis of 0 to 1 used for this
    // plot.
    rate.values.push_back(s.attempts ? static_cast<double>(s.completed) / s.attempts : 0);
    rate.low.push_back(s.completion.low);
    rate.high.push_back(s.completion.high);
    med.values.push_back(s.medianTime);
    p90.values.push_back(s.p90Time);
    held.values.push_back(s.medianCoinsHeld);
    price.values.push_back(s.medianUpgradePrice);
    topTime = std::max(topTime, s.p90Time);
    topCoins = std::max({topCoins, s.medianCoinsHeld, s.medianUpgradePrice});
  }
  // The completion axis is fixed at 1. The other two leave a tenth of headroom over the largest
  // value, so a highest time of 200 gives a top of 220.
  return {{"completion.svg", plot("Completion rate per stage", stages, {rate}, 1, true)},
          {"time.svg", plot("Time per stage (game seconds)", stages, {med, p90}, topTime * 1.1, true)},
          {"coins.svg", plot("Coins held against the next upgrade's price", stages, {held, price}, topCoins * 1.1, false)}};
}

bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error) {
  // The temporary sits beside the target, which keeps the rename within one directory, where it
  // replaces an existing file in one step.
  std::filesystem::path tmp = file;
  // The process id keeps two processes that write the same file from using one temporary.
  tmp += ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the test brings out errors of buffered writes, such as a full disk. The
    // enclosing block then closes the stream before the rename.
    out.flush();
    if (!out) {
      error = "could not write " + tmp.string();
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    // The message is built before remove reuses ec and overwrites the reason.
    error = "could not move " + tmp.string() + " to " + file.string() + ": " + ec.message();
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

bool writeReport(const Report& report, const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // A directory that already exists leaves ec clear, so writing again into the same place works.
  if (ec) {
    error = "could not create " + dir.string() + ": " + ec.message();
    return false;
  }
  // The plots first: the page that shows them appears last.
  for (const auto& [name, svg] : reportPlots(report))
    if (!writeFileAtomically(dir / name, svg, error)) return false;
  return writeFileAtomically(dir / "report.md", markdownReport(report), error);
}

}  // namespace drivers::balance
