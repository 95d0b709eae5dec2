/*
 * Scripts a finger frame by frame and checks what the input readers make of it. Queued presses,
 * drags and releases are used up as engine frames run, so the number of frames a test runs must
 * match its script. The panel and the joystick widget are components and update with the frame,
 * while the plain readers learn nothing until the test polls them after it. Tests that loop over
 * cases reset the engine first, so no axis value, object or leftover script reaches the next case.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/character/drag_input.h"
#include "game/character/input_controller.h"
#include "game/character/joy_stick_input.h"
#include "game/character/joy_stick_ui.h"
#include "engine/ui/canvas_group.h"
#include "game/character/jump_input.h"
#include "game/character/swipe_input.h"
#include "support/engine_test.h"

namespace {

using VANTORIX::CharacterController3::DragInput;
using VANTORIX::CharacterController3::JoyStickInput;
using VANTORIX::CharacterController3::JumpInput;

constexpr double kFrame = 1.0 / 60.0;
// Drags are written as fractions of the default screen because the panel and the drag reader scale
// movement by the screen size.
constexpr float kWidth = static_cast<float>(eng::Input::kDefaultScreenWidth);
constexpr float kHeight = static_cast<float>(eng::Input::kDefaultScreenHeight);

class PlayerInputTest : public EngineTest {
 protected:
  static eng::ScriptedInput& finger() { return eng::Input::scripted(); }
  static void frames(int n) { eng::engine().runFrames(n, kFrame); }
  static float horizontal() { return eng::Input::getAxis("Horizontal"); }
};

// --- InputController --------------------------------------------------------------------------

class InputControllerTest : public PlayerInputTest {
 protected:
  // A screen-space canvas with the input panel over the lower half of the screen (or all of it).
  game::InputController* makePanel(bool swerve = true, bool lowerHalfOnly = false) {
    auto* canvasGo = eng::GameObject::create("Canvas");
    canvasGo->addComponent<eng::Canvas>();
    canvasGo->addComponent<eng::UIRect>();
    auto* panel = eng::GameObject::create("InputPanel", &canvasGo->transform());
    auto* rect = panel->addComponent<eng::UIRect>();
    rect->anchorMin = {0, 0};
    // With the top anchor at 0.5 the panel ends at half the screen height; with 1 it covers the
    // full height.
    rect->anchorMax = {1, lowerHalfOnly ? 0.5f : 1.0f};
    rect->sizeDelta = {0, 0};
    rect->setAnchoredPosition({0, 0});  // re-place it for the anchors just set
    auto* c = panel->addComponent<game::InputController>();
    c->IsSwerl = swerve;
    c->Scenctivity = 10;
    c->DeScenctivity = 5;
    // The axis names the panel publishes under. They must match the names the tests read back, or
    // the axes would stay at zero.
    c->Horizonal_Input = "Horizontal";
    c->Verticle_Input = "Vertical";
    return c;
  }
};

TEST_F(InputControllerTest, ADragOfATenthOfTheWidthInOneFrameGivesATenthThenFadesWhileTheFingerStays) {
  makePanel();
  finger().press({540, 400}).dragTo({540 + 0.1f * kWidth, 400});
  // One frame for the press, which sets the anchor, and one for the drag.
  frames(2);
  EXPECT_NEAR(horizontal(), 0.1f, 1e-4f);

  float previous = horizontal();
  finger().idle(30);
  for (int i = 0; i < 30; ++i) {
    frames(1);
    // Equal values are allowed: once the output drops below a hundredth it is published as zero
    // and stays there.
    EXPECT_LE(horizontal(), previous);
    previous = horizontal();
  }
  EXPECT_LT(horizontal(), 0.01f);
}

TEST_F(InputControllerTest, AcrossTheWholeWidthTheAxisSaturatesAtOne) {
  makePanel();
  // The target lies half a width beyond the screen, a drag of 1.5 widths, and the axis still stops
  // at 1.
  finger().press({0, 400}).dragTo({kWidth * 1.5f, 400});
  frames(2);
  EXPECT_FLOAT_EQ(horizontal(), 1.0f);
}

TEST_F(InputControllerTest, InvertXTurnsADragToTheRightIntoANegativeValueThatStaysNegativeWhileItFades) {
  for (const bool swerve : {true, false}) {
    SCOPED_TRACE(swerve ? "swerve" : "plain");
    // Clears the axis and the objects of the previous round, so the second mode does not start
    // from the first one's faded value.
    eng::engine().reset();
    makePanel(swerve)->InvertX = true;
    finger().press({540, 400}).dragTo({540 + 0.2f * kWidth, 400});
    frames(2);
    EXPECT_NEAR(horizontal(), -0.2f, 1e-4f);
    // Fading out (a still finger in swerve mode, then the release) never flips the sign.
    finger().idle(20).release();
    float previous = horizontal();
    // The script has 21 frames left, 20 still and one release, so the last 19 run after the finger
    // is gone. Both modes are checked across that border.
    for (int i = 0; i < 40; ++i) {
      frames(1);
      EXPECT_LE(horizontal(), 0.0f) << i;
      // The value climbs from -0.2 towards zero and must not swing back; frames in which it merely
      // holds are fine.
      EXPECT_GE(horizontal(), previous) << i;
      previous = horizontal();
    }
  }
}

TEST_F(InputControllerTest, AValueBelowOneHundredthIsPublishedAsZero) {
  auto* c = makePanel();
  // Half a hundredth of the width gives 0.005, below the cut-off of 0.01, and the panel's own
  // direction is zeroed along with the axis.
  finger().press({540, 400}).dragTo({540 + 0.005f * kWidth, 400});
  frames(2);
  EXPECT_EQ(horizontal(), 0.0f);
  EXPECT_EQ(c->m_Dir.x, 0.0f);
}

TEST_F(InputControllerTest, ADragBelowTheThresholdKeepsTheOutputOutsideSwerveModeAndDecaysItInSwerveMode) {
  struct Case {
    bool swerve;
    bool expectKept;
  };
  for (const Case k : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(k.swerve ? "swerve" : "plain");
    eng::engine().reset();
    auto* c = makePanel(k.swerve);
    // In pixels: the second move of 10 stays below it, the first drag is far above.
    c->Min_Input_Treshhold = 50;
    // A big first drag sets the output; then the finger stays within the threshold of the anchor.
    finger().press({540, 400}).dragTo({540 + 0.3f * kWidth, 400});
    frames(2);
    const float set = horizontal();
    ASSERT_GT(set, 0.05f);
    // Without this the 10 pixels would be added to the whole first drag and the threshold would be
    // passed again.
    c->Ini_Pos = {540 + 0.3f * kWidth, 400, 0};  // anchor under the finger
    finger().dragTo({540 + 0.3f * kWidth + 10, 400});
    frames(1);
    if (k.expectKept)
      EXPECT_FLOAT_EQ(horizontal(), set);
    else
      EXPECT_LT(horizontal(), set);
  }
}

TEST_F(InputControllerTest, APressOutsideThePanelNeverMovesTheAxes) {
  makePanel(true, /*lowerHalfOnly=*/true);
  // The press is at three quarters of the height and the panel ends at half. The drag lasts five
  // frames and none of them may count, as the press began outside.
  finger().press({540, kHeight * 0.75f}).dragTo({kWidth, kHeight * 0.75f}, 5);
  frames(6);
  EXPECT_EQ(horizontal(), 0.0f);
}

