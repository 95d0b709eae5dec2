#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/ui.h"

using namespace eng;

namespace {

// Screen 1080 x 1920, centre (540, 960).
class UIPointer : public ::testing::Test {
 protected:
  void SetUp() override {
    engine().reset();
    canvas = makeCanvas("Canvas", 0);
  }
  void TearDown() override { engine().reset(); }

  Canvas* makeCanvas(const char* name, int order) {
    auto* go = GameObject::create(name);
    go->addComponent<UIRect>();
    auto* c = go->addComponent<Canvas>();
    c->sortingOrder = order;
    return c;
  }
  static UIRect* rect(const char* name, Transform& parent, Vec2 pos, Vec2 size) {
    auto* r = GameObject::create(name, &parent)->addComponent<UIRect>();
    r->sizeDelta = size;
    r->setAnchoredPosition(pos);
    return r;
  }
  // A panel that notes every pointer event it receives into `log` as "name:kind".
  PointerArea* panel(const char* name, Transform& parent, Vec2 pos, Vec2 size) {
    auto* a = rect(name, parent, pos, size)->gameObject().addComponent<PointerArea>();
    std::string n = name;
    a->onDown.addListener([this, n](const PointerEventData&) { log.push_back(n + ":down"); });
    a->onDragged.addListener([this, n](const PointerEventData&) { log.push_back(n + ":drag"); });
    a->onUp.addListener([this, n](const PointerEventData&) { log.push_back(n + ":up"); });
    a->onClick.addListener([this, n](const PointerEventData&) { log.push_back(n + ":click"); });
    return a;
  }
  static void frames(int n) { engine().runFrames(n, 1.0 / 60); }

  Canvas* canvas = nullptr;
  std::vector<std::string> log;
};

TEST_F(UIPointer, ScreenRectsFollowAnchorsPivotAndScaleFactor) {
  UIRect* r = rect("r", canvas->transform(), {50, 0}, {200, 100});
  ScreenRect s = r->screenRect();
  EXPECT_FLOAT_EQ(s.xMin, 490);
  EXPECT_FLOAT_EQ(s.xMax, 690);
  EXPECT_FLOAT_EQ(s.yMin, 910);
  EXPECT_FLOAT_EQ(s.yMax, 1010);

  // Anchored to the bottom-left corner with a bottom-left pivot: the anchored position is the
  // offset from that corner, in canvas units.
  UIRect* corner = rect("corner", canvas->transform(), {}, {100, 100});
  corner->anchorMin = corner->anchorMax = corner->pivot = {0, 0};
  canvas->scaleFactor = 2;
  corner->setAnchoredPosition({10, 20});
  EXPECT_EQ(corner->anchoredPosition(), (Vec2{10, 20}));
  s = corner->screenRect();
  EXPECT_FLOAT_EQ(s.xMin, 20);
  EXPECT_FLOAT_EQ(s.yMin, 40);
  EXPECT_FLOAT_EQ(s.xMax, 220);

  // A stretched child fills its parent's rectangle plus its size delta.
  UIRect* fill = rect("fill", r->transform(), {}, {0, 0});
  fill->anchorMin = {0, 0};
  fill->anchorMax = {1, 1};
  fill->setAnchoredPosition({});
  EXPECT_EQ(fill->rectSize(), (Vec2{200, 100}));
}

TEST_F(UIPointer, ScaleWithScreenSizeMatchesTheReferenceResolution) {
  canvas->scaleMode = UIScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {540, 960};
  EXPECT_FLOAT_EQ(canvas->effectiveScaleFactor(), 2);
  Input::setScreenSize(2160, 1920);  // twice as wide, as tall
  canvas->matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(canvas->effectiveScaleFactor(), 2.828427f, 1e-4f);
  EXPECT_NEAR(canvas->size().y, 1920 / 2.828427f, 1e-2f);
}

TEST_F(UIPointer, PointerDownReachesOnlyTheTopmostPanelUnderThePointer) {
  panel("back", canvas->transform(), {0, 0}, {400, 400});    // x 340..740, y 760..1160
  panel("front", canvas->transform(), {150, 0}, {400, 400});  // x 490..890
  struct Case {
    Vec2 at;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {{600, 960}, {"front:down"}},  // both: the later one is on top
      {{400, 960}, {"back:down"}},   // only the back one
      {{100, 100}, {}},              // neither
  };
  for (const Case& c : cases) {
    log.clear();
    Input::scripted().press(c.at);
    frames(1);
    EXPECT_EQ(log, c.want) << c.at.x;
    Input::scripted().release();
    frames(1);
  }
}

TEST_F(UIPointer, HigherSortingOrderWinsAndBlockersStopThePress) {
  Canvas* overlay = makeCanvas("Overlay", 5);
  panel("low", overlay->transform(), {}, {400, 400});
  panel("high", canvas->transform(), {}, {400, 400});  // later in hierarchy but lower order
  Input::scripted().press({540, 960});
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"low:down"}));
  Input::scripted().release();
  frames(1);

  // An image on top with no handler swallows the press; without raycastTarget it lets it through.
  log.clear();
  auto* cover = rect("cover", overlay->transform(), {}, {1080, 1920})->gameObject().addComponent<Image>();
  Input::scripted().tap({540, 960});
  frames(2);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(UIEventSystem::raycast({540, 960}) == &cover->gameObject());
  cover->raycastTarget = false;
  Input::scripted().press({540, 960});
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"low:down"}));
}

