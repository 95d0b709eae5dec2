// Sessions over the shipped stages with props: the transcript tells what they did, a good pilot
// keeps clearer of them than one that steers into everything, and slow motion never outlives
// its stretch of path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "drivers/sim/session.h"
#include "engine/engine.h"
#include "engine/prefs/prefs_store.h"
#include "support/shipped_content.h"

namespace {

using namespace drivers::sim;

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class PropsSession : public ::testing::Test {
 protected:
  void TearDown() override {
    eng::engine().reset();
    if (!save_.empty()) std::filesystem::remove(save_);
  }
  // Plays `stages` stages from the saved stage `from` (0-based) of the main scene.
  // `evolution` is the insect's saved evolution count (0: a fresh insect).
  std::string play(PilotStyle pilot, int from, int stages, int evolution = 0) {
    save_ = std::filesystem::temp_directory_path() /
            ("insects_props_" + std::to_string(::getpid()) + "_" + std::to_string(from) + "_" +
             std::to_string(static_cast<int>(pilot)) + ".json");
    std::filesystem::remove(save_);
    {
      eng::PrefsStore seed(save_);
      seed.setInt("InsectScene", from);
      if (evolution > 0) seed.setInt("LevelOfCharaInsectScene", evolution);
      EXPECT_TRUE(seed.save());
    }
    SessionOptions o;
    o.stages = stages;
    o.pilot = pilot;
    o.saveFile = save_;
    std::ostringstream out;
    SessionResult r = runSession(shipped(), o, out);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1) << "the game was left slowed";
    return out.str();
  }
  std::filesystem::path save_;
};

TEST_F(PropsSession, TheTranscriptTellsEnemiesShotsAndSlowMotion) {
  // Clover Field to Bramble Run: an enemy, a wave, a thrower with slow motion, a turret and a
  // jumping enemy.
  const std::string text = play(PilotStyle::Good, 1, 4);
  EXPECT_GE(count(text, "a stage enemy at "), 2) << text;
  EXPECT_EQ(count(text, "slow motion on"), count(text, "slow motion off")) << text;
  EXPECT_GE(count(text, "slow motion on"), 1) << text;
}

TEST_F(PropsSession, AGoodPilotTakesFewerHitsFromThePropsThanOneSteeringIntoThem) {
  auto hits = [](const std::string& t) { return count(t, "hit by a ") + count(t, "hurdle hit at "); };
  // Bramble Run: the turret and the jumping enemy, played once by each with an insect grown big
  // enough that the food leaves room to choose.
  const std::string good = play(PilotStyle::Good, 4, 1, 8);
  eng::engine().reset();
  const std::string careless = play(PilotStyle::Careless, 4, 1, 8);
  EXPECT_GT(count(careless, "hit by a bullet"), 0) << careless;
  EXPECT_LT(hits(good), hits(careless)) << good << "\n---\n" << careless;
}

}  // namespace
