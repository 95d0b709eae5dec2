// The physics-driven behaviours on a bare character: path following by distance and
// joystick roaming.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/path/bezier_path.h"
#include "engine/physics/physics.h"
#include "game/character/free_movement_behaviour.h"
#include "game/character/game_dev_behaviour.h"
#include "game/character/path_movement_behaviour.h"
#include "support/engine_test.h"

namespace {

using VANTORIX::CharacterController3::FreeMovementBehaviour;
using VANTORIX::CharacterController3::PathMovementBehaviour;

constexpr double kFrame = 1.0 / 60.0;

// Derived fixtures set the behaviour's fields first, then call makeWalker, which initialises it on
// a new body, then run one frame for its preparation. Keep that order when adding a behaviour.
class MovementBehaviourTest : public EngineTest {
 protected:

  // A character with a body and a model carrying the animation controller, bound to `b`.
  void makeWalker(const std::shared_ptr<VANTORIX::CharacterController3::CharacterBehaviour>& b, bool gravity) {
    auto* go = eng::GameObject::create("Walker");
    body = go->addComponent<eng::Rigidbody>();
    body->useGravity = gravity;
    // The opposite of gravity: the path walker is kinematic and gets placed, while the roaming one
    // is a dynamic body that falls and is driven by its velocity.
    body->isKinematic = !gravity;
    // The animator sits on a child and exists before Init runs, so the behaviour can look it up
    // below the walker.
    auto* model = eng::GameObject::create("Model", &go->transform());
    animator = model->addComponent<eng::Animator>();
    walker = go->addComponent<GameDevUtils::GameDevBehaviour>();
    // A failure leaves this helper only, but since it is called from SetUp, GoogleTest then skips
    // the test body.
    ASSERT_TRUE(b->Init(*walker));
  }
  static void frames(int n) { eng::engine().runFrames(n, kFrame); }
  static void seconds(double t) { eng::engine().runSeconds(t, kFrame); }
  // Physics steps taken so far.
  static int steps() { return static_cast<int>(std::lround(eng::Time::time() / eng::Time::fixedDeltaTime())); }

