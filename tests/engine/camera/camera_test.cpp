/*
 * Checks how a camera maps world points to the view and how a brain on the main camera picks,
 * blends and sways virtual cameras. The brain takes the active virtual camera by priority, then by
 * how recently it was enabled, and writes the blended pose to its own transform during an engine
 * step. Asking which camera is active needs no step, but reading the resulting position does. The
 * fixed screen size set before each test decides the aspect that the expected numbers rest on.
 */
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "engine/input/input.h"

using namespace eng;

namespace {

class Cameras : public ::testing::Test {
 protected:
  void SetUp() override {
    engine().reset();
    Input::setScreenSize(1000, 2000);  // aspect 0.5
  }
  void TearDown() override { engine().reset(); }

  // The tag is what makes a camera a candidate for Camera::main(), so main = false gives one that
  // is never picked.
  static Camera* makeCamera(const char* name, bool main, Vec3 pos = {}, Vec3 euler = {}) {
    auto* go = GameObject::create(name);
    if (main) go->setTag("MainCamera");
    go->transform().setPosition(pos);
    go->transform().setEulerAngles(euler);
    return go->addComponent<Camera>();
  }
  static void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
  }
};

TEST_F(Cameras, WorldPointsProjectToViewportFromTheBottomLeft) {
  Camera* cam = makeCamera("cam", true);
  // The field of view is vertical: at depth 10 the view reaches 10 up and down, and with an aspect
  // of 0.5 only 5 to each side. That makes (-5, -10, 10) the lower left corner.
  cam->fieldOfView = 90;  // half height = depth
  struct Case {
    const char* what;
    Vec3 world;
    Vec3 want;
  };
  const Case cases[] = {
      {"centre", {0, 0, 10}, {0.5f, 0.5f, 10}},
      {"lower left corner", {-5, -10, 10}, {0, 0, 10}},
      {"upper right corner", {5, 10, 10}, {1, 1, 10}},
      {"right edge, nearer", {1, 0, 2}, {1, 0.5f, 2}},
  };
  for (const Case& c : cases) expectNear(cam->worldToViewportPoint(c.world), c.want, c.what);
  // Screen points are viewport points times 1000 by 2000, so the centre is (500, 1000). The third
  // value stays the depth in world units.
  expectNear(cam->worldToScreenPoint({-5, -10, 10}), {0, 0, 10}, "screen lower left");
  expectNear(cam->worldToScreenPoint({0, 0, 10}), {500, 1000, 10}, "screen centre");
}

TEST_F(Cameras, ProjectionFollowsTheCameraPoseAndRoundTrips) {
  // Facing -z from (0, 5, 0): its right is world -x.
  Camera* cam = makeCamera("cam", true, {0, 5, 0}, {0, 180, 0});
  expectNear(cam->worldToViewportPoint({0, 5, -4}), {0.5f, 0.5f, 4}, "ahead");
  EXPECT_GT(cam->worldToViewportPoint({-1, 5, -4}).x, 0.5f);
  EXPECT_LT(cam->worldToViewportPoint({0, 5, 4}).z, 0);  // behind: negative depth
  Vec3 v{0.2f, 0.9f, 7};
  // The third value of a viewport point is its depth, so the way back to the world is exact and 7
  // returns as 7.
  expectNear(cam->worldToViewportPoint(cam->viewportToWorldPoint(v)), v, "round trip");
  CameraRay ray = cam->viewportPointToRay({0.5f, 0.5f, 0});
  expectNear(ray.direction, {0, 0, -1}, "centre ray");
  // Size 4 is half the height, so half the width is 2. Seen from (0, 5, 0), x = 2 lies 2 to the
  // left, giving 0, and y = 9 lies 4 above, giving 1. Distance no longer changes the place, only
  // the depth of 30.
  cam->orthographic = true;
  cam->orthographicSize = 4;
  expectNear(cam->worldToViewportPoint({2, 9, -30}), {0, 1, 30}, "orthographic corner");
}

TEST_F(Cameras, MainIsTheEnabledCameraTaggedMainCamera) {
  makeCamera("other", false);
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = makeCamera("a", true);
  Camera* b = makeCamera("b", true);
  // With two candidates the one created first is chosen.
  EXPECT_EQ(Camera::main(), a);
  a->setEnabled(false);
  EXPECT_EQ(Camera::main(), b);
  b->gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  b->gameObject().setActive(true);
  // Destruction takes effect during the next step. With a still disabled, no main camera is left
  // until it is enabled again.
  destroy(&b->gameObject());
  engine().step(0.1);
  EXPECT_EQ(Camera::main(), nullptr);
  a->setEnabled(true);
  EXPECT_EQ(Camera::main(), a);
}

