/*
 * Runs the wallet inside a loaded scene and checks the saved balance, the texts that show it and
 * the pooled icons that fly to the counter. A test that needs a wallet calls loadWallet first and
 * then reaches the component through its singleton. The balance lives in the "Coin" preference and
 * outlasts a scene reload, while the texts are copies refreshed only by certain calls, so the two
 * are checked separately. Time moves only when a test steps the engine.
 */
#include "game/economy/coins_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/designed_tween.h"
#include "engine/ui/text.h"
#include "game/flow/game_controller.h"
#include "support/engine_test.h"

using game::CoinsManager;

namespace {

class CoinsManagerTest : public EngineTest {
 protected:

  // A scene with one wallet; `configure` sets extra fields before the scene goes live.
  void loadWallet(std::function<void(CoinsManager&)> configure = {}) {
    // The builder stays registered and runs again on each later load of scene 1, giving a fresh
    // wallet with the same settings. It therefore holds its own copy of configure, because the
    // parameter is gone once loadWallet returns.
    eng::SceneManager::registerScene(1, "InsectScene", [this, configure] {
      auto* root = eng::GameObject::create("Wallet");
      auto* w = root->addComponent<CoinsManager>();
      w->coinUIText = eng::GameObject::create("CoinText", &root->transform())->addComponent<eng::Text>();
      w->coinUITextHome = eng::GameObject::create("CoinTextHome", &root->transform())->addComponent<eng::Text>();
      auto* counter = eng::GameObject::create("Counter", &root->transform());
      // A position away from the origin, so that a landing on the counter cannot be confused with
      // an icon that never moved.
      counter->transform().setPosition({300, 900, 0});
      w->target = &counter->transform();
      auto* container = eng::GameObject::create("Cash", &root->transform());
      w->cashContainer = container->addComponent<eng::UIRect>();
      auto* icon = eng::GameObject::createTemplate("CoinIcon");
      icon->addComponent<eng::UIRect>();
      w->animatedCoinPrefab = icon;
      // These bounds keep the longest flight under the 1.0 s that the flight test runs before it
      // expects the icons back.
      w->minAnimDuration = 0.5f;
      w->maxAnimDuration = 0.8f;
      // Runs last so that a test can override the defaults above. The check is needed because
      // calling an empty std::function throws.
      if (configure) configure(*w);
    });
    eng::SceneManager::loadSceneNow(1);
  }

