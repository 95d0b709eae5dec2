#pragma once
// Exact shape tests. Touching counts as overlapping (distance <= sum of radii, separation <= 0).
// Flat boxes overlap only other flat boxes; the 3D queries never see them.
#include "engine/physics/shape.h"

namespace eng::physics {

[[nodiscard]] bool overlap(ShapeKind ka, const Geom& a, ShapeKind kb, const Geom& b);

// Closest point of a solid shape to p (p itself when inside). Not for flat boxes.
[[nodiscard]] Vec3 closestPoint(ShapeKind k, const Geom& g, Vec3 p);

// Ray against one shape: first entry at t in [0, maxT] along unit `dir`. A ray that starts
// inside the shape does not hit it.
[[nodiscard]] bool rayShape(ShapeKind k, const Geom& g, Vec3 origin, Vec3 dir, float maxT, float& t,
                            Vec3& normal);

// A sphere of `radius` swept along unit `dir`: first touch at t in [0, maxT], with the touching point
// on the shape and the normal pointing from the shape to the sphere. A sphere that starts
// overlapping the shape does not hit it.
[[nodiscard]] bool sweepSphere(ShapeKind k, const Geom& g, Vec3 origin, float radius, Vec3 dir, float maxT,
                               float& t, Vec3& point, Vec3& normal);

// How far `a` reaches into `b`: unit `normal` points from b towards a, moving a by normal * depth
// separates them. False when they do not overlap. Solid 3D shapes only.
[[nodiscard]] bool penetration(ShapeKind ka, const Geom& a, ShapeKind kb, const Geom& b, Vec3& normal,
                               float& depth);

// Helpers, exposed for tests.
// Closest points of segments p1-q1 and p2-q2; returns squared distance.
float segmentSegmentDistSq(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2);
// Squared distance between segment p-q and the box (exact: piecewise quadratic in the segment
// parameter, minimised on each piece). `s` receives the closest segment parameter.
float segmentBoxDistSq(Vec3 p, Vec3 q, const Geom& box, float& s);

}  // namespace eng::physics