TEST_F(Cameras, TheHighestPriorityVirtualCameraIsActiveAndTheLatestEnabledWinsTies) {
  auto* brain = makeCamera("main", true)->gameObject().addComponent<CameraBrain>();
  auto vcam = [](const char* n, int prio) {
    auto* v = GameObject::create(n)->addComponent<VirtualCamera>();
    v->priority = prio;
    return v;
  };
  EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
  VirtualCamera* a = vcam("a", 10);
  VirtualCamera* b = vcam("b", 20);
  VirtualCamera* c = vcam("c", 10);
  EXPECT_EQ(brain->activeVirtualCamera(), b);
  b->setEnabled(false);
  EXPECT_EQ(brain->activeVirtualCamera(), c);  // tie: c was enabled after a
  // Switching the object off and on counts as enabling it anew, which moves a ahead of c in the
  // tie.
  a->gameObject().setActive(false);
  a->gameObject().setActive(true);
  EXPECT_EQ(brain->activeVirtualCamera(), a);  // re-enabled last
  // A priority change counts at once, without an engine step.
  c->priority = 11;
  EXPECT_EQ(brain->activeVirtualCamera(), c);
  destroy(&c->gameObject());
  engine().step(0.1);
  EXPECT_EQ(brain->activeVirtualCamera(), a);
}

TEST_F(Cameras, BrainCutsToTheFirstVirtualCameraAndBlendsToTheNext) {
  Camera* cam = makeCamera("main", true);
  auto* brain = cam->gameObject().addComponent<CameraBrain>();
  brain->defaultBlendTime = 1;
  auto* target = GameObject::create("target");
  target->transform().setPosition({0, 0, 20});
  auto* a = GameObject::create("a")->addComponent<VirtualCamera>();
  // The camera sits at the target plus the offset: (0, 0, 20) + (0, 2, -10) = (0, 2, 10). With no
  // earlier virtual camera to blend from, it is there after a single step.
  a->follow = &target->transform();
  a->followOffset = {0, 2, -10};
  engine().step(0.1);
  expectNear(cam->transform().position(), {0, 2, 10}, "cut to first");
  target->transform().setPosition({0, 0, 30});
  engine().step(0.1);
  expectNear(cam->transform().position(), {0, 2, 20}, "follows");

  auto* b = GameObject::create("b")->addComponent<VirtualCamera>();
  // b follows nothing, so its own transform is the goal, and its higher priority starts the blend
  // from a.
  b->priority = 20;
  b->transform().setPosition({10, 2, 20});
  // Five steps are 0.5 of the 1 second blend, so x is half way from 0 to 10.
  engine().runFrames(5, 0.1);  // half way: ease in-out gives exactly half
  EXPECT_TRUE(brain->isBlending());
  expectNear(cam->transform().position(), {5, 2, 20}, "half way");
  engine().runFrames(5, 0.1);
  EXPECT_FALSE(brain->isBlending());
  expectNear(cam->transform().position(), {10, 2, 20}, "arrived");
  // The setting is read back through the brain, showing that activeVirtualCamera() hands out b
  // itself and not a copy.
  b->noise.amplitudeGain = 1.5f;
  EXPECT_EQ(brain->activeVirtualCamera()->noise.amplitudeGain, 1.5f);
}

TEST_F(Cameras, ACustomBlendPicksThePairsTimeAndTheNoiseSwaysTheBrainsOutput) {
  Camera* cam = makeCamera("main", true);
  auto* brain = cam->gameObject().addComponent<CameraBrain>();
  brain->defaultBlendTime = 1;
  // Each entry is from, to and seconds, and "*" matches any name. A time of 0 means a cut.
  brain->customBlends = {{"run", "podium", 0}, {"*", "wide", 0.5f}};
  auto vcam = [](const char* n, int prio, Vec3 at) {
    auto* v = GameObject::create(n)->addComponent<VirtualCamera>();
    v->priority = prio;
    v->transform().setPosition(at);
    return v;
  };
  VirtualCamera* run = vcam("run", 10, {0, 0, 0});
  engine().step(0.1);
  EXPECT_FLOAT_EQ(brain->blendTime(run, *run), 1) << "no custom blend matches: the default";
  VirtualCamera* podium = vcam("podium", 20, {10, 0, 0});
  engine().step(0.1);
  EXPECT_FALSE(brain->isBlending()) << "run to podium cuts";
  expectNear(cam->transform().position(), {10, 0, 0}, "cut");
  VirtualCamera* wide = vcam("wide", 30, {20, 0, 0});
  // After 0.3 seconds the blend of 0.5 is still running; after 0.6 it is over. The default of 1
  // second would still be blending then.
  engine().runFrames(3, 0.1);
  EXPECT_TRUE(brain->isBlending());
  engine().runFrames(3, 0.1);
  EXPECT_FALSE(brain->isBlending()) << "any to wide takes half a second";
  expectNear(cam->transform().position(), {20, 0, 0}, "arrived");
  (void)podium;

  // No gain: the camera takes the virtual camera's rotation exactly; with gain it sways.
  EXPECT_LT(Quat::angle(cam->transform().rotation(), wide->transform().rotation()), 1e-3f);
  wide->noise = {2.0f, 1.0f};
  float most = 0;
  // The sway passes through small angles too, so the largest of 30 steps is kept and not a single
  // reading.
  for (int i = 0; i < 30; ++i) {
    engine().step(0.1);
    most = std::max(most, Quat::angle(cam->transform().rotation(), wide->transform().rotation()));
  }
  EXPECT_GT(most, 0.5f) << "the noise moves the view";
  // The bound works out as 2.0 * 0.6 * 1.5 = 1.8, so the sway must peak between 0.5 and 1.8.
  EXPECT_LT(most, 2.0f * 0.6f * 1.5f) << "by about its amplitude";
  expectNear(cam->transform().position(), {20, 0, 0}, "noise turns, it does not move");
}

}  // namespace
