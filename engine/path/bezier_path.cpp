/*
 * Holds a chain of cubic Bezier segments that share their end points, and answers queries by
 * distance travelled instead of by curve parameter. Anchors are expanded into control points,
 * which pass a count check and then rebuild the arc-length table. A distance query folds the
 * distance into the path's length by its end mode, asks the table for the parameter, and evaluates
 * the curve or its derivative there.
 */
#include "engine/path/bezier_path.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/log.h"

namespace eng {
namespace {
// Chords measured per segment: a path of 3 segments stores 97 samples.
constexpr int kSamplesPerSegment = 32;

Vec3 bezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float s = 1.0f - t;
  return p0 * (s * s * s) + p1 * (3.0f * s * s * t) + p2 * (3.0f * s * t * t) + p3 * (t * t * t);
}
Vec3 bezierDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float s = 1.0f - t;
  return (p1 - p0) * (3.0f * s * s) + (p2 - p1) * (6.0f * s * t) + (p3 - p2) * (3.0f * t * t);
}
// fmod keeps the sign of v, so -1 over 10 gives -1 and is lifted to 9.
float positiveMod(float v, float m) {
  float r = std::fmod(v, m);
  return r < 0.0f ? r + m : r;
}
}  // namespace

// A closed path leaves out its final point because the last segment ends at point 0: 6 points make
// 2 segments, while an open path needs 7. A refused count leaves the current path untouched.
bool BezierPath::setControlPoints(std::vector<Vec3> points, bool closed) {
  const size_t n = points.size();
  bool fits = closed ? (n >= 3 && n % 3 == 0) : (n == 1 || (n >= 4 && (n - 1) % 3 == 0));
  if (!fits) {
    Debug::logError("BezierPath on '" + name() + "': " + std::to_string(n) + " control points do not make " +
                    (closed ? "a closed path (3 per segment)" : "an open path (3 per segment + 1)"));
    return false;
  }
  points_ = std::move(points);
  closed_ = closed;
  rebuild();
  return true;
}

void BezierPath::setAnchors(const std::vector<Vec3>& anchors, bool closed) {
  const size_t n = anchors.size();
  // Handled here because setControlPoints refuses an empty list.
  if (n == 0) {
    points_.clear();
    closed_ = false;
    rebuild();
    return;
  }
  if (n == 1) {
    setControlPoints({anchors[0]}, false);
    return;
  }
  // Two anchors cannot close; they become an open path.
  closed = closed && n >= 3;
  // Tangent at each anchor from its neighbours (the Catmull-Rom tangent); a handle sits a third
  // of it away, which keeps the curve smooth through every anchor.
  auto anchor = [&](long i) -> Vec3 {
    long m = static_cast<long>(n);
    // The second modulo brings negatives into range: with 4 anchors, -1 becomes 3.
    if (closed) return anchors[static_cast<size_t>(((i % m) + m) % m)];
    return anchors[static_cast<size_t>(std::clamp(i, 0L, m - 1))];
  };
  auto tangent = [&](long i) { return (anchor(i + 1) - anchor(i - 1)) * 0.5f; };
  const long segments = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
  std::vector<Vec3> pts;
  pts.reserve(static_cast<size_t>(segments) * 3 + 1);
  for (long s = 0; s < segments; ++s) {
    // Open ends: the clamped neighbour halves the end tangent; use the full chord there.
    Vec3 t0 = (!closed && s == 0) ? anchor(1) - anchor(0) : tangent(s);
    Vec3 t1 = (!closed && s == segments - 1) ? anchor(s + 1) - anchor(s) : tangent(s + 1);
    pts.push_back(anchor(s));
    pts.push_back(anchor(s) + t0 / 3.0f);
    pts.push_back(anchor(s + 1) - t1 / 3.0f);
  }
  // A closed path skips this, since its last segment wraps round to the first anchor.
  if (!closed) pts.push_back(anchor(segments));
  setControlPoints(std::move(pts), closed);
}

int BezierPath::segmentCount() const {
  const int n = static_cast<int>(points_.size());
  if (closed_) return n / 3;
  return n >= 4 ? (n - 1) / 3 : 0;
}

