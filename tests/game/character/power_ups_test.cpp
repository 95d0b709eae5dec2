#include <gtest/gtest.h>

#include <vector>

#include "engine/path/path_mover.h"
#include "engine/path/waypoint_path.h"
#include "game/ads/mediation_manager.h"
#include "game/character/player_invisible.h"
#include "game/character/player_speed_booster.h"
#include "game/interact/trigger_check.h"
#include "game/openworld/move_toward_player.h"
#include "game/character/power_up_events.h"
#include "game/character/upgrade_character_on_gate.h"
#include "game/economy/upgarde_manager.h"
#include "game/interact/interact_scene.h"

namespace interact_test {
namespace {

using VANTORIX::CharacterController3::PlayerInvisible;
using VANTORIX::CharacterController3::PlayerSpeedBooster;
using VANTORIX::CharacterController3::PowerUpEvent;
using VANTORIX::CharacterController3::PowerUpEvents;
using VANTORIX::CharacterController3::PowerUpStep;
using VANTORIX::CharacterController3::UpgradeCharacterOnGate;

constexpr float kSpeed = 6;

// A runner level with a path mover under the insect, the runtime speed, an advertising bridge
// (or none) and the power-ups each test adds.
class PowerUpsTest : public InteractScene {
 protected:
  void loadRun(int startCount, bool withAds, const std::function<void()>& extras) {
    load(startCount, [=, this] {
      auto* up = eng::GameObject::create("UpgardeManager")->addComponent<game::UpgardeManager>();
      up->speed = kSpeed;
      upgrades = up;
      auto* pathGo = eng::GameObject::create("Path");
      auto* path = pathGo->addComponent<eng::WaypointPath>();
      path->setWaypoints({{0, 0, 0}, {0, 0, 500}});
      mover = player->gameObject().addComponent<eng::PathMover>();
      mover->setPath(path);
      player->splineMove = mover;
      up->characterController = player;
      ads = withAds ? eng::GameObject::create("MediationManager")->addComponent<game::MediationManager>() : nullptr;
      if (extras) extras();
    });
    PowerUpEvents::onEvent.subscribe([this](const PowerUpEvent& e) { steps.push_back(e.step); });
  }

  PlayerSpeedBooster* booster(const std::vector<eng::GameObject*>& hurdles = {}) {
    // Away from the insect: the tests touch it themselves.
    auto* go = eng::GameObject::create("SpeedBooster");
    go->transform().setPosition({0, 0, 100});
    auto* b = go->addComponent<PlayerSpeedBooster>();
    for (auto* h : hurdles) b->hurdleObjects.levelhurdelObjects.emplace_back(h);
    go->addComponent<eng::BoxCollider>()->isTrigger = true;
    return b;
  }
  // A hurdle whose collider sits on a child, as the booster looks below the listed object.
  static eng::GameObject* hurdle(const std::string& name) {
    auto* go = eng::GameObject::create(name);
    go->transform().setPosition({0, 0, 120});
    eng::GameObject::create("Bar", &go->transform())->addComponent<eng::BoxCollider>()->isTrigger = true;
    return go;
  }
  static bool solid(eng::GameObject* hurdle) { return hurdle->getComponentInChildren<eng::Collider>(true)->enabled(); }

