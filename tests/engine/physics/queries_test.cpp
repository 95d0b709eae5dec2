// Ray casts, sphere casts and overlap queries on the contact world, and the grid walk checked
// against testing every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "engine/physics/contact_pass.h"

namespace eng::physics {
namespace {

ShapeDesc shape(const Placement& p, uint8_t layer = 0, bool trigger = false) {
  ShapeDesc d;
  d.placement = p;
  d.layer = layer;
  d.isTrigger = trigger;
  return d;
}

// Distances to the front faces, for a ray from the origin along z: disabled sphere 1, trigger
// sphere 2.5, layer 4 box 4.75, far box 8. The first three casts each rule out one more shape, so
// the next one behind it has to be found.
TEST(ContactQueries, RayHitsTheNearestShapeOnTheMaskAndSkipsTriggersWhenAsked) {
  ContactWorld w;
  ShapeId trigger = w.add(shape(Placement::sphere({0, 0, 3}, 0.5f), 0, true));
  ShapeId otherLayer = w.add(shape(Placement::box({0, 0, 5}, {1, 1, 0.25f}), 4));
  ShapeId far = w.add(shape(Placement::box({0, 0, 9}, {1, 1, 1}), 0));
  ShapeId disabled = w.add(shape(Placement::sphere({0, 0, 1.5f}, 0.5f), 0));
  w.setEnabled(disabled, false);

  RayHit hit;
  // The direction has length 2, yet the distance comes back in world units: 2.5, not 1.25.
  ASSERT_TRUE(w.raycast({0, 0, 0}, {0, 0, 2}, 100, kAllLayers, false, hit));
  EXPECT_EQ(hit.shape, trigger);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
  EXPECT_NEAR(hit.point.z, 2.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-5f);

  ASSERT_TRUE(w.raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, true, hit));
  EXPECT_EQ(hit.shape, otherLayer);
  EXPECT_NEAR(hit.distance, 4.75f, 1e-5f);

  ASSERT_TRUE(w.raycast({0, 0, 0}, {0, 0, 1}, 100, ~(1u << 4), true, hit));
  EXPECT_EQ(hit.shape, far);
  EXPECT_NEAR(hit.distance, 8, 1e-5f);

  // The far box's face at 9 - 1 = 8 lies beyond a reach of 7.9, and the nearer shapes are masked,
  // skipped or disabled.
  EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 1}, 7.9f, ~(1u << 4), true, hit));
  EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, -1}, 100, kAllLayers, false, hit));
  // A zero direction can't be normalized; the cast has to report a miss.
  EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 0}, 100, kAllLayers, false, hit));

  // Queries see a move made since the last step.
  w.setPlacement(far, Placement::box({0, 0, 7}, {1, 1, 1}));
  ASSERT_TRUE(w.raycast({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity(), 1u, true, hit));
  EXPECT_EQ(hit.shape, far);
  EXPECT_NEAR(hit.distance, 6, 1e-5f);
}

TEST(ContactQueries, SphereCastAndOverlapsHonourLayersAndTriggers) {
  ContactWorld w;
  ShapeId wall = w.add(shape(Placement::box({0, 0, 10}, {5, 5, 0.5f}), 2));
  ShapeId post = w.add(shape(Placement::capsule({1.2f, 0, 5}, 0.3f, 4, 1), 3));
  ShapeId zone = w.add(shape(Placement::sphere({0, 0, 2}, 1), 3, true));

  RayHit hit;
  // The post lies 1.2 to the side: a thin ray misses it, a 1-wide sphere does not.
  ASSERT_TRUE(w.raycast({0, 0, 0}, {0, 0, 1}, 50, kAllLayers, true, hit));
  EXPECT_EQ(hit.shape, wall);
  ASSERT_TRUE(w.sphereCast({0, 0, 0}, 1, {0, 0, 1}, 50, kAllLayers, true, hit));
  EXPECT_EQ(hit.shape, post);
  // The cast sphere touches when its centre is 1 + 0.3 = 1.3 from the post's axis; with 1.2 of
  // that sideways, 0.5 remains along z, so the distance is 5 - 0.5 = 4.5.
  EXPECT_NEAR(hit.distance, 5 - std::sqrt(1.3f * 1.3f - 1.2f * 1.2f), 1e-4f);
  // The contact point lies on the post's surface, 0.3 from its axis toward the sphere's centre, so
  // x is about 0.923.
  EXPECT_NEAR(hit.point.x, 1.2f - 0.3f * 1.2f / 1.3f, 1e-4f);
  ASSERT_TRUE(w.sphereCast({0, 0, 0}, 1, {0, 0, 1}, 50, 1u << 2, true, hit));
  EXPECT_EQ(hit.shape, wall);
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4f);

  std::vector<ShapeId> ids;
  EXPECT_EQ(w.overlapSphere({0.6f, 0, 3.6f}, 1.5f, kAllLayers, false, ids), 2u);
  EXPECT_EQ(ids, (std::vector<ShapeId>{post, zone}));
  // The vector still holds the last result when it is passed in again; a query replaces the
  // contents instead of appending.
  EXPECT_EQ(w.overlapSphere({0.6f, 0, 3.6f}, 1.5f, kAllLayers, true, ids), 1u);
  EXPECT_EQ(ids, (std::vector<ShapeId>{post}));
  EXPECT_EQ(w.overlapSphere({0.6f, 0, 3.6f}, 1.5f, 1u << 2, false, ids), 0u);
  // The box spans z from 5 to 11, which takes in the wall and the post's axis at 5 but not the
  // zone, which ends at 3.
  EXPECT_EQ(w.overlapBox({0, 0, 8}, {6, 1, 3}, Quat::identity(), kAllLayers, false, ids), 2u);
  EXPECT_EQ(ids, (std::vector<ShapeId>{wall, post}));
  // A slab reaching to 0.2 from the post's axis touches it; turned 45 degrees about y it does not.
  EXPECT_EQ(w.overlapBox({-1, 0, 5}, {2, 1, 0.2f}, Quat::identity(), kAllLayers, false, ids), 1u);
  EXPECT_EQ(ids, (std::vector<ShapeId>{post}));
  // In the turned box's frame the post's axis is 2.2 * 0.707 = 1.56 from the centre plane, well
  // past the half thickness 0.2 plus the radius 0.3.
  EXPECT_EQ(w.overlapBox({-1, 0, 5}, {2, 1, 0.2f}, Quat::euler(0, 45, 0), kAllLayers, false, ids), 0u);
}

