// Keyboard play on the shipped content: keys become a finger on the input panel, and the text
// view shows the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "support/shipped_content.h"
#include "drivers/play/keyboard_steering.h"
#include "drivers/play/play_loop.h"
#include "drivers/play/text_view.h"
#include "content/scene_objects.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/character/input_controller.h"

namespace {

using drivers::play::PlayKey;
using drivers::play::PlayLoop;
using drivers::sim::ItemKind;

// The tests step the game by this fixed time, so their limits in seconds are game time and do not
// depend on the speed of the machine.
constexpr double kFrame = 1.0 / 60.0;

TEST(PlayKeys, TerminalBytesDecode) {
  struct Case {
    std::string bytes;
    std::vector<PlayKey> keys;
  };
  // Terminals send an arrow key as an escape, then [ or O depending on their mode, then A for up,
  // B for down, C for right or D for left. The byte \x03 is what Ctrl+C gives when the terminal
  // does not turn it into a signal.
  const Case cases[] = {
      {"\x1b[D\x1b[C", {PlayKey::Left, PlayKey::Right}},
      {"\x1bOD", {PlayKey::Left}},
      {"adAD", {PlayKey::Left, PlayKey::Right, PlayKey::Left, PlayKey::Right}},
      {" \r\n", {PlayKey::Action, PlayKey::Action, PlayKey::Action}},
      {"q\x03", {PlayKey::Quit, PlayKey::Quit}},
      {"\x1b[A\x1b[B\x1bOA", {PlayKey::Up, PlayKey::Down, PlayKey::Up}},
      {"wW", {PlayKey::Up, PlayKey::Up}},
      {"x\x1b", {}},            // unknown byte, lone escape
      {"d\x1b[", {PlayKey::Right}},  // a sequence cut off at the end
      {"usgbrn", {PlayKey::Upgrade, PlayKey::Speed, PlayKey::Gallery, PlayKey::Buy, PlayKey::Revive, PlayKey::NoThanks}},
  };
  for (const Case& c : cases) {
    std::vector<PlayKey> got;
    drivers::play::decodeKeys(c.bytes, got);
    // Only the length is printed, because raw escape bytes would act on the terminal that shows
    // the message.
    EXPECT_EQ(got, c.keys) << "bytes of length " << c.bytes.size();
  }
}

// Each test gets a fresh loop over the shipped content and drives it frame by frame. The helpers
// build on each other: startRun goes through startAtHome, and both wait with runUntil for a state
// shown in the view.
class PlayLoopTest : public ::testing::Test {
 protected:
  // The engine is reached through a global function and outlives the fixture, so it is reset here
  // to keep one test's state from the next. The loop still exists at this point, since members are
  // destroyed after TearDown.
  void TearDown() override { eng::engine().reset(); }

  // Frames without keys until `done`, at most `seconds` of game time.
  template <class F>
  bool runUntil(F done, double seconds, std::vector<PlayKey> keys = {}) {
    // Keys that are given count as held in every frame. The condition is checked before each frame
    // and once more at the end, so a state reached in the last frame still counts.
    for (double t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      loop_.frame(keys, kFrame);
    }
    return done();
  }
  // A player past the first level's tutorial (the keys are what these cases look at).
  void startAtHome() {
    std::string error;
    // The preferences are set in a callback handed to start, so that they belong to the start
    // itself and are not written after the game is already up.
    ASSERT_TRUE(loop_.start(drivers::play::PlayOptions{}, error, [] {
      eng::Prefs::setInt("Id", 6);
      eng::Prefs::setInt("Tutorial", 1);
    })) << error;
    ASSERT_TRUE(runUntil([&] { return loop_.view().state == "Home"; }, 10)) << loop_.view().state;
  }
  // These helpers return void because a failing ASSERT leaves the function it stands in with a
  // plain return.
  void startRun() {
    startAtHome();
    loop_.frame({PlayKey::Action}, kFrame);
    ASSERT_TRUE(runUntil([&] { return loop_.view().state == "Gameplay"; }, 5)) << loop_.view().state;
  }
  // The panel is looked up at each call, so no pointer is kept across a new start. The result is
  // null if the scene has no such object.
  static game::InputController* panel() {
    eng::GameObject* go = eng::GameObject::find(content::objects::kInputPanel);
    return go ? go->getComponent<game::InputController>() : nullptr;
  }

