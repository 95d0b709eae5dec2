// The scene view on small scenes of its own: which shapes each kind of object becomes, without a
// window (only the renderer needs OpenGL).
#include <gtest/gtest.h>

#include "content/shape_visual.h"
#include "drivers/window/scene_view.h"
#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/haptics/vibration.h"
#include "engine/render/render_settings.h"
#include "game/interact/gate.h"
#include "game/race/race_skull.h"
#include "support/engine_test.h"

namespace {

using eng::MeshKind;

class SceneViewTest : public EngineTest {
 protected:
  // The view takes its eye point from the main camera, so each test starts with one in place; the
  // last test expects exactly this position.
  void SetUp() override {
    EngineTest::SetUp();
    auto* cam = eng::GameObject::create("Main Camera");
    cam->setTag(eng::Camera::kMainCameraTag);
    cam->addComponent<eng::Camera>();
    cam->transform().setPosition({0, 3, -8});
  }
  static content::ShapeVisual* shape(const char* name, content::Shape s, eng::Transform* parent = nullptr) {
    auto* go = eng::GameObject::create(name, parent);
    go->transform().setPosition({0, 0.5f, 5});
    auto* v = go->addComponent<content::ShapeVisual>();
    v->shape = s;
    v->colour = {0.8f, 0.2f, 0.2f, 1};
    return v;
  }
  // The list is reused from build to build, so the exact counts in the tests hold only because
  // each build starts it afresh.
  void build() { view.build(list, 320, 480); }
  window_driver::SceneView view{nullptr};
  eng::DrawList list;
};

TEST_F(SceneViewTest, EachKindOfObjectGetsItsOwnShape) {
  struct Case {
    const char* what;
    std::function<void()> make;
    // How many of each mesh the object should turn into. A skull's single sphere becomes three
    // spheres and a box; a gate's one box frame ends up as two boxes and a cone.
    size_t spheres, boxes, cones;
  };
  const std::vector<Case> cases = {
      {"a plain shape", [] { shape("Thing", content::Shape::Box); }, 0, 1, 0},
      {"a skull", [] { shape("Skull", content::Shape::Sphere)->gameObject().addComponent<game::RaceSkull>(); }, 3, 1, 0},
      {"a gate", [] {
         auto* gate = eng::GameObject::create("UpGate");
         gate->addComponent<game::Gate>();
         shape("Frame", content::Shape::Box, &gate->transform());
       }, 0, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    build();
    EXPECT_EQ(list.opaque(MeshKind::Sphere).size(), c.spheres);
    EXPECT_EQ(list.opaque(MeshKind::Box).size(), c.boxes);
    EXPECT_EQ(list.opaque(MeshKind::Cone).size(), c.cones);
    // Removes this case's objects so they are not counted in the next one. SetUp then restores the
    // camera and, after the last case, leaves a fixture for GoogleTest's own TearDown to take
    // down.
    TearDown();
    SetUp();
  }
}

TEST_F(SceneViewTest, AnInsectModelIsBuiltFromPartsWithAShadowAndMovesItsLegsWhileWalking) {
  content::ShapeVisual* v = shape("Insect_01", content::Shape::Capsule);
  auto* anim = v->gameObject().addComponent<eng::Animator>();
  anim->controller = "InsectController";
  build();
  EXPECT_GT(list.instanceCount(), 20u);  // segments, head, eyes, antennae, six two-part legs
  EXPECT_EQ(list.shadows().size(), 1u);
  EXPECT_EQ(view.stats().insects, 1);
  // Reads positions from the translation column of each box's matrix. It sees only what the last
  // build left in the list, so build() must come before each call.
  auto legs = [&] {
    std::vector<eng::Vec3> at;
    for (const auto& i : list.opaque(MeshKind::Box))
      if (i.model.at(1, 3) < 0.35f) at.push_back({i.model.at(0, 3), i.model.at(1, 3), i.model.at(2, 3)});  // lower legs
    return at;
  };
  anim->play("Walk");
  // Records the pose at the start of the walk; the three frames that follow advance the animation,
  // and the second build draws it.
  build();
  const auto before = legs();
  frames(3);
  build();
  EXPECT_NE(legs(), before) << "the legs cycle while it walks";
  anim->play("Idle");
  // Builds once after the switch to Idle, so that the comparison is between two standing poses and
  // not with the last walking one.
  build();
  const auto still = legs();
  frames(3);
  build();
  EXPECT_EQ(legs(), still) << "standing, the legs rest";
}

TEST_F(SceneViewTest, TheLookFollowsTheStageAndAPulseShakesTheCamera) {
  eng::RenderSettings::setFogColor({0.1f, 0.2f, 0.3f, 1});
  eng::RenderSettings::setSkybox("Night");
  build();
  EXPECT_EQ(list.fog, (eng::Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(list.skyHorizon, list.fog);
  EXPECT_LT(list.skyTop.b, 0.3f);  // a night sky is dark
  // Copied by value, because the next build overwrites the list's eye.
  const eng::Vec3 eye = list.eye;
  EXPECT_EQ(eye, (eng::Vec3{0, 3, -8}));
  eng::Vibration::vibrate(100);
  build();
  EXPECT_GT(view.shake(), 0.0f);
  EXPECT_NE(list.eye, eye);
  frames(3, 0.1);  // the pulse is over
  build();
  EXPECT_EQ(view.shake(), 0.0f);
  // Exact equality shows that the shake is applied only to the drawn eye; had it moved the camera
  // itself, the offset would remain.
  EXPECT_EQ(list.eye, eye);
}

}  // namespace
