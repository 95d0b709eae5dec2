// Exact shape tests: touching and separate cases for every pair of kinds, and the segment-box
// distance against dense sampling.
#include "engine/physics/narrow_phase.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace eng::physics {
namespace {

// Runs the exact shape functions on hand-worked tables and on random boxes and segments. Each
// shape is described as a Placement, turned into a Geom by makeGeom, and handed on together with
// its kind. Table rows carry the expected answer and a name, which is printed when a check fails.
// The tests share no state, so they can run in any order. In this first table most near misses and
// near touches lie 0.01 either side of contact, wide enough that float rounding doesn't decide the
// result.
struct OverlapCase {
  std::string name;
  Placement a, b;
  bool touching;
};

Placement sphere(Vec3 c, float r) { return Placement::sphere(c, r); }
// `he` holds half extents: {1, 1, 1} is a box 2 wide, so two of them side by side part once their
// centres are more than 2 apart.
Placement box(Vec3 c, Vec3 he, Quat q = Quat::identity()) { return Placement::box(c, he, q); }
// `h` is the full height with both caps. Radius 0.5 and height 4 put the tip at 2 from the centre,
// so a ball of radius 0.5 touches at 2.49 and misses at 2.51. `axis` is 0, 1 or 2 for x, y or z,
// before `q` turns the capsule.
Placement capsule(Vec3 c, float r, float h, int axis, Quat q = Quat::identity()) {
  return Placement::capsule(c, r, h, axis, q);
}

// A kind must come from the same placement as the Geom beside it, since the two are passed as
// separate arguments.
bool overlapOf(const Placement& a, const Placement& b) {
  return overlap(a.kind, makeGeom(a), b.kind, makeGeom(b));
}

TEST(NarrowPhase, TouchingAndSeparateCasesForEveryPairOfKinds) {
  const Quat yaw45 = Quat::euler(0, 45, 0);
  // Turns about all three axes, so no face of the box lines up with a world axis.
  const Quat tilt = Quat::euler(30, 20, 10);
  // The crossed edges each reach sqrt(2) from their centre, 2.83 together, so 2.9 is apart and 2.8
  // touches. At 2.9 no face normal of either box separates them, only the cross product of the two
  // edges. The diagonal capsule runs parallel to the line through the box edge at (1, 1): from
  // 1.45 the gap is 0.45 * sqrt(2) = 0.64, more than the radius 0.5, and from 1.3 it is 0.42.
  const std::vector<OverlapCase> cases = {
      {"sphere-sphere apart", sphere({0, 0, 0}, 1), sphere({2.01f, 0, 0}, 1), false},
      {"sphere-sphere touching", sphere({0, 0, 0}, 1), sphere({1.99f, 0, 0}, 1), true},
      {"sphere-sphere nested", sphere({0, 0, 0}, 3), sphere({0.5f, 0, 0}, 0.5f), true},
      {"sphere-box face apart", sphere({0, 1.51f, 0}, 0.5f), box({0, 0, 0}, {1, 1, 1}), false},
      {"sphere-box face touching", sphere({0, 1.49f, 0}, 0.5f), box({0, 0, 0}, {1, 1, 1}), true},
      // Near a corner the box's bounds would say yes; the corner is 0.55 * sqrt(3) away.
      {"sphere-box corner apart", sphere({1.55f, 1.55f, 1.55f}, 0.9f), box({0, 0, 0}, {1, 1, 1}), false},
      {"sphere-box corner touching", sphere({1.5f, 1.5f, 1.5f}, 0.9f), box({0, 0, 0}, {1, 1, 1}), true},
      // Rotated box: its corner points along +x after a 45 degree yaw (reach sqrt(2)).
      {"sphere-obb rotated reach", sphere({1.8f, 0, 0}, 0.45f), box({0, 0, 0}, {1, 1, 1}, yaw45), true},
      {"sphere-obb rotated miss", sphere({1.2f, 0, 1.2f}, 0.45f), box({0, 0, 0}, {1, 1, 1}, yaw45), false},
      {"sphere inside box", sphere({0.2f, 0.1f, 0}, 0.1f), box({0, 0, 0}, {1, 1, 1}), true},
      {"box-box faces apart", box({0, 0, 0}, {1, 1, 1}), box({2.01f, 0, 0}, {1, 1, 1}), false},
      {"box-box faces touching", box({0, 0, 0}, {1, 1, 1}), box({1.99f, 0.5f, 0}, {1, 1, 1}), true},
      // Bounds overlap but a separating axis exists (rotated box beside the corner).
      {"box-obb bounds overlap only", box({0, 0, 0}, {1, 1, 1}), box({2.3f, 0, 2.3f}, {1, 1, 1}, yaw45), false},
      {"box-obb corner into face", box({0, 0, 0}, {1, 1, 1}), box({2.3f, 0, 0}, {1, 1, 1}, yaw45), true},
      // Edge against edge: two boxes crossed at 90 degrees about different axes.
      {"obb-obb edge-edge apart", box({0, 0, 0}, {1, 1, 1}, Quat::euler(0, 0, 45)),
       box({0, 2.9f, 0}, {1, 1, 1}, Quat::euler(45, 0, 0)), false},
      {"obb-obb edge-edge touching", box({0, 0, 0}, {1, 1, 1}, Quat::euler(0, 0, 45)),
       box({0, 2.8f, 0}, {1, 1, 1}, Quat::euler(45, 0, 0)), true},
      {"obb-obb tilted nested", box({0, 0, 0}, {2, 2, 2}, tilt), box({0.3f, 0.2f, 0}, {0.2f, 0.2f, 0.2f}), true},
      {"capsule-sphere beside middle apart", capsule({0, 0, 0}, 0.5f, 4, 1), sphere({1.01f, 1.0f, 0}, 0.5f),
       false},
      {"capsule-sphere beside middle touching", capsule({0, 0, 0}, 0.5f, 4, 1), sphere({0.99f, 1.0f, 0}, 0.5f),
       true},
      {"capsule-sphere beyond cap apart", capsule({0, 0, 0}, 0.5f, 4, 1), sphere({0, 2.51f, 0}, 0.5f), false},
      {"capsule-sphere at cap touching", capsule({0, 0, 0}, 0.5f, 4, 1), sphere({0, 2.49f, 0}, 0.5f), true},
      {"capsule along x reaches", capsule({0, 0, 0}, 0.5f, 4, 0), sphere({2.4f, 0, 0}, 0.5f), true},
      {"capsule along z misses x", capsule({0, 0, 0}, 0.5f, 4, 2), sphere({2.4f, 0, 0}, 0.5f), false},
      {"capsule shorter than its diameter is a ball", capsule({0, 0, 0}, 1, 0.5f, 1), sphere({0, 1.9f, 0}, 1),
       true},
      {"capsule-box side apart", capsule({0, 0, 0}, 0.5f, 4, 1), box({1.51f, 0, 0}, {1, 1, 1}), false},
      {"capsule-box side touching", capsule({0, 0, 0}, 0.5f, 4, 1), box({1.49f, 0, 0}, {1, 1, 1}), true},
      // Tilted capsule passing near a box edge: only the closest point along the segment decides.
      {"capsule-box diagonal near edge apart", capsule({1.45f, 1.45f, 0}, 0.5f, 6, 0, Quat::euler(0, 0, -45)),
       box({0, 0, 0}, {1, 1, 1}), false},
      {"capsule-box diagonal near edge touching", capsule({1.3f, 1.3f, 0}, 0.5f, 6, 0, Quat::euler(0, 0, -45)),
       box({0, 0, 0}, {1, 1, 1}), true},
      {"capsule-obb through", capsule({0, 0, 0}, 0.1f, 10, 2), box({0, 0, 3}, {0.5f, 0.5f, 0.5f}, tilt), true},
      {"capsule-capsule parallel apart", capsule({0, 0, 0}, 0.5f, 4, 1), capsule({1.01f, 0.5f, 0}, 0.5f, 4, 1),
       false},
      {"capsule-capsule parallel touching", capsule({0, 0, 0}, 0.5f, 4, 1), capsule({0.99f, 0.5f, 0}, 0.5f, 4, 1),
       true},
      {"capsule-capsule crossed apart", capsule({0, 0, 0}, 0.5f, 4, 0), capsule({0, 0, 1.01f}, 0.5f, 4, 1), false},
      {"capsule-capsule crossed touching", capsule({0, 0, 0}, 0.5f, 4, 0), capsule({0, 0, 0.99f}, 0.5f, 4, 1),
       true},
      {"capsule-capsule end to end apart", capsule({0, 0, 0}, 0.5f, 4, 1), capsule({0, 4.01f, 0}, 0.5f, 4, 1),
       false},
      {"flat-flat apart", Placement::box2D({0, 0}, {1, 1}), Placement::box2D({2.01f, 0}, {1, 1}), false},
      {"flat-flat touching", Placement::box2D({0, 0}, {1, 1}), Placement::box2D({1.99f, 1.5f}, {1, 1}), true},
      {"flat-flat rotated corner reaches", Placement::box2D({0, 0}, {1, 1}, 45),
       Placement::box2D({2.3f, 0}, {1, 1}), true},
      {"flat-flat rotated bounds only", Placement::box2D({0, 0}, {1, 1}, 45),
       Placement::box2D({1.9f, 1.9f}, {1, 1}), false},
      {"flat box never meets a solid box", Placement::box2D({0, 0}, {1, 1}), box({0, 0, 0}, {1, 1, 1}), false},
      {"flat box never meets a sphere", Placement::box2D({0, 0}, {1, 1}), sphere({0, 0, 0}, 1), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(overlapOf(c.a, c.b), c.touching) << c.name;
    // The answer must not depend on which shape comes first.
    EXPECT_EQ(overlapOf(c.b, c.a), c.touching) << c.name << " (swapped)";
  }
}

TEST(NarrowPhase, SegmentBoxDistanceMatchesDenseSampling) {
  // A fixed seed repeats the same draws on every run, so a reported case number can be found
  // again.
  std::mt19937 rng(7);
  // The lower limit of 0.1 keeps every box from becoming flat.
  std::uniform_real_distribution<float> pos(-3, 3), ext(0.1f, 1.5f), ang(0, 360);
  for (int n = 0; n < 300; ++n) {
    Geom g = makeGeom(Placement::box({pos(rng), pos(rng), pos(rng)}, {ext(rng), ext(rng), ext(rng)},
                                     Quat::euler(ang(rng), ang(rng), ang(rng))));
    Vec3 p{pos(rng), pos(rng), pos(rng)}, q{pos(rng), pos(rng), pos(rng)};
    float s;
    // `s` comes back as the fraction of the way from p to q, not as a length.
    float d2 = segmentBoxDistSq(p, q, g, s);
    float sampled = 1e30f;
    // Both ends are sampled, as the nearest point is often an end of the segment.
    for (int k = 0; k <= 4000; ++k) {
      Vec3 x = p + (q - p) * (k / 4000.0f);
      sampled = std::min(sampled, (x - closestPoint(ShapeKind::Box, g, x)).sqrMagnitude());
    }
    // The exact minimum is never above a sample, and sampling gets within its step of it.
    EXPECT_LE(std::sqrt(d2), std::sqrt(sampled) + 1e-4f) << "case " << n;
    // The longest possible segment is 6 * sqrt(3) = 10.4, so samples are at most 0.0026 apart and
    // one lies within 0.0013 of the true nearest point. Distance changes no faster than position,
    // so 2e-3 leaves room for rounding. Fewer samples would need a wider tolerance.
    EXPECT_GE(std::sqrt(d2), std::sqrt(sampled) - 2e-3f) << "case " << n;
    // Checks `s` on its own: a right distance reported with the wrong place on the segment fails
    // here.
    Vec3 at = p + (q - p) * s;
    EXPECT_NEAR((at - closestPoint(ShapeKind::Box, g, at)).sqrMagnitude(), d2, 1e-3f) << "case " << n;
  }
}

// The normal is the direction in which the first shape has to move, and the depth is how far.
TEST(NarrowPhase, PenetrationPushesTheFirstShapeOut) {
  Vec3 n;
  float depth;
  // Ball resting slightly into the top of a ground slab.
  ASSERT_TRUE(penetration(ShapeKind::Sphere, makeGeom(sphere({0, 0.9f, 0}, 1)), ShapeKind::Box,
                          makeGeom(box({0, -0.5f, 0}, {10, 0.5f, 10})), n, depth));
  EXPECT_NEAR(n.y, 1, 1e-5f);
  // The slab's top is at -0.5 + 0.5 = 0 and the ball's lowest point at 0.9 - 1 = -0.1.
  EXPECT_NEAR(depth, 0.1f, 1e-5f);
  // Box sunk 0.25 into the slab, pushed up through the face, not sideways.
  ASSERT_TRUE(penetration(ShapeKind::Box, makeGeom(box({3, 0.25f, 1}, {0.5f, 0.5f, 0.5f})), ShapeKind::Box,
                          makeGeom(box({0, -0.5f, 0}, {10, 0.5f, 10})), n, depth));
  EXPECT_NEAR(n.y, 1, 1e-5f);
  // The box reaches down to 0.25 - 0.5 = -0.25. Leaving sideways through the nearest side would
  // take 10 - 3 + 0.5 = 7.5, so the top face is the shortest way out.
  EXPECT_NEAR(depth, 0.25f, 1e-5f);
  // The other way round the normal flips.
  ASSERT_TRUE(penetration(ShapeKind::Box, makeGeom(box({0, -0.5f, 0}, {10, 0.5f, 10})), ShapeKind::Capsule,
                          makeGeom(capsule({0, 0.9f, 0}, 0.5f, 2, 1)), n, depth));
  // The slab is now the first shape, so it is the one pushed, downwards.
  EXPECT_NEAR(n.y, -1, 1e-5f);
  EXPECT_NEAR(depth, 0.1f, 1e-5f);
  // The ball's lowest point is 0.1 above the slab. Normal and depth are not looked at after a
  // false result.
  EXPECT_FALSE(penetration(ShapeKind::Sphere, makeGeom(sphere({0, 1.1f, 0}, 1)), ShapeKind::Box,
                           makeGeom(box({0, -0.5f, 0}, {10, 0.5f, 10})), n, depth));
}

struct RayCase {
  std::string name;
  Placement shape;
  Vec3 origin, dir;
  bool hit;
  // Distance along the ray to the surface; like the normal, it is compared only for rows that
  // expect a hit.
  float t;
  Vec3 normal;
};

// A ray that starts inside a shape counts as a miss, as does one pointing away from it.
TEST(NarrowPhase, RayEntersEachKindAtItsSurface) {
  // In the rotated box row the nearest edge is at z = 5 - sqrt(2). The ray runs 0.1 beside it,
  // where the 45 degree face lies 0.1 further back, giving 5.1 - sqrt(2).
  const std::vector<RayCase> cases = {
      {"sphere head on", sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, true, 4, {0, 0, -1}},
      {"sphere passes by", sphere({0, 1.1f, 5}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
      {"sphere behind", sphere({0, 0, -5}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
      {"inside sphere", sphere({0, 0, 0}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
      {"box face", box({0, 0, 5}, {1, 1, 1}), {0, 0.5f, 0}, {0, 0, 1}, true, 4, {0, 0, -1}},
      {"box from above", box({0, -1, 0}, {5, 1, 5}), {1, 3, 1}, {0, -1, 0}, true, 3, {0, 1, 0}},
      {"rotated box face beside its edge", box({0, 0, 5}, {1, 1, 1}, Quat::euler(0, 45, 0)), {0.1f, 0, 0},
       {0, 0, 1}, true, 5.1f - std::sqrt(2.0f), {std::sqrt(0.5f), 0, -std::sqrt(0.5f)}},
      {"inside box", box({0, 0, 0}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
      {"capsule side", capsule({0, 0, 5}, 0.5f, 4, 1), {0, 1, 0}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
      {"capsule cap", capsule({0, 0, 0}, 0.5f, 4, 1), {0, 10, 0}, {0, -1, 0}, true, 8, {0, 1, 0}},
      {"capsule misses above cap", capsule({0, 0, 5}, 0.5f, 4, 1), {0, 2.6f, 0}, {0, 0, 1}, false, 0, {}},
      {"too short", sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
  };
  for (const auto& c : cases) {
    float t = 0;
    Vec3 n;
    // The sphere's surface is at 4, so a limit of 3.9 ends just before it. The limit is picked by
    // the row's name: renamed, the row would get 100 and hit.
    float maxT = c.name == "too short" ? 3.9f : 100.0f;
    bool hit = rayShape(c.shape.kind, makeGeom(c.shape), c.origin, c.dir.normalized(), maxT, t, n);
    // A wrong answer ends the whole test here, so the rows after it are not run.
    ASSERT_EQ(hit, c.hit) << c.name;
    if (!hit) continue;
    EXPECT_NEAR(t, c.t, 1e-4f) << c.name;
    EXPECT_NEAR(n.x, c.normal.x, 1e-4f) << c.name;
    EXPECT_NEAR(n.y, c.normal.y, 1e-4f) << c.name;
    EXPECT_NEAR(n.z, c.normal.z, 1e-4f) << c.name;
  }
}

TEST(NarrowPhase, SweptSphereTouchesAtTheRightDistance) {
  struct Case {
    std::string name;
    Placement shape;
    Vec3 origin, dir;
    float radius;
    bool hit;
    // How far the sphere's centre has travelled when the two surfaces first meet.
    float t;
  };
  // At the edge the centre passes 0.3 above it, so contact comes sqrt(0.25 - 0.09) = 0.4 before z
  // = 4, at 3.6. At the corner the squared offset is 0.04 + 0.04 = 0.08; in the missed row it is
  // 0.16 + 0.16 = 0.32, more than the squared radius 0.25. A sphere that overlaps at the start
  // reports no hit.
  const std::vector<Case> cases = {
      {"sphere", sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 0.5f, true, 3.5f},
      {"sphere grazed", sphere({0, 1.4f, 5}, 1), {0, 0, 0}, {0, 0, 1}, 0.5f, true, 5 - std::sqrt(1.5f * 1.5f - 1.96f)},
      {"box face", box({0, 0, 5}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, 0.5f, true, 3.5f},
      // Passing the box's edge at height 1.3: the sphere meets the edge, not a face.
      {"box edge", box({0, 0, 5}, {1, 1, 1}), {0, 1.3f, 0}, {0, 0, 1}, 0.5f, true, 4 - std::sqrt(0.25f - 0.09f)},
      {"box corner", box({0, 0, 5}, {1, 1, 1}), {1.2f, 1.2f, 0}, {0, 0, 1}, 0.5f, true,
       4 - std::sqrt(0.25f - 0.08f)},
      {"box missed", box({0, 0, 5}, {1, 1, 1}), {1.4f, 1.4f, 0}, {0, 0, 1}, 0.5f, false, 0},
      {"capsule", capsule({0, 0, 5}, 0.5f, 4, 1), {0, 1.5f, 0}, {0, 0, 1}, 0.5f, true, 4},
      {"starts overlapping", sphere({0, 0, 0.5f}, 1), {0, 0, 0}, {0, 0, 1}, 0.5f, false, 0},
  };
  for (const auto& c : cases) {
    float t = 0;
    Vec3 p, n;
    // The direction is passed as it stands, unlike in the ray test, so rows must give it unit
    // length for `t` to be a distance.
    bool hit = sweepSphere(c.shape.kind, makeGeom(c.shape), c.origin, c.radius, c.dir, 100, t, p, n);
    ASSERT_EQ(hit, c.hit) << c.name;
    if (!hit) continue;
    EXPECT_NEAR(t, c.t, 1e-4f) << c.name;
    // The touching point is on the shape and one radius from the sphere's centre along the normal.
    Vec3 centre = c.origin + c.dir * t;
    EXPECT_NEAR((centre - p).magnitude(), c.radius, 1e-3f) << c.name;
    // The normal points from the shape towards the sphere; one facing the other way would give -1.
    EXPECT_NEAR(Vec3::dot((centre - p).normalized(), n), 1, 1e-3f) << c.name;
  }
}

}  // namespace
}  // namespace eng::physics
