/*
 * Touches the power-ups by calling their trigger hooks and plays the advertising bridge itself, so
 * a test can stop between asking for a reward and paying it. A touch or a Yes button asks,
 * OnRewardEarned pays, timers take the timed effects back, and the events raised on the way are
 * collected in steps. The first tests run a level whose speed is kept in both the manager and the
 * path mover; the later ones add a roaming insect with its stick, catch ring and wanderers. A test
 * must load its scene first, creating its power-ups in the callback it passes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/particle_effect.h"
#include "engine/path/path_mover.h"
#include "engine/path/waypoint_path.h"
#include "game/ads/mediation_manager.h"
#include "game/character/player_invisible.h"
#include "game/character/player_speed_booster.h"
#include "game/interact/trigger_check.h"
#include "game/openworld/move_toward_player.h"
#include "game/character/power_up_events.h"
#include "engine/ui/joystick.h"
#include "game/character/upgrade_char_detect_area.h"
#include "game/character/upgrade_char_open_world.h"
#include "game/character/upgrade_character_on_gate.h"
#include "game/economy/upgarde_manager.h"
#include "game/openworld/insect_controller.h"
#include "game/openworld/look_at_manager.h"
#include "game/interact/interact_scene.h"

namespace interact_test {
namespace {

using VANTORIX::CharacterController3::PlayerInvisible;
using VANTORIX::CharacterController3::PlayerSpeedBooster;
using VANTORIX::CharacterController3::PowerUpEvent;
using VANTORIX::CharacterController3::PowerUpEvents;
using VANTORIX::CharacterController3::PowerUpStep;
using VANTORIX::CharacterController3::UpgradeCharacterOnGate;
using VANTORIX::CharacterController3::UpgradeCharDetectArea;
using VANTORIX::CharacterController3::UpgradeCharOpenWorld;

constexpr float kSpeed = 6;

// A runner level with a path mover under the insect, the runtime speed, an advertising bridge
// (or none) and the power-ups each test adds.
class PowerUpsTest : public InteractScene {
 protected:
  void loadRun(int startCount, bool withAds, const std::function<void()>& extras) {
    // The callback is copied into the loader; the pointers a test captures by reference are filled
    // while the scene is built.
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
      // A null pointer stands for a game without advertising, so tests that cover this case check
      // it before paying a reward.
      ads = withAds ? eng::GameObject::create("MediationManager")->addComponent<game::MediationManager>() : nullptr;
      // Runs last, when the player, the mover and the bridge exist, so a test's own objects may
      // refer to them.
      if (extras) extras();
    });
    // Subscribed after the load, so steps holds what a test sets off and nothing raised while the
    // scene was built.
    PowerUpEvents::onEvent.subscribe([this](const PowerUpEvent& e) { steps.push_back(e.step); });
  }

  PlayerSpeedBooster* booster(const std::vector<eng::GameObject*>& hurdles = {}) {
    // Away from the insect: the tests touch it themselves.
    auto* go = eng::GameObject::create("SpeedBooster");
    go->transform().setPosition({0, 0, 100});
    auto* b = go->addComponent<PlayerSpeedBooster>();
    // The booster switches the colliders of these listed hurdles; a hurdle left out of the list is
    // not touched by the boost.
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
  // Solid means here that the collider is enabled. The argument true lets the search include
  // inactive children.
  static bool solid(eng::GameObject* hurdle) { return hurdle->getComponentInChildren<eng::Collider>(true)->enabled(); }

  // Plain pointers into the loaded scene; each load sets them anew, and they must not be used
  // after a reset without one.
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
  // The hook is called directly, so no physics step is needed and the touch happens exactly once.
  b->onTriggerEnter(*playerCollider);
  EXPECT_FLOAT_EQ(upgrades->speed, kSpeed);  // asked, not paid
  EXPECT_TRUE(solid(h));
  EXPECT_EQ(steps, std::vector<PowerUpStep>{PowerUpStep::Requested});

  ads->OnRewardEarned();
  // The manager and the mover hold separate copies of the speed, so both have to rise from 6 to 11
  // and both have to fall back.
  EXPECT_FLOAT_EQ(upgrades->speed, kSpeed + 5);
  EXPECT_FLOAT_EQ(mover->speed, kSpeed + 5);
  EXPECT_FALSE(solid(h));
  // The boost lasts 2 s: checked at 1.9 s, where it must still hold, and at 2.1 s, where it must
  // be over.
  eng::engine().runSeconds(1.9, 1.0 / 60);
  EXPECT_FLOAT_EQ(upgrades->speed, kSpeed + 5);
  EXPECT_FALSE(solid(h));
  eng::engine().runSeconds(0.2, 1.0 / 60);
  EXPECT_FLOAT_EQ(upgrades->speed, kSpeed);
  EXPECT_FLOAT_EQ(mover->speed, kSpeed);
  // The end of the boost has to enable the hurdles again, or the rest of the level would be free
  // of them.
  EXPECT_TRUE(solid(h));
  EXPECT_EQ(steps, (std::vector<PowerUpStep>{PowerUpStep::Requested, PowerUpStep::Granted, PowerUpStep::Ended}));
}

// Speeds over time: 11 after the first reward, 16 after the second at 1 s, 11 at 2.1 s and 6 at
// 3.1 s. Each boost takes off its own 5. Putting back a remembered speed would give 6 at 2.1 s and
// 11 at 3.1 s.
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
    // A template serves as the source for copies, so the effect on the player is a separate object
    // that can be destroyed without losing the original.
    auto* fx = eng::GameObject::createTemplate("BoostParticle");
    player->playerBoostpar = fx->addComponent<eng::ParticleEffect>();
  });
  b->onTriggerEnter(*playerCollider);
  ads->OnRewardEarned();
  // Asserted, because the next two lines go through the handle and would fail badly on a null one.
  ASSERT_TRUE(b->particle);
  EXPECT_EQ(b->particle->transform().parent(), player->playerBoostpar_SpawnPoint.get());
  EXPECT_EQ(b->particle->playCount(), 1);
  eng::engine().runSeconds(2.0, 1.0 / 60);
  EXPECT_TRUE(b->particle);
  eng::engine().runSeconds(0.2, 1.0 / 60);
  // The handle turns false once its object has been destroyed, so no flag is needed to see that
  // the copy is gone.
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
    // Both rounds share the fixture, so steps left over from the first would spoil the check for
    // an empty list.
    steps.clear();
    PlayerSpeedBooster* b = nullptr;
    UpgradeCharacterOnGate* gate = nullptr;
    eng::Collider* pebble = nullptr;
    loadRun(3, c.withAds, [&] {
      b = booster();
      gate = eng::GameObject::create("UpgradeGate")->addComponent<UpgradeCharacterOnGate>();
      // Any collider that is not the player's will do; this one belongs to an object with no other
      // parts.
      pebble = eng::GameObject::create("Pebble")->addComponent<eng::SphereCollider>();
    });
    eng::Collider& toucher = c.byPlayer ? *playerCollider : *pebble;
    b->onTriggerEnter(toucher);
    gate->onTriggerEnter(toucher);
    // A reward nobody asked for. In the round with a bridge it proves that the foreign touch left
    // no request waiting.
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
  // Between the touch and the reward neither the level nor the sign may change, since the player
  // may still miss the reward.
  EXPECT_EQ(player->currentLevelCount, 3);
  EXPECT_TRUE(sign->activeSelf());
  ads->OnRewardEarned();
  // The count, the level derived from it and the visible model must move together, from 3 to 4 and
  // to Insect4.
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
  // There is no Ended step, because the level stays; the timed power-ups are the ones that report
  // an end.
  EXPECT_EQ(steps, (std::vector<PowerUpStep>{PowerUpStep::Requested, PowerUpStep::Granted}));
}

TEST_F(PowerUpsTest, ARewardArrivingAfterThePowerUpIsGonePaysNothing) {
  UpgradeCharacterOnGate* gate = nullptr;
  loadRun(3, true, [&] {
    gate = eng::GameObject::create("UpgradeGate")->addComponent<UpgradeCharacterOnGate>();
  });
  gate->onTriggerEnter(*playerCollider);
  eng::destroy(&gate->gameObject());
  // Destruction is deferred, so one step is run to make sure the gate is really gone when the
  // reward comes in. The waiting callback must cope with that.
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
    // This field holds the parent of the wanderers; the power-up starts from it to find their
    // detection spheres.
    player->insect = &wanderers->transform();
    Collectable* big = food("Wasp", 7, {30, 0, 0}, Collectable::CollectionType::onGround, &wanderers->transform());
    hunter = big->gameObject().addComponent<game::MoveTowardPlayer>();
    auto* senseGo = eng::GameObject::create("Sense", &big->transform());
    senseGo->addComponent<game::TriggerCheck>();
    sense = senseGo->addComponent<eng::SphereCollider>();
    sense->isTrigger = true;
    // From x = 30 a radius of 4 does not reach the insect, so the hunt cannot begin before the
    // test moves the wanderer to x = 1, well within it.
    sense->radius = 4;
  });
  cloak->onTriggerEnter(*playerCollider);
  EXPECT_TRUE(sense->enabled());  // asked, not paid
  ads->OnRewardEarned();
  // The cloak works by switching off the wanderer's sphere, so being unseen means that no trigger
  // contact is made.
  EXPECT_FALSE(sense->enabled());
  // The wanderer walks up to the insect while it is unseen: it does not start the hunt.
  hunter->transform().setPosition({1, 0, 0});
  // The cloak lasts 10 s: it must hold at 9.9 s and be over at 10.1 s.
  eng::engine().runSeconds(9.9, 1.0 / 60);
  EXPECT_FALSE(hunter->isTriggerCheck);
  EXPECT_FALSE(sense->enabled());
  eng::engine().runSeconds(0.2, 1.0 / 60);
  EXPECT_TRUE(sense->enabled());
  // The enabled sphere needs a physics step before its contact with the insect is reported, hence
  // the extra tenth of a second.
  eng::engine().runSeconds(0.1, 1.0 / 60);
  EXPECT_TRUE(hunter->isTriggerCheck);
  EXPECT_EQ(steps, (std::vector<PowerUpStep>{PowerUpStep::Requested, PowerUpStep::Granted, PowerUpStep::Ended}));
}

// The open world's offers: the insect roaming under the stick, its catch ring on every model,
// the wanderers' detection spheres, a catch-area offer and a level-up point.
class OpenWorldPowerUpsTest : public PowerUpsTest {
 protected:
  // Differs from the walk-on speed the power-ups set, so a test can tell an insect never stopped
  // from one sent on again.
  static constexpr float kRoamSpeed = 6;
  static constexpr int kStart = 5;

  void loadWorld(bool withAds) {
    loadRun(kStart, withAds, [this] {
      stick = eng::GameObject::create("InsectJoystick")->addComponent<eng::Joystick>();
      player->insectJoystick = stick;
      walker = player->gameObject().addComponent<game::InsectController>();
      walker->insectMoveSpeed = kRoamSpeed;
      walker->isMoving = true;
      player->insectController = walker;
      // The ring sits on the model's second child, as the catch-radius set-up finds it.
      for (auto& m : player->insects) {
        // Comes first on purpose: it takes child index 0, so the area below becomes the second
        // child, where the ring is looked for.
        eng::GameObject::create("Shadow", &m.insect->transform());
        auto* area = eng::GameObject::create("DetectArea", &m.insect->transform());
        eng::GameObject::create("Ring", &area->transform())->addComponent<eng::ParticleEffect>();
      }
      auto* wanderers = eng::GameObject::create("Wanderers");
      player->openWorldCharacters = wanderers;
      player->insect = &wanderers->transform();
      for (int i = 0; i < 3; ++i) {
        auto* w = eng::GameObject::create("Wanderer" + std::to_string(i), &wanderers->transform());
        w->transform().setPosition({40.0f + 10 * static_cast<float>(i), 0, 0});
        auto* sense = eng::GameObject::create("Detection", &w->transform())->addComponent<eng::SphereCollider>();
        sense->isTrigger = true;
        // Differs from the ring size at the start level, so equal values later prove that the
        // set-up changed the spheres.
        sense->radius = 0.9f;
        spheres.push_back(sense);
      }
      player->LookAtManager = wanderers->addComponent<game::LookAtManager>();

      auto* offerGo = eng::GameObject::create("CatchArea");
      offerGo->transform().setPosition({0, 0, 100});
      offer = offerGo->addComponent<UpgradeCharDetectArea>();
      offerPanel = eng::GameObject::create("CatchAreaOffer");
      offer->upgradeCharDetectAreaPanel = offerPanel;

      auto* upGo = eng::GameObject::create("LevelUp");
      upGo->transform().setPosition({0, 0, 120});
      levelUp = upGo->addComponent<UpgradeCharOpenWorld>();
      levelUpPanel = eng::GameObject::create("LevelUpOffer");
      range = eng::GameObject::create("Range", &upGo->transform());
      levelUp->upgradeCharPanel = levelUpPanel;
      levelUp->rewardRange = range;
    });
    // As the open world's set-up leaves them: the stick shown, the catch ring at the level.
    stick->gameObject().setActive(true);
    // Gives the ring and the detection spheres their size for the level, 0.7 + 0.016 * 5 = 0.78.
    // It follows the load because it needs the model already chosen.
    player->PlayerDetectionArea();
  }
  // The catch-area offer touched, and its stop come.
  void openOffer() {
    offer->onTriggerEnter(*playerCollider);
    // The stop comes half a second after the touch, so 0.6 s brings the insect to a halt before
    // the test goes on.
    eng::engine().runSeconds(0.6, 1.0 / 60);
  }
  void paidOnlyByTheReward(const std::function<void()>& ask, const std::function<float()>& paid, float change);
  // One axis stands for the ring's size; the growth test checks that all three agree.
  [[nodiscard]] float ring() const { return player->detectAreaParticleSystem->transform().localScale().x; }
  // A full stop takes all three: no speed, no moving flag and a hidden stick. Any one alone would
  // leave the insect partly under control.
  [[nodiscard]] bool stopped() const {
    return walker->insectMoveSpeed == 0 && !walker->isMoving && !stick->gameObject().activeSelf();
  }
  // The speed must be the power-ups' own constant, not the speed from before the offer; the moving
  // flag is not looked at.
  [[nodiscard]] bool walksOn() const {
    return walker->insectMoveSpeed == UpgradeCharDetectArea::kWalkOnSpeed && stick->gameObject().activeSelf();
  }

  eng::Joystick* stick = nullptr;
  game::InsectController* walker = nullptr;
  std::vector<eng::SphereCollider*> spheres;
  UpgradeCharDetectArea* offer = nullptr;
  eng::GameObject* offerPanel = nullptr;
  UpgradeCharOpenWorld* levelUp = nullptr;
  eng::GameObject *levelUpPanel = nullptr, *range = nullptr;
};

TEST_F(OpenWorldPowerUpsTest, TheOfferShowsAtOnceAndStopsTheInsectHalfARealSecondLater) {
  loadWorld(true);
  EXPECT_FALSE(offerPanel->activeSelf());  // hidden at start
  EXPECT_FALSE(levelUpPanel->activeSelf());
  // At a quarter of the speed a half-second wait in game time would last 2 s. The stop is still
  // expected between 0.45 and 0.55 s.
  eng::Time::setTimeScale(0.25f);  // the stop waits for real time
  offer->onTriggerEnter(*playerCollider);
  EXPECT_TRUE(offerPanel->activeSelf());
  EXPECT_EQ(steps, std::vector<PowerUpStep>{PowerUpStep::Offered});
  eng::engine().runSeconds(0.45, 1.0 / 60);
  EXPECT_FLOAT_EQ(walker->insectMoveSpeed, kRoamSpeed);
  EXPECT_TRUE(stick->gameObject().activeSelf());
  eng::engine().runSeconds(0.1, 1.0 / 60);
  EXPECT_TRUE(stopped());
}

// A reward lands in its callback only: asked for, nothing changes; paid, it changes once.
void OpenWorldPowerUpsTest::paidOnlyByTheReward(const std::function<void()>& ask, const std::function<float()>& paid,
                                                float change) {
  // Taken before asking, so a change made too early, by the request itself, is caught by the next
  // check.
  const float before = paid();
  ask();
  EXPECT_FLOAT_EQ(paid(), before);
  EXPECT_EQ(steps.back(), PowerUpStep::Requested);
  // Waiting must not count as success; a request may stay open for long without paying.
  eng::engine().runSeconds(3, 1.0 / 60);  // no reward: nothing
  EXPECT_FLOAT_EQ(paid(), before);
  ads->OnRewardEarned();
  EXPECT_NEAR(paid(), before + change, 1e-5f);
  EXPECT_EQ(steps.back(), PowerUpStep::Granted);
  // The request is used up by its first reward, so the value must stay at before + change and not
  // rise twice.
  ads->OnRewardEarned();  // a second message without a request pays nothing
  EXPECT_NEAR(paid(), before + change, 1e-5f);
}

TEST_F(OpenWorldPowerUpsTest, TheCatchAreaIsPaidOnlyByItsReward) {
  loadWorld(true);
  paidOnlyByTheReward(
      [this] {
        // The Yes button belongs to an open offer, so the offer is opened and its stop awaited
        // before asking.
        openOffer();
        offer->OnClickYesUpgradeCharacterAreaButton();
      },
      [this] { return ring(); }, UpgradeCharDetectArea::kGrowth);
}

TEST_F(OpenWorldPowerUpsTest, TheLevelUpIsPaidOnlyByItsReward) {
  loadWorld(true);
  // The touch itself is the request here, unlike the catch area, which asks through its Yes
  // button.
  paidOnlyByTheReward([this] { levelUp->onTriggerEnter(*playerCollider); },
                      [this] { return static_cast<float>(player->currentLevelCount); }, 1);
}

TEST_F(OpenWorldPowerUpsTest, WithoutAdvertisingYesActsAsNoAndTheInsectWalksOnAtEight) {
  loadWorld(false);
  const float before = ring();
  offer->onTriggerEnter(*playerCollider);
  offer->OnClickYesUpgradeCharacterAreaButton();  // before the stop is due: it must not strand the insect
  EXPECT_FALSE(offerPanel->activeSelf());
  // Longer than the half second after which the stop was due, so a stop still waiting would have
  // halted the insect by now.
  eng::engine().runSeconds(1.0, 1.0 / 60);
  EXPECT_TRUE(walksOn());
  EXPECT_FLOAT_EQ(ring(), before);
  // No Requested step appears: with no bridge to ask, Yes goes straight to the refusal and the
  // ring keeps its size.
  EXPECT_EQ(steps, (std::vector<PowerUpStep>{PowerUpStep::Offered, PowerUpStep::Refused}));
  // The level-up point offers nothing without advertising.
  levelUp->onTriggerEnter(*playerCollider);
  EXPECT_FALSE(levelUpPanel->activeSelf());
  EXPECT_EQ(player->currentLevelCount, kStart);
}

TEST_F(OpenWorldPowerUpsTest, AnOfferWhoseRewardNeverComesStaysOpenWithTheInsectStoppedUntilAButton) {
  loadWorld(true);
  openOffer();
  offer->OnClickYesUpgradeCharacterAreaButton();
  // No timeout closes the offer or frees the insect; a button or the reward has to do it.
  eng::engine().runSeconds(10, 1.0 / 60);
  EXPECT_TRUE(offerPanel->activeSelf());
  EXPECT_TRUE(stopped());
  offer->OnClickYesUpgradeCharacterAreaButton();  // asked again: still open
  EXPECT_TRUE(offerPanel->activeSelf());
  // No must work while a request is still waiting, as it is the way out when the reward never
  // comes.
  offer->OnClickNoUpgradeCharacterAreaButton();
  EXPECT_FALSE(offerPanel->activeSelf());
  EXPECT_TRUE(walksOn());
}

TEST_F(OpenWorldPowerUpsTest, TheCatchAreaRewardGrowsTheRingAndEveryDetectionSphere) {
  loadWorld(true);
  const float before = ring();
  // The start size for level 5: 0.7 + 0.08 = 0.78. The spheres have the same radius, so wanderers
  // notice the insect at the distance its ring shows.
  EXPECT_NEAR(before, 0.7f + 0.016f * kStart, 1e-5f);
  for (auto* s : spheres) EXPECT_FLOAT_EQ(s->radius, before);
  openOffer();
  offer->OnClickYesUpgradeCharacterAreaButton();
  ads->OnRewardEarned();
  EXPECT_FALSE(offerPanel->activeSelf());
  EXPECT_TRUE(walksOn());
  const eng::Vec3 scale = player->detectAreaParticleSystem->transform().localScale();
  // Grown by 0.05 from 0.78 to 0.83 on all three axes, so the ring keeps its shape.
  for (float axis : {scale.x, scale.y, scale.z}) EXPECT_NEAR(axis, before + 0.05f, 1e-5f);
  // The spheres must follow the ring; if they kept 0.78, what the player sees and what the
  // wanderers sense would drift apart.
  for (auto* s : spheres) EXPECT_FLOAT_EQ(s->radius, scale.x);
}

TEST_F(OpenWorldPowerUpsTest, TheLevelUpRaisesTheLevelOncePerRewardAndSetsTheInsectUpAgain) {
  loadWorld(true);
  // Placed under the wanderers' parent, where the level-up looks for hunters to point at the new
  // model.
  auto* hunter = eng::GameObject::create("Hunter", player->insect.get())->addComponent<game::MoveTowardPlayer>();
  // Stopped by hand, so that walking on after the reward is something the level-up has to bring
  // about.
  walker->insectMoveSpeed = 0;
  levelUp->onTriggerEnter(*playerCollider);
  EXPECT_TRUE(levelUpPanel->activeSelf());
  // The touch leaves a reference to this point on the player; the No button uses it to know which
  // panels to hide.
  EXPECT_EQ(player->panelsToDeactivate.get(), levelUp);
  ads->OnRewardEarned();
  EXPECT_EQ(player->currentLevelCount, kStart + 1);
  EXPECT_EQ(player->currentInsect->name(), "Insect" + std::to_string(kStart + 1));
  EXPECT_FALSE(levelUpPanel->activeSelf());
  EXPECT_FALSE(range->activeSelf());
  EXPECT_TRUE(walksOn());
  // Each level has its own model, so a hunter still aimed at the old one would chase a model no
  // longer in use.
  EXPECT_EQ(hunter->target.get(), &player->currentInsect->transform());
  // The new model brings a ring of its own, which is sized for level 6: 0.7 + 0.096 = 0.796.
  EXPECT_NEAR(ring(), 0.7f + 0.016f * (kStart + 1), 1e-5f);  // the new model's ring
  EXPECT_EQ(heard("upGrade"), 1);
  // Three frames, enough for the new model to reach its scale of 1.7.
  eng::engine().runSeconds(0.05, 1.0 / 60);
  EXPECT_NEAR(player->currentInsect->transform().localScale().x, 1.7f, 1e-4f);
  // Every touch asks again, and each reward pays one level.
  levelUp->onTriggerEnter(*playerCollider);
  ads->OnRewardEarned();
  // The second reward has no touch behind it, so the level goes from 6 to 7 and not to 8.
  ads->OnRewardEarned();
  EXPECT_EQ(player->currentLevelCount, kStart + 2);
}

TEST_F(OpenWorldPowerUpsTest, NoThanksOnTheLevelUpHidesItsPanelsAndLetsTheInsectWalkOn) {
  loadWorld(true);
  openOffer();  // the insect stands, the stick hidden
  // Leaves the catch-area offer asked but unpaid, so the refusal below is given while the insect
  // stands still because of another offer.
  offer->OnClickYesUpgradeCharacterAreaButton();
  levelUp->onTriggerEnter(*playerCollider);
  EXPECT_TRUE(levelUpPanel->activeSelf());
  player->RewardedNoClick();
  EXPECT_FALSE(levelUpPanel->activeSelf());
  EXPECT_FALSE(range->activeSelf());
  EXPECT_TRUE(walksOn());
  // Refusing must cost or grant no level, even though the touch has already asked for a reward.
  EXPECT_EQ(player->currentLevelCount, kStart);
  EXPECT_EQ(steps.back(), PowerUpStep::Refused);
  // Without an upgrade point it still lets the insect walk on.
  player->panelsToDeactivate = nullptr;
  // The insect is already walking from the first refusal, so it is stopped again; otherwise the
  // last check would pass without the second call doing anything.
  walker->insectMoveSpeed = 0;
  player->RewardedNoClick();
  EXPECT_TRUE(walksOn());
}

}  // namespace
}  // namespace interact_test
