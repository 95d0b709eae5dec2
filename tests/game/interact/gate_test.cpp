/*
 * Checks how gates change the player's level when a collider enters them. A plain gate moves the
 * evolution count by one, up or down, and works once; a watch gate shows the next model only after
 * a rewarded ad and leaves the count alone. Objects are added in the callback given to load(), and
 * the tests then call onTriggerEnter themselves, so the result does not depend on where the
 * colliders stand.
 */
#include "game/interact/gate.h"

#include <gtest/gtest.h>

#include "game/ads/mediation_manager.h"
#include "game/interact/watch_gate.h"
#include "interact_scene.h"

namespace interact_test {
namespace {

using game::Gate;
using game::Gates;

class GateTest : public InteractScene {
 protected:
  static Gate* gate(const std::string& name, Gates type) {
    auto* go = eng::GameObject::create(name);
    auto* g = go->addComponent<Gate>();
    g->gateType = type;
    go->addComponent<eng::BoxCollider>()->isTrigger = true;
    return g;
  }
};

struct GateCase {
  const char* name;
  Gates type;
  int start;
  int after;
  int upgradeSounds;
};

TEST_F(GateTest, GatesMoveTheLevelByOneOnce) {
  const GateCase cases[] = {
      {"up", Gates::upGradeGate, 3, 4, 1},
      {"up beyond the last model", Gates::upGradeGate, 35, 36, 1},
      {"down", Gates::DownGradeGate, 3, 2, 0},
      {"down at level 0 stays", Gates::DownGradeGate, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once per test, not once per row, so each row has to repeat its reset and its
    // pref.
    eng::engine().reset();
    eng::Prefs::setInt("CashStartTime1", 1);
    Gate* g = nullptr;
    load(c.start, [&] { g = gate("Gate", c.type); });
    // -1 is no level, so it survives only when the signal stays silent, as in the 35 to 36 row.
    // Subscribing after load() keeps the refresh made at start out of the result.
    int announced = -1;
    CharacterController::onCharacterUpdate.subscribe([&](int level) { announced = level; });

    g->onTriggerEnter(*playerCollider);
    // The second entry must change nothing: from 3 the count ends at 4, not 5, with one particle
    // play.
    g->onTriggerEnter(*playerCollider);
    EXPECT_EQ(player->currentLevelCount, c.after);
    EXPECT_EQ(player->currentLevel, c.after);
    EXPECT_EQ(player->upGradelevelParticle->playCount(), 1);
    EXPECT_EQ(heard("upGrade"), c.upgradeSounds);
    // The model refresh ran with the new count (levels above the last model are not shown).
    EXPECT_EQ(announced, c.after <= 35 ? c.after : -1);
    // The scene has models 1 to 8 only, so the rows that end at 36 and 0 skip the name check.
    if (c.after >= 1 && c.after <= kLevels) {
      EXPECT_EQ(player->currentInsect->name(), "Insect" + std::to_string(c.after));
    }
  }
}

TEST_F(GateTest, GateReachesTheCharacterFromAChildCollider) {
  Gate* g = nullptr;
  eng::Collider* limb = nullptr;
  load(2, [&] {
    g = gate("Gate", Gates::upGradeGate);
    // The limb is a child without a character of its own, so the gate has to look up the hierarchy
    // to find one.
    limb = eng::GameObject::create("Antenna", &player->transform())->addComponent<eng::SphereCollider>();
  });
  g->onTriggerEnter(*limb);
  EXPECT_EQ(player->currentLevelCount, 3);
  EXPECT_EQ(g->characterController.get(), player);
}

class WatchGateTest : public InteractScene {
 protected:
  game::WatchGate* watch = nullptr;
  eng::BoxCollider* box = nullptr;
  void build() {
    auto* go = eng::GameObject::create("WatchGate");
    watch = go->addComponent<game::WatchGate>();
    box = go->addComponent<eng::BoxCollider>();
    box->isTrigger = true;
  }
};

TEST_F(WatchGateTest, WithoutTheAdBridgeItSwitchesItselfOffAndDoesNothingElse) {
  load(3, [&] { build(); });
  watch->onTriggerEnter(*playerCollider);
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(player->currentLevel, 3);
}

TEST_F(WatchGateTest, OtherBodiesDoNotOpenIt) {
  eng::Collider* pebble = nullptr;
  load(3, [&] {
    build();
    pebble = eng::GameObject::create("Pebble")->addComponent<eng::SphereCollider>();
  });
  watch->onTriggerEnter(*pebble);
  EXPECT_TRUE(box->enabled());
}

TEST_F(WatchGateTest, RewardShowsTheNextModelAndLeavesTheCount) {
  game::MediationManager* ads = nullptr;
  load(3, [&] {
    build();
    ads = eng::GameObject::create("Ads")->addComponent<game::MediationManager>();
  });
  watch->onTriggerEnter(*playerCollider);
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(player->currentLevel, 3);  // nothing before the reward
  ads->OnRewardEarned();
  EXPECT_EQ(player->currentLevel, 4);
  // The shown level and the count part here: the reward moves currentLevel from 3 to 4 while
  // currentLevelCount stays 3.
  EXPECT_EQ(player->currentLevelCount, 3);
  EXPECT_EQ(player->currentInsect->name(), "Insect4");
}

}  // namespace
}  // namespace interact_test
