/*
 * Drives the UI widgets directly through their own methods, without pointer input, and checks
 * state, return values and listener calls. Most tests collect notifications in a local counter or
 * list, so a missing, doubled or misordered call shows up as a wrong sequence. Time matters only
 * where tweens run or a destroyed object has to disappear, and there the test advances the engine
 * itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "support/engine_test.h"

using namespace eng;

namespace {

class Widgets : public EngineTest {
 protected:
};

// Carries no behaviour; it gives a listener a component whose lifetime it can be bound to.
class Owner : public Component {
 public:
  ENG_COMPONENT(Owner)
};

TEST_F(Widgets, ButtonClickRunsEachListenerOnceInOrder) {
  auto* b = GameObject::create("b")->addComponent<Button>();
  std::vector<int> calls;
  b->onClick.addListener([&] { calls.push_back(1); });
  b->onClick.addListener([&] { calls.push_back(2); });
  EXPECT_TRUE(b->click());
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(b->clickCount(), 1);
}

TEST_F(Widgets, ButtonIgnoresClicksWhenItCannotTakeInput) {
  struct Case {
    const char* what;
    void (*block)(Button&);
  };
  // Two of these act on the button's parent, so every case needs the button placed under a panel
  // that carries a CanvasGroup.
  const Case cases[] = {
      {"not interactable", [](Button& b) { b.interactable = false; }},
      {"disabled", [](Button& b) { b.setEnabled(false); }},
      {"object inactive", [](Button& b) { b.gameObject().setActive(false); }},
      {"parent inactive", [](Button& b) { b.transform().parent()->gameObject().setActive(false); }},
      {"group not interactable", [](Button& b) { b.transform().parent()->gameObject().getComponent<CanvasGroup>()->interactable = false; }},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty engine, so a block applied by the previous one cannot carry
    // over.
    engine().reset();
    auto* panel = GameObject::create("panel");
    panel->addComponent<CanvasGroup>();
    auto* b = GameObject::create("b", &panel->transform())->addComponent<Button>();
    int n = 0;
    b->onClick.addListener([&] { ++n; });
    c.block(*b);
    EXPECT_FALSE(b->click()) << c.what;
    EXPECT_EQ(n, 0) << c.what;
  }
}

// The outer group would refuse the click, but the search for blocking groups ends at the inner
// one, which is itself interactable.
TEST_F(Widgets, GroupIgnoringParentsShieldsItsSubtree) {
  auto* outer = GameObject::create("outer");
  outer->addComponent<CanvasGroup>()->interactable = false;
  auto* inner = GameObject::create("inner", &outer->transform());
  inner->addComponent<CanvasGroup>()->ignoreParentGroups = true;
  auto* b = GameObject::create("b", &inner->transform())->addComponent<Button>();
  EXPECT_TRUE(b->click());
}

TEST_F(Widgets, ListenersBoundToADestroyedOwnerAreNotCalled) {
  auto* b = GameObject::create("b")->addComponent<Button>();
  auto* owner = GameObject::create("owner")->addComponent<Owner>();
  int n = 0;
  // Passing the owner ties the listener to it; the lambda alone would stay callable for as long as
  // the button lives.
  b->onClick.addListener(owner, [&] { ++n; });
  b->click();
  destroy(&owner->gameObject());
  // The step lets the destruction take effect. The count stays at 1 from the first click, and the
  // dead listener also leaves the listener count.
  engine().step(0.1);
  b->click();
  EXPECT_EQ(n, 1);
  EXPECT_EQ(b->onClick.listenerCount(), 0);
}

TEST_F(Widgets, ListenersAddedOrRemovedDuringAClickTakeEffectNextTime) {
  UIEvent<> ev;
  std::vector<std::string> calls;
  // Declared before the first listener because that lambda captures it by reference; the real
  // token is filled in below, before invoke() runs.
  ListenerToken second = 0;
  ev.addListener([&] {
    calls.push_back("first");
    ev.removeListener(second);
    ev.addListener([&] { calls.push_back("late"); });
  });
  second = ev.addListener([&] { calls.push_back("second"); });
  ev.invoke();
  // The removed listener is skipped in the very pass that removed it, while the one added in that
  // pass is not called by it.
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  ev.removeAllListeners();
  ev.invoke();
  EXPECT_TRUE(calls.empty());
}

TEST_F(Widgets, AnInstantiatedButtonKeepsItsListeners) {
  auto* tpl = GameObject::createTemplate("tpl");
  int n = 0;
  // The listener sits on the template's button and reaches the copy with the component. Both would
  // raise the same n, since it is captured by reference.
  tpl->addComponent<Button>()->onClick.addListener([&] { ++n; });
  GameObject* copy = GameObject::instantiate(*tpl);
  copy->getComponent<Button>()->click();
  EXPECT_EQ(n, 1);
}

TEST_F(Widgets, ImageFillAmountStaysWithinZeroAndOne) {
  auto* img = GameObject::create("img")->addComponent<Image>();
  // NaN needs its own answer because it fails every ordered comparison and can slip through a
  // plain clamp; it becomes 0, while infinity clamps to 1 like any value that is too large.
  const std::pair<float, float> cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.7f, 1},
                                           {std::numeric_limits<float>::quiet_NaN(), 0},
                                           {std::numeric_limits<float>::infinity(), 1}};
  for (auto [in, want] : cases) {
    img->setFillAmount(in);
    EXPECT_EQ(img->fillAmount(), want) << in;
  }
}

TEST_F(Widgets, SliderClampsToItsRangeAndNotifiesOnlyOnChange) {
  auto* s = GameObject::create("s")->addComponent<Slider>();
  s->minValue = 2;
  s->maxValue = 6;
  std::vector<float> heard;
  s->onValueChanged.addListener([&](float v) { heard.push_back(v); });
  // The repeated 9 clamps to 6 when the value is already 6, so five sets give only four
  // notifications.
  const std::pair<float, float> cases[] = {{4, 4}, {-3, 2}, {9, 6}, {9, 6}, {5.5f, 5.5f}};
  for (auto [in, want] : cases) {
    s->setValue(in);
    EXPECT_EQ(s->value(), want) << in;
  }
  EXPECT_EQ(heard, (std::vector<float>{4, 2, 6, 5.5f}));
  // (5.5 - 2) / (6 - 2) = 0.875.
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.875f);
  s->setValueWithoutNotify(3);
  EXPECT_EQ(heard.size(), 4u);
  // Bounds given the wrong way round still bound the value; narrowing the range re-clamps.
  s->minValue = 10;
  // The bounds are now 10 and 0, so the larger one, 10, acts as the upper limit for 12.
  s->maxValue = 0;
  s->setValue(12);
  EXPECT_EQ(s->value(), 10);
  s->minValue = 0;
  s->maxValue = 5;
  // No setValue() call comes between, yet the 10 set earlier reads as 5 under the new bounds.
  EXPECT_EQ(s->value(), 5);
  s->wholeNumbers = true;
  s->setValue(2.6f);
  EXPECT_EQ(s->value(), 3);
}

TEST_F(Widgets, ToggleNotifiesOnChangeOnly) {
  auto* t = GameObject::create("t")->addComponent<Toggle>();
  std::vector<bool> heard;
  t->onValueChanged.addListener([&](bool v) { heard.push_back(v); });
  t->setIsOn(true);
  t->setIsOn(true);
  t->setIsOnWithoutNotify(false);
  EXPECT_FALSE(t->isOn());
  EXPECT_TRUE(t->click());
  t->interactable = false;
  EXPECT_FALSE(t->click());
  EXPECT_TRUE(t->isOn());
  // The first set and the click are heard. The repeated set changes nothing, the silent set turns
  // the toggle off unheard so that the click can turn it on again, and the last click is refused.
  EXPECT_EQ(heard, (std::vector<bool>{true, true}));
}

TEST_F(Widgets, ScrollPositionIsClampedAndShownOnTheScrollbar) {
  auto* go = GameObject::create("scroll");
  auto* view = go->addComponent<UIRect>();
  view->sizeDelta = {100, 200};
  auto* sr = go->addComponent<ScrollRect>();
  auto* bar = GameObject::create("bar")->addComponent<Scrollbar>();
  auto* content = GameObject::create("content", &go->transform())->addComponent<UIRect>();
  // Content 600 high in a view of 200 leaves 400 to scroll. Position 1 is the top and 0 the
  // bottom, so the content offset is (1 - position) * 400: 0.25 gives 300.
  content->sizeDelta = {100, 600};
  sr->verticalScrollbar = bar;
  sr->content = content;
  std::vector<float> heard;
  sr->onValueChanged.addListener([&](Vec2 p) { heard.push_back(p.y); });
  sr->setVerticalNormalizedPosition(-1);
  EXPECT_EQ(sr->verticalNormalizedPosition(), 0.0f);
  EXPECT_EQ(bar->value(), 0.0f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400);  // scrolled to the bottom: 400 hidden above
  sr->setVerticalNormalizedPosition(0.25f);
  EXPECT_EQ(bar->value(), 0.25f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);
  sr->setVerticalNormalizedPosition(2);
  EXPECT_EQ(sr->verticalNormalizedPosition(), 1.0f);
  // Listeners hear the clamped positions, not the -1 and 2 that were passed in.
  EXPECT_EQ(heard, (std::vector<float>{0, 0.25f, 1}));
}

TEST_F(Widgets, CanvasGroupAlphaMultipliesDownAndClamps) {
  auto* a = GameObject::create("a");
  a->addComponent<CanvasGroup>()->alpha = 0.5f;
  auto* b = GameObject::create("b", &a->transform());
  b->addComponent<CanvasGroup>()->alpha = 3;
  auto* c = GameObject::create("c", &b->transform());
  // Each group's alpha is clamped before multiplying: 0.5 * 1 = 0.5. Clamping only the product,
  // 0.5 * 3, would give 1. The object c has no group of its own and takes the result from its
  // ancestors.
  EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*c), 0.5f);
  EXPECT_TRUE(CanvasGroup::allowsRaycasts(*c));
  b->getComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_FALSE(CanvasGroup::allowsRaycasts(*c));
}

TEST_F(Widgets, TweensDriveWidgetValuesAndEndSilentlyWithTheWidget) {
  auto* go = GameObject::create("w");
  auto* img = go->addComponent<Image>();
  auto* rect = go->addComponent<UIRect>();
  auto* text = go->addComponent<Text>();
  img->setFillAmount(0);
  bool filled = false;
  tween::fillAmount(*img, 2, 1.0).setEase(Ease::Linear).onComplete([&] { filled = true; });
  tween::anchorPos(*rect, {100, -50}, 1.0).setEase(Ease::Linear);
  tween::text(*text, "Level 01", 1.0);
  // Linear easing makes the halfway values exact: fill has gone from 0 to 1 on its way to 2, and x
  // from 0 to 50.
  engine().runFrames(5, 0.1);  // half the duration
  EXPECT_NEAR(img->fillAmount(), 1.0f, 1e-5f);  // heading for 2 but never past 1
  EXPECT_NEAR(rect->anchoredPosition().x, 50, 1e-3);
  // Six more frames bring the total to 1.1 s, past the one-second end, so completion does not hang
  // on rounding in the summed steps.
  engine().runFrames(6, 0.1);
  EXPECT_TRUE(filled);
  EXPECT_EQ(rect->anchoredPosition(), (Vec2{100, -50}));
  EXPECT_EQ(text->text, "Level 01");

  auto* group = GameObject::create("g")->addComponent<CanvasGroup>();
  bool faded = false;
  tween::fade(*group, 0, 1.0).onComplete([&] { faded = true; });
  engine().runFrames(3, 0.1);
  destroy(&group->gameObject());
  // The group is destroyed 0.3 s into its fade. Two more seconds would have finished the tween, so
  // a false flag means it ended without running its completion callback.
  engine().runFrames(20, 0.1);
  EXPECT_FALSE(faded);
}

}  // namespace
