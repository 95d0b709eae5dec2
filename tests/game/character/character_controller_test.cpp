/*
 * Plays the player character through a small built scene and checks what the rest of the game sees
 * of it: level and bar, model, behaviours, path movement, larvae and revival. A test loads the
 * scene, or registers its own builder when more objects must exist before start-up, then changes
 * the bar or requests a game state and lets frames pass until tweens and timers have run. Death is
 * reached by emptying the bar at level one, and the revive tests go on from there with a simulated
 * host that delivers the reward. Events of the controller and the game are static, so tests
 * subscribe to them without needing an instance.
 */
#include "game/character/character_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "character_scene.h"
#include "engine/host/host_bridge.h"
#include "engine/input/input.h"
#include "game/ads/mediation_manager.h"
#include "game/economy/galary_manager.h"
#include "game/interact/lawra.h"
#include "game/interact/special_item.h"
#include "game/tutorial/tutorial_manager.h"

namespace chara_test {
namespace {

using game::GameController;
using game::GameState;

// --- starting count --------------------------------------------------------------------------

TEST_F(CharacterSceneTest, AFirstRunWritesTheEditorsStartingCountAndUsesIt) {
  // Nothing is saved for this scene yet, so the start count of 4 is stored under the scene's key
  // and becomes the level. Levels count from one, and the text is padded to two digits.
  load({.startCount = 4});
  EXPECT_EQ(eng::Prefs::getInt(game::PrefKeys::LevelOfChara("InsectScene")), 4);
  EXPECT_EQ(c().currentLevelCount, 4);
  EXPECT_EQ(c().currentLevel, 4);
  EXPECT_EQ(c().currentInsect, model(4));
  EXPECT_EQ(s.levelText->text, "04");
}

TEST_F(CharacterSceneTest, ASavedCountWinsOverTheEditorsAndTestingUsesTheTestCount) {
  // Saved before loading, as the count is read while the scene starts. The different start count
  // of 5 would show up if it were used instead.
  eng::Prefs::setInt(game::PrefKeys::LevelOfChara("InsectScene"), 2);
  load({.startCount = 5});
  EXPECT_EQ(c().currentLevelCount, 2);
  EXPECT_TRUE(model(2)->activeSelf());
  EXPECT_FALSE(model(5)->activeSelf());
}

// --- the quarter-step ladder -----------------------------------------------------------------

TEST_F(CharacterSceneTest, AFullBarRaisesTheLevelAndResetsTheBar) {
  load({.startCount = 3});
  // 0.8 + 0.25 goes past full, which raises 3 to 4. The excess of 0.05 is not carried over: the
  // new level starts at exactly 0.
  s.bar->setFillAmount(0.8f);
  step(0.25f);
  EXPECT_EQ(c().currentLevelCount, 4);
  EXPECT_EQ(c().currentLevel, 4);
  EXPECT_EQ(c().currentInsect, model(4));
  EXPECT_TRUE(model(4)->activeSelf());
  EXPECT_FALSE(model(3)->activeSelf());
  EXPECT_FLOAT_EQ(s.bar->fillAmount(), 0.0f);
  EXPECT_EQ(s.levelText->text, "04");
  // The floating canvas follows the model's height.
  EXPECT_FLOAT_EQ(s.canvasPlayer->transform().localPosition().y, 2.0f);
}

TEST_F(CharacterSceneTest, ABarInBetweenLeavesTheLevel) {
  load({.startCount = 3});
  step(0.25f);
  // Two quarters from an empty bar make 0.5, which is neither full nor empty, so the check changes
  // nothing.
  step(0.25f);
  EXPECT_EQ(c().currentLevelCount, 3);
  EXPECT_FLOAT_EQ(s.bar->fillAmount(), 0.5f);
}

TEST_F(CharacterSceneTest, AnEmptyBarLowersTheLevelTo099AndTheNextQuarterBringsItStraightBack) {
  load({.startCount = 3});
  // 0.2 - 0.25 falls below zero, so the level drops from 3 to 2. The bar is then set to 0.99, just
  // short of full, because a value of 1 would count as a full bar.
  s.bar->setFillAmount(0.2f);
  step(-0.25f);
  EXPECT_EQ(c().currentLevelCount, 2);
  EXPECT_EQ(c().currentInsect, model(2));
  EXPECT_FLOAT_EQ(s.bar->fillAmount(), 0.99f);
  EXPECT_EQ(s.levelText->text, "02");

  // 0.99 + 0.25 passes full at once, so a single step undoes the loss.
  step(0.25f);
  EXPECT_EQ(c().currentLevelCount, 3);
  EXPECT_EQ(c().currentInsect, model(3));
  EXPECT_FLOAT_EQ(s.bar->fillAmount(), 0.0f);
}

TEST_F(CharacterSceneTest, TwoStepsWithinTheTweenEachRunTheirOwnCheck) {
  load({.startCount = 3});
  s.bar->setFillAmount(0.8f);
  // Called directly and followed by only two frames, so that the second call arrives while the
  // first tween is still running.
  c().CurrentPorgression(0, 0.25f);
  frames(2);
  // From the partly tweened value: this one ends full too, and checks after the first did.
  c().CurrentPorgression(0, 0.25f);
  frames(5);
  // Only the first check has run by now; it has raised the level and reset the bar.
  EXPECT_EQ(c().currentLevelCount, 4);
  seconds(0.2);
  // The second tween still ends full in spite of that reset, so its own check raises the level
  // once more.
  EXPECT_EQ(c().currentLevelCount, 5);
}

TEST_F(CharacterSceneTest, AnEmptyBarAtLevelOneKillsOnceWithTheDeathChain) {
  load({.startCount = 1});
  int fails = 0;
  GameController::onLevelFail.subscribe([&] { ++fails; });
  request(GameState::Gameplay);
  frames(1);
  s.bar->setFillAmount(0.2f);
  // Holds on to the model that dies, to show later that it is the same one and that it was hidden
  // rather than replaced.
  eng::Ref<eng::GameObject> insect = c().currentInsect;
  // The bar empties at count 1, where there is no lower level to fall back to: the count goes to 0
  // and the run fails.
  step(-0.25f);
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(GameController::gameState.get(), GameState::Fail);
  EXPECT_EQ(c().currentLevelCount, 0);
  EXPECT_FALSE(s.vcam->enabled());
  EXPECT_FALSE(s.swerve->CanControl());
  EXPECT_TRUE(s.mover->isPaused());
  // Mid-chain the insect is still there; once shaken, turned and shrunk it is gone.
  EXPECT_TRUE(insect->activeSelf());
  // Long enough for the whole death chain to play out.
  seconds(0.9);
  EXPECT_FALSE(insect->activeSelf());
  EXPECT_EQ(insect->transform().localScale(), eng::Vec3::zero());
  EXPECT_EQ(s.deathParticle->playCount(), 1);
  // A lower bound, since only the death particle is expected to play exactly once.
  EXPECT_GE(s.hitParticle->playCount(), 1);
  EXPECT_EQ(c().currentInsect, insect);  // the model is not changed
  // A further step on the empty bar at count 0 does nothing outside the open world.
  step(-0.25f);
  EXPECT_EQ(fails, 1);
}

TEST_F(CharacterSceneTest, TheOpenWorldEndsAtAnEmptyBarOnlyWithBothFlags) {
  struct Case {
    // `armed` goes into `checkOpenWorldCompleteState` and `roaming` into `openWorldCheck`; the
    // cases show that neither flag is enough alone.
    bool armed, roaming, expectEnd;
  };
  for (const Case k : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(testing::Message() << k.armed << k.roaming);
    // Gives each case a fresh scene and fresh events. The framework calls `SetUp` before the loop
    // and `TearDown` after it, so the pairs stay balanced.
    TearDown();
    SetUp();
    load({.startCount = 1});
    int ends = 0;
    GameController::onCompleteOpenWorldLevel.subscribe([&] { ++ends; });
    c().checkOpenWorldCompleteState = k.armed;
    c().openWorldCheck = k.roaming;
    // Set by hand, because emptying the bar at count 1 would take the ordinary death path instead.
    c().currentLevelCount = 0;
    s.bar->setFillAmount(0);
    // A step of zero leaves the bar where it is but still runs the check at its end.
    step(0);
    EXPECT_EQ(ends, k.expectEnd ? 1 : 0);
    if (k.expectEnd) {
      // Both flags are cleared with the ending, so another check on the empty bar cannot announce
      // it twice.
      EXPECT_FALSE(c().checkOpenWorldCompleteState);
      EXPECT_FALSE(c().openWorldCheck);
      EXPECT_FALSE(c().currentInsect->activeSelf());
      EXPECT_EQ(s.deathParticle->playCount(), 1);
    } else {
      EXPECT_EQ(c().checkOpenWorldCompleteState, k.armed);
      EXPECT_TRUE(c().currentInsect->activeSelf());
    }
  }
}

// --- model per level -------------------------------------------------------------------------

TEST_F(CharacterSceneTest, WalkIsSetOnAModelSwapOnlyAfterTheFirstGameplay) {
  load({.startCount = 2});
  c().UpgardeLevelOfCharacter(3);
  // The animators count from zero, so index 2 belongs to the model of level 3. A swap before the
  // run must not make the insect walk on the spot.
  EXPECT_EQ(s.animators[2]->triggerCount("Walk"), 0);
  request(GameState::Gameplay);
  frames(1);
  EXPECT_TRUE(c().inGamePlay);
  EXPECT_EQ(s.animators[2]->triggerCount("Walk"), 1);  // the run's own start
  c().UpgardeLevelOfCharacter(4);
  EXPECT_EQ(s.animators[3]->triggerCount("Walk"), 1);
}

TEST_F(CharacterSceneTest, ALevelAbove35LeavesTheModelButWritesTheText) {
  load({.startCount = 3});
  std::vector<int> announced;
  CharacterController::onCharacterUpdate.subscribe([&](int l) { announced.push_back(l); });
  // One above the limit: the model stays and no update is announced, but the text and
  // `currentLevel` still take the new number.
  c().currentLevelCount = 36;
  c().UpgardeLevelOfCharacter(36);
  EXPECT_EQ(c().currentInsect, model(3));
  EXPECT_TRUE(model(3)->activeSelf());
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(s.levelText->text, "36");
  EXPECT_EQ(c().currentLevel, 36);
}

TEST_F(CharacterSceneTest, ALevelWithoutAModelHidesEveryModelAndKeepsTheReference) {
  load({.startCount = 3});
  // The first level past the last model. Unlike a level above 35 it gets through to the swap, so
  // the old model is hidden although nothing replaces it, and `currentInsect` goes on pointing at
  // that hidden model.
  c().UpgardeLevelOfCharacter(kModels + 1);
  for (int level = 1; level <= kModels; ++level) EXPECT_FALSE(model(level)->activeSelf());
  EXPECT_EQ(c().currentInsect, model(3));
}

TEST_F(CharacterSceneTest, TheEquippedSpecialItemFollowsTheModelAndTheGallery) {
  // Accessories on model 4: item 1 and item 2.
  eng::SceneManager::registerScene(1, "InsectScene", [this] {
    // The items are added inside the builder, so they are on the model before the scene starts.
    Build(s, {.startCount = 3});
    auto* special = model(4)->addComponent<game::SpecialItem>();
    for (int i = 0; i < 2; ++i)
      special->items.emplace_back(eng::GameObject::create("Item" + std::to_string(i), &model(4)->transform()));
  });
  // Equipped before the scene loads and before model 4 is shown, so the choice has to be applied
  // when the model is swapped in.
  GalarySystem::GalaryManager::SpecialItemId(2);
  eng::SceneManager::loadSceneNow(1);
  frames(1);
  auto* special = model(4)->getComponent<game::SpecialItem>();
  c().UpgardeLevelOfCharacter(4);
  // Item ids count from one: id 2 switches on `items[1]` and leaves `items[0]` off.
  EXPECT_FALSE(special->items[0]->activeSelf());
  EXPECT_TRUE(special->items[1]->activeSelf());
  // Id 0 stands for no item, so the accessory on the model already shown goes off without another
  // swap.
  GalarySystem::GalaryManager::onSpecialItemUpdate.invoke(0);
  EXPECT_FALSE(special->items[1]->activeSelf());
}

TEST_F(CharacterSceneTest, TheTestButtonSavesOneLevelMoreAndSwapsTheModelOnly) {
  load({.startCount = 3});
  // The saved count goes from 3 to 4 and the model follows, but the text and `currentLevel` stay
  // at 3.
  c().TestCharacter();
  EXPECT_EQ(eng::Prefs::getInt(game::PrefKeys::LevelOfChara("InsectScene")), 4);
  EXPECT_EQ(c().currentInsect, model(4));
  EXPECT_EQ(s.levelText->text, "03");
  EXPECT_EQ(c().currentLevel, 3);
}

// --- game states -----------------------------------------------------------------------------

TEST_F(CharacterSceneTest, GameplayRunsTheSelectedBehaviourAtTheSavedSpeedAndEveryStopHaltsIt) {
  load();
  EXPECT_FALSE(s.swerve->CanControl());
  EXPECT_FALSE(s.mover->isMoving());
  request(GameState::Gameplay);
  frames(30);
  EXPECT_TRUE(s.swerve->CanControl());
  EXPECT_TRUE(s.mover->isMoving());
  EXPECT_FLOAT_EQ(s.mover->speed, kRunSpeed);
  // Distance is speed times the time of 30 frames; the tolerance leaves room for a frame more or
  // less at the start.
  EXPECT_NEAR(s.mover->distance(), kRunSpeed * 30 * kFrame, 0.1);
  // Gameplay announced again while running goes on from where the insect is.
  const float reached = s.mover->distance();
  request(GameState::Gameplay);
  frames(1);
  EXPECT_GT(s.mover->distance(), reached);
  for (GameState stop : {GameState::Complete, GameState::CompleteOpenWorld, GameState::Fail, GameState::Revive}) {
    // Each stop is tested from a running state, with the canvas switched on by hand, so that what
    // is off afterwards was turned off by that stop.
    request(GameState::Gameplay);
    s.canvasPlayer->setActive(true);
    request(stop);
    EXPECT_FALSE(s.swerve->CanControl());
    EXPECT_TRUE(s.mover->isPaused());
    EXPECT_FALSE(s.canvasPlayer->activeSelf());
  }
}

TEST_F(CharacterSceneTest, ATutorialPromptHoldsTheRunAndTheNextGameplayGoesOnFromThere) {
  eng::SceneManager::registerScene(1, "InsectScene", [this] {
    auto* tut = eng::GameObject::create("Tutorial")->addComponent<game::TutorialManager>();
    Build(s, {});
    // Linked inside the builder, so the tutorial is in place when the controller starts and can
    // listen to it.
    s.hub->tutorialManager = tut;
  });
  eng::SceneManager::loadSceneNow(1);
  frames(1);
  auto* tut = s.hub->tutorialManager.get();
  ASSERT_NE(tut, nullptr);
  request(GameState::Gameplay);
  frames(30);
  const float reached = s.mover->distance();
  tut->OnTutorial.invoke(true);
  EXPECT_FALSE(s.swerve->CanControl());
  EXPECT_FALSE(s.canvasPlayer->activeSelf());
  // The prompt holds the run by setting the speed to zero, and the 30 frames below show that the
  // distance then stands still.
  EXPECT_FLOAT_EQ(s.mover->speed, 0.0f);
  frames(30);
  EXPECT_FLOAT_EQ(s.mover->distance(), reached);
  tut->OnTutorial.invoke(false);
  request(GameState::Gameplay);
  frames(30);
  EXPECT_TRUE(s.swerve->CanControl());
  EXPECT_GT(s.mover->distance(), reached);
  // Both halves count: the run continues from `reached` instead of the start of the path, and at
  // the full speed again rather than the zero left by the prompt.
  EXPECT_NEAR(s.mover->distance(), reached + kRunSpeed * 30 * kFrame, 0.1);
}

TEST_F(CharacterSceneTest, RunBehaviourSelectsWithControlOffAndAdditiveSwitchesOneMoreOn) {
  load();
  request(GameState::Gameplay);
  frames(1);
  // Index 0 is the swerve, 1 the fight and 2 the jump. Selecting switches the running swerve off
  // but does not start the fight.
  c().RunBehaviour(1);
  EXPECT_FALSE(s.swerve->CanControl());
  EXPECT_FALSE(s.fight->CanControl());
  EXPECT_EQ(c().currentBehaviour, 1);
  // Adds the jump without touching the selection, which is still 1 below.
  c().RunAdditiveBehaviour(2);
  EXPECT_TRUE(s.jump->CanControl());
  c().RunBehaviour(7);  // refused: the selection stays valid
  EXPECT_EQ(c().currentBehaviour, 1);
  // Also has to reach behaviours that were switched on additively, not just the selected one.
  c().StopAllBehaviours();
  EXPECT_FALSE(s.jump->CanControl());
}

// --- behaviours bound to the controller ------------------------------------------------------

TEST_F(CharacterSceneTest, BindingResetsTheClampsAndPreparationTurnsControlOff) {
  // Values that binding must replace; had they been left at their defaults, a missing reset would
  // go unnoticed. The same goes for the control flag.
  s.swerve->clampValueMax = 0;
  s.swerve->clampValueMin = 0;
  s.swerve->CanControl(true);
  load();
  EXPECT_FLOAT_EQ(s.swerve->clampValueMax, 1.8f);
  EXPECT_FLOAT_EQ(s.swerve->clampValueMin, -2.5f);
  EXPECT_FALSE(s.swerve->CanControl());
  EXPECT_EQ(s.swerve->behaviour.get(), s.chara.get());
  EXPECT_TRUE(s.jump->jumpInput != nullptr);
}

TEST_F(CharacterSceneTest, AReboundAssetIsDrivenOnlyByItsNewCharacter) {
  load();
  // A reference to the first character, which turns false once the reload has destroyed it. The
  // swerve asset is not part of the scene and lives on.
  auto old = s.chara;
  auto swerve = s.swerve;
  // A reload binds the same asset to the new scene's character.
  Scene next;
  next.swerve = swerve;
  // The builder takes `next` by reference, which is enough because `loadSceneNow` builds the scene
  // while this test still runs.
  eng::SceneManager::registerScene(1, "InsectScene", [&next] { Build(next, {}); });
  eng::SceneManager::loadSceneNow(1);
  frames(1);
  EXPECT_FALSE(old);
  EXPECT_EQ(swerve->behaviour.get(), next.chara.get());
  eng::Input::setAxis("Horizontal", 1);
  swerve->CanControl(true);
  frames(6);
  // Full input at 3 units per second for six frames. The distance is exact, so the asset must move
  // its new character once per frame and no more.
  EXPECT_NEAR(next.chara->transform().localPosition().x, 6 * 3 * kFrame, 1e-4);
}

// --- swerve ----------------------------------------------------------------------------------

TEST_F(CharacterSceneTest, SwerveMovesAFrameStepAndStopsAtTheClamps) {
  load();
  s.swerve->CanControl(true);
  eng::Input::setAxis("Horizontal", 1);
  frames(1);
  // 3 units per second over a frame of 1/60 s is 0.05.
  EXPECT_NEAR(c().transform().localPosition().x, 0.05f, 1e-5f);
  // Without a clamp these frames would carry x to about 3.05, well past 1.8.
  frames(60);
  EXPECT_FLOAT_EQ(c().transform().localPosition().x, 1.8f);
  eng::Input::setAxis("Horizontal", -1);
  // 120 frames are worth 6 units, more than the 4.3 between the two clamps.
  frames(120);
  EXPECT_FLOAT_EQ(c().transform().localPosition().x, -2.5f);
}

TEST_F(CharacterSceneTest, ZeroedClampsCentreTheCharacterAndNoControlMeansNoClamp) {
  load();
  c().transform().setLocalPosition({1.2f, 0, 0});
  eng::Input::setAxis("Horizontal", 1);
  frames(3);
  EXPECT_FLOAT_EQ(c().transform().localPosition().x, 1.2f);  // no control: neither moves nor clamps
  s.swerve->CanControl(true);
  s.swerve->clampValueMax = 0;
  s.swerve->clampValueMin = 0;
  // With both clamps at zero the range is a single point, so x returns to 0 even while the input
  // pushes to the right.
  frames(1);
  EXPECT_FLOAT_EQ(c().transform().localPosition().x, 0.0f);
}

// --- larva ring ------------------------------------------------------------------------------

TEST_F(CharacterSceneTest, TheLarvaRingSpawnsOneEvery005SecondsAroundTheCharacterThenAnnouncesTheFight) {
  eng::Ref<eng::GameObject> larvaTemplate;
  eng::SceneManager::registerScene(1, "InsectScene", [&] {
    Build(s, {});
    // The controller spawns its larvae from this template; it must be set before the character is
    // asked for a ring.
    auto* t = eng::GameObject::createTemplate("Larwa");
    t->addComponent<VANTORIX::InteractSyetem::Lawra>();
    larvaTemplate = t;
    s.chara->larwaPrefeb = t;
  });
  eng::SceneManager::loadSceneNow(1);
  frames(1);
  auto* targetGo = eng::GameObject::create("LarwaTarget");
  std::vector<double> fights;
  double now = 0;
  // Records the time of each announcement that switches the fight on and ignores those that switch
  // it off.
  CharacterController::onFight.subscribe([&](bool on) {
    if (on) fights.push_back(now);
  });
  const eng::Vec3 centre = c().transform().position();
  // Four larvae share the full circle, so they stand 90 degrees apart.
  c().GenrateLarwa(4, eng::Ref<eng::Transform>(&targetGo->transform()));
  EXPECT_EQ(c().totalLarwa, 4);

  std::vector<double> appeared;
  std::vector<eng::Vec3> placed;  // where each larva stood when it appeared
  std::vector<eng::Ref<VANTORIX::InteractSyetem::Lawra>> larvae;
  // 90 frames are 1.5 s: enough for the four spawns and the 0.5 s pause, with time left for the
  // larvae to crawl.
  for (int f = 0; f < 90; ++f) {
    frames(1);
    // The clock moves on after the frame, so an announcement made during a frame is stamped one
    // frame earlier than a larva first seen after it. The tolerance of two frames at the end
    // allows for that.
    now += kFrame;
    for (auto* l : eng::findObjectsOfType<VANTORIX::InteractSyetem::Lawra>()) {
      bool known = false;
      // Larvae are told apart by address, and the position is taken at first sight because they
      // move later.
      for (auto& k : larvae) known = known || k.get() == l;
      if (!known) {
        larvae.emplace_back(l);
        appeared.push_back(now);
        placed.push_back(l->transform().position());
      }
    }
  }
  // Four and not five: the template itself must not turn up as a larva in the scene.
  ASSERT_EQ(larvae.size(), 4u);
  // Spawns can only happen on a frame, so the gap may be off by one frame.
  for (size_t i = 1; i < appeared.size(); ++i) EXPECT_NEAR(appeared[i] - appeared[i - 1], 0.05, kFrame + 1e-9);
  const float angles[] = {0, 90, 180, 270};
  for (size_t i = 0; i < 4; ++i) {
    const eng::Vec3 p = placed[i];
    const float a = angles[i] * eng::kDeg2Rad;
    // A radius of 5 with x from the cosine and z from the sine: the second larva, at 90 degrees,
    // stands at (0, 5) from the centre.
    EXPECT_NEAR(p.x - centre.x, 5 * std::cos(a), 1e-3f) << i;
    EXPECT_NEAR(p.z - centre.z, 5 * std::sin(a), 1e-3f) << i;
    EXPECT_TRUE(larvae[i]->canMove);
    EXPECT_EQ(larvae[i]->target.get(), &targetGo->transform());
    EXPECT_TRUE(larvae[i]->canfight);
    // Once the fight is on, every larva crawls towards the target (on the ground plane; with
    // no ground in this scene its body falls meanwhile).
    auto planar = [&](eng::Vec3 q) {
      const eng::Vec3 d = q - targetGo->transform().position();
      return std::sqrt(d.x * d.x + d.z * d.z);
    };
    EXPECT_LT(planar(larvae[i]->transform().position()), planar(p));
    EXPECT_NE(larvae[i]->getComponent<eng::Rigidbody>(), nullptr);
    EXPECT_TRUE(larvae[i]->getComponent<eng::Rigidbody>()->freezeRotation);
  }
  ASSERT_EQ(fights.size(), 1u);
  EXPECT_NEAR(fights[0] - appeared[3], 0.5, 2 * kFrame);
}

// --- revive ----------------------------------------------------------------------------------

class ReviveTest : public CharacterSceneTest {
 protected:
  void SetUp() override {
    // The base fixture comes first; the host is then set to answer a reward request after 0.3 s.
    CharacterSceneTest::SetUp();
    auto& host = eng::HostBridge::simulated();
    host.addRewardedRequest("showReward");
    host.setRewardTarget("Ads");
    host.rewardAfter(0.3);
  }
  // `kinematicRun`: how the scene sets the body up for the run.
  void loadWithAds(bool kinematicRun = false) {
    eng::SceneManager::registerScene(1, "InsectScene", [this, kinematicRun] {
      // The object's name has to match the reward target set in `SetUp`, since that is where the
      // host delivers.
      eng::GameObject::create("Ads")->addComponent<game::MediationManager>();
      Build(s, {.startCount = 1});
      eng::GameObject& player = s.chara->gameObject();
      auto* body = player.addComponent<eng::Rigidbody>();
      // Without gravity the body keeps its height, which the revive test compares before and
      // after.
      body->useGravity = false;
      body->isKinematic = kinematicRun;
      s.chara->m_Rigidbody = body;
      player.addComponent<eng::BoxCollider>();
    });
    eng::SceneManager::loadSceneNow(1);
    // Lets the controller start with the body as the scene made it. Only after that is the body
    // changed to the state a deadly hit leaves, so the two can be told apart.
    frames(1);
    // Body and volume as a deadly hurdle leaves them: volume off, body kinematic.
    c().m_Rigidbody->isKinematic = true;
    c().gameObject().getComponent<eng::BoxCollider>()->setEnabled(false);
  }
  void dieAtLevelOne() {
    request(GameState::Gameplay);
    frames(10);
    // A quarter step down from 0.2 at count 1 empties the bar and kills; the second that follows
    // outlasts the death chain.
    s.bar->setFillAmount(0.2f);
    step(-0.25f);
    seconds(1);
    ASSERT_EQ(GameController::gameState.get(), GameState::Fail);
  }
};

TEST_F(ReviveTest, TheRewardPlacesTheInsectCountsDownAndRunsAgain) {
  loadWithAds();
  dieAtLevelOne();
  const eng::Vec3 before = c().transform().localPosition();
  c().Revive();
  seconds(0.2);
  EXPECT_EQ(GameController::gameState.get(), GameState::Fail);  // the reward has not come yet
  // 0.4 s after the request in all, past the host's delay of 0.3 s.
  seconds(0.2);
  ASSERT_EQ(GameController::gameState.get(), GameState::Revive);
  const eng::Vec3 placed = c().transform().localPosition();
  // x is set to a fixed place and the height is kept, while z moves 5 units on from where the
  // insect died.
  EXPECT_FLOAT_EQ(placed.x, -0.6f);
  EXPECT_FLOAT_EQ(placed.y, before.y);
  EXPECT_FLOAT_EQ(placed.z, before.z + 5);
  EXPECT_TRUE(s.vcam->enabled());
  EXPECT_TRUE(c().currentInsect->activeSelf());
  EXPECT_TRUE(s.countdownPanel->activeSelf());
  // Death left the count at 0. It has to be back at 1, or the revived insect would have no level
  // to lose.
  EXPECT_EQ(c().currentLevelCount, 1);

  // The countdown drains from full: about half after one second; the insect stands still.
  seconds(1);
  // The drain takes 2 s. The reward came about 0.1 s before the count began here, so the value
  // lies slightly below one half, within the tolerance.
  EXPECT_NEAR(s.reviveFiller->fillAmount(), 0.5f, 0.15f);
  EXPECT_FALSE(s.swerve->CanControl());
  EXPECT_TRUE(s.mover->isPaused());
  EXPECT_NEAR(c().currentInsect->transform().localScale().x, 1.0f, 1e-3f);  // grown back

  // Brings the total to roughly 2.15 s since the reward, just past the countdown but still within
  // the 0.2 s before the volume returns.
  seconds(1.05);
  EXPECT_FALSE(s.countdownPanel->activeSelf());
  EXPECT_TRUE(s.swerve->CanControl());
  EXPECT_FALSE(s.mover->isPaused());
  // One trigger from the first run and one from the restart.
  EXPECT_GE(s.animators[0]->triggerCount("Walk"), 2);
  // Volume and physics come back 0.2 s after control.
  auto* volume = c().gameObject().getComponent<eng::BoxCollider>();
  EXPECT_FALSE(volume->enabled());
  EXPECT_TRUE(c().m_Rigidbody->isKinematic);
  seconds(0.25);
  EXPECT_TRUE(volume->enabled());
  EXPECT_FALSE(c().m_Rigidbody->isKinematic);
}

// A runner the scene moves kinematically gets that body back, not a dynamic one that solid props
// would push back behind its carrier.
TEST_F(ReviveTest, TheRevivedBodyIsTheOneTheRunHad) {
  loadWithAds(true);
  dieAtLevelOne();
  c().Revive();
  // The wait for the reward, then the countdown, then the delay before volume and physics return.
  seconds(0.4 + 2.05 + 0.25);
  // Shows that the restoring step has really run. Without it the next check would prove nothing,
  // because the body was already left kinematic before the death.
  ASSERT_TRUE(c().gameObject().getComponent<eng::BoxCollider>()->enabled());
  EXPECT_TRUE(c().m_Rigidbody->isKinematic);
}

TEST_F(ReviveTest, WithoutTheBridgeOrWithoutTheRewardTheInsectStaysInFail) {
  // This scene has no `MediationManager`, so the request for a reward gets no answer.
  load({.startCount = 1});
  dieAtLevelOne();
  c().Revive();
  seconds(1);
  EXPECT_EQ(GameController::gameState.get(), GameState::Fail);

  TearDown();
  SetUp();
  // Comes after `SetUp`, which arranges for the reward to arrive.
  eng::HostBridge::simulated().withholdRewards();
  loadWithAds();
  dieAtLevelOne();
  c().Revive();
  // Far longer than the usual delay and the countdown together, so a late revival would be seen.
  seconds(3);
  EXPECT_EQ(GameController::gameState.get(), GameState::Fail);
  EXPECT_FALSE(s.countdownPanel->activeSelf());
}

// --- contracts forwarded ---------------------------------------------------------------------

TEST_F(CharacterSceneTest, EffectsAndDamageAreForwardedToTheOwnedContainerAndHealth) {
  load();
  int emitted = 0;
  class Count : public VANTORIX::InteractSyetem::IEffect {
   public:
    // Counts through a reference, so both instances below add to the same total.
    explicit Count(int& n) : n_(n) {}
    void Emit() override { ++n_; }

   private:
    int& n_;
  };
  EXPECT_TRUE(c().AddEffect("eat", std::make_shared<Count>(emitted)));
  // A name already in use is refused and the first effect stays. Emitting once gives 1, so the
  // second instance was not added beside it.
  EXPECT_FALSE(c().AddEffect("eat", std::make_shared<Count>(emitted)));
  c().EmitEffect(std::string("eat"));
  // An unknown name is passed over without effect.
  c().EmitEffect(std::string("none"));
  EXPECT_EQ(emitted, 1);
  auto* asContainer = c().gameObject().getComponent<VANTORIX::InteractSyetem::IEffectContainer>();
  // The lookup by interface must find the controller itself. The cast is needed for a fair
  // comparison, as a base class pointer can differ in address from the object's own.
  EXPECT_EQ(asContainer, static_cast<VANTORIX::InteractSyetem::IEffectContainer*>(&c()));

  c().Damage(30, {0, 0, 0});
  // Health starts at 100, so 30 damage leaves 70.
  EXPECT_FLOAT_EQ(c().healthSystem.currentHealth(), 70);
  c().DestroyObject();
  EXPECT_FALSE(c().healthSystem.isAlive());
  // Destroying ends the health but does not set this flag; it changes only through its own setter.
  EXPECT_FALSE(c().IsDestroyed());
  c().IsDestroyed(true);
  EXPECT_TRUE(c().IsDestroyed());
}

TEST_F(CharacterSceneTest, DestroyingTheControllerEmptiesOnFightOnly) {
  load();
  // Both events get a listener first, otherwise being empty afterwards would show nothing.
  CharacterController::onFight.subscribe([](bool) {});
  CharacterController::onCharacterUpdate.subscribe([](int) {});
  // Destroys the component. Because the events are static they outlive it, and only `onFight` is
  // cleared on the way out.
  eng::destroy(s.chara.get());
  frames(1);
  EXPECT_TRUE(CharacterController::onFight.empty());
  EXPECT_FALSE(CharacterController::onCharacterUpdate.empty());
}

}  // namespace
}  // namespace chara_test
