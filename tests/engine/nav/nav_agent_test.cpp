/*
 * Checks how an agent walks to a destination when the tests build no navigation mesh: straight
 * across the ground, keeping its own height. Each test places a walker, sets its speed and related
 * settings, asks for a destination and steps the engine at 60 frames a second. A new destination
 * stays pending until the next step, so progress is read after stepping.
 */
#include <gtest/gtest.h>

#include "engine/core/engine_fixture.h"
#include "engine/nav/nav_agent.h"

using namespace eng;

namespace {

constexpr double kDt = 1.0 / 60.0;

class NavAgentTest : public EngineTest {
 protected:
  NavAgent* makeAgent(Vec3 at) {
    auto* go = GameObject::create("walker");
    go->transform().setPosition(at);
    return go->addComponent<NavAgent>();
  }
};

TEST_F(NavAgentTest, ReachesTheDestinationWithinStoppingDistanceAcrossTheGround) {
  struct Case {
    float stopping, acceleration;
  };
  for (Case c : {Case{0.0f, 0.0f}, Case{0.5f, 8.0f}, Case{2.0f, 3.0f}}) {
    SCOPED_TRACE(testing::Message() << "stopping " << c.stopping << " acceleration " << c.acceleration);
    engine().reset();
    auto* a = makeAgent({0, 1, 0});
    a->speed = 4;
    a->stoppingDistance = c.stopping;
    a->acceleration = c.acceleration;
    // The ground offset is (9, 12), of length sqrt(81 + 144) = 15, which also gives the facing
    // (0.6, 0.8) checked at the end.
    ASSERT_TRUE(a->setDestination({9, 0, 12}));  // 15 away across the ground, at another height
    EXPECT_TRUE(a->pathPending());
    engine().step(kDt);
    EXPECT_FALSE(a->pathPending());
    float last = a->remainingDistance();
    EXPECT_LT(last, 15.0f);
    for (int i = 0; i < 600 && a->remainingDistance() > c.stopping; ++i) {
      engine().step(kDt);
      EXPECT_LT(a->remainingDistance(), last);
      last = a->remainingDistance();
    }
    EXPECT_LE(a->remainingDistance(), c.stopping + 1e-3f);
    // One frame at speed 4 covers 4 / 60 = 0.067, so with a stopping distance of 0.5 the agent
    // must rest between about 0.43 and 0.5.
    EXPECT_GT(a->remainingDistance(), c.stopping - 4.0f * static_cast<float>(kDt) - 1e-3f);  // no overshoot
    Vec3 at = a->transform().position();
    EXPECT_FLOAT_EQ(at.y, 1.0f);
    engine().runSeconds(1.0, kDt);
    EXPECT_EQ(a->transform().position(), at);
    EXPECT_EQ(a->velocity(), Vec3{});
    // It turned to face where it went.
    Vec3 f = a->transform().forward();
    EXPECT_NEAR(f.x, 0.6f, 0.02f);
    EXPECT_NEAR(f.z, 0.8f, 0.02f);
  }
}

TEST_F(NavAgentTest, AccelerationBuildsTheSpeedUp) {
  auto* a = makeAgent({0, 0, 0});
  a->speed = 4;
  a->acceleration = 2;
  a->setDestination({0, 0, 100});
  engine().runSeconds(1.0, kDt);
  EXPECT_NEAR(a->velocity().magnitude(), 2.0f, 0.05f);
  // Three seconds of gaining 2 per second would give 6; `speed` caps it at 4.
  engine().runSeconds(2.0, kDt);
  EXPECT_NEAR(a->velocity().magnitude(), 4.0f, 1e-3f);
}

TEST_F(NavAgentTest, StoppedOrDisabledAgentHoldsStill) {
  auto* a = makeAgent({0, 0, 0});
  a->speed = 5;
  // Zero acceleration means full speed at once, so one second covers the whole 5 units.
  a->acceleration = 0;
  a->setDestination({0, 0, 20});
  engine().runSeconds(1.0, kDt);
  float z = a->transform().position().z;
  EXPECT_NEAR(z, 5.0f, 1e-3f);

  a->isStopped = true;
  engine().runSeconds(1.0, kDt);
  EXPECT_FLOAT_EQ(a->transform().position().z, z);
  EXPECT_NEAR(a->remainingDistance(), 15.0f, 1e-3f);  // the destination is kept
  a->isStopped = false;
  engine().runSeconds(1.0, kDt);
  EXPECT_NEAR(a->transform().position().z, 10.0f, 1e-3f);

  a->setEnabled(false);
  EXPECT_FALSE(a->hasPath());
  // A disabled agent loses its path and refuses a new destination, unlike a stopped one, which
  // keeps where it was going.
  EXPECT_FALSE(a->setDestination({0, 0, 30}));
  engine().runSeconds(1.0, kDt);
  EXPECT_NEAR(a->transform().position().z, 10.0f, 1e-3f);
}

TEST_F(NavAgentTest, WarpMovesAtOnceAndDropsThePath) {
  auto* a = makeAgent({0, 0, 0});
  a->setDestination({0, 0, 20});
  engine().step(kDt);
  a->warp({5, 0, 5});
  EXPECT_EQ(a->transform().position(), (Vec3{5, 0, 5}));
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->remainingDistance(), 0.0f);
  engine().runSeconds(0.5, kDt);
  EXPECT_EQ(a->transform().position(), (Vec3{5, 0, 5}));
}

TEST_F(NavAgentTest, RetargetingEveryFrameKeepsItWalking) {
  auto* a = makeAgent({0, 0, 0});
  a->speed = 3;
  a->acceleration = 0;
  for (int i = 0; i < 60; ++i) {
    a->setDestination({0, 0, 50});
    engine().step(kDt);
  }
  // Sixty frames of 3 / 60 = 0.05 make 3, so losing even one frame to re-planning would miss the
  // tolerance.
  EXPECT_NEAR(a->transform().position().z, 3.0f, 1e-3f);
}

}  // namespace
