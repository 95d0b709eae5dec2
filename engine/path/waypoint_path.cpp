#include "engine/path/waypoint_path.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace eng {
namespace {
constexpr int kSamplesPerSpan = 32;

// Knot spacing of the centripetal form: it keeps the curve from looping or cusping where
// waypoints are unevenly spaced. Coincident points get a tiny spacing instead of zero.
float knot(Vec3 a, Vec3 b) { return std::max(std::sqrt(Vec3::distance(a, b)), 1e-4f); }

Vec3 blend(Vec3 a, Vec3 b, float ta, float tb, float t) {
  float span = tb - ta;
  return a * ((tb - t) / span) + b * ((t - ta) / span);
}

// Point of the centripetal Catmull-Rom segment from p1 to p2 at f in [0, 1].
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float f) {
  float t0 = 0.0f;
  float t1 = t0 + knot(p0, p1);
  float t2 = t1 + knot(p1, p2);
  float t3 = t2 + knot(p2, p3);
  float t = t1 + (t2 - t1) * f;
  Vec3 a1 = blend(p0, p1, t0, t1, t);
  Vec3 a2 = blend(p1, p2, t1, t2, t);
  Vec3 a3 = blend(p2, p3, t2, t3, t);
  Vec3 b1 = blend(a1, a2, t0, t2, t);
  Vec3 b2 = blend(a2, a3, t1, t3, t);
  return blend(b1, b2, t1, t2, t);
}
}  // namespace

void WaypointPath::setWaypoints(std::vector<Vec3> worldPoints, bool closed) {
  points_ = std::move(worldPoints);
  closed_ = closed && points_.size() >= 3;
  rebuild();
}

void WaypointPath::setWaypointsFromChildren(bool closed) {
  std::vector<Vec3> pts;
  for (Transform* ch : transform().children()) pts.push_back(ch->position());
  setWaypoints(std::move(pts), closed);
}

int WaypointPath::spanCount() const {
  int n = static_cast<int>(points_.size());
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

Vec3 WaypointPath::curve(float u) const {
  const int n = static_cast<int>(points_.size());
  if (n == 0) return {};
  if (n == 1) return points_[0];
  const int spans = spanCount();
  u = std::clamp(u, 0.0f, static_cast<float>(spans));
  int i = std::min(static_cast<int>(u), spans - 1);
  float f = u - static_cast<float>(i);
  auto at = [&](int k) -> Vec3 {
    if (closed_) return points_[static_cast<size_t>(((k % n) + n) % n)];
    // Open ends: a mirrored point past each end keeps the end tangents pointing along the path.
    if (k < 0) return points_[0] * 2.0f - points_[1];
    if (k >= n) return points_[static_cast<size_t>(n - 1)] * 2.0f - points_[static_cast<size_t>(n - 2)];
    return points_[static_cast<size_t>(k)];
  };
  return catmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), f);
}

Vec3 WaypointPath::derivative(float u) const {
  const float spans = static_cast<float>(spanCount());
  constexpr float h = 1e-3f;
  float a = std::max(u - h, 0.0f), b = std::min(u + h, spans);
  if (closed_) a = u - h, b = u + h;  // a closed path has no ends: sample across the seam
  auto wrapped = [&](float v) {
    if (!closed_ || spans <= 0) return v;
    v = std::fmod(v, spans);
    return v < 0 ? v + spans : v;
  };
  if (b <= a) return {};
  return (curve(wrapped(b)) - curve(wrapped(a))) / (b - a);
}

void WaypointPath::rebuild() {
  int spans = spanCount();
  if (points_.empty()) {
    table_.clear();
  } else {
    table_.build([this](float u) { return curve(u); }, spans, kSamplesPerSpan);
  }
  onChanged.invoke();
}

float WaypointPath::clampDistance(float d) const {
  float len = length();
  if (!(len > 0.0f)) return 0.0f;
  if (closed_) {
    d = std::fmod(d, len);
    return d < 0.0f ? d + len : d;
  }
  return std::clamp(d, 0.0f, len);
}

Vec3 WaypointPath::pointAt(float distance) const {
  if (points_.empty()) return {};
  return curve(table_.paramAt(clampDistance(distance)));
}

Vec3 WaypointPath::directionAt(float distance) const {
  if (points_.size() < 2) return Vec3::forward();
  Vec3 d = derivative(table_.paramAt(clampDistance(distance))).normalized();
  if (d.sqrMagnitude() > 0.0f) return d;
  // A degenerate spot (coincident waypoints): fall back on the chord to the next waypoint.
  for (size_t i = 1; i < points_.size(); ++i) {
    Vec3 c = (points_[i] - points_[i - 1]).normalized();
    if (c.sqrMagnitude() > 0.0f) return c;
  }
  return Vec3::forward();
}

}  // namespace eng
