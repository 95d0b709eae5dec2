/*
 * Drives timers through whole engine frames and checks when their actions run, what they do to an
 * image's fill, and what is left afterwards. A test creates timers, steps the engine with
 * frames(), then reads counters its lambdas raised by reference. Timers share the class-wide
 * activeTimerList and initObject, so the fixture's engine reset around each test matters. Elapsed
 * time must exceed a delay, not merely reach it, so frame counts are chosen to land just before or
 * after that point.
 */
#include "game/util/function_timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "support/engine_test.h"

namespace MergeSystem {
namespace {

// Frames of 1/8 s: exact in binary, so "more than N seconds" can be pinned to one frame.
constexpr double kFrame = 0.125;

class FunctionTimerTest : public EngineTest {
 protected:
  // Hides the base fixture's frames(), whose default step of 0.1 s has no exact binary form and
  // would blur the boundary checks.
  static void frames(int n) { eng::engine().runFrames(n, kFrame); }
};

TEST_F(FunctionTimerTest, FiresInTheFirstFrameWhoseTimeExceedsItsDelayAndOnlyOnce) {
  int fired = 0;
  FunctionTimer::Create([&] { ++fired; }, 0.5f);
  frames(4);  // exactly 0.5 s: not yet
  EXPECT_EQ(fired, 0);
  // The fifth frame brings the time to 0.625 s, the first value above 0.5.
  frames(1);
  EXPECT_EQ(fired, 1);
  frames(10);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(FunctionTimer::activeTimerList->empty());
}

TEST_F(FunctionTimerTest, APausedGamePausesItsTimers) {
  int fired = 0;
  FunctionTimer::Create([&] { ++fired; }, 0.2f);
  eng::Time::setTimeScale(0);
  // These frames would add 2.5 s at normal scale, far past the 0.2 s delay; at scale 0 they add
  // nothing.
  frames(20);
  EXPECT_EQ(fired, 0);
  eng::Time::setTimeScale(1);
  // Counting starts from zero here: 0.125 s, then 0.25 s, which passes 0.2.
  frames(2);
  EXPECT_EQ(fired, 1);
}

TEST_F(FunctionTimerTest, TheFillFormDrivesItsImageInBothDirections) {
  // Expected fill at 0 s, 1 s and 2 s of a two-second timer, for each direction.
  struct Case {
    bool antiClock;
    float atStart, midway, lastFrameBefore;
  };
  for (const Case c : {Case{true, 1.0f, 0.5f, 0.0f}, Case{false, 0.0f, 0.5f, 1.0f}}) {
    SCOPED_TRACE(c.antiClock ? "anticlockwise" : "clockwise");
    eng::engine().reset();
    auto* img = eng::GameObject::create("Ring")->addComponent<eng::Image>();
    // Neither case starts at 0.3, so the next fill check proves that Create itself sets the image.
    img->setFillAmount(0.3f);
    int fired = 0;
    FunctionTimer::Create([&] { ++fired; }, img, 2.0f, "", c.antiClock, false);
    EXPECT_FLOAT_EQ(img->fillAmount(), c.atStart);
    frames(8);  // 1 s
    EXPECT_NEAR(img->fillAmount(), c.midway, 1e-5f);
    frames(8);  // exactly 2 s: not yet fired
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(img->fillAmount(), c.lastFrameBefore, 1e-5f);
    frames(1);
    EXPECT_EQ(fired, 1);
    // Firing leaves the ring full in both directions, so the anticlockwise case jumps from 0 back
    // to 1.
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
    frames(4);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f) << "an ended timer leaves the image alone";
  }
}

TEST_F(FunctionTimerTest, TheFillFormCopesWithItsImageGoing) {
  auto* img = eng::GameObject::create("Ring")->addComponent<eng::Image>();
  int fired = 0;
  FunctionTimer::Create([&] { ++fired; }, img, 0.5f, "", true, false);
  // Losing the image must not cancel the action: it still runs once the time passes 0.5 s, within
  // the six frames.
  eng::destroy(&img->gameObject());
  frames(6);
  EXPECT_EQ(fired, 1);
}

TEST_F(FunctionTimerTest, StoppingByNameEndsOnlyThoseAndLeavesUnnamedTimersRunning) {
  std::vector<std::string> fired;
  auto note = [&](std::string what) { return [&fired, what] { fired.push_back(what); }; };
  // All created in one frame.
  FunctionTimer::Create(note("a"), 0.2f);
  auto b = FunctionTimer::Create(note("b"), 0.2f, "revive");
  FunctionTimer::Create(note("c"), 0.3f);
  FunctionTimer::Create(note("d"), 0.2f, "revive");
  FunctionTimer::Create(note("e"), 0.2f, "other");
  FunctionTimer::StopeTimer("revive");
  EXPECT_TRUE(b->isDestroySelf);
  // Five were created and both "revive" timers left the list at once, without waiting for a frame.
  EXPECT_EQ(FunctionTimer::activeTimerList->size(), 3u);
  FunctionTimer::StopeTimer("nobody");
  frames(4);
  // "a" and "e" pass 0.2 s in frame two (0.25 s), in creation order; "c" needs frame three (0.375
  // s) to pass 0.3 s.
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "e", "c"}));
  EXPECT_TRUE(FunctionTimer::activeTimerList->empty());
  EXPECT_EQ(eng::GameObject::find("FunctionTimer"), nullptr) << "an ended timer's object is gone";
}

