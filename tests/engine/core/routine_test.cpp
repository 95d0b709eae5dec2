/*
 * Checks when coroutines and delayed calls start, resume and stop while the tests step engine
 * frames by hand. Runner's routines write to a log or note the frame in which they resumed, and
 * the tests compare that with the time that has passed. Owners are deactivated, disabled or
 * destroyed midway to see what still runs. SelfStopper covers the harder case of a routine that is
 * stopped from inside its own code. Fixed steps are counted here too, since they follow the same
 * scaled game time.
 */
#include "engine_fixture.h"

using namespace eng;

namespace {
class Runner : public Behaviour {
 public:
  ENG_COMPONENT(Runner)
  std::vector<std::string> log;
  // Zero means not resumed yet; the stepping loop and the time scale test both rely on that.
  uint64_t resumedAt = 0;
  Routine waitSeconds(double s) {
    log.push_back("begin");
    co_await WaitForSeconds{s};
    resumedAt = Time::frameCount();
    log.push_back("end");
  }
  Routine waitReal(double s) {
    co_await WaitForSecondsRealtime{s};
    resumedAt = Time::frameCount();
  }
  // Keeps only the pointer and reads it each time the condition is checked, so the flag must
  // outlive the routine.
  Routine waitFlag(bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    log.push_back("flag");
  }
  Routine child() {
    co_await nextFrame();
    log.push_back("child");
  }
  Routine parent() {
    co_await child();
    log.push_back("parent");
  }
  Routine endOfFrame() {
    co_await WaitForEndOfFrame{};
    log.push_back("eof");
  }
};
}  // namespace

using Routines = EngineTest;

TEST_F(Routines, FirstSegmentRunsInsideTheStartCall) {
  auto* r = GameObject::create("r")->addComponent<Runner>();
  r->startCoroutine(r->waitSeconds(1));
  EXPECT_EQ(r->log, std::vector<std::string>{"begin"});
}

TEST_F(Routines, WaitResumesInTheFirstFrameWhoseAccumulatedTimeReachesIt) {
  struct Case {
    double frame, wait;
    uint64_t expectedFrames;
  };
  // With frames of 0.15 the sums are 0.15, 0.30 and 0.45, so a wait of 0.4 ends in the third. In
  // the other cases the frames add up to the wait exactly, so rounding in the sum must not cost an
  // extra frame.
  for (Case c : {Case{0.1, 0.4, 4}, Case{0.15, 0.4, 3}, Case{1.0 / 60, 0.4, 24}, Case{1.0 / 30, 2.0, 60}}) {
    engine().reset();
    auto* r = GameObject::create("r")->addComponent<Runner>();
    uint64_t startFrame = Time::frameCount();
    r->startCoroutine(r->waitSeconds(c.wait));
    // The limit of 200 frames keeps a routine that never resumes from hanging the test; the check
    // below then fails instead.
    for (int i = 0; i < 200 && r->resumedAt == 0; ++i) engine().step(c.frame);
    EXPECT_EQ(r->resumedAt - startFrame, c.expectedFrames) << "frame " << c.frame << " wait " << c.wait;
  }
}

TEST_F(Routines, GameTimeWaitFreezesAtTimeScaleZeroWhileRealTimeWaitGoesOn) {
  auto* a = GameObject::create("a")->addComponent<Runner>();
  auto* b = GameObject::create("b")->addComponent<Runner>();
  a->startCoroutine(a->waitSeconds(0.2));
  b->startCoroutine(b->waitReal(0.2));
  Time::setTimeScale(0);
  frames(5);
  EXPECT_EQ(a->resumedAt, 0u);
  EXPECT_NE(b->resumedAt, 0u);
  Time::setTimeScale(1);
  // Two frames of 0.1 are needed for the whole 0.2 wait, because none of the frozen frames counted
  // towards it.
  frames(2);
  EXPECT_NE(a->resumedAt, 0u);
}

TEST_F(Routines, DeactivatingStopsRoutinesButDisablingTheComponentDoesNot) {
  auto* a = GameObject::create("a")->addComponent<Runner>();
  auto* b = GameObject::create("b")->addComponent<Runner>();
  RoutineHandle ha = a->startCoroutine(a->waitSeconds(0.3));
  RoutineHandle hb = b->startCoroutine(b->waitSeconds(0.3));
  a->gameObject().setActive(false);
  b->setEnabled(false);
  // The handle reads as stopped right after deactivation, with no frame in between.
  EXPECT_FALSE(ha.running());
  frames(4);
  EXPECT_EQ(a->log, std::vector<std::string>{"begin"});
  EXPECT_EQ(b->log, (std::vector<std::string>{"begin", "end"}));
  EXPECT_FALSE(hb.running());
}

