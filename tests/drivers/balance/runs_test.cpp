// Runs played side by side in processes of their own give the report one process would give.
#include "drivers/balance/runs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "drivers/balance/report.h"
#include "engine/engine.h"
#include "support/shipped_content.h"

namespace {

using namespace drivers::balance;

// Everything but the number of jobs is fixed, so two calls describe the same four runs and a
// difference in their results can come only from how they were shared out.
RunsOptions small(int jobs) {
  RunsOptions o;
  o.session.stages = 1;
  o.session.pilot = drivers::sim::PilotStyle::Careless;
  o.session.skill = drivers::sim::pilotPreset(drivers::sim::PilotStyle::Careless).skill;
  o.seeds = {11, 12, 13, 14};
  o.jobs = jobs;
  return o;
}

std::string reportText(const Runs& runs) {
  std::ostringstream out;
  printReport(summarise(runs.runs, "t"), out);
  return out.str();
}

TEST(BalanceRuns, TheSameReportWhateverTheNumberOfJobs) {
  int calls = 0;
  RunsOptions one = small(1);
  // The callback changes a local counter that is checked afterwards, so it has to be called in
  // this process and not in that of a run. The done count must rise by one per call, up to 4.
  one.progress = [&](int done, int total) {
    ++calls;
    EXPECT_EQ(total, 4);
    EXPECT_EQ(done, calls);
  };
  const Runs a = playRuns(shipped(), one);
  const Runs b = playRuns(shipped(), small(3));
  EXPECT_EQ(calls, 4);
  ASSERT_EQ(a.runs.size(), 4u);
  for (const RunResult& r : a.runs) {
    EXPECT_TRUE(r.ok) << r.seed << ": " << r.error;
    EXPECT_EQ(r.rows.size(), 1u);
  }
  // Results stand in the order of the seeds, not in the order in which the runs finish.
  EXPECT_EQ(a.runs[2].seed, 13u);
  EXPECT_EQ(reportText(a), reportText(b));
  // The report only sums up, so the runs are also compared one by one.
  for (size_t i = 0; i < a.runs.size(); ++i) EXPECT_EQ(encodeRun(a.runs[i]), encodeRun(b.runs[i]));
  // The parent's own engine was never touched by the runs.
  eng::engine().reset();
}

TEST(BalanceRuns, ABrokenRunIsKeptWithItsSeed) {
  RunsOptions o = small(2);
  // The hook is called inside the process of the run, so the abort ends seed 12 alone and leaves
  // the test and the other three runs alive.
  o.inRun = [](uint32_t seed) {
    if (seed == 12) std::abort();
  };
  const Runs r = playRuns(shipped(), o);
  ASSERT_EQ(r.runs.size(), 4u);
  EXPECT_FALSE(r.runs[1].ok);
  EXPECT_EQ(r.runs[1].seed, 12u);
  EXPECT_NE(r.runs[1].error.find("crashed"), std::string::npos) << r.runs[1].error;
  EXPECT_TRUE(r.runs[0].ok && r.runs[2].ok && r.runs[3].ok);

  // A session that cannot run is reported with its error and seed too.
  RunsOptions bad = small(2);
  bad.session.scene = "NoSuchScene";
  bad.seeds = {5};
  const Runs s = playRuns(shipped(), bad);
  ASSERT_EQ(s.runs.size(), 1u);
  EXPECT_FALSE(s.runs[0].ok);
  EXPECT_FALSE(s.runs[0].error.empty());
  const Report report = summarise(s.runs, "t");
  ASSERT_EQ(report.failed.size(), 1u);
  EXPECT_EQ(report.failed[0].seed, 5u);
}

TEST(BalanceRuns, AStopEndsTheRunsAndGivesNoResult) {
  std::atomic<bool> stop{false};
  RunsOptions o = small(1);
  o.seeds = {1, 2, 3, 4, 5, 6};
  o.stop = &stop;
  int done = 0;
  // The stop is set as soon as the first of six runs is reported. With a single job no second run
  // may be reported after it, so done stays at 1, and even the finished run is left out of the
  // result.
  o.progress = [&](int d, int) {
    done = d;
    stop.store(true);
  };
  const Runs r = playRuns(shipped(), o);
  EXPECT_TRUE(r.interrupted);
  EXPECT_TRUE(r.runs.empty());
  EXPECT_EQ(done, 1);
}

}  // namespace