TEST_F(FunctionTimerTest, AnActionMayStopItselfOrStartAnotherTimer) {
  int chained = 0;
  FunctionTimer::Create(
      [&] {
        // Runs while this timer is firing, so both the stop and the Create below change the timers
        // in the middle of an update.
        FunctionTimer::StopeTimer("self");
        FunctionTimer::Create([&] { ++chained; }, 0.1f);
      },
      0.1f, "self");
  frames(4);
  EXPECT_EQ(chained, 1);
  EXPECT_TRUE(FunctionTimer::activeTimerList->empty());
}

TEST_F(FunctionTimerTest, AfterASceneLoadTheFirstNewTimerStartsAFreshList) {
  eng::SceneManager::registerScene(1, "InsectScene", [] {});
  eng::SceneManager::registerScene(2, "LizardScene", [] {});
  eng::SceneManager::loadSceneNow(1);
  int oldFired = 0;
  FunctionTimer::Create([&] { ++oldFired; }, 0.5f);
  eng::Ref<eng::GameObject> oldHolder = FunctionTimer::initObject.get();
  ASSERT_TRUE(oldHolder);

  eng::SceneManager::loadScene(2);
  // The requested load takes effect during this frame, which also clears the old holder.
  frames(1);
  EXPECT_FALSE(FunctionTimer::initObject.get());

  int newFired = 0;
  FunctionTimer::Create([&] { ++newFired; }, 0.2f);
  EXPECT_TRUE(FunctionTimer::initObject.get());
  EXPECT_NE(FunctionTimer::initObject.get(), oldHolder);
  EXPECT_EQ(FunctionTimer::activeTimerList->size(), 1u);
  // One second passes both delays, so the old timer's silence is not just a matter of too little
  // time.
  frames(8);
  EXPECT_EQ(newFired, 1);
  EXPECT_EQ(oldFired, 0) << "a timer of the unloaded scene fired";
}


// An ended timer's object is taken by the next timer: the old handle to it reads as empty, and a
// timer someone still holds is never handed out again as another.
TEST_F(FunctionTimerTest, AnEndedTimersObjectIsTakenByTheNextTimer) {
  int first = 0, second = 0, third = 0;
  std::shared_ptr<FunctionTimer> held = FunctionTimer::Create([&] { ++first; }, 0.1f, "Shown");
  const eng::Ref<eng::GameObject> firstObject = held->obj;
  // The Ref reads as empty once the timer ends, so the raw address is kept to recognise the object
  // when it is reused.
  eng::GameObject* raw = firstObject.get();
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->name(), "FunctionTimer_Shown");
  frames(2);
  EXPECT_EQ(first, 1);
  EXPECT_FALSE(firstObject) << "the ended timer's object reads as destroyed";
  EXPECT_EQ(eng::GameObject::find("FunctionTimer_Shown"), nullptr);

  std::shared_ptr<FunctionTimer> next = FunctionTimer::Create([&] { ++second; }, 0.2f);
  EXPECT_EQ(next->obj.get(), raw) << "the kept object is used again";
  EXPECT_EQ(raw->name(), "FunctionTimer");
  EXPECT_NE(next, held) << "the ended timer is still held: a new one is made";
  EXPECT_TRUE(held->isDestroySelf);
  // At 0.125 s the new timer is still short of 0.2 s; time carried over from the ended one would
  // fire it here.
  frames(1);
  EXPECT_EQ(second, 0);
  frames(1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 1);

  // Stopped by name, the object goes back as well and the action never runs.
  FunctionTimer::Create([&] { ++third; }, 0.1f, "Stopped");
  FunctionTimer::StopeTimer("Stopped");
  frames(3);
  EXPECT_EQ(third, 0);
  EXPECT_TRUE(FunctionTimer::activeTimerList->empty());
}

}  // namespace
}  // namespace MergeSystem
