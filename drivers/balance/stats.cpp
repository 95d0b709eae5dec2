/*
 * Turns small samples into report figures, settling the empty case before any division so that no
 * result is NaN.
 */
#include "drivers/balance/stats.h"

#include <algorithm>
#include <cmath>

namespace drivers::balance {

Interval wilson(int successes, int trials, double z) {
  if (trials <= 0) return Interval{0, 1};
  const double n = trials;
  const double p = static_cast<double>(successes) / n;
  const double z2 = z * z;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  // With no successes centre and half are equal, and with all successes their sum is 1; the clamps
  // trim what rounding leaves outside 0 to 1.
  return Interval{std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Four values at p = 50 give rank 1.5, halfway between values[1] and values[2].
  const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size() - 1);
  const size_t lo = static_cast<size_t>(std::floor(rank));
  const size_t hi = std::min(values.size() - 1, lo + 1);
  const double f = rank - static_cast<double>(lo);
  return values[lo] + (values[hi] - values[lo]) * f;
}

double mean(const std::vector<double>& values) {
  if (values.empty()) return 0;
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

}  // namespace drivers::balance