  // Needs a loaded wallet, as the pointer is not checked. It is looked up on each call because a
  // reload creates another wallet, and a kept reference would still name the old one.
  static CoinsManager& wallet() { return *CoinsManager::Instance(); }
};

// The first load grants 15 and the added 3 make 18. A grant repeated by the reload would show up
// as 33.
TEST_F(CoinsManagerTest, FreshInstallGrantsFifteenCoinsOnceAcrossReloads) {
  loadWallet();
  EXPECT_EQ(wallet().Coins(), 15);
  EXPECT_EQ(wallet().coinUIText->text, "15");
  EXPECT_EQ(wallet().coinUITextHome->text, "15");
  EXPECT_EQ(wallet().activeRaceSceneIndex, 1);  // the scene being loaded, not the one before
  EXPECT_EQ(wallet().targetPosition, (eng::Vec3{300, 900, 0}));

  wallet().AddCoins(3);
  eng::SceneManager::loadSceneNow(1);
  eng::engine().step(1.0 / 60);
  EXPECT_EQ(wallet().Coins(), 18);
  EXPECT_EQ(wallet().coinUIText->text, "18");
}

// The test grant of 5000 comes on top of the single 15 and repeats with each new wallet: 5015
// after the first load, 10015 after the second.
TEST_F(CoinsManagerTest, TestWalletGrantsOnEveryCreation) {
  loadWallet([](CoinsManager& w) { w.isTesting = true; });
  EXPECT_EQ(wallet().Coins(), 15 + 5000);
  eng::SceneManager::loadSceneNow(1);
  EXPECT_EQ(wallet().Coins(), 15 + 5000 + 5000);
}

// Checks the exact boundary: with 15 coins a price of 15 passes and 16 fails. Spending 5 then
// leaves 10 in both the preference and the text.
TEST_F(CoinsManagerTest, TransactionNeedsTheWholeAmountAndSpendingRefreshesTexts) {
  loadWallet();
  const int b = wallet().Coins();
  EXPECT_TRUE(wallet().CanDoTransaction(b));
  EXPECT_FALSE(wallet().CanDoTransaction(b + 1));
  wallet().DecCoins(5);
  EXPECT_EQ(eng::Prefs::getInt("Coin"), b - 5);
  EXPECT_EQ(wallet().coinUITextHome->text, std::to_string(b - 5));
}

TEST_F(CoinsManagerTest, TheBalanceSaturatesAndASavedNegativeBalanceReadsAsZeroWithAWarning) {
  loadWallet();
  // Written straight to the preference to start 2 below the limit. Adding 5 would pass it by 3, so
  // the sum must stop at the maximum instead of wrapping.
  eng::Prefs::setInt("Coin", std::numeric_limits<int>::max() - 2);
  wallet().AddCoins(5);
  EXPECT_EQ(eng::Prefs::getInt("Coin"), std::numeric_limits<int>::max());
  EXPECT_EQ(wallet().coinUIText->text, std::to_string(std::numeric_limits<int>::max()));
  wallet().AddCoins(std::numeric_limits<int>::max());
  EXPECT_EQ(eng::Prefs::getInt("Coin"), std::numeric_limits<int>::max());

  eng::Prefs::setInt("Coin", -40);  // what a wrapped balance left in older saves
  EXPECT_EQ(wallet().Coins(), 0);
  EXPECT_FALSE(wallet().CanDoTransaction(1));
  // The subtraction starts from the 0 that was read, not from -40, and stops at 0, so the stored
  // value becomes 0 rather than -43 or -3.
  wallet().DecCoins(3);
  EXPECT_EQ(eng::Prefs::getInt("Coin"), 0);
  const auto& warnings = eng::Prefs::store().readWarnings();
  ASSERT_EQ(warnings.size(), 1u);  // once per key, however often it is read
  EXPECT_NE(warnings[0].find("\"Coin\""), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("-40"), std::string::npos) << warnings[0];
}

TEST_F(CoinsManagerTest, EveryGainSpinsTheSkullAndEverySumChangeRefreshesAllTexts) {
  // Filled in by the configure lambda while loadWallet runs. The lambda captures this local by
  // reference, so the scene must not be loaded again after the test has returned.
  eng::DesignedTween* spin = nullptr;
  loadWallet([&](CoinsManager& w) {
    auto* icon = eng::GameObject::create("Skull");
    spin = icon->addComponent<eng::DesignedTween>();
    spin->id = "Rotate";
    w.skull = icon;
    w.coinCompleteTextHome = eng::GameObject::create("CoinTextComplete")->addComponent<eng::Text>();
  });
  const int spinsAfterGrant = spin->timesPlayed();
  EXPECT_EQ(spinsAfterGrant, 1);  // the start grant is a gain too

  wallet().AddCoins(4);
  EXPECT_EQ(spin->timesPlayed(), spinsAfterGrant + 1);
  for (eng::Text* t : {wallet().coinUIText.get(), wallet().coinUITextHome.get(), wallet().coinCompleteTextHome.get()})
    EXPECT_EQ(t->text, "19");

  wallet().DecCoins(9);
  EXPECT_EQ(spin->timesPlayed(), spinsAfterGrant + 1);  // spending does not spin it
  EXPECT_EQ(wallet().coinCompleteTextHome->text, "10");
}

// The setter overload only stores the number. The texts keep the old 15 until the onGameplay event
// makes the wallet refresh them.
TEST_F(CoinsManagerTest, StoringTheBalanceLeavesTextsUntilGameplayIsAnnounced) {
  loadWallet();
  wallet().Coins(42);
  EXPECT_EQ(wallet().coinUIText->text, "15");
  game::GameController::onGameplay.invoke();
  EXPECT_EQ(wallet().coinUIText->text, "42");
  EXPECT_EQ(wallet().coinUITextHome->text, "42");
}

TEST_F(CoinsManagerTest, FlightLargerThanThePoolFliesWhatIsIdleAndCreatesNothing) {
  loadWallet([](CoinsManager& w) {
    w.maxCoins = 4;
    w.spread = 20;
  });
  ASSERT_EQ(wallet().idleCoins(), 4);
  // Counted once the pool is filled, so an equal count at the end shows that both flights reused
  // the existing icons.
  const size_t objectsBefore = eng::engine().objectCount();
  const int balance = wallet().Coins();

  // This overload only animates: ten icons are asked for, the four idle ones fly, and the balance
  // stays as it was.
  wallet().AddCoins(eng::Vec3{10, -40, 0}, 10);
  std::vector<eng::Transform*> icons = wallet().cashContainer->transform().children();
  ASSERT_EQ(icons.size(), 4u);
  int flying = 0;
  for (auto* t : icons) {
    if (!t->gameObject().activeSelf()) continue;
    ++flying;
    EXPECT_NEAR(t->localPosition().y, -40, 1e-4);  // only the horizontal coordinate is scattered
    EXPECT_LE(std::abs(t->localPosition().x - 10), 20.0f + 1e-4f);
  }
  EXPECT_EQ(flying, 4);
  EXPECT_EQ(wallet().idleCoins(), 0);
  EXPECT_EQ(wallet().Coins(), balance);

  // The setter leaves the text one behind, so when the counter later shows balance + 1, the
  // refresh must have come from a landing.
  wallet().Coins(balance + 1);  // a landing icon refreshes the gameplay counter
  eng::engine().runSeconds(1.0);
  EXPECT_EQ(wallet().idleCoins(), 4);
  for (auto* t : icons) {
    EXPECT_FALSE(t->gameObject().activeSelf());
  }
  EXPECT_EQ(wallet().coinUIText->text, std::to_string(balance + 1));

  wallet().AddCoins(eng::Vec3{}, 2);  // the same icons fly again
  eng::engine().runSeconds(1.0);
  EXPECT_EQ(wallet().idleCoins(), 4);
  EXPECT_EQ(eng::engine().objectCount(), objectsBefore);
}

TEST_F(CoinsManagerTest, IconsLandOnTheCounter) {
  loadWallet([](CoinsManager& w) { w.maxCoins = 1; });
  wallet().AddCoins(eng::Vec3{}, 1);
  auto* icon = wallet().cashContainer->transform().getChild(0);
  bool landed = false;
  // The limit of 120 frames is 2 s, well beyond the 0.8 s maximum flight, so an icon that never
  // lands fails the test instead of hanging it.
  for (int i = 0; i < 120 && !landed; ++i) {
    // Saved before the step because the icon is switched off in the same frame in which it lands.
    eng::Vec3 before = icon->position();
    eng::engine().step(1.0 / 60);
    if (!icon->gameObject().activeSelf()) {
      landed = true;
      EXPECT_NEAR(before.x, 300, 30);  // it was close to the target on its last frame in flight
    }
  }
  EXPECT_TRUE(landed);
  EXPECT_NEAR(icon->position().x, 300, 1e-3);
  EXPECT_NEAR(icon->position().y, 900, 1e-3);
}

struct ViewportCase {
  const char* name;
  eng::Vec3 viewport;
  // Measured from the centre of the overlay: x is (viewport.x - 0.5) * 800 and y is (viewport.y -
  // 0.5) * 600. For {0.25, 0.75} that gives -200 and 150.
  eng::Vec2 expected;  // for an 800 x 600 overlay
};

// Needs no wallet, since the conversion is static. The depths differ between cases (5, 10 and 25)
// to show that distance from the camera does not shift the result.
TEST_F(CoinsManagerTest, WorldPointsConvertToOverlayPointsAroundTheCentre) {
  auto* camGo = eng::GameObject::create("Cam");
  auto* cam = camGo->addComponent<eng::Camera>();
  auto* rect = eng::GameObject::create("Overlay")->addComponent<eng::UIRect>();
  rect->sizeDelta = {800, 600};
  const ViewportCase cases[] = {
      {"centre", {0.5f, 0.5f, 10}, {0, 0}},
      {"lower-left corner", {0, 0, 10}, {-400, -300}},
      {"upper-right corner", {1, 1, 25}, {400, 300}},
      {"quarter", {0.25f, 0.75f, 5}, {-200, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Vec3 world = cam->viewportToWorldPoint(c.viewport);
    eng::Vec2 p = CoinsManager::WordPointToCanvasPoint(cam, world, rect);
    EXPECT_NEAR(p.x, c.expected.x, 0.05);
    EXPECT_NEAR(p.y, c.expected.y, 0.05);
  }
}

}  // namespace