  PlayLoop loop_{shipped()};
};

TEST_F(PlayLoopTest, ArrowsPressDragAndReleaseOnTheInputPanel) {
  struct Case {
    PlayKey key;
    float sign;
  };
  // The sign turns both directions into the same checks: multiplied by it, a move to the left
  // counts as positive too. The second case starts the same loop again on top of the first run.
  for (const Case c : {Case{PlayKey::Right, 1.0f}, Case{PlayKey::Left, -1.0f}}) {
    SCOPED_TRACE(c.sign > 0 ? "right" : "left");
    startRun();
    ASSERT_NE(panel(), nullptr);
    const float sideBefore = loop_.view().side;

    loop_.frame({c.key}, kFrame);  // queues the press
    loop_.frame({c.key}, kFrame);  // the press lands
    EXPECT_TRUE(loop_.steering().fingerDown());
    EXPECT_TRUE(panel()->IsInside) << "the finger went down on the input panel";
    float strongest = 0;
    // Twenty frames are a third of a second. In none of them may the axis point against the key,
    // while the strength is judged by the peak alone.
    for (int i = 0; i < 20; ++i) {
      loop_.frame({c.key}, kFrame);
      const float h = c.sign * eng::Input::getAxis("Horizontal");
      EXPECT_GE(h, 0.0f) << "frame " << i;
      strongest = std::max(strongest, h);
    }
    EXPECT_GT(strongest, 0.1f) << "Horizontal follows the key";
    EXPECT_GT(c.sign * (loop_.view().side - sideBefore), 0.05f) << "the insect moved that way";

    // Keys stop: the finger rests, then lifts.
    bool lifted = false;
    // The wait is limited to twice the lift delay. The loop stops at the frame that reports the
    // lift, so the checks below see the state of that very frame.
    for (double t = 0; t < 2 * drivers::play::KeyboardSteering::kLiftAfter && !lifted; t += kFrame) {
      loop_.frame({}, kFrame);
      lifted = eng::Input::pointerUp();
    }
    EXPECT_TRUE(lifted);
    EXPECT_FALSE(loop_.steering().fingerDown());
    EXPECT_FALSE(panel()->IsInside);
  }
}

TEST_F(PlayLoopTest, NoFingerBeforeTheRunStarts) {
  startAtHome();
  // On the home screen a steering key must not put a finger down, as there is no run to steer yet.
  for (int i = 0; i < 5; ++i) loop_.frame({PlayKey::Right}, kFrame);
  EXPECT_FALSE(loop_.steering().fingerDown());
  EXPECT_FALSE(eng::Input::pointerHeld());
}

TEST_F(PlayLoopTest, ActionAfterTheStageEndsPlaysOn) {
  startRun();
  const int stage = loop_.view().stage;
  // The run is not steered, so either ending is accepted, and the checks below follow the one that
  // came.
  auto over = [&] { return loop_.view().state == "Complete" || loop_.view().state == "Fail"; };
  ASSERT_TRUE(runUntil(over, 240)) << loop_.view().state;
  // This is kept now because the state moves on to Loading and Home, while the expected stage
  // still depends on how the run ended.
  const bool completed = loop_.view().state == "Complete";
  // The end screen names the stage that ended and what ended it.
  EXPECT_EQ(loop_.view().stage, stage);
  EXPECT_NE(loop_.view().hint.find(completed ? "stage complete (" : "stage failed ("), std::string::npos)
      << loop_.view().hint;
  // Pressed at once and on until it takes: the end sequence plays, then the scene loads once
  // and comes back to its home screen with the saved stage.
  loop_.frame({PlayKey::Action}, kFrame);
  EXPECT_EQ(loop_.view().state, completed ? "Complete" : "Fail") << "the end sequence is not cut short";
  ASSERT_TRUE(runUntil([&] { return loop_.view().state == "Loading"; }, 10, {PlayKey::Action}));
  // No key is held here, so the action key cannot leave the home screen as soon as it appears.
  ASSERT_TRUE(runUntil([&] { return loop_.view().state == "Home"; }, 10)) << loop_.view().state;
  // A completed stage leads to the next one, and a failed one is offered again.
  EXPECT_EQ(loop_.view().stage, completed ? stage + 1 : stage);
  loop_.frame({PlayKey::Action}, kFrame);
  EXPECT_TRUE(runUntil([&] { return loop_.view().state == "Gameplay"; }, 5)) << loop_.view().state;
}

// The home screen's buttons as keys: the upgrade and the gallery with their prices.
TEST_F(PlayLoopTest, HomeKeysBuyAnUpgradeAndAnInsectFromTheGallery) {
  startAtHome();
  // The coins are set once the home screen is up, so the panel has to work from the current
  // amount. The upgrade then takes 20 of the 100 and leaves 80.
  eng::Prefs::setInt("Coin", 100);
  // The lines are read anew at each call, so the text matches the latest frame.
  auto panel = [&] {
    std::string all;
    for (const auto& line : loop_.view().panel) all += line + "\n";
    return all;
  };
  EXPECT_NE(panel().find("[u] evolve: 20 coins"), std::string::npos) << panel();
  const int evolution = loop_.view().evolution;
  loop_.frame({PlayKey::Upgrade}, kFrame);
  EXPECT_EQ(loop_.view().evolution, evolution + 1);
  EXPECT_EQ(loop_.view().coins, 80);
  loop_.frame({PlayKey::Gallery}, kFrame);
  EXPECT_NE(panel().find("[b] buy"), std::string::npos) << panel();
  loop_.frame({PlayKey::Buy}, kFrame);
  EXPECT_EQ(loop_.view().evolution, evolution + 2);
  // The gallery price is not fixed by this test, which only asks that something was paid.
  EXPECT_LT(loop_.view().coins, 80);
  // The same key that opened the gallery closes it.
  loop_.frame({PlayKey::Gallery}, kFrame);
  EXPECT_EQ(panel().find("gallery: wearing"), std::string::npos) << "closed";
}

TEST_F(PlayLoopTest, QuitEndsTheLoop) {
  startAtHome();
  EXPECT_FALSE(loop_.frame({PlayKey::Quit}, kFrame));
  // Once the player has quit, the loop stays ended, even for a frame without keys.
  EXPECT_FALSE(loop_.frame({}, kFrame));
}

TEST_F(PlayLoopTest, FirstFrameShowsTheInsectFoodAndStatus) {
  startAtHome();
  const drivers::play::ViewFrame v = loop_.view();
  ASSERT_FALSE(v.items.empty());
  drivers::play::ViewOptions o;
  // Without colour there are no escape codes between the characters, so plain text can be searched
  // for.
  o.colour = false;
  o.rows = 60;
  drivers::play::TextView view(o);
  const std::string text = view.render(v);
  EXPECT_NE(text.find('@'), std::string::npos);
  EXPECT_NE(text.find("stage 1 | Home | evolution " + std::to_string(v.evolution)), std::string::npos) << text;
  EXPECT_NE(text.find("coins "), std::string::npos);
  // One fruit drawn with its level in round brackets is enough. Fruits 40 or more ahead are passed
  // over, since the view need not reach that far.
  bool food = false;
  for (const auto& item : v.items)
    if (item.kind == ItemKind::Fruit && item.at < v.distance + 40)
      food = food || text.find("(" + std::to_string(item.level) + ")") != std::string::npos;
  EXPECT_TRUE(food) << text;
}

// The insect has evolution 3 in all cases, so levels up to 3 are green (code 32) and higher ones
// red (code 31). Gates are matched by their label alone, and their level of 0 plays no part.
TEST(TextView, ItemsShowLevelsColouredByWhetherTheyCanBeEaten) {
  struct Case {
    ItemKind kind;
    int level;
    std::string shown;  // colour code then label
  };
  const Case cases[] = {
      {ItemKind::Fruit, 3, "\x1b[32m(3)"},     // equal: edible
      {ItemKind::Insect, 2, "\x1b[32m<2>"},    // smaller: edible
      {ItemKind::Insect, 9, "\x1b[31m<9>"},    // bigger
      {ItemKind::Step, 12, "\x1b[31m=12="},
      {ItemKind::UpGate, 0, "[+1]"},
      {ItemKind::DownGate, 0, "[-1]"},
  };
  drivers::play::TextView view;  // one view for all: nothing of a frame stays in the next
  std::string previous;
  for (const Case& c : cases) {
    drivers::play::ViewFrame f;
    f.evolution = 3;
    f.distance = 0;
    f.items.push_back({5, 0.5f, c.kind, c.level});
    const std::string text = view.render(f);
    EXPECT_NE(text.find(c.shown), std::string::npos) << c.shown;
    if (!previous.empty()) {
      // The label of the case before must be gone, which would fail if the view kept old items.
      EXPECT_EQ(text.find(previous), std::string::npos) << previous;
    }
    // Only the label after the colour code is kept, so "\x1b[32m(3)" becomes "(3)". A gate has no
    // m in its text: find gives npos, adding 1 wraps to 0, and the whole label stays.
    previous = c.shown.substr(c.shown.find('m') + 1);
  }
}

TEST(TextView, AheadIsDownTheScreenAndRightIsRight) {
  drivers::play::ViewFrame f;
  f.evolution = 1;
  f.side = 0;
  // The near fruit lies 2 ahead on the left and the far one 10 ahead on the right. Their levels
  // differ so that each can be found in the text.
  f.items = {{2, -2.0f, ItemKind::Fruit, 1}, {10, 1.5f, ItemKind::Fruit, 7}};
  drivers::play::ViewOptions o;
  o.colour = false;
  drivers::play::TextView view(o);
  const std::string text = view.render(f);
  const size_t insect = text.find('@'), near = text.find("(1)"), far = text.find("(7)");
  ASSERT_NE(near, std::string::npos);
  ASSERT_NE(far, std::string::npos);
  // Text runs from top to bottom, so a smaller offset means higher up on the screen.
  EXPECT_LT(insect, near);
  EXPECT_LT(near, far);
  // Counts from the last newline before the position, so the first character of a line is in
  // column 1. On the first line rfind gives npos and the subtraction wraps to at + 1, which fits
  // the same count.
  auto column = [&](size_t at) { return at - text.rfind('\n', at); };
  EXPECT_LT(column(near), column(insect));
  EXPECT_GT(column(far), column(insect));
}

}  // namespace
