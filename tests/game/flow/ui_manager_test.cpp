/*
 * Checks which panels the main UI shows as the game state changes, along with the level label, the
 * loading screens and the one-time hint hand. The fixture registers an insect and a lizard scene
 * that share build(), which creates the controller, an optional wallet and a UIManager wired to
 * stand-alone panels. load() swaps in a fresh scene and steps one frame, after which tests call
 * TapToPlay() or invoke changeGameState and look at what is active. Preferences carry over from
 * one load to the next within a test, and several tests depend on that.
 */
#include "game/flow/ui_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "game/ads/mediation_manager.h"
#include "game/economy/coins_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/pref_keys.h"

namespace game {
namespace {

// A main scene with the controller and the UI's panels, wired as the scene does.
class UIManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::engine().reset();
    eng::SceneManager::registerScene(1, std::string(SceneNames::InsectScene), [this] { build(); });
    eng::SceneManager::registerScene(2, std::string(SceneNames::LizardScene), [this] {
      build();
      // Follows build() because ui_ must already point at the new UIManager, and comes before the
      // frame that load() steps.
      ui_->isLizardScene = true;
    });
  }
  void TearDown() override { eng::engine().reset(); }

  void build() {
    eng::GameObject::create("GameController")->addComponent<GameController>();
    if (withWallet_) eng::GameObject::create("CoinsManager")->addComponent<CoinsManager>();
    auto* canvas = eng::GameObject::create("Canvas");
    auto panel = [&](const char* name) { return eng::Ref<eng::GameObject>(eng::GameObject::create(name, &canvas->transform())); };
    auto* uiObject = eng::GameObject::create("UIManager");
    ui_ = uiObject->addComponent<UIManager>();
    ui_->homePanel = panel("HomePanel");
    ui_->gamplayPanel = panel("GameplayPanel");
    ui_->competePanel = panel("CompletePanel");
    ui_->levelFailPanel = panel("FailPanel");
    ui_->splashLoadingScreen = panel("SplashLoading");
    ui_->gameplayLoadingScreen = panel("GameplayLoading");
    ui_->Hand = panel("Hand");
    // New objects are active, so the hand is hidden here; seeing it active later then proves that
    // the UI showed it.
    ui_->Hand->setActive(false);
    auto* label = eng::GameObject::create("LevelNoText", &ui_->gamplayPanel->transform());
    ui_->levelNoText = label->addComponent<eng::Text>();
    for (int i = 0; i < 2; ++i) ui_->endPointInsects.push_back(panel("EndPointInsect"));
  }

  void load(int index) {
    eng::SceneManager::loadSceneNow(index);
    eng::engine().step(1.0 / 60);  // starts: the controller announces Home
  }

  static bool active(const eng::Ref<eng::GameObject>& go) { return go->activeSelf(); }

  // Replaced on each load, so read panels through ui_ again after load() instead of keeping
  // references from the scene before.
  UIManager* ui_ = nullptr;
  bool withWallet_ = false;
};

TEST_F(UIManagerTest, HomeThenTapToPlayShowsTheGameplayPanelWithTheLevelLabel) {
  load(1);
  EXPECT_TRUE(active(ui_->homePanel));
  EXPECT_FALSE(active(ui_->gamplayPanel));
  EXPECT_FALSE(active(ui_->competePanel));
  EXPECT_FALSE(active(ui_->levelFailPanel));

  ui_->TapToPlay();
  EXPECT_EQ(GameController::gameState.get(), GameState::Gameplay);
  EXPECT_TRUE(active(ui_->gamplayPanel));
  EXPECT_FALSE(active(ui_->homePanel));
  EXPECT_EQ(ui_->levelNo, 1);
  EXPECT_EQ(ui_->levelNoText->text, "Level 01");
}

