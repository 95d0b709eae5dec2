// The race in the terminal game: the action key starts and ends races, the arrows slide the
// racing insect, and the text view shows the lane with its pads, hurdles, skulls and racers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/race_objects.h"
#include "drivers/play/play_loop.h"
#include "drivers/play/text_view.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "support/shipped_content.h"

namespace {

using drivers::play::PlayKey;
using drivers::play::PlayLoop;
using drivers::play::RaceMark;

// Simulated seconds per frame, so the time limits below count game time: a limit of 10 is about
// 600 frames, however fast the machine is.
constexpr double kFrame = 1.0 / 60.0;

class RacePlayTest : public ::testing::Test {
 protected:
  // GoogleTest calls this before the fixture's members are destroyed, so loop_ still exists while
  // the engine is reset for the next test.
  void TearDown() override { eng::engine().reset(); }

  // Tests the condition before each frame, so one that already holds costs no frame, and once more
  // after the last. The keys go into every frame, as if held down.
  template <class F>
  bool runUntil(F done, double seconds, std::vector<PlayKey> keys = {}) {
    for (double t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      loop_.frame(keys, kFrame);
    }
    return done();
  }
  // Matches only the start of the state text, because more can follow the name, such as the place
  // during a race.
  bool stateIs(const char* s) { return loop_.view().state.rfind(s, 0) == 0; }
  void startAtHome() {
    drivers::play::PlayOptions o;
    o.scene = content::race_objects::kRaceSceneName;
    std::string error;
    ASSERT_TRUE(loop_.start(o, error)) << error;
    ASSERT_TRUE(runUntil([&] { return stateIs("HomeRace"); }, 10)) << loop_.view().state;
  }

  PlayLoop loop_{shipped()};
};

TEST_F(RacePlayTest, TheViewShowsTheLaneAheadWithItsPadsHazardsAndRacers) {
  startAtHome();
  const drivers::play::ViewFrame v = loop_.view();
  // Indexed by the numeric value of each item's mark, so those values must stay within 0 to 5.
  int marks[6] = {};
  for (const auto& item : v.items) ++marks[static_cast<int>(item.race)];
  EXPECT_GT(marks[static_cast<int>(RaceMark::Boost)], 0);
  EXPECT_EQ(marks[static_cast<int>(RaceMark::Power)], 1);
  EXPECT_GT(marks[static_cast<int>(RaceMark::Skull)], 0);
  EXPECT_GT(marks[static_cast<int>(RaceMark::Hurdle)], 0);
  EXPECT_EQ(marks[static_cast<int>(RaceMark::Racer)], 3);
  drivers::play::ViewOptions o;
  o.colour = false;
  o.rows = 40;
  drivers::play::TextView view(o);
  const std::string text = view.render(v);
  EXPECT_NE(text.find("race 1 | HomeRace"), std::string::npos) << text;
  EXPECT_NE(text.find('@'), std::string::npos);
  EXPECT_NE(text.find(">>"), std::string::npos) << text;
  EXPECT_NE(text.find("###"), std::string::npos) << text;
}

TEST_F(RacePlayTest, AnInsectHeldAtTheEdgeRunsPastTheHurdlesAndGoesOnToTheNextRace) {
  startAtHome();
  // The action key goes into this one frame only; the wait that follows presses nothing.
  loop_.frame({PlayKey::Action}, kFrame);
  ASSERT_TRUE(runUntil([&] { return stateIs("GameplayRace"); }, 2)) << loop_.view().state;
  EXPECT_NE(loop_.view().state.find("place"), std::string::npos);
  const float before = loop_.view().side;
  // Twenty frames are a third of a second, in which the insect must slide more than 3 units.
  for (int i = 0; i < 20; ++i) loop_.frame({PlayKey::Right}, kFrame);
  EXPECT_GT(loop_.view().side, before + 3);
  // Out at the right edge the first track's hurdles all miss the insect.
  ASSERT_TRUE(runUntil([&] { return stateIs("CompleteRace"); }, 60)) << loop_.view().state;
  EXPECT_NE(loop_.view().hint.find("next race"), std::string::npos);
  // Action is held until loading shows, then released by the condition check, so it is not carried
  // into the next home state, where it would start the race.
  ASSERT_TRUE(runUntil([&] { return stateIs("Loading"); }, 10, {PlayKey::Action}));
  ASSERT_TRUE(runUntil([&] { return stateIs("HomeRace"); }, 10)) << loop_.view().state;
  EXPECT_EQ(loop_.view().stage, 2);
}

TEST_F(RacePlayTest, AnUnsteeredRaceCrashesAndIsRetriedOnTheSameTrack) {
  startAtHome();
  loop_.frame({PlayKey::Action}, kFrame);
  // No arrow is pressed during this wait, so the crash comes from the insect's starting line.
  ASSERT_TRUE(runUntil([&] { return stateIs("FailRace"); }, 60)) << loop_.view().state;
  EXPECT_NE(loop_.view().hint.find("retry"), std::string::npos);
  ASSERT_TRUE(runUntil([&] { return stateIs("Loading"); }, 10, {PlayKey::Action}));
  ASSERT_TRUE(runUntil([&] { return stateIs("HomeRace"); }, 10)) << loop_.view().state;
  EXPECT_EQ(loop_.view().stage, 1);
}

}  // namespace
