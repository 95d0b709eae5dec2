/*
 * Samples a curve at evenly spaced parameters and sums the straight gaps between neighbouring
 * samples, so a distance can be turned into a parameter and a position into a distance. The three
 * arrays share one index and are filled together by build, which must run before a query gives
 * anything but 0. Lengths are those of the polyline, so a bend measures slightly short.
 */
#include "engine/path/arc_length.h"

#include <algorithm>
#include <limits>

namespace eng::detail {

void ArcLengthTable::clear() {
  params_.clear();
  lengths_.clear();
  points_.clear();
}

void ArcLengthTable::build(const std::function<Vec3(float)>& curve, int spanCount, int samplesPerSpan) {
  clear();
  spanCount = std::max(spanCount, 0);
  samplesPerSpan = std::max(samplesPerSpan, 1);
  const int n = spanCount * samplesPerSpan;
  params_.reserve(static_cast<size_t>(n) + 1);
  lengths_.reserve(static_cast<size_t>(n) + 1);
  points_.reserve(static_cast<size_t>(n) + 1);
  float total = 0.0f;
  for (int i = 0; i <= n; ++i) {
    // With 2 spans of 32 steps, i = 48 gives 2 * 48 / 64 = 1.5. Zero spans still take one sample,
    // at 0.
    float u = n == 0 ? 0.0f : static_cast<float>(spanCount) * static_cast<float>(i) / static_cast<float>(n);
    Vec3 p = curve(u);
    if (!points_.empty()) total += Vec3::distance(points_.back(), p);
    params_.push_back(u);
    lengths_.push_back(total);
    points_.push_back(p);
  }
}

float ArcLengthTable::paramAt(float distance) const {
  if (params_.empty()) return 0.0f;
  const float len = lengths_.back();
  if (!(distance > 0.0f)) return params_.front();  // also NaN
  // Past this check some stored length is at or beyond the distance, so the search below cannot
  // run off the end.
  if (distance >= len) return params_.back();
  // First sample at or beyond the distance; the one before it is below.
  auto it = std::lower_bound(lengths_.begin(), lengths_.end(), distance);
  size_t i = static_cast<size_t>(it - lengths_.begin());
  if (i == 0) return params_.front();
  float l0 = lengths_[i - 1], l1 = lengths_[i];
  float f = l1 > l0 ? (distance - l0) / (l1 - l0) : 0.0f;
  // Between lengths 4 and 6, distance 5 gives f = 0.5, the parameter midway.
  return params_[i - 1] + (params_[i] - params_[i - 1]) * f;
}

float ArcLengthTable::closestDistance(Vec3 point) const {
  if (points_.empty()) return 0.0f;
  if (points_.size() == 1) return 0.0f;
  float best = std::numeric_limits<float>::max();
  float bestDistance = 0.0f;
  for (size_t i = 1; i < points_.size(); ++i) {
    Vec3 a = points_[i - 1], ab = points_[i] - a;
    float segSq = ab.sqrMagnitude();
    // Coinciding samples have no direction to project on, so their start is used instead of
    // dividing by zero.
    float t = segSq > 0.0f ? std::clamp(Vec3::dot(point - a, ab) / segSq, 0.0f, 1.0f) : 0.0f;
    float dSq = (a + ab * t - point).sqrMagnitude();
    // On a tie the earlier stretch of the curve wins.
    if (dSq < best) {
      best = dSq;
      bestDistance = lengths_[i - 1] + (lengths_[i] - lengths_[i - 1]) * t;
    }
  }
  return bestDistance;
}

}  // namespace eng::detail