// The ray cast looks through the widget rectangles as they register, but still answers in
// hierarchy order: a child above its parent, a later sibling above an earlier one, whatever order
// they were made, enabled again or copied in.
TEST_F(UIPointer, TheTopmostTargetFollowsHierarchyOrderWhateverTheRegistrationOrder) {
  PointerArea* b = panel("b", canvas->transform(), {}, {400, 400});
  PointerArea* a = panel("a", canvas->transform(), {}, {400, 400});
  PointerArea* child = panel("child", b->transform(), {}, {100, 100});
  const Vec2 centre{540, 960};
  auto top = [&] {
    GameObject* g = UIEventSystem::raycast(centre);
    return g ? g->name() : std::string("none");
  };
  EXPECT_EQ(top(), "a");
  a->transform().setAsFirstSibling();  // now b (with its child) is drawn last
  EXPECT_EQ(top(), "child");
  child->gameObject().setActive(false);
  EXPECT_EQ(top(), "b");
  b->gameObject().setActive(false);
  b->gameObject().setActive(true);  // registered again, after a: order still by hierarchy
  a->transform().setAsLastSibling();
  EXPECT_EQ(top(), "a");
  GameObject* copy = GameObject::instantiate(a->gameObject(), &canvas->transform());
  copy->setName("copy");
  EXPECT_EQ(top(), "copy");
  destroy(copy);
  destroy(&a->gameObject());
  frames(1);
  EXPECT_EQ(top(), "b");
  b->getComponent<UIRect>()->setEnabled(false);
  EXPECT_EQ(top(), "none");
}

TEST_F(UIPointer, HiddenAndNonBlockingPanelsLetThePressThrough) {
  panel("back", canvas->transform(), {}, {400, 400});
  PointerArea* front = panel("front", canvas->transform(), {}, {400, 400});
  auto* group = front->gameObject().addComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  Input::scripted().tap({540, 960});
  frames(2);
  group->blocksRaycasts = true;
  front->gameObject().setActive(false);
  Input::scripted().tap({540, 960});
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"back:down", "back:up", "back:click", "back:down", "back:up", "back:click"}));
}

TEST_F(UIPointer, DragAndUpGoToThePressedPanelAndClickOnlyWhenReleasedOverIt) {
  panel("a", canvas->transform(), {}, {200, 200});
  Input::scripted().press({540, 960}).dragTo({560, 960}, 2).idle(1).release();
  frames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:drag", "a:drag", "a:up", "a:click"}));
  log.clear();
  Input::scripted().press({540, 960}).dragTo({900, 100}, 1).release();
  frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:drag", "a:up"}));
}

TEST_F(UIPointer, ReleasingOverAButtonClicksIt) {
  auto* b = rect("b", canvas->transform(), {}, {200, 100})->gameObject().addComponent<Button>();
  int n = 0;
  b->onClick.addListener([&] { ++n; });
  GameObject::create("label", &b->transform())->addComponent<UIRect>()->gameObject().addComponent<Text>()->raycastTarget =
      true;  // a label over the button hands the press to the button
  Input::scripted().tap({540, 960});
  frames(2);
  EXPECT_EQ(n, 1);
  b->interactable = false;
  Input::scripted().tap({540, 960});
  frames(2);
  EXPECT_EQ(n, 1);
}

TEST_F(UIPointer, APanelDestroyedWhilePressedGetsNothingMore) {
  PointerArea* a = panel("a", canvas->transform(), {}, {200, 200});
  Input::scripted().press({540, 960});
  frames(1);
  destroy(&a->gameObject());
  frames(1);  // gone at the end of this frame
  Input::scripted().dragTo({560, 960}).release();
  frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a:down"}));
  EXPECT_EQ(UIEventSystem::pressTarget(), nullptr);
}

