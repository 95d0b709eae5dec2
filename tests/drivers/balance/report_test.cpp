/*
 * Checks how the stage rows of single runs become a balance report, without playing the game. Rows
 * made by hand go through summarise, and the Report it gives is checked field by field, as printed
 * text, as markdown and as files on disk. Other tests send runs through encodeRun and decodeRuns,
 * which have to keep what the summary needs. The tests share no state but the helpers row and
 * sample, and the one that writes files makes and removes its own directory.
 */
#include "drivers/balance/report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace drivers::balance;
using drivers::sim::StageRow;

// Fills the fields the summary tests look at. The starting coins follow from the stage, so stage 2
// starts with 20, which the test of coins held relies on. The cause and the race mark keep their
// defaults, and callers set them where needed.
StageRow row(int stage, const char* result, double time, int coins, int evolution) {
  StageRow r;
  r.stage = stage;
  r.name = "Stage" + std::to_string(stage);
  r.result = result;
  r.time = time;
  r.coinsGained = coins;
  r.evolutionEnd = evolution;
  r.coinsStart = 10 * stage;
  r.upgradePrice = 20;
  return r;
}

// Seed 2 plays stage 1 twice, failing first, so three runs give four plays of that stage. Seed 9
// has no rows, so it can add to the run count but not to a stage.
std::vector<RunResult> sample() {
  StageRow stuck = row(2, "Stuck", 30, 0, 5);
  stuck.cause = "the path ended";
  // Stage 1: 3 of 4 plays complete; stage 2: one of two, the other stuck. Seed 9 broke.
  return {RunResult{1, true, "", {row(1, "Complete", 10, 5, 3), row(2, "Complete", 20, 8, 6)}},
          RunResult{2, true, "", {row(1, "Fail", 4, 1, 1), row(1, "Complete", 12, 6, 4), stuck}},
          RunResult{3, true, "", {row(1, "Complete", 14, 7, 5)}},
          RunResult{9, false, "the run crashed (Aborted)", {}}};
}

TEST(BalanceReport, SumsRunsUpPerStage) {
  Report r = summarise(sample(), "title");
  // The broken run counts among the runs, although it adds no play to a stage.
  EXPECT_EQ(r.runs, 4);
  ASSERT_EQ(r.stages.size(), 2u);
  const StageSummary& one = r.stages[0];
  EXPECT_EQ(one.attempts, 4);
  EXPECT_EQ(one.completed, 3);
  EXPECT_NEAR(one.completion.low, wilson(3, 4).low, 1e-12);
  ASSERT_EQ(one.failCauses.size(), 1u);
  // A row without a cause is listed by its result alone. With a cause the two are joined, as in
  // "Stuck: the path ended" below.
  EXPECT_EQ(one.failCauses[0], (std::pair<std::string, int>{"Fail", 1}));
  EXPECT_DOUBLE_EQ(one.medianTime, 11);  // of 4, 10, 12, 14
  // The 90th percentile of four values lies at rank 0.9 * 3 = 2.7, so it is 12 + 0.7 * (14 - 12) =
  // 13.4.
  EXPECT_DOUBLE_EQ(one.p90Time, 13.4);
  // The sorted coins are 1, 5, 6, 7 and the evolutions 1, 3, 4, 5, so the medians lie halfway
  // between the middle two: 5.5 and 3.5.
  EXPECT_DOUBLE_EQ(one.medianCoins, 5.5);
  EXPECT_DOUBLE_EQ(one.medianEvolutionEnd, 3.5);
  EXPECT_EQ(r.stages[1].completed, 1);
  EXPECT_EQ(r.stages[1].failCauses[0].first, "Stuck: the path ended");
  EXPECT_DOUBLE_EQ(r.stages[1].medianCoinsHeld, 20);
  // The broken run is named with its seed, to be replayed.
  ASSERT_EQ(r.failed.size(), 1u);
  EXPECT_EQ(r.failed[0].seed, 9u);
  std::ostringstream table;
  printReport(r, table);
  EXPECT_NE(table.str().find("seed 9 did not finish: the run crashed (Aborted) (replay: insects sim --seed 9)"),
            std::string::npos)
      << table.str();
  EXPECT_NE(markdownReport(r).find("insects sim --seed 9"), std::string::npos);
}

TEST(BalanceReport, FailCausesRankMostFrequentFirst) {
  // The copy is taken before a cause is set, so the two rows differ only in the place their causes
  // name.
  StageRow hurdleA = row(1, "Fail", 1, 0, 1), hurdleB = hurdleA;
  hurdleA.cause = "deadly hurdle at 52.3";
  hurdleB.cause = "deadly hurdle at 60.1";
  std::vector<RunResult> runs{{1, true, "", {row(1, "Timeout", 1, 0, 1), row(1, "Fail", 1, 0, 1), hurdleA}},
                              {2, true, "", {row(1, "Fail", 1, 0, 1), row(1, "Fail", 1, 0, 1), hurdleB, hurdleA}}};
  // Over both runs there are three plain fails, three at a hurdle and one timeout. The timeout
  // comes first in the rows, so an order by first appearance would not pass.
  Report r = summarise(runs, "");
  ASSERT_EQ(r.stages[0].failCauses.size(), 3u);
  EXPECT_EQ(r.stages[0].failCauses[0], (std::pair<std::string, int>{"Fail", 3}));
  // The same cause at other places along the path counts as one.
  EXPECT_EQ(r.stages[0].failCauses[1], (std::pair<std::string, int>{"Fail: deadly hurdle", 3}));
  EXPECT_EQ(r.stages[0].failCauses[2], (std::pair<std::string, int>{"Timeout", 1}));
  EXPECT_EQ(r.stages[0].completed, 0);
}