TEST_F(InputControllerTest, AfterReleaseTheOutputDecaysAtTheDecayRate) {
  // Plain mode is used so that only the release starts the decay. One frame takes 0.5 to 0.5 * (1
  // - 5/60), about 0.458.
  auto* c = makePanel(/*swerve=*/false);
  finger().press({540, 400}).dragTo({540 + 0.5f * kWidth, 400});
  frames(2);
  ASSERT_NEAR(horizontal(), 0.5f, 1e-4f);
  finger().release();
  frames(1);
  // One frame of decay at 5 per second: the value keeps 1 - 5/60 of itself.
  EXPECT_NEAR(horizontal(), 0.5f * (1 - 5 * static_cast<float>(kFrame)), 1e-3f);
  // Both flags change in the frame of the release, the same one in which the decay begins.
  EXPECT_FALSE(c->TouchnHold);
  EXPECT_TRUE(c->TouchUp);
}

TEST_F(InputControllerTest, DisablingZeroesBothAxesAtOnceAndEnablingReadsTheScreenWidth) {
  auto* c = makePanel(false);
  // Read before any frame has run, so the width is taken as the component is enabled, not on its
  // first update.
  EXPECT_FLOAT_EQ(c->H_Res, kWidth);
  finger().press({540, 400}).dragTo({540 + 0.4f * kWidth, 600});
  frames(2);
  ASSERT_GT(horizontal(), 0.3f);
  // No frame runs between this and the checks: disabling must clear the axes itself, because a
  // disabled panel has no later update to do it.
  c->setEnabled(false);
  EXPECT_EQ(horizontal(), 0.0f);
  EXPECT_EQ(eng::Input::getAxis("Vertical"), 0.0f);
}

// --- DragInput -------------------------------------------------------------------------------

