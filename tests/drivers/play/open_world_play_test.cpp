// The open world played from the keyboard: after the first stage the keys work the floating
// stick through the pointer, the text view turns to a map of the area, and the end panel takes
// its keys.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "drivers/play/play_loop.h"
#include "drivers/play/text_view.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/joystick.h"
#include "game/character/character_controller.h"
#include "game/flow/reference_manager.h"
#include "support/shipped_content.h"

namespace {

using drivers::play::PlayKey;
using drivers::play::ViewFrame;
using drivers::play::WorldItem;
using drivers::play::WorldMark;

constexpr double kFrame = 1.0 / 60.0;

VANTORIX::CharacterController3::CharacterController* character() {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  return hub ? hub->characterController.get() : nullptr;
}

class OpenWorldPlayTest : public ::testing::Test {
 protected:
  void TearDown() override { eng::engine().reset(); }

  template <class F>
  bool runUntil(F done, double seconds, const std::vector<PlayKey>& keys = {}) {
    for (double t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      loop_.frame(keys, kFrame);
    }
    return done();
  }
  // The first stage played without steering to its end, then on through the portal.
  void intoTheOpenWorld() {
    std::string error;
    ASSERT_TRUE(loop_.start(drivers::play::PlayOptions{}, error, [] {
      eng::Prefs::setInt("Id", 6);
      eng::Prefs::setInt("Tutorial", 1);
    })) << error;
    ASSERT_TRUE(runUntil([&] { return loop_.view().state == "Home"; }, 10));
    loop_.frame({PlayKey::Action}, kFrame);
    ASSERT_TRUE(runUntil([&] { return loop_.view().state == "Complete" || loop_.view().state == "Fail"; }, 240));
    ASSERT_EQ(loop_.view().state, "Complete") << "the unsteered first stage ends at its staircase";
    // The action key goes on from the end panel; once the walk-in shows, no more of it (it leaves).
    ASSERT_TRUE(runUntil([&] { return loop_.view().world.shown; }, 20, {PlayKey::Action}));
    EXPECT_EQ(loop_.view().state, "through the portal");
    ASSERT_TRUE(runUntil([&] { return loop_.roaming(); }, 10));
    // The wanderers drop in a few seconds into the set-up.
    runUntil([] { return false; }, 4);
  }
  // Keys towards a ground point, as a person reading the map would press them; an offer that
  // walking into a power-up point opened is turned down first.
  static std::vector<PlayKey> towards(const ViewFrame& v, float x, float z) {
    std::vector<PlayKey> keys;
    if (v.hint.rfind("offer:", 0) == 0) keys.push_back(PlayKey::NoThanks);
    const float dx = x - v.world.x, dz = z - v.world.z;
    if (std::fabs(dx) > 0.5f) keys.push_back(dx > 0 ? PlayKey::Right : PlayKey::Left);
    if (std::fabs(dz) > 0.5f) keys.push_back(dz > 0 ? PlayKey::Up : PlayKey::Down);
    return keys;
  }
  // The nearest wanderer on the map that is weaker (or stronger) than the insect.
  static const WorldItem* nearest(const ViewFrame& v, bool stronger) {
    const WorldItem* best = nullptr;
    float d = std::numeric_limits<float>::max();
    for (const WorldItem& i : v.world.items) {
      if (i.mark != WorldMark::Wanderer || (i.level > v.evolution) != stronger) continue;
      const float e = std::hypot(i.x - v.world.x, i.z - v.world.z);
      if (e < d) d = e, best = &i;
    }
    return best;
  }

