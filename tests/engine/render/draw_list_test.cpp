// The draw list: instances batch by mesh (one draw each, however many instances), the camera
// projects points to pixels, and clearing keeps the storage.
#include <gtest/gtest.h>

#include "engine/render/draw_list.h"

using namespace eng;

namespace {

TEST(DrawList, RepeatedShapesShareOneDrawCall) {
  DrawList list;
  list.drawGround = false;
  EXPECT_EQ(list.drawCalls(), 1);  // the sky
  for (int i = 0; i < 100; ++i) list.add(MeshKind::Sphere, Mat4::identity(), Color::white());
  EXPECT_EQ(list.drawCalls(), 2);
  list.add(MeshKind::Box, Mat4::identity(), Color::white());
  list.add(MeshKind::Box, Mat4::identity(), Color{1, 1, 1, 0.5f});  // see-through: drawn after the rest
  list.addShadow({});
  list.addOverlay({});
  list.addOverlay({});
  EXPECT_EQ(list.drawCalls(), 6);
  EXPECT_EQ(list.instanceCount(), 102u);
  EXPECT_EQ(list.opaque(MeshKind::Box).size(), 1u);
  EXPECT_EQ(list.transparent(MeshKind::Box).size(), 1u);
  const auto* storage = list.opaque(MeshKind::Sphere).data();
  list.clear();
  EXPECT_EQ(list.instanceCount(), 0u);
  list.add(MeshKind::Sphere, Mat4::identity(), Color::white());
  EXPECT_EQ(list.opaque(MeshKind::Sphere).data(), storage);
}

TEST(DrawList, TheCameraProjectsWhatIsAheadAndRejectsWhatIsBehind) {
  DrawList list;
  list.width = 200;
  list.height = 100;
  const Vec3 eye{0, 2, -10};
  list.setCamera(eye, Mat4::view(eye, Quat::identity()), Mat4::perspective(60, 2, 0.3f, 100));
  Vec2 px;
  ASSERT_TRUE(list.project({0, 2, 0}, px));  // straight ahead: the centre
  EXPECT_NEAR(px.x, 100, 1e-3f);
  EXPECT_NEAR(px.y, 50, 1e-3f);
  ASSERT_TRUE(list.project({1, 3, 0}, px));  // right and up of the centre
  EXPECT_GT(px.x, 100);
  EXPECT_GT(px.y, 50);
  EXPECT_FALSE(list.project({0, 2, -20}, px));
  // The top edge sits half the field of view above the axis.
  ASSERT_TRUE(list.project({0, 2 + 10 * std::tan(30 * kDeg2Rad), 0}, px));
  EXPECT_NEAR(px.y, 100, 1e-2f);
}

TEST(Mat4, PlacementAppliesScaleThenRotationThenTranslation) {
  const Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler(0, 90, 0), {2, 1, 1});
  const Vec3 p = m.transformPoint({1, 0, 0});  // scaled to x = 2, turned to -z, moved
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.y, 2, 1e-5f);
  EXPECT_NEAR(p.z, 1, 1e-5f);
  const Mat4 both = Mat4::trs({1, 0, 0}, Quat::identity(), Vec3::one()) * Mat4::trs({0, 5, 0}, Quat::identity(), {3, 3, 3});
  const Vec3 q = both.transformPoint({1, 0, 0});
  EXPECT_NEAR(q.x, 4, 1e-5f);
  EXPECT_NEAR(q.y, 5, 1e-5f);
}

}  // namespace