TEST_F(PlayerInputTest, DragInputGivesNothingOnTheDownFrameAndZeroesOnTheUpFrame) {
  // The result is twice the frame's movement over the screen size, times the sensitivity: 2 * 0.5
  // * 2 = 2 across and 2 * 0.25 * 2 = 1 upwards.
  DragInput drag(2.0f);
  finger().press({100, 100});
  frames(1);
  drag.Calculate();
  EXPECT_EQ(drag.Horizontal(), 0.0f);
  EXPECT_EQ(drag.Vertical(), 0.0f);

  // Half the screen width in one frame gives the sensitivity; a quarter of the height gives half.
  finger().dragTo({100 + kWidth / 2, 100 + kHeight / 4});
  frames(1);
  drag.Calculate();
  EXPECT_FLOAT_EQ(drag.Horizontal(), 2.0f);
  EXPECT_FLOAT_EQ(drag.Vertical(), 1.0f);

  // A held but still finger gives zero, since the value is the movement of one frame and not the
  // distance from the press.
  finger().idle();
  frames(1);
  drag.Calculate();
  EXPECT_EQ(drag.Horizontal(), 0.0f);

  finger().dragTo({200, 100});
  frames(1);
  drag.Calculate();
  // Makes sure there is a value to lose, so the zeroes after the release are a change.
  ASSERT_NE(drag.Horizontal(), 0.0f);
  finger().release();
  frames(1);
  drag.Calculate();
  EXPECT_EQ(drag.Horizontal(), 0.0f);
  EXPECT_EQ(drag.Vertical(), 0.0f);
}

// --- JoyStickInput ---------------------------------------------------------------------------

TEST_F(PlayerInputTest, ADraggedBaseFollowsTheFingerAtTheRadius) {
  // The constructor also registers the stick as the class-wide instance, which the destructor
  // clears again.
  JoyStickInput stick(120, /*isStatic=*/false, /*isResetDirection=*/true);
  EXPECT_EQ(JoyStickInput::instance.get(), &stick);
  finger().press({500, 500});
  frames(1);
  stick.Calculate();
  EXPECT_EQ(stick.JoystickPosition(), (eng::Vec2{500, 500}));

  // The finger is 200 pixels from the base and the radius is 120, so the base is pulled to 700 -
  // 120 = 580 and the handle sits at the full 120.
  finger().dragTo({700, 500});
  frames(1);
  stick.Calculate();
  EXPECT_NEAR(stick.JoystickDirection().magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(stick.JoystickPosition().x, 580.0f, 1e-3f);  // dragged 80 px along
  EXPECT_NEAR(stick.JoystickHandlePosition().x, 120.0f, 1e-3f);

  finger().release();
  frames(1);
  stick.Calculate();
  // The direction returns to zero because the stick was made with isResetDirection.
  EXPECT_EQ(stick.JoystickDirection(), eng::Vec2{});
  EXPECT_NEAR(stick.JoystickPosition().x, 580.0f, 1e-3f);  // the base stays
}

TEST_F(PlayerInputTest, AStaticBaseStaysWhereItWasPut) {
  JoyStickInput stick(120, /*isStatic=*/true, /*isResetDirection=*/true);
  finger().press({500, 500}).dragTo({700, 500});
  // The stick must be polled on the press frame as well, for that is when the base is put under
  // the finger. Two frames followed by one poll would skip it.
  for (int i = 0; i < 2; ++i) {
    frames(1);
    stick.Calculate();
  }
  EXPECT_NEAR(stick.JoystickDirection().magnitude(), 1.0f, 1e-5f);
  EXPECT_EQ(stick.JoystickPosition(), (eng::Vec2{500, 500}));
}

TEST_F(PlayerInputTest, TheClassWideJoystickIsClearedWhenItsInputGoesAway) {
  {
    auto stick = std::make_unique<JoyStickInput>(120, false, true);
    EXPECT_EQ(JoyStickInput::instance.get(), stick.get());
  }
  // Leaving the scope destroys the stick; a pointer left behind would lead later readers to a dead
  // object.
  EXPECT_EQ(JoyStickInput::instance.get(), nullptr);
}

TEST_F(PlayerInputTest, TheJoystickWidgetShowsWhileTheStickIsPushedAtTheBaseAndHandle) {
  auto* canvasGo = eng::GameObject::create("Canvas");
  auto* canvas = canvasGo->addComponent<eng::Canvas>();
  canvas->scaleFactor = 2;
  canvasGo->addComponent<eng::UIRect>();
  auto* widget = eng::GameObject::create("Joystick", &canvasGo->transform());
  auto* base = widget->addComponent<eng::UIRect>();
  auto* group = widget->addComponent<eng::CanvasGroup>();
  auto* handleGo = eng::GameObject::create("Handle", &widget->transform());
  auto* handle = handleGo->addComponent<eng::UIRect>();
  auto* ui = widget->addComponent<game::JoyStickUI>();
  ui->m_Joystick = base;
  ui->m_JoystickHandle = handle;
  ui->canvasGroup = group;
  ui->m_Canvas = canvas;

  // Nothing hands this stick to the widget; the two meet through the class-wide instance.
  JoyStickInput stick(100, /*isStatic=*/true, /*isResetDirection=*/true);
  frames(1);
  EXPECT_EQ(group->alpha, 0.0f);  // released: hidden
  // The push of 50 pixels stays inside the radius of 100, so the handle offset is the raw distance
  // and is not clamped.
  finger().press({400, 600}).dragTo({450, 600});
  for (int i = 0; i < 3; ++i) {
    frames(1);
    stick.Calculate();
  }
  frames(1);  // the widget draws what the stick read
  EXPECT_EQ(group->alpha, 1.0f);
  // The size is the diameter, 2 * 100, and is not scaled. Of the three values checked here the
  // base position alone is divided by the scale factor: 400 / 2 and 600 / 2.
  EXPECT_EQ(base->rectSize(), (eng::Vec2{200, 200}));
  EXPECT_EQ(base->anchoredPosition(), (eng::Vec2{200, 300}));  // pixels over the scale factor
  EXPECT_EQ(handle->anchoredPosition(), (eng::Vec2{50, 0}));
}

// --- SwipeInput ------------------------------------------------------------------------------

TEST_F(PlayerInputTest, ASwipeLongerThanTheDistanceRaisesOneEventInItsDirection) {
  struct Case {
    eng::Vec2 to;
    const char* expected;
  };
  const eng::Vec2 from{540, 900};
  // Swipes of 0.3 of the screen pass the distance of 0.2 and the one of 0.05 does not.
  const Case cases[] = {
      {{540, 900 + 0.3f * kHeight}, "up"},   {{540, 900 - 0.3f * kHeight}, "down"},
      {{540 + 0.3f * kWidth, 900}, "right"}, {{540 - 0.3f * kWidth, 900}, "left"},
      {{540 + 0.05f * kWidth, 900}, ""},  // too short
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.expected);
    eng::engine().reset();
    game::SwipeInput swipe(0.2f);
    // The listeners append, so a second event from the same swipe would show up as "upup" and
    // fail.
    std::string got;
    swipe.OnSwipeUp.addListener([&] { got += "up"; });
    swipe.OnSwipeDown.addListener([&] { got += "down"; });
    swipe.OnSwipeLeft.addListener([&] { got += "left"; });
    swipe.OnSwipeRight.addListener([&] { got += "right"; });
    finger().press(from);
    frames(1);
    // The reader is polled once for the press, once for the drag and once for the release; the
    // test does not fix which of these raises the event.
    swipe.Calculate();
    finger().dragTo(k.to);
    frames(1);
    swipe.Calculate();
    finger().release();
    frames(1);
    swipe.Calculate();
    EXPECT_EQ(got, k.expected);
  }
}