// A race numbered 1 is not a play of stage 1: it gets a row of its own, and a podium finishes it.
TEST(BalanceReport, RacesAreSummedApartFromTheStages) {
  // The race has the same number as the stage row beside it, so only the race mark can keep the
  // two apart.
  auto race = [](const char* result) {
    StageRow r = row(1, result, 11, 2, 1);
    r.name = "Pebble Sprint";
    r.race = true;
    return r;
  };
  std::vector<RunResult> runs{{1, true, "", {row(1, "Complete", 10, 5, 3), race("Podium 2nd")}},
                              {2, true, "", {row(1, "Complete", 12, 6, 4), race("Fail")}}};
  // The runs take the way through their text form first, so a race mark lost in encoding would
  // show up here as one merged stage.
  std::string text;
  for (const RunResult& r : runs) text += encodeRun(r);
  std::vector<RunResult> back;
  std::string error;
  ASSERT_TRUE(decodeRuns(text, back, error)) << error;
  Report r = summarise(back, "");
  ASSERT_EQ(r.stages.size(), 2u);
  EXPECT_FALSE(r.stages[0].race);
  EXPECT_EQ(r.stages[0].attempts, 2);
  EXPECT_EQ(r.stages[0].completed, 2);
  EXPECT_TRUE(r.stages[1].race);
  EXPECT_EQ(r.stages[1].name, "Pebble Sprint");
  // "Podium 2nd" counts as completed and "Fail" does not, which leaves one of two.
  EXPECT_EQ(r.stages[1].completed, 1);
  EXPECT_EQ(stageLabel(r.stages[1]), "R1");
  std::ostringstream table;
  printReport(r, table);
  // The newline in front ties the label to the start of a table line.
  EXPECT_NE(table.str().find("\nR1    Pebble Sprint"), std::string::npos) << table.str();
}

TEST(BalanceReport, RunsSurviveTheirTextForm) {
  std::string text;
  // The texts are simply joined, so each has to end in a way that lets the next run begin.
  for (const RunResult& r : sample()) text += encodeRun(r);
  std::vector<RunResult> back;
  std::string error;
  ASSERT_TRUE(decodeRuns(text, back, error)) << error;
  ASSERT_EQ(back.size(), 4u);
  // Seed 2 has the richest run, with a repeated stage and a row that carries a cause. Comparing
  // the encoded texts covers all its written fields at once.
  EXPECT_EQ(encodeRun(back[1]), encodeRun(sample()[1]));
  EXPECT_EQ(back[3].error, "the run crashed (Aborted)");

  // In turn: a row before any run, a seed that is not a number, a row with too few fields, and a
  // line of no known kind. The error has to name a line in each case.
  for (const char* bad : {"row\t1\tx\n", "run\tseven\tok\t\n", "run\t1\tok\t\nrow\t1\tStage\tComplete\t1\n", "hello\n"}) {
    std::vector<RunResult> out;
    EXPECT_FALSE(decodeRuns(bad, out, error)) << bad;
    EXPECT_NE(error.find("line "), std::string::npos);
  }
}

TEST(BalanceReport, WritesThePageAndPlotsWholeOrNotAtAll) {
  const auto dir = std::filesystem::temp_directory_path() / ("insects_balance_report_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::string error;
  // The directory was removed just before, so writeReport has to create it.
  ASSERT_TRUE(writeReport(summarise(sample(), "t"), dir, error)) << error;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before they are compared. The
  // exact list also shows that no temporary file stayed behind.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"coins.svg", "completion.svg", "report.md", "time.svg"}));
  std::ifstream svg(dir / "completion.svg");
  std::string text((std::istreambuf_iterator<char>(svg)), {});
  // Searching backwards from position 0 can match only at the very start of the text.
  EXPECT_EQ(text.rfind("<svg", 0), 0u);
  EXPECT_NE(text.find("</svg>"), std::string::npos);

  // A file that cannot be put in place leaves the old one and no temporary behind.
  std::filesystem::create_directories(dir / "blocked.md");
  // A directory with something in it cannot be replaced by a file, which makes the write fail at
  // its target.
  std::filesystem::create_directories(dir / "blocked.md" / "inside");
  EXPECT_FALSE(writeFileAtomically(dir / "blocked.md", "x", error));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "blocked.md"));
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  std::filesystem::remove_all(dir);
}

}  // namespace
