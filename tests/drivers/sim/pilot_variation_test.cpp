// The pilot's skill changes how a stage is played, and a seed always plays it the same way.
#include <gtest/gtest.h>

#include <sstream>

#include "drivers/sim/session.h"
#include "engine/engine.h"
#include "support/shipped_content.h"

namespace {

using namespace drivers::sim;

std::string play(uint32_t seed, PilotSkill skill) {
  SessionOptions o;
  o.stages = 1;
  o.seed = seed;
  o.skill = skill;
  std::ostringstream out;
  SessionResult r = runSession(shipped(), o, out);
  EXPECT_TRUE(r.ok) << r.error;
  eng::engine().reset();
  // The header names the pilot; the rest is the play.
  std::string text = out.str();
  return text.substr(text.find('\n') + 1);
}

TEST(PilotVariation, SkillAndSeedShapeTheRun) {
  const PilotSkill clumsy{0.4f, 0.4f, 0.3f};
  const std::string a = play(4, clumsy);
  EXPECT_EQ(a, play(4, clumsy));        // a seed replays exactly
  EXPECT_NE(a, play(4, PilotSkill{}));  // mistakes change the run
  EXPECT_NE(a, play(5, clumsy));        // another seed, other mistakes
}

}  // namespace
