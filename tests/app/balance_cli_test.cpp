// The balance command as a designer runs it: the report, its files, shares merged, comparisons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "engine/engine.h"

namespace {

struct BalanceRun {
  int code = 0;
  std::string out, err;
};

// Runs the command inside the test process on one stage with two jobs, and adds the careless pilot
// unless the case names its own. The engine is reset afterwards, so the next run does not start
// from this one's state.
BalanceRun balance(std::vector<std::string> args) {
  if (std::find(args.begin(), args.end(), "--pilot") == args.end()) args.insert(args.begin(), {"--pilot", "careless"});
  args.insert(args.begin(), {"insects", "balance", "--stages", "1", "--jobs", "2"});
  // Pointers are taken only after both insertions, which can move the strings and would leave
  // earlier pointers dangling.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  BalanceRun r;
  r.code = insects_app::runCli(static_cast<int>(argv.size()), argv.data(), out, err);
  r.out = out.str();
  r.err = err.str();
  eng::engine().reset();
  return r;
}

// The text from "report written" on is cut off, so runs that differ in what they write can be
// compared; without those words `find` gives npos and the whole text is kept.
std::string table(const std::string& out) { return out.substr(0, out.find("report written")); }

TEST(BalanceCli, ReportSharesAndComparison) {
  const auto dir = std::filesystem::temp_directory_path() / ("insects_balance_cli_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  BalanceRun whole = balance({"--runs", "5", "--out", (dir / "whole").string()});
  ASSERT_EQ(whole.code, 0) << whole.err;
  EXPECT_NE(whole.out.find("5 runs (seeds 1 to 5)"), std::string::npos) << whole.out;
  EXPECT_NE(whole.out.find("Garden Path"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "whole" / "report.md"));

  std::vector<std::string> merge{"--runs", "5", "--merge"};
  // The first character of the share names its folder, so "1/2" writes to share1 and "2/2" to
  // share2.
  for (const char* k : {"1/2", "2/2"}) {
    const std::string share = (dir / (std::string("share") + k[0])).string();
    BalanceRun s = balance({"--runs", "5", "--shard", k, "--out", share});
    ASSERT_EQ(s.code, 0) << s.err;
    merge.push_back(share);
  }
  BalanceRun merged = balance(merge);
  ASSERT_EQ(merged.code, 0) << merged.err;
  EXPECT_EQ(table(merged.out), table(whole.out));

  BalanceRun same = balance({"--runs", "2", "--compare", INSECTS_DATA_DIR, INSECTS_DATA_DIR});
  ASSERT_EQ(same.code, 0) << same.err;
  EXPECT_NE(same.out.find("done% A"), std::string::npos) << same.out;
  std::filesystem::remove_all(dir);
}

TEST(BalanceCli, UsageErrorsAreTold) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Each case must end with code 1 and name its problem on the error stream; the 3/2 share comes
  // with an --out, so a missing folder cannot be the complaint.
  for (const Case& c : {Case{{"--pilot", "aim=much"}, "needs a number"}, Case{{"--shard", "1/2"}, "--out"},
                        Case{{"--shard", "3/2", "--out", "x"}, "K/N"}, Case{{"--merge", "/nonexistent-dir"}, "cannot read"},
                        Case{{"--runs", "0"}, "runs"}}) {
    BalanceRun r = balance(c.args);
    EXPECT_EQ(r.code, 1) << c.args[0];
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args[0] << ": " << r.err;
  }
}

}  // namespace
