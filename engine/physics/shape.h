#pragma once
// Shape placements as callers describe them (world space, already scaled) and the compact
// world-space form the contact pass tests with.
#include <cstdint>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace eng::physics {

enum class ShapeKind : uint8_t { Sphere, Box, Capsule, Box2D };

// A shape of a contact world: slot index and generation, so a stale id is detected.
struct ShapeId {
  uint32_t index = 0;
  uint32_t gen = 0;  // 0 never names a live shape
  constexpr bool operator==(const ShapeId&) const = default;
  explicit constexpr operator bool() const { return gen != 0; }
};

// Where a shape sits in the world. Fields a kind does not use are ignored.
struct Placement {
  ShapeKind kind = ShapeKind::Sphere;
  Vec3 centre;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box; flat box uses x and y
  float radius = 0.5f;                 // sphere, capsule
  float height = 2.0f;                 // capsule: end to end, caps included
  int axis = 1;                        // capsule: local axis 0 = x, 1 = y, 2 = z
  Quat rotation;                       // box, capsule; flat box uses its turn about z

  bool operator==(const Placement&) const = default;

  static Placement sphere(Vec3 centre, float radius) {
    Placement p;
    p.kind = ShapeKind::Sphere;
    p.centre = centre;
    p.radius = radius;
    return p;
  }
  static Placement box(Vec3 centre, Vec3 halfExtents, Quat rotation = Quat::identity()) {
    Placement p;
    p.kind = ShapeKind::Box;
    p.centre = centre;
    p.halfExtents = halfExtents;
    p.rotation = rotation;
    return p;
  }
  static Placement capsule(Vec3 centre, float radius, float height, int axis = 1,
                           Quat rotation = Quat::identity()) {
    Placement p;
    p.kind = ShapeKind::Capsule;
    p.centre = centre;
    p.radius = radius;
    p.height = height;
    p.axis = axis;
    p.rotation = rotation;
    return p;
  }
  static Placement box2D(Vec2 centre, Vec2 halfExtents, float angleDegrees = 0) {
    Placement p;
    p.kind = ShapeKind::Box2D;
    p.centre = {centre.x, centre.y, 0};
    p.halfExtents = {halfExtents.x, halfExtents.y, 0};
    p.rotation = Quat::angleAxis(angleDegrees, Vec3::forward());
    return p;
  }
};

struct Aabb {
  Vec3 lo, hi;
  bool overlaps(const Aabb& o) const {
    return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y && lo.z <= o.hi.z &&
           o.lo.z <= hi.z;
  }
  bool contains(const Aabb& o) const {
    return lo.x <= o.lo.x && lo.y <= o.lo.y && lo.z <= o.lo.z && o.hi.x <= hi.x && o.hi.y <= hi.y &&
           o.hi.z <= hi.z;
  }
  Aabb grown(float m) const { return {lo - Vec3{m, m, m}, hi + Vec3{m, m, m}}; }
};

// World-space form, 64 bytes. Per kind:
//  Sphere:  c, r.
//  Box:     c, ax[0..2] unit axes, he half extents.
//  Capsule: c, r, ax[0] unit segment direction, he.x half segment length (0 for a ball).
//  Box2D:   c.xy, ax[0].xy and ax[1].xy unit axes in the plane, he.xy.
struct Geom {
  Vec3 c;
  float r = 0;
  Vec3 ax[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 he;
};

// Negative or missing sizes are read as their magnitude; a capsule shorter than its diameter is a ball.
Geom makeGeom(const Placement& p);
Aabb bounds(ShapeKind kind, const Geom& g);

}  // namespace eng::physics
