/*
 * Checks a Bezier curve component that is read by distance along it rather than by curve
 * parameter. The tests build a path through the fixture, give it raw control points or anchors to
 * smooth through, then ask for points, headings and closest distances. The end modes are tried on
 * a straight path whose answers can be worked out by hand, the curved ones by going from distance
 * to point and back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine_fixture.h"
#include "engine/path/bezier_path.h"

using namespace eng;

namespace {

void expectNear(Vec3 a, Vec3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class BezierPathTest : public EngineTest {
 protected:
  BezierPath* make(const char* name = "track") { return GameObject::create(name)->addComponent<BezierPath>(); }
  // A straight segment along +z, 10 long, handles at the thirds (so uniform in its parameter).
  BezierPath* straight() {
    auto* b = make();
    // Four points make one cubic piece: an anchor, two handles and the closing anchor.
    EXPECT_TRUE(b->setControlPoints({{0, 0, 0}, {0, 0, 10.0f / 3}, {0, 0, 20.0f / 3}, {0, 0, 10}}));
    return b;
  }
};

TEST_F(BezierPathTest, EndModesPastEitherEnd) {
  auto* b = straight();
  // The table below is worked from a length of 10, so a wrong length ends the test here.
  ASSERT_NEAR(b->length(), 10.0f, 1e-3f);
  struct Case {
    float d;
    EndMode mode;
    float z;
    float facing;  // +1 along the path, -1 back along it
  };
  // Reverse repeats after twice the length: 12 is 2 past the end, so z is 10 - 2 = 8 heading back,
  // while 25 is 5 into the next round trip, so z is 5 heading forward again. Loop takes 25 to 25 -
  // 20 = 5 and -3 to 10 - 3 = 7.
  const Case cases[] = {
      {4, EndMode::Loop, 4, 1},     {4, EndMode::Reverse, 4, 1},   {4, EndMode::Stop, 4, 1},
      {12, EndMode::Loop, 2, 1},    {12, EndMode::Reverse, 8, -1}, {12, EndMode::Stop, 10, 1},
      {25, EndMode::Loop, 5, 1},    {25, EndMode::Reverse, 5, 1},  {25, EndMode::Stop, 10, 1},
      {-3, EndMode::Loop, 7, 1},    {-3, EndMode::Reverse, 3, -1}, {-3, EndMode::Stop, 0, 1},
  };
  for (const Case& c : cases) {
    // Failures are reported from inside expectNear, so the trace is what tells the rows apart.
    SCOPED_TRACE(testing::Message() << "d=" << c.d << " mode=" << static_cast<int>(c.mode));
    expectNear(b->pointAtDistance(c.d, c.mode), {0, 0, c.z}, 0.01f);
    expectNear(b->rotationAtDistance(c.d, c.mode) * Vec3::forward(), {0, 0, c.facing}, 1e-3f);
  }
}

TEST_F(BezierPathTest, AnchorsAreOnTheSmoothPathAndClosestDistanceFindsThePoint) {
  auto* b = make();
  std::vector<Vec3> anchors{{0, 0, 0}, {0, 0, 10}, {10, 0, 15}, {20, 0, 10}, {20, 0, 0}};
  b->setAnchors(anchors);
  EXPECT_EQ(b->segmentCount(), 4);
  for (Vec3 a : anchors) expectNear(b->closestPoint(a), a, 0.02f);
  for (float d : {0.0f, 3.0f, 11.5f, 20.0f, b->length() * 0.8f, b->length()}) {
    SCOPED_TRACE(d);
    EXPECT_NEAR(b->closestDistance(b->pointAtDistance(d, EndMode::Stop)), d, 0.05f);
  }
  // A point beside the path (off along the side direction) projects back onto its foot.
  for (float d : {2.0f, 9.0f, 17.0f}) {
    SCOPED_TRACE(d);
    Vec3 side = Vec3::cross(Vec3::up(), b->directionAtDistance(d, EndMode::Stop));
    EXPECT_NEAR(b->closestDistance(b->pointAtDistance(d, EndMode::Stop) + side * 0.5f), d, 0.05f);
  }
  // The path bends smoothly: no reversal of heading between neighbouring distances.
  for (float d = 0.0f; d + 0.5f < b->length(); d += 0.5f)
    EXPECT_GT(Vec3::dot(b->directionAtDistance(d, EndMode::Stop), b->directionAtDistance(d + 0.5f, EndMode::Stop)),
              0.9f);
}

TEST_F(BezierPathTest, ClosedLoopReturnsToItsStartSmoothly) {
  auto* b = make();
  b->setAnchors({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
  EXPECT_TRUE(b->closed());
  // Four anchors give four segments because the last joins back to the first; left open they would
  // give three.
  EXPECT_EQ(b->segmentCount(), 4);
  float len = b->length();
  expectNear(b->pointAtDistance(len, EndMode::Stop), {0, 0, 0}, 1e-3f);
  EXPECT_GT(Vec3::dot(b->directionAtDistance(len - 0.01f, EndMode::Stop), b->directionAtDistance(0.01f)), 0.99f);
}

TEST_F(BezierPathTest, ChangeNotificationReachesLiveListenersOnly) {
  auto* b = straight();
  auto* follower = GameObject::create("follower")->addComponent<BezierPath>();  // any live owner
  int heard = 0, heardByGone = 0;
  b->onChanged.addListener(follower, [&] { ++heard; });
  auto* gone = GameObject::create("gone")->addComponent<BezierPath>();
  b->onChanged.addListener(gone, [&] { ++heardByGone; });
  destroy(&gone->gameObject());
  engine().step(0.1);

  // straight() set its points before the listeners were added, so this is the first change they
  // could hear.
  b->setAnchors({{0, 0, 0}, {0, 0, 5}, {5, 0, 5}});
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(heardByGone, 0);

  // A count that does not fit the layout is refused and changes nothing.
  std::vector<Vec3> before = b->controlPoints();
  EXPECT_FALSE(b->setControlPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(b->controlPoints(), before);
  EXPECT_EQ(heard, 1);
}

TEST_F(BezierPathTest, EmptyAndSinglePointPathsAnswerSafely) {
  auto* b = make();
  EXPECT_EQ(b->length(), 0.0f);
  expectNear(b->pointAtDistance(5), {0, 0, 0}, 0);
  EXPECT_EQ(b->closestDistance({1, 2, 3}), 0.0f);
  // One anchor still gives a length of zero, so any distance lands on that point and the heading
  // falls back to forward.
  b->setAnchors({{1, 2, 3}});
  expectNear(b->pointAtDistance(7, EndMode::Reverse), {1, 2, 3}, 0);
  expectNear(b->directionAtDistance(7), Vec3::forward(), 0);
}

}  // namespace
