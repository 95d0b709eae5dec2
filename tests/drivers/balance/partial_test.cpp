// Shares of a run played apart and merged give the report one run gives.
#include "drivers/balance/partial.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "drivers/balance/report.h"
#include "support/shipped_content.h"

namespace {

using namespace drivers::balance;

// The same six seeds are played once as a whole and once in four shares. Each share goes through a
// file of its own and back, so the encoding, the writing and the reading are tested along with the
// merge.
TEST(BalancePartial, FourSharesMergeIntoTheWholeReport) {
  RunsOptions o;
  o.session.stages = 1;
  o.session.pilot = drivers::sim::PilotStyle::Careless;
  o.session.skill = drivers::sim::pilotPreset(drivers::sim::PilotStyle::Careless).skill;
  o.jobs = 2;
  // Share 1 of 1 takes all the seeds, 20 to 25. Dealt among four, they split unevenly: 20 and 24,
  // 21 and 25, 22, 23.
  o.seeds = shardSeeds(20, 6, Shard{1, 1});
  const Runs whole = playRuns(shipped(), o);

  // The process id keeps test processes that run side by side out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("insects_balance_partial_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::vector<Partial> parts;
  for (int k = 1; k <= 4; ++k) {
    RunsOptions share = o;
    share.seeds = shardSeeds(20, 6, Shard{k, 4});
    std::string error;
    const auto file = dir / std::to_string(k) / kPartialFile;
    std::filesystem::create_directories(file.parent_path());
    // The 6 is the seed count of the whole run, not of the share, which holds only one or two.
    ASSERT_TRUE(writeFileAtomically(file, encodePartial(Partial{6, "t", playRuns(shipped(), share).runs}), error));
    Partial p;
    ASSERT_TRUE(readPartial(file, p, error)) << error;
    parts.push_back(p);
  }
  // Shares come back in any order.
  std::swap(parts[0], parts[3]);
  Partial merged;
  std::string error;
  ASSERT_TRUE(mergePartials(parts, merged, error)) << error;
  std::ostringstream a, b;
  // This comparison has to come before the refused merges below, as they are handed the same
  // merged object.
  printReport(summarise(whole.runs, "t"), a);
  printReport(summarise(merged.runs, "t"), b);
  EXPECT_EQ(a.str(), b.str());

  // A missing share, a share twice, or a share of another run is refused.
  std::vector<Partial> missing(parts.begin(), parts.begin() + 3);
  // After the swap the order is 4, 2, 3, 1, so share 1 is the one left out, with seeds 20 and 24.
  EXPECT_FALSE(mergePartials(missing, merged, error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  std::vector<Partial> twice = parts;
  twice.push_back(parts[1]);
  EXPECT_FALSE(mergePartials(twice, merged, error));
  EXPECT_NE(error.find("in two shares"), std::string::npos) << error;
  std::vector<Partial> other = parts;
  // The seeds are still complete and single here, so the title alone has to cause the refusal.
  other[2].title = "another run";
  EXPECT_FALSE(mergePartials(other, merged, error));
  EXPECT_NE(error.find("different runs"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

TEST(BalancePartial, ShardsSplitTheSeedsAndBadShardsAreTold) {
  // Seeds 1 to 7 are dealt in turn to three shares, so the second gets 2 and 5. With fewer seeds
  // than shares, as below, a share may be empty.
  EXPECT_EQ(shardSeeds(1, 7, Shard{2, 3}), (std::vector<uint32_t>{2, 5}));
  EXPECT_EQ(shardSeeds(1, 2, Shard{3, 3}), (std::vector<uint32_t>{}));
  Shard s;
  std::string error;
  EXPECT_TRUE(parseShard("3/4", s, error));
  EXPECT_EQ(s.index, 3);
  EXPECT_EQ(s.count, 4);
  for (const char* bad : {"0/4", "5/4", "4", "a/b", "1/0", "2/4x"}) {
    EXPECT_FALSE(parseShard(bad, s, error)) << bad;
    EXPECT_NE(error.find("K/N"), std::string::npos);
  }
  Partial p;
  const auto file = std::filesystem::temp_directory_path() / ("insects_not_a_partial_" + std::to_string(::getpid()) + ".tsv");
  // The file exists and can be read, so the refusal comes from its content.
  ASSERT_TRUE(writeFileAtomically(file, "hello\n", error));
  EXPECT_FALSE(readPartial(file, p, error));
  EXPECT_NE(error.find("not a partial"), std::string::npos) << error;
  std::filesystem::remove(file);
}

}  // namespace
