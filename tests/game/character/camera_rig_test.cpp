// The camera rig and the state machine under it: exit delays in real time, override states,
// each camera state's rule and the switches.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/time.h"
#include "game/character/camera_controller.h"
#include "game/character/camera_states.h"
#include "game/character/camera_switch.h"
#include "tests/support/engine_test.h"

namespace {

namespace cc = GameDevUtils::CameraController;
using eng::Vec3;

// A state that stands still and counts how it is used.
class CountingState final : public cc::CameraState {
 public:
  int entered = 0, exited = 0, updates = 0;
  void Enter() override { ++entered; }
  // The override would otherwise replace the base class's own exit work, so the count is taken
  // first and the call is passed on.
  void Exit() override {
    ++exited;
    CameraState::Exit();
  }
  void UpdateCamera(eng::Transform&, eng::Transform*, const eng::Transform&, float) override { ++updates; }
};

// The name is the link between states: a transition names its target by this string, so
// `counting("End")` is what a transition to "End" leads to. The shared pointer lets a test read
// the counters after the rig has taken its copy.
std::shared_ptr<CountingState> counting(const char* name) {
  auto s = std::make_shared<CountingState>();
  s->m_StateName = name;
  return s;
}

// Compares axis by axis with an absolute tolerance, so a failure shows which axis is off and
// `what` says at which step.
void expectNear(Vec3 a, Vec3 b, const char* what, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraRigTest : public EngineTest {
 protected:
  // A rig on "Rig" with its body, pivot and a target; the states are given before creation.
  cc::CameraController* makeRig(std::vector<cc::CameraStatePtr> states) {
    rigObject = eng::GameObject::create("Rig");
    // Inactive while it is being filled in, so that the component's start-up sees finished
    // references and states. The rig enters its first state and drops transitions to unknown
    // states during `setActive(true)`, and the tests check both straight after this method
    // returns.
    rigObject->setActive(false);
    body = eng::GameObject::create("Body");
    // A child of the body, so its local position is its offset from the camera.
    pivot = eng::GameObject::create("Pivot", &body->transform());
    target = eng::GameObject::create("Target");
    auto* rig = rigObject->addComponent<cc::CameraController>();
    rig->details.camera = &body->transform();
    rig->details.pivot = &pivot->transform();
    rig->details.target = &target->transform();
    rig->updateType = cc::CameraController::UpdateType::EveryFrame;
    rig->cameraStates = std::move(states);
    rigObject->setActive(true);
    return rig;
  }
  eng::GameObject* rigObject = nullptr;
  eng::GameObject* body = nullptr;
  eng::GameObject* pivot = nullptr;
  eng::GameObject* target = nullptr;
};

TEST_F(CameraRigTest, TheExitDelayRunsInRealTimeWhileTheGameIsPausedAndLeavingClearsTheConditions) {
  auto run = counting("Run");
  auto end = counting("End");
  // Must be set before `makeRig`, because transitions are checked against the rig's states when it
  // starts.
  run->transitions = {std::make_shared<cc::CameraTransition>("End", 0.5f)};
  cc::CameraController* rig = makeRig({run, end});
  EXPECT_EQ(rig->currentStateName, "Run");
  EXPECT_EQ(run->entered, 1);
  // With game time stopped, only a delay that counts real time can ever run out.
  eng::Time::setTimeScale(0);
  run->SetTransitionCondition("End", true);
  frames(1, 0.1);  // the transition starts; this update still moves the camera
  EXPECT_TRUE(rig->isTransiting());
  // The sum covers both states, so an update by either one during the delay would show.
  const int before = run->updates + end->updates;
  frames(3, 0.1);  // 0.3 s of real time: frozen, nothing executes
  EXPECT_EQ(run->updates + end->updates, before) << "the camera holds still while transiting";
  EXPECT_EQ(rig->currentState, run);
  // Together with the three frames before, 0.6 s have passed since the transition began, which is
  // more than its 0.5 s.
  frames(3, 0.1);  // past 0.5 s of real time, though no game time passed
  EXPECT_FALSE(rig->isTransiting());
  EXPECT_EQ(rig->currentState, end);
  EXPECT_EQ(rig->previousState, run);
  EXPECT_EQ(run->exited, 1);
  EXPECT_FALSE(run->transitions[0]->condition()) << "leaving a state resets its conditions";
  frames(1, 0.1);
  // Not an exact count, as the frame that made the switch may have updated the new state as well.
  EXPECT_GT(end->updates, 0) << "the new state moves the camera";
}

TEST_F(CameraRigTest, ATransitionToTheCurrentStateReEntersItAndAnUnknownTargetIsRefused) {
  auto run = counting("Run");
  run->transitions = {std::make_shared<cc::CameraTransition>("Run", 0.2f),
                      std::make_shared<cc::CameraTransition>("Nowhere", 0)};
  cc::CameraController* rig = makeRig({run});
  ASSERT_EQ(run->transitions.size(), 1u) << "the transition to a state no one carries is dropped";
  EXPECT_FALSE(logLines.empty());
  run->SetTransitionCondition("Run", true);
  // Four frames of 0.1 s leave room for the frame that starts the transition and the 0.2 s it
  // waits.
  frames(4, 0.1);
  EXPECT_FALSE(rig->isTransiting());
  EXPECT_EQ(rig->currentState, run);
  EXPECT_EQ(rig->previousState, run);
  EXPECT_EQ(run->exited, 1);
  // Once when the rig started and once on coming back in; the single exit lies between them.
  EXPECT_EQ(run->entered, 2);
  EXPECT_FALSE(run->transitions[0]->condition());
  // Long enough for another start and another 0.2 s wait, so a condition still set would have
  // raised the count to 3.
  frames(3, 0.1);
  EXPECT_EQ(run->entered, 2) << "the cleared condition does not fire again";
}

TEST_F(CameraRigTest, OverridesStackAndUnwindInOrderAndTheDefaultTargetComesBack) {
  auto run = counting("Run");
  cc::CameraController* rig = makeRig({run});
  auto first = counting("First");
  auto second = counting("Second");
  eng::GameObject* a = eng::GameObject::create("SwitchA");
  // Kept off until it is configured, since turning an `autoActive` switch on is what pushes its
  // state onto the rig, and turning it off takes the state away again.
  a->setActive(false);
  auto* sa = a->addComponent<cc::CameraSwitch>();
  sa->autoActive = true;
  sa->cameraState = first;
  eng::GameObject* elsewhere = eng::GameObject::create("Elsewhere");
  sa->target = &elsewhere->transform();
  eng::GameObject* b = eng::GameObject::create("SwitchB");
  b->setActive(false);
  // This switch is given a state but no target, unlike the first.
  auto* sb = b->addComponent<cc::CameraSwitch>();
  sb->autoActive = true;
  sb->cameraState = second;

  a->setActive(true);
  EXPECT_EQ(rig->stateInForceName(), "First");
  EXPECT_EQ(rig->details.target.get(), &elsewhere->transform());
  b->setActive(true);
  EXPECT_EQ(rig->stateInForceName(), "Second");
  frames(2, 0.1);
  EXPECT_EQ(second->updates, 2);
  EXPECT_EQ(run->updates, 0) << "the override runs instead of the current state";
  b->setActive(false);
  EXPECT_EQ(rig->stateInForceName(), "First");
  EXPECT_EQ(second->exited, 1);
  EXPECT_EQ(first->entered, 2) << "the override below returns to the top";
  a->setActive(false);
  EXPECT_EQ(rig->stateInForceName(), "Run");
  EXPECT_EQ(rig->details.target.get(), &target->transform());
  EXPECT_TRUE(rig->anyStates.empty());
  // The switch is already off and the stack empty, so neither this nor the direct call below may
  // disturb the current state.
  a->setActive(false);
  rig->ExitAnyStates();  // nothing left to leave
  EXPECT_EQ(rig->stateInForceName(), "Run");
  frames(1, 0.1);
  EXPECT_EQ(run->updates, 1);

  eng::destroy(rigObject);
  frames(1, 0.1);
  EXPECT_FALSE(cc::CameraController::anyCamera.get()) << "a rig that goes takes its callbacks";
  // The switch still holds its state, but with no rig to push it to, `entered` stays at 2.
  a->setActive(true);  // without a rig: nothing happens
  EXPECT_EQ(first->entered, 2);
}

TEST_F(CameraRigTest, EachCameraStateMovesByItsOwnRule) {
  // No rig is made here: each state gets the transforms and the time step directly, so the results
  // depend on nothing but its own rule.
  eng::GameObject* cam = eng::GameObject::create("Cam");
  eng::GameObject* pivot = eng::GameObject::create("Pivot", &cam->transform());
  eng::GameObject* tgt = eng::GameObject::create("Tgt");
  cam->transform().setPosition({0, 5, 0});
  tgt->transform().setPosition({4, 1, 10});
  tgt->transform().setEulerAngles({0, 90, 0});

  // Follow on the ground plane: the height stays, x and z close in by k = 5 * 0.1 = 0.5.
  cc::FollowAxis axis;
  axis.axis = GameDevUtils::AxisMask::X | GameDevUtils::AxisMask::Z;
  axis.posOffset = {0, 2, -4};
  axis.lookOffset = {30, 0, 0};
  axis.UpdateCamera(cam->transform(), &pivot->transform(), tgt->transform(), 0.1f);
  // From (0, 5, 0) towards (4, 1, 10): x goes to 2 and z to 5, while y is not in the mask and
  // ignores the target's height of 1.
  expectNear(cam->transform().position(), {2, 5, 5}, "half way on x and z, height kept");
  expectNear(pivot->transform().localPosition(), {0, 1, -2}, "pivot half way to its offset");
  // A long step snaps onto the goal and the fixed angle.
  axis.UpdateCamera(cam->transform(), &pivot->transform(), tgt->transform(), 0.5f);
  // Here k would be 5 * 0.5 = 2.5; it has to stop at 1, or the camera would shoot past the target.
  expectNear(cam->transform().position(), {4, 5, 10}, "snapped");
  expectNear(pivot->transform().localPosition(), {0, 2, -4}, "pivot snapped");
  // The target is turned by 90 degrees about y, yet the camera ends at `lookOffset` alone: this
  // state does not take over the target's heading.
  EXPECT_LT(eng::Quat::angle(cam->transform().rotation(), eng::Quat::euler({30, 0, 0})), 0.01f);

  // Short distance: one unit short of the target, turned with it and then by lookOffset.
  cam->transform().setPosition({4, 1, 0});
  // Clears the tilt left by the state before.
  cam->transform().setRotation(eng::Quat::identity());
  cc::SimpleFollow follow;
  follow.lookOffset = {10, 0, 0};
  follow.UpdateCamera(cam->transform(), nullptr, tgt->transform(), 1.0f);
  // The target is 10 units away along z, so stopping one unit short gives z = 9.
  expectNear(cam->transform().position(), {4, 1, 9}, "one unit short along the line to the target");
  expectNear(follow.dir, {0, 0, 1}, "unit direction to the target");
  // On the target: no direction, so it sits on it.
  cam->transform().setPosition(tgt->transform().position());
  follow.UpdateCamera(cam->transform(), nullptr, tgt->transform(), 1.0f);
  // Normalizing a zero vector by dividing by its length would give NaN; the direction has to come
  // out as zero instead.
  expectNear(follow.dir, {0, 0, 0}, "coincident");
  expectNear(cam->transform().position(), tgt->transform().position(), "stays on the target");

  // Look only: the place holds, the rotation turns part of the way.
  cam->transform().setPosition({1, 2, 3});
  cam->transform().setRotation(eng::Quat::identity());
  cc::LookAtCamera look;
  look.lookOffset = {0, 90, 0};
  look.UpdateCamera(cam->transform(), nullptr, tgt->transform(), 0.1f);
  expectNear(cam->transform().position(), {1, 2, 3}, "look does not move");
  // The goal is 90 degrees from identity, so half the turn reads 45. If the target's own 90
  // degrees were added to the offset, half would read 90.
  EXPECT_NEAR(eng::Quat::angle(cam->transform().rotation(), eng::Quat::identity()), 45, 0.5f) << "half way";
}

}  // namespace
