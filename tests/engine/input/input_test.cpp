/*
 * Steps the engine frame by frame with scripted or queued events and checks the pointer, key, axis
 * and screen state that game code reads from Input. Events from the script or an outside source
 * are taken in during a frame's input step, and a probe component records what its update hook
 * then sees. Input is shared by all the tests, so one that installs its own source has to detach
 * it before that source goes out of scope.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "support/engine_test.h"

using namespace eng;

namespace {

struct PointerSeen {
  bool down, held, up;
  Vec2 pos;
  // The defaulted comparison lets a whole recorded run be checked against a list in one EXPECT_EQ.
  bool operator==(const PointerSeen&) const = default;
};

// Reads the pointer from its update hook, as game code does.
class PointerProbe : public Behaviour {
 public:
  ENG_COMPONENT(PointerProbe)
  std::vector<PointerSeen> seen;
  void update() override {
    seen.push_back({Input::pointerDown(), Input::pointerHeld(), Input::pointerUp(), Input::pointerPosition()});
  }
};

// A window-like source that hands over whatever was queued since the last poll.
class QueueSource : public InputSource {
 public:
  std::vector<InputEvent> queued;
  int polls = 0;
  void poll(std::vector<InputEvent>& out) override {
    ++polls;
    // Appends to `out` and then empties the queue, so an event is handed over in one poll and not
    // replayed in the next frame.
    out.insert(out.end(), queued.begin(), queued.end());
    queued.clear();
  }
};

InputEvent pointer(InputEvent::Kind k, Vec2 p) {
  InputEvent e;
  e.kind = k;
  e.position = p;
  return e;
}

class InputTest : public EngineTest {
 protected:
  PointerProbe* probe() {
    auto* p = GameObject::create("probe")->addComponent<PointerProbe>();
    engine().step(1.0 / 60);  // start hook; the probe records from the next frame on
    // Drops what the start-up frame may have recorded, so seen[0] is the first frame of the test's
    // own script.
    p->seen.clear();
    return p;
  }
};

TEST_F(InputTest, PressDragReleaseGivesDownOnceHeldBetweenAndUpOnce) {
  PointerProbe* p = probe();
  // One frame for the press, three for the drag, one for the release and one idle make the six
  // frames run below. The drag covers 300 in 3 frames, so x reads 200, 300, 400, and held is
  // already false in the frame that reports up.
  Input::scripted().press({100, 200}).dragTo({400, 200}, 3).release().idle(1);
  engine().runFrames(6);
  std::vector<PointerSeen> want = {
      {true, true, false, {100, 200}},  {false, true, false, {200, 200}}, {false, true, false, {300, 200}},
      {false, true, false, {400, 200}}, {false, false, true, {400, 200}}, {false, false, false, {400, 200}},
  };
  EXPECT_EQ(p->seen, want);
}

TEST_F(InputTest, HeldPointerStaysHeldWhenTheScriptRunsOut) {
  PointerProbe* p = probe();
  // No release is scripted, so frames 2 to 4 bring no events and the held state has to carry over
  // by itself.
  Input::scripted().press({5, 5});
  engine().runFrames(4);
  ASSERT_EQ(p->seen.size(), 4u);
  EXPECT_TRUE(p->seen[0].down);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(p->seen[i], (PointerSeen{false, true, false, {5, 5}})) << i;
}

TEST_F(InputTest, DownAndUpInOneFrameReportBothAndLeaveNothingHeld) {
  PointerProbe* p = probe();
  Input::scripted().frame({pointer(InputEvent::Kind::PointerDown, {10, 20}), pointer(InputEvent::Kind::PointerUp, {10, 20})});
  engine().runFrames(2);
  // held tells the state at the end of the frame, so a tap that begins and ends within one frame
  // shows only through down and up.
  EXPECT_EQ(p->seen[0], (PointerSeen{true, false, true, {10, 20}}));
  EXPECT_EQ(p->seen[1], (PointerSeen{false, false, false, {10, 20}}));
}

TEST_F(InputTest, ASecondDownWhileHeldIsNotANewPress) {
  PointerProbe* p = probe();
  Input::scripted().press({1, 1}).press({2, 2});
  engine().runFrames(2);
  // The second press still moves the pointer to {2, 2}; only the down edge is withheld, since the
  // pointer was held already.
  EXPECT_FALSE(p->seen[1].down);
  EXPECT_TRUE(p->seen[1].held);
  EXPECT_EQ(p->seen[1].pos, (Vec2{2, 2}));
}

TEST_F(InputTest, KeysHaveTheSameThreeStatesByEnumAndByName) {
  Input::scripted().keyPress(Key::Space).idle(1).keyRelease(Key::Space);
  engine().step(0.1);
  EXPECT_TRUE(Input::keyDown(Key::Space));
  EXPECT_TRUE(Input::key("space"));
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_FALSE(Input::keyDown(Key::A));
  engine().step(0.1);
  EXPECT_FALSE(Input::keyDown("space"));
  EXPECT_TRUE(Input::key(Key::Space));
  engine().step(0.1);
  EXPECT_TRUE(Input::keyUp(Key::Space));
  EXPECT_FALSE(Input::key(Key::Space));
  engine().step(0.1);
  EXPECT_FALSE(Input::keyUp(Key::Space));
  EXPECT_FALSE(Input::key("no such key"));
}

TEST_F(InputTest, AxesHoldWhatWasSetAndUnknownAxesReadZero) {
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
  Input::setAxis("Horizontal", -0.75f);
  Input::setAxis("Vertical", 0.25f);
  engine().runFrames(3);
  EXPECT_EQ(Input::getAxis("Horizontal"), -0.75f);
  EXPECT_EQ(Input::getAxis("Vertical"), 0.25f);
  Input::setAxis("Horizontal", 1);
  EXPECT_EQ(Input::getAxis("Horizontal"), 1.0f);
  // A scripted axis lands in the input step of its own frame.
  Input::scripted().idle(1).axis("Vertical", -1);
  // This step plays the idle frame, so Vertical keeps 0.25; the -1 arrives with the second step.
  engine().step(0.1);
  EXPECT_EQ(Input::getAxis("Vertical"), 0.25f);
  engine().step(0.1);
  EXPECT_EQ(Input::getAxis("Vertical"), -1.0f);
  Input::resetAxes();
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, EngineResetClearsHeldPointerScriptAxesAndScreen) {
  Input::setScreenSize(640, 480);
  Input::setAxis("Horizontal", 1);
  // Six frames are queued and one is played, so five are still pending when the engine is reset.
  Input::scripted().press({3, 3}).idle(5);
  engine().step(0.1);
  ASSERT_TRUE(Input::pointerHeld());
  engine().reset();
  EXPECT_FALSE(Input::pointerHeld());
  EXPECT_EQ(Input::scripted().pendingFrames(), 0);
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::screenWidth(), Input::kDefaultScreenWidth);
  EXPECT_EQ(Input::screenHeight(), Input::kDefaultScreenHeight);
  engine().step(0.1);
  EXPECT_FALSE(Input::pointerDown());
}

TEST_F(InputTest, AnOutsideSourceIsPolledOncePerFrame) {
  QueueSource src;
  Input::setSource(&src);
  src.queued = {pointer(InputEvent::Kind::PointerDown, {7, 8})};
  engine().step(0.1);
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_EQ(Input::pointerPosition(), (Vec2{7, 8}));
  src.queued = {pointer(InputEvent::Kind::PointerMove, {9, 8})};
  engine().step(0.1);
  EXPECT_EQ(Input::pointerDelta(), (Vec2{2, 0}));
  EXPECT_EQ(src.polls, 2);
  Input::setSource(nullptr);  // back to the built-in script
  engine().step(0.1);
  EXPECT_EQ(src.polls, 2);
}

TEST_F(InputTest, TheScriptIsFoldedInAfterAnOutsideSource) {
  QueueSource src;
  Input::setSource(&src);
  src.queued = {pointer(InputEvent::Kind::PointerDown, {7, 8})};
  Input::scripted().dragTo({20, 8});
  engine().step(0.1);
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_EQ(Input::pointerPosition(), (Vec2{20, 8}));  // the script's move came last
  // The source began this press and the script ends it: both feed the same pointer state.
  Input::scripted().release();
  engine().step(0.1);
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_EQ(src.polls, 2);
  Input::setSource(nullptr);
}

TEST_F(InputTest, ScreenSizeIsNeverBelowOnePixel) {
  Input::setScreenSize(0, -4);
  EXPECT_EQ(Input::screenWidth(), 1);
  EXPECT_EQ(Input::screenHeight(), 1);
}

}  // namespace