// A fixed joystick whose 200 px base sits at the screen centre; its handle moves inside it.
class JoystickTest : public UIPointer {
 protected:
  void SetUp() override {
    UIPointer::SetUp();
    UIRect* area = rect("area", canvas->transform(), {}, {1080, 1920});
    base = rect("base", area->transform(), {}, {200, 200});
    handle = rect("handle", base->transform(), {}, {80, 80});
    stick = area->gameObject().addComponent<Joystick>();
    stick->background = base;
    stick->handle = handle;
  }
  Joystick* stick = nullptr;
  UIRect* base = nullptr;
  UIRect* handle = nullptr;
};

TEST_F(JoystickTest, ValuesFollowTheDragRelativeToTheBase) {
  struct Case {
    Vec2 to;
    Vec2 want;
  };
  const Case cases[] = {
      {{590, 960}, {0.5f, 0}},                 // half the radius to the right
      {{540, 885}, {0, -0.75f}},               // down
      {{840, 960}, {1, 0}},                    // past the rim: clamped to the circle
      {{640, 1060}, {0.7071068f, 0.7071068f}},  // diagonal past the rim keeps its direction
  };
  Input::scripted().press({540, 960});
  frames(1);
  EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
  for (const Case& c : cases) {
    Input::scripted().dragTo(c.to);
    frames(1);
    EXPECT_NEAR(stick->horizontal(), c.want.x, 1e-5f) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(stick->vertical(), c.want.y, 1e-5f) << c.to.x << "," << c.to.y;
  }
  EXPECT_NEAR(handle->anchoredPosition().x, 70.71068f, 1e-3f);  // radius 100 * range 1
  Input::scripted().release();
  frames(1);
  EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
  EXPECT_EQ(handle->anchoredPosition(), (Vec2{0, 0}));
}

TEST_F(JoystickTest, AxisOptionsAndDeadZoneShapeTheValues) {
  stick->axisOptions = AxisOptions::Horizontal;
  stick->deadZone = 0.2f;
  Input::scripted().press({540, 960}).dragTo({550, 1060});
  frames(2);
  EXPECT_EQ(stick->vertical(), 0.0f);
  EXPECT_EQ(stick->horizontal(), 0.0f);  // 0.1 is inside the dead zone
  Input::scripted().dragTo({600, 900});
  frames(1);
  EXPECT_NEAR(stick->horizontal(), 0.6f, 1e-5f);
}

TEST_F(JoystickTest, FloatingBaseMovesToWhereTheFingerWentDownAndBack) {
  stick->joystickType = JoystickType::Floating;
  Input::scripted().press({200, 300});
  frames(1);
  EXPECT_EQ(stick->direction(), (Vec2{0, 0}));
  EXPECT_EQ(base->screenRect().center(), (Vec2{200, 300}));
  Input::scripted().dragTo({200, 400});
  frames(1);
  EXPECT_NEAR(stick->vertical(), 1, 1e-5f);
  Input::scripted().release();
  frames(1);
  EXPECT_EQ(base->screenRect().center(), (Vec2{540, 960}));
}

TEST_F(JoystickTest, AFloatingBaseWiredAfterCreationStillReturnsToItsRest) {
  UIRect* area = rect("area2", canvas->transform(), {}, {1080, 1920});
  UIRect* base2 = rect("base2", area->transform(), {-300, -600}, {200, 200});
  auto* late = area->gameObject().addComponent<Joystick>();  // awake runs before the wiring
  late->joystickType = JoystickType::Floating;
  late->background = base2;
  Input::scripted().press({700, 700}).release();
  frames(2);
  EXPECT_EQ(base2->anchoredPosition(), (Vec2{-300, -600}));
}

TEST_F(JoystickTest, DynamicBaseIsDraggedAlongPastTheRim) {
  stick->joystickType = JoystickType::Dynamic;
  Input::scripted().press({540, 960}).dragTo({840, 960});
  frames(2);
  EXPECT_NEAR(stick->horizontal(), 1, 1e-5f);
  EXPECT_NEAR(base->screenRect().center().x, 740, 1e-3f);  // the finger stays on the rim
  Input::scripted().dragTo({740, 960});
  frames(1);
  EXPECT_NEAR(stick->horizontal(), 0, 1e-5f);
}

}  // namespace
