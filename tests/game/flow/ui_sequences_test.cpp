// The main UI's timed sequences and its advertisement cadence, on the engine's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/host/host_bridge.h"
#include "engine/prefs/prefs.h"
#include "game/ads/mediation_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/galary_manager.h"
#include "game/economy/upgarde_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"
#include "game/flow/ui_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

// Runs the UI together with the advertisement manager, the wallet and the upgrades against a
// simulated host. Tests move the engine's clock to just before and just after a moment, then check
// the panels and the calls the host recorded.
class UISequenceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::SceneManager::registerScene(1, std::string(SceneNames::InsectScene), [this] { build(false); });
    eng::SceneManager::registerScene(2, std::string(SceneNames::LizardScene), [this] { build(true); });
    auto& host = eng::HostBridge::simulated();
    host.addRewardedRequest("showReward");
    host.addShowRequest("Show*");
    // Rewards are delivered to the object of this name, so it must match the "Ads" object created
    // in build().
    host.setRewardTarget("Ads");
    // A reward arrives half a second after the request, which lets a test look at the wallet both
    // before and after it.
    host.rewardAfter(0.5);
  }

  void build(bool lizard) {
    eng::GameObject::create("Ads")->addComponent<MediationManager>();
    eng::GameObject::create("GameController")->addComponent<GameController>();
    eng::GameObject::create("CoinsManager")->addComponent<CoinsManager>();
    upgrades_ = eng::GameObject::create("UpgardeManager")->addComponent<UpgardeManager>();
    auto* canvas = eng::GameObject::create("Canvas");
    // Panels start hidden unless asked otherwise, so an active one later on was shown by the code
    // under test or by the test itself.
    auto panel = [&](const char* name, bool on = false) {
      auto* go = eng::GameObject::create(name, &canvas->transform());
      go->setActive(on);
      return eng::Ref<eng::GameObject>(go);
    };
    ui_ = eng::GameObject::create("UIManager")->addComponent<UIManager>();
    ui_->isLizardScene = lizard;
    ui_->isLoadingCheck = true;
    ui_->canvas = canvas->addComponent<eng::Canvas>();
    // Pairs pointers to members with object names, so one loop fills all these fields. The
    // explicit std::pair in the first entry fixes the element type, and the bare braces after it
    // convert to that type; a field of another type cannot join the list.
    for (auto [field, name] : {std::pair{&UIManager::homePanel, "Home"}, {&UIManager::gamplayPanel, "Gameplay"},
                               {&UIManager::competePanel, "Complete"}, {&UIManager::levelFailPanel, "Fail"},
                               {&UIManager::openWorldCompletePanel, "OpenWorldEnd"}, {&UIManager::nextButton, "Next"},
                               {&UIManager::newInsectPanel, "NewInsect"}, {&UIManager::specialPopUpItem, "Special"},
                               {&UIManager::noThankx, "NoThanks"}, {&UIManager::popUpForLizardScene, "Lizard"},
                               {&UIManager::noThanksLizard, "NoThanksLizard"}, {&UIManager::letsPlayLizard, "LetsPlay"},
                               {&UIManager::hurdleTutorialPanel, "Hurdle"}, {&UIManager::cageTutorialPanel, "Cage"},
                               {&UIManager::boosterTutorialPanel, "Booster"}})
      ui_->*field = panel(name);
    // The claim button and the main canvas start shown because the tests watch them being hidden.
    ui_->letsclaimButton = panel("Claim", true);
    ui_->MainCanvus = panel("Main", true);
    auto* hub = eng::GameObject::create("ReferenceManager")->addComponent<ReferenceManager>();
    hub->uIManager = ui_;
  }

  // Takes the level as the player sees it and saves it less one, so shown level 4 is stored as 3.
  // The preference has to be written before the scene loads. The recorded host calls are cleared
  // last, so counts in a test leave out whatever starting up and TapToPlay() asked for.
  void load(int index, int shownLevel) {
    eng::Prefs::setInt(PrefKeys::SceneLevel(index == 1 ? SceneNames::InsectScene : SceneNames::LizardScene),
                       shownLevel - 1);
    eng::SceneManager::loadSceneNow(index);
    seconds(1.0 / 60);
    ui_->TapToPlay();
    eng::HostBridge::simulated().clearCalls();
  }
  static void seconds(double t) { eng::engine().runSeconds(t, 1.0 / 60); }
  // An unset or destroyed reference counts as hidden, so an expectation of false also passes for a
  // panel that is not there.
  static bool on(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }
  static int calls(const char* method) {
    const auto& all = eng::HostBridge::simulated().calls();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const eng::HostCall& c) { return c.member == method; }));
  }

  UIManager* ui_ = nullptr;
  UpgardeManager* upgrades_ = nullptr;
};

