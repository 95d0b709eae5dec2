#pragma once
// A level path: world waypoints joined by a smooth Catmull-Rom spline that passes through every
// waypoint, measured by arc length so that a distance along it means the same everywhere.
// Open paths run from the first to the last waypoint; closed ones return to the first.
// Queries clamp the distance to [0, length()] (closed paths wrap it) and allocate nothing;
// the arc-length table is rebuilt only when the waypoints change.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/path/arc_length.h"
#include "engine/event/local_event.h"

namespace eng {

class WaypointPath : public Component {
 public:
  ENG_COMPONENT(WaypointPath)

  void setWaypoints(std::vector<Vec3> worldPoints, bool closed = false);
  // Takes the world positions of this object's children, in hierarchy order.
  void setWaypointsFromChildren(bool closed = false);
  [[nodiscard]] const std::vector<Vec3>& waypoints() const { return points_; }
  [[nodiscard]] bool closed() const { return closed_; }

  [[nodiscard]] float length() const { return table_.length(); }
  [[nodiscard]] Vec3 pointAt(float distance) const;
  // Unit tangent in the direction of travel (forward for a path with fewer than two points).
  [[nodiscard]] Vec3 directionAt(float distance) const;
  [[nodiscard]] Quat rotationAt(float distance) const { return Quat::lookRotation(directionAt(distance)); }
  // Distance along the path of the point nearest to `point`.
  [[nodiscard]] float closestDistance(Vec3 point) const { return table_.closestDistance(point); }

  // Raised after the waypoints change.
  LocalEvent<> onChanged;

 private:
  [[nodiscard]] float clampDistance(float d) const;
  [[nodiscard]] Vec3 curve(float u) const;       // u in [0, spans]
  [[nodiscard]] Vec3 derivative(float u) const;  // d curve / du
  [[nodiscard]] int spanCount() const;
  void rebuild();

  std::vector<Vec3> points_;
  bool closed_ = false;
  detail::ArcLengthTable table_;
};

}  // namespace eng
