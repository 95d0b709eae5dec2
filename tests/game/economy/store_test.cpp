// The home screen's store: character and speed upgrades and the gallery, with their prices,
// saved keys, refusals and rewarded videos.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/host/host_bridge.h"
#include "engine/path/path_mover.h"
#include "engine/prefs/prefs.h"
#include "game/ads/mediation_manager.h"
#include "game/character/character_controller.h"
#include "game/economy/coins_manager.h"
#include "game/economy/galary_manager.h"
#include "game/economy/upgarde_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_manager.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using GalarySystem::GalaryItem;
using GalarySystem::GalaryManager;
using GalarySystem::PaymentMethod;
using GalarySystem::StoreItemType;
using VANTORIX::CharacterController3::CharacterController;

// The sizes and the price below feed the expected numbers: item indices run 0 to 9 for insects and
// 0 to 3 for special items, and the first character upgrade costs 25.
constexpr int kInsects = 10;
constexpr int kSpecials = 4;
constexpr int kPrice = 25;

// Tests must call load() before they touch a member, since the pointers are filled while the scene
// is being built. They point at objects the scene owns, so they hold only for the scene loaded
// last.
class StoreTest : public EngineTest {
 protected:
  // Registers the scene without loading it, and sets up the simulated host so that a shown video
  // pays its reward after 0.2 seconds. Tests that wait for a reward therefore run 0.3 seconds, and
  // those that expect none run a full second.
  void SetUp() override {
    EngineTest::SetUp();
    eng::SceneManager::registerScene(1, "InsectScene", [this] { build(); });
    auto& host = eng::HostBridge::simulated();
    host.addRewardedRequest("showReward");
    host.setRewardTarget("Ads");
    host.rewardAfter(0.2);
  }

  // Prices encode the index, so a wrong item shows up as a wrong sum: insect 2 costs 32 and insect
  // 5 costs 35. Index 7 is the one paid by advertisement; the special list has four entries and
  // never reaches it. Pictures are the prefix plus the index, such as "special1".
  static std::shared_ptr<ThemeSystem::FIghtingSystem::GalleryInsectData> data(int n, const char* prefix) {
    auto d = std::make_shared<ThemeSystem::FIghtingSystem::GalleryInsectData>();
    for (int i = 0; i < n; ++i) {
      ThemeSystem::FIghtingSystem::InsectProfile p;
      p.paymentMethod = i == 7 ? PaymentMethod::Ads : PaymentMethod::Cash;
      p.price = 30 + i;
      p.insectPicture = prefix + std::to_string(i);
      d->profiles.push_back(p);
    }
    return d;
  }

