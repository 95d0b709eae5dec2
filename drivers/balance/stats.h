#pragma once
// The statistics of the balance report: an interval for a rate from few runs, and percentiles.
#include <vector>

namespace drivers::balance {

struct Interval {
  double low = 0, high = 0;
};

// The Wilson score interval of `successes` out of `trials` at about 95% (z = 1.96); sound for
// rates near 0 or 1 and for few trials, where the normal approximation is not. {0, 1} for no trials.
[[nodiscard]] Interval wilson(int successes, int trials, double z = 1.959963984540054);

// The p-th percentile (0..100) by linear interpolation between closest ranks; 0 when empty.
// `values` need not be sorted.
[[nodiscard]] double percentile(std::vector<double> values, double p);

[[nodiscard]] double mean(const std::vector<double>& values);

}  // namespace drivers::balance