  game::UpgardeManager* upgrades = nullptr;
  eng::PathMover* mover = nullptr;
  game::MediationManager* ads = nullptr;
  std::vector<PowerUpStep> steps;
};

TEST_F(PowerUpsTest, TheSpeedBoostIsPaidOnlyByTheReward) {
  PlayerSpeedBooster* b = nullptr;
  eng::GameObject* h = nullptr;
  loadRun(3, true, [&] {
    h = hurdle("Hurdle");
    b = booster({h});
  });
  b->onTriggerEnter(*playerCollider);
  EXPECT_FLOAT_EQ(upgrades->speed, kSpeed);  // asked, not paid
  EXPECT_TRUE(solid(h));
  EXPECT_EQ(steps, std::vector<PowerUpStep>{PowerUpStep::Requested});

  ads->OnRewardEarned();
  EXPECT_FLOAT_EQ(upgrades->speed, kSpeed + 5);
  EXPECT_FLOAT_EQ(mover->speed, kSpeed + 5);
  EXPECT_FALSE(solid(h));
  eng::engine().runSeconds(1.9, 1.0 / 60);
  EXPECT_FLOAT_EQ(upgrades->speed, kSpeed + 5);
  EXPECT_FALSE(solid(h));
  eng::engine().runSeconds(0.2, 1.0 / 60);
  EXPECT_FLOAT_EQ(upgrades->speed, kSpeed);
  EXPECT_FLOAT_EQ(mover->speed, kSpeed);
  EXPECT_TRUE(solid(h));
  EXPECT_EQ(steps, (std::vector<PowerUpStep>{PowerUpStep::Requested, PowerUpStep::Granted, PowerUpStep::Ended}));
}

TEST_F(PowerUpsTest, TwoBoostsASecondApartAddUpAndUnwindOneByOne) {
  PlayerSpeedBooster* b = nullptr;
  loadRun(3, true, [&] { b = booster(); });
  b->onTriggerEnter(*playerCollider);
  ads->OnRewardEarned();
  eng::engine().runSeconds(1.0, 1.0 / 60);
  b->onTriggerEnter(*playerCollider);  // no latch: every touch asks again
  ads->OnRewardEarned();
  EXPECT_FLOAT_EQ(upgrades->speed, kSpeed + 10);
  eng::engine().runSeconds(1.1, 1.0 / 60);  // 2.1 s after the first
  EXPECT_FLOAT_EQ(upgrades->speed, kSpeed + 5);
  EXPECT_FLOAT_EQ(mover->speed, kSpeed + 5);
  eng::engine().runSeconds(1.0, 1.0 / 60);
  EXPECT_FLOAT_EQ(upgrades->speed, kSpeed);
}

TEST_F(PowerUpsTest, TheBoostEffectIsCopiedAtItsSpotAndGoneAfterItsTime) {
  PlayerSpeedBooster* b = nullptr;
  loadRun(3, true, [&] {
    b = booster();
    auto* spot = eng::GameObject::create("BoostSpot", &player->transform());
    player->playerBoostpar_SpawnPoint = &spot->transform();
    auto* fx = eng::GameObject::createTemplate("BoostParticle");
    player->playerBoostpar = fx->addComponent<eng::ParticleEffect>();
  });
  b->onTriggerEnter(*playerCollider);
  ads->OnRewardEarned();
  ASSERT_TRUE(b->particle);
  EXPECT_EQ(b->particle->transform().parent(), player->playerBoostpar_SpawnPoint.get());
  EXPECT_EQ(b->particle->playCount(), 1);
  eng::engine().runSeconds(2.0, 1.0 / 60);
  EXPECT_TRUE(b->particle);
  eng::engine().runSeconds(0.2, 1.0 / 60);
  EXPECT_FALSE(b->particle);
}

TEST_F(PowerUpsTest, WithoutTheBridgeOrWithAnotherToucherNothingIsAsked) {
  struct Case {
    const char* name;
    bool withAds;
    bool byPlayer;
  };
  for (const Case c : {Case{"no bridge", false, true}, Case{"not the player", true, false}}) {
    SCOPED_TRACE(c.name);
    eng::engine().reset();
    eng::Prefs::setInt("CashStartTime1", 1);
    steps.clear();
    PlayerSpeedBooster* b = nullptr;
    UpgradeCharacterOnGate* gate = nullptr;
    eng::Collider* pebble = nullptr;
    loadRun(3, c.withAds, [&] {
      b = booster();
      gate = eng::GameObject::create("UpgradeGate")->addComponent<UpgradeCharacterOnGate>();
      pebble = eng::GameObject::create("Pebble")->addComponent<eng::SphereCollider>();
    });
    eng::Collider& toucher = c.byPlayer ? *playerCollider : *pebble;
    b->onTriggerEnter(toucher);
    gate->onTriggerEnter(toucher);
    if (ads) ads->OnRewardEarned();
    EXPECT_TRUE(steps.empty());
    EXPECT_FLOAT_EQ(upgrades->speed, kSpeed);
    EXPECT_EQ(player->currentLevelCount, 3);
  }
}

TEST_F(PowerUpsTest, TheUpgradeGateRaisesTheLevelOnceAfterTheReward) {
  UpgradeCharacterOnGate* gate = nullptr;
  eng::GameObject* sign = nullptr;
  eng::GameObject* tip = nullptr;
  loadRun(3, true, [&] {
    auto* go = eng::GameObject::create("UpgradeGate");
    go->transform().setPosition({0, 0, 100});
    gate = go->addComponent<UpgradeCharacterOnGate>();
    go->addComponent<eng::BoxCollider>()->isTrigger = true;
    sign = eng::GameObject::create("Sign", &go->transform());
    gate->gate_Panel = sign;
    tip = eng::GameObject::create("CageTutorial");
    player->uIManager->cageTutorialPanel = tip;
  });
  gate->onTriggerEnter(*playerCollider);
  EXPECT_EQ(player->currentLevelCount, 3);
  EXPECT_TRUE(sign->activeSelf());
  ads->OnRewardEarned();
  EXPECT_EQ(player->currentLevelCount, 4);
  EXPECT_EQ(player->currentLevel, 4);
  EXPECT_EQ(player->currentInsect->name(), "Insect4");
  EXPECT_EQ(player->upGradelevelParticle->playCount(), 1);
  EXPECT_EQ(heard("upGrade"), 1);
  EXPECT_FALSE(sign->activeSelf());
  EXPECT_FALSE(tip->activeSelf());
  // The gate reacts once: a second touch asks for nothing, a stray reward pays nothing.
  gate->onTriggerEnter(*playerCollider);
  ads->OnRewardEarned();
  EXPECT_EQ(player->currentLevelCount, 4);
  EXPECT_EQ(steps, (std::vector<PowerUpStep>{PowerUpStep::Requested, PowerUpStep::Granted}));
}

TEST_F(PowerUpsTest, ARewardArrivingAfterThePowerUpIsGonePaysNothing) {
  UpgradeCharacterOnGate* gate = nullptr;
  loadRun(3, true, [&] {
    gate = eng::GameObject::create("UpgradeGate")->addComponent<UpgradeCharacterOnGate>();
  });
  gate->onTriggerEnter(*playerCollider);
  eng::destroy(&gate->gameObject());
  eng::engine().step(1.0 / 60);
  ads->OnRewardEarned();
  EXPECT_EQ(player->currentLevelCount, 3);
}

TEST_F(PowerUpsTest, InvisibilityKeepsTheWanderersFromNoticingTheInsectForTenSeconds) {
  PlayerInvisible* cloak = nullptr;
  game::MoveTowardPlayer* hunter = nullptr;
  eng::SphereCollider* sense = nullptr;
  loadRun(3, true, [&] {
    auto* go = eng::GameObject::create("Invisibility");
    go->transform().setPosition({0, 0, 100});
    cloak = go->addComponent<PlayerInvisible>();
    // A bigger wanderer beside the insect, its awareness sphere reaching it.
    auto* wanderers = eng::GameObject::create("Wanderers");
    player->insect = &wanderers->transform();
    Collectable* big = food("Wasp", 7, {30, 0, 0}, Collectable::CollectionType::onGround, &wanderers->transform());
    hunter = big->gameObject().addComponent<game::MoveTowardPlayer>();
    auto* senseGo = eng::GameObject::create("Sense", &big->transform());
    senseGo->addComponent<game::TriggerCheck>();
    sense = senseGo->addComponent<eng::SphereCollider>();
    sense->isTrigger = true;
    sense->radius = 4;
  });
  cloak->onTriggerEnter(*playerCollider);
  EXPECT_TRUE(sense->enabled());  // asked, not paid
  ads->OnRewardEarned();
  EXPECT_FALSE(sense->enabled());
  // The wanderer walks up to the insect while it is unseen: it does not start the hunt.
  hunter->transform().setPosition({1, 0, 0});
  eng::engine().runSeconds(9.9, 1.0 / 60);
  EXPECT_FALSE(hunter->isTriggerCheck);
  EXPECT_FALSE(sense->enabled());
  eng::engine().runSeconds(0.2, 1.0 / 60);
  EXPECT_TRUE(sense->enabled());
  eng::engine().runSeconds(0.1, 1.0 / 60);
  EXPECT_TRUE(hunter->isTriggerCheck);
  EXPECT_EQ(steps, (std::vector<PowerUpStep>{PowerUpStep::Requested, PowerUpStep::Granted, PowerUpStep::Ended}));
}

}  // namespace
}  // namespace interact_test
