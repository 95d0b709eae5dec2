// The navigation mesh and the agents that walk it: paths round obstacles, destinations off the
// mesh or cut off, re-planning, stopping, and the fallbacks when there is no mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine_fixture.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/physics.h"

using namespace eng;

namespace {

constexpr double kDt = 1.0 / 60.0;

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Across-the-ground distance from `p` to a box standing upright (turned `yaw` degrees about y).
float distanceToBox(Vec3 p, Vec3 centre, Vec3 size, float yaw) {
  // Turning the offset by -yaw brings it into the box's own frame, where the distance past each
  // half size can be taken per axis; a point inside gives 0. For the wall {10, 2, 1} at the
  // origin, p = (7, 0, 0) gives dx = 7 - 5 = 2 and dz = 0, so the result is 2.
  const Vec3 local = Quat::angleAxis(-yaw, Vec3::up()) * (p - centre);
  const float dx = std::max(std::fabs(local.x) - size.x / 2, 0.0f);
  const float dz = std::max(std::fabs(local.z) - size.z / 2, 0.0f);
  return std::hypot(dx, dz);
}

// Scene builders shared by the tests below. They are public because some test cases call them from
// lambdas through a NavMeshTest reference, which protected access would not allow.
class NavMeshTest : public EngineTest {
 public:
  NavMeshSurface* makeSurface(Vec3 at = {}, Vec3 size = {20, 6, 20}) {
    auto* go = GameObject::create("Ground");
    go->transform().setPosition(at);
    auto* s = go->addComponent<NavMeshSurface>();
    s->size = size;
    // With baking at start off, a test decides when the mesh is built: walls have to be placed
    // before bake(), or they are not in it.
    s->bakeOnStart = false;
    return s;
  }
  GameObject* wall(Vec3 centre, Vec3 size, float yaw = 0) {
    auto* go = GameObject::create("Wall");
    go->transform().setPosition(centre);
    go->transform().setRotation(Quat::angleAxis(yaw, Vec3::up()));
    go->addComponent<BoxCollider>()->size = size;
    return go;
  }
  NavAgent* makeAgent(Vec3 at, float speed = 4) {
    auto* go = GameObject::create("walker");
    go->transform().setPosition(at);
    auto* a = go->addComponent<NavAgent>();
    a->speed = speed;
    a->acceleration = 0;
    return a;
  }
  // Frames until the agent stands (or `limit` seconds); `each` sees every frame.
  void walk(NavAgent* a, double limit = 20, const std::function<void()>& each = {}) {
    // Steps before it tests for arrival, since a fresh destination stays pending until an engine
    // step. Running out of time is not reported, so callers check the final position themselves.
    for (int i = 0; i < static_cast<int>(limit / kDt); ++i) {
      engine().step(kDt);
      if (each) each();
      if (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance + 1e-4f) break;
    }
  }
  bool logged(const std::string& part) const {
    return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
  }
};

TEST_F(NavMeshTest, AgentsGoRoundObstaclesWithoutEnteringThemAndReachTheGoal) {
  struct Case {
    const char* what;
    std::function<void(NavMeshTest&)> place;
    std::function<float(Vec3)> clearance;  // across the ground from the obstacle; < 0 inside
  };
  const Case cases[] = {
      {"a wall across the way", [](NavMeshTest& t) { t.wall({0, 1, 0}, {10, 2, 1}); },
       [](Vec3 p) { return distanceToBox(p, {0, 1, 0}, {10, 2, 1}, 0); }},
      {"a turned wall", [](NavMeshTest& t) { t.wall({0, 1, 0}, {10, 2, 1}, 30); },
       [](Vec3 p) { return distanceToBox(p, {0, 1, 0}, {10, 2, 1}, 30); }},
      {"a boulder",
       [](NavMeshTest&) { GameObject::create("Boulder")->addComponent<SphereCollider>()->radius = 3; },
       [](Vec3 p) { return std::hypot(p.x, p.z) - 3; }},
      {"a fallen log",
       [](NavMeshTest&) {
         auto* log = GameObject::create("Log");
         log->transform().setPosition({0, 0.5f, 0});
         auto* c = log->addComponent<CapsuleCollider>();
         // Direction 0 lays the capsule along x. Height 12 includes both round ends, so the
         // straight part reaches 12 / 2 - 1 = 5 each way, which is the 5 in the clearance below.
         c->direction = 0;
         c->radius = 1;
         c->height = 12;
       },
       [](Vec3 p) { return std::hypot(std::max(std::fabs(p.x) - 5, 0.0f), p.z) - 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine().reset();
    c.place(*this);
    NavMeshSurface* s = makeSurface();
    ASSERT_TRUE(s->bake());
    EXPECT_EQ(s->obstacleCount(), 1);
    EXPECT_GT(s->polygonCount(), 1);
    NavAgent* a = makeAgent({0.5f, 0, -7});
    // Start and goal lie on opposite sides of the obstacle, so the direct line, about 14.04 long,
    // runs through it.
    const Vec3 goal{-0.5f, 0, 7};
    ASSERT_TRUE(a->setDestination(goal));
    engine().step(kDt);
    EXPECT_TRUE(a->onNavMesh());
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Complete);
    EXPECT_GE(a->corners().size(), 2u) << "a path round the obstacle turns at least once";
    const float planned = a->remainingDistance();
    EXPECT_GT(planned, flatDistance(a->transform().position(), goal) + 0.5f);
    float closest = 1e9f;
    // The clearance is taken in every frame because a corner cut on the way would not show in the
    // final position.
    walk(a, 20, [&] { closest = std::min(closest, c.clearance(a->transform().position())); });
    EXPECT_LT(flatDistance(a->transform().position(), goal), 1e-3f);
    EXPECT_GT(closest, 0.5f * s->agentRadius) << "kept clear of the obstacle";
    EXPECT_NEAR(a->transform().position().y, 0.0f, 1e-4f) << "flat ground keeps the agent's height";
    // The message is evaluated only on failure, when logLines has a first entry to print.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
  }
}

TEST_F(NavMeshTest, DestinationsOffTheMeshOrCutOffEndAtTheNearestReachablePoint) {
  struct Case {
    const char* what;
    Vec3 start, goal;
    const char* warning;
    std::function<bool(Vec3)> endOk;  // where the walk may end
  };
  // A pen of four walls round (6, 6), and a block at (-5, 0, -5).
  const Case cases[] = {
      {"inside a block", {0, 0, -5}, {-5, 0, -5}, "is off the navigation mesh",
       [](Vec3 p) { return distanceToBox(p, {-5, 1, -5}, {4, 2, 4}, 0) > 0.2f && distanceToBox(p, {-5, 1, -5}, {4, 2, 4}, 0) < 1.5f; }},
      {"beyond the bounds", {0, 0, 0}, {0, 0, 30}, "is off the navigation mesh",
       [](Vec3 p) { return p.z > 8 && p.z < 10 && std::fabs(p.x) < 0.5f; }},
      {"inside a closed pen", {0, 0, 0}, {6, 0, 6}, "cannot be reached",
       [](Vec3 p) { return distanceToBox(p, {6, 1, 6}, {5, 2, 5}, 0) > 0.2f && distanceToBox(p, {6, 1, 6}, {5, 2, 5}, 0) < 1.5f; }},
      {"out of a closed pen", {6, 0, 6}, {0, 0, 0}, "cannot be reached",
       [](Vec3 p) { return std::max(std::fabs(p.x - 6), std::fabs(p.z - 6)) < 2.5f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine().reset();
    // The single warning expected below is counted per case, so the lines of the case before have
    // to go.
    logLines.clear();
    wall({-5, 1, -5}, {4, 2, 4});
    // The four walls run along the sides of a square from 3.5 to 8.5 on both axes and overlap at
    // its corners, which closes the pen. Each is 0.5 thick, so its outer face lies 0.25 beyond the
    // square that the end checks measure from.
    wall({6, 1, 3.5f}, {5, 2, 0.5f});
    wall({6, 1, 8.5f}, {5, 2, 0.5f});
    wall({3.5f, 1, 6}, {0.5f, 2, 5});
    wall({8.5f, 1, 6}, {0.5f, 2, 5});
    ASSERT_TRUE(makeSurface()->bake());
    NavAgent* a = makeAgent(c.start);
    a->setDestination(c.goal);
    walk(a);
    const Vec3 end = a->transform().position();
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Partial);
    EXPECT_LT(flatDistance(end, a->pathEnd()), 1e-3f) << "it walked to the end of its path";
    EXPECT_TRUE(c.endOk(end)) << "ended at " << end.x << ", " << end.z;
    EXPECT_EQ(a->destination(), c.goal) << "the destination is kept as asked";
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(c.warning), std::string::npos) << logLines[0];
    // Asking again for the same place does not repeat the warning.
    a->setDestination(c.goal + Vec3{0.1f, 0, 0});
    walk(a);
    EXPECT_EQ(logLines.size(), 1u);
  }
}

TEST_F(NavMeshTest, ANewDestinationIsPlannedAgainAndTheSameOneKeepsThePath) {
  wall({0, 1, 0}, {10, 2, 1});
  ASSERT_TRUE(makeSurface()->bake());
  NavAgent* a = makeAgent({-3, 0, -5});
  a->setDestination({-3, 0, -8});
  // A quarter of a second at speed 4 covers 1 of the 3 units, so the agent is still on its way
  // when the next destination arrives.
  engine().runSeconds(0.25, kDt);
  EXPECT_FALSE(a->pathPending());
  ASSERT_EQ(a->corners().size(), 1u) << "a straight stretch needs no turn";

  // Behind the wall now: the next update plans a path round it.
  a->setDestination({3, 0, 6});
  EXPECT_TRUE(a->pathPending());
  engine().step(kDt);
  EXPECT_FALSE(a->pathPending());
  EXPECT_GE(a->corners().size(), 2u);
  const Vec3 turn = a->steeringTarget();
  // The wall spans x from -5 to 5, so the first turn has to lie outside that range.
  EXPECT_GT(std::fabs(turn.x), 5.0f) << "heads for an end of the wall";

  // The same destination again keeps the path it walks.
  engine().runSeconds(0.5, kDt);
  const size_t left = a->corners().size();
  a->setDestination({3, 0, 6});
  // Not pending means that no new plan was asked for; otherwise a caller that repeats its
  // destination every frame would also plan every frame.
  EXPECT_FALSE(a->pathPending());
  EXPECT_EQ(a->corners().size(), left);

  float closest = 1e9f;
  walk(a, 20, [&] { closest = std::min(closest, distanceToBox(a->transform().position(), {0, 1, 0}, {10, 2, 1}, 0)); });
  EXPECT_LT(flatDistance(a->transform().position(), {3, 0, 6}), 1e-3f);
  EXPECT_GT(closest, 0.25f);
}

TEST_F(NavMeshTest, TheAgentStopsWithinItsStoppingDistanceAlongThePath) {
  wall({0, 1, 0}, {10, 2, 1});
  ASSERT_TRUE(makeSurface()->bake());
  for (float stopping : {0.0f, 1.0f, 3.0f}) {
    SCOPED_TRACE(testing::Message() << "stopping " << stopping);
    NavAgent* a = makeAgent({0, 0, -4}, 5);
    a->stoppingDistance = stopping;
    a->setDestination({0, 0, 4});
    engine().step(kDt);
    float last = a->remainingDistance();
    // Checks in each frame that the remaining distance falls, which would fail if passing a corner
    // made it jump up.
    for (int i = 0; i < 600 && a->remainingDistance() > stopping; ++i) {
      engine().step(kDt);
      EXPECT_LT(a->remainingDistance(), last);
      last = a->remainingDistance();
    }
    EXPECT_LE(a->remainingDistance(), stopping + 1e-3f);
    // At speed 5 a frame covers 5 / 60 = 0.083, so with a stopping distance of 3 the agent rests
    // between about 2.92 and 3.
    EXPECT_GT(a->remainingDistance(), stopping - 5.0f * static_cast<float>(kDt) - 1e-3f) << "no overshoot";
    // Along the path, not through the wall: never less than the straight line.
    EXPECT_GE(a->remainingDistance() + 1e-3f, flatDistance(a->transform().position(), {0, 0, 4}));
    const Vec3 at = a->transform().position();
    engine().runSeconds(0.5, kDt);
    EXPECT_EQ(a->transform().position(), at);
    EXPECT_EQ(a->velocity(), Vec3{});
    destroy(&a->gameObject());
    engine().step(kDt);
  }
}

TEST_F(NavMeshTest, WithoutAMeshAgentsWalkStraightAndSaySoOnce) {
  wall({0, 1, 0}, {10, 2, 1});  // not baked: nothing to go round
  NavAgent* a = makeAgent({0, 0, -4});
  NavAgent* b = makeAgent({1, 0, -4});
  a->setDestination({0, 0, 4});
  b->setDestination({1, 0, 4});
  walk(a);
  EXPECT_FALSE(a->onNavMesh());
  // Without a mesh the straight line to the goal counts as a complete path, though it runs through
  // the wall, which does not stop the agent.
  EXPECT_EQ(a->pathStatus(), NavPathStatus::Complete);
  EXPECT_LT(flatDistance(a->transform().position(), {0, 0, 4}), 1e-3f);
  // Two agents lack a mesh and one line appears: the warning is shared between agents, not given
  // once by each.
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("no navigation mesh is baked"), std::string::npos) << logLines[0];
}

TEST_F(NavMeshTest, AgentsPlanAgainWhenTheMeshChanges) {
  NavMeshSurface* s = makeSurface();
  ASSERT_TRUE(s->bake());
  NavAgent* a = makeAgent({0, 0, -7}, 2);
  a->setDestination({0, 0, 7});
  engine().step(kDt);
  EXPECT_EQ(a->corners().size(), 1u);

  // A wall goes up in the way and the mesh is baked again: the agent turns for a way round.
  wall({0, 1, 0}, {10, 2, 1});
  ASSERT_TRUE(s->bake());
  // No new setDestination() is made here; the agent has to notice the new bake by itself within
  // one step.
  engine().step(kDt);
  EXPECT_GE(a->corners().size(), 2u);

  // The surface goes: the agent walks straight on, with the reason in the log.
  destroy(&s->gameObject());
  engine().step(kDt);
  engine().step(kDt);
  EXPECT_FALSE(a->onNavMesh());
  EXPECT_EQ(a->corners().size(), 1u);
  EXPECT_TRUE(logged("no navigation mesh is baked"));
}

TEST_F(NavMeshTest, AnAgentPushedOffItsPathPlansFromWhereItIs) {
  wall({0, 1, 0}, {10, 2, 1});
  ASSERT_TRUE(makeSurface()->bake());
  NavAgent* a = makeAgent({-7, 0, -3});
  a->setDestination({-7, 0, 3});
  engine().step(kDt);
  // Pushed to the wall's other end: the corner it steered for is now the wrong way.
  a->transform().setPosition({6, 0, -3});
  // The move went through the transform and not through warp(), which would have dropped the path.
  // From (6, -3) the straight line to (-7, 3) crosses z = 0 at x = -0.5, inside the wall, so
  // walking straight on would bring the clearance down to 0.
  float closest = 1e9f;
  walk(a, 20, [&] { closest = std::min(closest, distanceToBox(a->transform().position(), {0, 1, 0}, {10, 2, 1}, 0)); });
  EXPECT_LT(flatDistance(a->transform().position(), {-7, 0, 3}), 1e-3f);
  EXPECT_GT(closest, 0.25f);
}

TEST_F(NavMeshTest, AnAgentOffTheMeshWalksOntoItFirst) {
  wall({0, 1, 0}, {4, 2, 4});
  ASSERT_TRUE(makeSurface()->bake());
  NavAgent* a = makeAgent({0, 0, 0});  // inside the block
  a->setDestination({0, 0, 7});
  walk(a);
  EXPECT_LT(flatDistance(a->transform().position(), {0, 0, 7}), 1e-3f);
  EXPECT_TRUE(logged("is off the navigation mesh; it walks onto it"));
}

TEST_F(NavMeshTest, TheAgentKeepsItsHeightAboveTheMesh) {
  // The surface object stands at y = 2 and its floor with it; the agent starts 0.5 above that and
  // has to keep the offset.
  ASSERT_TRUE(makeSurface({0, 2, 0})->bake());
  NavAgent* a = makeAgent({-5, 2.5f, -5});
  a->setDestination({5, 2.5f, 5});
  walk(a);
  EXPECT_LT(flatDistance(a->transform().position(), {5, 0, 5}), 1e-3f);
  EXPECT_NEAR(a->transform().position().y, 2.5f, 1e-4f);
  EXPECT_TRUE(logLines.empty());

  // Two below the mesh is not on it: the walk ends above, at the agent's own height.
  a->setDestination({-5, 0.5f, 5});
  walk(a);
  EXPECT_LT(flatDistance(a->transform().position(), {-5, 0, 5}), 1e-3f);
  EXPECT_NEAR(a->transform().position().y, 2.5f, 1e-4f);
  EXPECT_TRUE(logged("is off the navigation mesh"));
}

// Colliders are solid: the floor inside one, tall enough for an agent under its top, is not
// walked on, and neither is anything level with the floor just inside its faces.
TEST_F(NavMeshTest, TheFloorInsideATallSolidIsNotOnTheMesh) {
  struct Case {
    const char* what;
    std::function<void()> place;
    std::vector<Vec3> inside;  // floor points within the solid
  };
  // For the box turned by 35 degrees, the outer points lie 1.5 along its long axis, with 0.819 and
  // 0.574 as the cosine and sine of 35 degrees. Half its length is 3, so they are well within.
  const Case cases[] = {
      {"a turned tall box", [this] { wall({1, 2, -1}, {6, 4, 4}, 35); },
       {{1, 0, -1}, {1 + 1.5f * 0.819f, 0, -1 - 1.5f * 0.574f}, {1 - 1.5f * 0.819f, 0, -1 + 1.5f * 0.574f}}},
      {"a tall ball",
       [] {
         auto* g = GameObject::create("Ball");
         g->transform().setPosition({-2, 1.5f, 2});
         // The ball's centre is 1.5 above the floor, so at floor level its circle has a radius of
         // sqrt(16 - 2.25) = 3.7. The outer points are 3.2 from the middle, and even with the 0.2
         // search reach they stay inside.
         g->addComponent<SphereCollider>()->radius = 4;
       },
       {{-2, 0, 2}, {1.2f, 0, 2}, {-2, 0, -1.2f}}},
      {"a standing capsule",
       [] {
         auto* g = GameObject::create("Post");
         g->transform().setPosition({3, 2, 3});
         auto* c = g->addComponent<CapsuleCollider>();
         c->radius = 2.5f;
         // The capsule reaches from y = -2 to 6, and at y = 0 its lower round end has a radius of
         // sqrt(6.25 - 0.25) = 2.45. Points 2 from the axis stay within it, even with the 0.2
         // search reach.
         c->height = 8;
       },
       {{3, 0, 3}, {5, 0, 3}, {3, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine().reset();
    c.place();
    NavMeshSurface* s = makeSurface({}, {20, 8, 20});
    ASSERT_TRUE(s->bake());
    EXPECT_EQ(s->obstacleCount(), 1);
    Vec3 at;
    for (Vec3 p : c.inside) EXPECT_FALSE(s->samplePosition(p, 0.2f, at)) << "(" << p.x << ", " << p.z << ")";
    EXPECT_TRUE(s->samplePosition({-8, 0, -8}, 0.2f, at)) << "the open floor is walked on";
    EXPECT_TRUE(s->samplePosition({8, 0, 8}, 0.2f, at)) << "the open floor is walked on";
  }
}

TEST_F(NavMeshTest, OnlyStandingSolidCollidersOfTheLayersAreObstacles) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> make;
  };
  const Case cases[] = {
      {"a trigger", [](GameObject& g) { g.getComponent<BoxCollider>()->isTrigger = true; }},
      {"a body", [](GameObject& g) { g.addComponent<Rigidbody>()->isKinematic = true; }},
      {"a body above it",
       [](GameObject& g) {
         auto* parent = GameObject::create("Mover");
         // A body on a parent rules out the colliders below it too, since the wall would move
         // along with that parent.
         parent->addComponent<Rigidbody>()->isKinematic = true;
         g.transform().setParent(&parent->transform());
       }},
      {"a disabled collider", [](GameObject& g) { g.getComponent<BoxCollider>()->setEnabled(false); }},
      {"an inactive object", [](GameObject& g) { g.setActive(false); }},
      {"another layer", [](GameObject& g) { g.setLayer(5); }},
      {"an agent's own", [](GameObject& g) { g.addComponent<NavAgent>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine().reset();
    GameObject* w = wall({0, 1, 0}, {10, 2, 1});
    c.make(*w);
    NavMeshSurface* s = makeSurface();
    // Lets in every layer except 5, the one the "another layer" case moves the wall to.
    s->layerMask = ~(1u << 5);
    ASSERT_TRUE(s->bake());
    EXPECT_EQ(s->obstacleCount(), 0);
    NavAgent* a = makeAgent({0, 0, -5});
    a->setDestination({0, 0, 5});
    engine().step(kDt);
    EXPECT_EQ(a->corners().size(), 1u) << "straight through";
  }
}

TEST_F(NavMeshTest, BadSettingsFailTheBakeNamingWhatIsWrong) {
  struct Case {
    const char* what;
    std::function<void(NavMeshSurface&)> set;
    const char* says;
  };
  // Some of the limits in numbers: cells of 0.001 over 20 units make 20000 cells a side; a centre
  // at y = 5 with height 6 spans 2 to 8 and misses the floor at 0; a radius of 12 is more than the
  // 10 from the middle to the edge.
  const Case cases[] = {
      {"flat bounds", [](NavMeshSurface& s) { s.size = {20, 0, 20}; }, "size"},
      {"no cell size", [](NavMeshSurface& s) { s.cellSize = 0; }, "cellSize"},
      {"a grid too fine", [](NavMeshSurface& s) { s.cellSize = 0.001f; }, "raise cellSize"},
      {"a short agent", [](NavMeshSurface& s) { s.agentHeight = 0.1f; }, "agentHeight"},
      {"a wall for a slope", [](NavMeshSurface& s) { s.agentSlope = 90; }, "agentSlope"},
      {"the floor outside the bounds", [](NavMeshSurface& s) { s.center = {0, 5, 0}; }, "the floor"},
      {"nothing to stand on", [](NavMeshSurface& s) { s.floor = false; }, "nothing to walk on"},
      {"an agent too wide", [](NavMeshSurface& s) { s.agentRadius = 12; }, "fits nowhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine().reset();
    logLines.clear();
    NavMeshSurface* s = makeSurface();
    // The good bake first gives the surface a mesh, without which the check that a failed bake
    // drops it would prove nothing.
    ASSERT_TRUE(s->bake());
    c.set(*s);
    EXPECT_FALSE(s->bake());
    EXPECT_FALSE(s->hasMesh()) << "the old mesh is dropped";
    EXPECT_EQ(NavMeshSurface::current(), nullptr);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(c.says), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find("NavMeshSurface on 'Ground'"), std::string::npos) << logLines[0];
  }
}

TEST_F(NavMeshTest, ASceneBakesItsSurfaceAtStartBeforeAgentsWalk) {
  SceneManager::registerScene(0, "Field", [] {
    auto* w = GameObject::create("Wall");
    w->transform().setPosition({0, 1, 0});
    w->addComponent<BoxCollider>()->size = {10, 2, 1};
    // bakeOnStart keeps its default here, unlike in makeSurface(), because the bake at start is
    // what this test relies on.
    GameObject::create("Ground")->addComponent<NavMeshSurface>()->size = {20, 6, 20};
    auto* walker = GameObject::create("walker");
    walker->transform().setPosition({0, 0, -5});
    walker->addComponent<NavAgent>();
  });
  SceneManager::loadSceneNow(0);
  auto* a = GameObject::find("walker")->getComponent<NavAgent>();
  // Asked for before the first step after loading, so that one step has to bake the mesh and plan
  // on it. The empty log shows that the agent did not fall back to a straight walk.
  a->setDestination({0, 0, 5});
  engine().step(kDt);
  ASSERT_NE(NavMeshSurface::current(), nullptr);
  EXPECT_TRUE(a->onNavMesh());
  EXPECT_GE(a->corners().size(), 2u);
  EXPECT_TRUE(logLines.empty());

  // Disabling the surface takes its mesh out of use until it is back; the agent notices.
  NavMeshSurface* s = NavMeshSurface::current();
  s->setEnabled(false);
  EXPECT_EQ(NavMeshSurface::current(), nullptr);
  engine().step(kDt);
  EXPECT_FALSE(a->onNavMesh());
  s->setEnabled(true);
  EXPECT_EQ(NavMeshSurface::current(), s);
  engine().step(kDt);
  EXPECT_TRUE(a->onNavMesh());
}

TEST_F(NavMeshTest, ACopiedSurfaceTakesTheSettingsAndBakesItsOwnMesh) {
  wall({0, 1, 0}, {10, 2, 1});
  // The template's surface only holds settings; instantiate() copies them to a live object, which
  // bakes in its first step.
  auto* original = GameObject::createTemplate("Field");
  auto* settings = original->addComponent<NavMeshSurface>();
  settings->size = {16, 4, 16};
  settings->agentRadius = 0.3f;
  settings->cellSize = 0.15f;
  auto* copy = GameObject::instantiate(*original)->getComponent<NavMeshSurface>();
  EXPECT_FALSE(copy->hasMesh()) << "baked at its start";
  engine().step(kDt);
  ASSERT_TRUE(copy->hasMesh());
  EXPECT_EQ(NavMeshSurface::current(), copy);
  EXPECT_EQ(copy->size, (Vec3{16, 4, 16}));
  EXPECT_FLOAT_EQ(copy->agentRadius, 0.3f);
  // 0.3 + 3 * 0.15 = 0.75: the tolerance is worked out from the copied radius and cell size, not
  // from the defaults.
  EXPECT_FLOAT_EQ(copy->offMeshTolerance(), 0.3f + 3 * 0.15f);
  EXPECT_EQ(copy->obstacleCount(), 1);
  EXPECT_FALSE(settings->hasMesh()) << "a template runs no hooks";
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinReach) {
  wall({0, 1, 0}, {4, 2, 4});
  NavMeshSurface* s = makeSurface();
  ASSERT_TRUE(s->bake());
  Vec3 at;
  ASSERT_TRUE(s->samplePosition({5, 0.5f, 5}, 1, at));
  EXPECT_LT(flatDistance(at, {5, 0, 5}), 1e-3f);
  EXPECT_NEAR(at.y, 0.0f, 0.15f);
  // The block reaches 2 units from its middle, so the nearest open ground is out of reach at 1 but
  // found at 4.
  EXPECT_FALSE(s->samplePosition({0, 0, 0}, 1, at)) << "the block's middle is more than 1 from open ground";
  ASSERT_TRUE(s->samplePosition({0, 0, 0}, 4, at));
  EXPECT_GT(distanceToBox(at, {0, 1, 0}, {4, 2, 4}, 0), 0.2f);
}


TEST_F(NavMeshTest, APathLongerThanTheCornerBufferIsWalkedInParts) {
  // A zigzag of walls: every wall is a turn at each end.
  constexpr int kWalls = 18;
  // Wall i stands at z = -25.5 + 3 * i, up to 25.5 for i = 17. Even walls span x from -30 to 20
  // and odd ones from -20 to 30, while the mesh ends at 30 on both sides. The gaps thus alternate
  // between right and left, and the agent has to cross about 40 units from one to the next.
  for (int i = 0; i < kWalls; ++i) wall({i % 2 ? 5.0f : -5.0f, 1, -25.5f + 3.0f * static_cast<float>(i)}, {50, 2, 0.5f});
  NavMeshSurface* s = makeSurface({}, {60, 6, 60});
  ASSERT_TRUE(s->bake());
  NavAgent* a = makeAgent({0, 0, -28}, 20);
  a->setDestination({0, 0, 28});
  engine().step(kDt);
  // Two turns for each of the 18 walls are more than one plan can hold, so the rest of the way has
  // to be planned later in the walk.
  EXPECT_EQ(a->corners().size(), static_cast<size_t>(NavAgent::kMaxCorners)) << "the buffer is full";
  bool inside = false;
  // The way is some 780 units long, about 39 seconds at speed 20, so the default limit of 20
  // seconds would be too short.
  walk(a, 60, [&] {
    for (int i = 0; i < kWalls; ++i)
      inside |= distanceToBox(a->transform().position(), {i % 2 ? 5.0f : -5.0f, 1, -25.5f + 3.0f * static_cast<float>(i)},
                              {50, 2, 0.5f}, 0) < 0.25f;
  });
  EXPECT_LT(flatDistance(a->transform().position(), {0, 0, 28}), 1e-3f);
  EXPECT_EQ(a->pathStatus(), NavPathStatus::Complete);
  EXPECT_FALSE(inside);
  EXPECT_TRUE(logLines.empty());
}

}  // namespace

// A scene loaded again bakes from the mesh kept from the last bake: the copy must answer as the
// built mesh does, and a scene whose obstacles moved must not be given the old mesh.
TEST_F(NavMeshTest, ABakeOfTheSameSceneAgainGivesTheSameMeshAndAChangedSceneANewOne) {
  struct Result {
    int polygons = 0, obstacles = 0;
    std::vector<Vec3> corners;
  };
  auto bakeAndPlan = [&](float wallX) {
    engine().reset();
    wall({wallX, 1, 0}, {10, 2, 1});
    NavMeshSurface* s = makeSurface();
    EXPECT_TRUE(s->bake());
    Result r{s->polygonCount(), s->obstacleCount(), {}};
    Vec3 corners[16];
    const NavPathResult p = s->calculatePath({0, 0, -7}, {0, 0, 7}, corners);
    // cornerCount says how many of the 16 slots were filled; the rest must not enter the
    // comparison.
    r.corners.assign(corners, corners + p.cornerCount);
    return r;
  };
  // Empties the kept bakes, so the first result is truly built and only the second can come from
  // the kept mesh.
  NavMeshSurface::forgetBakes();
  const Result built = bakeAndPlan(0);
  const Result again = bakeAndPlan(0);
  EXPECT_EQ(again.polygons, built.polygons);
  EXPECT_EQ(again.obstacles, built.obstacles);
  ASSERT_EQ(again.corners.size(), built.corners.size());
  ASSERT_GE(built.corners.size(), 2u) << "round the wall";
  for (size_t i = 0; i < built.corners.size(); ++i) EXPECT_EQ(flatDistance(again.corners[i], built.corners[i]), 0);

  // The wall moved to the right: the way round it moves too.
  const Result moved = bakeAndPlan(3);
  // The mesh for the wall at x = 0 was still kept when `moved` was made. That wall now spans x
  // from -2 to 8, so a stale mesh would give the old corners; forgetting the bakes and building
  // once more yields the result to compare with.
  NavMeshSurface::forgetBakes();
  const Result movedBuilt = bakeAndPlan(3);
  ASSERT_EQ(moved.corners.size(), movedBuilt.corners.size());
  for (size_t i = 0; i < moved.corners.size(); ++i) EXPECT_EQ(flatDistance(moved.corners[i], movedBuilt.corners[i]), 0);
  EXPECT_GT(flatDistance(moved.corners[0], built.corners[0]), 0.5f);
}