// --- JumpInput -------------------------------------------------------------------------------

TEST_F(PlayerInputTest, ARequestDuringAHopStartsTheNextHopAfterTheCoolDown) {
  JumpInput jump(0.5f);
  int frame = 0;
  std::vector<int> hops;
  // Runs one frame and asks once, noting the frame number of a hop. The reader is asked in each
  // frame, as a game loop would.
  auto poll = [&] {
    frames(1);
    ++frame;
    if (jump.CanJmp()) hops.push_back(frame);
  };
  jump.DoIJum();
  poll();
  for (int i = 0; i < 6; ++i) poll();  // 0.1 s later
  // This request falls inside the cool-down of the first hop. It has to be remembered, for none is
  // made after it.
  jump.DoIJum();
  for (int i = 0; i < 60; ++i) poll();
  // Exactly two: a request is used up by its hop and does not start another during the remaining
  // frames.
  ASSERT_EQ(hops.size(), 2u);
  const double apart = (hops[1] - hops[0]) * kFrame;
  EXPECT_NEAR(apart, 0.5, 2 * kFrame);
  // Thirty frames are exactly 0.5 s and would fail this strict check, so the second hop comes at
  // least 31 frames after the first.
  EXPECT_GT(apart, 0.5);
}

TEST_F(PlayerInputTest, WithoutARequestNoHopStarts) {
  JumpInput jump(0.5f);
  // An idle cool-down alone is no reason to hop; a request has to be there too.
  for (int i = 0; i < 10; ++i) {
    frames(1);
    EXPECT_FALSE(jump.CanJmp());
  }
}

}  // namespace
