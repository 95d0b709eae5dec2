#pragma once
// A path of cubic bezier segments in world space. Control points come in the layout
//   anchor, handle, handle, anchor, handle, handle, anchor, ...   (3n + 1 points, n segments)
// or, with setAnchors(), as anchors only, the handles then chosen so the path passes smoothly
// through every anchor. A closed path adds a segment from the last anchor back to the first
// (3n points). Distances are arc lengths; what happens past either end is the EndMode:
//  Loop: the distance wraps around the length; Reverse: it goes back and forth (ping-pong);
//  Stop: it is clamped to the ends.
// Queries allocate nothing; the arc-length table is rebuilt only when the points change,
// after which onChanged is raised.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/path/arc_length.h"
#include "engine/event/local_event.h"

namespace eng {

enum class EndMode { Loop, Reverse, Stop };

class BezierPath : public Component {
 public:
  ENG_COMPONENT(BezierPath)

  // Returns false (and logs) when the count does not fit the layout; the path is then unchanged.
  bool setControlPoints(std::vector<Vec3> points, bool closed = false);
  void setAnchors(const std::vector<Vec3>& anchors, bool closed = false);
  [[nodiscard]] const std::vector<Vec3>& controlPoints() const { return points_; }
  [[nodiscard]] bool closed() const { return closed_; }
  [[nodiscard]] int segmentCount() const;

  [[nodiscard]] float length() const { return table_.length(); }
  [[nodiscard]] Vec3 pointAtDistance(float d, EndMode mode = EndMode::Loop) const;
  // Unit tangent in the direction of travel for a growing `d`: along the path, except on the way
  // back of Reverse mode, where it faces back along the path.
  [[nodiscard]] Vec3 directionAtDistance(float d, EndMode mode = EndMode::Loop) const;
  // Facing directionAtDistance(), with up as close to world up as possible.
  [[nodiscard]] Quat rotationAtDistance(float d, EndMode mode = EndMode::Loop) const;
  // Distance along the path of the point nearest to `point`.
  [[nodiscard]] float closestDistance(Vec3 point) const { return table_.closestDistance(point); }
  [[nodiscard]] Vec3 closestPoint(Vec3 point) const { return pointAtDistance(closestDistance(point), EndMode::Stop); }

  // Maps any distance into [0, length()] by the mode.
  [[nodiscard]] float resolveDistance(float d, EndMode mode) const;

  LocalEvent<> onChanged;

 private:
  [[nodiscard]] Vec3 curve(float u) const;       // u in [0, segments]
  [[nodiscard]] Vec3 derivative(float u) const;  // d curve / du
  void rebuild();

  std::vector<Vec3> points_;
  bool closed_ = false;
  detail::ArcLengthTable table_;
};

}  // namespace eng
