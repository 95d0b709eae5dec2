#pragma once
// Arc-length table of a parametric curve: the curve is sampled densely once (when its points
// change) and a distance along it maps back to the curve parameter by a binary search and a
// linear blend between neighbouring samples. Queries allocate nothing.
#include <functional>
#include <vector>

#include "engine/math/vec.h"

namespace eng::detail {

class ArcLengthTable {
 public:
  // Samples `curve` over parameters [0, spanCount] with `samplesPerSpan` steps per span.
  void build(const std::function<Vec3(float)>& curve, int spanCount, int samplesPerSpan);
  void clear();

  [[nodiscard]] float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
  [[nodiscard]] bool empty() const { return params_.empty(); }
  // Curve parameter at `distance` (clamped to [0, length]).
  [[nodiscard]] float paramAt(float distance) const;
  // The distance along the curve of the sampled point nearest to `point`, refined onto the
  // polyline between samples.
  [[nodiscard]] float closestDistance(Vec3 point) const;

 private:
  std::vector<float> params_;
  std::vector<float> lengths_;
  std::vector<Vec3> points_;
};

}  // namespace eng::detail