TEST(ContactQueries, GridWalkAgreesWithTestingEveryShape) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-50, 50), size(0.1f, 1.5f), ang(0, 360), u(0, 1);
  ContactWorld w;
  std::vector<ShapeId> ids;
  for (int i = 0; i < 2000; ++i) {
    Vec3 c{pos(rng), pos(rng) * 0.5f, pos(rng)};
    // The second draw is made just for non-spheres, so the mix is about 40% spheres, 36% capsules
    // (0.6 * 0.6) and 24% boxes.
    Placement p = u(rng) < 0.4f   ? Placement::sphere(c, size(rng))
                  : u(rng) < 0.6f ? Placement::capsule(c, size(rng) * 0.4f, size(rng) * 4, 1, Quat::euler(ang(rng), 0, ang(rng)))
                                  : Placement::box(c, {size(rng), size(rng), size(rng)}, Quat::euler(ang(rng), ang(rng), 0));
    ids.push_back(w.add(shape(p, static_cast<uint8_t>(rng() % 4), u(rng) < 0.2f)));
  }
  // A few big ones, on coarse grid levels.
  ids.push_back(w.add(shape(Placement::box({0, -40, 0}, {80, 2, 80}))));
  ids.push_back(w.add(shape(Placement::sphere({30, 0, -30}, 12))));
  w.step();
  for (int q = 0; q < 300; ++q) {
    Vec3 o{pos(rng), pos(rng) * 0.5f, pos(rng)};
    Vec3 d = Vec3{u(rng) - 0.5f, u(rng) - 0.5f, u(rng) - 0.5f}.normalized();
    float maxT = u(rng) < 0.7f ? 30.0f : std::numeric_limits<float>::infinity();
    uint32_t mask = u(rng) < 0.5f ? kAllLayers : 0b0101u;
    bool noTriggers = u(rng) < 0.5f;
    float radius = u(rng) < 0.5f ? 0.0f : size(rng) * 2;
    // best starts as the full reach and shrinks with each closer hit, so it also serves as the
    // limit for the next shape's test.
    float best = maxT;
    ShapeId bestId;
    for (ShapeId id : ids) {
      const ShapeInfo sd = w.info(id);
      if (!(mask >> sd.layer & 1u) || (noTriggers && sd.isTrigger)) continue;
      float t;
      Vec3 n, p;
      bool hit = radius > 0 ? sweepSphere(sd.kind, w.geom(id), o, radius, d, best, t, p, n)
                            : rayShape(sd.kind, w.geom(id), o, d, best, t, n);
      if (hit && (!bestId || t < best)) {
        best = t;
        bestId = id;
      }
    }
    RayHit hit;
    bool got = radius > 0 ? w.sphereCast(o, radius, d, maxT, mask, noTriggers, hit)
                          : w.raycast(o, d, maxT, mask, noTriggers, hit);
    ASSERT_EQ(got, static_cast<bool>(bestId)) << "query " << q;
    if (got) {
      // Distances are compared, not ids, since two shapes can be hit at nearly the same distance
      // and rounding may then choose either.
      EXPECT_NEAR(hit.distance, best, 1e-4f) << "query " << q;
    }

    std::vector<ShapeId> found, expected;
    w.overlapSphere(o, radius + 2, mask, noTriggers, found);
    Geom probe = makeGeom(Placement::sphere(o, radius + 2));
    for (ShapeId id : ids) {
      const ShapeInfo sd = w.info(id);
      if (!(mask >> sd.layer & 1u) || (noTriggers && sd.isTrigger)) continue;
      if (overlap(sd.kind, w.geom(id), ShapeKind::Sphere, probe)) expected.push_back(id);
    }
    // found is compared without sorting, so ascending index order is part of what overlapSphere
    // must deliver.
    std::sort(expected.begin(), expected.end(), [](ShapeId a, ShapeId b) { return a.index < b.index; });
    EXPECT_EQ(found, expected) << "query " << q;
  }
}

}  // namespace
}  // namespace eng::physics
