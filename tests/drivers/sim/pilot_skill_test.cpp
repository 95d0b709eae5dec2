/*
 * Checks how a pilot's text description becomes a style with skill numbers, and how it is written
 * back as a name. The text is an optional preset followed by comma-separated settings; a bad one
 * is reported through the error string, which is empty on success.
 */
#include "drivers/sim/pilot_skill.h"

#include <gtest/gtest.h>

namespace {

using namespace drivers::sim;

TEST(PilotSkill, ReadsPresetsAndSettings) {
  auto good = parsePilot("good");
  ASSERT_EQ(good.error, "");
  EXPECT_EQ(good.pilot.style, PilotStyle::Good);
  EXPECT_EQ(pilotName(good.pilot), "good");

  // With no preset named, settings are laid over the good pilot, so misjudge keeps that preset's
  // value. The name written back spells out the preset and drops the space after the comma.
  auto own = parsePilot("reaction=0.25, aim=0.3");
  ASSERT_EQ(own.error, "");
  EXPECT_EQ(own.pilot.style, PilotStyle::Good);
  EXPECT_FLOAT_EQ(own.pilot.skill.reaction, 0.25f);
  EXPECT_FLOAT_EQ(own.pilot.skill.aim, 0.3f);
  EXPECT_FLOAT_EQ(own.pilot.skill.misjudge, pilotPreset(PilotStyle::Good).skill.misjudge);
  EXPECT_EQ(pilotName(own.pilot), "good,reaction=0.25,aim=0.3");

  auto careless = parsePilot("careless,misjudge=0.5");
  ASSERT_EQ(careless.error, "");
  EXPECT_EQ(careless.pilot.style, PilotStyle::Careless);
  EXPECT_FLOAT_EQ(careless.pilot.skill.misjudge, 0.5f);
  EXPECT_FLOAT_EQ(careless.pilot.skill.aim, pilotPreset(PilotStyle::Careless).skill.aim);
}

TEST(PilotSkill, ErrorsNameWhatWasWrong) {
  struct Case {
    const char* text;
    // A fragment looked for anywhere in the error, so the rest of the wording may change.
    const char* mentions;
  };
  // A number with trailing text, as in 0.3x, is refused rather than read as 0.3, and the upper
  // limit depends on the setting: 1 for misjudge, 2 for reaction.
  for (const Case& c : {Case{"", "empty"}, Case{"reckless", "unknown pilot 'reckless'"},
                        Case{"speed=2", "unknown pilot setting 'speed'"}, Case{"aim=lots", "needs a number, not 'lots'"},
                        Case{"aim=", "needs a number"}, Case{"aim=0.3x", "needs a number"},
                        Case{"misjudge=1.5", "between 0 and 1"}, Case{"reaction=-1", "between 0 and 2"},
                        Case{"aim=0.1,careless", "must come first"}}) {
    auto r = parsePilot(c.text);
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << "'" << c.text << "' gave: " << r.error;
  }
}

}  // namespace
