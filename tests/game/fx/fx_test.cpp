// The small presentation behaviours: timed hiding, spinning, billboards, the two-point line, the
// pose switch, slow motion and the cube that hops away. Frames are 1/8 s unless said otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera/camera.h"
#include "game/flow/game_controller.h"
#include "game/fx/billboards.h"
#include "game/fx/convert_to_single_mesh.h"
#include "game/fx/ik_object.h"
#include "game/fx/line_renderer_controller.h"
#include "game/fx/slowmo_toggler.h"
#include "game/fx/spinning.h"
#include "game/fx/timed_hiding.h"
#include "game/interact/level_event.h"
#include "support/engine_test.h"

namespace game {
namespace {

// An eighth is exact in binary floating point, so adding up frames brings no rounding: eight of
// them make exactly one second.
constexpr double kFrame = 0.125;

class FxTest : public EngineTest {
 protected:
  static void frames(int n) { eng::engine().runFrames(n, kFrame); }
  static float yaw(const eng::Transform& t) { return t.rotation().eulerAngles().y; }
};

// Shown, hidden early and shown again: the wait starts over, for both kinds.
TEST_F(FxTest, TimedHidingStartsItsWaitAfreshEveryTimeTheObjectShows) {
  struct Case {
    const char* name;
    bool routine;
  };
  for (const Case c : {Case{"DisableAfterTime", true}, Case{"Deactivate", false}}) {
    SCOPED_TRACE(c.name);
    // Each case needs its own engine, or the first popup and its clock would carry over into the
    // second.
    eng::engine().reset();
    auto* go = eng::GameObject::create("Popup");
    if (c.routine) {
      go->addComponent<DisableAfterTime>()->waitTime = 1;
    } else {
      go->addComponent<Deactivate>()->Time = 1;
    }
    frames(6);  // 0.75 s
    EXPECT_TRUE(go->activeSelf());
    go->setActive(false);
    go->setActive(true);
    frames(6);  // 0.75 s after showing again: the first wait would have ended
    EXPECT_TRUE(go->activeSelf());
    // Nine frames since the second showing make 1.125 s, just past the one-second wait.
    frames(3);
    EXPECT_FALSE(go->activeSelf());
  }
}

TEST_F(FxTest, RotateThisTurnsAHundredAndFiftyDegreesASecondOfPhysics) {
  auto* go = eng::GameObject::create("Skull");
  go->addComponent<RotateThis>();
  // At 150 degrees a second a step of 0.02 s turns 3 degrees, so the half-degree tolerance would
  // notice one step too few or too many.
  eng::engine().runFrames(50, 0.02);  // 1 s: 150 degrees
  EXPECT_NEAR(yaw(go->transform()), 150, 0.5f);
}

TEST_F(FxTest, ASpinnerTurnsFromARandomAngleAndWithoutSpeedHoldsIt) {
  struct Case {
    float speed;
    float turned;  // degrees after one second
  };
  // Speed counts whole turns a second: 0.25 of 360 degrees is 90 degrees after one second.
  for (const Case c : {Case{0, 0}, Case{0.25f, 90}}) {
    SCOPED_TRACE(c.speed);
    eng::engine().reset();
    auto* go = eng::GameObject::create("Fan");
    auto* s = go->addComponent<Spinner>();
    s->Speed = c.speed;
    // The starting angle is random, so the test measures from it instead of expecting a fixed
    // value.
    const float start = s->m_angle;
    EXPECT_GE(start, 0);
    EXPECT_LE(start, 360);
    frames(8);
    // The angle is not wrapped at 360: a start of 300 with a quarter turn must read 390.
    EXPECT_NEAR(s->m_angle, start + c.turned, 1e-3);
    // A turn of minus the angle about the vertical.
    const eng::Vec3 fwd = go->transform().forward();
    // For an angle of 90 this gives a sine of -1 and a cosine of 0, so forward points along
    // negative x.
    const float rad = -s->m_angle * 3.14159265f / 180;
    EXPECT_NEAR(fwd.x, std::sin(rad), 1e-3);
    EXPECT_NEAR(fwd.z, std::cos(rad), 1e-3);
  }
}

TEST_F(FxTest, ALabelFacesTheMainCamera) {
  auto* cam = eng::GameObject::create("Main Camera");
  cam->setTag(eng::Camera::kMainCameraTag);
  cam->transform().setPosition({10, 0, 0});
  cam->addComponent<eng::Camera>();
  auto* label = eng::GameObject::create("Label");
  label->addComponent<CanvasLookAtCamera>();
  frames(1);
  // The label stands at the origin and the camera at x = 10, so facing it means forward is (1, 0,
  // 0). Moving the camera to z = -5 must turn it to (0, 0, -1) by the next frame.
  EXPECT_NEAR(label->transform().forward().x, 1, 1e-4);
  cam->transform().setPosition({0, 0, -5});
  frames(1);
  EXPECT_NEAR(label->transform().forward().z, -1, 1e-4);
}

TEST_F(FxTest, TheLineFollowsItsTwoNodesOnlyWhileItMayDraw) {
  auto* a = eng::GameObject::create("A");
  auto* b = eng::GameObject::create("B");
  a->transform().setPosition({1, 2, 3});
  b->transform().setPosition({4, 5, 6});
  auto* go = eng::GameObject::create("Leash");
  auto* line = go->addComponent<LineRenderer>();
  auto* c = go->addComponent<LineRendererController>();
  c->startPos = &a->transform();
  c->endPos = &b->transform();
  c->lineRenderer = line;
  frames(1);
  // With canDraw still false the second point keeps its zero position, although both nodes are
  // already set.
  EXPECT_EQ(line->GetPosition(1), (eng::Vec3{0, 0, 0}));
  c->canDraw = true;
  frames(1);
  EXPECT_EQ(line->GetPosition(0), (eng::Vec3{1, 2, 3}));
  EXPECT_EQ(line->GetPosition(1), (eng::Vec3{4, 5, 6}));
  // Moved after drawing began, to show that the nodes are read again as frames pass and not just
  // once.
  b->transform().setPosition({7, 0, 0});
  frames(1);
  EXPECT_EQ(line->GetPosition(1), (eng::Vec3{7, 0, 0}));
}

// The pose carries only a right-hand target. Enabling it must replace that one in the controller
// and keep the left hand and the look target, since an empty field in the pose means "leave as it
// is".
TEST_F(FxTest, APoseSetsOnlyTheTargetsItHas) {
  auto node = [](const char* n) { return &eng::GameObject::create(n)->transform(); };
  eng::Transform *look = node("Look"), *rh = node("RH"), *lh = node("LH"), *newRh = node("NewRH");
  auto* model = eng::GameObject::create("Model");
  auto* ik = model->addComponent<IKControl>();
  ik->ik_Data.LookAtTraget = look;
  ik->ik_Data.RH = rh;
  ik->ik_Data.LH = lh;
  auto* poseGo = eng::GameObject::create("Pose");
  // Inactive while it is being wired, because the pose is applied when the object becomes active;
  // its targets must be in place by then.
  poseGo->setActive(false);
  auto* pose = poseGo->addComponent<IK_Object>();
  pose->iKControl = ik;
  pose->ik_Data.RH = newRh;
  EXPECT_EQ(ik->ik_Data.RH.get(), rh);
  poseGo->setActive(true);
  EXPECT_EQ(ik->ik_Data.RH.get(), newRh);
  EXPECT_EQ(ik->ik_Data.LH.get(), lh);
  EXPECT_EQ(ik->ik_Data.LookAtTraget.get(), look);
  EXPECT_FALSE(ik->ik_Data.RF);
  // The controller turns its spine to the look target.
  auto* spine = node("Spine");
  ik->SpineBone = spine;
  // The spine is at the origin, so a target at z = -3 calls for a forward of (0, 0, -1).
  look->setPosition({0, 0, -3});
  frames(1);
  EXPECT_NEAR(spine->forward().z, -1, 1e-4);
}

// Adds a toggler and records the value of each level event in told, so tests can see what was
// announced as well as the time scale.
class SlowmoTest : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    VANTORIX::InteractSyetem::LevelEvents::onEvent.subscribe(
        [this](const VANTORIX::InteractSyetem::LevelEvent& e) { told.push_back(e.value); });
    toggler = eng::GameObject::create("Slowmo")->addComponent<SlowmoToggler>();
  }
  SlowmoToggler* toggler = nullptr;
  std::vector<int> told;
};