TEST_F(UISequenceTest, CompleteSequenceTimingAndItsInterstitialFromLevelTwo) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    load(1, level);
    GameController::changeGameState.invoke(GameState::Complete);
    // The waits add up from the Complete state: 0.95 and 1.05 s bracket the interstitial, 1.25 and
    // 1.35 s the complete panel, 4.70 and 4.85 s the next button. Changing one wait moves all the
    // checks after it.
    seconds(0.95);
    EXPECT_EQ(calls("ShowIntersitial"), 0);
    seconds(0.1);
    // calls() starts from zero on each load, so level 2 expects exactly one call of its own.
    EXPECT_EQ(calls("ShowIntersitial"), level == 1 ? 0 : 1);
    seconds(0.2);  // 1.25 s
    EXPECT_FALSE(on(ui_->competePanel));
    seconds(0.1);
    EXPECT_TRUE(on(ui_->competePanel));
    EXPECT_FALSE(on(ui_->gamplayPanel));
    seconds(3.35);  // 4.7 s
    EXPECT_FALSE(on(ui_->nextButton));
    seconds(0.15);
    EXPECT_TRUE(on(ui_->nextButton));
    EXPECT_FALSE(on(ui_->newInsectPanel));
  }
}

TEST_F(UISequenceTest, TheFirstBossVictoryEndsTheCompleteSequenceWithTheNewInsectPanelOnce) {
  // The flag has to be 1 beforehand for the new-insect panel to come. The sequence sets it back to
  // 0, and that is what makes the panel appear once.
  eng::Prefs::setInt(PrefKeys::OneTime, 1);
  load(1, 4);
  GameController::changeGameState.invoke(GameState::Complete);
  seconds(5);
  EXPECT_TRUE(on(ui_->newInsectPanel));
  EXPECT_FALSE(on(ui_->MainCanvus));
  EXPECT_FALSE(on(ui_->nextButton));
  EXPECT_EQ(eng::Prefs::getInt(PrefKeys::OneTime), 0);
}

TEST_F(UISequenceTest, EveryFailShowsAnInterstitialThenTheFailPanel) {
  load(1, 1);
  // Opened by hand so that the Fail state has something to close; the check follows without any
  // time passing.
  ui_->hurdleTutorialPanel->setActive(true);
  GameController::changeGameState.invoke(GameState::Fail);
  EXPECT_FALSE(on(ui_->hurdleTutorialPanel));
  // The interstitial falls between 1.65 and 1.75 s after the fail, and the fail panel is up by
  // 2.05 s, so the advertisement comes first.
  seconds(1.65);
  EXPECT_EQ(calls("ShowIntersitial"), 0);
  seconds(0.1);
  EXPECT_EQ(calls("ShowIntersitial"), 1) << "even on the first level";
  EXPECT_FALSE(on(ui_->levelFailPanel));
  seconds(0.3);
  EXPECT_TRUE(on(ui_->levelFailPanel));
  EXPECT_FALSE(on(ui_->gamplayPanel));
}

TEST_F(UISequenceTest, EveryThirdOpenWorldEndOffersTheSpecialItemAndTheLizardSceneNever) {
  // Set once, before the loop, so the change from 1 to 0 happens at the first end; the later
  // rounds confirm that it stays 0.
  GalarySystem::GalaryManager::SpecialItemUnlock(1);
  for (int end = 1; end <= 3; ++end) {
    SCOPED_TRACE(end);
    load(1, 3 + end);  // shown levels 4, 5, 6: each end shows an interstitial
    GameController::changeGameState.invoke(GameState::CompleteOpenWorld);
    EXPECT_EQ(GalarySystem::GalaryManager::SpecialItemUnlock(), 0) << "the item comes off at once";
    seconds(0.85);
    EXPECT_EQ(calls("ShowIntersitial"), 1);
    // The counter lives across loads and reads 1, 2, 3. At 0.85 s the third end still shows 3; the
    // return to 0 is checked later in the branch for the special item.
    EXPECT_EQ(UIManager::LevelCounter(), end == 3 ? 3 : end);
    if (end < 3) {
      seconds(0.2);
      EXPECT_TRUE(on(ui_->openWorldCompletePanel));
      EXPECT_FALSE(on(ui_->specialPopUpItem));
    } else {
      EXPECT_TRUE(on(ui_->specialPopUpItem));
      // Adds to the 0.85 s already run: the refusal button is hidden at 3.75 s and shown by 3.95
      // s.
      seconds(2.9);
      EXPECT_FALSE(on(ui_->noThankx));
      seconds(0.2);
      EXPECT_TRUE(on(ui_->noThankx));
      EXPECT_EQ(UIManager::LevelCounter(), 0);
      EXPECT_FALSE(on(ui_->openWorldCompletePanel));
    }
  }
  // Begins with the counter at 0, left by the third end above. Three lizard ends raise it to 3,
  // yet the third brings the end panel and not the special item.
  for (int end = 1; end <= 3; ++end) {
    load(2, 2);
    GameController::changeGameState.invoke(GameState::CompleteOpenWorld);
    seconds(1.1);
    EXPECT_EQ(calls("ShowIntersitial"), 0) << "shown level 2";
    EXPECT_FALSE(on(ui_->specialPopUpItem));
    EXPECT_TRUE(on(ui_->openWorldCompletePanel));
  }
  EXPECT_EQ(UIManager::LevelCounter(), 3) << "the lizard scene still counts";
}