  eng::Ref<GameDevUtils::GameDevBehaviour> walker;
  eng::Ref<eng::Rigidbody> body;
  eng::Ref<eng::Animator> animator;
};

// --- path movement ---------------------------------------------------------------------------

class PathMovementTest : public MovementBehaviourTest {
 protected:
  void SetUp() override {
    MovementBehaviourTest::SetUp();
    auto* pathGo = eng::GameObject::create("Path");
    path = pathGo->addComponent<eng::BezierPath>();
    // Anchors 5 units apart on a line along z, 10 units in all.
    path->setAnchors({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
    move->pathCreator = path;
    move->moveSpeed = 2;
    // The sideways limits are from - min and from + max, here 0 - 1 = -1 and 0 + 0.5 = 0.5. With
    // unequal sides a mix-up of the two shows.
    move->xRange.from = 0;
    move->xRange.min = 1;
    move->xRange.max = 0.5f;
    makeWalker(move, false);
    frames(1);  // preparation
  }
  eng::Ref<eng::BezierPath> path;
  std::shared_ptr<PathMovementBehaviour> move = std::make_shared<PathMovementBehaviour>();
};

// Distance grows per physics step by moveSpeed / 100, so 2 gives 0.02 a step, and about 50 steps
// in a second cover about 1 unit.
TEST_F(PathMovementTest, EachPhysicsStepGainsMoveSpeedHundredthsAndTheBodyFollows) {
  ASSERT_TRUE(move->runtimePathCreator);
  EXPECT_EQ(move->coveredDistance, 0.0f);
  move->CanControl(true);
  // Steps are counted, not assumed, because frames and physics steps run at different rates and a
  // second may hold one step more or less.
  const int before = steps();
  seconds(1);
  const int taken = steps() - before;
  ASSERT_GT(taken, 40);
  EXPECT_NEAR(move->coveredDistance, 0.02f * static_cast<float>(taken), 1e-3f);
  // The physics move lands in the step after the one that asked for it.
  EXPECT_NEAR(walker->transform().position().z, move->coveredDistance - 0.02f, 0.025f);
  EXPECT_FLOAT_EQ(animator->getFloat("Value"), 1.0f);
  EXPECT_FLOAT_EQ(animator->speed, 1.0f);
}

TEST_F(PathMovementTest, ThePathEndHoldsTheCharacterWhileItStillControls) {
  move->CanControl(true);
  // At 0.02 a step 600 steps would cover 12 units, so the position is held at the end, 10.
  seconds(12);  // 600 steps: far past the 10-unit path
  EXPECT_NEAR(walker->transform().position().z, 10.0f, 1e-3f);
  // Reaching the end does not end the walk animation; giving up control does, as the next lines
  // show.
  EXPECT_FLOAT_EQ(animator->getFloat("Value"), 1.0f);
  move->CanControl(false);
  seconds(0.1);
  EXPECT_FLOAT_EQ(animator->getFloat("Value"), 0.0f);
  EXPECT_EQ(move->currentVelocity, eng::Vec3{});
}

TEST_F(PathMovementTest, TheSidewaysOffsetIsClampedToTheRangeAndKeptOnRelease) {
  move->CanControl(true);
  auto& finger = eng::Input::scripted();
  // One frame for the press, three for the drag and ten idle make 14; the 0.3 s that follow are 18
  // frames, enough to play the whole script.
  finger.press({540, 500}).dragTo({1080, 500}, 3).idle(10);
  seconds(0.3);
  EXPECT_FLOAT_EQ(move->xOffset, 0.5f);  // from + max
  EXPECT_NEAR(walker->transform().position().x, 0.5f, 1e-3f);
  finger.release();
  seconds(0.3);
  EXPECT_FLOAT_EQ(move->xOffset, 0.5f);
  // The offset starts from the kept 0.5, so this drag has to move it by 1.5 to reach the left
  // limit.
  finger.press({1080, 500}).dragTo({0, 500}, 3).idle(10);
  seconds(0.3);
  EXPECT_FLOAT_EQ(move->xOffset, -1.0f);  // from - min
}

TEST_F(PathMovementTest, TheRotationIsThePathsFollowedByTheOffset) {
  move->pathRotationOffset = {0, 30, 0};
  move->CanControl(true);
  seconds(0.2);
  // The offset stands on the right of the product, so it turns about the axes of the path's own
  // rotation. The distance is read after the run, and half a degree of slack is allowed.
  const eng::Quat expected = path->rotationAtDistance(move->coveredDistance, eng::EndMode::Stop) *
                             eng::Quat::euler(0, 30, 0);
  EXPECT_NEAR(eng::Quat::angle(walker->transform().rotation(), expected), 0.0f, 0.5f);
}

TEST_F(PathMovementTest, ThePathIsCopiedAtPreparation) {
  // Preparation has already run in SetUp, so turning the original towards x must not reach the
  // walker: after a second it is about 1 unit along z with x still 0.
  path->setAnchors({{0, 0, 0}, {10, 0, 0}});  // the original changes afterwards
  move->CanControl(true);
  seconds(1);
  EXPECT_NEAR(walker->transform().position().x, 0.0f, 1e-3f);
  EXPECT_GT(walker->transform().position().z, 0.5f);
}

// --- free movement ---------------------------------------------------------------------------

class FreeMovementTest : public MovementBehaviourTest {
 protected:
  void SetUp() override {
    MovementBehaviourTest::SetUp();
    roam->forwardSpeed = 4;
    roam->rotationSpeed = 10;
    // Not 1, so a test can tell the factor from an untouched animator speed.
    roam->animatorSpeedFactor = 1.5f;
    makeWalker(roam, /*gravity=*/true);
    frames(1);
  }
  std::shared_ptr<FreeMovementBehaviour> roam = std::make_shared<FreeMovementBehaviour>();
};

TEST_F(FreeMovementTest, PreparationMakesAFloatingResettingStickOf120Pixels) {
  ASSERT_TRUE(roam->joyStickInput);
  EXPECT_FLOAT_EQ(roam->joyStickInput->Radius(), 120);
  EXPECT_FALSE(roam->joyStickInput->isStatic);
  EXPECT_TRUE(roam->joyStickInput->isResetDirection);
  // Preparation alone gives no control; a test has to switch it on before the stick moves
  // anything.
  EXPECT_FALSE(roam->CanControl());
}

TEST_F(FreeMovementTest, WithTheStickReleasedTheFallGoesOnAndTheWalkStops) {
  roam->CanControl(true);
  seconds(0.5);
  // The vertical speed is left to the physics. A behaviour that wrote the whole velocity vector
  // would hold y at zero and stop the fall.
  EXPECT_LT(body->velocity.y, -3.0f);
  EXPECT_EQ(body->velocity.x, 0.0f);
  EXPECT_EQ(body->velocity.z, 0.0f);
  EXPECT_FLOAT_EQ(animator->getFloat("Value"), 0.0f);
  // The factor is applied even while the insect stands; the parameter "Value" tells walking from
  // standing.
  EXPECT_FLOAT_EQ(animator->speed, 1.5f);
}

TEST_F(FreeMovementTest, APushedStickTurnsTowardsItsHeadingAndDrivesForward) {
  roam->CanControl(true);
  auto& finger = eng::Input::scripted();
  // The drag of 200 pixels is longer than the 120-pixel radius, so the stick is pushed fully.
  finger.press({500, 500}).dragTo({700, 500}, 2);  // stick right: heading 90 degrees
  seconds(1.5);
  // This is the heading asked for and is exact; the transform turns towards it over time, hence
  // the 2 degrees of slack on the next check.
  EXPECT_NEAR(roam->currentRotation, 90.0f, 1e-3f);
  EXPECT_NEAR(walker->transform().eulerAngles().y, 90.0f, 2.0f);
  const eng::Vec3 v = body->velocity;
  // The speed is measured in the ground plane because the body is falling meanwhile. With a length
  // of 4, an x above 3.9 keeps the direction within about 13 degrees of the heading.
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 4.0f, 1e-3f);
  EXPECT_GT(v.x, 3.9f);
  EXPECT_FLOAT_EQ(animator->getFloat("Value"), 1.0f);
}

TEST_F(FreeMovementTest, WithoutControlItCommandsNothing) {
  // The same push as in the driving test, but control is never given, so the stick alone must
  // neither turn nor move the body.
  auto& finger = eng::Input::scripted();
  finger.press({500, 500}).dragTo({700, 500}, 2);
  seconds(0.5);
  EXPECT_EQ(roam->currentVelocity, eng::Vec3{});
  EXPECT_FLOAT_EQ(walker->transform().eulerAngles().y, 0.0f);
}

}  // namespace