TEST_F(SlowmoTest, ItSlowsTheGameToAQuarterAndBack) {
  toggler->Slowmo(true);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.25f);
  frames(4);
  EXPECT_NEAR(eng::Time::time(), 0.125, 1e-6);  // half a real second is an eighth of game time
  toggler->Slowmo(false);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  // One event for each switch: 1 when slow motion begins, 0 when it ends.
  EXPECT_EQ(told, (std::vector<int>{1, 0}));
}

// However the moment ends, the game does not stay slow.
TEST_F(SlowmoTest, TheTimeScaleComesBackWhenTheLevelEndsOrTheTogglerGoes) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; each gets the
    // toggler as its argument.
    void (*end)(SlowmoToggler&);
  };
  const Case cases[] = {
      {"fail", [](SlowmoToggler&) { GameController::onLevelFail.invoke(); }},
      {"complete", [](SlowmoToggler&) { GameController::onLevelComplete.invoke(); }},
      {"hidden", [](SlowmoToggler& t) { t.gameObject().setActive(false); }},
      {"destroyed", [](SlowmoToggler& t) { eng::destroy(&t.gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Held through a Ref, which tests false once its object is destroyed. The last case relies on
    // that, where a raw pointer would be left dangling.
    eng::Ref<SlowmoToggler> slow(eng::GameObject::create("Slowmo")->addComponent<SlowmoToggler>());
    slow->Slowmo(true);
    ASSERT_FLOAT_EQ(eng::Time::timeScale(), 0.25f);
    c.end(*slow);
    // Gives a destruction requested by the case a frame to take effect before the scale is
    // checked.
    frames(1);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    if (slow) {
      EXPECT_FALSE(slow->slowing());
      // Removes a surviving toggler so that it cannot respond to the level events of the next
      // case.
      eng::destroy(&slow->gameObject());
      frames(1);
    }
  }
}

TEST_F(SlowmoTest, APauseBelongsToWhoeverPausedAndIsLeftAlone) {
  toggler->Slowmo(true);
  // The scale is now 0 and no longer the toggler's own 0.25. On the fail it must give up its slow
  // state without writing 1, which would end someone else's pause.
  eng::Time::setTimeScale(0);  // a prompt pauses the run
  GameController::onLevelFail.invoke();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
  EXPECT_FALSE(toggler->slowing());
}

TEST_F(FxTest, AModelTurnedToACubeCastsNoShadowAndHopsOffAlongTheGround) {
  auto* root = eng::GameObject::create("Enemy");
  root->transform().setPosition({2, 1, 7});
  std::vector<MeshRenderer*> parts;
  // Covers both kinds of renderer: each must end up with the cube mesh and no shadow.
  for (bool skinned : {true, false}) {
    auto* part = eng::GameObject::create(skinned ? "Body" : "Eye", &root->transform());
    part->addComponent<MeshFilter>()->mesh = "Beetle";
    auto* r = part->addComponent<MeshRenderer>();
    r->skinned = skinned;
    parts.push_back(r);
  }
  auto* cube = root->addComponent<ConvertToSingleMesh>();
  cube->SetData();
  for (MeshRenderer* r : parts) {
    EXPECT_FALSE(r->castShadows);
    EXPECT_EQ(r->getComponent<MeshFilter>()->mesh, "Cube");
  }
  cube->FallCube();
  EXPECT_TRUE(root->compareTag("Finish"));
  frames(12);  // 1.5 s: past the 1.3 s hop
  const eng::Vec3 p = root->transform().position();
  // The model starts at a height of 1, so it must have come down to the ground by the end of the
  // hop.
  EXPECT_NEAR(p.y, 0, 1e-4);
  // At most 5.1 units off across the ground (the direction's height takes its share).
  const float off = std::hypot(p.x - 2, p.z - 7);
  // Distance is taken from the starting point (2, 7) on the ground. The direction is not checked;
  // the model just has to have moved, and no farther than the limit.
  EXPECT_GT(off, 0.0f);
  EXPECT_LE(off, 5.1f + 1e-3f);
}

}  // namespace
}  // namespace game