TEST_F(UIManagerTest, LevelLabelHasAtLeastTwoDigits) {
  struct Case {
    int savedIndex;
    const char* label;
  };
  // The saved index counts from zero and the label from one. Index 8 gives "Level 09", 9 gives
  // "Level 10", and 99 gives "Level 100", so the padding sets a minimum width and cuts nothing
  // off.
  for (Case c : {Case{0, "Level 01"}, Case{8, "Level 09"}, Case{9, "Level 10"}, Case{99, "Level 100"}}) {
    eng::Prefs::setInt(PrefKeys::SceneLevel(SceneNames::InsectScene), c.savedIndex);
    load(1);
    ui_->TapToPlay();
    EXPECT_EQ(ui_->levelNoText->text, c.label);
    EXPECT_EQ(ui_->levelNo, c.savedIndex + 1);
  }
}

TEST_F(UIManagerTest, ReviveShowsTheGameplayPanelAgain) {
  load(1);
  ui_->TapToPlay();
  GameController::changeGameState.invoke(GameState::Fail);
  // Switches the panels directly instead of running the clock through the timed fail sequence, so
  // Revive has a changed screen to undo.
  ui_->ActivePanel(false, false, false, true, false);
  GameController::changeGameState.invoke(GameState::Revive);
  EXPECT_TRUE(active(ui_->gamplayPanel));
  EXPECT_FALSE(active(ui_->levelFailPanel));
  EXPECT_EQ(ui_->levelNoText->text, "Level 01");
}

TEST_F(UIManagerTest, EndPointInsectsHideOnLevelOneAndShowOnLevelTwo) {
  load(1);
  ui_->TapToPlay();
  for (auto& insect : ui_->endPointInsects) EXPECT_FALSE(active(insect));

  eng::Prefs::setInt(PrefKeys::SceneLevel(SceneNames::InsectScene), 1);
  load(1);
  // Hidden by hand first, so finding them active afterwards shows that TapToPlay() turned them on
  // for shown level 2.
  for (auto& insect : ui_->endPointInsects) insect->setActive(false);
  ui_->TapToPlay();
  for (auto& insect : ui_->endPointInsects) EXPECT_TRUE(active(insect));

  // No lizard level is saved here, so this is that scene's first level, the one on which the
  // insect scene would hide them.
  load(2);  // the lizard scene leaves them as the scene has them
  ui_->TapToPlay();
  for (auto& insect : ui_->endPointInsects) EXPECT_TRUE(active(insect));
}

TEST_F(UIManagerTest, LoadingScreensOnFirstAndLaterLoads) {
  load(1);
  EXPECT_TRUE(active(ui_->splashLoadingScreen));
  EXPECT_TRUE(active(ui_->gameplayLoadingScreen));
  // Together with the next wait this brackets the closing time: the splash is still up at about
  // 5.4 s and gone by about 5.6 s.
  eng::engine().runSeconds(5.4);
  EXPECT_TRUE(active(ui_->splashLoadingScreen));
  eng::engine().runSeconds(0.2);
  EXPECT_FALSE(active(ui_->splashLoadingScreen));
  EXPECT_TRUE(active(ui_->gameplayLoadingScreen)) << "the first load leaves the gameplay loading screen";

  // The engine is not reset in between, which is what makes this a later load. The roles swap: the
  // gameplay loading screen closes within 1.3 s and the splash stays as built.
  load(1);  // a later load in the same run of the app
  eng::engine().runSeconds(1.3);
  EXPECT_FALSE(active(ui_->gameplayLoadingScreen));
  EXPECT_TRUE(active(ui_->splashLoadingScreen));
}

TEST_F(UIManagerTest, HintHandShowsOnceFromTwentyCoins) {
  withWallet_ = true;
  eng::Prefs::setInt(PrefKeys::CashStartTime1, 1);  // the first-run grant is already paid
  // One coin below the threshold, so the hand stays hidden and the once-only mark is not used up.
  eng::Prefs::setInt(PrefKeys::Coin, 19);
  load(1);
  EXPECT_FALSE(active(ui_->Hand));
  EXPECT_EQ(UIManager::FirstTime(), 0);

  eng::Prefs::setInt(PrefKeys::Coin, 20);
  load(1);
  EXPECT_TRUE(active(ui_->Hand));
  EXPECT_EQ(UIManager::FirstTime(), 1);

  // The test has not lowered the coins, so the mark of 1 left by the previous load is what keeps
  // the hand away.
  load(1);
  EXPECT_FALSE(active(ui_->Hand)) << "shown once only";
}

}  // namespace
}  // namespace game
