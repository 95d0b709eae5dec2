/*
 * Checks the two statistics behind the balance report, the Wilson interval of a success rate and
 * the interpolated percentile, against known values and at their edges.
 */
#include "drivers/balance/stats.h"

#include <gtest/gtest.h>

namespace {

using drivers::balance::percentile;
using drivers::balance::wilson;

TEST(BalanceStats, WilsonIntervalOnKnownCounts) {
  struct Case {
    int k, n;
    double low, high;
  };
  // Reference values of the Wilson score interval at z = 1.96.
  for (const Case& c : {Case{0, 10, 0.0, 0.2775}, Case{5, 10, 0.2366, 0.7634}, Case{10, 10, 0.7225, 1.0},
                        Case{1, 1, 0.2065, 1.0}, Case{81, 100, 0.7222, 0.8749}}) {
    auto i = wilson(c.k, c.n);
    // The reference values have four decimals, which sets the tolerance.
    EXPECT_NEAR(i.low, c.low, 1e-4) << c.k << "/" << c.n;
    EXPECT_NEAR(i.high, c.high, 1e-4) << c.k << "/" << c.n;
  }
  // No trials: nothing is known.
  EXPECT_EQ(wilson(0, 0).low, 0);
  EXPECT_EQ(wilson(0, 0).high, 1);
}

TEST(BalanceStats, PercentilesInterpolateBetweenRanks) {
  // The values are sorted first, and the rank is p / 100 * (n - 1). Here that is 1.5, halfway
  // between 2 and 3.
  EXPECT_DOUBLE_EQ(percentile({4, 1, 3, 2}, 50), 2.5);
  EXPECT_DOUBLE_EQ(percentile({4, 1, 3, 2}, 90), 3.7);
  EXPECT_DOUBLE_EQ(percentile({4, 1, 3, 2}, 0), 1);
  EXPECT_DOUBLE_EQ(percentile({4, 1, 3, 2}, 100), 4);
  EXPECT_DOUBLE_EQ(percentile({7}, 90), 7);
  // Rank 0.9 * 9 = 8.1 lies a tenth of the way from 90 to 100.
  EXPECT_DOUBLE_EQ(percentile({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 90), 91);
  // An empty list gives 0.
  EXPECT_DOUBLE_EQ(percentile({}, 50), 0);
}

}  // namespace
