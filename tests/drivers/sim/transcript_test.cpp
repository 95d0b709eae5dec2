/*
 * Calls Transcript directly with made-up values and checks the text it writes to a string stream.
 * One test goes through a quiet session from header to footer, the other pins the exact columns of
 * the static formatters.
 */
#include "drivers/sim/transcript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace drivers::sim;

TEST(Transcript, QuietPrintsOnlyTheTable) {
  std::ostringstream out;
  Transcript t(out, true);
  t.sessionHeader("session");
  t.stageHeader(1, "Garden Path");
  t.state({1.5, "Gameplay", 1, 0, 0});
  t.row({1, "Garden Path", "Complete", 1, 4, 4, 20.25});
  t.row({2, "Clover Field", "Fail", 1, 0, 0, 9.5});
  t.footer();
  std::string text = out.str();
  EXPECT_EQ(text.find("session"), std::string::npos);
  EXPECT_EQ(text.find("Gameplay"), std::string::npos);
  EXPECT_EQ(text.rfind(Transcript::tableHeader()), text.find(Transcript::tableHeader())) << "one header";
  EXPECT_NE(text.find(Transcript::formatRow({2, "Clover Field", "Fail", 1, 0, 0, 9.5})), std::string::npos);
  // The totals are summed from the rows: one "Complete" out of two, 4 + 0 coins, 20.25 + 9.5 =
  // 29.75 seconds.
  EXPECT_NE(text.find("1 of 2 stages complete, +4 coins, 29.75s of game time"), std::string::npos);
}

TEST(Transcript, LinesCarryEveryValue) {
  std::string state = Transcript::formatState({12.345, "Complete", 7, 0.5f, 31});
  EXPECT_EQ(state, "  t=   12.35  Complete          evolution  7  bar 0.50  coins 31");
  // The name is cut to fit its column, here after "stage", so the later columns stay aligned.
  std::string row = Transcript::formatRow({3, "A very long stage name indeed", "Timeout", 2, 5, -1, 240});
  EXPECT_EQ(row, "    3  A very long stage   Timeout           2        5     -1    240.00s");
}

}  // namespace