  drivers::play::PlayLoop loop_{shipped()};
};

TEST_F(OpenWorldPlayTest, KeysRoamTheStickCatchAWeakerInsectAndTheEndPanelGoesOn) {
  intoTheOpenWorld();
  ViewFrame v = loop_.view();
  ASSERT_TRUE(v.world.shown);
  EXPECT_EQ(v.state, "roaming");
  ASSERT_NE(nearest(v, false), nullptr) << "weaker insects to catch";
  ASSERT_NE(nearest(v, true), nullptr) << "stronger insects about";

  // The map: the insect in the middle, wanderers by strength, the arrow beside it.
  drivers::play::ViewOptions o;
  o.colour = false;
  o.rows = 40;
  drivers::play::TextView view(o);
  const std::string text = view.render(v);
  EXPECT_NE(text.find('@'), std::string::npos);
  EXPECT_NE(text.find("open world | roaming | evolution " + std::to_string(v.evolution)), std::string::npos) << text;
  EXPECT_NE(text.find('<'), std::string::npos) << text;
  EXPECT_NE(text.find(drivers::play::kWorldLegend), std::string::npos);

  // A held key presses on the stick and drags it that way; the insect runs.
  const eng::Vec3 before = character()->transform().position();
  eng::Joystick* stick = character()->insectJoystick.get();
  float pushed = 0;
  for (int i = 0; i < 60; ++i) {
    loop_.frame({PlayKey::Up}, kFrame);
    pushed = std::max(pushed, stick->vertical());
  }
  EXPECT_TRUE(loop_.stick().fingerDown());
  EXPECT_TRUE(stick->pressed()) << "the finger went down on the stick";
  EXPECT_GT(pushed, 0.5f) << "up pushes the stick up";
  EXPECT_NEAR(stick->horizontal(), 0, 0.1f);
  const eng::Vec3 moved = character()->transform().position();
  EXPECT_GT(moved.z - before.z, 1.0f) << "the insect ran north, up the map";

  // Keys stop: the finger lifts and the insect stands.
  runUntil([&] { return !loop_.stick().fingerDown(); }, 1);
  EXPECT_FALSE(loop_.stick().fingerDown());
  loop_.frame({}, kFrame);
  EXPECT_FALSE(stick->pressed());
  const eng::Vec3 still = character()->transform().position();
  runUntil([] { return false; }, 0.3);
  EXPECT_LT((character()->transform().position() - still).magnitude(), 0.2f) << "no key, no running";

  // After the nearest weaker insect until its bar drains, as the map shows it.
  bool drained = false;
  for (double t = 0; t < 60 && !drained; t += kFrame) {
    v = loop_.view();
    for (const WorldItem& i : v.world.items) drained = drained || i.draining >= 0;
    const WorldItem* prey = nearest(v, false);
    if (!prey) break;
    loop_.frame(towards(v, prey->x, prey->z), kFrame);
  }
  ASSERT_TRUE(drained) << "a catch started";
  EXPECT_NE(loop_.view().state.find("catching: bar "), std::string::npos) << loop_.view().state;
  ASSERT_TRUE(runUntil([&] { return loop_.view().world.caught > 0; }, 5)) << "the drained insect is caught";

  // Then up to a stronger one, which ends it; the end panel's keys go on without the advert.
  for (double t = 0; t < 90 && loop_.view().state != "caught"; t += kFrame) {
    v = loop_.view();
    const WorldItem* hunter = nearest(v, true);
    if (!hunter) break;
    loop_.frame(towards(v, hunter->x, hunter->z), kFrame);
  }
  ASSERT_EQ(loop_.view().state, "caught");
  loop_.frame({PlayKey::Up}, kFrame);
  EXPECT_FALSE(loop_.stick().fingerDown()) << "the stick is let go once it is over";
  EXPECT_NE(loop_.view().hint.find("b: double the coins (advert)"), std::string::npos) << loop_.view().hint;
  ASSERT_FALSE(loop_.view().panel.empty());
  EXPECT_NE(loop_.view().panel[0].find("well roamed: "), std::string::npos) << loop_.view().panel[0];
  ASSERT_TRUE(runUntil([&] { return loop_.view().state == "Loading"; }, 10, {PlayKey::NoThanks}));
  ASSERT_TRUE(runUntil([&] { return loop_.view().state == "Home"; }, 10)) << loop_.view().state;
  EXPECT_FALSE(loop_.view().world.shown);
  EXPECT_EQ(loop_.view().stage, 2);
}

TEST(OpenWorldTextView, WeakerAndStrongerShowApartWithTheArrowAndTheDrainingBar) {
  ViewFrame f;
  f.what = "open world";
  f.state = "roaming";
  f.evolution = 4;
  drivers::play::WorldView& w = f.world;
  w.shown = true;
  w.minX = -20, w.maxX = 20, w.minZ = -20, w.maxZ = 20;
  w.arrow = true;
  w.arrowX = 5, w.arrowZ = 0;  // east
  WorldItem weak;
  weak.x = 5, weak.level = 3, weak.target = true, weak.draining = 40;
  WorldItem strong;
  strong.x = -6, strong.z = 4, strong.level = 9;
  WorldItem skull;
  skull.mark = WorldMark::Skull, skull.z = -3;
  w.items = {weak, strong, skull};
  drivers::play::ViewOptions o;
  o.colour = false;
  o.rows = 15;
  drivers::play::TextView view(o);
  const std::string text = view.render(f);
  auto lineOf = [&](size_t at) { return std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'); };
  auto column = [&](size_t at) { return at - text.rfind('\n', at); };
  const size_t me = text.find('@'), prey = text.find("<3>*40%"), hunter = text.find("{9}"), coin = text.find('$');
  ASSERT_NE(me, std::string::npos) << text;
  ASSERT_NE(prey, std::string::npos) << text;
  ASSERT_NE(hunter, std::string::npos) << text;
  ASSERT_NE(coin, std::string::npos) << text;
  EXPECT_EQ(lineOf(prey), lineOf(me)) << "east lies on the insect's line";
  EXPECT_GT(column(prey), column(me));
  EXPECT_LT(lineOf(hunter), lineOf(me)) << "north is up";
  EXPECT_LT(column(hunter), column(me));
  EXPECT_GT(lineOf(coin), lineOf(me));
  EXPECT_EQ(text[me + 2], '>') << "the arrow beside the insect points east";
  EXPECT_NE(text.find("@~>~"), std::string::npos) << "and the catch line runs that way: " << text;
  // In colour the weaker one is green and the stronger red.
  o.colour = true;
  drivers::play::TextView coloured(o);
  const std::string c = coloured.render(f);
  EXPECT_NE(c.find("\x1b[32m<3>"), std::string::npos);
  EXPECT_NE(c.find("\x1b[31m{9}"), std::string::npos);
}

}  // namespace
