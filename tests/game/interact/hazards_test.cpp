// Hurdles, spikes, the deadly hurdle, skulls and jump ramps, met through the real contact pass:
// each object is placed over the player's capsule (or its limb) and the engine steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/camera/virtual_camera.h"
#include "game/character/fight_behaviour.h"
#include "game/character/jump_behaviour.h"
#include "game/character/swerve_behavior.h"
#include "game/interact/hurdle.h"
#include "game/interact/jump_trigger.h"
#include "game/interact/level_event.h"
#include "game/interact/skull.h"
#include "interact_scene.h"

namespace interact_test {
namespace {

using VANTORIX::InteractSyetem::JumpTrigger;
using VANTORIX::InteractSyetem::LevelEvent;
using VANTORIX::InteractSyetem::LevelEventKind;
using VANTORIX::InteractSyetem::LevelEvents;
using VANTORIX::InteractSyetem::Skull;

// Shared setup for hazards met by moving the player. Objects are placed away from the origin
// inside load()'s callback, record() is called after loading, and walkIn() followed by engine
// steps makes the contact happen.
class HazardTest : public InteractScene {
 protected:
  // Adds the collider before T, so T finds it already on the object. Pass false for trigger to get
  // a solid box, as the ramps do.
  template <class T>
  static T* place(const char* name, eng::Vec3 at, bool trigger = true) {
    auto* go = eng::GameObject::create(name);
    go->transform().setPosition(at);
    auto* box = go->addComponent<eng::BoxCollider>();
    box->isTrigger = trigger;
    return go->addComponent<T>();
  }
  // The subscriber writes to this fixture's list, so call it after load() and once per loaded
  // scene; a second call in the same scene would record each event twice.
  void record() {
    events.clear();
    LevelEvents::onEvent.subscribe([this](const LevelEvent& e) { events.push_back(e.kind); });
  }
  int count(LevelEventKind k) const { return static_cast<int>(std::count(events.begin(), events.end(), k)); }
  // Moves the player onto the spot where the test placed its objects.
  void walkIn() { player->transform().setPosition({0, 0, kSpot}); }
  // Far enough from the origin, where the player is built, that the step inside load() touches
  // nothing.
  static constexpr float kSpot = 10;
  std::vector<LevelEventKind> events;
};

// The two costing kinds: a quarter off the bar, once, with the "Hit" tween on the model.
TEST_F(HazardTest, HurdleAndSpikeCostAQuarterOnce) {
  struct Case {
    const char* name;
    bool spike;
  };
  for (const Case c : {Case{"hurdle", false}, Case{"spike", true}}) {
    SCOPED_TRACE(c.name);
    eng::engine().reset();
    eng::Prefs::setInt("CashStartTime1", 1);
    // Held through the common base, so that both kinds can be checked by the same triggered flag.
    VANTORIX::InteractSyetem::TriggerEffector* hazard = nullptr;
    load(3, [&] {
      if (c.spike) {
        hazard = place<VANTORIX::InteractSyetem::SpikeHurdle>("Spikes", {0, 0, kSpot});
      } else {
        hazard = place<VANTORIX::InteractSyetem::Hurdle>("Hurdle", {0, 0, kSpot});
      }
    });
    record();
    // Half a bar leaves room for the cost: 0.5 - 0.25 = 0.25, with no level lost on the way.
    player->uIManager->progressionBar->setFillAmount(0.5f);
    walkIn();
    settle();  // the contact pass meets the hazard and the bar tween runs out
    EXPECT_FLOAT_EQ(bar(), 0.25f);
    EXPECT_TRUE(hazard->triggered);
    EXPECT_EQ(tweenPlays(player->currentInsect.get(), "Hit"), 1);
    EXPECT_EQ(count(LevelEventKind::HurdleHit), 1);
    // Leaving and coming back costs nothing more.
    player->transform().setPosition({0, 0, 20});
    // The steps at z = 20 let the contact end, so the return below is a fresh entry and not a
    // continued touch.
    settle(0.1);
    walkIn();
    settle();
    EXPECT_FLOAT_EQ(bar(), 0.25f);
    EXPECT_EQ(count(LevelEventKind::HurdleHit), 1);
    // The spike switches its collider off after the hit, but the hurdle keeps its own on. For the
    // hurdle the second visit is therefore a real contact, and something other than the collider
    // must stop the second charge.
    EXPECT_EQ(hazard->getComponent<eng::BoxCollider>()->enabled(), !c.spike);
    EXPECT_EQ(player->hitOnHigerlevelParticle->playCount(), c.spike ? 0 : 1);
  }
}

TEST_F(HazardTest, QuarterStepAtLevelOneWithAnEmptyBarFails) {
  load(1, [&] { place<VANTORIX::InteractSyetem::Hurdle>("Hurdle", {0, 0, kSpot}); });
  game::GameController::changeGameState.invoke(game::GameState::Gameplay);
  // 0.2 is less than the quarter a hurdle takes, and at level 1 there is no lower level to drop
  // to, so the run fails.
  player->uIManager->progressionBar->setFillAmount(0.2f);
  walkIn();
  settle();
  EXPECT_EQ(state(), game::GameState::Fail);
}

TEST_F(HazardTest, DeadlyHurdleFailsOnceAndPlaysTheDeath) {
  Chitterfall::Hurdle* first = nullptr;
  Chitterfall::Hurdle* second = nullptr;
  eng::VirtualCamera* follow = nullptr;
  eng::GameObject* splash = nullptr;
  load(4, [&] {
    first = place<Chitterfall::Hurdle>("Deadly", {0, 0, kSpot});
    // Stands 20 units behind the first, out of reach until the test moves the dying player onto
    // it.
    second = place<Chitterfall::Hurdle>("Deadly2", {0, 0, 30});
    follow = eng::GameObject::create("Follow")->addComponent<eng::VirtualCamera>();
    player->virtualCamera = follow;
    splash = eng::GameObject::createTemplate("Splash");
    splash->setTag("Splash");
    player->splashPrefeb = splash;
    player->m_Rigidbody = player->getComponent<eng::Rigidbody>();
    // buildPlayer() makes the body kinematic. Clearing that here lets the later check prove that
    // the death sets it again, and with gravity off the free body does not fall away from the
    // hurdle.
    player->m_Rigidbody->isKinematic = false;
    player->m_Rigidbody->useGravity = false;
  });
  record();
  int fails = 0;
  game::GameController::onLevelFail.subscribe([&] { ++fails; });
  // load() fills only the eat, bigger-insect and upgrade clips, so the death sound has to be named
  // here to be counted.
  Sound::Get()->bombHitClip = {"bombHitClip"};
  game::GameController::changeGameState.invoke(game::GameState::Gameplay);
  walkIn();
  // Two short steps are enough for the contact and its immediate effects. The death animation is
  // still running when the checks below are made.
  eng::engine().step(1.0 / 60);
  eng::engine().step(1.0 / 60);
  EXPECT_EQ(state(), game::GameState::Fail);
  EXPECT_TRUE(first->isDestroy);
  EXPECT_FALSE(follow->enabled());
  EXPECT_TRUE(player->m_Rigidbody->isKinematic);
  EXPECT_FALSE(playerCollider->enabled());
  // Running into a second deadly hurdle during the death: the insect has no collider left.
  player->transform().setPosition({0, 0, 30});
  // The three stages add up to 0.95 seconds, so 1.2 covers the whole death and the model is hidden
  // and shrunk by the end.
  settle(1.2);
  EXPECT_FALSE(second->isDestroy);  // shake 0.2, turn 0.35, shrink 0.4
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(count(LevelEventKind::DeadlyHurdle), 1);
  EXPECT_FALSE(player->currentInsect->activeSelf());
  EXPECT_NEAR(player->transform().localScale().x, 0.0f, 1e-5f);
  EXPECT_EQ(heard("bombHitClip"), 1);
  EXPECT_EQ(eng::GameObject::findGameObjectsWithTag("Splash").size(), 1u);
}

// Only the player's own "Player" collider counts; a limb of the insect passing it does not.
TEST_F(HazardTest, DeadlyHurdleIgnoresCollidersNotTaggedPlayer) {
  Chitterfall::Hurdle* deadly = nullptr;
  load(2, [&] {
    // Five units to the side, matching the antenna's local x. When the player stands at x = 0 only
    // the antenna reaches the hurdle, and the antenna does not carry the "Player" tag.
    deadly = place<Chitterfall::Hurdle>("Deadly", {5, 0, kSpot});
    auto* antenna = eng::GameObject::create("Antenna", &player->transform());
    antenna->transform().setLocalPosition({5, 0, 0});
    antenna->addComponent<eng::SphereCollider>()->radius = 0.3f;
  });
  game::GameController::changeGameState.invoke(game::GameState::Gameplay);
  walkIn();
  settle(0.1);
  EXPECT_FALSE(deadly->isDestroy);
  EXPECT_EQ(state(), game::GameState::Gameplay);
  EXPECT_TRUE(playerCollider->enabled());
}

// The body catch pays at once and bypasses the every-second rule, so a single skull is worth one
// coin even with the stored counter at 0.
TEST_F(HazardTest, SkullTouchedByTheBodyPaysOneCoin) {
  Skull* skull = nullptr;
  load(2, [&] { skull = place<Skull>("Skull", {0, 0, kSpot}); });
  record();
  walkIn();
  settle(0.1);
  EXPECT_FALSE(skull->gameObject().activeSelf());
  EXPECT_EQ(wallet->Coins(), 1);
  EXPECT_EQ(player->totallCollection, 1);
  EXPECT_EQ(count(LevelEventKind::Skull), 1);
  EXPECT_EQ(Skull::SkullCOunt(), 0);  // the stored counter is for limb catches only
}

// Limb catches pay one coin for every second skull, counted through the store.
TEST_F(HazardTest, SkullsCaughtByTheLimbPayEverySecondOne) {
  struct Case {
    const char* name;
    int storedBefore;
    int coins;
    int storedAfter;
  };
  // The counter flips between 0 and 1: a catch at 0 pays nothing and stores 1, a catch at 1 pays
  // one coin and stores 0.
  const Case cases[] = {{"first on a fresh install", 0, 0, 1}, {"counter left at 1", 1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::engine().reset();
    eng::Prefs::setInt("CashStartTime1", 1);
    // With an argument the call sets the stored counter, without one it reads it. It comes after
    // the reset so that the row starts from its own value.
    Skull::SkullCOunt(c.storedBefore);
    Skull* skull = nullptr;
    eng::SphereCollider* limb = nullptr;
    load(2, [&] {
      auto* legs = eng::GameObject::create("Legs", &player->transform());
      legs->setTag("Legs");
      // The limb and the skull share x = 4, clear of the body at x = 0, so the catch can only be
      // made by the limb.
      legs->transform().setLocalPosition({4, 0, 0});
      limb = legs->addComponent<eng::SphereCollider>();
      limb->radius = 0.3f;
      skull = place<Skull>("Skull", {4, 0, kSpot});
    });
    walkIn();
    eng::engine().step(1.0 / 60);
    eng::engine().step(1.0 / 60);
    // This has to stop the test on failure, because the parent read below exists only once the
    // skull has been caught.
    ASSERT_TRUE(skull->triggered);
    // The collection total rises at the catch in both rows, even in the one that pays no coin.
    EXPECT_EQ(player->totallCollection, 1);
    EXPECT_FALSE(limb->enabled());  // held while the skull shrinks into it
    EXPECT_EQ(&skull->transform().parent()->gameObject(), &limb->gameObject());
    settle(0.6);
    EXPECT_TRUE(limb->enabled());
    EXPECT_EQ(wallet->Coins(), c.coins);
    EXPECT_EQ(Skull::SkullCOunt(), c.storedAfter);
    // The skull is looked up by name because its object may be destroyed by now, which would leave
    // the local pointer dangling.
    EXPECT_EQ(eng::GameObject::find("Skull"), nullptr);
  }
}

class JumpRampTest : public HazardTest {
 protected:
  // Loads a player with three behaviours and keeps the jump one for the checks. They are created
  // before load() but assigned inside it, since the player does not exist earlier.
  void loadWithBehaviours(const std::function<void()>& extras) {
    jump = std::make_shared<VANTORIX::CharacterController3::JumpBehaviour>();
    jump->jumpPower = 2;
    jump->jumpDelay = 0.5f;
    // A parabola that is 0 at both ends and 4 * 0.5 * 0.5 = 1 halfway, so with jumpPower 2 the
    // model should rise to 2 and land at 0.
    jump->animationCurve = [](float t) { return 4 * t * (1 - t); };
    auto swerve = std::make_shared<VANTORIX::CharacterController3::SwerveBehavior>();
    auto fight = std::make_shared<VANTORIX::CharacterController3::FightBehaviour>();
    load(2, [&] {
      player->behaviours = {swerve, fight, jump};
      extras();
    });
  }
  std::shared_ptr<VANTORIX::CharacterController3::JumpBehaviour> jump;
};

TEST_F(JumpRampTest, RampHandsAHopToTheJumpBehaviourAndOpensTheObstacle) {
  JumpTrigger* ramp = nullptr;
  eng::BoxCollider* obstacle = nullptr;
  loadWithBehaviours([&] {
    ramp = place<JumpTrigger>("Ramp", {0, 0, kSpot}, false);
    auto* wall = eng::GameObject::create("Obstacle");
    wall->transform().setPosition({0, 0, kSpot + 6});
    obstacle = wall->addComponent<eng::BoxCollider>();
    // The obstacle, six units past the ramp, is not touched in this test, so its collider can only
    // be switched off through this link.
    ramp->hurdlCollider = obstacle;
  });
  record();
  walkIn();
  eng::engine().step(1.0 / 60);
  eng::engine().step(1.0 / 60);
  ASSERT_TRUE(ramp->triggered);
  EXPECT_TRUE(jump->CanControl());
  EXPECT_FALSE(obstacle->enabled());
  EXPECT_EQ(count(LevelEventKind::Jump), 1);
  // The hop lifts the model (the first animator under the character) and brings it down.
  float peak = 0;
  eng::Transform& model = player->Animator()->transform();
  // Forty frames are about 0.67 seconds, longer than the 0.5 set on the jump, so the loop sees
  // both the top and the landing.
  for (int i = 0; i < 40; ++i) {
    eng::engine().step(1.0 / 60);
    peak = std::max(peak, model.position().y);
  }
  // The height is read once per frame and may miss the exact top, hence the wide tolerance here
  // and the narrow one for the landing.
  EXPECT_NEAR(peak, 2.0f, 0.1f);
  EXPECT_NEAR(model.position().y, 0.0f, 1e-4f);
  EXPECT_FALSE(jump->isPerformingJump);
}

TEST_F(JumpRampTest, ANonPlayerColliderSpendsTheRampWithoutAHop) {
  JumpTrigger* ramp = nullptr;
  loadWithBehaviours([&] {
    ramp = place<JumpTrigger>("Ramp", {5, 0, kSpot}, false);
    auto* antenna = eng::GameObject::create("Antenna", &player->transform());
    antenna->transform().setLocalPosition({5, 0, 0});
    antenna->addComponent<eng::SphereCollider>()->radius = 0.3f;
  });
  record();
  walkIn();
  eng::engine().step(1.0 / 60);
  eng::engine().step(1.0 / 60);
  // The ramp is used up by the first collider that meets it, even though no jump is requested and
  // no event is sent.
  EXPECT_TRUE(ramp->triggered);
  EXPECT_FALSE(jump->CanControl());
  EXPECT_EQ(count(LevelEventKind::Jump), 0);
}

TEST_F(JumpRampTest, DestroyingARampEmptiesTheHopRequest) {
  JumpTrigger* ramp = nullptr;
  // Placed at x = 30, out of the player's way, so that only its destruction can change the
  // request.
  loadWithBehaviours([&] { ramp = place<JumpTrigger>("Ramp", {30, 0, 0}, false); });
  EXPECT_FALSE(JumpTrigger::onJumpTrigger.empty());
  eng::destroy(&ramp->gameObject());
  // The check waits for a step, so that a removal put off until the end of a frame has been
  // carried out.
  eng::engine().step(1.0 / 60);
  EXPECT_TRUE(JumpTrigger::onJumpTrigger.empty());
}

}  // namespace
}  // namespace interact_test
