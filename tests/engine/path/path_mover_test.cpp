/*
 * Checks a waypoint spline measured by arc length and the mover that carries a GameObject along
 * it. The path tests query points and headings directly. The mover tests wire a path to a mover,
 * start it, run the engine in fixed steps and compare the distance covered with speed times time,
 * often checking the transform as well. Both suites share one fixture, whose arrival counter is
 * raised by the movers' end-of-path event.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine_fixture.h"
#include "engine/path/path_mover.h"
#include "engine/path/waypoint_path.h"

using namespace eng;

namespace {

// A fixed step keeps the expected distances simple: at speed 2, sixty steps of 1/60 s cover 2
// units.
constexpr double kDt = 1.0 / 60.0;

void expectNear(Vec3 a, Vec3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class PathTest : public EngineTest {
 protected:
  WaypointPath* makePath(std::vector<Vec3> pts, bool closed = false) {
    auto* p = GameObject::create("path")->addComponent<WaypointPath>();
    p->setWaypoints(std::move(pts), closed);
    return p;
  }
  // The mover comes back configured but not started, so a test can still change its fields before
  // startMove(). The path may be null. The listener captures the fixture, which therefore has to
  // outlive any event the mover raises.
  PathMover* makeMover(WaypointPath* p, float speed) {
    auto* m = GameObject::create("carrier")->addComponent<PathMover>();
    m->path = p;
    m->speed = speed;
    m->onReachedEnd.addListener([this] { ++arrivals; });
    return m;
  }
  // GoogleTest builds a new fixture for each test, so the count starts from zero every time.
  int arrivals = 0;
};

using WaypointPathTest = PathTest;
using PathMoverTest = PathTest;

TEST_F(WaypointPathTest, DistanceIsArcLengthEvenWhereWaypointsAreUnevenlySpaced) {
  // Collinear waypoints at uneven gaps: a parameter-based spline would run fast on the long
  // stretch; an arc-length one puts distance d at z = d everywhere.
  auto* p = makePath({{0, 0, 0}, {0, 0, 1}, {0, 0, 2.5f}, {0, 0, 10}});
  EXPECT_NEAR(p->length(), 10.0f, 1e-3f);
  for (float d : {0.0f, 0.7f, 2.0f, 4.0f, 7.5f, 10.0f}) expectNear(p->pointAt(d), {0, 0, d}, 0.02f);
  // An open path clamps: distances before the start or past the end give the end points.
  expectNear(p->pointAt(-5), {0, 0, 0}, 1e-4f);
  expectNear(p->pointAt(50), {0, 0, 10}, 1e-4f);
}

TEST_F(WaypointPathTest, SplinePassesThroughEveryWaypointAndFollowsTheTurn) {
  std::vector<Vec3> pts{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 20}};
  auto* p = makePath(pts);
  // The straight lines between the waypoints add up to 30. A curve through the same points cannot
  // be shorter, and the upper bound of 36 limits how far it may swing out in the turns.
  float chord = 10 + 10 + 10;
  EXPECT_GE(p->length(), chord - 1e-3f);
  EXPECT_LT(p->length(), chord * 1.2f);
  for (Vec3 w : pts) expectNear(p->pointAt(p->closestDistance(w)), w, 0.05f);
  expectNear(p->directionAt(0), {0, 0, 1}, 0.05f);
  expectNear(p->directionAt(p->length()), {0, 0, 1}, 0.05f);
  // Halfway along the middle stretch the path heads mostly along +x.
  EXPECT_GT(p->directionAt(p->closestDistance({5, 0, 10})).x, 0.9f);
}

TEST_F(WaypointPathTest, ClosedPathWrapsAndRaisesChangeOnNewPoints) {
  int changes = 0;
  auto* p = GameObject::create("loop")->addComponent<WaypointPath>();
  // The listener has to be in place before the points are set, which is why makePath(), which sets
  // them itself, is not used here.
  p->onChanged.addListener([&] { ++changes; });
  p->setWaypoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
  EXPECT_EQ(changes, 1);
  float len = p->length();
  // The four sides of the square, the closing one included, add up to 40, the least a curve
  // through the corners and back can measure.
  EXPECT_GT(len, 40.0f - 1e-3f);
  expectNear(p->pointAt(len), {0, 0, 0}, 1e-3f);
  expectNear(p->pointAt(len + 3), p->pointAt(3), 1e-3f);
  expectNear(p->pointAt(-3), p->pointAt(len - 3), 1e-3f);
}

TEST_F(PathMoverTest, PauseAndResumeContinueFromWhereItWas) {
  auto* p = makePath({{0, 0, 0}, {0, 0, 5}, {0, 0, 20}});
  auto* m = makeMover(p, 2);
  m->startMove();
  engine().runSeconds(1.0, kDt);
  EXPECT_NEAR(m->distance(), 2.0f, 1e-3f);
  m->pause();
  EXPECT_FALSE(m->isMoving());
  engine().runSeconds(1.0, kDt);
  EXPECT_NEAR(m->distance(), 2.0f, 1e-3f);
  expectNear(m->transform().position(), {0, 0, 2}, 0.02f);
  m->resume();
  engine().runSeconds(1.0, kDt);
  // One second before the pause and one after it make 4 units; the paused second is not caught up.
  EXPECT_NEAR(m->distance(), 4.0f, 1e-3f);
  expectNear(m->transform().position(), {0, 0, 4}, 0.02f);
}

TEST_F(PathMoverTest, StopHaltsAndStartMoveGoesOnFromThereResumeDoesNot) {
  auto* p = makePath({{0, 0, 0}, {0, 0, 20}});
  auto* m = makeMover(p, 4);
  m->startMove();
  engine().runSeconds(1.0, kDt);
  m->stop();
  m->resume();  // a stop is not a pause
  engine().runSeconds(1.0, kDt);
  EXPECT_FALSE(m->isMoving());
  EXPECT_NEAR(m->distance(), 4.0f, 1e-3f);
  // After a stop partway, startMove() carries on from 4, and half a second at speed 4 brings it to
  // 6. Going back to the beginning takes restart(), which also places the transform at once,
  // without waiting for a frame.
  m->startMove();
  engine().runSeconds(0.5, kDt);
  EXPECT_NEAR(m->distance(), 6.0f, 1e-3f);
  m->restart();
  EXPECT_NEAR(m->distance(), 0.0f, 1e-6f);
  expectNear(m->transform().position(), {0, 0, 0}, 1e-4f);
}

TEST_F(PathMoverTest, StartsAtItsStartDistanceAndRestartsThere) {
  auto* p = makePath({{0, 0, 0}, {0, 0, 20}});
  auto* m = makeMover(p, 2);
  m->startDistance = 5;
  m->startMove();
  // No frame has run yet, so startMove() itself must have put the object at the start distance.
  expectNear(m->transform().position(), {0, 0, 5}, 0.01f);
  engine().runSeconds(1.0, kDt);
  EXPECT_NEAR(m->distance(), 7.0f, 1e-3f);
  m->restart();
  EXPECT_NEAR(m->distance(), 5.0f, 1e-6f);
  EXPECT_TRUE(m->isMoving());
}

TEST_F(PathMoverTest, SpeedChangeTakesEffectAtOnce) {
  auto* p = makePath({{0, 0, 0}, {0, 0, 50}});
  auto* m = makeMover(p, 2);
  m->startMove();
  engine().runSeconds(1.0, kDt);
  m->changeSpeed(6);
  engine().runSeconds(1.0, kDt);
  // The second at speed 2 and the second at speed 6 add up to 8, so the new speed does not rescale
  // the distance already covered.
  EXPECT_NEAR(m->distance(), 8.0f, 1e-3f);
  m->changeSpeed(0);
  engine().runSeconds(1.0, kDt);
  EXPECT_NEAR(m->distance(), 8.0f, 1e-3f);
  // Speed zero holds the mover in place but is not a pause: it still counts as moving.
  EXPECT_TRUE(m->isMoving());
}

TEST_F(PathMoverTest, StopsAtTheEndOfAnOpenPathAndReportsItOnce) {
  auto* p = makePath({{0, 0, 0}, {0, 0, 3}, {4, 0, 6}});
  auto* m = makeMover(p, 5);
  m->startMove();
  // Five seconds at speed 5 would cover 25 units, far more than this path has, so many frames run
  // after the arrival and a repeated event would show in the count.
  engine().runSeconds(5.0, kDt);
  EXPECT_TRUE(m->reachedEnd());
  EXPECT_FALSE(m->isMoving());
  EXPECT_FLOAT_EQ(m->distance(), p->length());
  expectNear(m->transform().position(), {4, 0, 6}, 1e-3f);
  EXPECT_EQ(arrivals, 1);
  // Starting again after the end begins from the start.
  m->startMove();
  EXPECT_NEAR(m->distance(), 0.0f, 1e-6f);
  EXPECT_TRUE(m->isMoving());
}

TEST_F(PathMoverTest, LoopingWrapsToTheStartAndKeepsMoving) {
  auto* p = makePath({{0, 0, 0}, {0, 0, 10}});
  auto* m = makeMover(p, 4);
  m->loop = true;
  m->startMove();
  engine().runSeconds(3.0, kDt);  // 12 units on a 10-unit path
  EXPECT_TRUE(m->isMoving());
  EXPECT_FALSE(m->reachedEnd());
  EXPECT_NEAR(m->distance(), 2.0f, 1e-3f);
  // A wrap raises the end event too, though reachedEnd() stays false because the mover has not
  // come to rest.
  EXPECT_EQ(arrivals, 1);
}

TEST_F(PathMoverTest, FacesTheDirectionOfTravel) {
  auto* p = makePath({{0, 0, 0}, {10, 0, 0}});
  auto* m = makeMover(p, 1);
  m->startMove();
  engine().runFrames(3, kDt);
  expectNear(m->transform().forward(), {1, 0, 0}, 1e-3f);
  m->orientToPath = false;
  // With orientation off, the rotation set here has to survive the next frames; a mover that still
  // steered would turn the object back to +x.
  m->transform().setRotation(Quat::identity());
  engine().runFrames(3, kDt);
  expectNear(m->transform().forward(), {0, 0, 1}, 1e-4f);
}

TEST_F(PathMoverTest, MissingOrDestroyedPathLeavesTheMoverStill) {
  auto* m = makeMover(nullptr, 3);
  m->startMove();
  EXPECT_FALSE(m->isMoving());

  auto* p = makePath({{0, 0, 0}, {0, 0, 10}});
  m->path = p;
  m->startMove();
  engine().runFrames(5, kDt);
  Vec3 at = m->transform().position();
  destroy(&p->gameObject());
  engine().runFrames(5, kDt);
  EXPECT_FALSE(m->isMoving());
  // Five more frames at speed 3 would add 0.25, so the tolerance of 0.2 allows a last small step
  // but fails if the mover keeps going.
  expectNear(m->transform().position(), at, 0.2f);
}

TEST_F(PathMoverTest, TemplateCopyCarriesFieldsButNotListeners) {
  auto* p = makePath({{0, 0, 0}, {0, 0, 10}});
  GameObject* tmpl = GameObject::createTemplate("carrierTemplate");
  auto* tm = tmpl->addComponent<PathMover>();
  tm->path = p;
  tm->speed = 7;
  tm->onReachedEnd.addListener([this] { ++arrivals; });
  auto* copy = GameObject::instantiate(*tmpl)->getComponent<PathMover>();
  ASSERT_NE(copy, nullptr);
  // The copy refers to the same path object as the template; the path itself is not duplicated.
  EXPECT_EQ(copy->path.get(), p);
  EXPECT_FLOAT_EQ(copy->speed, 7);
  EXPECT_TRUE(copy->onReachedEnd.empty());
}

}  // namespace
