// The staged end of a run (stopping line, end point, switch, lizard triggers), the bonus picker
// with its needle and rewarded payout, the countdown label and the open-world awareness volume.
#include <gtest/gtest.h>

#include <memory>

#include "engine/path/path_mover.h"
#include "engine/tween/designed_tween.h"
#include "engine/ui/text.h"
#include "game/ads/mediation_manager.h"
#include "game/character/swerve_behavior.h"
#include "game/economy/upgarde_manager.h"
#include "game/interact/bonus_choser.h"
#include "game/interact/fight_timer.h"
#include "game/interact/level_end_triggers.h"
#include "game/interact/trigger_check.h"
#include "game/openworld/move_toward_player.h"
#include "interact_scene.h"

namespace interact_test {
namespace {

// Away from the origin, so the frame stepped inside load() does not set off a volume before the
// test moves the player.
constexpr float kSpot = 10;

// Gives the player every part that an ending may change, such as the mover, steering, bar, label,
// filler and camera animator, so that each trigger's share can be read from them.
class LevelEndTest : public InteractScene {
 protected:
  void build(const std::function<void()>& extras) {
    swerve = std::make_shared<VANTORIX::CharacterController3::SwerveBehavior>();
    // Written before load(), so it is there when the start hooks run. It equals the mover's speed
    // below, so an untouched run reads 5 either way.
    eng::Prefs::setFloat("SpeedInsectScene", 5);  // the run's saved speed
    load(3, [&] {
      player->behaviours = {swerve};
      player->m_Rigidbody = player->getComponent<eng::Rigidbody>();
      auto* carrier = eng::GameObject::create("Carrier");
      mover = carrier->addComponent<eng::PathMover>();
      mover->speed = 5;
      player->splineMove = mover;
      bar = eng::GameObject::create("ProgressionBar");
      player->progressionbar = bar;
      label = eng::GameObject::create("Label");
      player->canvasPlayer = label;
      filler = eng::GameObject::create("LevelFiller");
      player->levelFiller = filler;
      cameraRig = eng::GameObject::create("Rig")->addComponent<eng::Animator>();
      player->cameraAnimator = cameraRig;
      extras();
    });
    // Comes after load(), whose first frame puts the game in Home. The triggers are then met
    // during play.
    game::GameController::changeGameState.invoke(game::GameState::Gameplay);
  }
  template <class T>
  static T* volume(const char* name) {
    auto* go = eng::GameObject::create(name);
    go->transform().setPosition({0, 0, kSpot});
    go->addComponent<eng::BoxCollider>()->isTrigger = true;
    return go->addComponent<T>();
  }
  // Sets the player directly on the volume; 0.1 seconds is about six frames, enough for the
  // contact and the trigger's response.
  void walkIn() {
    player->transform().setPosition({0, 0, kSpot});
    settle(0.1);
  }
  std::shared_ptr<VANTORIX::CharacterController3::SwerveBehavior> swerve;
  eng::PathMover* mover = nullptr;
  // Hides InteractScene::bar(), so in this fixture the name means the bar's object and not its
  // fill.
  eng::GameObject* bar = nullptr;
  eng::GameObject* label = nullptr;
  eng::GameObject* filler = nullptr;
  eng::Animator* cameraRig = nullptr;
};

TEST_F(LevelEndTest, EachTriggerDoesItsShareOfTheEnding) {
  enum Kind { Complete, End, Switch, LizardAttack, LizardEnd };
  struct Case {
    const char* name;
    Kind kind;
    bool centred;
    float speed;  // -1: unchanged
    bool barHidden, labelHidden, fillerHidden, endCamera, steering, bodyGone;
  };
  // Only the stopping line takes steering and body away and sets the speed to 0. The end point
  // raises the speed from 5 to 10 and the switch to 15, while the lizard triggers leave it alone.
  const Case cases[] = {
      {"stopping line", Complete, false, 0, true, true, false, false, false, true},
      {"end point", End, true, 10, true, false, true, true, true, false},
      {"switch", Switch, true, 15, true, false, false, true, true, false},
      {"lizard attack", LizardAttack, true, -1, false, false, false, true, true, false},
      {"lizard end", LizardEnd, true, -1, false, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::engine().reset();
    eng::Prefs::setInt("CashStartTime1", 1);
    build([&] {
      switch (c.kind) {
        case Complete: volume<game::CompleteTrigger>("Stop"); break;
        case End: volume<VANTORIX::InteractSyetem::EndPoint>("EndPoint"); break;
        case Switch: volume<game::SwitchController>("Switch"); break;
        case LizardAttack: volume<game::LizardAttackOnEnemy>("Attack"); break;
        case LizardEnd: volume<game::LizardEndPoint>("LizardEnd"); break;
      }
    });
    walkIn();
    // Centred means that both steering limits are 0, which holds the insect on the middle line.
    // One limit at 0 does not count.
    EXPECT_EQ(swerve->clampValueMax == 0 && swerve->clampValueMin == 0, c.centred);
    EXPECT_FLOAT_EQ(mover->speed, c.speed < 0 ? 5.0f : c.speed);
    EXPECT_EQ(!bar->activeSelf(), c.barHidden);
    EXPECT_EQ(!label->activeSelf(), c.labelHidden);
    EXPECT_EQ(!filler->activeSelf(), c.fillerHidden);
    EXPECT_EQ(cameraRig->triggerCount("End"), c.endCamera ? 1 : 0);
    // Steering can stay under control even when the run is centred: for four of the triggers the
    // limits are 0 and the behaviour is still active.
    EXPECT_EQ(swerve->CanControl(), c.steering);
    EXPECT_EQ(!player->m_Rigidbody, c.bodyGone);
    EXPECT_EQ(state(), game::GameState::Gameplay);  // none of them ends the level
  }
}

TEST_F(LevelEndTest, OtherBodiesLeaveTheRunAlone) {
  build([&] {
    volume<VANTORIX::InteractSyetem::EndPoint>("EndPoint");
    auto* antenna = eng::GameObject::create("Antenna", &player->transform());
    antenna->addComponent<eng::SphereCollider>()->radius = 0.2f;
    antenna->transform().setLocalPosition({0, 0, 30});
  });
  // The antenna sits 30 units ahead of the player, so with the player at -20 it lies exactly at
  // 10, inside the volume, while the body stays far away.
  player->transform().setPosition({0, 0, kSpot - 30});
  settle(0.1);
  EXPECT_FLOAT_EQ(mover->speed, 5.0f);
  EXPECT_TRUE(bar->activeSelf());
}

class BonusTest : public InteractScene {
 protected:
  // A needle over `segments` (multiplier labels) laid out along x, one unit apart.
  void build(int collected, const std::vector<std::string>& segments, bool withAds) {
    load(2, [&] {
      auto* upgrades = eng::GameObject::create("Upgrades")->addComponent<game::UpgardeManager>();
      upgrades->characterController = player;
      // Set before the first frame, because the payout is this total times the multiplier under
      // the needle.
      player->totallCollection = collected;
      if (withAds) ads = eng::GameObject::create("Ads")->addComponent<game::MediationManager>();
      for (size_t i = 0; i < segments.size(); ++i) {
        auto* seg = eng::GameObject::create("Segment" + std::to_string(i));
        seg->setTag("bonus");
        // Segment i lies at x = 2i. needleTo() uses the same formula, so change the two together.
        seg->transform().setPosition({static_cast<float>(i) * 2, 0, 0});
        seg->addComponent<eng::BoxCollider2D>()->isTrigger = true;
        auto* pop = seg->addComponent<eng::DesignedTween>();
        pop->id = "Pop";
        pop->property = eng::DesignedTween::Property::Scale;
        pop->endValue = {1.2f, 1.2f, 1.2f};
        auto* text = eng::GameObject::create("Label", &seg->transform())->addComponent<eng::Text>();
        text->text = segments[i];
      }
      auto* needleGo = eng::GameObject::create("Needle");
      // Starts to the left of segment 0, so no multiplier is picked until a test calls needleTo().
      needleGo->transform().setPosition({-5, 0, 0});
      needleGo->addComponent<eng::BoxCollider2D>()->isTrigger = true;
      needleGo->addComponent<eng::Rigidbody>()->isKinematic = true;
      needle = needleGo->addComponent<game::BonusChoser>();
      needle->bonusText = eng::GameObject::create("BonusText")->addComponent<eng::Text>();
      auto* home = eng::GameObject::create("CashHome");
      needle->cashInitialPos = &home->transform();
      auto* counter = eng::GameObject::create("CashTarget");
      counter->transform().setPosition({0, 10, 0});
      needle->target = &counter->transform();
      for (int i = 0; i < 3; ++i) {
        auto* icon = eng::GameObject::create("Cash" + std::to_string(i));
        // The icons start hidden, so finding one active later shows that the payout animation has
        // begun.
        icon->setActive(false);
        needle->AnimateCashOnVRewardedVideo.push_back(icon);
      }
    });
  }
  // Jumps straight to the segment without crossing those between, then steps once so that the
  // contact is seen.
  void needleTo(int segment) {
    needle->transform().setPosition({static_cast<float>(segment) * 2, 0, 0});
    eng::engine().step(1.0 / 60);
  }
  game::BonusChoser* needle = nullptr;
  game::MediationManager* ads = nullptr;
};

TEST_F(BonusTest, TheMultiplierUnderTheNeedleTimesTheCollectionIsPaidAfterTheAd) {
  struct Case {
    const char* name;
    int collected;
    const char* label;
    int paid;
  };
  const Case cases[] = {{"12 on a 3", 12, "3", 36}, {"nothing collected", 0, "5", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::engine().reset();
    eng::Prefs::setInt("CashStartTime1", 1);
    build(c.collected, {"2", c.label}, true);
    // Segment 1 carries the row's label. Segment 0 holds a "2", so reading the wrong one would
    // give 24 instead of 36 for 12 collected.
    needleTo(1);
    EXPECT_EQ(needle->bonusText->text, std::to_string(c.paid));
    // Stopping only asks for the ad. The coins wait for OnRewardEarned, which the test calls in
    // place of a finished video.
    needle->StopAnimation();
    EXPECT_EQ(wallet->Coins(), 0);  // nothing before the reward
    ads->OnRewardEarned();
    EXPECT_EQ(wallet->Coins(), c.paid);
    EXPECT_TRUE(needle->AnimateCashOnVRewardedVideo[2]->activeSelf());
    settle(0.6);
    for (auto& icon : needle->AnimateCashOnVRewardedVideo) EXPECT_FALSE(icon->activeSelf());
  }
}

TEST_F(BonusTest, ItPaysOnceAndNeverWithoutTheAdBridge) {
  build(4, {"2"}, false);
  needleTo(0);
  needle->StopAnimation();
  // With the collider off, the needle can meet no further segment and the chosen multiplier
  // stands.
  EXPECT_FALSE(needle->getComponent<eng::BoxCollider2D>()->enabled());
  // The amount is worked out even without ads, 4 * 2 = 8, but it stays out of the balance.
  EXPECT_EQ(wallet->CollectionValue, 8);
  settle(0.2);
  EXPECT_EQ(wallet->Coins(), 0);

  // The second half needs a fresh scene with an ad manager. build() then refills needle and ads,
  // which still refer to the first scene.
  eng::engine().reset();
  eng::Prefs::setInt("CashStartTime1", 1);
  build(4, {"2"}, true);
  needleTo(0);
  needle->StopAnimation();
  needle->StopAnimation();  // a second tap asks for nothing more
  ads->OnRewardEarned();
  // A repeated reward must not pay again: the balance is 8, not 16.
  ads->OnRewardEarned();
  EXPECT_EQ(wallet->Coins(), 8);
}

TEST_F(BonusTest, LeavingASegmentRewindsItAndABadLabelKeepsTheValue) {
  build(10, {"4", "x2"}, false);
  auto* first = eng::GameObject::find("Segment0");
  needleTo(0);
  EXPECT_EQ(needle->value, 4);
  // Gives the segment's scale tween time to leave 1, otherwise the rewind check below would pass
  // without any rewind.
  settle(0.1);
  EXPECT_GT(first->transform().localScale().x, 1.0f);
  needleTo(1);  // enters the bad segment, leaves the first
  EXPECT_FLOAT_EQ(first->transform().localScale().x, 1.0f);
  // "x2" is not a plain number, so the 4 from the first segment remains and the text shows 10 * 4
  // = 40.
  EXPECT_EQ(needle->value, 4);
  EXPECT_EQ(needle->bonusText->text, "40");
}

TEST_F(LevelEndTest, FightTimerRevealsNoThanksOnTheTenthTick) {
  game::FightTimer* timer = nullptr;
  eng::GameObject* noThanks = nullptr;
  eng::Text* text = nullptr;
  build([&] {
    auto* go = eng::GameObject::create("Timer");
    noThanks = eng::GameObject::create("NoThanks");
    text = eng::GameObject::create("TimerText")->addComponent<eng::Text>();
    timer = go->addComponent<game::FightTimer>();
    timer->noThanks = noThanks;
    timer->timerText = text;
  });
  EXPECT_EQ(text->text, "10");
  EXPECT_FALSE(noThanks->activeSelf());
  const double begun = eng::Time::time();
  std::string lastShown = text->text;
  // The 12-second limit ends the loop if the button never appears, so a broken timer fails the
  // checks below instead of hanging the test.
  while (!noThanks->activeSelf() && eng::Time::time() - begun < 12) {
    eng::engine().step(1.0 / 50);
    // Recorded only while the button is hidden, so it keeps the label from the frame before the
    // reveal.
    if (!noThanks->activeSelf()) lastShown = text->text;
  }
  // Revealed in the same step in which the label reads "0", one tick after "1".
  EXPECT_EQ(lastShown, "1");
  EXPECT_EQ(text->text, "0");
  // The time is counted from after load(), which has already run one frame; the tolerance covers
  // that and the frame size.
  EXPECT_NEAR(eng::Time::time() - begun, 10.0, 0.3);
  EXPECT_TRUE(noThanks->activeSelf());
  EXPECT_FALSE(text->gameObject().activeSelf());
  EXPECT_FALSE(timer->isFightStarted);
}

TEST_F(LevelEndTest, AwarenessVolumeMakesBiggerWanderersHuntAndOthersFlee) {
  struct Case {
    const char* name;
    int wandererLevel;
    bool hunts;
  };
  // The player is level 3. A wanderer at 5 is bigger and hunts; one at 3 is only equal, which is
  // not enough, so it flees.
  for (const Case c : {Case{"bigger hunts", 5, true}, Case{"equal flees", 3, false}}) {
    SCOPED_TRACE(c.name);
    eng::engine().reset();
    eng::Prefs::setInt("CashStartTime1", 1);
    // Hides the fixture's path mover of the same name, which build() still sets for the player.
    game::MoveTowardPlayer* mover = nullptr;
    eng::Animator* animator = nullptr;
    build([&] {
      auto* wanderer = eng::GameObject::create("Wanderer");
      wanderer->transform().setPosition({0, 0, kSpot});
      wanderer->addComponent<VANTORIX::InteractSyetem::Collectable>()->levelCount = c.wandererLevel;
      mover = wanderer->addComponent<game::MoveTowardPlayer>();
      // Starts true, so the false expected later proves that the volume woke the wanderer.
      mover->isReached = true;
      // The sensing volume is a child, while the level and the mover are on the parent, so
      // TriggerCheck has to reach upwards for both.
      auto* sense = eng::GameObject::create("Sense", &wanderer->transform());
      sense->addComponent<eng::SphereCollider>()->isTrigger = true;
      sense->addComponent<game::TriggerCheck>();
      animator = sense->addComponent<eng::Animator>();
    });
    auto* hub = game::ReferenceManager::Instance();
    ASSERT_NE(hub, nullptr);
    walkIn();
    EXPECT_FALSE(mover->isReached);
    EXPECT_EQ(mover->isTriggerCheck, c.hunts);
    // The flight request is taken up on the mover's next frame: it is fleeing along its waypoints.
    EXPECT_FALSE(mover->isOppositeDirection);
    // Exactly one of the two flags ends up set: isTriggerCheck for a hunter, isDestination for one
    // that flees.
    EXPECT_EQ(mover->isDestination, !c.hunts);
    EXPECT_FLOAT_EQ(mover->speed, c.hunts ? 5.0f : game::TriggerCheck::kFleeSpeed);
    EXPECT_EQ(animator->triggerCount("Walk"), 1);
  }
}

}  // namespace
}  // namespace interact_test