  // Creates the managers first, then the character, the gallery lists and the hub. The order
  // matters because objects are wired to ones made earlier, and the gallery is switched on last.
  void build() {
    eng::GameObject::create("Ads")->addComponent<MediationManager>();
    eng::GameObject::create("GameController")->addComponent<GameController>();
    eng::GameObject::create("CoinsManager")->addComponent<CoinsManager>();
    levels_ = eng::GameObject::create("LevelManager")->addComponent<LevelManager>();
    levels_->levels.resize(5);
    // The upgrade manager comes ahead of the character, as the main scene orders them.
    upgrades_ = eng::GameObject::create("UpgardeManager")->addComponent<UpgardeManager>();
    // The player hangs under the carrier and is given the carrier's mover, so a speed upgrade can
    // be checked on mover_->speed.
    auto* carrier = eng::GameObject::create("Carrier");
    mover_ = carrier->addComponent<eng::PathMover>();
    auto* player = eng::GameObject::create("Player", &carrier->transform());
    character_ = player->addComponent<CharacterController>();
    character_->splineMove = mover_;
    // Insects are numbered from 1 here while gallery items count from 0. Evolution count 3
    // therefore belongs to insect(2), an offset that many checks below rely on.
    for (int i = 1; i <= kInsects; ++i)
      character_->insects.push_back(CharacterController::InsectsData{{}, i, {}, 0});

    // Starting values for the worked numbers in the tests: the first character upgrade costs 25,
    // and the first speed upgrade takes the speed from 5 to 5.15.
    upgrades_->charcterPrice = kPrice;
    upgrades_->speed = 5;
    upgrades_->characterController = character_;
    auto button = [](const char* name) { return eng::Ref<eng::GameObject>(eng::GameObject::create(name)); };
    upgrades_->adButtonOfCharacter = button("AdCharacter");
    upgrades_->cashSpriteCharacter = button("CashCharacter");
    upgrades_->adButtonOfSpeed = button("AdSpeed");
    upgrades_->cashSpritespeed = button("CashSpeed");
    upgrades_->levelText = eng::GameObject::create("LevelText")->addComponent<eng::Text>();

    auto* lists = eng::GameObject::create("Lists");
    // Buttons start disabled and frames start hidden, so a test that finds one enabled or shown
    // knows the gallery changed it.
    auto list = [&](const char* name, int n, StoreItemType type, std::vector<eng::Ref<GalaryItem>>& out) {
      auto* content = eng::GameObject::create(name, &lists->transform());
      for (int i = 0; i < n; ++i) {
        auto* go = eng::GameObject::create(std::string(name) + "Item" + std::to_string(i), &content->transform());
        auto* item = go->addComponent<GalaryItem>();
        item->storeItemType = type;
        item->selectionButton = go->addComponent<eng::Button>();
        item->selectionButton->interactable = false;
        item->lockSprite = eng::GameObject::create("Lock", &go->transform());
        item->outerCharacterImage = eng::GameObject::create("Frame", &go->transform());
        item->outerCharacterImage->setActive(false);
        out.push_back(item);
      }
    };
    std::vector<eng::Ref<GalaryItem>> insects, specials;
    list("Insect", kInsects, StoreItemType::Character, insects);
    list("Special", kSpecials, StoreItemType::SpecialItem, specials);
    auto* galaryObject = eng::GameObject::create("GalaryManager");
    galaryObject->setActive(false);  // wired first, then created, as the scene does
    galary_ = galaryObject->addComponent<GalaryManager>();
    galary_->galleryInsectData = data(kInsects, "insect");
    galary_->specialInsectData = data(kSpecials, "special");
    galary_->characterItems = insects;
    galary_->specialItems = specials;
    galary_->selectedCharacter = eng::GameObject::create("Selected")->addComponent<eng::Image>();
    auto* scroll = eng::GameObject::create("Scroll");
    galary_->scrollRect = scroll->addComponent<eng::ScrollRect>();
    galary_->scrollRect->verticalScrollbar = eng::GameObject::create("Bar")->addComponent<eng::Scrollbar>();
    galary_->galaryButton = eng::GameObject::create("GalaryButton")->addComponent<eng::Button>();
    galary_->charcaterSelectionButton = eng::GameObject::create("Tab0")->addComponent<eng::Button>();
    galary_->specialItemSelectionButton = eng::GameObject::create("Tab1")->addComponent<eng::Button>();
    galary_->main_galary = eng::GameObject::create("Gallery");
    galary_->main_galary->setActive(false);

    // The hub gets its references before the gallery is activated on the last line, so a lookup
    // through it during the gallery's creation finds the character and the levels.
    auto* hub = eng::GameObject::create("ReferenceManager")->addComponent<ReferenceManager>();
    hub->characterController = character_;
    hub->galaryManager = galary_;
    hub->levelManager = levels_;
    galaryObject->setActive(true);
  }