TEST_F(Routines, DestroyedOwnerEndsItsRoutinesAndDelayedCalls) {
  auto* go = GameObject::create("a");
  auto* r = go->addComponent<Runner>();
  bool flag = false;
  int calls = 0;
  RoutineHandle h = r->startCoroutine(r->waitFlag(&flag));
  r->invoke("Later", 0.3, [&] { ++calls; });
  destroy(go);
  frames(1);
  // The condition turns true only after the owner is gone, so a routine still being polled would
  // resume here.
  flag = true;
  frames(5);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(calls, 0);
}

TEST_F(Routines, ConditionChildAndEndOfFrameWaits) {
  auto* r = GameObject::create("r")->addComponent<Runner>();
  bool flag = false;
  r->startCoroutine(r->waitFlag(&flag));
  r->startCoroutine(r->parent());
  r->startCoroutine(r->endOfFrame());
  // Each routine reaches its first wait before it logs anything, so the start calls leave the log
  // empty.
  EXPECT_TRUE(r->log.empty());
  frames(1);
  // The parent goes on in the frame its child ends.
  EXPECT_EQ(r->log, (std::vector<std::string>{"child", "parent", "eof"}));
  flag = true;
  frames(1);
  EXPECT_EQ(r->log.back(), "flag");
}

TEST_F(Routines, DelayedCallsByNameGoOnWhileInactiveAndCancelByName) {
  auto* r = GameObject::create("r")->addComponent<Runner>();
  int a = 0, b = 0, rep = 0;
  r->invoke("A", 0.2, [&] { ++a; });
  r->invoke("B", 0.2, [&] { ++b; });
  r->invokeRepeating("R", 0.1, 0.2, [&] { ++rep; });
  EXPECT_TRUE(r->isInvoking("A"));
  r->cancelInvoke("B");
  r->gameObject().setActive(false);
  frames(5);  // 0.5 s: R fires at 0.1, 0.3, 0.5
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(rep, 3);
  EXPECT_FALSE(r->isInvoking("A"));
}

TEST_F(Routines, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
  auto* go = GameObject::create("r");
  auto* rec = go->addComponent<Recorder>();
  frames(1, 0.1);  // start runs; 5 fixed steps of 0.02 in this frame
  EXPECT_EQ(rec->fixedSteps, 5);
  Time::setTimeScale(0.5);
  // At half scale the frame adds 0.05 s of game time, which holds two steps of 0.02, so the count
  // goes from 5 to 7.
  frames(1, 0.1);
  EXPECT_EQ(rec->fixedSteps, 7);
  Time::setTimeScale(0);
  frames(3, 0.1);
  EXPECT_EQ(rec->fixedSteps, 7);
  Time::setTimeScale(1);
  frames(1, 1.0);  // a long frame counts at most 1/3 s
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
}

namespace {
class SelfStopper : public Behaviour {
 public:
  ENG_COMPONENT(SelfStopper)
  std::vector<std::string> log;
  // Deactivates the owner while startCoroutine is still running the first segment, so the stop
  // arrives before the routine has reached any wait.
  Routine hideThenWait() {
    gameObject().setActive(false);
    co_await nextFrame();
    log.push_back("after");
  }
  // The condition stops its own routine and starts another, which may take the freed slot.
  Routine waitOnStoppingCondition() {
    std::string note(64, 'x');  // large enough that the condition's captures live on the heap
    auto stopsItself = [this, note] {
      stopAllCoroutines();
      startCoroutine(longWait());
      // Reads a capture after the routine that was waiting on this condition has been stopped, so
      // the condition must stay alive until its call returns. The result is true, which must not
      // resume whichever routine now holds the slot.
      return !note.empty();
    };
    co_await WaitUntil{stopsItself};
    log.push_back("resumed");
  }
  Routine longWait() {
    // Ten seconds is far longer than the test runs, so this routine gets past its wait only if it
    // is resumed by mistake.
    co_await WaitForSeconds{10};
    log.push_back("long wait over");
  }
};
}  // namespace

TEST_F(Routines, RoutineThatDeactivatesItsOwnerInItsFirstSegmentIsStopped) {
  auto* s = GameObject::create("s")->addComponent<SelfStopper>();
  RoutineHandle h = s->startCoroutine(s->hideThenWait());
  EXPECT_FALSE(h.running());
  frames(3);
  EXPECT_TRUE(s->log.empty());
}

TEST_F(Routines, ConditionThatStopsItsOwnRoutineEndsItWithoutResumingAnother) {
  auto* s = GameObject::create("s")->addComponent<SelfStopper>();
  s->startCoroutine(s->waitOnStoppingCondition());
  frames(3);
  EXPECT_TRUE(s->log.empty());
}