TEST_F(UISequenceTest, PassingOverTheSpecialItemCountsItAndShowsTheEndPanel) {
  load(1, 5);
  // Compared as a difference, so the test does not depend on the total it starts with.
  const int before = GalarySystem::GalaryManager::TotalSpecialItemUnlock();
  ui_->specialPopUpItem->setActive(true);
  ui_->CompletePanel();
  EXPECT_FALSE(on(ui_->specialPopUpItem));
  EXPECT_EQ(GalarySystem::GalaryManager::TotalSpecialItemUnlock(), before + 1);
  seconds(0.25);
  EXPECT_TRUE(on(ui_->openWorldCompletePanel));
}

TEST_F(UISequenceTest, RewardedCoinButtonsPayOnlyInTheRewardAndNeverToAGoneScene) {
  load(1, 2);
  auto* wallet = CoinsManager::Instance();
  const int start = wallet->Coins();
  ui_->RewardedAdsCharacter();
  EXPECT_EQ(wallet->Coins(), start) << "nothing before the reward";
  // Just past the 0.5 s reward delay set in SetUp().
  seconds(0.6);
  EXPECT_EQ(wallet->Coins(), start + UpgardeManager::UpgardePrice());

  // The video now ends without a reward, so the balance must still be the start plus the one price
  // already paid.
  eng::HostBridge::simulated().setRewardMode(eng::RewardMode::Close);
  ui_->RewardedAdsCharacterSpeed();
  seconds(2);
  EXPECT_EQ(wallet->Coins(), start + UpgardeManager::UpgardePrice()) << "a closed video pays nothing";

  // A slow host answers after the scene that asked has been replaced.
  eng::HostBridge::simulated().rewardAfter(3, eng::HostClock::Real);
  ui_->RewardedAdsCharacterSpeed();
  const int beforeReload = CoinsManager::Instance()->Coins();
  // Replaces the scene while the reward is still three seconds away, so the UI that asked for it
  // is gone when it arrives.
  load(1, 2);
  seconds(4);
  // Without this check an unchanged balance could just mean that the reward was still waiting.
  EXPECT_EQ(eng::HostBridge::simulated().pendingRewards(), 0) << "the reward was delivered";
  EXPECT_EQ(CoinsManager::Instance()->Coins(), beforeReload) << "its owner was gone: nothing ran";
}

TEST_F(UISequenceTest, LizardOfferOpensWhenTheTorchFillsAndItsClaimRevealsLetsPlay) {
  load(1, 3);
  // Panels are built hidden, so the button is shown first to make its hiding visible.
  ui_->nextButton->setActive(true);
  ui_->ButtonStateChange();
  EXPECT_TRUE(ui_->switchButton);
  EXPECT_FALSE(on(ui_->nextButton));
  EXPECT_TRUE(on(ui_->popUpForLizardScene));
  EXPECT_FALSE(on(ui_->MainCanvus));
  EXPECT_EQ(ui_->canvas->renderMode, eng::RenderMode::ScreenSpaceCamera);
  // The refusal button appears between 2.9 and 3.1 s after the offer opens.
  seconds(2.9);
  EXPECT_FALSE(on(ui_->noThanksLizard));
  seconds(0.2);
  EXPECT_TRUE(on(ui_->noThanksLizard));

  // No reward will come, so the button that appears between 0.25 and 0.35 s after the claim cannot
  // depend on one.
  eng::HostBridge::simulated().withholdRewards();
  ui_->RewardedAdsOfLizard();
  EXPECT_FALSE(on(ui_->letsclaimButton));
  seconds(0.25);
  EXPECT_FALSE(on(ui_->letsPlayLizard));
  seconds(0.1);
  EXPECT_TRUE(on(ui_->letsPlayLizard)) << "shown whether or not the reward came";

  ui_->ChangeButton();
  EXPECT_TRUE(!on(ui_->nextButton));
}

}  // namespace
}  // namespace game