  // Loads the scene and runs one frame so that start hooks have run before a test looks at
  // anything. The log is switched back on here because several tests read refusal messages from
  // it.
  void load() {
    eng::SceneManager::loadSceneNow(1);
    eng::Debug::setEnabled(true);  // the character silences the log on creation
    eng::engine().step(1.0 / 60);
  }
  // Replaces the balance instead of adding to it: coins(24) followed by coins(9) leaves 9.
  void coins(int n) { CoinsManager::Instance()->Coins(n); }
  [[nodiscard]] static int coins() { return CoinsManager::Instance()->Coins(); }
  // Advances the engine in frames of 1/60 second, which lets timed rewards and scrolling make
  // progress.
  static void seconds(double t) { eng::engine().runSeconds(t, 1.0 / 60); }
  // Matches part of a line, so a test can give just the start of a longer message.
  [[nodiscard]] bool logged(const std::string& text) const {
    for (const auto& l : logLines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // A null reference counts as off. Only the object's own flag is read, not whether its parents
  // are active.
  static bool on(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }
  // Takes a zero-based index without a range check, so i must stay below kInsects.
  GalaryItem* insect(int i) const { return galary_->characterItems[static_cast<size_t>(i)].get(); }
  GalaryItem* special(int i) const { return galary_->specialItems[static_cast<size_t>(i)].get(); }

  UpgardeManager* upgrades_ = nullptr;
  GalaryManager* galary_ = nullptr;
  CharacterController* character_ = nullptr;
  LevelManager* levels_ = nullptr;
  eng::PathMover* mover_ = nullptr;
};

TEST_F(StoreTest, CharacterUpgradePricesRiseEverySecondStepThenEveryStepFromSix) {
  load();
  coins(10000);
  struct Step {
    int count;  // evolution count after the upgrade
    int paid;
    int upgardeCount;
  };
  // Factor 2: +5 after every second upgrade up to count 5, then after every one.
  const Step steps[] = {{2, 25, 1}, {3, 25, 0}, {4, 30, 1}, {5, 30, 0}, {6, 35, 1}, {7, 40, 1}, {8, 45, 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.count);
    const int before = coins();
    // Starts at -1, which no upgrade announces, so a missing announcement fails the check below.
    int announced = -1;
    auto token = UpgardeManager::onCharacterUpGrade.subscribe([&](int32_t i) { announced = i; });
    ASSERT_TRUE(upgrades_->UpgardeCharcter());
    // The callback holds a reference to a local of this loop pass, so it must be removed before
    // the pass ends.
    UpgardeManager::onCharacterUpGrade.unsubscribe(token);
    EXPECT_EQ(before - coins(), s.paid);
    // One upgrade has to leave the same count in the character, the saved key and the label, while
    // the announcement and the gallery use the zero-based index, one lower.
    EXPECT_EQ(character_->currentLevelCount, s.count);
    EXPECT_EQ(eng::Prefs::getInt(PrefKeys::LevelOfChara("InsectScene")), s.count);
    EXPECT_EQ(UpgardeManager::UpgardeCount(), s.upgardeCount);
    EXPECT_EQ(upgrades_->levelText->text, std::to_string(s.count));
    EXPECT_EQ(announced, s.count - 1);
    EXPECT_EQ(galary_->currentGalaryItem.get(), insect(s.count - 1)) << "the gallery follows";
  }
}

TEST_F(StoreTest, RefusalsSayWhyAndSpendNothing) {
  load();
  // Both balances sit one coin below the price, 24 against 25 and 9 against 10, so the refusals
  // are tested right at the boundary.
  coins(24);
  EXPECT_FALSE(upgrades_->UpgardeCharcter());
  EXPECT_TRUE(logged("Not enough coins for the character upgrade: it costs 25, the balance is 24"));
  coins(9);
  EXPECT_FALSE(upgrades_->UpgardeSpeed());
  EXPECT_TRUE(logged("Not enough coins for the speed upgrade"));
  EXPECT_EQ(coins(), 9);
  EXPECT_EQ(character_->currentLevelCount, 1);
  EXPECT_EQ(upgrades_->speedLevel, 1);

  // At the last insect nothing is taken.
  coins(10000);
  // Jumps straight to the last insect. With 10000 coins in hand, the refusal can only come from
  // having no further insect.
  character_->currentLevelCount = kInsects;
  EXPECT_FALSE(upgrades_->UpgardeCharcter());
  EXPECT_TRUE(logged("FinalUp"));
  EXPECT_EQ(coins(), 10000);
}

TEST_F(StoreTest, SpeedUpgradesSaveThePerSceneSpeedAndStopAtTheTopSpeed) {
  load();
  coins(10000);
  ASSERT_TRUE(upgrades_->UpgardeSpeed());
  // Compares with the manager's own price field, while the next checks want the new speed on the
  // mover and in the saved key, and the level raised from 1 to 2.
  EXPECT_EQ(coins(), 10000 - upgrades_->speedPrice);
  EXPECT_FLOAT_EQ(mover_->speed, 5.15f);
  EXPECT_FLOAT_EQ(eng::Prefs::getFloat(PrefKeys::Speed("InsectScene")), 5.15f);
  EXPECT_EQ(eng::Prefs::getInt(PrefKeys::SpeedLevel("InsectScene")), 2);
  // Starts at 1 to include the purchase above. The loop ends when an upgrade is refused, and the
  // large balance keeps money from being the reason.
  int bought = 1;
  while (upgrades_->UpgardeSpeed()) ++bought;
  // The small tolerance absorbs the rounding that builds up when 0.15 is added many times as a
  // float.
  EXPECT_LE(upgrades_->speed, UpgardeManager::kMaxSpeed + 1e-3f);
  EXPECT_EQ(bought, 33) << "5 + 33 * 0.15 = 9.95: one more would pass 10";
}

TEST_F(StoreTest, CashOrAdvertisementButtons) {
  load();
  struct Case {
    int stage, balance;
    bool characterCash, speedCash;
  };
  // The speed buttons are judged against 15 coins, not the speed price (10).
  for (Case c : {Case{0, 0, true, true}, Case{2, 14, false, false}, Case{2, 20, false, true}, Case{2, 30, true, true}}) {
    SCOPED_TRACE(c.balance);
    levels_->levelNo = c.stage;
    coins(c.balance);
    // The buttons are judged when this is called, so the stage and the balance must be set first.
    // Each pair then shows exactly one of its two buttons.
    upgrades_->InitialCash();
    EXPECT_EQ(on(upgrades_->cashSpriteCharacter), c.characterCash);
    EXPECT_EQ(on(upgrades_->adButtonOfCharacter), !c.characterCash);
    EXPECT_EQ(on(upgrades_->cashSpritespeed), c.speedCash);
    EXPECT_EQ(on(upgrades_->adButtonOfSpeed), !c.speedCash);
  }
}

TEST_F(StoreTest, FreshInstallOpensTheFirstFourInsectsAndTheFirstSpecialItem) {
  load();
  EXPECT_EQ(GalaryManager::GameStart(), 1);
  EXPECT_EQ(GalaryManager::PurchesCash(), 20);
  EXPECT_EQ(GalaryManager::TotalSpecialItemUnlock(), 1);
  EXPECT_EQ(galary_->currentGalaryItem.get(), insect(0));
  // Lock() is true for an item the player owns, which differs from a hidden lock sprite: insects 1
  // to 3 can be clicked on a fresh install but are not owned yet.
  EXPECT_TRUE(insect(0)->Lock());
  for (int i = 0; i < kInsects; ++i) {
    // The current insect and the three after it are open, so with insect 0 current the lock
    // sprites start at index 4.
    EXPECT_EQ(on(insect(i)->lockSprite), i > 3) << i;
    EXPECT_EQ(insect(i)->selectionButton->interactable, i <= 3) << i;
  }
  EXPECT_FALSE(on(special(0)->lockSprite));
  EXPECT_TRUE(on(special(1)->lockSprite));
  EXPECT_EQ(insect(1)->price, 31) << "the profile's price until the gallery opens";
  // Opening the gallery reprices the insect that follows the current one. Here insect 1 drops from
  // 31 to 25, so buying it costs the same as the upgrade button.
  galary_->OpenGalary();
  EXPECT_EQ(insect(1)->price, UpgardeManager::UpgardePrice()) << "the next insect costs a character upgrade";
}

TEST_F(StoreTest, BuyingALockedCashInsectMakesItTheCharacter) {
  load();
  insect(2)->selectionButton->interactable = true;
  coins(1000);
  insect(2)->OnClick();  // locked cash insect 2 (price 32)
  EXPECT_EQ(coins(), 1000 - 32);
  // Buying index 2 makes the evolution count 3, skipping insect 1 altogether.
  ASSERT_EQ(character_->currentLevelCount, 3);
  // Insect 5 is open now (2 + 3); it is a cash item priced by its profile.
  const int before = coins();
  // Goes through the button instead of calling OnClick, which also proves that the button is wired
  // and was enabled by the previous purchase.
  EXPECT_TRUE(insect(5)->selectionButton->click());
  EXPECT_EQ(before - coins(), 35);
  EXPECT_EQ(character_->currentLevelCount, 6);
  EXPECT_EQ(eng::Prefs::getInt(PrefKeys::LevelOfChara("InsectScene")), 6);
  EXPECT_EQ(galary_->currentGalaryItem.get(), insect(5));
  EXPECT_TRUE(insect(5)->Lock());
  // The open range moves with the current insect: 5 + 3 = 8 is unlocked for purchase and 9 stays
  // shut. The frame moves too, leaving insect 2.
  EXPECT_FALSE(on(insect(8)->lockSprite));
  EXPECT_TRUE(on(insect(9)->lockSprite));
  EXPECT_TRUE(on(insect(5)->outerCharacterImage));
  EXPECT_FALSE(on(insect(2)->outerCharacterImage));
}

TEST_F(StoreTest, ALockedInsectWithTooFewCoinsChangesNothing) {
  load();
  // Insect 1 is open for purchase but costs more than 5 coins, so the click reaches the payment
  // check and is refused there.
  coins(5);
  insect(1)->OnClick();
  EXPECT_TRUE(logged("You Don't Have Cash Please Watch Rewarded Video"));
  EXPECT_EQ(coins(), 5);
  EXPECT_FALSE(insect(1)->Lock());
  EXPECT_EQ(character_->currentLevelCount, 1);
}

TEST_F(StoreTest, AnAdvertisementInsectUnlocksOnlyWhenTheRewardComes) {
  load();
  insect(2)->paymentMethod = PaymentMethod::Ads;
  // A video that fails to load must leave the item unowned even after ample time.
  eng::HostBridge::simulated().setRewardMode(eng::RewardMode::FailToLoad);
  insect(2)->OnClick();
  seconds(1);
  EXPECT_FALSE(insect(2)->Lock());
  // Sets the host back to paying rewards. The check right after the click shows that the click
  // alone unlocks nothing; ownership comes once the 0.2 seconds have passed.
  eng::HostBridge::simulated().rewardAfter(0.2);
  insect(2)->OnClick();
  EXPECT_FALSE(insect(2)->Lock());
  seconds(0.3);
  EXPECT_TRUE(insect(2)->Lock());
  EXPECT_EQ(character_->currentLevelCount, 3);
}

TEST_F(StoreTest, TheRewardedCashButtonGrantsARisingAmount) {
  load();
  coins(0);
  // The stored grant starts at 20 and rises by 5 after each reward, so three videos pay 20 + 25 +
  // 30 = 75 and leave 35 for the next.
  for (int grant : {20, 25, 30}) {
    const int before = coins();
    galary_->ShowRewardedVideo();
    seconds(0.3);
    EXPECT_EQ(coins() - before, grant);
  }
  EXPECT_EQ(GalaryManager::PurchesCash(), 35);
  // A video closed early pays nothing, so the balance stays at 75.
  eng::HostBridge::simulated().setRewardMode(eng::RewardMode::Close);
  galary_->ShowRewardedVideo();
  seconds(1);
  EXPECT_EQ(coins(), 75);
}

TEST_F(StoreTest, SpecialItemsEquipAndTheOfferUnlocksTheNextOne) {
  load();
  special(0)->OnItemClick();
  EXPECT_FALSE(galary_->selectedCharacter->gameObject().activeSelf()) << "item 0 is none: no picture";
  // The offer unlocks the item after the last unlocked one. With only item 0 open, the reward
  // opens item 1 and raises the total from 1 to 2.
  galary_->PlayAd();
  seconds(0.3);
  EXPECT_TRUE(special(1)->Lock());
  EXPECT_EQ(GalaryManager::SpecialItemId(), 1);
  EXPECT_EQ(GalaryManager::TotalSpecialItemUnlock(), 2);
  special(1)->OnItemClick();
  EXPECT_EQ(galary_->currentSpecialItem.get(), special(1));
  EXPECT_TRUE(galary_->selectedCharacter->gameObject().activeSelf());
  // The picture name comes from the special data: its prefix followed by index 1.
  EXPECT_EQ(galary_->selectedCharacter->sprite, "special1");
}

TEST_F(StoreTest, SnapToScrollsToTheItem) {
  load();
  // The target is 1 - 4/10 = 0.6, and 0.6 seconds is long enough for the scroll to arrive.
  galary_->SnapTo(4, 10);
  seconds(0.6);
  EXPECT_NEAR(galary_->scrollRect->verticalScrollbar->value(), 0.6f, 1e-4);
  // A count of zero has no such fraction, so the scrollbar must keep its earlier value.
  galary_->SnapTo(0, 0);  // an empty list stays where it is
  seconds(0.6);
  EXPECT_NEAR(galary_->scrollRect->verticalScrollbar->value(), 0.6f, 1e-4);
}

TEST_F(StoreTest, TheGalleryButtonOpensAndClosesThePanel) {
  load();
  // The same button toggles the panel, and the flag and the panel object must change together on
  // both clicks.
  galary_->galaryButton->click();
  EXPECT_TRUE(galary_->galaryPanel);
  EXPECT_TRUE(on(galary_->main_galary));
  galary_->galaryButton->click();
  EXPECT_FALSE(galary_->galaryPanel);
  EXPECT_FALSE(on(galary_->main_galary));
}

}  // namespace
}  // namespace game