Vec3 BezierPath::curve(float u) const {
  if (points_.empty()) return {};
  const int segs = segmentCount();
  if (segs == 0) return points_[0];
  u = std::clamp(u, 0.0f, static_cast<float>(segs));
  // The path's very end belongs to the last segment: with 2 segments, u = 2 gives s = 1 and t = 1,
  // not a segment 2.
  int s = std::min(static_cast<int>(u), segs - 1);
  float t = u - static_cast<float>(s);
  const size_t n = points_.size(), b = static_cast<size_t>(s) * 3;
  // The wrap matters for a closed path: with 6 points the second segment starts at 3 and ends at 6
  // % 6 = 0.
  return bezier(points_[b], points_[b + 1], points_[b + 2], points_[(b + 3) % n], t);
}

Vec3 BezierPath::derivative(float u) const {
  const int segs = segmentCount();
  if (segs == 0) return {};
  u = std::clamp(u, 0.0f, static_cast<float>(segs));
  int s = std::min(static_cast<int>(u), segs - 1);
  float t = u - static_cast<float>(s);
  const size_t n = points_.size(), b = static_cast<size_t>(s) * 3;
  Vec3 d = bezierDerivative(points_[b], points_[b + 1], points_[b + 2], points_[(b + 3) % n], t);
  // The substitute is a short chord, so its direction is usable but its length is not a
  // derivative. It is still zero when all four points coincide.
  if (d.sqrMagnitude() < 1e-12f) {
    // A handle on its anchor: the tangent there is the direction towards the next distinct point.
    d = bezier(points_[b], points_[b + 1], points_[b + 2], points_[(b + 3) % n], std::min(t + 1e-3f, 1.0f)) -
        bezier(points_[b], points_[b + 1], points_[b + 2], points_[(b + 3) % n], std::max(t - 1e-3f, 0.0f));
  }
  return d;
}

// Must follow every change to points_ or closed_, or distances would be answered from the old
// shape. The table is updated before onChanged is raised, so listeners can query the new path.
void BezierPath::rebuild() {
  if (points_.empty())
    table_.clear();
  else
    table_.build([this](float u) { return curve(u); }, segmentCount(), kSamplesPerSegment);
  onChanged.invoke();
}

float BezierPath::resolveDistance(float d, EndMode mode) const {
  const float len = length();
  // A path without length would otherwise make the modulo divide by zero.
  if (!(len > 0.0f) || std::isnan(d)) return 0.0f;
  switch (mode) {
    case EndMode::Loop:
      // The full length maps back to 0, the start.
      return positiveMod(d, len);
    case EndMode::Reverse: {
      // One cycle is out and back: at length 10, distance 13 gives 20 - 13 = 7, and -3 becomes 17,
      // then 3.
      float m = positiveMod(d, 2.0f * len);
      return m <= len ? m : 2.0f * len - m;
    }
    case EndMode::Stop:
      break;
  }
  return std::clamp(d, 0.0f, len);
}

Vec3 BezierPath::pointAtDistance(float d, EndMode mode) const {
  if (points_.empty()) return {};
  return curve(table_.paramAt(resolveDistance(d, mode)));
}

Vec3 BezierPath::directionAtDistance(float d, EndMode mode) const {
  if (segmentCount() == 0) return Vec3::forward();
  Vec3 dir = derivative(table_.paramAt(resolveDistance(d, mode))).normalized();
  if (dir.sqrMagnitude() == 0.0f) return Vec3::forward();
  if (mode == EndMode::Reverse) {
    const float len = length();
    // On the way back travel runs against the curve, so the tangent is flipped. The fold matches
    // resolveDistance; at exactly the far end it still points forwards.
    if (len > 0.0f && positiveMod(d, 2.0f * len) > len) dir = -dir;
  }
  return dir;
}

Quat BezierPath::rotationAtDistance(float d, EndMode mode) const {
  return Quat::lookRotation(directionAtDistance(d, mode));
}

}  // namespace eng
